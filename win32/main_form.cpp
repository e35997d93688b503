// The main window on the system's controls: its layout at the monitor's DPI,
// menu, keyboard handling, activation, closing and drops, and the services
// the rules drive it by.
#include "win32/main_form.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

#include "files/utf16.h"
#include "win32/bitmap_button.h"
#include "win32/icon_pixels.h"
#include "win32/line_panel.h"
#include "win32/main_layout.h"
#include "win32/main_menu.h"
#include "win32/screen_placement.h"
#include "window_core/message_box.h"
#include "window_core/window_texts.h"

using namespace velmic;

namespace {

constexpr wchar_t kClassName[] = L"VelmicMainWindow";
// A fixed single border: no sizing frame, no maximise box.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// Child window ids, apart from the menu's command ids.
enum ControlId : int {
    kPanel1Id = 201,
    kBitBtnCarrierId,
    kBitBtnMessageId,
    kBitBtnRunId,
    kBitBtnCloseId,
    kPanel2Id,
    kImage1Id,
    kImage3Id,
    kImage2Id,
    kStatusBar1Id,
};

std::size_t indexOf(Preview preview) { return static_cast<std::size_t>(preview); }

// How long the work has to stop when the session ends: Windows allows a
// program five seconds before it ends it.
constexpr ULONGLONG kEndSessionWaitMs = 4000;

}  // namespace

TFormMain::TFormMain(Dialogs& dialogs, FileSystem& files, PictureDecoder& decoder, LinkOpener opener,
                     HICON (*programIcon)(int size), const std::string& applicationTitle)
    : m_dialogs(dialogs), m_opener(std::move(opener)), m_programIcon(programIcon), m_title(applicationTitle) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &windowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    // Registered once per process; a second registration fails harmlessly.
    RegisterClassExW(&windowClass);

    m_menu = createMainMenu();
    if (CreateWindowExW(0, kClassName, utf16Text(texts::kWindowCaption).c_str(), kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, nullptr, m_menu, instance, this) == nullptr) {
        DestroyMenu(m_menu);
        throw std::runtime_error("The main window cannot be created");
    }
    try {
        const UINT dpi = GetDpiForWindow(m_window);
        m_dpi = dpi != 0 ? dpi : layout::kDesignDpi;
        createControls();
        setIcons();
        m_jobs.attach(m_window);
        m_core =
            std::make_unique<MainWindowCore>(static_cast<WindowServices&>(*this), files, decoder, applicationTitle);
        layOut(m_dpi, true);
    } catch (...) {
        // No quit message is left behind: it would close the box that
        // shows this failure as soon as the box opens.
        DestroyWindow(m_window);
        releaseIconsAndFont();
        throw;
    }
    m_quitWhenDestroyed = true;
    DragAcceptFiles(m_window, TRUE);
    ShowWindow(m_window, SW_SHOW);
    UpdateWindow(m_window);
}

// The rules go first, stopping the work under way while every control it
// may still report to is there.
TFormMain::~TFormMain() {
    m_core.reset();
    if (m_window != nullptr) DestroyWindow(m_window);
    releaseIconsAndFont();
}

void TFormMain::releaseIconsAndFont() {
    if (m_font != nullptr) DeleteObject(std::exchange(m_font, nullptr));
    for (HICON* icon : {&m_bigIcon, &m_smallIcon}) {
        if (*icon != nullptr) DestroyIcon(std::exchange(*icon, nullptr));
    }
}

void TFormMain::setIcons() {
    if (m_programIcon == nullptr) return;
    const std::pair<HICON*, WPARAM> icons[] = {{&m_bigIcon, ICON_BIG}, {&m_smallIcon, ICON_SMALL}};
    for (const auto& [icon, kind] : icons) {
        const int side = GetSystemMetricsForDpi(kind == ICON_BIG ? SM_CXICON : SM_CXSMICON, m_dpi);
        const HICON previous = std::exchange(*icon, m_programIcon(side));
        SendMessageW(m_window, WM_SETICON, kind, reinterpret_cast<LPARAM>(*icon));
        if (previous != nullptr) DestroyIcon(previous);
    }
}

void TFormMain::createControls() {
    Panel1 = createLinePanel(m_window, kPanel1Id);
    BitBtnCarrier = createBitmapButton(m_window, kBitBtnCarrierId, utf16Text(texts::kCarrierButton).c_str(), true);
    BitBtnMessage = createBitmapButton(m_window, kBitBtnMessageId, utf16Text(texts::kMessageButton).c_str(), false);
    BitBtnRun = createBitmapButton(m_window, kBitBtnRunId, utf16Text(texts::kRunButton).c_str(), false);
    BitBtnClose = createBitmapButton(m_window, kBitBtnCloseId, utf16Text(texts::kExitButton).c_str(), true);
    Panel2 = createLinePanel(m_window, kPanel2Id);

    Image1 = std::make_unique<PreviewControl>(m_window, kImage1Id);
    Image3 = std::make_unique<PreviewControl>(m_window, kImage3Id);
    Image2 = std::make_unique<PreviewControl>(m_window, kImage2Id);
    Image1->setStretch(true);
    Image2->setStretch(true);
    // The program icon at its design size, 32 x 32.
    if (const HICON icon = m_programIcon != nullptr ? m_programIcon(32) : nullptr) {
        Image3->setPicture(pixelsOfIcon(icon).pixels);
        DestroyIcon(icon);
    }
    ShowWindow(Image3->handle(), SW_SHOWNA);
    // Stacked in this order, so that the result preview lies on top.
    for (const PreviewControl* image : {Image1.get(), Image3.get(), Image2.get()}) {
        SetWindowPos(image->handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    m_previewSizes.fill({layout::kImage1.width, layout::kImage1.height});

    m_statusBar = std::make_unique<StatusPanels>(m_window, kStatusBar1Id);
    m_statusBar->setText(static_cast<int>(Panel::CarrierDetails), utf16Text(texts::kCarrierDetails));
    m_statusBar->setText(static_cast<int>(Panel::ProcessStatus), utf16Text(texts::kProcessStatus));
    m_statusBar->setText(static_cast<int>(Panel::MessageDetails), utf16Text(texts::kMessageDetails));

    // Every control the focus rests on hands its keys to the window.
    for (const FocusStop stop : kFocusStops) {
        SetWindowSubclass(control(stop), &controlProcedure, static_cast<UINT_PTR>(stop),
                          reinterpret_cast<DWORD_PTR>(this));
    }
}

HWND TFormMain::control(FocusStop stop) const {
    switch (stop) {
    case FocusStop::BitBtnRun: return BitBtnRun;
    case FocusStop::BitBtnClose: return BitBtnClose;
    case FocusStop::BitBtnCarrier: return BitBtnCarrier;
    case FocusStop::BitBtnMessage: return BitBtnMessage;
    case FocusStop::Panel1: return Panel1;
    case FocusStop::Panel2: return Panel2;
    case FocusStop::StatusBar1: break;
    }
    return m_statusBar->handle();
}

const PreviewControl& TFormMain::preview(Preview preview) const {
    switch (preview) {
    case Preview::Image1: return *Image1;
    case Preview::Image2: return *Image2;
    case Preview::Image3: break;
    }
    return *Image3;
}

void TFormMain::layOut(UINT dpi, bool centre, std::optional<POINT> topLeft) {
    m_dpi = dpi;
    const HFONT oldFont = std::exchange(m_font, layout::createFormFont(dpi));
    placeControls();
    if (oldFont != nullptr) DeleteObject(oldFont);

    const int clientWidth = layout::scaled(layout::kClientWidth, dpi);
    const int clientHeight = layout::scaled(layout::kClientHeight, dpi);
    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustWindowRectExForDpi(&frame, kStyle, TRUE, 0, dpi);
    int width = frame.right - frame.left;
    int height = frame.bottom - frame.top;
    const auto place = [&] {
        POINT corner{};
        if (centre) {
            corner = centredCorner(m_window, {width, height});
        } else if (topLeft) {
            corner = *topLeft;
        } else {
            RECT now;
            GetWindowRect(m_window, &now);
            corner = {now.left, now.top};
        }
        SetWindowPos(m_window, nullptr, corner.x, corner.y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    };
    m_frameSize = {width, height};
    place();
    // The frame the system draws can differ from its own calculation (a
    // menu bar on two lines, metrics of another DPI): the client area is
    // what has to come out right.
    RECT client;
    GetClientRect(m_window, &client);
    if (client.right != clientWidth || client.bottom != clientHeight) {
        width += clientWidth - client.right;
        height += clientHeight - client.bottom;
        if (!centre) topLeft.reset();
        m_frameSize = {width, height};
        place();
    }
}

void TFormMain::placeControls() {
    const UINT dpi = m_dpi;
    const auto put = [dpi, this](HWND control, const layout::DesignRect& design) {
        const RECT rect = layout::scaledRect(design, dpi);
        SetWindowPos(control, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), TRUE);
    };
    put(Panel1, layout::kPanel1);
    put(BitBtnCarrier, layout::kBitBtnCarrier);
    put(BitBtnMessage, layout::kBitBtnMessage);
    put(BitBtnRun, layout::kBitBtnRun);
    put(BitBtnClose, layout::kBitBtnClose);
    put(Panel2, layout::kPanel2);
    const std::pair<PreviewControl*, layout::DesignRect> images[] = {
        {Image1.get(), layout::kImage1}, {Image2.get(), layout::kImage2}, {Image3.get(), layout::kImage3}};
    for (const auto& [image, design] : images) {
        // The rules size the previews; the design places them.
        layout::DesignRect sized = design;
        const PixelSize size = m_previewSizes.at(static_cast<std::size_t>(image == Image1.get()   ? 0
                                                                          : image == Image2.get() ? 1
                                                                                                  : 2));
        sized.width = size.width;
        sized.height = size.height;
        put(image->handle(), sized);
        image->setScale(dpi);
    }
    m_statusBar->place(
        layout::scaledRect(layout::kStatusBar1, dpi),
        {layout::scaled(layout::kCarrierPanelWidth, dpi), layout::scaled(layout::kProcessPanelWidth, dpi)}, m_font,
        dpi);
}

LRESULT CALLBACK TFormMain::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* form = static_cast<TFormMain*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->m_window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<TFormMain*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (form == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    try {
        return form->handle(message, wParam, lParam);
    } catch (const std::exception& error) {
        // A failure in a handler is shown in the error box, and the
        // program goes on.
        form->m_dialogs.showBox(window, errorBox(form->m_title, error.what()));
        return 0;
    }
}

LRESULT TFormMain::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND window = m_window;
    switch (message) {
    case WindowJobs::kMessage: m_jobs.runWaiting(); return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE || m_core == nullptr) break;
        activated();
        return 0;
    case WM_SETFOCUS:
        if (m_core == nullptr) break;
        if (canTakeFocus(m_focus)) SetFocus(control(m_focus));
        return 0;
    case WM_COMMAND: command(LOWORD(wParam), reinterpret_cast<HWND>(lParam)); return 0;
    case WM_DRAWITEM: drawButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE && m_core != nullptr) m_core->cancelRun();
        return 0;
    case WM_DROPFILES: dropped(reinterpret_cast<HDROP>(wParam)); return 0;
    case WM_GETMINMAXINFO: {
        // The window keeps its size on a screen too small for it, as on one
        // whose scale makes it larger than the screen.
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        limits->ptMaxTrackSize.x = std::max(limits->ptMaxTrackSize.x, m_frameSize.cx);
        limits->ptMaxTrackSize.y = std::max(limits->ptMaxTrackSize.y, m_frameSize.cy);
        return 0;
    }
    case WM_DPICHANGED: {
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        layOut(LOWORD(wParam), false, POINT{suggested->left, suggested->top});
        setIcons();
        return 0;
    }
    case WM_QUERYENDSESSION: return TRUE;
    case WM_ENDSESSION:
        if (wParam != FALSE && m_core != nullptr) endSession();
        return 0;
    case WM_CLOSE:
        // The work under way ends first, without a word: a run is cancelled,
        // which leaves no output behind, and reading a carrier is let finish.
        if (m_core == nullptr || m_core->closeRequested()) DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        m_jobs.detach();
        if (m_quitWhenDestroyed) PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY:
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        m_window = nullptr;
        break;
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK TFormMain::controlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR stop,
                                             DWORD_PTR self) {
    auto* form = reinterpret_cast<TFormMain*>(self);
    const auto at = static_cast<FocusStop>(stop);
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTTAB | DefSubclassProc(window, message, wParam, lParam);
    case WM_KEYDOWN:
        if (form->key(at, wParam)) return 0;
        break;
    case WM_CHAR:
        // Their key-down has done what they do.
        if (wParam == L'\t' || wParam == L'\r' || wParam == 0x1B) return 0;
        break;
    case WM_SYSCHAR:
        // Alt and the underlined letter of "&Exit".
        if (wParam == L'e' || wParam == L'E') {
            form->press(FocusStop::BitBtnClose);
            return 0;
        }
        break;
    case WM_SETFOCUS: form->focusChanged(at); break;
    case WM_NCDESTROY: RemoveWindowSubclass(window, &controlProcedure, stop); break;
    default: break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

// The session ends (logoff, shutdown) and the system ends the program soon
// after this returns: a run under way is cancelled, which leaves no output
// behind, and the work is given a few seconds to stop.
void TFormMain::endSession() {
    // Shared with the work, which may stop after the wait has given up.
    const auto stopped = std::make_shared<bool>(false);
    m_core->stopWorkThen([stopped] { *stopped = true; });
    const ULONGLONG deadline = GetTickCount64() + kEndSessionWaitMs;
    MSG message;
    while (!*stopped && GetTickCount64() < deadline) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        while (!*stopped && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

void TFormMain::activated() {
    // The window is activated only once: every other window of the program
    // is modal, and coming back from those does not count.
    if (!m_activated) {
        m_activated = true;
        m_core->FormActivate();
        SetFocus(BitBtnCarrier);
        return;
    }
    // Back from another window: the focus returns where it was.
    focusNear(m_focus);
}

void TFormMain::focusNear(FocusStop stop) {
    if (!canTakeFocus(stop)) {
        stop = nextFocus(stop, FocusKey::NextArrow, [this](FocusStop s) { return canTakeFocus(s); }).value_or(stop);
    }
    SetFocus(canTakeFocus(stop) ? control(stop) : m_window);
}

bool TFormMain::canTakeFocus(FocusStop stop) const {
    const HWND target = control(stop);
    return IsWindowEnabled(target) && IsWindowVisible(target);
}

bool TFormMain::key(FocusStop at, WPARAM key) {
    std::optional<FocusKey> move;
    switch (key) {
    case VK_TAB: move = GetKeyState(VK_SHIFT) < 0 ? FocusKey::BackTab : FocusKey::Tab; break;
    case VK_RIGHT:
    case VK_DOWN: move = FocusKey::NextArrow; break;
    case VK_LEFT:
    case VK_UP: move = FocusKey::PreviousArrow; break;
    case VK_RETURN: press(enterButton(at)); return true;
    case VK_ESCAPE: m_core->cancelRun(); return true;
    default: return false;
    }
    if (const auto next = nextFocus(at, *move, [this](FocusStop stop) { return canTakeFocus(stop); })) {
        SetFocus(control(*next));
    }
    return true;
}

void TFormMain::press(FocusStop button) {
    const HWND pressed = control(button);
    if (!IsWindowEnabled(pressed)) return;
    SendMessageW(m_window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(pressed), BN_CLICKED),
                 reinterpret_cast<LPARAM>(pressed));
}

void TFormMain::focusChanged(FocusStop now) {
    if (now == m_focus) return;
    m_focus = now;
    // Enter's button, and with it the frame, follows the focus.
    for (const HWND button : {BitBtnRun, BitBtnClose, BitBtnCarrier, BitBtnMessage}) {
        InvalidateRect(button, nullptr, FALSE);
    }
}

void TFormMain::drawButton(const DRAWITEMSTRUCT& item) const {
    ButtonLook look;
    look.glyph = item.hwndItem == BitBtnClose ? ButtonGlyph::Close : ButtonGlyph::None;
    look.framed = item.hwndItem == control(enterButton(m_focus));
    look.dpi = m_dpi;
    look.font = m_font;
    drawBitmapButton(item, look);
}

void TFormMain::command(UINT id, HWND from) {
    if (from != nullptr) {
        // A button; one disabled does nothing, whatever asked it.
        if (!IsWindowEnabled(from)) return;
        switch (id) {
        case kBitBtnCarrierId: return m_core->BitBtnCarrierClick();
        case kBitBtnMessageId: return m_core->BitBtnMessageClick();
        case kBitBtnRunId: return m_core->BitBtnRunClick();
        case kBitBtnCloseId: SendMessageW(m_window, WM_CLOSE, 0, 0); return;
        default: return;
        }
    }
    if (!menuItemActs(m_menu, id)) return;
    switch (id) {
    case kCarrier1: return m_core->BitBtnCarrierClick();
    case kMessage1: return m_core->BitBtnMessageClick();
    case kRun1: return m_core->BitBtnRunClick();
    case kExit1: SendMessageW(m_window, WM_CLOSE, 0, 0); return;
    case kVelmicHelp1: return m_core->VelmicHelp1Click();
    case kHomePage1: return m_core->HomePage1Click();
    case kAbout1: return m_core->About1Click();
    default: return;
    }
}

void TFormMain::dropped(HDROP drop) {
    // One file, there and no folder, looked at as the drop arrives.
    std::optional<std::string> name;
    if (DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) == 1) {
        const UINT length = DragQueryFileW(drop, 0, nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(length) + 1, L'\0');
        DragQueryFileW(drop, 0, wide.data(), length + 1);
        wide.resize(length);
        const DWORD attributes = GetFileAttributesW(wide.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            name = utf8Of(wide);
        }
    }
    DragFinish(drop);
    if (name && m_core->dropCommand(*name)) m_core->drop(*name);
}

void TFormMain::setPanelText(Panel panel, const std::string& text) {
    m_statusBar->setText(static_cast<int>(panel), utf16Text(text));
}

void TFormMain::setPanelToolTip(Panel panel, const std::string& text) {
    m_statusBar->setToolTip(static_cast<int>(panel), utf16Text(text));
}

void TFormMain::setPanelMark(Panel panel, PanelMark mark) {
    m_statusBar->setWarning(static_cast<int>(panel), mark == PanelMark::Warning);
    m_statusBar->setError(static_cast<int>(panel), mark == PanelMark::Error);
}

void TFormMain::setPanelProgress(Panel panel, std::optional<int> permille) {
    m_statusBar->setProgress(static_cast<int>(panel), permille);
}

void TFormMain::showBox(const MessageBoxSetup& box) { m_dialogs.showBox(m_window, box); }

std::optional<std::string> TFormMain::runFileDialog(const FileDialogSetup& setup, const std::string& initialName) {
    return m_dialogs.runFileDialog(m_window, setup, initialName);
}

void TFormMain::showPreview(Preview shown, bool visible) {
    ShowWindow(preview(shown).handle(), visible ? SW_SHOWNA : SW_HIDE);
}

void TFormMain::sizePreview(Preview sized, const PreviewSize& size) {
    m_previewSizes.at(indexOf(sized)) = {size.width, size.height};
    auto& image = const_cast<PreviewControl&>(preview(sized));
    image.setStretch(size.stretch);
    SetWindowPos(image.handle(), nullptr, 0, 0, layout::scaled(size.width, m_dpi), layout::scaled(size.height, m_dpi),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TFormMain::fillPreview(Preview filled, const PreviewPixels& pixels) {
    const_cast<PreviewControl&>(preview(filled)).setPicture(pixels);
}

PixelSize TFormMain::previewSize(Preview measured) const { return m_previewSizes.at(indexOf(measured)); }

double TFormMain::previewScale() const { return static_cast<double>(m_dpi) / layout::kDesignDpi; }

void TFormMain::enableCommand(Command command, bool enabled) {
    const HWND button = command == Command::Message ? BitBtnMessage : BitBtnRun;
    const UINT item = command == Command::Message ? kMessage1 : kRun1;
    const bool hadFocus = GetFocus() == button;
    EnableWindow(button, enabled ? TRUE : FALSE);
    EnableMenuItem(m_menu, item, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
    if (command == Command::Run) DrawMenuBar(m_window);
    // A disabled button cannot keep the focus: it goes on to the next
    // control that can take it.
    if (hadFocus && !enabled) focusNear(command == Command::Message ? FocusStop::BitBtnMessage : FocusStop::BitBtnRun);
}

void TFormMain::post(std::function<void()> job) { m_jobs.post(std::move(job)); }

void TFormMain::workEnded() { ++m_workEndings; }

void TFormMain::closeWindow() {
    if (m_window != nullptr) DestroyWindow(m_window);
}

void TFormMain::openAddress(const std::string& address) {
    if (m_opener) m_opener(m_window, address);
}

void TFormMain::showAbout() { m_dialogs.showAbout(m_window); }

void TFormMain::showHelp() { m_dialogs.showHelp(m_window); }
