// The main window as Qt shows it: the design's buttons, previews, status
// bar and menu, built by walking it, its keys, activation, closing and
// drops, and the services through which the window's rules
// (MainWindowCore) drive it. No rule of the commands lives here: each
// button, menu item, key and event is handed to the rules, which answer
// through the services.
#pragma once

#include <QHash>
#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "app/dialogs.h"
#include "app/qt_picture_decoder.h"
#include "window_core/main_window_core.h"
#include "window_core/window_services.h"
#include "windows/window_design.h"

class QAction;
class QCloseEvent;
class QDialog;
class QDropEvent;
class QKeyEvent;
class QPushButton;

namespace velmic {
class DefaultButtonFrame;
class FileSystem;
class PreviewImage;
class StatusPanels;
class UrlOpener;
}  // namespace velmic

class TFormMain : public QMainWindow, private velmic::WindowServices {
    Q_OBJECT
public:
    // applicationTitle captions the message and error boxes.
    TFormMain(velmic::Dialogs& dialogs, velmic::FileSystem& files, velmic::UrlOpener& opener,
              const QString& applicationTitle, QWidget* parent = nullptr);
    ~TFormMain() override;

    // The About and Help windows, created after this one.
    void attachWindows(QDialog& about, QDialog& help);

    // The window's rules and working state.
    const velmic::MainWindowCore& core() const { return *m_core; }
    velmic::MainWindowCore& core() { return *m_core; }

    // Whether work a command started is still under way.
    bool working() const { return m_core->working(); }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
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

    // The design's controls and menu, each under its design name.
    void createControls();
    QWidget* createControl(const velmic::design::ControlDesign& design);
    void createMenu();
    void addMenuEntries(QWidget* menu, const std::vector<velmic::design::MenuEntry>& entries);
    void setUpKeyboard();

    QWidget* control(const std::string& name) const;
    QWidget* control(velmic::FocusStop stop) const;
    velmic::PreviewImage* image(velmic::Preview preview) const;
    velmic::StatusPanels* statusBar() const;
    QList<QWidget*> arrowStops() const;
    // The button Enter presses while focus has the focus.
    QPushButton* enterButton(QWidget* focus) const;

    // Accepts a drag of the file, as a copy, when the rules would take it
    // now; refuses it otherwise.
    bool answerDrag(QDropEvent& event, const std::optional<QString>& file) const;

    velmic::Dialogs& m_dialogs;
    velmic::UrlOpener& m_opener;
    QDialog* m_about = nullptr;
    QDialog* m_help = nullptr;
    // The file a drag over the window brings, looked at as it came in.
    std::optional<QString> m_draggedFile;

    QWidget* m_client = nullptr;
    QHash<QString, QWidget*> m_controls;
    QHash<QString, QAction*> m_items;
    // Destroyed with the members, before the widgets it watches.
    std::unique_ptr<velmic::DefaultButtonFrame> m_defaultButtonFrame;

    // Reads icons and embedded pictures on the worker's thread.
    velmic::QtPictureDecoder m_decoder;
    // Declared last, so destroyed first: no work outlives the window.
    std::unique_ptr<velmic::MainWindowCore> m_core;
};
