// The files of Windows under the file interfaces: where an output goes, what
// it may replace and what it leaves; device names, streams and names
// Windows would change; UTF-8 names beyond the local code page and beyond
// 260 characters; and only files on a disk as inputs. Every row checks every
// entry of its folder, hidden temporary files included.
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which they need.
#include <aclapi.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

#include "bmp_fixture.h"
#include "files/system_file_system.h"
#include "files/utf16.h"
#include "test_program_again.h"
#include "under_wine.h"

namespace velmic::test {
namespace {

namespace fs = std::filesystem;

const Bytes kOld{'o', 'l', 'd'};
const Bytes kNew{'n', 'e', 'w', '\n', '!'};
const Bytes kTheirs{'t', 'h', 'e', 'i', 'r', 's'};

DWORD attributesOf(const std::string& name) { return ::GetFileAttributesW(utf16Text(name).c_str()); }

// Writes bytes through a new output for name and commits it; the status of
// creating it when that fails, else that of the commit.
OutputStatus writeOutput(SystemFileSystem& files, const std::string& name, Replace replace, const Bytes& bytes,
                         const std::function<void()>& beforeCommit = {}, Flush flush = Flush::Never) {
    OutputPolicy policy;
    policy.replace = replace;
    policy.flush = flush;
    CreatedOutput created = files.createOutput(name, policy);
    if (created.status != OutputStatus::Ready) return created.status;
    if (!created.file->write(bytes.data(), bytes.size())) return OutputStatus::Failed;
    if (beforeCommit) beforeCommit();
    return created.file->commit();
}

struct PlacementCase {
    const char* name;
    // Lays out the folder before the output is made.
    std::function<void(const ScratchDir&)> before;
    Replace replace;
    // Runs while the output is written, before it is committed.
    std::function<void(const ScratchDir&)> midway;
    OutputStatus expected;
    // What "out.bmp" holds afterwards; nothing for no file.
    std::optional<Bytes> outBytes;
};

class WindowsPlacement : public testing::TestWithParam<PlacementCase> {};

TEST_P(WindowsPlacement, PlacesOrRefusesAndLeavesNoTemporary) {
    const PlacementCase& row = GetParam();
    ScratchDir dir;
    if (row.before) row.before(dir);
    const std::vector<std::string> entriesBefore = dir.entries();
    SystemFileSystem files;
    const OutputStatus status = writeOutput(files, dir.file("out.bmp"), row.replace, kNew,
                                            row.midway ? std::function<void()>([&] { row.midway(dir); }) : nullptr);
    EXPECT_EQ(status, row.expected);
    if (row.outBytes) {
        EXPECT_EQ(readFileBytes(dir.file("out.bmp")), *row.outBytes);
        // A finished output is not hidden like its temporary file.
        EXPECT_EQ(attributesOf(dir.file("out.bmp")) & FILE_ATTRIBUTE_HIDDEN, 0u);
    }
    std::vector<std::string> expectedEntries = entriesBefore;
    if (row.expected == OutputStatus::Ready || (row.midway && row.outBytes)) {
        expectedEntries.push_back("out.bmp");
        std::sort(expectedEntries.begin(), expectedEntries.end());
        expectedEntries.erase(std::unique(expectedEntries.begin(), expectedEntries.end()), expectedEntries.end());
    }
    EXPECT_EQ(dir.entries(), expectedEntries);
}

void oldFile(const ScratchDir& dir) { writeFileBytes(dir.file("out.bmp"), kOld); }
void theirFile(const ScratchDir& dir) { writeFileBytes(dir.file("out.bmp"), kTheirs); }
void folderNamedOut(const ScratchDir& dir) { fs::create_directory(fs::u8path(dir.file("out.bmp"))); }
void readOnlyOldFile(const ScratchDir& dir) {
    oldFile(dir);
    ::SetFileAttributesW(utf16Text(dir.file("out.bmp")).c_str(), FILE_ATTRIBUTE_READONLY);
}
// Another program saves its own file in the old one's place.
void swapInTheirs(const ScratchDir& dir) {
    writeFileBytes(dir.file("theirs.tmp"), kTheirs);
    ::MoveFileExW(utf16Text(dir.file("theirs.tmp")).c_str(), utf16Text(dir.file("out.bmp")).c_str(),
                  MOVEFILE_REPLACE_EXISTING);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, WindowsPlacement, testing::Values(
    PlacementCase{"newName", nullptr, Replace::Never, nullptr, OutputStatus::Ready, kNew},
    PlacementCase{"newNameReplacingAllowed", nullptr, Replace::Allowed, nullptr, OutputStatus::Ready, kNew},
    PlacementCase{"takenName", oldFile, Replace::Never, nullptr, OutputStatus::NameTaken, kOld},
    PlacementCase{"nameAppearsMidway", nullptr, Replace::Never, theirFile, OutputStatus::NameTaken, kTheirs},
    PlacementCase{"nameAppearsMidwayReplacingAllowed", nullptr, Replace::Allowed, theirFile, OutputStatus::NameChanged,
                  kTheirs},
    PlacementCase{"replaced", oldFile, Replace::Allowed, nullptr, OutputStatus::Ready, kNew},
    PlacementCase{"replacedFileSwappedMidway", oldFile, Replace::Allowed, swapInTheirs, OutputStatus::NameChanged,
                  kTheirs},
    PlacementCase{"readOnlyTarget", readOnlyOldFile, Replace::Allowed, nullptr, OutputStatus::Failed, kOld},
    PlacementCase{"folderNamedLikeOutput", folderNamedOut, Replace::Allowed, nullptr, OutputStatus::Failed,
                  std::nullopt},
    PlacementCase{"folderNamedLikeOutputNoReplace", folderNamedOut, Replace::Never, nullptr,
                  OutputStatus::NameTaken, std::nullopt}
), [](const testing::TestParamInfo<PlacementCase>& row) { return std::string(row.param.name); });
// clang-format on

// Names Windows would take for a device or a stream, or would change by
// dropping a trailing dot or space: nothing is written anywhere, nothing is
// read, and the name counts as taken.
class WindowsSpecialName : public testing::TestWithParam<const char*> {};

TEST_P(WindowsSpecialName, IsRefusedWithoutWritingAnything) {
    ScratchDir dir;
    fs::create_directory(fs::u8path(dir.file("out")));
    writeFileBytes(dir.file("a.bmp"), kOld);
    const std::string name = dir.file(GetParam());
    SystemFileSystem files;
    for (const Replace replace : {Replace::Never, Replace::Allowed}) {
        const OutputStatus status = writeOutput(files, name, replace, kNew);
        EXPECT_NE(status, OutputStatus::Ready) << GetParam();
    }
    EXPECT_TRUE(files.nameTaken(name));
    EXPECT_EQ(files.openForReading(name), nullptr);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"a.bmp", "out"}));
    EXPECT_TRUE(fs::is_empty(fs::u8path(dir.file("out"))));
    EXPECT_EQ(readFileBytes(dir.file("a.bmp")), kOld);
}

INSTANTIATE_TEST_SUITE_P(Names, WindowsSpecialName,
                         testing::Values("CON", "NUL", "nul.bmp", "out\\NUL.bmp", "COM1", "com1.txt", "LPT1.bmp",
                                         "CONOUT$", "AUX .bmp", "a.bmp:stream", "a.bmp::$DATA", "a.bmp.", "a.bmp ",
                                         "out.\\b.bmp", "a<b.bmp", "a|b.bmp", "a?.bmp", "a*.bmp", "a\"b.bmp",
                                         "a\tb.bmp"));

// UTF-8 names beyond the local code page and longer than 260 characters
// work for every operation.
class WindowsNameForms : public testing::TestWithParam<int> {};

std::string nestedName(const ScratchDir& dir, int depth) {
    std::string name = dir.file("");
    for (int level = 0; level < depth; ++level) {
        name += "\xE7\x85\xA7\xE7\x89\x87-" + std::string(40, 'd') + "\\";  // "照片-ddd..."
        fs::create_directory(fs::u8path(name));
    }
    return name + "\xE7\x85\xA7\xE7\x89\x87.bmp";
}

// The entries of the folder that holds name, hidden ones included, looked
// up with Windows' long form of the folder's path.
std::vector<std::string> entriesBeside(const std::string& name) {
    std::wstring folder = utf16Text(name);
    folder.erase(folder.find_last_of(L"\\/"));
    std::replace(folder.begin(), folder.end(), L'/', L'\\');
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW((L"\\\\?\\" + folder + L"\\*").c_str(), &found);
    std::vector<std::string> entries;
    if (search == INVALID_HANDLE_VALUE) return entries;
    do {
        const std::wstring entry = found.cFileName;
        if (entry != L"." && entry != L"..") entries.push_back(fs::path(entry).u8string());
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return entries;
}

TEST_P(WindowsNameForms, NewReplacedReadMeasuredAndCompared) {
    ScratchDir dir;
    const std::string name = nestedName(dir, GetParam());
    SystemFileSystem files;
    EXPECT_FALSE(files.nameTaken(name));
    ASSERT_EQ(writeOutput(files, name, Replace::Never, kOld), OutputStatus::Ready);
    EXPECT_TRUE(files.nameTaken(name));
    ASSERT_EQ(writeOutput(files, name, Replace::Allowed, kNew, nullptr, Flush::Always), OutputStatus::Ready);
    EXPECT_EQ(files.measure(name), static_cast<std::int64_t>(kNew.size()));
    const std::unique_ptr<InputFile> input = files.openForReading(name);
    ASSERT_NE(input, nullptr);
    Bytes read(16);
    read.resize(static_cast<std::size_t>(readFully(*input, read.data(), read.size())));
    EXPECT_EQ(read, kNew);
    EXPECT_TRUE(files.sameFile(name, name));
    EXPECT_EQ(entriesBeside(name), std::vector<std::string>{"\xE7\x85\xA7\xE7\x89\x87.bmp"});
}

// Depth 0 is a short name; 6 levels of 46 characters go well past 260.
INSTANTIATE_TEST_SUITE_P(Depths, WindowsNameForms, testing::Values(0, 6));

TEST(WindowsInputs, OnlyFilesOnADiskAreRead) {
    ScratchDir dir;
    writeFileBytes(dir.file("a.bmp"), kOld);
    fs::create_directory(fs::u8path(dir.file("folder")));
    SystemFileSystem files;
    EXPECT_NE(files.openForReading(dir.file("a.bmp")), nullptr);
    EXPECT_EQ(files.measure(dir.file("a.bmp")), 3);
    for (const std::string& name : {dir.file("folder"), dir.file("missing"), std::string("NUL"), std::string("CON")}) {
        EXPECT_EQ(files.openForReading(name), nullptr) << name;
        EXPECT_EQ(files.measure(name), -1) << name;
    }
}

TEST(WindowsInputs, AnInputMayBeReplacedWhileItIsRead) {
    ScratchDir dir;
    writeFileBytes(dir.file("a.bmp"), kOld);
    SystemFileSystem files;
    const std::unique_ptr<InputFile> input = files.openForReading(dir.file("a.bmp"));
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(writeOutput(files, dir.file("a.bmp"), Replace::Allowed, kNew), OutputStatus::Ready);
    EXPECT_EQ(readFileBytes(dir.file("a.bmp")), kNew);
}

TEST(WindowsSameFile, ByTheFileNotTheSpelling) {
    ScratchDir dir;
    writeFileBytes(dir.file("a.bmp"), kOld);
    writeFileBytes(dir.file("b.bmp"), kOld);
    SystemFileSystem files;
    EXPECT_TRUE(files.sameFile(dir.file("a.bmp"), dir.file("A.BMP")));
    EXPECT_TRUE(files.sameFile(dir.file("a.bmp"), dir.file("folder\\..\\a.bmp")));
    EXPECT_FALSE(files.sameFile(dir.file("a.bmp"), dir.file("b.bmp")));
    EXPECT_FALSE(files.sameFile(dir.file("a.bmp"), dir.file("missing.bmp")));
}

// A replacement keeps what the replaced file carried besides its bytes.
TEST(WindowsReplacement, KeepsTheReplacedFilesAttributes) {
    ScratchDir dir;
    writeFileBytes(dir.file("out.bmp"), kOld);
    ASSERT_TRUE(::SetFileAttributesW(utf16Text(dir.file("out.bmp")).c_str(), FILE_ATTRIBUTE_HIDDEN));
    SystemFileSystem files;
    ASSERT_EQ(writeOutput(files, dir.file("out.bmp"), Replace::Allowed, kNew), OutputStatus::Ready);
    EXPECT_EQ(readFileBytes(dir.file("out.bmp")), kNew);
    EXPECT_NE(attributesOf(dir.file("out.bmp")) & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"out.bmp"});
}

// A program that holds the target open without sharing its deletion keeps
// it from being replaced: the run fails and leaves it as it was.
TEST(WindowsReplacement, ATargetHeldOpenWithoutShareDeleteIsKept) {
    ScratchDir dir;
    writeFileBytes(dir.file("out.bmp"), kOld);
    const HANDLE held = ::CreateFileW(utf16Text(dir.file("out.bmp")).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    SystemFileSystem files;
    EXPECT_NE(writeOutput(files, dir.file("out.bmp"), Replace::Allowed, kNew), OutputStatus::Ready);
    ::CloseHandle(held);
    EXPECT_EQ(readFileBytes(dir.file("out.bmp")), kOld);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"out.bmp"});
}

// ReplaceFileW may take the old file from its name and then fail to give
// the new one that name (ERROR_UNABLE_TO_MOVE_REPLACEMENT, or _2 when the old
// file keeps another name). These calls do that first half for real.
class HalfReplacingCalls final : public PlacementCalls {
public:
    HalfReplacingCalls(DWORD error, bool moveFails) : m_error(error), m_moveFails(moveFails) {}
    bool replace(const wchar_t* replaced, const wchar_t* /*replacement*/) override {
        // Away from its name first: a file deleted while open keeps its name
        // until the last handle closes.
        const std::wstring away = std::wstring(replaced) + L".old";
        ::MoveFileExW(replaced, away.c_str(), 0);
        if (m_error == ERROR_UNABLE_TO_MOVE_REPLACEMENT) ::DeleteFileW(away.c_str());
        ::SetLastError(m_error);
        return false;
    }
    bool move(const wchar_t* from, const wchar_t* to, unsigned long flags) override {
        if (!m_moveFails) return PlacementCalls::move(from, to, flags);
        ::SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }

private:
    DWORD m_error;
    bool m_moveFails;
};

struct HalfReplacementCase {
    const char* name;
    DWORD error;
    bool moveFails;
    OutputStatus expected;
    // The folder's entries afterwards and what each holds.
    std::vector<std::pair<std::string, Bytes>> left;
};

class WindowsHalfReplacement : public testing::TestWithParam<HalfReplacementCase> {};

// The new output then takes the old file's name itself; where even that
// fails, it is the only copy left of either, and stays under its temporary
// name rather than going with the handle.
TEST_P(WindowsHalfReplacement, LosesNeitherFile) {
    const HalfReplacementCase& row = GetParam();
    ScratchDir dir;
    writeFileBytes(dir.file("out.bmp"), kOld);
    HalfReplacingCalls calls(row.error, row.moveFails);
    SystemFileSystem files(calls);
    OutputPolicy policy;
    policy.replace = Replace::Allowed;
    CreatedOutput created = files.createOutput(dir.file("out.bmp"), policy);
    ASSERT_EQ(created.status, OutputStatus::Ready);
    ASSERT_TRUE(created.file->write(kNew.data(), kNew.size()));
    EXPECT_EQ(created.file->commit(), row.expected);
    if (row.expected == OutputStatus::Failed) {
        EXPECT_EQ(created.file->lastError(), SystemError::windows(ERROR_ACCESS_DENIED));
    }
    created.file.reset();
    std::vector<std::pair<std::string, Bytes>> left;
    for (const std::string& entry : dir.entries()) {
        const bool temporary = entry.rfind(".out.bmp.velmic-", 0) == 0;
        left.emplace_back(temporary ? "temporary" : entry, readFileBytes(dir.file(entry)));
    }
    EXPECT_EQ(left, row.left);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, WindowsHalfReplacement, testing::Values(
    HalfReplacementCase{"oldGoneThenNamed", ERROR_UNABLE_TO_MOVE_REPLACEMENT, false, OutputStatus::Ready,
                        {{"out.bmp", kNew}}},
    HalfReplacementCase{"oldRenamedThenNamed", ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, false, OutputStatus::Ready,
                        {{"out.bmp", kNew}, {"out.bmp.old", kOld}}},
    HalfReplacementCase{"oldGoneAndNotNamed", ERROR_UNABLE_TO_MOVE_REPLACEMENT, true, OutputStatus::Failed,
                        {{"temporary", kNew}}},
    HalfReplacementCase{"oldRenamedAndNotNamed", ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, true, OutputStatus::Failed,
                        {{"temporary", kNew}, {"out.bmp.old", kOld}}}
), [](const testing::TestParamInfo<HalfReplacementCase>& row) { return std::string(row.param.name); });
// clang-format on

TEST(WindowsOutputs, AnOutputNeverCommittedLeavesNothing) {
    ScratchDir dir;
    SystemFileSystem files;
    {
        CreatedOutput created = files.createOutput(dir.file("out.bmp"), {});
        ASSERT_EQ(created.status, OutputStatus::Ready);
        ASSERT_TRUE(created.file->write(kNew.data(), kNew.size()));
    }
    EXPECT_EQ(dir.entries(), std::vector<std::string>{});
}

// A descriptor opened in text mode still receives the bytes as they are:
// no carriage return is put before a line feed.
TEST(WindowsOutputs, ADescriptorIsWrittenInBinary) {
    ScratchDir dir;
    const int fd = ::_wopen(utf16Text(dir.file("log")).c_str(), _O_WRONLY | _O_CREAT | _O_TEXT, _S_IREAD | _S_IWRITE);
    ASSERT_GE(fd, 0);
    {
        CreatedOutput created = descriptorOutput(fd, Flush::Always);
        ASSERT_EQ(created.status, OutputStatus::Ready);
        ASSERT_TRUE(created.file->write(kNew.data(), kNew.size()));
        EXPECT_EQ(created.file->commit(), OutputStatus::Ready);
    }
    ::_close(fd);
    EXPECT_EQ(readFileBytes(dir.file("log")), kNew);
}

// Why an open, a creation, a write or a commit failed is kept as Windows
// said it, and worded as on Linux where the cause is the same.
struct CauseCase {
    const char* name;
    // Lays out the folder and fails one operation on it; returns its cause.
    std::function<SystemError(const ScratchDir&, SystemFileSystem&)> fail;
    SystemError cause;
    const char* words;
};

class WindowsCause : public testing::TestWithParam<CauseCase> {};

TEST_P(WindowsCause, IsKeptAndWorded) {
    const CauseCase& row = GetParam();
    ScratchDir dir;
    SystemFileSystem files;
    const SystemError cause = row.fail(dir, files);
    EXPECT_EQ(cause, row.cause) << static_cast<int>(cause.numbering) << " " << cause.code;
    EXPECT_EQ(systemErrorText(cause), row.words);
}

SystemError openCause(SystemFileSystem& files, const std::string& name) {
    OpenedInput opened = files.openInput(name);
    return opened.file ? SystemError{} : opened.cause;
}

SystemError createCause(SystemFileSystem& files, const std::string& name, Replace replace = Replace::Allowed) {
    OutputPolicy policy;
    policy.replace = replace;
    CreatedOutput created = files.createOutput(name, policy);
    return created.status == OutputStatus::Failed ? created.cause : SystemError{};
}

// The cause of making, writing or placing a replacement, whichever fails
// first: Windows may refuse at the start or only when the file is replaced
// (an administrator may open a read-only file for writing, not delete it).
SystemError placementCause(SystemFileSystem& files, const std::string& name) {
    OutputPolicy policy;
    policy.replace = Replace::Allowed;
    CreatedOutput created = files.createOutput(name, policy);
    if (created.status != OutputStatus::Ready) return created.cause;
    if (!created.file->write(kNew.data(), kNew.size()) || created.file->commit() != OutputStatus::Ready)
        return created.file->lastError();
    return {};
}

// The output is made and written, then put in place while another program
// holds the file it replaces open without sharing its deletion.
SystemError commitCauseWhileHeld(const ScratchDir& dir, SystemFileSystem& files) {
    writeFileBytes(dir.file("out.bmp"), kOld);
    OutputPolicy policy;
    policy.replace = Replace::Allowed;
    CreatedOutput created = files.createOutput(dir.file("out.bmp"), policy);
    if (created.status != OutputStatus::Ready || !created.file->write(kNew.data(), kNew.size())) return {};
    const HANDLE held = ::CreateFileW(utf16Text(dir.file("out.bmp")).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    const OutputStatus status = created.file->commit();
    ::CloseHandle(held);
    return status == OutputStatus::Failed ? created.file->lastError() : SystemError{};
}

// Writing through a descriptor that was opened for reading only.
SystemError writeCauseReadOnlyDescriptor(const ScratchDir& dir, SystemFileSystem&) {
    writeFileBytes(dir.file("log"), kOld);
    const int fd = ::_wopen(utf16Text(dir.file("log")).c_str(), _O_RDONLY | _O_BINARY);
    CreatedOutput created = descriptorOutput(fd, Flush::Never);
    SystemError cause;
    if (created.status == OutputStatus::Ready && !created.file->write(kNew.data(), kNew.size()))
        cause = created.file->lastError();
    ::_close(fd);
    return cause;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, WindowsCause, testing::Values(
    CauseCase{"missingInput", [](const ScratchDir& dir, SystemFileSystem& files) {
        return openCause(files, dir.file("missing.bmp")); }, SystemError::windows(ERROR_FILE_NOT_FOUND),
        "no such file or folder"},
    CauseCase{"inputInMissingFolder", [](const ScratchDir& dir, SystemFileSystem& files) {
        return openCause(files, dir.file("missing\\a.bmp")); }, SystemError::windows(ERROR_PATH_NOT_FOUND),
        "no such file or folder"},
    CauseCase{"folderAsInput", [](const ScratchDir& dir, SystemFileSystem& files) {
        fs::create_directory(fs::u8path(dir.file("folder")));
        return openCause(files, dir.file("folder")); }, SystemError::posix(EISDIR), "it is a folder"},
    CauseCase{"deviceAsInput", [](const ScratchDir&, SystemFileSystem& files) {
        return openCause(files, "NUL"); }, SystemError::windows(ERROR_INVALID_NAME),
        "not a name Windows can hold"},
    CauseCase{"outputInMissingFolder", [](const ScratchDir& dir, SystemFileSystem& files) {
        return createCause(files, dir.file("missing\\out.bmp")); }, SystemError::windows(ERROR_PATH_NOT_FOUND),
        "no such file or folder"},
    CauseCase{"readOnlyTarget", [](const ScratchDir& dir, SystemFileSystem& files) {
        readOnlyOldFile(dir);
        return placementCause(files, dir.file("out.bmp")); }, SystemError::windows(ERROR_ACCESS_DENIED),
        "permission denied"},
    CauseCase{"folderNamedLikeOutput", [](const ScratchDir& dir, SystemFileSystem& files) {
        folderNamedOut(dir);
        return createCause(files, dir.file("out.bmp")); }, SystemError::posix(EISDIR), "it is a folder"},
    CauseCase{"deviceAsOutput", [](const ScratchDir& dir, SystemFileSystem& files) {
        return createCause(files, dir.file("CON.bmp"), Replace::Never); }, SystemError::windows(ERROR_INVALID_NAME),
        "not a name Windows can hold"},
    CauseCase{"targetHeldWithoutShareDelete", commitCauseWhileHeld, SystemError::windows(ERROR_SHARING_VIOLATION),
        "the file is in use by another program"},
    CauseCase{"writeToReadOnlyDescriptor", writeCauseReadOnlyDescriptor, SystemError::windows(ERROR_ACCESS_DENIED),
        "permission denied"}
), [](const testing::TestParamInfo<CauseCase>& row) { return std::string(row.param.name); });
// clang-format on

// The access list of the file at name as text (SDDL), empty when it cannot be read.
std::wstring accessListOf(const std::string& name) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetNamedSecurityInfoW(utf16Text(name).c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
        return {};
    LPWSTR text = nullptr;
    std::wstring list;
    if (::ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION,
                                                               &text, nullptr)) {
        list = text;
        ::LocalFree(text);
    }
    ::LocalFree(descriptor);
    return list;
}

// Who may read a new output is what its folder gives any new file there,
// whatever its inputs: Windows' outputs are not narrowed from their inputs.
TEST(WindowsReaders, ANewOutputGetsWhatItsFolderGivesANewFile) {
    ScratchDir dir;
    writeFileBytes(dir.file("plain.bin"), kOld);
    writeFileBytes(dir.file("secret.bin"), kOld);
    SystemFileSystem files;
    const std::unique_ptr<InputFile> secret = files.openForReading(dir.file("secret.bin"));
    ASSERT_NE(secret, nullptr);
    EXPECT_EQ(secret->readers(), Readers{});
    OutputPolicy policy;
    policy.madeFrom = {secret.get()};
    CreatedOutput created = files.createOutput(dir.file("out.bmp"), policy);
    ASSERT_EQ(created.status, OutputStatus::Ready);
    ASSERT_TRUE(created.file->write(kNew.data(), kNew.size()));
    ASSERT_EQ(created.file->commit(), OutputStatus::Ready);
    const std::wstring expected = accessListOf(dir.file("plain.bin"));
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(accessListOf(dir.file("out.bmp")), expected);
}

// The process's user as text (a SID such as S-1-5-21-...).
std::wstring processUser() {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> user(size);
    std::wstring sid;
    LPWSTR text = nullptr;
    if (::GetTokenInformation(token, TokenUser, user.data(), size, &size) &&
        ::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &text)) {
        sid = text;
        ::LocalFree(text);
    }
    ::CloseHandle(token);
    return sid;
}

// Whom the entries of an access list (SDDL) name, as their SIDs' texts.
std::vector<std::wstring> grantees(const std::wstring& list) {
    std::vector<std::wstring> names;
    for (std::size_t open = list.find(L'('); open != std::wstring::npos; open = list.find(L'(', open + 1)) {
        const std::size_t close = list.find(L')', open);
        const std::size_t last = list.rfind(L';', close);
        names.push_back(list.substr(last + 1, close - last - 1));
    }
    return names;
}

// A secret (a decrypted file) is its owner's alone from its creation, not
// what the folder would give a new file, and stays so once it has its name.
// Windows keeps the list as it is given; Wine keeps only what the file's
// mode can say, which adds SYSTEM (SY), as it does to every file.
TEST(WindowsReaders, ASecretOutputIsForItsOwnerAlone) {
    ScratchDir dir;
    SystemFileSystem files;
    OutputPolicy policy;
    policy.ownerOnly = true;
    CreatedOutput created = files.createOutput(dir.file("secret.txt"), policy);
    ASSERT_EQ(created.status, OutputStatus::Ready);
    ASSERT_TRUE(created.file->write(kNew.data(), kNew.size()));
    ASSERT_EQ(created.file->commit(), OutputStatus::Ready);
    created.file.reset();
    const std::wstring user = processUser();
    ASSERT_FALSE(user.empty());
    const std::vector<std::wstring> secret = grantees(accessListOf(dir.file("secret.txt")));
    EXPECT_NE(std::find(secret.begin(), secret.end(), user), secret.end());
    for (const std::wstring& grantee : secret) EXPECT_TRUE(grantee == user || grantee == L"SY") << utf8Of(grantee);
    if (!runsUnderWine()) {
        EXPECT_EQ(accessListOf(dir.file("secret.txt")), L"D:P(A;;FA;;;" + user + L")");
    }
    EXPECT_EQ(readFileBytes(dir.file("secret.txt")), kNew);
    // What the folder gives any other new output: more than the owner.
    ASSERT_EQ(writeOutput(files, dir.file("plain.bin"), Replace::Never, kOld), OutputStatus::Ready);
    const std::vector<std::wstring> plain = grantees(accessListOf(dir.file("plain.bin")));
    EXPECT_TRUE(std::any_of(plain.begin(), plain.end(),
                            [&](const std::wstring& grantee) { return grantee != user && grantee != L"SY"; }));
}

// A process that ends before its output takes its name leaves nothing: the
// test runs itself as that process, which writes and then ends at once.
constexpr char kDyingChildFolder[] = "VELMIC_DYING_CHILD_FOLDER";

TEST(WindowsOutputs, DyingChild) {
    const char* folder = std::getenv(kDyingChildFolder);
    if (folder == nullptr) GTEST_SKIP() << "run by EndedProcessLeavesNothing";
    SystemFileSystem files;
    CreatedOutput created = files.createOutput(std::string(folder) + "\\out.bmp", {});
    if (created.status != OutputStatus::Ready || !created.file->write(kNew.data(), kNew.size())) std::_Exit(2);
    ::TerminateProcess(::GetCurrentProcess(), 9);
}

TEST(WindowsOutputs, EndedProcessLeavesNothing) {
    ScratchDir dir;
    const std::optional<DWORD> exitCode =
        runTestProgramAgain("WindowsOutputs.DyingChild", kDyingChildFolder, dir.path());
    ASSERT_TRUE(exitCode);
    EXPECT_EQ(*exitCode, 9u);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{});
}

}  // namespace
}  // namespace velmic::test
