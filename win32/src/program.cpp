#include "win32/program.h"

#include <windows.h>

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "files/system_file_system_windows.h"
#include "files/utf16.h"
#include "shell_open.h"
#include "signals/stop_requests.h"
#include "win32/main_form.h"
#include "win32/message_loop.h"
#include "win32/program_icon.h"
#include "win32/system_dialogs.h"
#include "win32/wic_picture_decoder.h"
#include "window_core/application_title.h"
#include "window_core/message_box.h"

namespace velmic {
namespace {

// The system's lower case, which knows every script.
std::string systemLowerCase(std::string_view text) {
    std::wstring wide = utf16Text(text);
    if (!wide.empty()) CharLowerBuffW(wide.data(), static_cast<DWORD>(wide.size()));
    return utf8Of(wide);
}

// Hears the first stop request on a thread of the system's pool and hands it
// to the window, which acts on it on its own thread, inside the loop of any
// dialog or box that is open too. Should it not be heard, the window works
// as ever.
class StopRequestWatch {
public:
    StopRequestWatch(StopRequests& requests, TFormMain& form) : m_requests(requests), m_form(form) {
        if (!RegisterWaitForSingleObject(&m_wait, reinterpret_cast<HANDLE>(requests.wakeHandle()), &heard, this,
                                         INFINITE, WT_EXECUTEONLYONCE))
            m_wait = nullptr;
    }
    // Waits for a call under way to end.
    ~StopRequestWatch() {
        if (m_wait != nullptr) UnregisterWaitEx(m_wait, INVALID_HANDLE_VALUE);
    }
    StopRequestWatch(const StopRequestWatch&) = delete;
    StopRequestWatch& operator=(const StopRequestWatch&) = delete;

private:
    static void CALLBACK heard(PVOID self, BOOLEAN /*timedOut*/) {
        auto* watch = static_cast<StopRequestWatch*>(self);
        watch->m_requests.acknowledge();
        watch->m_form.requestStop();
    }

    StopRequests& m_requests;
    TFormMain& m_form;
    HANDLE m_wait = nullptr;
};

}  // namespace

std::string runningApplicationTitle() {
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return applicationTitle(utf8Of(std::wstring_view(path.data(), path.size())), systemLowerCase);
}

int runProgram() {
    // The manifest asks for it; a program started without one asks here.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    const std::string title = runningApplicationTitle();
    SystemDialogs dialogs(&programIcon, &openWithShell);
    try {
        SystemFileSystem files;
        WicPictureDecoder decoder(files);
        TFormMain FormMain(dialogs, files, decoder, &openWithShell, &programIcon, title);
        // A console the program was started with can ask it to stop
        // (Ctrl-C, Ctrl-Break, its close).
        std::optional<StopRequests> stopRequests;
        try {
            stopRequests.emplace();
        } catch (const std::runtime_error&) {
            // Not heard, then; the window works as ever.
        }
        std::optional<StopRequestWatch> watch;
        if (stopRequests) watch.emplace(*stopRequests, FormMain);
        runMessageLoop();
    } catch (const std::exception& error) {
        dialogs.showBox(nullptr, errorBox(title, error.what()));
    }
    // A failure at start-up has been shown to the user in the error box,
    // and the program then ends as it always does: with 0.
    return 0;
}

}  // namespace velmic
