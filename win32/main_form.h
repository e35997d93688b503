// The main window on the system's own controls: the buttons, previews,
// status bar and menu of the design, its keys, activation, closing and
// drops, and the services through which the window's rules
// (MainWindowCore) drive it. No rule of the commands lives here: each
// button, menu item, key and event is handed to the rules, which answer
// through the services.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "win32/dialogs.h"
#include "win32/window_jobs.h"
#include "window_core/main_window_core.h"
#include "window_core/picture_decoder.h"
#include "window_core/window_services.h"

namespace velmic {
class FileSystem;
}

class TFormMain : private velmic::WindowServices {
public:
    // Creates the window, shown; applicationTitle captions the message and
    // error boxes. Throws std::runtime_error when the system refuses it.
    TFormMain(velmic::Dialogs& dialogs, velmic::FileSystem& files, velmic::PictureDecoder& decoder,
              const std::string& applicationTitle);
    ~TFormMain() override;
    TFormMain(const TFormMain&) = delete;
    TFormMain& operator=(const TFormMain&) = delete;

    HWND handle() const { return m_window; }
    // Whether the window still exists: it is destroyed when it closes.
    bool open() const { return m_window != nullptr; }

    const velmic::MainWindowCore& core() const { return *m_core; }
    velmic::MainWindowCore& core() { return *m_core; }

private:
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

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
    void post(std::function<void()> job) override;
    void workEnded() override;
    void closeWindow() override;
    void openAddress(const std::string& address) override;
    void showAbout() override;
    void showHelp() override;

    velmic::Dialogs& m_dialogs;
    HWND m_window = nullptr;
    velmic::WindowJobs m_jobs;
    // Declared last, so destroyed first: no work outlives the window.
    std::unique_ptr<velmic::MainWindowCore> m_core;
};
