// Hiding on the file systems that share blocks between files (XFS, Btrfs),
// each loop-mounted by run-shared-blocks-table and named in
// VELMIC_TABLE_MOUNTS as "kind=folder" pairs separated by colons. Every
// output must be byte for byte what hiding in sequence writes on the same
// file system, share the carrier's blocks beyond the bytes that change, and
// leave nothing after a cancel or a failure.
#include <fcntl.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include "bmp_fixture.h"
#include "cli/exit_codes.h"
#include "cli_runner.h"
#include "codec/carrier_layout.h"
#include "faulty_file_system.h"
#include "files/system_file_system.h"
#include "mounted_kinds.h"
#include "placement_calls.h"

namespace velmic::test {
namespace {

// One stretch of a file on the disk, as FIEMAP tells it.
struct Extent {
    std::uint64_t logical = 0;
    std::uint64_t physical = 0;
    std::uint64_t length = 0;
    bool shared = false;
};

// The file's extents, once its bytes are written back.
std::vector<Extent> extentsOf(const std::string& path) {
    std::vector<Extent> extents;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return extents;
    constexpr std::uint32_t kAtOnce = 256;
    std::vector<std::uint8_t> buffer(sizeof(fiemap) + kAtOnce * sizeof(fiemap_extent));
    for (std::uint64_t start = 0;;) {
        std::fill(buffer.begin(), buffer.end(), 0);
        auto* map = reinterpret_cast<fiemap*>(buffer.data());
        map->fm_start = start;
        map->fm_length = FIEMAP_MAX_OFFSET - start;
        map->fm_flags = FIEMAP_FLAG_SYNC;
        map->fm_extent_count = kAtOnce;
        if (::ioctl(fd, FS_IOC_FIEMAP, map) != 0 || map->fm_mapped_extents == 0) break;
        bool last = false;
        for (std::uint32_t i = 0; i < map->fm_mapped_extents; ++i) {
            const fiemap_extent& e = map->fm_extents[i];
            extents.push_back({e.fe_logical, e.fe_physical, e.fe_length, (e.fe_flags & FIEMAP_EXTENT_SHARED) != 0});
            start = e.fe_logical + e.fe_length;
            last = last || (e.fe_flags & FIEMAP_EXTENT_LAST) != 0;
        }
        if (last) break;
    }
    ::close(fd);
    return extents;
}

std::uint64_t sharedBytes(const std::vector<Extent>& extents) {
    std::uint64_t total = 0;
    for (const Extent& e : extents) total += e.shared ? e.length : 0;
    return total;
}

// Where on the disk the byte at logical lies, or 0 where no extent holds it.
std::uint64_t physicalOf(const std::vector<Extent>& extents, std::uint64_t logical) {
    for (const Extent& e : extents)
        if (logical >= e.logical && logical < e.logical + e.length) return e.physical + (logical - e.logical);
    return 0;
}

// Where the output of hiding shares the carrier's blocks from: the first
// multiple of 64 KiB (the largest block of these file systems, on which the
// tool starts sharing) at or after the end of the payload area, which the
// output's length field tells.
std::uint64_t sharedFrom(const Bytes& output) {
    constexpr std::uint64_t kSharedBlock = 64 * 1024;
    const auto payloadEnd = static_cast<std::uint64_t>(
        CarrierHeaderSize + kCarrierBytesPerMessageByte * static_cast<std::uint32_t>(readField(&output[6])));
    return (payloadEnd + kSharedBlock - 1) / kSharedBlock * kSharedBlock;
}

std::uint64_t blockSizeAt(const std::string& folder) {
    struct stat status {};
    return ::stat(folder.c_str(), &status) == 0 ? static_cast<std::uint64_t>(status.st_blksize) : 4096;
}

// 600 x 600 x 24 bits: 1,080,054 bytes, so that the tail spans many blocks.
const BmpSetup kCarrierSetup{600, 600, 24};
const std::int64_t kCarrierSize = 54 + 600 * 600 * 3;
constexpr std::int64_t kSmallMessage = 4096;
const Bytes kTheirs{'t', 'h', 'e', 'i', 'r', 's'};

// A folder of its own on one of the mounted file systems, with a carrier in it.
class SharedBlocksFolder : public testing::Test {
protected:
    void enter(const std::string& kind) {
        const auto all = mountedKinds();
        const auto mount = all.find(kind);
        if (mount == all.end())
            GTEST_SKIP() << kind << " is not mounted (tests/filesystems/run-shared-blocks-table mounts it)";
        m_dir = std::make_unique<ScratchDir>(mount->second);
        m_carrier = at("carrier.bmp");
        writeFileBytes(m_carrier, makeBmp(kCarrierSetup));
        m_block = blockSizeAt(m_dir->path());
    }

    std::string at(const std::string& name) const { return m_dir->file(name); }
    std::vector<std::string> entries() const { return m_dir->entries(); }
    std::string message(std::int64_t size) const {
        const std::string name = at("message-" + std::to_string(size));
        if (!fileExists(name)) writeFileBytes(name, patternBytes(static_cast<std::size_t>(size), 11));
        return name;
    }
    static std::int64_t fullMessage() { return carrierCapacity(kCarrierSize); }

    // What hiding writes in sequence, here: the same command, through an
    // output that takes no clone.
    Bytes inSequence(const std::string& messageName) const {
        SystemFileSystem system;
        fakes::FaultyFileSystem files(system);
        const std::string name = at("in-sequence.bmp");
        files.setOutputFault(name, {});
        InProcessOptions options;
        options.files = &files;
        EXPECT_EQ(runInProcess({"hide", m_carrier, messageName, "-o", name, "-q"}, options).exitCode, 0);
        EXPECT_EQ(sharedBytes(extentsOf(name)), 0u) << "written in sequence, yet sharing blocks";
        Bytes bytes = readFileBytes(name);
        ::unlink(name.c_str());
        return bytes;
    }

    // Whether every block of file from start on lies where it lay in before.
    static bool keptBlocks(const std::vector<Extent>& before, const std::vector<Extent>& file, std::uint64_t start,
                           std::uint64_t block) {
        for (std::uint64_t logical = start; logical < static_cast<std::uint64_t>(kCarrierSize); logical += block) {
            if (physicalOf(file, logical) == 0 || physicalOf(file, logical) != physicalOf(before, logical))
                return false;
        }
        return true;
    }

    std::unique_ptr<ScratchDir> m_dir;
    std::string m_carrier;
    std::uint64_t m_block = 4096;
};

const char* const kKinds[] = {"xfs", "btrfs"};

// Where the output goes.
enum class Into { NewName, ExistingName, TheCarrier };

std::string outputName(Into into) {
    switch (into) {
    case Into::NewName: return "new.bmp";
    case Into::ExistingName: return "taken.bmp";
    case Into::TheCarrier: return "carrier.bmp";
    }
    return {};
}

enum class Size { Small, Half, Full };  // 4 KiB, half what the carrier holds, all of it

struct HideCase {
    const char* name;
    Size size;
    Into into;
    bool sync;
    Temporary temporary;
    bool passphrase;
};

// A table's rows, each on every file system mounted.
template <class Case>
class OnEveryKind : public SharedBlocksFolder, public testing::WithParamInterface<std::tuple<const char*, Case>> {
protected:
    void SetUp() override { enter(std::get<0>(this->GetParam())); }
    const Case& row() const { return std::get<1>(this->GetParam()); }
};

using SharedBlocksHide = OnEveryKind<HideCase>;

TEST_P(SharedBlocksHide, GivesTheBytesOfHidingInSequenceAndSharesTheRest) {
    const HideCase& row = this->row();
    const std::int64_t size = row.size == Size::Full   ? fullMessage()
                              : row.size == Size::Half ? fullMessage() / 2
                                                       : kSmallMessage;
    const std::string messageName = message(size);
    const Bytes expected = row.passphrase ? Bytes{} : inSequence(messageName);
    const std::string output = at(outputName(row.into));
    if (row.into == Into::ExistingName) writeFileBytes(output, kTheirs);
    if (row.passphrase) {
        writeFileBytes(at("passphrase"), Bytes{'s', 'h', 'a', 'r', 'e', 'd', '\n'});
        ::chmod(at("passphrase").c_str(), 0600);
    }
    const std::vector<Extent> carrierBefore = extentsOf(m_carrier);
    const std::vector<std::string> before = entries();

    RecordingCalls calls(row.temporary);
    SystemFileSystem files(calls);
    InProcessOptions options;
    options.files = &files;
    std::vector<std::string> args{"hide", m_carrier, messageName, "-o", output, "-q"};
    if (row.into != Into::NewName) args.emplace_back("--force");
    if (row.sync) args.emplace_back("--sync");
    if (row.passphrase) args.insert(args.end(), {"--passphrase-file", at("passphrase")});
    const CliResult hidden = runInProcess(args, options);

    ASSERT_EQ(hidden.exitCode, cli::kExitSuccess) << hidden.err;
    EXPECT_EQ(hidden.err, "");
    const Bytes bytes = readFileBytes(output);
    if (!row.passphrase) {
        EXPECT_EQ(bytes, expected);
    }
    std::vector<std::string> expectedEntries = before;
    if (row.into == Into::NewName) expectedEntries.push_back(outputName(row.into));
    std::sort(expectedEntries.begin(), expectedEntries.end());
    EXPECT_EQ(entries(), expectedEntries);
    const bool flushed = std::find(calls.calls.begin(), calls.calls.end(), "flush file") != calls.calls.end();
    EXPECT_EQ(flushed, row.sync);

    // Beyond the bytes that hiding changes, the output's blocks are the carrier's.
    const std::vector<Extent> outputExtents = extentsOf(output);
    const std::uint64_t kept = sharedFrom(bytes);
    if (row.size != Size::Full) {
        EXPECT_TRUE(keptBlocks(carrierBefore, outputExtents, kept, m_block)) << "the carrier's blocks were copied";
        if (row.into != Into::TheCarrier) {
            EXPECT_GE(sharedBytes(outputExtents) + kept, kCarrierSize);
        }
    }

    const CliResult revealed =
        runInProcess(row.passphrase ? std::vector<std::string>{"reveal", output, "-o", at("revealed"), "-q",
                                                               "--passphrase-file", at("passphrase")}
                                    : std::vector<std::string>{"reveal", output, "-o", at("revealed"), "-q"});
    EXPECT_EQ(revealed.exitCode, cli::kExitSuccess) << revealed.err;
    EXPECT_EQ(readFileBytes(at("revealed")), readFileBytes(messageName));
}

// clang-format off
const HideCase kHideCases[] = {
    {"smallNewName", Size::Small, Into::NewName, false, Temporary::Unnamed, false},
    {"halfNewName", Size::Half, Into::NewName, false, Temporary::Unnamed, false},
    {"fullNewName", Size::Full, Into::NewName, false, Temporary::Unnamed, false},
    {"smallOverAnExistingName", Size::Small, Into::ExistingName, false, Temporary::Unnamed, false},
    {"smallOverTheCarrier", Size::Small, Into::TheCarrier, false, Temporary::Unnamed, false},
    {"fullOverTheCarrier", Size::Full, Into::TheCarrier, false, Temporary::Unnamed, false},
    {"smallNewNameSynced", Size::Small, Into::NewName, true, Temporary::Unnamed, false},
    {"smallOverTheCarrierSynced", Size::Small, Into::TheCarrier, true, Temporary::Unnamed, false},
    {"smallNewNameInANamedTemporary", Size::Small, Into::NewName, false, Temporary::Named, false},
    {"smallOverTheCarrierInANamedTemporary", Size::Small, Into::TheCarrier, false, Temporary::Named, false},
    {"smallWithAPassphrase", Size::Small, Into::NewName, false, Temporary::Unnamed, true},
};
// clang-format on

template <class Case>
std::string kindAndRow(const testing::TestParamInfo<std::tuple<const char*, Case>>& info) {
    return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Table, SharedBlocksHide,
                         testing::Combine(testing::ValuesIn(kKinds), testing::ValuesIn(kHideCases)),
                         kindAndRow<HideCase>);

struct CancelCase {
    const char* name;
    Into into;
    Temporary temporary;
};

using SharedBlocksCancel = OnEveryKind<CancelCase>;

// At the start, after the header, after the payload, after the piece of the
// tail before its first shared block and once the rest shares the
// carrier's blocks: a stop at each report leaves every file as it was.
TEST_P(SharedBlocksCancel, AtEveryReportLeavesNothing) {
    const CancelCase& row = this->row();
    const std::string messageName = message(kSmallMessage);
    const std::string output = at(outputName(row.into));
    const std::vector<std::string> args{"hide", m_carrier, messageName, "-o", output, "-q", "--force"};
    int reportsOfAWholeRun = 0;
    {
        const std::string elsewhere = at("whole-run.bmp");
        InProcessOptions options;
        options.cancelRequested = [&] { return ++reportsOfAWholeRun < 0; };
        ASSERT_EQ(runInProcess({"hide", m_carrier, messageName, "-o", elsewhere, "-q"}, options).exitCode, 0);
        ::unlink(elsewhere.c_str());
    }
    ASSERT_GE(reportsOfAWholeRun, 5) << "the start, the header, the payload and two pieces of the tail";
    if (row.into == Into::ExistingName) writeFileBytes(output, kTheirs);
    const std::vector<std::string> before = entries();
    const Bytes carrier = readFileBytes(m_carrier);
    const Bytes old = fileExists(output) ? readFileBytes(output) : Bytes{};

    for (int stopAt = 0; stopAt < reportsOfAWholeRun; ++stopAt) {
        RecordingCalls calls(row.temporary);
        SystemFileSystem files(calls);
        InProcessOptions options;
        options.files = &files;
        int reports = 0;
        options.cancelRequested = [&] { return reports++ >= stopAt; };
        const CliResult result = runInProcess(args, options);
        EXPECT_EQ(result.exitCode, cli::kExitFailure) << "stopped at report " << stopAt;
        EXPECT_EQ(result.err, toolErrors("Cancelled\n"));
        EXPECT_EQ(entries(), before) << "stopped at report " << stopAt;
        EXPECT_EQ(readFileBytes(m_carrier), carrier);
        if (row.into != Into::NewName) {
            EXPECT_EQ(readFileBytes(output), old);
        }
    }
}

// clang-format off
const CancelCase kCancelCases[] = {
    {"newName", Into::NewName, Temporary::Unnamed},
    {"existingName", Into::ExistingName, Temporary::Unnamed},
    {"theCarrier", Into::TheCarrier, Temporary::Unnamed},
    {"newNameInANamedTemporary", Into::NewName, Temporary::Named},
    {"theCarrierInANamedTemporary", Into::TheCarrier, Temporary::Named},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Table, SharedBlocksCancel,
                         testing::Combine(testing::ValuesIn(kKinds), testing::ValuesIn(kCancelCases)),
                         kindAndRow<CancelCase>);

class SharedBlocksFaults : public SharedBlocksFolder, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override { enter(GetParam()); }
};

// The carrier's blocks are shared, then making the output last fails: the
// run says why, and the file it was to replace is as it was.
TEST_P(SharedBlocksFaults, FailureAfterTheTailIsSharedLeavesNothing) {
    const std::string messageName = message(kSmallMessage);
    const std::string output = at("taken.bmp");
    writeFileBytes(output, kTheirs);
    const std::vector<std::string> before = entries();
    for (const Temporary temporary : {Temporary::Unnamed, Temporary::Named}) {
        RecordingCalls calls(temporary);
        calls.fileFlushError = EIO;
        SystemFileSystem files(calls);
        InProcessOptions options;
        options.files = &files;
        std::uint64_t sharedMidway = 0;
        // The temporary file has a name of its own only where there are no unnamed ones.
        options.cancelRequested = [&] {
            for (const std::string& entry : entries())
                if (entry.find(".velmic-") != std::string::npos) sharedMidway = sharedBytes(extentsOf(at(entry)));
            return false;
        };

        const CliResult result =
            runInProcess({"hide", m_carrier, messageName, "-o", output, "-q", "--force", "--sync"}, options);

        EXPECT_EQ(result.exitCode, cli::kExitFailure);
        EXPECT_EQ(result.err, toolErrors("Can't write file " + output + ": input/output error\n"));
        EXPECT_EQ(entries(), before);
        EXPECT_EQ(readFileBytes(output), kTheirs);
        if (temporary == Temporary::Named) {
            EXPECT_GT(sharedMidway, 0u) << "the tail was copied, not shared";
        }
    }
}

// Another program writes into the carrier while it is hidden, without
// changing its length: the run is refused and leaves nothing.
TEST_P(SharedBlocksFaults, CarrierWrittenOverMidwayIsReported) {
    const std::string messageName = message(kSmallMessage);
    const std::vector<std::string> before = entries();
    InProcessOptions options;
    int reports = 0;
    options.cancelRequested = [&] {
        // After the header; a tick of the clock on, as kernels that keep change times to the tick need.
        if (++reports == 2) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            const int fd = ::open(m_carrier.c_str(), O_WRONLY | O_CLOEXEC);
            EXPECT_EQ(::pwrite(fd, "x", 1, kCarrierSize - 10), 1);
            ::close(fd);
        }
        return false;
    };

    const CliResult result = runInProcess({"hide", m_carrier, messageName, "-o", at("new.bmp"), "-q"}, options);

    EXPECT_EQ(result.exitCode, cli::kExitFailure);
    EXPECT_EQ(result.err, toolErrors("Can't read file " + m_carrier + ": it was changed while it was read\n"));
    EXPECT_EQ(entries(), before);
}

// A carrier on one file system and its output on another cannot share
// blocks: the output is copied whole, and is the same.
TEST_P(SharedBlocksFaults, AcrossFileSystemsIsCopied) {
    const auto all = mountedKinds();
    const auto other = all.find(std::string(GetParam()) == "xfs" ? "btrfs" : "xfs");
    if (other == all.end()) GTEST_SKIP() << "needs both file systems mounted";
    const ScratchDir elsewhere(other->second);
    const std::string messageName = message(kSmallMessage);
    const Bytes expected = inSequence(messageName);

    const CliResult result = runInProcess({"hide", m_carrier, messageName, "-o", elsewhere.file("out.bmp"), "-q"});

    ASSERT_EQ(result.exitCode, cli::kExitSuccess) << result.err;
    EXPECT_EQ(readFileBytes(elsewhere.file("out.bmp")), expected);
    EXPECT_EQ(sharedBytes(extentsOf(elsewhere.file("out.bmp"))), 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, SharedBlocksFaults, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<const char*>& test) { return std::string(test.param); });

}  // namespace
}  // namespace velmic::test
