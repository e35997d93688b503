// The main window on the system's own controls: the design's buttons,
// previews, status bar and menu, built by walking it, its keys, activation,
// closing and drops, and the services through which the window's rules
// (MainWindowCore) drive it. No rule of the commands lives here: each
// button, menu item, key and event is handed to the rules, which answer
// through the services.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "win32/dialogs.h"
#include "win32/info_window.h"
#include "win32/preview_control.h"
#include "win32/status_panels.h"
#include "win32/window_jobs.h"
#include "window_core/focus_order.h"
#include "window_core/main_window_core.h"
#include "window_core/picture_decoder.h"
#include "window_core/window_services.h"
#include "windows/window_design.h"

namespace velmic {
class FileSystem;
}  // namespace velmic

class TFormMain : private velmic::WindowServices {
public:
    // Creates the window, shown and centred on its monitor, as the other windows are.
    // opener opens the home page; programIcon gives the program icon at a
    // size in pixels (a new icon the window destroys, nullptr for none), the
    // window's icon and Image3's first picture; applicationTitle captions
    // the message and error boxes. Throws std::runtime_error when the
    // system refuses a part of it.
    TFormMain(velmic::Dialogs& dialogs, velmic::FileSystem& files, velmic::PictureDecoder& decoder,
              velmic::LinkOpener opener, HICON (*programIcon)(int size), const std::string& applicationTitle);
    ~TFormMain() override;
    TFormMain(const TFormMain&) = delete;
    TFormMain& operator=(const TFormMain&) = delete;

    HWND handle() const { return m_window; }
    // Whether the window still exists: it is destroyed when it closes.
    bool open() const { return m_window != nullptr; }

    const velmic::MainWindowCore& core() const { return *m_core; }
    velmic::MainWindowCore& core() { return *m_core; }
    // A request from outside to stop, heard on any thread: the rules act on
    // it on the window's thread, inside a dialog's or box's own loop too.
    void requestStop();

    // Each control's id is kFirstControlId and its place in the design.
    static constexpr int kFirstControlId = 201;
    static int controlId(std::string_view name);

    // The parts, for the tests that look at them.
    HWND control(std::string_view name) const;
    HWND control(velmic::FocusStop stop) const;
    const velmic::PreviewControl& preview(velmic::Preview preview) const;
    const velmic::StatusPanels& statusBar() const { return *m_statusBar; }
    UINT dpi() const { return m_dpi; }

private:
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK controlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR stop,
                                             DWORD_PTR self);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    // The design's controls, each with its id.
    void createControls();
    HWND createControl(const velmic::design::ControlDesign& design, int id);
    // The window's icons at the sizes the DPI asks for.
    void setIcons();
    void releaseIconsAndFont();
    // Lays the controls out and sizes the window for the DPI; the window
    // keeps its top-left corner unless it is centred.
    void layOut(UINT dpi, bool centre, std::optional<POINT> topLeft = std::nullopt);
    void placeControls();

    void command(UINT id, HWND from);
    void activated();
    void endSession();
    // Keys on a control that holds the focus; false: not the window's.
    bool key(velmic::FocusStop at, WPARAM key);
    void focusChanged(velmic::FocusStop now);
    bool canTakeFocus(velmic::FocusStop stop) const;
    // Focuses the control, or the next one after it that can take the focus.
    void focusNear(velmic::FocusStop stop);
    void press(velmic::FocusStop button);
    // Presses the button whose caption marks the key (Alt with it); false: none does.
    bool pressAccessKey(WPARAM key);
    void drawButton(const DRAWITEMSTRUCT& item) const;
    void dropped(HDROP drop);

    // The services the rules drive the window through.
    void setPanelText(velmic::Panel panel, const std::string& text) override;
    void setPanelToolTip(velmic::Panel panel, const std::string& text) override;
    void setPanelMark(velmic::Panel panel, velmic::PanelMark mark) override;
    void setPanelProgress(velmic::Panel panel, std::optional<int> permille) override;
    void showBox(const velmic::MessageBoxSetup& box) override;
    std::optional<std::string> runFileDialog(const velmic::FileDialogSetup& setup,
                                             const std::string& initialName) override;
    void showPreview(velmic::Preview preview, bool shown) override;
    void sizePreview(velmic::Preview preview, const velmic::PreviewSize& size) override;
    void fillPreview(velmic::Preview preview, const velmic::PreviewPixels& pixels) override;
    velmic::PixelSize previewSize(velmic::Preview preview) const override;
    double previewScale() const override;
    void enableCommand(velmic::Command command, bool enabled) override;
    void setFocus(velmic::FocusStop control) override;
    void post(std::function<void()> job) override;
    void closeWindow() override;
    void endProgram() override;
    void openAddress(const std::string& address) override;
    void showAbout() override;
    void showHelp() override;

    velmic::Dialogs& m_dialogs;
    velmic::LinkOpener m_opener;
    HICON (*m_programIcon)(int size);
    HICON m_bigIcon = nullptr;
    HICON m_smallIcon = nullptr;
    std::string m_title;
    HWND m_window = nullptr;
    HMENU m_menu = nullptr;
    UINT m_dpi = 96;
    // The window's outer size for its client area at that DPI.
    SIZE m_frameSize{};
    HFONT m_font = nullptr;
    // Once the window has been made whole, its end ends the program's loop.
    bool m_quitWhenDestroyed = false;
    // The control that last held the focus in this window: Enter's button
    // follows it, and the focus goes back to it when the window is active
    // again.
    velmic::FocusStop m_focus = velmic::FocusStop::BitBtnCarrier;

    // By their places in the design.
    std::vector<HWND> m_controls;
    // By velmic::Preview.
    std::array<std::unique_ptr<velmic::PreviewControl>, 3> m_previews;
    std::unique_ptr<velmic::StatusPanels> m_statusBar;
    // The previews' sizes in logical pixels, as the rules set them.
    std::array<velmic::PixelSize, 3> m_previewSizes{};

    velmic::WindowJobs m_jobs;
    // Declared last, so destroyed first: no work outlives the window.
    std::unique_ptr<velmic::MainWindowCore> m_core;
};
