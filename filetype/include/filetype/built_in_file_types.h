// A small table of the common file types, told by their first bytes, for
// where neither libmagic nor Windows' own recogniser is there to ask (the
// browser). Each type comes with the MIME type libmagic gives it, a short
// description and the usual extension.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "filetype/file_type.h"

namespace velmic {

// The type of a file that starts with these bytes, when the table knows
// it; kTypeSampleSize bytes are enough to tell every type it holds.
std::optional<FileType> builtInFileType(const std::uint8_t* bytes, std::size_t size);

}  // namespace velmic
