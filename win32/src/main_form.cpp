// The main window on the system's controls: its layout at the monitor's DPI,
// menu, keyboard handling, activation, closing and drops, and the services
// the rules drive it by.
#include "win32/main_form.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <cctype>
#include <exception>
#include <stdexcept>
#include <utility>

#include "bitmap_button.h"
#include "files/utf16.h"
#include "icon_pixels.h"
#include "line_panel.h"
#include "screen_placement.h"
#include "win32/main_layout.h"
#include "win32/main_menu.h"
#include "window_core/main_window_design.h"
#include "window_core/message_box.h"

using namespace velmic;

namespace {

constexpr wchar_t kClassName[] = L"VelmicMainWindow";
// A fixed single border: no sizing frame, no maximise box.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

constexpr Preview kPreviews[] = {Preview::Image1, Preview::Image2, Preview::Image3};

std::size_t indexOf(Preview preview) { return static_cast<std::size_t>(preview); }

const design::WindowDesign& formDesign() { return mainWindowDesign(); }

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
    if (CreateWindowExW(0, kClassName, utf16Text(formDesign().caption).c_str(), kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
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
    const design::WindowDesign& design = formDesign();
    for (const design::ControlDesign& control : design.controls) {
        const HWND made = createControl(control, controlId(control.name));
        EnableWindow(made, control.enabled ? TRUE : FALSE);
        if (control.visible) ShowWindow(made, SW_SHOWNA);
        m_controls.push_back(made);
    }
    // Stacked in the design's order, so that a later control lies on top.
    for (const HWND control : m_controls)
        SetWindowPos(control, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    const design::Rect box = design::controlNamed(design, controlName(Preview::Image1)).rect;
    m_previewSizes.fill({box.width, box.height});

    // Every control the focus rests on hands its keys to the window.
    for (const FocusStop stop : kFocusStops) {
        SetWindowSubclass(control(stop), &controlProcedure, static_cast<UINT_PTR>(stop),
                          reinterpret_cast<DWORD_PTR>(this));
    }
}

HWND TFormMain::createControl(const design::ControlDesign& control, int id) {
    switch (control.kind) {
    case design::ControlKind::LinePanel: return createLinePanel(m_window, id);
    case design::ControlKind::Image: {
        for (const Preview preview : kPreviews) {
            if (controlName(preview) != control.name) continue;
            auto& image = m_previews.at(indexOf(preview));
            image = std::make_unique<PreviewControl>(m_window, id);
            image->setStretch(control.stretch);
            // The program icon at its design size, 32 x 32.
            const HICON icon = control.picture == design::Picture::ProgramIcon && m_programIcon != nullptr
                                   ? m_programIcon(32)
                                   : nullptr;
            if (icon != nullptr) {
                image->setPicture(pixelsOfIcon(icon).pixels);
                DestroyIcon(icon);
            }
            return image->handle();
        }
        throw std::runtime_error("The main window has no preview named " + control.name);
    }
    case design::ControlKind::StatusBar: {
        m_statusBar = std::make_unique<StatusPanels>(m_window, id, control.toolTipLineLength);
        for (std::size_t i = 0; i < control.panels.size(); ++i)
            m_statusBar->setText(static_cast<int>(i), utf16Text(control.panels[i].initialText));
        return m_statusBar->handle();
    }
    case design::ControlKind::BitmapButton:
    case design::ControlKind::Button:
    case design::ControlKind::Label: break;
    }
    return createBitmapButton(m_window, id, utf16Text(control.caption).c_str(), control.enabled);
}

int TFormMain::controlId(std::string_view name) {
    return kFirstControlId + static_cast<int>(design::controlIndex(formDesign(), name));
}

HWND TFormMain::control(std::string_view name) const { return m_controls.at(design::controlIndex(formDesign(), name)); }

HWND TFormMain::control(FocusStop stop) const { return control(controlName(stop)); }

const PreviewControl& TFormMain::preview(Preview preview) const { return *m_previews.at(indexOf(preview)); }

void TFormMain::layOut(UINT dpi, bool centre, std::optional<POINT> topLeft) {
    m_dpi = dpi;
    const HFONT oldFont = std::exchange(m_font, layout::createFont(formDesign().font, dpi));
    placeControls();
    if (oldFont != nullptr) DeleteObject(oldFont);

    const int clientWidth = layout::scaled(formDesign().client.width, dpi);
    const int clientHeight = layout::scaled(formDesign().client.height, dpi);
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
    const design::WindowDesign& design = formDesign();
    const UINT dpi = m_dpi;
    for (std::size_t i = 0; i < design.controls.size(); ++i) {
        const design::ControlDesign& designed = design.controls[i];
        const HWND control = m_controls[i];
        RECT rect = layout::scaledRect(designed.rect, dpi);
        if (designed.kind == design::ControlKind::StatusBar) {
            std::array<int, StatusPanels::kPanels - 1> widths{};
            for (std::size_t panel = 0; panel < widths.size(); ++panel)
                widths[panel] = layout::scaled(designed.panels.at(panel).width, dpi);
            m_statusBar->place(rect, widths, m_font, dpi);
            continue;
        }
        if (designed.kind == design::ControlKind::Image) {
            // The rules size the previews; the design places them.
            for (const Preview preview : kPreviews) {
                if (m_previews.at(indexOf(preview))->handle() != control) continue;
                const PixelSize size = m_previewSizes.at(indexOf(preview));
                rect.right = rect.left + layout::scaled(size.width, dpi);
                rect.bottom = rect.top + layout::scaled(size.height, dpi);
                m_previews.at(indexOf(preview))->setScale(dpi);
            }
        }
        SetWindowPos(control, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), TRUE);
    }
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
        if (wParam == VK_ESCAPE && m_core != nullptr) m_core->escapePressed();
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
        // Alt and the letter a button's caption underlines ("&Exit").
        if (form->pressAccessKey(wParam)) return 0;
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

// The first activation puts the focus where the rules say, and the focus
// follows it; back from another window, it returns where it was.
void TFormMain::activated() {
    m_core->FormActivate();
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
    case VK_ESCAPE: m_core->escapePressed(); return true;
    default: return false;
    }
    if (const auto next = nextFocus(at, *move, [this](FocusStop stop) { return canTakeFocus(stop); })) {
        SetFocus(control(*next));
    }
    return true;
}

bool TFormMain::pressAccessKey(WPARAM key) {
    for (const FocusStop stop : kFocusStops) {
        const auto letter = design::accessKey(design::controlNamed(formDesign(), controlName(stop)).caption);
        if (!letter || key >= 0x80 || std::tolower(static_cast<int>(key)) != *letter) continue;
        press(stop);
        return true;
    }
    return false;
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
    for (const FocusStop stop : kFocusStops) {
        if (isButton(stop)) InvalidateRect(control(stop), nullptr, FALSE);
    }
}

void TFormMain::drawButton(const DRAWITEMSTRUCT& item) const {
    const design::ControlDesign& designed =
        formDesign().controls.at(static_cast<std::size_t>(item.CtlID) - kFirstControlId);
    ButtonLook look;
    look.glyph = designed.glyph == design::Glyph::Close ? ButtonGlyph::Close : ButtonGlyph::None;
    look.framed = item.hwndItem == control(enterButton(m_focus));
    look.dpi = m_dpi;
    look.font = m_font;
    drawBitmapButton(item, look);
}

void TFormMain::command(UINT id, HWND from) {
    if (from == nullptr) return m_core->perform(menuItemAction(m_menu, id));
    // A button; one disabled does nothing, whatever asked it.
    const std::size_t index = id - kFirstControlId;
    if (id < kFirstControlId || index >= m_controls.size() || m_controls[index] != from || !IsWindowEnabled(from))
        return;
    m_core->perform(formDesign().controls[index].action);
}

void TFormMain::dropped(HDROP drop) {
    // Each item's name, looked at as the drop arrives: a file that is there
    // and no folder.
    const auto nameOf = [drop](UINT i) {
        const UINT length = DragQueryFileW(drop, i, nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(length) + 1, L'\0');
        DragQueryFileW(drop, i, wide.data(), length + 1);
        wide.resize(length);
        return wide;
    };
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    const auto item = MainWindowCore::droppedItem(count, [&nameOf](std::size_t i) {
        const DWORD attributes = GetFileAttributesW(nameOf(static_cast<UINT>(i)).c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    });
    const std::optional<std::string> name =
        item ? std::optional(utf8Of(nameOf(static_cast<UINT>(*item)))) : std::nullopt;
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
    const design::WindowDesign& design = formDesign();
    for (const std::string& name : controlsOf(command)) {
        for (const FocusStop stop : kFocusStops) {
            if (controlName(stop) != name) continue;
            const HWND button = control(stop);
            const bool hadFocus = GetFocus() == button;
            EnableWindow(button, enabled ? TRUE : FALSE);
            // A disabled button cannot keep the focus: it goes on to the next
            // control that can take it.
            if (hadFocus && !enabled) focusNear(stop);
        }
        for (const design::MenuEntry* item : design::menuEntries(design)) {
            if (item->name != name) continue;
            EnableMenuItem(m_menu, menuCommand(item->name), MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
            // An item of the menu bar itself is drawn again; a submenu's, when it opens.
            for (const design::MenuEntry& onTheBar : design.menu) {
                if (&onTheBar == item) DrawMenuBar(m_window);
            }
        }
    }
}

void TFormMain::setFocus(FocusStop stop) { SetFocus(control(stop)); }

void TFormMain::post(std::function<void()> job) { m_jobs.post(std::move(job)); }

void TFormMain::requestStop() {
    m_jobs.post([this] { m_core->stopRequested(); });
}

void TFormMain::closeWindow() {
    if (m_window != nullptr) DestroyWindow(m_window);
}

// Every message loop ends, those of the dialogs and boxes open included:
// each passes the quit message on to the one below it.
void TFormMain::endProgram() { PostQuitMessage(0); }

void TFormMain::openAddress(const std::string& address) {
    if (m_opener) m_opener(m_window, address);
}

void TFormMain::showAbout() { m_dialogs.showAbout(m_window); }

void TFormMain::showHelp() { m_dialogs.showHelp(m_window); }
