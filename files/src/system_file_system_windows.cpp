// Files of Windows.
#include "files/system_file_system_windows.h"

#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <utility>

#include "files/leftover_names.h"
#include "names_windows.h"
#include "owner_only_access_windows.h"

namespace velmic {
namespace {

using detail::windowsPath;

// The error the last failed call of this thread left, or none where a call
// failed without setting one (a write that wrote nothing): "the operation
// completed successfully" is no cause.
SystemError windowsError() {
    const DWORD code = ::GetLastError();
    return code == ERROR_SUCCESS ? SystemError{} : SystemError::windows(code);
}

// Causes Windows words otherwise than POSIX for what is the same refusal,
// given POSIX's numbers so that both platforms say the same words.
const SystemError kIsAFolder = SystemError::posix(EISDIR);
const SystemError kNotARegularFile = SystemError::posix(ESPIPE);

class Handle {
public:
    explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : m_handle(handle) {}
    ~Handle() { close(); }
    Handle(Handle&& other) noexcept : m_handle(std::exchange(other.m_handle, INVALID_HANDLE_VALUE)) {}
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other) {
            close();
            m_handle = std::exchange(other.m_handle, INVALID_HANDLE_VALUE);
        }
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    HANDLE get() const { return m_handle; }
    bool valid() const { return m_handle != INVALID_HANDLE_VALUE; }
    bool close() {
        const HANDLE handle = std::exchange(m_handle, INVALID_HANDLE_VALUE);
        return handle == INVALID_HANDLE_VALUE || ::CloseHandle(handle) != 0;
    }

private:
    HANDLE m_handle;
};

// Every open shares reading, writing and deleting, so that Velmic never
// stands in the way of another program, nor of its own replacement of an
// input it still reads.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Which file a handle has open, whatever it is called: its volume and its
// number on that volume.
struct FileIdentity {
    DWORD volume = 0;
    DWORD indexHigh = 0;
    DWORD indexLow = 0;
    bool operator==(const FileIdentity& other) const {
        return volume == other.volume && indexHigh == other.indexHigh && indexLow == other.indexLow;
    }
};

bool identify(HANDLE handle, FileIdentity& identity, DWORD* attributes = nullptr) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(handle, &information)) return false;
    identity = {information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow};
    if (attributes) *attributes = information.dwFileAttributes;
    return true;
}

// Whatever the path names, folders included, opened only to be looked at.
Handle openToLookAt(const std::wstring& path) {
    return Handle(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

// A file on a disk: not a folder, a console, a pipe or another device.
bool isRegularFile(HANDLE handle) {
    FileIdentity ignored;
    DWORD attributes = 0;
    return ::GetFileType(handle) == FILE_TYPE_DISK && identify(handle, ignored, &attributes) &&
           (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The file opened for reading, or none with cause saying why. Windows
// refuses to open a folder as a file with "access denied"; it is a folder.
Handle openRegularForReading(const std::string& name, SystemError& cause) {
    const std::optional<std::wstring> path = windowsPath(name);
    if (!path) {
        cause = windowsError();
        return Handle();
    }
    Handle file(::CreateFileW(path->c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN,
                              nullptr));
    if (!file.valid()) {
        cause = windowsError();
        const DWORD attributes = ::GetFileAttributesW(path->c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) cause = kIsAFolder;
        return file;
    }
    if (!isRegularFile(file.get())) {
        cause = kNotARegularFile;
        return Handle();
    }
    return file;
}

std::int64_t lengthOf(HANDLE handle) {
    LARGE_INTEGER size{};
    return ::GetFileSizeEx(handle, &size) ? size.QuadPart : -1;
}

// One call reads or writes at most this much: the counts are 32 bits wide.
constexpr std::size_t kLargestTransfer = std::size_t{1} << 30;

// False with the cause as the thread's last error.
bool writeAllTo(HANDLE handle, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        DWORD written = 0;
        const auto piece = static_cast<DWORD>(std::min(size, kLargestTransfer));
        if (!::WriteFile(handle, data, piece, &written, nullptr)) return false;
        if (written == 0) {
            ::SetLastError(ERROR_SUCCESS);
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

class WindowsInputFile final : public InputFile {
public:
    explicit WindowsInputFile(Handle file) : m_file(std::move(file)) {}

    std::int64_t read(std::uint8_t* buffer, std::size_t size) override {
        DWORD got = 0;
        const auto piece = static_cast<DWORD>(std::min(size, kLargestTransfer));
        if (!::ReadFile(m_file.get(), buffer, piece, &got, nullptr)) return failed();
        return got;
    }

    std::int64_t length() override {
        const std::int64_t size = lengthOf(m_file.get());
        return size < 0 ? failed() : size;
    }

    std::int64_t skip(std::int64_t count) override {
        LARGE_INTEGER position{};
        if (!::SetFilePointerEx(m_file.get(), LARGE_INTEGER{}, &position, FILE_CURRENT)) return failed();
        const std::int64_t size = length();
        if (size < 0) return -1;
        LARGE_INTEGER target{};
        target.QuadPart =
            std::max<std::int64_t>(position.QuadPart, std::min<std::int64_t>(size, position.QuadPart + count));
        if (!::SetFilePointerEx(m_file.get(), target, nullptr, FILE_BEGIN)) return failed();
        return target.QuadPart - position.QuadPart;
    }

    SystemError lastError() const override { return m_error; }

    std::optional<SystemHandle> systemHandle() const override { return reinterpret_cast<SystemHandle>(m_file.get()); }

private:
    std::int64_t failed() {
        m_error = windowsError();
        return -1;
    }

    Handle m_file;
    SystemError m_error;
};

bool setDeleteDisposition(HANDLE handle, bool deleteOnClose) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = deleteOnClose ? TRUE : FALSE;
    return ::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

// The attributes a user sets on a file, which a replacement keeps.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// The output's attributes once it is done: a new file's without the hidden
// mark of the temporary, a replacement's those of the file it replaces.
// ReplaceFileW keeps them on Windows; they are set here too, for every
// implementation of it.
bool setAttributes(HANDLE handle, DWORD replacedAttributes) {
    FILE_BASIC_INFO basic{};
    if (!::GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic)) return false;
    basic.FileAttributes &= ~kKeptAttributes;
    basic.FileAttributes |= replacedAttributes & kKeptAttributes;
    if (basic.FileAttributes == 0) basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    return ::SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic) != 0;
}

// The file a replacement takes the place of, where the name leads through links.
struct ReplacedFile {
    std::wstring path;
    FileIdentity identity;
    DWORD attributes = 0;
};

class TemporaryOutput final : public OutputFile {
public:
    TemporaryOutput(Handle file, std::wstring temporaryPath, std::wstring targetPath,
                    std::optional<ReplacedFile> replaced, const OutputPolicy& policy, PlacementCalls& calls)
        : m_calls(calls),
          m_file(std::move(file)),
          m_temporaryPath(std::move(temporaryPath)),
          m_targetPath(std::move(targetPath)),
          m_replaced(std::move(replaced)),
          m_replace(policy.replace),
          m_flush(flushes(policy.flush, m_replaced.has_value())) {}

    // The delete disposition removes the file as the handle closes; it is
    // only off while the file takes its name.
    ~TemporaryOutput() override {
        if (m_placed) return;
        m_file.close();
        if (m_undisposed) ::DeleteFileW(m_temporaryPath.c_str());
    }

    bool write(const std::uint8_t* data, std::size_t size) override {
        if (writeAllTo(m_file.get(), data, size)) return true;
        m_error = windowsError();
        return false;
    }

    OutputStatus commit() override {
        if (m_placed || !m_file.valid()) {
            m_error = SystemError::windows(ERROR_INVALID_HANDLE);
            return OutputStatus::Failed;
        }
        if (m_flush && !::FlushFileBuffers(m_file.get())) return failed();
        if (!setAttributes(m_file.get(), m_replaced ? m_replaced->attributes : 0)) return failed();
        const OutputStatus status = m_replaced ? replaceTarget() : nameTarget();
        if (status == OutputStatus::Ready) {
            m_placed = true;
            m_leftover.forget();
        } else if (m_undisposed && setDeleteDisposition(m_file.get(), true)) {
            m_undisposed = false;
            m_leftover.forget();
        }
        return status;
    }

    SystemError lastError() const override { return m_error; }

private:
    // Failed, keeping why: called straight after the call that failed.
    OutputStatus failed() {
        m_error = windowsError();
        return OutputStatus::Failed;
    }

    // From here the file outlasts the process unless it is removed, so a
    // second stop request removes it by its name.
    bool undispose() {
        m_leftover = LeftoverName(m_temporaryPath);
        m_undisposed = setDeleteDisposition(m_file.get(), false);
        if (!m_undisposed) m_leftover.forget();
        return m_undisposed;
    }

    // A new name: a rename that replaces nothing, so a name that appeared
    // meanwhile is kept, replacing allowed or not: what has it now is not
    // what the name led to when the output was made.
    OutputStatus nameTarget() {
        if (!undispose()) return failed();
        const DWORD flags = m_flush ? MOVEFILE_WRITE_THROUGH : 0;
        if (m_calls.move(m_temporaryPath.c_str(), m_targetPath.c_str(), flags)) return OutputStatus::Ready;
        const DWORD error = ::GetLastError();
        if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) return failed();
        return m_replace == Replace::Never ? OutputStatus::NameTaken : OutputStatus::NameChanged;
    }

    // An existing file: still the one found at the start, then swapped with
    // ReplaceFileW, which gives the new bytes the old file's attributes,
    // security and streams.
    OutputStatus replaceTarget() {
        const Handle now = openToLookAt(m_replaced->path);
        FileIdentity identity;
        if (!now.valid() || !identify(now.get(), identity) || !(identity == m_replaced->identity))
            return OutputStatus::NameChanged;
        // A program that holds the old file open without sharing its
        // deletion keeps it from being replaced; that is known before
        // anything changes.
        if (!Handle(::CreateFileW(m_replaced->path.c_str(), DELETE, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr))
                 .valid())
            return failed();
        if (!undispose()) return failed();
        // ReplaceFileW opens the new file itself, and not beside a handle
        // that may delete it: from here until it has its name, the hidden
        // temporary file would outlast a crash.
        m_file.close();
        if (m_calls.replace(m_replaced->path.c_str(), m_temporaryPath.c_str())) return OutputStatus::Ready;
        // These two mean the old file is already gone from its name and the
        // new one still has the temporary name: it takes its own now.
        const DWORD error = ::GetLastError();
        if (error != ERROR_UNABLE_TO_MOVE_REPLACEMENT && error != ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) return failed();
        if (m_calls.move(m_temporaryPath.c_str(), m_replaced->path.c_str(), 0)) return OutputStatus::Ready;
        // The temporary file is now the only copy of the output, and the
        // replaced file is gone: it stays, under its temporary name.
        const OutputStatus status = failed();
        m_leftover.forget();
        m_undisposed = false;
        return status;
    }

    PlacementCalls& m_calls;
    Handle m_file;
    std::wstring m_temporaryPath;
    std::wstring m_targetPath;
    std::optional<ReplacedFile> m_replaced;
    Replace m_replace;
    bool m_flush;
    bool m_undisposed = false;
    LeftoverName m_leftover;  // the temporary file, while nothing else removes it
    bool m_placed = false;
    SystemError m_error;
};

// The file a name leads to, through any links, as an absolute path.
std::optional<std::wstring> finalPathOf(HANDLE handle) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
        if (length == 0) return std::nullopt;
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(length + 1);
    }
}

// The existing file an output replaces: it must be a file this process may
// write, as proof that replacing it is allowed. Its cause when it is not.
SystemError findReplacedFile(const std::wstring& path, DWORD attributes, ReplacedFile& replaced) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return kIsAFolder;
    const Handle file(::CreateFileW(path.c_str(), FILE_WRITE_DATA | FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
    if (!file.valid()) return windowsError();
    if (!isRegularFile(file.get())) return kNotARegularFile;
    if (!identify(file.get(), replaced.identity, &replaced.attributes)) return windowsError();
    replaced.path = path;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        const std::optional<std::wstring> target = finalPathOf(file.get());
        if (!target) return windowsError();
        replaced.path = *target;
    }
    return {};
}

// A hidden name beside the target that nothing has yet, with the folder's
// security unless given other.
Handle createTemporary(const std::wstring& targetPath, std::wstring& temporaryPath, SECURITY_ATTRIBUTES* security) {
    std::random_device seed;
    std::mt19937 random(seed());
    const std::wstring prefix = detail::folderOfPath(targetPath) + L"\\." + detail::lastPartOf(targetPath) +
                                L".velmic-" + std::to_wstring(::GetCurrentProcessId()) + L"-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporaryPath = detail::extendedIfLong(prefix + std::to_wstring(random() % 1000000) + L".tmp");
        Handle file(
            ::CreateFileW(temporaryPath.c_str(), GENERIC_WRITE | DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                          FILE_SHARE_READ | FILE_SHARE_DELETE, security, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr));
        if (file.valid()) return file;
        if (::GetLastError() != ERROR_FILE_EXISTS) break;
    }
    return Handle();
}

class DescriptorOutput final : public OutputFile {
public:
    // A handle replaces no file of its own.
    DescriptorOutput(HANDLE handle, Flush flush) : m_handle(handle), m_flush(flushes(flush, false)) {}

    bool write(const std::uint8_t* data, std::size_t size) override {
        if (writeAllTo(m_handle, data, size)) return true;
        m_error = windowsError();
        return false;
    }

    // Only a file on a disk has anything to flush.
    OutputStatus commit() override {
        if (m_flush && ::GetFileType(m_handle) == FILE_TYPE_DISK && !::FlushFileBuffers(m_handle)) {
            m_error = windowsError();
            return OutputStatus::Failed;
        }
        return OutputStatus::Ready;
    }

    SystemError lastError() const override { return m_error; }

private:
    HANDLE m_handle;
    bool m_flush;
    SystemError m_error;
};

}  // namespace

OpenedInput SystemFileSystem::openInput(const std::string& name) {
    SystemError cause;
    Handle file = openRegularForReading(name, cause);
    if (!file.valid()) return {nullptr, cause};
    return {std::make_unique<WindowsInputFile>(std::move(file)), {}};
}

std::int64_t SystemFileSystem::measure(const std::string& name) {
    SystemError ignored;
    const Handle file = openRegularForReading(name, ignored);
    return file.valid() ? lengthOf(file.get()) : -1;
}

// A name Windows would take for something else (a device, a stream) counts
// as taken: nothing may be written there.
bool SystemFileSystem::nameTaken(const std::string& name) {
    const std::optional<std::wstring> path = windowsPath(name);
    if (!path) return true;
    if (::GetFileAttributesW(path->c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    const DWORD error = ::GetLastError();
    return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}

bool SystemFileSystem::sameFile(const std::string& first, const std::string& second) {
    const std::optional<std::wstring> firstPath = windowsPath(first);
    const std::optional<std::wstring> secondPath = windowsPath(second);
    if (!firstPath || !secondPath) return false;
    const Handle a = openToLookAt(*firstPath);
    const Handle b = openToLookAt(*secondPath);
    FileIdentity firstIdentity;
    FileIdentity secondIdentity;
    return a.valid() && b.valid() && identify(a.get(), firstIdentity) && identify(b.get(), secondIdentity) &&
           firstIdentity == secondIdentity;
}

// Devices, streams and names Windows would change are refused before
// anything is made.
CreatedOutput SystemFileSystem::createOutput(const std::string& name, const OutputPolicy& policy) {
    const std::optional<std::wstring> path = windowsPath(name);
    if (!path) return {OutputStatus::Failed, nullptr, windowsError()};

    std::optional<ReplacedFile> replaced;
    const DWORD attributes = ::GetFileAttributesW(path->c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (policy.replace == Replace::Never) return {OutputStatus::NameTaken, nullptr};
        replaced.emplace();
        if (const SystemError cause = findReplacedFile(*path, attributes, *replaced))
            return {OutputStatus::Failed, nullptr, cause};
    } else {
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) {
            if (policy.replace == Replace::Never && error != ERROR_PATH_NOT_FOUND)
                return {OutputStatus::NameTaken, nullptr};
            return {OutputStatus::Failed, nullptr, SystemError::windows(error)};
        }
    }

    const std::wstring& target = replaced ? replaced->path : *path;
    std::wstring temporaryPath;
    std::optional<detail::OwnerOnlyAccess> ownerOnly;
    if (policy.ownerOnly) {
        ownerOnly.emplace();
        if (!ownerOnly->valid()) return {OutputStatus::Failed, nullptr, windowsError()};
    }
    Handle file = createTemporary(target, temporaryPath, ownerOnly ? ownerOnly->attributes() : nullptr);
    if (!file.valid()) return {OutputStatus::Failed, nullptr, windowsError()};
    // Marked for deletion from the start: however the process ends before
    // the output takes its name, Windows removes it as the handle closes.
    if (!setDeleteDisposition(file.get(), true)) {
        const SystemError cause = windowsError();
        file.close();
        ::DeleteFileW(temporaryPath.c_str());
        return {OutputStatus::Failed, nullptr, cause};
    }
    return {OutputStatus::Ready, std::make_unique<TemporaryOutput>(std::move(file), std::move(temporaryPath), *path,
                                                                   std::move(replaced), policy, m_calls)};
}

bool PlacementCalls::replace(const wchar_t* replaced, const wchar_t* replacement) {
    return ::ReplaceFileW(replaced, replacement, nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0;
}

bool PlacementCalls::move(const wchar_t* from, const wchar_t* to, unsigned long flags) {
    return ::MoveFileExW(from, to, flags) != 0;
}

std::optional<int> descriptorNamed(const std::string&) { return std::nullopt; }

CreatedOutput descriptorOutput(int fd, Flush flush) {
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr)
        return {OutputStatus::Failed, nullptr, SystemError::windows(ERROR_INVALID_HANDLE)};
    return {OutputStatus::Ready, std::make_unique<DescriptorOutput>(handle, flush)};
}

}  // namespace velmic
