// The main window as the page shows it: the services through which the
// window's rules (MainWindowCore) drive the page, and the page's events
// handed to the rules. The page draws (page.js) and holds no rule.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "browser_file_system.h"
#include "browser_picture_decoder.h"
#include "window_core/focus_order.h"
#include "window_core/main_window_core.h"
#include "window_core/window_services.h"
#include "windows/info_window_core.h"

namespace velmic {

class TFormMain final : private WindowServices {
public:
    // scale: device pixels per CSS pixel where the page draws the previews.
    explicit TFormMain(double scale);
    ~TFormMain() override;
    TFormMain(const TFormMain&) = delete;
    TFormMain& operator=(const TFormMain&) = delete;

    // An event of the page: a control or menu item of the design's name
    // pressed, or a key ("Escape"), or the window's first activation; in
    // the About and Help windows, "FormAbout:Button1" pressed, and
    // "FormAbout:MouseMove:Label1" the mouse moved over a control (or over
    // the background: no name).
    void handle(const std::string& event);
    // The jobs posted to the window.
    void runPosted();
    // Files dropped on the window: the first, by the page's number for it,
    // and how many. Taken as if a dialog had returned it, when the rules
    // would take it now.
    void drop(int first, int count);
    void setScale(double scale) { m_scale = scale; }

private:
    void setPanelText(Panel panel, const std::string& text) override;
    void setPanelToolTip(Panel panel, const std::string& text) override;
    void setPanelMark(Panel panel, PanelMark mark) override;
    void setPanelProgress(Panel panel, std::optional<int> permille) override;
    void showBox(const MessageBoxSetup& box) override;
    std::optional<std::string> runFileDialog(const FileDialogSetup& setup, const std::string& initialName) override;
    void showPreview(Preview preview, bool shown) override;
    void sizePreview(Preview preview, const PreviewSize& size) override;
    void fillPreview(Preview preview, const PreviewPixels& pixels) override;
    PixelSize previewSize(Preview preview) const override;
    double previewScale() const override { return m_scale; }
    void enableCommand(Command command, bool enabled) override;
    void setFocus(FocusStop control) override;
    void post(std::function<void()> job) override;
    void closeWindow() override;
    void endProgram() override;
    void openAddress(const std::string& address) override;
    void showAbout() override;
    void showHelp() override;

    // An About or Help window as the page shows it: its rules drive it
    // through the page.
    class InfoWindow final : private InfoWindowServices {
    public:
        explicit InfoWindow(const design::WindowDesign& design) : m_design(design), m_core(design, *this) {}
        const std::string& name() const { return m_design.name; }
        // The control of that design name pressed or clicked.
        void press(const std::string& control);
        InfoWindowCore& core() { return m_core; }

    private:
        void closeWindow() override;
        void openAddress(const std::string& address) override;
        void setLabelColour(const std::string& name, const design::Colour& colour) override;

        const design::WindowDesign& m_design;
        InfoWindowCore m_core;
    };
    bool handleInfoWindowEvent(const std::string& event);

    // Whether the control can take the focus now: enabled (and shown).
    bool canTakeFocus(FocusStop stop) const;
    void moveFocus(const std::string& key, FocusStop at);
    // Tells the page when work begins and ends, which it shows by its
    // pointer.
    void reportWork();

    double m_scale;
    // Each preview's size as the page lays it out: the design's until the
    // rules size them.
    PixelSize m_previewSizes[3];
    std::deque<std::function<void()>> m_posted;
    bool m_workShown = false;
    InfoWindow m_about;
    InfoWindow m_help;
    BrowserFileSystem m_files;
    BrowserPictureDecoder m_decoder{m_files};
    // Declared last, so destroyed first: it stops the work that reports here.
    std::unique_ptr<MainWindowCore> m_core;
};

}  // namespace velmic
