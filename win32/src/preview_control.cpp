#include "win32/preview_control.h"

#include <stdexcept>
#include <utility>

#include "win32/opaque_pixels.h"

namespace velmic {
namespace {

constexpr wchar_t kClassName[] = L"VelmicPreview";

void registerClass(HINSTANCE instance, WNDPROC procedure) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    RegisterClassExW(&windowClass);
}

}  // namespace

PreviewControl::PreviewControl(HWND parent, int id) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    registerClass(instance, &procedure);
    m_window = CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    if (m_window == nullptr) throw std::runtime_error("A preview cannot be created");
    SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

PreviewControl::~PreviewControl() {
    if (IsWindow(m_window)) SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
}

void PreviewControl::setPicture(const PreviewPixels& pixels) {
    m_width = static_cast<int>(pixels.width);
    m_height = static_cast<int>(pixels.height);
    PreviewPixels opaque = pixels;
    flattenOnto(opaque, GetSysColor(COLOR_BTNFACE));
    m_pixels = std::move(opaque.pixels);
    InvalidateRect(m_window, nullptr, TRUE);
}

void PreviewControl::setStretch(bool stretch) {
    m_stretch = stretch;
    InvalidateRect(m_window, nullptr, TRUE);
}

void PreviewControl::setScale(UINT dpi) {
    m_dpi = dpi;
    InvalidateRect(m_window, nullptr, TRUE);
}

LRESULT CALLBACK PreviewControl::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto* control = reinterpret_cast<const PreviewControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (control != nullptr && message == WM_PAINT) {
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(window, &paint);
        control->paint(dc);
        EndPaint(window, &paint);
        return 0;
    }
    if (control != nullptr && message == WM_PRINTCLIENT) {
        RECT client;
        GetClientRect(window, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
        control->paint(reinterpret_cast<HDC>(wParam));
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void PreviewControl::paint(HDC dc) const {
    if (m_width == 0 || m_height == 0) return;
    RECT client;
    GetClientRect(m_window, &client);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = m_width;
    info.bmiHeader.biHeight = -m_height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;

    int left = 0, top = 0, width = client.right, height = client.bottom;
    if (!m_stretch) {
        // At its own size in logical pixels, centred: a picture larger than
        // the control shows its middle.
        width = MulDiv(m_width, static_cast<int>(m_dpi), 96);
        height = MulDiv(m_height, static_cast<int>(m_dpi), 96);
        left = (client.right - width) / 2;
        top = (client.bottom - height) / 2;
    }
    if (width == m_width && height == m_height) {
        SetDIBitsToDevice(dc, left, top, static_cast<DWORD>(m_width), static_cast<DWORD>(m_height), 0, 0, 0,
                          static_cast<UINT>(m_height), m_pixels.data(), &info, DIB_RGB_COLORS);
        return;
    }
    // Halftone averages the pixels a shrunken picture drops.
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchDIBits(dc, left, top, width, height, 0, 0, m_width, m_height, m_pixels.data(), &info, DIB_RGB_COLORS,
                  SRCCOPY);
}

}  // namespace velmic
