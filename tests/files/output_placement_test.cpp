// Where an output goes on the real file system, and what it may replace: a
// name that is taken is refused when replacing is not allowed, also when it
// appears while the output is written; where it is allowed, a link leads to
// the file it names, which is replaced while the link stays, and a name that
// leads elsewhere by the end than at the start is left alone. Every row holds
// for each kind of temporary file, and checks every entry of its folder.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>

#include "bmp_fixture.h"
#include "files/system_file_system.h"
#include "folder_snapshot.h"
#include "placement_calls.h"

namespace velmic::test {
namespace {

using fakes::changedEntries;
using fakes::FolderSnapshot;
using fakes::snapshotOf;

const Bytes kOld{'o', 'l', 'd'};
const Bytes kNew{'n', 'e', 'w', '!'};
const Bytes kTheirs{'t', 'h', 'e', 'i', 'r', 's'};

// A folder to place outputs in, with helpers that lay it out.
class Folder {
public:
    std::string path(const std::string& name) const { return m_dir.file(name); }
    void file(const std::string& name, const Bytes& bytes = kOld) const { writeFileBytes(path(name), bytes); }
    void folder(const std::string& name) const { std::filesystem::create_directory(path(name)); }
    void link(const std::string& name, const std::string& target) const {
        std::filesystem::create_symlink(target, path(name));
    }
    void fifo(const std::string& name) const { ::mkfifo(path(name).c_str(), 0600); }
    // Puts another file in name's place at once, as a program saving it would.
    void replaceWithAnother(const std::string& name, const Bytes& bytes) const {
        file(name + ".new", bytes);
        std::filesystem::rename(path(name + ".new"), path(name));
    }
    void relink(const std::string& name, const std::string& target) const {
        link(name + ".new", target);
        std::filesystem::rename(path(name + ".new"), path(name));
    }
    FolderSnapshot snapshot() const { return snapshotOf(m_dir.path()); }

private:
    ScratchDir m_dir;
};

std::string rowName(const std::string& row, Temporary temporary) { return row + "_" + temporaryName(temporary); }

// The folder as another program sees it while an output is written: the
// hidden temporary file, where there is one, is the output's own.
FolderSnapshot seenMidway(const Folder& folder) {
    FolderSnapshot snapshot = folder.snapshot();
    for (auto entry = snapshot.begin(); entry != snapshot.end();) {
        const std::string& name = entry->first;
        const bool temporary = name.find(".velmic-") != std::string::npos && name.size() > 4 &&
                               name.compare(name.size() - 4, 4, ".tmp") == 0;
        entry = temporary ? snapshot.erase(entry) : std::next(entry);
    }
    return snapshot;
}

// --- Replacing not allowed -----------------------------------------------------

struct TakenCase {
    const char* name;
    std::function<void(const Folder&)> layOut;  // puts something at "out"
};

class NeverReplaceTest : public testing::TestWithParam<std::tuple<TakenCase, Temporary>> {};

TEST_P(NeverReplaceTest, RefusesATakenNameAtTheStartAndAtTheEnd) {
    // Named one by one, as a lambda below uses the case and C++17 lambdas cannot capture a structured binding.
    const auto& row = std::get<0>(GetParam());
    const Temporary temporary = std::get<1>(GetParam());
    RecordingCalls calls(temporary);
    SystemFileSystem files(calls);
    const OutputPolicy policy{Replace::Never, Flush::Never, {}};

    Folder atStart;
    atStart.file("other");
    row.layOut(atStart);
    const FolderSnapshot before = atStart.snapshot();
    EXPECT_TRUE(files.nameTaken(atStart.path("out")));
    EXPECT_EQ(writeOutput(files, atStart.path("out"), policy, kNew).created, OutputStatus::NameTaken);
    EXPECT_EQ(changedEntries(before, atStart.snapshot()), std::vector<std::string>{});

    // Appearing while the output was written: both sides are kept whole.
    Folder atEnd;
    atEnd.file("other");
    FolderSnapshot appeared;
    const OutputRun run = writeOutput(files, atEnd.path("out"), policy, kNew, [&] {
        row.layOut(atEnd);
        appeared = seenMidway(atEnd);
    });
    EXPECT_EQ(run.created, OutputStatus::Ready);
    EXPECT_EQ(run.committed, OutputStatus::NameTaken);
    EXPECT_EQ(changedEntries(appeared, atEnd.snapshot()), std::vector<std::string>{});
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, NeverReplaceTest, testing::Combine(testing::Values(
    TakenCase{"file", [](const Folder& f) { f.file("out", kTheirs); }},
    TakenCase{"folder", [](const Folder& f) { f.folder("out"); }},
    TakenCase{"link_to_a_file", [](const Folder& f) { f.link("out", "other"); }},
    TakenCase{"dangling_link", [](const Folder& f) { f.link("out", "nowhere"); }},
    TakenCase{"pipe", [](const Folder& f) { f.fifo("out"); }}),
    testing::Values(Temporary::Unnamed, Temporary::Named, Temporary::NamedWithoutNoReplace,
                    Temporary::NamedWithoutLinks)),
    [](const auto& test) { return rowName(std::get<0>(test.param).name, std::get<1>(test.param)); });
// clang-format on

// Names that nothing has, including one that would lead through a file.
TEST(NameTakenTest, IsFalseOnlyWhereNothingCanHaveTheName) {
    SystemFileSystem files;
    Folder folder;
    folder.file("other");
    EXPECT_FALSE(files.nameTaken(folder.path("out")));
    EXPECT_FALSE(files.nameTaken(folder.path("missing/out")));
    EXPECT_FALSE(files.nameTaken(folder.path("other/out")));
    EXPECT_TRUE(files.nameTaken(folder.path("other")));
}

class NewNameTest : public testing::TestWithParam<Temporary> {};

TEST_P(NewNameTest, IsCreatedWithNothingElseLeft) {
    for (const Replace replace : {Replace::Never, Replace::Allowed}) {
        RecordingCalls calls(GetParam());
        SystemFileSystem files(calls);
        Folder folder;
        folder.file("other");
        const FolderSnapshot before = folder.snapshot();
        const OutputRun run = writeOutput(files, folder.path("out"), {replace, Flush::Never, {}}, kNew);
        EXPECT_EQ(run.created, OutputStatus::Ready);
        EXPECT_EQ(run.committed, OutputStatus::Ready);
        EXPECT_EQ(changedEntries(before, folder.snapshot()), std::vector<std::string>{"out"});
        EXPECT_EQ(readFileBytes(folder.path("out")), kNew);
    }
}

TEST_P(NewNameTest, LeavesNoTraceWhenNeverPutInPlace) {
    RecordingCalls calls(GetParam());
    SystemFileSystem files(calls);
    Folder folder;
    const FolderSnapshot before = folder.snapshot();
    {
        CreatedOutput output = files.createOutput(folder.path("out"), {Replace::Never, Flush::Never, {}});
        ASSERT_TRUE(output.file);
        ASSERT_TRUE(output.file->write(kNew.data(), kNew.size()));
    }
    EXPECT_EQ(changedEntries(before, folder.snapshot()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Table, NewNameTest,
                         testing::Values(Temporary::Unnamed, Temporary::Named, Temporary::NamedWithoutNoReplace,
                                         Temporary::NamedWithoutLinks),
                         [](const auto& test) { return temporaryName(test.param); });

// --- Replacing allowed -----------------------------------------------------------

struct ReplaceCase {
    const char* name;
    std::function<void(const Folder&)> layOut;  // with a name "out"
    const char* replaced;                       // the entry that takes the new bytes
};

class AllowedReplaceTest : public testing::TestWithParam<std::tuple<ReplaceCase, Temporary>> {};

TEST_P(AllowedReplaceTest, ReplacesTheFileTheNameLeadsToAndKeepsTheLinks) {
    const auto& [row, temporary] = GetParam();
    RecordingCalls calls(temporary);
    SystemFileSystem files(calls);
    Folder folder;
    row.layOut(folder);
    const FolderSnapshot before = folder.snapshot();

    const OutputRun run = writeOutput(files, folder.path("out"), {Replace::Allowed, Flush::Never, {}}, kNew);

    EXPECT_EQ(run.created, OutputStatus::Ready);
    EXPECT_EQ(run.committed, OutputStatus::Ready);
    EXPECT_EQ(changedEntries(before, folder.snapshot()), std::vector<std::string>{row.replaced});
    EXPECT_EQ(readFileBytes(folder.path(row.replaced)), kNew);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, AllowedReplaceTest, testing::Combine(testing::Values(
    ReplaceCase{"file", [](const Folder& f) { f.file("out"); }, "out"},
    ReplaceCase{"relative_link", [](const Folder& f) { f.file("real"); f.link("out", "real"); }, "real"},
    ReplaceCase{"absolute_link", [](const Folder& f) { f.file("real"); f.link("out", f.path("real")); }, "real"},
    ReplaceCase{"chain_of_links", [](const Folder& f) { f.file("real"); f.link("middle", "real"); f.link("out", "middle"); }, "real"},
    ReplaceCase{"link_into_a_folder", [](const Folder& f) { f.folder("sub"); f.file("sub/real"); f.link("out", "sub/real"); }, "sub/real"},
    ReplaceCase{"link_through_a_linked_folder", [](const Folder& f) {
        f.folder("sub"); f.file("sub/real"); f.link("alias", "sub"); f.link("out", "alias/real"); }, "sub/real"}),
    testing::Values(Temporary::Unnamed, Temporary::Named, Temporary::NamedWithoutLinks)),
    [](const auto& test) { return rowName(std::get<0>(test.param).name, std::get<1>(test.param)); });
// clang-format on

struct UnwritableCase {
    const char* name;
    std::function<void(const Folder&)> layOut;
};

class UnwritableNameTest : public testing::TestWithParam<UnwritableCase> {};

// What the kernel will not open for writing is not replaced: an output
// cannot be created there, and nothing changes.
TEST_P(UnwritableNameTest, CannotBeCreated) {
    SystemFileSystem files;
    Folder folder;
    folder.file("other");
    GetParam().layOut(folder);
    const FolderSnapshot before = folder.snapshot();
    EXPECT_EQ(writeOutput(files, folder.path("out"), {Replace::Allowed, Flush::Never, {}}, kNew).created,
              OutputStatus::Failed);
    EXPECT_EQ(changedEntries(before, folder.snapshot()), std::vector<std::string>{});
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, UnwritableNameTest, testing::Values(
    UnwritableCase{"dangling_link", [](const Folder& f) { f.link("out", "nowhere"); }},
    UnwritableCase{"loop_of_links", [](const Folder& f) { f.link("out", "back"); f.link("back", "out"); }},
    UnwritableCase{"folder", [](const Folder& f) { f.folder("out"); }},
    UnwritableCase{"link_to_a_folder", [](const Folder& f) { f.folder("sub"); f.link("out", "sub"); }},
    UnwritableCase{"pipe_without_reader", [](const Folder& f) { f.fifo("out"); }},
    UnwritableCase{"device", [](const Folder& f) { f.link("out", "/dev/null"); }},
    UnwritableCase{"link_through_a_file", [](const Folder& f) { f.link("out", "other/inside"); }}),
    [](const auto& test) { return std::string(test.param.name); });
// clang-format on

// A program being replaced can still be run while its replacement is written.
TEST(ReplacedProgramTest, CanRunWhileItsReplacementIsWritten) {
    Folder folder;
    std::filesystem::copy_file("/bin/true", folder.path("tool"));
    ASSERT_EQ(::chmod(folder.path("tool").c_str(), 0755), 0);
    SystemFileSystem files;
    const OutputRun run = writeOutput(files, folder.path("tool"), {Replace::Allowed, Flush::Never, {}}, kNew, [&] {
        const std::string command = folder.path("tool");
        EXPECT_EQ(std::system(command.c_str()), 0) << "the old program cannot be run";
    });
    EXPECT_EQ(run.committed, OutputStatus::Ready);
    EXPECT_EQ(readFileBytes(folder.path("tool")), kNew);
}

// --- Another program's moves while an output is written ------------------------

struct MoveCase {
    const char* name;
    std::function<void(const Folder&)> layOut;
    std::function<void(const Folder&)> move;  // just before the output is put in place
};

class ReplacingRaceTest : public testing::TestWithParam<std::tuple<MoveCase, Temporary>> {};

TEST_P(ReplacingRaceTest, LeavesANameThatChangedAlone) {
    // Named one by one, as a lambda below uses the case and C++17 lambdas cannot capture a structured binding.
    const auto& row = std::get<0>(GetParam());
    const Temporary temporary = std::get<1>(GetParam());
    RecordingCalls calls(temporary);
    SystemFileSystem files(calls);
    Folder folder;
    folder.file("a");
    folder.file("b", kTheirs);
    row.layOut(folder);
    FolderSnapshot moved;

    const OutputRun run = writeOutput(files, folder.path("out"), {Replace::Allowed, Flush::Never, {}}, kNew, [&] {
        row.move(folder);
        moved = seenMidway(folder);
    });

    EXPECT_EQ(run.created, OutputStatus::Ready);
    EXPECT_EQ(run.committed, OutputStatus::NameChanged);
    EXPECT_EQ(changedEntries(moved, folder.snapshot()), std::vector<std::string>{});
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, ReplacingRaceTest, testing::Combine(testing::Values(
    MoveCase{"link_swapped", [](const Folder& f) { f.link("out", "a"); }, [](const Folder& f) { f.relink("out", "b"); }},
    MoveCase{"linked_file_replaced", [](const Folder& f) { f.link("out", "a"); },
             [](const Folder& f) { f.replaceWithAnother("a", kTheirs); }},
    MoveCase{"file_replaced", [](const Folder& f) { f.file("out"); },
             [](const Folder& f) { f.replaceWithAnother("out", kTheirs); }},
    MoveCase{"file_turned_into_a_link", [](const Folder& f) { f.file("out"); },
             [](const Folder& f) { f.relink("out", "b"); }},
    MoveCase{"name_appeared", [](const Folder&) {}, [](const Folder& f) { f.file("out", kTheirs); }},
    MoveCase{"link_appeared", [](const Folder&) {}, [](const Folder& f) { f.link("out", "b"); }},
    MoveCase{"file_removed", [](const Folder& f) { f.file("out"); },
             [](const Folder& f) { std::filesystem::remove(f.path("out")); }}),
    testing::Values(Temporary::Unnamed, Temporary::Named, Temporary::NamedWithoutLinks)),
    [](const auto& test) { return rowName(std::get<0>(test.param).name, std::get<1>(test.param)); });
// clang-format on

// --- Where the temporary file lives ---------------------------------------------

class UnnamedTemporaryTest : public testing::TestWithParam<const char*> {};

// On ext4 and tmpfs the output has no name until it is complete, so a
// process killed midway leaves nothing behind.
TEST_P(UnnamedTemporaryTest, HasNoNameWhileWritten) {
    if (!std::filesystem::is_directory(GetParam())) GTEST_SKIP() << GetParam() << " is not here";
    ScratchDir dir(GetParam());
    SystemFileSystem files;
    for (const Replace replace : {Replace::Never, Replace::Allowed}) {
        CreatedOutput output = files.createOutput(dir.file("out"), {replace, Flush::Never, {}});
        ASSERT_TRUE(output.file);
        ASSERT_TRUE(output.file->write(kNew.data(), kNew.size()));
        EXPECT_EQ(dir.entries(), std::vector<std::string>{}) << "while writing";
        ASSERT_EQ(output.file->commit(), OutputStatus::Ready);
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"out"});
        std::filesystem::remove(dir.file("out"));
    }
}

INSTANTIATE_TEST_SUITE_P(FileSystems, UnnamedTemporaryTest, testing::Values("/tmp", "/dev/shm"),
                         [](const auto& test) { return std::string(test.param) == "/tmp" ? "tmp" : "dev_shm"; });

// Where a file system has no unnamed files, the temporary is hidden beside
// its target and named after it, and readable by its owner alone.
TEST(NamedTemporaryTest, IsHiddenNamedAfterItsTargetAndPrivate) {
    const UmaskScope permissive(0);
    RecordingCalls calls(Temporary::Named);
    SystemFileSystem files(calls);
    Folder folder;
    CreatedOutput output = files.createOutput(folder.path("report.pdf"), {Replace::Never, Flush::Never, {}});
    ASSERT_TRUE(output.file);
    const auto entries = snapshotOf(folder.path(""));
    ASSERT_EQ(entries.size(), 1u);
    const std::string& name = entries.begin()->first;
    const std::string prefix = ".report.pdf.velmic-" + std::to_string(::getpid()) + "-";
    EXPECT_EQ(name.rfind(prefix, 0), 0u) << name;
    EXPECT_EQ(name.substr(name.size() - 4), ".tmp") << name;
    EXPECT_EQ(entries.begin()->second.permissions, 0600u);
}

// --- Where the user's name leads -------------------------------------------------

// A folder moved away while a new output is written: the output would be
// named inside it at its new place, not at the name given, so it is not
// named at all and nothing is left in either place.
TEST(MovedFolderTest, NewOutputIsNotNamedElsewhere) {
    for (const Temporary temporary : {Temporary::Unnamed, Temporary::Named, Temporary::NamedWithoutLinks}) {
        RecordingCalls calls(temporary);
        SystemFileSystem files(calls);
        Folder folder;
        folder.folder("sub");
        const OutputRun run = writeOutput(files, folder.path("sub/out"), {Replace::Never, Flush::Never, {}}, kNew,
                                          [&] { std::filesystem::rename(folder.path("sub"), folder.path("moved")); });
        EXPECT_EQ(run.committed, OutputStatus::NameChanged) << temporaryName(temporary);
        EXPECT_EQ(snapshotOf(folder.path("moved")), FolderSnapshot{}) << temporaryName(temporary);
        EXPECT_FALSE(fileExists(folder.path("sub/out")));
    }
}

// A path longer than the system takes in one call, made a folder at a time.
std::string deepFolder(const std::string& top, std::size_t length) {
    std::string path = top;
    const std::string part(200, 'd');
    int at = ::open(top.c_str(), O_PATH | O_DIRECTORY);
    while (path.size() < length) {
        ::mkdirat(at, part.c_str(), 0700);
        const int next = ::openat(at, part.c_str(), O_PATH | O_DIRECTORY);
        ::close(at);
        at = next;
        path += "/" + part;
    }
    ::close(at);
    return path;
}

// Writing a file this deep works, so replacing it must work as well.
TEST(LongPathTest, NewAndReplacedBeyondTheSystemsLimit) {
    ScratchDir dir;
    const std::string deep = deepFolder(dir.path(), 4200);
    ASSERT_GT(deep.size(), static_cast<std::size_t>(PATH_MAX));
    for (const Temporary temporary : {Temporary::Unnamed, Temporary::Named}) {
        RecordingCalls calls(temporary);
        SystemFileSystem files(calls);
        const std::string name = deep + "/out-" + temporaryName(temporary);
        EXPECT_EQ(writeOutput(files, name, {Replace::Never, Flush::Always, {}}, kOld).committed, OutputStatus::Ready);
        EXPECT_EQ(writeOutput(files, name, {Replace::Never, Flush::Never, {}}, kNew).created, OutputStatus::NameTaken);
        EXPECT_EQ(writeOutput(files, name, {Replace::Allowed, Flush::Always, {}}, kNew).committed, OutputStatus::Ready);
        // Read back a folder at a time, as it was written.
        const std::string relative = name.substr(dir.path().size() + 1);
        const int top = ::open(dir.path().c_str(), O_PATH | O_DIRECTORY);
        int at = top;
        std::size_t start = 0;
        for (std::size_t slash; (slash = relative.find('/', start)) != std::string::npos; start = slash + 1) {
            const int next = ::openat(at, relative.substr(start, slash - start).c_str(), O_PATH | O_DIRECTORY);
            if (at != top) ::close(at);
            at = next;
        }
        const int file = ::openat(at, relative.substr(start).c_str(), O_RDONLY);
        Bytes bytes(16);
        bytes.resize(static_cast<std::size_t>(std::max<ssize_t>(0, ::read(file, bytes.data(), bytes.size()))));
        EXPECT_EQ(bytes, kNew) << temporaryName(temporary);
        ::close(file);
        ::close(at);
        ::close(top);
    }
}

// Containers and chroots may have no /proc: outputs are made and replaced
// there as anywhere. Run in a child that hides /proc in its own mount namespace.
TEST(NoProcTest, OutputsAreMadeAndReplacedWithoutProc) {
    if (::geteuid() != 0) GTEST_SKIP() << "hiding /proc takes a mount namespace, which needs root";
    Folder folder;
    folder.file("existing", kOld);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("none", "/proc", "tmpfs", 0, nullptr) != 0)
            ::_exit(77);
        SystemFileSystem files;
        const bool made = writeOutput(files, folder.path("new"), {Replace::Never, Flush::Never, {}}, kNew).committed ==
                          OutputStatus::Ready;
        const bool replaced =
            writeOutput(files, folder.path("existing"), {Replace::Allowed, Flush::Always, {}}, kNew).committed ==
            OutputStatus::Ready;
        ::_exit((made ? 0 : 1) | (replaced ? 0 : 2));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no mount namespace can be made here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: a new output failed, 2: a replacement failed";
    EXPECT_EQ(readFileBytes(folder.path("new")), kNew);
    EXPECT_EQ(readFileBytes(folder.path("existing")), kNew);
    EXPECT_EQ(snapshotOf(folder.path("")).size(), 2u);
}

// --- Large outputs ----------------------------------------------------------------

Bytes patterned(std::size_t size, unsigned seed) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * seed + i / 65521);
    return bytes;
}

// An output is handed to the disk a piece at a time as it grows. Written in
// uneven pieces and copied by the kernel across the pieces' edges, it must
// still arrive whole, with each kind of temporary file.
class LargeOutputTest : public testing::TestWithParam<Temporary> {};

TEST_P(LargeOutputTest, ArrivesWholeFromWritesAndKernelCopies) {
    RecordingCalls calls(GetParam());
    SystemFileSystem files(calls);
    Folder folder;
    const Bytes source = patterned(7 * 1024 * 1024 + 5, 131);
    folder.file("source", source);
    folder.file("out");
    CreatedOutput output = files.createOutput(folder.path("out"), {Replace::Allowed, Flush::Never, {}});
    ASSERT_TRUE(output.file);
    Bytes expected;
    const Bytes piece = patterned(1000003, 7);
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(output.file->write(piece.data(), piece.size()));
        expected.insert(expected.end(), piece.begin(), piece.end());
    }
    const std::unique_ptr<InputFile> input = files.openForReading(folder.path("source"));
    ASSERT_TRUE(input);
    for (std::size_t copied = 0; copied < source.size();) {
        const auto copy = output.file->copyFrom(*input, 3 * 1024 * 1024);
        ASSERT_EQ(copy.status, OutputFile::CopyResult::Status::Copied);
        ASSERT_GT(copy.bytes, 0);
        copied += static_cast<std::size_t>(copy.bytes);
    }
    expected.insert(expected.end(), source.begin(), source.end());
    ASSERT_TRUE(output.file->write(kNew.data(), kNew.size()));
    expected.insert(expected.end(), kNew.begin(), kNew.end());
    ASSERT_EQ(output.file->commit(), OutputStatus::Ready);
    EXPECT_EQ(readFileBytes(folder.path("out")), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, LargeOutputTest,
                         testing::Values(Temporary::Unnamed, Temporary::Named, Temporary::NamedWithoutNoReplace),
                         [](const auto& test) { return temporaryName(test.param); });

}  // namespace
}  // namespace velmic::test
