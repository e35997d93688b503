// An output written to a temporary file beside its target and put in place
// once complete, as its policy says.
#pragma once

#include <memory>
#include <string>

#include "files/file_io.h"
#include "files/system_file_system.h"

namespace velmic::detail {

CreatedOutput createTemporaryOutput(const std::string& name, const OutputPolicy& policy, PlacementCalls& calls);

}  // namespace velmic::detail
