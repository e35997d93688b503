#include "win32/picture_preview.h"

#include <dlgs.h>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bitmap/picture_fit.h"
#include "files/system_file_system_windows.h"
#include "files/utf16.h"
#include "win32/opaque_pixels.h"
#include "win32/wic_picture_decoder.h"
#include "window_core/picture_loader.h"

namespace velmic {

namespace {

// Dialog units: the pane sits right of the dialog's own controls.
constexpr LONG kPaneLeft = 4;
constexpr LONG kPaneTop = 22;
constexpr LONG kPaneWidth = 100;
constexpr LONG kPaneHeight = 100;
constexpr LONG kMargin = 6;

// Posted to the pane when a picture was read; wParam: the selection's number.
constexpr UINT kPictureArrived = WM_APP + 1;

struct Request {
    std::string fileName;
    int width = 0;
    int height = 0;
    unsigned generation = 0;
};

}  // namespace

// What the pane and its reading thread share. The thread keeps it alive
// after the dialog has gone and ends once its read is done.
struct PreviewWork {
    std::mutex mutex;
    std::condition_variable wake;
    std::optional<Request> pending;
    std::optional<PreviewPixels> arrived;
    unsigned latest = 0;
    HWND pane = nullptr;
    bool stopped = false;
    bool running = false;
};

namespace {

PreviewPixels loadForPane(const std::string& fileName, int width, int height) {
    try {
        SystemFileSystem files;
        WicPictureDecoder decoder(files);
        return loadPicture(fileName, files, decoder, width, height, PreviewSizing::Proportions);
    } catch (const std::exception&) {
        // Not a picture the pane shows, or one that cannot be read: nothing.
        return {};
    }
}

void readPictures(std::shared_ptr<PreviewWork> work, PicturePreview::Reader reader) {
    std::unique_lock<std::mutex> lock(work->mutex);
    for (;;) {
        work->wake.wait(lock, [&] { return work->stopped || work->pending; });
        if (work->stopped) return;
        const Request request = std::move(*work->pending);
        work->pending.reset();
        lock.unlock();
        PreviewPixels picture = reader(request.fileName, request.width, request.height);
        lock.lock();
        if (work->stopped) return;
        if (request.generation != work->latest) continue;
        work->arrived = std::move(picture);
        PostMessageW(work->pane, kPictureArrived, request.generation, 0);
    }
}

}  // namespace

PicturePreview::PicturePreview() : PicturePreview(loadForPane) {}

PicturePreview::PicturePreview(Reader reader)
    : m_reader(std::move(reader)),
      m_template(WS_CHILD | WS_CLIPSIBLINGS | DS_3DLOOK | DS_CONTROL, kPaneLeft + kPaneWidth + kMargin,
                 kPaneTop + kPaneHeight + kMargin),
      m_work(std::make_shared<PreviewWork>()) {
    // The common dialog puts its own controls where stc32 is, grown to fit
    // them, and moves what is right of it by as much: the pane. stc32 is as
    // high as the pane reaches, so that the pane is not below it too.
    m_template.addControl(WS_CHILD, 0, {0, 0, 1, kPaneTop + kPaneHeight + kMargin}, stc32, 0x0082);
    m_template.addControl(WS_CHILD | WS_VISIBLE, WS_EX_STATICEDGE,
                          {kPaneLeft, kPaneTop, kPaneLeft + kPaneWidth, kPaneTop + kPaneHeight}, kPaneId, kPaneClass);
    WNDCLASSEXW paneClass{};
    paneClass.cbSize = sizeof paneClass;
    // The common dialog makes its child dialog's controls as its own module:
    // only a class every module sees is found.
    paneClass.style = CS_GLOBALCLASS;
    paneClass.lpfnWndProc = paneProcedure;
    paneClass.hInstance = GetModuleHandleW(nullptr);
    paneClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    paneClass.lpszClassName = kPaneClass;
    // Registered by the first preview; later ones find it there.
    RegisterClassExW(&paneClass);
}

PicturePreview::~PicturePreview() { detach(); }

FileDialogExtension PicturePreview::extension() { return {m_template.get(), hook, reinterpret_cast<LPARAM>(this)}; }

void PicturePreview::attach(HWND child) {
    m_pane = GetDlgItem(child, kPaneId);
    SetWindowLongPtrW(m_pane, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    std::lock_guard<std::mutex> lock(m_work->mutex);
    m_work->pane = m_pane;
    if (m_work->running) return;
    m_work->running = true;
    std::thread(readPictures, m_work, m_reader).detach();
}

void PicturePreview::detach() {
    if (m_pane != nullptr) SetWindowLongPtrW(m_pane, GWLP_USERDATA, 0);
    m_pane = nullptr;
    std::lock_guard<std::mutex> lock(m_work->mutex);
    // A read under way is not waited for: its thread drops the picture.
    m_work->stopped = true;
    m_work->pane = nullptr;
    m_work->wake.notify_all();
}

void PicturePreview::selectionChanged(HWND child) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const LRESULT needed = SendMessageW(GetParent(child), CDM_GETFILEPATH, static_cast<WPARAM>(path.size()),
                                            reinterpret_cast<LPARAM>(path.data()));
        if (needed <= 0) {
            path.clear();
            break;
        }
        if (static_cast<std::size_t>(needed) <= path.size()) {
            path.resize(wcsnlen(path.c_str(), path.size()));
            break;
        }
        path.assign(static_cast<std::size_t>(needed), L'\0');
    }
    m_fileName = path.empty() ? std::string() : utf8Of(path);
    m_shown = {};
    InvalidateRect(m_pane, nullptr, TRUE);
    requestPicture();
}

// The selected file's picture read for the pane as large as it is now; what
// the pane shows stays until it arrives.
void PicturePreview::requestPicture() {
    RECT area{};
    GetClientRect(m_pane, &area);
    m_requestedSize = {area.right, area.bottom};
    std::lock_guard<std::mutex> lock(m_work->mutex);
    ++m_work->latest;
    m_work->arrived.reset();
    m_work->pending.reset();
    if (!m_fileName.empty() && area.right > 0 && area.bottom > 0)
        m_work->pending = Request{m_fileName, area.right, area.bottom, m_work->latest};
    m_work->wake.notify_all();
}

void PicturePreview::takeArrivedPicture(unsigned generation) {
    {
        std::lock_guard<std::mutex> lock(m_work->mutex);
        if (generation != m_work->latest || !m_work->arrived) return;
        m_shown = std::move(*m_work->arrived);
        m_work->arrived.reset();
    }
    flattenOnto(m_shown, GetSysColor(COLOR_BTNFACE));
    InvalidateRect(m_pane, nullptr, TRUE);
}

// The system moves the pane as the dialog grows; its height follows the
// dialog's, and the picture is read again for the pane's new size.
void PicturePreview::fitPane(HWND child) {
    if (m_pane == nullptr) return;
    RECT dialog{};
    RECT pane{};
    GetClientRect(child, &dialog);
    GetWindowRect(m_pane, &pane);
    MapWindowPoints(nullptr, child, reinterpret_cast<POINT*>(&pane), 2);
    RECT margin{0, 0, kMargin, kMargin};
    MapDialogRect(child, &margin);
    const LONG height = std::max(pane.right - pane.left, dialog.bottom - pane.top - margin.bottom);
    SetWindowPos(m_pane, nullptr, 0, 0, pane.right - pane.left, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(m_pane, nullptr, TRUE);
    RECT area{};
    GetClientRect(m_pane, &area);
    if (!m_fileName.empty() && (area.right != m_requestedSize.cx || area.bottom != m_requestedSize.cy))
        requestPicture();
}

void PicturePreview::paint(HWND pane) {
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(pane, &paint);
    RECT area{};
    GetClientRect(pane, &area);
    FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
    const PictureFit drawn = fitInBox(m_shown.width, m_shown.height, static_cast<std::uint32_t>(area.right),
                                      static_cast<std::uint32_t>(area.bottom));
    if (drawn.width > 0 && drawn.height > 0) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = static_cast<LONG>(m_shown.width);
        info.bmiHeader.biHeight = -static_cast<LONG>(m_shown.height);
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        SetStretchBltMode(dc, HALFTONE);
        SetBrushOrgEx(dc, 0, 0, nullptr);
        StretchDIBits(dc, static_cast<int>(drawn.left), static_cast<int>(drawn.top), static_cast<int>(drawn.width),
                      static_cast<int>(drawn.height), 0, 0, static_cast<int>(m_shown.width),
                      static_cast<int>(m_shown.height), m_shown.pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    }
    EndPaint(pane, &paint);
}

UINT_PTR CALLBACK PicturePreview::hook(HWND child, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* preview = reinterpret_cast<PicturePreview*>(reinterpret_cast<const OPENFILENAMEW*>(lParam)->lCustData);
        SetWindowLongPtrW(child, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(preview));
        preview->attach(child);
        return TRUE;
    }
    placeFileDialog(child, message, lParam);
    auto* preview = reinterpret_cast<PicturePreview*>(GetWindowLongPtrW(child, GWLP_USERDATA));
    if (preview == nullptr) return 0;
    switch (message) {
    case WM_NOTIFY:
        if (reinterpret_cast<const NMHDR*>(lParam)->code == CDN_SELCHANGE) preview->selectionChanged(child);
        return 0;
    case WM_SIZE: preview->fitPane(child); return 0;
    case WM_DESTROY: preview->detach(); return 0;
    default: return 0;
    }
}

LRESULT CALLBACK PicturePreview::paneProcedure(HWND pane, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* preview = reinterpret_cast<PicturePreview*>(GetWindowLongPtrW(pane, GWLP_USERDATA));
    switch (message) {
    case WM_PAINT:
        if (preview == nullptr) break;
        preview->paint(pane);
        return 0;
    case WM_ERASEBKGND: return 1;
    case kPictureArrived:
        if (preview != nullptr) preview->takeArrivedPicture(static_cast<unsigned>(wParam));
        return 0;
    default: break;
    }
    return DefWindowProcW(pane, message, wParam, lParam);
}

}  // namespace velmic
