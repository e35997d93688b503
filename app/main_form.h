// The main window: three commands (Carrier, Message, Run), the previews of
// the carrier and of the result, and the status bar that reports on them.
// main_form.cpp builds the window and handles its keys, activation and
// closing; main_form_commands.cpp holds the commands and the codec
// operations they call.
#pragma once

#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <functional>

#include "app/dialogs.h"
#include "velmic/engine.h"

class QAction;
class QCloseEvent;
class QDialog;
class QFrame;
class QMenu;
class QPushButton;

namespace velmic {
class FileSystem;
class PreviewImage;
class StatusPanels;
class UrlOpener;
}  // namespace velmic

class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    // What Run does, by RunMode: set by the Carrier command from the last
    // carrier, clean or cryptic.
    static constexpr std::int32_t kEncryptMode = 0;  // hide the message in the carrier
    static constexpr std::int32_t kDecryptMode = 1;  // recover the carrier's hidden file

    // The panels of StatusBar1, by index.
    static constexpr int kCarrierDetailsPanel = 0;  // the carrier's size, state and dimensions
    static constexpr int kProcessStatusPanel = 1;   // how hiding or recovering goes
    static constexpr int kMessageDetailsPanel = 2;  // the size of the hidden or chosen message

    // applicationTitle captions the message and error boxes.
    TFormMain(velmic::Dialogs& dialogs, velmic::FileSystem& files, velmic::UrlOpener& opener,
              const QString& applicationTitle, QWidget* parent = nullptr);
    ~TFormMain() override;

    // The About and Help windows, created after this one.
    void attachWindows(QDialog& about, QDialog& help);

    // The working state, for whoever needs to look at it.
    std::int32_t runMode() const { return RunMode; }
    int previewBoxWidth() const { return PreviewBoxWidth; }
    int previewBoxHeight() const { return PreviewBoxHeight; }
    const QString& carrierFileName() const { return CarrierFileName; }
    const QString& messageFileName() const { return MessageFileName; }
    const QString& saveFileName() const { return SaveFileName; }

    // The codec operations the Run command calls; they report to the user.
    void EncryptFile(const QString& carrierName, const QString& messageName, const QString& saveName);
    void DecryptFile(const QString& carrierName, const QString& saveName);

public slots:
    void FormActivate();
    void BitBtnCarrierClick();
    void BitBtnMessageClick();
    void BitBtnRunClick();
    void Carrier1Click();
    void Message1Click();
    void Run1Click();
    void Exit1Click();
    void About1Click();
    void VelmicHelp1Click();
    void HomePage1Click();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void createMenu();
    void setUpKeyboard();
    QList<QWidget*> arrowStops() const;
    QAction* addMenuItem(QMenu* menu, const char* objectName, const char* caption);
    QAction* addSeparator(QMenu* menu, const char* objectName);
    void keepCheckMark(QAction* item, bool checked);

    // Runs a command; a failure raised inside it is shown in the error box.
    void guarded(const std::function<void()>& command);
    void showMessage(const QString& text);
    void setStatus(int panel, const QString& text);
    void setCarrierCommands(bool message, bool run);
    void refuseCarrier(const velmic::Outcome& outcome);
    void applyPreviewSize(std::int32_t bitmapWidth, std::int32_t bitmapHeight);
    // Runs a codec operation with "running..." shown once its files are
    // open; a failure is reported before the outcome is returned.
    velmic::Outcome runOperation(const std::function<velmic::Outcome(const velmic::ProgressCallback&)>& operation);

    velmic::Dialogs& m_dialogs;
    velmic::FileSystem& m_files;
    velmic::UrlOpener& m_opener;
    QString m_applicationTitle;
    QDialog* m_about = nullptr;
    QDialog* m_help = nullptr;
    bool m_activated = false;
    // A codec operation is under way: the window keeps painting, and is not
    // closed under it.
    bool m_running = false;

    // Working state of the run.
    std::int32_t RunMode = kEncryptMode;
    int PreviewBoxHeight = 0;
    int PreviewBoxWidth = 0;
    QString CarrierFileName;
    QString MessageFileName;
    QString SaveFileName;

    velmic::FileDialog OpenPictureDialog1;
    velmic::FileDialog OpenDialog1;
    velmic::FileDialog SavePictureDialog1;
    velmic::FileDialog SaveDialog1;

    QWidget* m_client = nullptr;
    QFrame* Panel1 = nullptr;
    QPushButton* BitBtnCarrier = nullptr;
    QPushButton* BitBtnMessage = nullptr;
    QPushButton* BitBtnRun = nullptr;
    QPushButton* BitBtnClose = nullptr;
    QFrame* Panel2 = nullptr;
    velmic::PreviewImage* Image1 = nullptr;
    velmic::PreviewImage* Image3 = nullptr;
    velmic::PreviewImage* Image2 = nullptr;
    velmic::StatusPanels* StatusBar1 = nullptr;
    QAction* Carrier1 = nullptr;
    QAction* Message1 = nullptr;
    QAction* Run1 = nullptr;
};
