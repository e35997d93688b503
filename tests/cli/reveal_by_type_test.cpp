// "reveal -O": the recovered file is written to the current folder under
// its carrier's base name and the extension of its own type.
#include <gtest/gtest.h>

#include <filesystem>

#include "bmp_fixture.h"
#include "cli/exit_codes.h"
#include "cli_runner.h"
#include "typed_files.h"

namespace velmic::test {
namespace {

// A 64 x 64 24-bit carrier, room for 1478 message bytes, holding message.
Bytes carrierOf(const Bytes& message) { return withHiddenMessage(makeBmp({64, 64}), message); }

// Runs with the scratch folder as the current folder, and goes back after.
class InFolder {
public:
    // The old folder is read in the initialiser, before the body moves away from it. If the move
    // throws, no object exists and the destructor does not run, but the current folder has not
    // changed either.
    explicit InFolder(const std::string& folder) : m_previous(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(m_previous); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    // An absolute path, as current_path() returns it, so going back works from whatever folder is
    // current by then.
    std::filesystem::path m_previous;
};

// A carrier, the message in it and the name the tool should choose. The extension has to come from
// the message's own bytes, since the command is told nothing about their type.
struct TypeCase {
    const char* name;
    Bytes message;
    const char* carrierName;  // within the scratch folder
    const char* written;      // the name chosen, in the current folder
};

class RevealByTypeTest : public ::testing::TestWithParam<TypeCase> {};

// The command names no output, so the chosen name is checked twice: as the line printed and as the
// file found in the scratch folder. For a PDF in pictures/holiday.bmp both must be holiday.pdf,
// without the carrier's folder.
TEST_P(RevealByTypeTest, NamesTheFileAfterCarrierAndType) {
    const TypeCase& row = GetParam();
    CliFiles files;
    // Some rows keep their carrier in here, so the folder is made before the carrier is written.
    std::filesystem::create_directory(files.path("pictures"));
    files.write(row.carrierName, carrierOf(row.message));
    // Lets the relative carrier name in the command find the file just written. Declared after
    // files, this guard is destroyed first, so the process has left the scratch folder by the time
    // files goes.
    const InFolder inScratch(files.path(""));

    const CliResult result = runInProcess({"reveal", row.carrierName, "-O"});

    ASSERT_EQ(result.exitCode, cli::kExitSuccess) << result.err;
    EXPECT_EQ(result.out, std::string(row.written) + "\n");
    EXPECT_EQ(result.err, "");
    // Looked for at the top of the scratch folder: an output written beside a carrier in pictures/
    // would not be found here.
    EXPECT_EQ(readFileBytes(files.path(row.written)), row.message);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, RevealByTypeTest,
    ::testing::Values(
        TypeCase{"pdf", pdfFile(), "holiday.bmp", "holiday.pdf"},
        TypeCase{"png", pngFile(), "holiday.bmp", "holiday.png"},
        TypeCase{"gzip", gzipFile(), "holiday.bmp", "holiday.gz"},
        TypeCase{"text", bytesOf("Meet me at the old pier at noon.\n"), "holiday.bmp", "holiday.txt"},
        TypeCase{"unknown_type", patternBytes(300, 4), "holiday.bmp", "holiday"},
        TypeCase{"carrier_in_another_folder", pdfFile(), "pictures/holiday.bmp", "holiday.pdf"},
        TypeCase{"carrier_without_extension", pdfFile(), "holiday", "holiday.pdf"},
        // A bitmap hidden in a bitmap elsewhere takes the carrier's name here.
        TypeCase{"bitmap_from_another_folder", makeBmp({8, 8}), "pictures/photo.bmp", "photo.bmp"}),
    RowName());
// clang-format on

struct RefusedCase {
    const char* name;
    // The bytes written to photo.bmp, whichever path carrierArgument takes to that file.
    Bytes carrier;
    const char* carrierArgument;
    // Put after -O on the command line; empty for a run without --force.
    std::vector<std::string> options;
    const char* err;  // "@" is the carrier argument
};

class RevealByTypeRefusalTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RevealByTypeRefusalTest, ExplainsAndWritesNothing) {
    const RefusedCase& row = GetParam();
    CliFiles files;
    files.write("photo.bmp", row.carrier);
    files.write("photo.pdf", bytesOf("already here"));
    // Other ways to the same carrier: a link to this folder, and a second
    // name for the file in another folder.
    std::filesystem::create_directory_symlink(".", files.path("same"));
    std::filesystem::create_directory(files.path("pictures"));
    std::filesystem::create_hard_link(files.path("photo.bmp"), files.path("pictures/photo.bmp"));
    const auto before = files.entries();
    const Bytes carrierBefore = readFileBytes(files.path("photo.bmp"));
    const InFolder inScratch(files.path(""));
    std::vector<std::string> args{"reveal", row.carrierArgument, "-O"};
    args.insert(args.end(), row.options.begin(), row.options.end());

    const CliResult result = runInProcess(args);

    EXPECT_EQ(result.exitCode, cli::kExitFailure);
    EXPECT_EQ(result.err, toolErrors(std::string(row.err) + "\n"));
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(files.entries(), before);
    EXPECT_EQ(readFileBytes(files.path("photo.bmp")), carrierBefore);
    EXPECT_EQ(readFileBytes(files.path("photo.pdf")), bytesOf("already here"));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, RevealByTypeRefusalTest,
    ::testing::Values(
        RefusedCase{"name_taken", carrierOf(pdfFile()), "photo.bmp", {}, "photo.pdf exists (use --force to replace it)"},
        // A bitmap hidden in a bitmap here would take its carrier's place, even when forced.
        RefusedCase{"would_replace_carrier", carrierOf(makeBmp({8, 8})), "photo.bmp", {},
                    "photo.bmp would replace its own carrier (name the output with -o)"},
        RefusedCase{"would_replace_carrier_forced", carrierOf(makeBmp({8, 8})), "photo.bmp", {"--force"},
                    "photo.bmp would replace its own carrier (name the output with -o)"},
        RefusedCase{"would_replace_carrier_named_otherwise", carrierOf(makeBmp({8, 8})), "./photo.bmp", {"--force"},
                    "photo.bmp would replace its own carrier (name the output with -o)"},
        RefusedCase{"would_replace_carrier_through_a_folder_link", carrierOf(makeBmp({8, 8})), "same/photo.bmp",
                    {"--force"}, "photo.bmp would replace its own carrier (name the output with -o)"},
        RefusedCase{"would_replace_carrier_under_another_name", carrierOf(makeBmp({8, 8})), "pictures/photo.bmp",
                    {"--force"}, "photo.bmp would replace its own carrier (name the output with -o)"},
        RefusedCase{"clean_carrier", makeBmp({64, 64}), "photo.bmp", {}, "photo.bmp holds no message"},
        RefusedCase{"not_a_bitmap", bytesOf("just some words"), "photo.bmp", {},
                    "File photo.bmp is not a BITMAP file!"},
        RefusedCase{"carrier_is_a_folder", carrierOf(pdfFile()), "pictures", {},
                    "Can't open file pictures: it is a folder"}),
    RowName());
// clang-format on

TEST(RevealByTypeForceTest, ReplacesATakenName) {
    // The counterpart of the name_taken row: the same carrier and the same taken name, but --force
    // turns the refusal into a replacement.
    CliFiles files;
    files.write("photo.bmp", carrierOf(pdfFile()));
    files.write("photo.pdf", bytesOf("older"));
    const InFolder inScratch(files.path(""));

    const CliResult result = runInProcess({"reveal", "photo.bmp", "-O", "--force"});

    ASSERT_EQ(result.exitCode, cli::kExitSuccess) << result.err;
    EXPECT_EQ(result.out, "photo.pdf\n");
    EXPECT_EQ(readFileBytes(files.path("photo.pdf")), pdfFile());
}

// The arguments that follow the carrier: no way to name the output, or two at once.
struct UsageCase {
    const char* name;
    std::vector<std::string> args;
};

class RevealOutputUsageTest : public ::testing::TestWithParam<UsageCase> {};

// The carrier is good and holds a PDF, so the arguments alone can be the reason for the usage
// status.
TEST_P(RevealOutputUsageTest, TakesExactlyOneWayToNameTheOutput) {
    CliFiles files;
    const std::string carrier = files.write("photo.bmp", carrierOf(pdfFile()));
    const InFolder inScratch(files.path(""));
    std::vector<std::string> args{"reveal", carrier};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());

    const CliResult result = runInProcess(args);

    EXPECT_EQ(result.exitCode, cli::kExitUsage);
    // The current folder is the scratch folder, so a stray out.pdf or photo.pdf would show up in
    // this list.
    EXPECT_EQ(files.entries(), std::vector<std::string>{"photo.bmp"});
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, RevealOutputUsageTest,
    ::testing::Values(UsageCase{"neither", {}},
                      UsageCase{"both", {"-O", "-o", "out.pdf"}},
                      UsageCase{"both_long", {"--output-by-type", "--output", "out.pdf"}}),
    RowName());
// clang-format on

}  // namespace
}  // namespace velmic::test
