/*
 * Starts the running executable a second time, hands it the variable through the inherited
 * environment, and blocks until it ends.
 */
#include "test_program_again.h"

#include "files/utf16.h"

namespace velmic::test {

std::optional<DWORD> runTestProgramAgain(const std::string& filter, const std::string& variable,
                                         const std::string& value, DWORD creationFlags) {
    wchar_t program[MAX_PATH];
    if (::GetModuleFileNameW(nullptr, program, MAX_PATH) == 0) return std::nullopt;
    const std::wstring name = utf16Text(variable);
    if (!::SetEnvironmentVariableW(name.c_str(), utf16Text(value).c_str())) return std::nullopt;
    // The quotes keep a program path with spaces in one piece. The filter goes in unquoted, so it
    // must hold no spaces.
    std::wstring commandLine = L"\"" + std::wstring(program) + L"\" --gtest_filter=" + utf16Text(filter);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, hence the mutable buffer. The null
    // environment lets the child inherit this process's, variable included.
    const BOOL started = ::CreateProcessW(program, commandLine.data(), nullptr, nullptr, FALSE, creationFlags, nullptr,
                                          nullptr, &startup, &process);
    ::SetEnvironmentVariableW(name.c_str(), nullptr);
    if (!started) return std::nullopt;
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0;
    ::GetExitCodeProcess(process.hProcess, &exitCode);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return exitCode;
}

}  // namespace velmic::test
