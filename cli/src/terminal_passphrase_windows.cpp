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

// Appends one UTF-16 unit's worth of UTF-8; a surrogate pair is joined
// with the unit before it. False when the passphrase would pass its capacity.
bool appendUtf8(SecretBytes& text, char32_t code) {
    std::array<std::uint8_t, 4> bytes{};
    std::size_t size = 0;
    if (code < 0x80) {
        bytes[size++] = static_cast<std::uint8_t>(code);
    } else if (code < 0x800) {
        bytes[size++] = static_cast<std::uint8_t>(0xC0 | (code >> 6));
        bytes[size++] = static_cast<std::uint8_t>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        bytes[size++] = static_cast<std::uint8_t>(0xE0 | (code >> 12));
        bytes[size++] = static_cast<std::uint8_t>(0x80 | ((code >> 6) & 0x3F));
        bytes[size++] = static_cast<std::uint8_t>(0x80 | (code & 0x3F));
    } else {
        bytes[size++] = static_cast<std::uint8_t>(0xF0 | (code >> 18));
        bytes[size++] = static_cast<std::uint8_t>(0x80 | ((code >> 12) & 0x3F));
        bytes[size++] = static_cast<std::uint8_t>(0x80 | ((code >> 6) & 0x3F));
        bytes[size++] = static_cast<std::uint8_t>(0x80 | (code & 0x3F));
    }
    for (std::size_t i = 0; i < size; ++i) {
        if (!text.append(bytes[i])) return false;
    }
    return true;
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
    char16_t highSurrogate = 0;
    for (;;) {
        wchar_t unit = 0;
        DWORD read = 0;
        if (!ReadConsoleW(input.get(), &unit, 1, &read, nullptr)) {
            answer.status = TerminalAnswer::Status::Cancelled;
            break;
        }
        // Ctrl-C ends the read with nothing.
        if (read == 0) {
            answer.status = TerminalAnswer::Status::Cancelled;
            break;
        }
        if (unit == L'\n') break;
        if (unit == L'\r') continue;
        const auto code = static_cast<char16_t>(unit);
        if (code >= 0xD800 && code < 0xDC00) {
            highSurrogate = code;
            continue;
        }
        char32_t full = code;
        if (code >= 0xDC00 && code < 0xE000 && highSurrogate != 0)
            full = 0x10000 + ((static_cast<char32_t>(highSurrogate) - 0xD800) << 10) + (code - 0xDC00);
        highSurrogate = 0;
        if (answer.status == TerminalAnswer::Status::Answered && !appendUtf8(answer.text, full))
            answer.status = TerminalAnswer::Status::TooLong;
    }
    SetConsoleMode(input.get(), saved);
    writeText(output.get(), "\r\n");
    if (answer.status != TerminalAnswer::Status::Answered) answer.text.truncate(0);
    return answer;
}

}  // namespace velmic::cli
