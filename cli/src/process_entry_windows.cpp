// The tool as a Windows process: UTF-8 streams that reach a console as
// UTF-16 and anything else as UTF-8 bytes, a console test for the progress
// bar, passphrases asked on the console, and the console's stop requests.
#include <windows.h>

#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "cli/passphrase.h"
#include "cli/run_cli.h"
#include "files/utf16.h"
#include "signals/stop_requests.h"

namespace velmic::cli {
namespace {

bool isConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) != 0;
}

// How many bytes at the end of text begin a UTF-8 character that is not
// complete yet.
std::size_t unfinishedCharacter(const std::string& text) {
    const std::size_t last = text.size() < 4 ? text.size() : 4;
    for (std::size_t back = 1; back <= last; ++back) {
        const auto byte = static_cast<unsigned char>(text[text.size() - back]);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

// UTF-8 text to a standard handle: written as UTF-16 characters to a console,
// whose code page would garble UTF-8 bytes, and as the bytes themselves to a
// pipe or a file.
class HandleBuffer final : public std::streambuf {
public:
    explicit HandleBuffer(DWORD which) : m_handle(::GetStdHandle(which)), m_console(isConsole(m_handle)) {}
    ~HandleBuffer() override { sync(); }

    bool console() const { return m_console; }

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return sync() == 0 ? 0 : traits_type::eof();
        m_pending.push_back(traits_type::to_char_type(c));
        if (m_pending.size() >= kBufferSize && !send(false)) return traits_type::eof();
        return c;
    }

    std::streamsize xsputn(const char* text, std::streamsize count) override {
        m_pending.append(text, static_cast<std::size_t>(count));
        if (m_pending.size() >= kBufferSize && !send(false)) return 0;
        return count;
    }

    int sync() override { return send(true) ? 0 : -1; }

private:
    static constexpr std::size_t kBufferSize = 4096;

    // Everything pending, but a character split at the end waits for its
    // other bytes unless everything must go.
    bool send(bool all) {
        const std::size_t kept = all ? 0 : unfinishedCharacter(m_pending);
        const std::string text = m_pending.substr(0, m_pending.size() - kept);
        m_pending.erase(0, m_pending.size() - kept);
        if (text.empty()) return true;
        if (m_handle == nullptr || m_handle == INVALID_HANDLE_VALUE) return false;
        return m_console ? writeConsole(text) : writeBytes(text);
    }

    bool writeConsole(const std::string& text) {
        const std::wstring wide = utf16Text(text);
        std::size_t done = 0;
        while (done < wide.size()) {
            DWORD written = 0;
            if (!::WriteConsoleW(m_handle, wide.data() + done, static_cast<DWORD>(wide.size() - done), &written,
                                 nullptr) ||
                written == 0)
                return false;
            done += written;
        }
        return true;
    }

    bool writeBytes(const std::string& text) {
        std::size_t done = 0;
        while (done < text.size()) {
            DWORD written = 0;
            if (!::WriteFile(m_handle, text.data() + done, static_cast<DWORD>(text.size() - done), &written, nullptr) ||
                written == 0)
                return false;
            done += written;
        }
        return true;
    }

    HANDLE m_handle;
    bool m_console;
    std::string m_pending;
};

}  // namespace

// Ctrl-C, Ctrl-Break and a closing console let the codec cancel, which ends
// the run cleanly with its words; the unfinished output is marked for
// deletion, and a second request removes it at once.
int runCliForProcess(int argc, const char* const* argv) {
    HandleBuffer outBuffer(STD_OUTPUT_HANDLE);
    HandleBuffer errBuffer(STD_ERROR_HANDLE);
    std::ostream out(&outBuffer);
    std::ostream err(&errBuffer);
    // Standard error goes straight out, as it does on Linux, and what was
    // given to standard output before goes out first (std::cerr is tied to
    // std::cout so): a console or a pipe that shows both shows them in order.
    err.setf(std::ios::unitbuf);
    err.tie(&out);
    const StopRequests requests;
    // Windows has no switch that keeps the user's other processes out of this
    // one's memory, and writes a dump of it only where its error reporting is
    // set up to: the secrets are guarded by being wiped early instead.
    const CliContext context{
        out, err, errBuffer.console(), 1, nullptr, [&requests] { return requests.requested(); }, askOnProcessTerminal,
        {}};
    return runCli(argc, argv, context);
}

}  // namespace velmic::cli
