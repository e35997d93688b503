#include "window_fixture.h"

namespace velmic {

namespace {

void handleWaiting() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // The window's end posts WM_QUIT for the program's loop; a test has
        // none to end.
        if (message.message == WM_QUIT) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

}  // namespace

bool pumpUntil(const std::function<bool()>& done, int timeoutMs) {
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
    for (;;) {
        handleWaiting();
        if (done()) return true;
        if (GetTickCount64() >= deadline) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

void pumpWaiting() { handleWaiting(); }

void WindowTest::SetUp() {
    form = std::make_unique<TFormMain>(dialogs, files, pictures, "Velmic");
    pumpWaiting();
}

void WindowTest::TearDown() {
    form.reset();
    pumpWaiting();
}

RECT WindowTest::clientRect() const {
    RECT client{};
    GetClientRect(window(), &client);
    return client;
}

}  // namespace velmic
