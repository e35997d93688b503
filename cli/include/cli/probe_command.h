// "probe": classifies files as carriers, for people or as JSON lines.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "files/file_io.h"

namespace velmic::cli {

enum class ProbeFormat { Readable, JsonLines };

// Reports every file in order; returns kExitSuccess when all of them are
// bitmaps and kExitFailure otherwise.
int runProbe(FileSystem& files, const std::vector<std::string>& names, ProbeFormat format, std::ostream& out,
             std::ostream& err);

}  // namespace velmic::cli
