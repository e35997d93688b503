// Outputs on the real file system. The engine hides or recovers into a name
// picked among files, folders, links (relative, absolute, chained, dangling,
// into folders and onto the inputs) and pipes laid out at random in a folder
// of its own, on ext4 (/tmp) or tmpfs (/dev/shm); just before the output
// takes its place another program may put, remove or relink the name, or
// replace the file it leads to. Whatever happens, no entry of the folder
// changes but the one the output was to take, and that one only when the
// run succeeds, with exactly the expected bytes; no temporary file is left.
// Every link leads inside the folder. Started as the superuser, each run
// works as nobody.
//
// Input: one option byte, the output's name, the move's argument, the count
// of entries, two bytes per entry (name, kind), the message's length, the
// message, then the carrier.
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "carrier_oracle.h"
#include "codec/engine.h"
#include "faulty_file_system.h"
#include "files/system_file_system.h"
#include "folder_snapshot.h"
#include "fuzz_check.h"
#include "fuzz_input.h"

using namespace velmic;
using namespace velmic::fakes;
using namespace velmic::fuzz;
namespace fs = std::filesystem;

namespace {

const char* const kNames[] = {
    "out", "a", "b", "sub", "sub/out", "sub/a", "deep/sub/out", "link", "in/carrier.bmp", "in/message.bin"};
constexpr std::size_t kNameCount = sizeof kNames / sizeof kNames[0];
const std::string kCarrier = "in/carrier.bmp";
const std::string kMessage = "in/message.bin";
const std::vector<std::uint8_t> kTheirs{'t', 'h', 'e', 'i', 'r', 's'};

enum class Move { None, NamePut, NameRemoved, NameRelinked, LinkedFileReplaced };

struct Options {
    bool recover;
    Replace replace;
    Flush flush;
    bool tmpfs;
    Move move;
};

Options optionsFrom(std::uint8_t bits) {
    constexpr Flush kFlushes[] = {Flush::Never, Flush::WhenReplacing, Flush::Always, Flush::Never};
    constexpr Move kMoves[] = {
        Move::None, Move::NamePut, Move::NameRemoved, Move::NameRelinked, Move::LinkedFileReplaced,
        Move::None, Move::NamePut, Move::NameRelinked};
    return {(bits & 1) != 0, (bits & 2) != 0 ? Replace::Allowed : Replace::Never, kFlushes[(bits >> 2) & 3],
            (bits & 16) != 0, kMoves[(bits >> 5) & 7]};
}

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

// The superuser works as nobody for the length of a run; fsuid follows euid.
class RunAsNobody {
public:
    RunAsNobody() : m_switched(::geteuid() == 0) {
        if (m_switched && (::setegid(kNogroup) != 0 || ::seteuid(kNobody) != 0)) fail("cannot become nobody");
    }
    ~RunAsNobody() { restore(); }
    void restore() {
        if (!m_switched) return;
        m_switched = false;
        if (::seteuid(0) != 0 || ::setegid(0) != 0) std::abort();
    }

private:
    bool m_switched;
};

RunAsNobody* g_runAs = nullptr;  // so that a failed check can write its finding as the superuser

void check(bool holds, const std::string& what) {
    if (holds) return;
    if (g_runAs) g_runAs->restore();
    fail(what);
}

// A folder of the run's own, removed with all it holds.
class RunFolder {
public:
    explicit RunFolder(bool tmpfs) {
        std::string pattern =
            std::string(tmpfs && fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp") + "/velmic-placement-XXXXXX";
        check(::mkdtemp(pattern.data()) != nullptr, "a folder for the run can be made");
        m_path = fs::canonical(pattern).string();
    }
    ~RunFolder() {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    std::string path(const std::string& name) const { return m_path + "/" + name; }
    const std::string& root() const { return m_path; }
    // Where name is, relative to the folder, once every link is followed; empty when outside it.
    std::string relative(const fs::path& real) const {
        const std::string relativePath = real.lexically_relative(m_path).string();
        return relativePath.empty() || relativePath.rfind("..", 0) == 0 ? std::string() : relativePath;
    }

private:
    std::string m_path;
};

bool exists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Lays out entries as the input says; one that cannot be made is left out.
void layOut(const RunFolder& folder, FuzzInput& input) {
    const std::size_t count = input.takeByte() % 9;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string name = kNames[input.takeByte() % kNameCount];
        const std::uint8_t kind = input.takeByte();
        const std::string target = kNames[(kind >> 3) % kNameCount];
        const std::string path = folder.path(name);
        if (name == kCarrier || name == kMessage || exists(path)) continue;
        std::error_code error;
        fs::create_directories(fs::path(path).parent_path(), error);
        switch (kind & 7) {
        case 0:
        case 7: writeBytes(path, {static_cast<std::uint8_t>(i), 'x'}); break;
        case 1: fs::create_directory(path, error); break;
        case 2:
        case 6:
            fs::create_symlink(fs::path(folder.path(target)).lexically_relative(fs::path(path).parent_path()), path,
                               error);
            break;
        case 3: fs::create_symlink(folder.path(target), path, error); break;
        case 4: ::mkfifo(path.c_str(), 0600); break;
        case 5: fs::create_symlink("nowhere", path, error); break;
        }
    }
}

// Another program's move, just before the output takes its place.
void makeMove(const RunFolder& folder, Move move, const std::string& save, const std::string& target,
              const std::string& argument) {
    const std::string moved = folder.path(".moved");
    std::error_code error;
    switch (move) {
    case Move::None: return;
    case Move::NamePut:
        writeBytes(moved, kTheirs);
        fs::rename(moved, folder.path(save), error);
        return;
    case Move::NameRemoved: fs::remove(folder.path(save), error); return;
    case Move::NameRelinked:
        fs::create_symlink(folder.path(argument), moved, error);
        fs::rename(moved, folder.path(save), error);
        return;
    case Move::LinkedFileReplaced:
        if (target.empty()) return;
        writeBytes(moved, kTheirs);
        fs::rename(moved, folder.path(target), error);
        return;
    }
}

// What the output's name held at the start, as the kernel and a plain
// reading of the paths see it, apart from the engine's own code.
struct Start {
    std::optional<OutcomeKind> refusal;  // of creating the output
    std::string target;                  // the entry the output takes, relative to the folder
    ino_t replaced = 0;                  // the file it replaces; 0 for a new name
};

Start startOf(const RunFolder& folder, const std::string& save, Replace replace) {
    const std::string path = folder.path(save);
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        if (errno != ENOENT) return {OutcomeKind::CantCreate, {}, 0};
        const fs::path parent = fs::path(path).parent_path();
        std::error_code error;
        if (!fs::is_directory(parent, error)) return {OutcomeKind::CantCreate, {}, 0};
        return {std::nullopt, folder.relative(fs::canonical(parent) / fs::path(path).filename()), 0};
    }
    if (replace == Replace::Never) return {OutcomeKind::OutputExists, {}, 0};
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {OutcomeKind::CantCreate, {}, 0};
    const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    ::close(fd);
    if (!regular) return {OutcomeKind::CantCreate, {}, 0};
    return {std::nullopt, folder.relative(fs::canonical(path)), status.st_ino};
}

// Whether the output may take its place after the move; else the outcome.
std::optional<OutcomeKind> placementRefusal(const RunFolder& folder, const std::string& save, const Start& start,
                                            Replace replace) {
    struct stat status {};
    if (start.replaced == 0) {
        if (!exists(folder.path(start.target))) return std::nullopt;
        return replace == Replace::Never ? OutcomeKind::OutputExists : OutcomeKind::OutputChanged;
    }
    const bool stillThere = ::stat(folder.path(save).c_str(), &status) == 0 && status.st_ino == start.replaced &&
                            ::lstat(folder.path(start.target).c_str(), &status) == 0 && status.st_ino == start.replaced;
    return stillThere ? std::nullopt : std::optional<OutcomeKind>(OutcomeKind::OutputChanged);
}

// What the run makes of its inputs, were nothing in its way, and the bytes it writes.
OutcomeKind contentOutcome(const Options& options, const std::vector<std::uint8_t>& carrier,
                           std::vector<std::uint8_t>& output, const std::vector<std::uint8_t>& message) {
    if (!options.recover) {
        output = expectedHidden(carrier, message);
        return OutcomeKind::Done;
    }
    const std::int32_t length = fieldAt(carrier, kLengthOffset);
    if (length == 0) return OutcomeKind::NothingHidden;
    if (length < 0 || length > capacityOf(static_cast<std::int64_t>(carrier.size()))) return OutcomeKind::Damaged;
    output = expectedRecovered(carrier, static_cast<std::size_t>(length));
    return OutcomeKind::Done;
}

bool concernsTheOutput(OutcomeKind kind) {
    return kind == OutcomeKind::OutputExists || kind == OutcomeKind::OutputChanged || kind == OutcomeKind::CantCreate ||
           kind == OutcomeKind::CantWrite;
}

void runOnce(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const Options options = optionsFrom(input.takeByte());
    const std::string save = kNames[input.takeByte() % kNameCount];
    const std::string argument = kNames[input.takeByte() % kNameCount];
    RunFolder folder(options.tmpfs);
    fs::create_directory(folder.path("in"));
    layOut(folder, input);
    const std::vector<std::uint8_t> message = input.takeBytes(input.takeByte());
    std::vector<std::uint8_t> carrier = input.takeRest();
    if (!options.recover) carrier = grownToFit(std::move(carrier), message.size());
    writeBytes(folder.path(kCarrier), carrier);
    writeBytes(folder.path(kMessage), message);

    const Start start = startOf(folder, save, options.replace);
    std::vector<std::uint8_t> expectedBytes;
    const OutcomeKind content = contentOutcome(options, carrier, expectedBytes, message);
    FolderSnapshot atCommit = snapshotOf(folder.root());
    std::optional<OutcomeKind> placement;
    bool committing = false;
    SystemFileSystem system;
    FaultyFileSystem files(system);
    FaultyFileSystem::OutputFault watch;
    watch.beforeCommit = [&] {
        committing = true;
        makeMove(folder, options.move, save, start.target, argument);
        atCommit = snapshotOf(folder.root());
        placement = placementRefusal(folder, save, start, options.replace);
    };
    files.setOutputFault(folder.path(save), watch);

    const Outcome outcome = options.recover
                                ? recoverFile(files, {folder.path(kCarrier), folder.path(save), false, false,
                                                      options.replace, options.flush})
                                : hideFile(files, {folder.path(kCarrier), folder.path(kMessage), folder.path(save),
                                                   false, options.replace, options.flush});

    OutcomeKind expected = start.refusal ? *start.refusal : content;
    if (!start.refusal && placement) expected = *placement;
    check(outcome.kind == expected, "the run ends as its files and their moves call for");
    check(committing == (!start.refusal && (content == OutcomeKind::Done || content == OutcomeKind::NothingHidden)),
          "only a run that has its whole output tries to put it in place");
    if (concernsTheOutput(outcome.kind)) check(outcome.file == folder.path(save), "the outcome names the output");
    const std::vector<std::string> changed = changedEntries(atCommit, snapshotOf(folder.root()));
    if (!outcome.succeeded()) {
        check(changed.empty(), "a run that fails changes nothing and leaves nothing");
        return;
    }
    check(changed == std::vector<std::string>{start.target}, "a run changes the one entry its output takes");
    const EntrySnapshot written = snapshotOf(folder.root()).at(start.target);
    check(written.kind == 'f' && written.bytes == expectedBytes, "the output holds exactly the expected bytes");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Nobody has no groups; the superuser's own are dropped for good.
    if (::geteuid() == 0 && ::setgroups(0, nullptr) != 0) fail("cannot drop the superuser's groups");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RunAsNobody nobody;
    g_runAs = &nobody;
    runOnce(data, size);
    g_runAs = nullptr;
    return 0;
}
