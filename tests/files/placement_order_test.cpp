// What is flushed to the disk, and in which order against the steps that
// put an output in place. A power cut cannot be tested; the order that
// survives one can: the data flushed, then the name given, then the folder
// flushed.
#include <gtest/gtest.h>

#include "bmp_fixture.h"
#include "files/system_file_system.h"
#include "placement_calls.h"

namespace velmic::test {
namespace {

struct OrderCase {
    const char* name;
    Flush flush;
    bool replaces;
    Temporary temporary;
    std::vector<std::string> calls;
};

class PlacementOrderTest : public testing::TestWithParam<OrderCase> {};

TEST_P(PlacementOrderTest, FlushesDataBeforeTheNameAndTheFolderAfter) {
    const OrderCase& row = GetParam();
    ScratchDir dir;
    if (row.replaces) writeFileBytes(dir.file("out"), {1});
    RecordingCalls calls(row.temporary);
    SystemFileSystem files(calls);

    const OutputRun run = writeOutput(files, dir.file("out"), {Replace::Allowed, row.flush, {}}, {7, 7});

    EXPECT_EQ(run.committed, OutputStatus::Ready);
    EXPECT_EQ(calls.calls, row.calls);
    EXPECT_EQ(readFileBytes(dir.file("out")), (Bytes{7, 7}));
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"out"});
}

using T = Temporary;
const std::vector<std::string> kNew{"link"};
const std::vector<std::string> kReplaced{"link", "rename"};
const std::vector<std::string> kNewFlushed{"flush file", "link", "flush folder"};
const std::vector<std::string> kReplacedFlushed{"flush file", "link", "rename", "flush folder"};

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, PlacementOrderTest, testing::Values(
    // velmic-cli by default, like cp: nothing flushed.
    OrderCase{"never_new", Flush::Never, false, T::Unnamed, kNew},
    OrderCase{"never_replacing", Flush::Never, true, T::Unnamed, kReplaced},
    // The window, like an editor saving a document: only a replacement.
    OrderCase{"when_replacing_new", Flush::WhenReplacing, false, T::Unnamed, kNew},
    OrderCase{"when_replacing_replacing", Flush::WhenReplacing, true, T::Unnamed, kReplacedFlushed},
    // velmic-cli --sync: everything.
    OrderCase{"always_new", Flush::Always, false, T::Unnamed, kNewFlushed},
    OrderCase{"always_replacing", Flush::Always, true, T::Unnamed, kReplacedFlushed},
    OrderCase{"always_new_named", Flush::Always, false, T::Named, {"flush file", "rename without replacing", "flush folder"}},
    OrderCase{"always_replacing_named", Flush::Always, true, T::Named, {"flush file", "rename", "flush folder"}},
    OrderCase{"when_replacing_replacing_named", Flush::WhenReplacing, true, T::Named, {"flush file", "rename", "flush folder"}},
    OrderCase{"always_new_named_linked", Flush::Always, false, T::NamedWithoutNoReplace, kNewFlushed}),
    [](const auto& test) { return std::string(test.param.name); });
// clang-format on

}  // namespace
}  // namespace velmic::test
