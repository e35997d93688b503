#include "win32/main_form.h"

#include <shellapi.h>

#include <stdexcept>

#include "velmic/utf16.h"

using namespace velmic;

namespace {

constexpr wchar_t kClassName[] = L"VelmicMainWindow";
constexpr int kClientWidth = 547;
constexpr int kClientHeight = 343;
constexpr DWORD kStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_BORDER;

void registerClass(HINSTANCE instance) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &DefWindowProcW;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    // Registered once per process; a second registration fails harmlessly.
    RegisterClassExW(&windowClass);
}

}  // namespace

TFormMain::TFormMain(Dialogs& dialogs, FileSystem& files, PictureDecoder& decoder, const std::string& applicationTitle)
    : m_dialogs(dialogs) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    registerClass(instance);
    m_window = CreateWindowExW(0, kClassName, L"Velmic", kStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    if (m_window == nullptr) throw std::runtime_error("The main window cannot be created");
    SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&windowProcedure));
    m_jobs.attach(m_window);
    m_core = std::make_unique<MainWindowCore>(static_cast<WindowServices&>(*this), files, decoder, applicationTitle);

    RECT frame{0, 0, kClientWidth, kClientHeight};
    AdjustWindowRectEx(&frame, kStyle, FALSE, 0);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    SetWindowPos(m_window, nullptr, area.left + (area.right - area.left - width) / 2,
                 area.top + (area.bottom - area.top - height) / 2, width, height, SWP_NOZORDER);
    ShowWindow(m_window, SW_SHOW);
}

TFormMain::~TFormMain() {
    m_core.reset();
    if (m_window != nullptr) DestroyWindow(m_window);
}

LRESULT CALLBACK TFormMain::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* form = reinterpret_cast<TFormMain*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (form == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    return form->handle(message, wParam, lParam);
}

LRESULT TFormMain::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND window = m_window;
    switch (message) {
    case WindowJobs::kMessage:
        m_jobs.runWaiting();
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && m_core) m_core->FormActivate();
        break;
    case WM_CLOSE:
        if (m_core->closeRequested()) DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        m_jobs.detach();
        m_window = nullptr;
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void TFormMain::setPanelText(Panel, const std::string&) {}
void TFormMain::setPanelToolTip(Panel, const std::string&) {}
void TFormMain::setPanelMark(Panel, PanelMark) {}
void TFormMain::setPanelProgress(Panel, std::optional<int>) {}

void TFormMain::showBox(const MessageBoxSetup& box) { m_dialogs.showBox(m_window, box); }

std::optional<std::string> TFormMain::runFileDialog(const FileDialogSetup& setup, const std::string& initialName) {
    return m_dialogs.runFileDialog(m_window, setup, initialName);
}

void TFormMain::showPreview(Preview, bool) {}
void TFormMain::sizePreview(Preview, const PreviewSize&) {}
void TFormMain::fillPreview(Preview, const PreviewPixels&) {}
PixelSize TFormMain::previewSize(Preview) const { return {257, 257}; }
double TFormMain::previewScale() const { return 1.0; }
void TFormMain::enableCommand(Command, bool) {}

void TFormMain::post(std::function<void()> job) { m_jobs.post(std::move(job)); }

void TFormMain::workEnded() {}

void TFormMain::closeWindow() {
    if (m_window != nullptr) DestroyWindow(m_window);
}

void TFormMain::openAddress(const std::string& address) {
    ShellExecuteW(m_window, L"open", utf16Text(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void TFormMain::showAbout() { m_dialogs.showAbout(m_window); }
void TFormMain::showHelp() { m_dialogs.showHelp(m_window); }
