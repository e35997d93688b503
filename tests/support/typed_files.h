// Small files of known types, made in code, to hide in carriers and have
// their types told.
#pragma once

#include <string>

#include "bmp_fixture.h"

namespace velmic::test {

Bytes bytesOf(const std::string& text);

Bytes pdfFile();
// The signature and the header chunk of a 1 x 1 picture.
Bytes pngFile();
// The ten-byte header, then what could be deflated data.
Bytes gzipFile();
// Plain ASCII text.
Bytes textFile();

}  // namespace velmic::test
