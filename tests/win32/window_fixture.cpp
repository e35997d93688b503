/*
 * Drives a real TFormMain on the test's own thread, with dialogs and opened addresses recorded
 * instead of shown to a person. SetUp builds the form and waits for its starting focus. The input
 * helpers then send messages straight to its windows and pump until the work they began has ended.
 * File dialogs take their replies from dialogs.answers, so a reply has to be queued before the
 * button that asks for it is pressed. TearDown reports replies left over and destroys the form.
 */
#include "window_fixture.h"

#include <vector>

#include "files/utf16.h"

namespace velmic::test {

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

// Messages are handled before done() is asked, and done() before the deadline is checked, so even
// a timeout of 0 gives the condition one chance.
bool pumpUntil(const std::function<bool()>& done, int timeoutMs) {
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
    for (;;) {
        handleWaiting();
        if (done()) return true;
        if (GetTickCount64() >= deadline) return false;
        // Sleeps until a message arrives, but 10 ms at most: done() may depend on something
        // another thread changes without posting here.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

void pumpWaiting() { handleWaiting(); }

std::wstring windowText(HWND window) {
    // One more than the length, for the terminating null that GetWindowTextW writes; the resize
    // then cuts it off again.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

RECT placeInParent(HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    // A RECT is laid out as two POINTs, so a count of 2 converts both corners from screen to
    // parent coordinates.
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

COLORREF pixelAt(HWND window, int x, int y) {
    // Paints any invalid area first, or GetPixel could read what was there before the last change.
    UpdateWindow(window);
    const HDC dc = GetDC(window);
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return colour;
}

HICON testProgramIcon(int size) {
    const HDC screen = GetDC(nullptr);
    const HBITMAP colour = CreateCompatibleBitmap(screen, size, size);
    const HDC dc = CreateCompatibleDC(screen);
    const HGDIOBJ before = SelectObject(dc, colour);
    const HBRUSH brush = CreateSolidBrush(kTestIconColour);
    const RECT all{0, 0, size, size};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    // The bitmap has to be out of the DC before CreateIconIndirect uses it.
    SelectObject(dc, before);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    // Opaque everywhere: an and-mask of zeros.
    const HBITMAP mask = CreateBitmap(
        size, size, 1, 1, std::vector<BYTE>(static_cast<std::size_t>(size * size / 8 + size * 2), 0).data());
    ICONINFO parts{};
    parts.fIcon = TRUE;
    parts.hbmColor = colour;
    parts.hbmMask = mask;
    const HICON icon = CreateIconIndirect(&parts);
    // CreateIconIndirect copies both bitmaps, so these are freed here; the icon itself belongs to
    // the caller.
    DeleteObject(colour);
    DeleteObject(mask);
    return icon;
}

void WindowTest::SetUp() {
    form = std::make_unique<TFormMain>(
        dialogs, files, pictures,
        [this](HWND owner, const std::string& address) { opened.emplace_back(owner, address); }, &testProgramIcon,
        "Velmic");
    // Shown, active, and the activation at start-up handled.
    ASSERT_TRUE(pumpUntil([this] { return GetFocus() == form->control(FocusStop::BitBtnCarrier); }));
}

void WindowTest::TearDown() {
    if (form && form->open()) {
        EXPECT_TRUE(dialogs.answers.empty()) << "answers no file dialog took";
        waitForWork();
    }
    // Destroyed before the last pump, so that messages posted by its end, WM_QUIT among them,
    // don't reach the next test on this thread.
    form.reset();
    pumpWaiting();
}

void WindowTest::waitForWork() {
    // A closed window counts as finished, since a command may end the program.
    EXPECT_TRUE(pumpUntil([this] { return !form->open() || !form->core().working(); })) << "the work did not end";
    pumpWaiting();
}

void WindowTest::click(FocusStop button) {
    SendMessageW(control(button), BM_CLICK, 0, 0);
    waitForWork();
}

void WindowTest::choose(UINT command) {
    SendMessageW(window(), WM_COMMAND, MAKEWPARAM(command, 0), 0);
    waitForWork();
}

void WindowTest::key(WPARAM virtualKey, HWND target) {
    if (target == nullptr) target = GetFocus();
    SendMessageW(target, WM_KEYDOWN, virtualKey, 1);
    // Bits 30 and 31 mark a key that was down and is now released; the low word is a repeat count
    // of 1.
    SendMessageW(target, WM_KEYUP, virtualKey, static_cast<LPARAM>(0xC0000001));
    waitForWork();
}

void WindowTest::holdShift(bool down) {
    BYTE keys[256];
    GetKeyboardState(keys);
    // The high bit, 0x80, means held. The state lasts on this thread until it is set back.
    keys[VK_SHIFT] = down ? 0x80 : 0;
    SetKeyboardState(keys);
}

void WindowTest::chooseCarrier(const std::string& name) {
    dialogs.answers.push_back(name.empty() ? std::nullopt : std::optional<std::string>(name));
    click(FocusStop::BitBtnCarrier);
}

void WindowTest::chooseMessage(const std::string& name) {
    dialogs.answers.push_back(name.empty() ? std::nullopt : std::optional<std::string>(name));
    click(FocusStop::BitBtnMessage);
}

void WindowTest::run(const std::string& saveName) {
    dialogs.answers.push_back(saveName.empty() ? std::nullopt : std::optional<std::string>(saveName));
    click(FocusStop::BitBtnRun);
}

std::vector<std::string> WindowTest::boxes() const {
    std::vector<std::string> lines;
    for (const auto& box : dialogs.boxes) {
        const std::string kind = box.kind == MessageBoxSetup::Kind::Error ? "error" : "plain";
        lines.push_back(kind + "|" + box.caption + "|" + box.text);
    }
    return lines;
}

std::string WindowTest::plainBox(const std::string& text) { return "plain|Velmic|" + text; }

std::string WindowTest::errorBox(const std::string& text) { return "error|Velmic|" + text; }

std::string WindowTest::writeFile(const std::string& name, const Bytes& bytes) const {
    writeFileBytes(path(name), bytes);
    return path(name);
}

std::string WindowTest::writeBmp(const std::string& name, const BmpSetup& setup) const {
    return writeFile(name, makeBmp(setup));
}

}  // namespace velmic::test
