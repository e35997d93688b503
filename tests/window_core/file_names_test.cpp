// File names as the window reads them: the picture loader's extension, the
// bitmap test for drops, and the recovered file's proposed path, on the
// platform the tests run on (Linux, or Windows under Wine).
#include <gtest/gtest.h>

#include <string>

#include "window_core/carrier_hints.h"
#include "window_core/file_name_parts.h"

namespace velmic {
namespace {

// The extension is expected without its dot and in the name's own letters, while the bitmap answer
// ignores case: CARRIER.BMP gives "BMP" and still counts as a bitmap. An empty extension stands
// for a name that has none.
struct NameCase {
    const char* name;
    const char* extension;
    bool bitmap;
};

class FileNameParts : public ::testing::TestWithParam<NameCase> {};

TEST_P(FileNameParts, ExtensionOfTheLastPartAlone) {
    const NameCase& row = GetParam();
    EXPECT_EQ(extensionOf(row.name), row.extension);
    EXPECT_EQ(namesBitmap(row.name), row.bitmap);
}

// Only a dot after the last separator counts, and of several dots the last one:
// /photos.old/carrier gives nothing, archive.tar.bmp gives bmp. A name that is all extension,
// /a/.bmp, still gives bmp, where extension() of std::filesystem::path would give nothing. The
// whole extension is compared, so bmpx is no bitmap.
INSTANTIATE_TEST_SUITE_P(
    Everywhere, FileNameParts,
    ::testing::Values(NameCase{"/home/ann/carrier.bmp", "bmp", true}, NameCase{"CARRIER.BMP", "BMP", true},
                      NameCase{"/photos.old/carrier", "", false}, NameCase{"/a/b.ico", "ico", false},
                      NameCase{"/a/archive.tar.bmp", "bmp", true}, NameCase{"/a/.bmp", "bmp", true},
                      NameCase{"/a/carrier.", "", false}, NameCase{"/a/x.bmpx", "bmpx", false}));

#ifdef _WIN32
// A folder with a dot in its name ends at a backslash on Windows.
INSTANTIATE_TEST_SUITE_P(Windows, FileNameParts,
                         ::testing::Values(NameCase{"C:\\my.pics\\photo", "", false},
                                           NameCase{"C:\\my.bmp\\notes", "", false},
                                           NameCase{"C:\\pics\\Carrier.Bmp", "Bmp", true},
                                           NameCase{"\\\\server\\share.x\\a.wmf", "wmf", false}));
#else
// A backslash is a letter of a Linux name.
INSTANTIATE_TEST_SUITE_P(Linux, FileNameParts,
                         ::testing::Values(NameCase{"/tmp/my.pics\\photo", "pics\\photo", false},
                                           NameCase{"/tmp/a\\b.bmp", "bmp", true}));
#endif

// The expected paths below take only the extension from this type, which is given without its dot.
FileType textType() {
    FileType type;
    type.mimeType = "text/plain";
    type.description = "ASCII text";
    type.extension = "txt";
    return type;
}

// An empty proposal stands for none at all: changing the extension of notes.txt to txt would give
// back the carrier's own path.
struct ProposalCase {
    const char* carrier;
    const char* proposed;
};

class RecoveredFilePath : public ::testing::TestWithParam<ProposalCase> {};

TEST_P(RecoveredFilePath, BesideTheCarrierInItsOwnSpelling) {
    EXPECT_EQ(recoveredFilePath(GetParam().carrier, textType()), GetParam().proposed);
}

#ifdef _WIN32
// Forward slashes come out as backslashes, and the steps . and .. are folded away: in
// C:\a\..\b\.\c.bmp the a and .. cancel out and the . drops, which leaves C:\b\c.txt. The bytes
// above 0x7F have to come through unchanged.
INSTANTIATE_TEST_SUITE_P(Windows, RecoveredFilePath,
                         ::testing::Values(ProposalCase{"C:\\pics\\holiday.bmp", "C:\\pics\\holiday.txt"},
                                           ProposalCase{"C:/pics/holiday.bmp", "C:\\pics\\holiday.txt"},
                                           ProposalCase{"C:\\\xE6\x96\x87\xE4\xBB\xB6\\\xE5\x9B\xBE.bmp",
                                                        "C:\\\xE6\x96\x87\xE4\xBB\xB6\\\xE5\x9B\xBE.txt"},
                                           ProposalCase{"C:\\a\\..\\b\\.\\c.bmp", "C:\\b\\c.txt"},
                                           ProposalCase{"C:\\c.bmp", "C:\\c.txt"},
                                           ProposalCase{"C:\\pics\\notes.txt", ""}));
#else
// The doubled slash and the pair x/.. vanish from the proposal, while a bare holiday.bmp stays
// relative and gains no folder.
INSTANTIATE_TEST_SUITE_P(Linux, RecoveredFilePath,
                         ::testing::Values(ProposalCase{"/home/ann/holiday.bmp", "/home/ann/holiday.txt"},
                                           ProposalCase{"/home/ann//x/../holiday.bmp", "/home/ann/holiday.txt"},
                                           ProposalCase{"/\xE6\x96\x87\xE4\xBB\xB6/\xE5\x9B\xBE.bmp",
                                                        "/\xE6\x96\x87\xE4\xBB\xB6/\xE5\x9B\xBE.txt"},
                                           ProposalCase{"/c.bmp", "/c.txt"}, ProposalCase{"holiday.bmp", "holiday.txt"},
                                           ProposalCase{"/home/ann/notes.txt", ""}));
#endif

}  // namespace
}  // namespace velmic
