// Asking for a passphrase on the console, with the echo off.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <array>
#include <cstring>
#include <memory>

#include "cli/passphrase.h"

namespace velmic::cli {
namespace {

struct HandleCloser {
    void operator()(void* handle) const {
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
};
using Handle = std::unique_ptr<void, HandleCloser>;

void writeText(HANDLE console, const char* text) {
    DWORD written = 0;
    WriteConsoleA(console, text, static_cast<DWORD>(std::strlen(text)), &written, nullptr);
}

}  // namespace

TerminalAnswer askOnProcessTerminal(const char* prompt) {
    TerminalAnswer answer;
    // The console itself, even when the standard streams are redirected.
    const Handle input(CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, 0, nullptr));
    const Handle output(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, 0, nullptr));
    DWORD saved = 0;
    if (input.get() == INVALID_HANDLE_VALUE || output.get() == INVALID_HANDLE_VALUE ||
        !GetConsoleMode(input.get(), &saved))
        return answer;
    SetConsoleMode(input.get(),
                   (saved & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)) | ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT);
    writeText(output.get(), prompt);
    answer.status = TerminalAnswer::Status::Answered;
    // The line as the console gives it, in a buffer that never moves and is
    // wiped; one unit more than a passphrase may have bytes tells it is too long.
    std::array<char16_t, kMaxPassphraseSize + 1> units{};
    std::size_t count = 0;
    for (;;) {
        wchar_t unit = 0;
        DWORD read = 0;
        // Ctrl-C ends the read with nothing.
        if (!ReadConsoleW(input.get(), &unit, 1, &read, nullptr) || read == 0) {
            answer.status = TerminalAnswer::Status::Cancelled;
            break;
        }
        if (unit == L'\n') break;
        if (unit == L'\r') continue;
        // A longer line is read to its end, so that its rest is not taken as the next answer.
        if (count < units.size()) units[count++] = static_cast<char16_t>(unit);
    }
    if (answer.status == TerminalAnswer::Status::Answered)
        answer.status = passphraseFromUtf16(units.data(), count, answer.text);
    SecureZeroMemory(units.data(), units.size() * sizeof(char16_t));
    SetConsoleMode(input.get(), saved);
    writeText(output.get(), "\r\n");
    if (answer.status != TerminalAnswer::Status::Answered) answer.text.truncate(0);
    return answer;
}

}  // namespace velmic::cli
