// The main window: three commands (Carrier, Message, Run), the previews of
// the carrier and of the result, and the status bar that reports on them.
// main_form.cpp builds the window and handles its keys, activation,
// closing and the state of its work; main_form_commands.cpp holds the
// commands and the codec operations they call.
//
// Reading a carrier, hiding and recovering run on the worker's thread. Until
// the work a command started has ended, Carrier, Message and Run (buttons,
// menu items and keys) do nothing, though they keep their enabled states;
// Esc cancels a run, and closing the window cancels it and closes once the
// work has stopped.
//
// A file dropped on the window is taken as if a dialog had returned it: a
// .bmp by the Carrier command, any other file by the Message command while
// a clean carrier is loaded. Every other drop is refused.
#pragma once

#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "app/carrier_reading.h"
#include "app/dialogs.h"
#include "app/window_worker.h"
#include "velmic/engine.h"

class QAction;
class QCloseEvent;
class QDialog;
class QDropEvent;
class QFrame;
class QKeyEvent;
class QMenu;
class QPushButton;

namespace velmic {
class DefaultButtonFrame;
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
    // Each starts the work and returns; the reports follow when it ends.
    void EncryptFile(const QString& carrierName, const QString& messageName, const QString& saveName);
    void DecryptFile(const QString& carrierName, const QString& saveName);

    // Whether work a command started is still under way.
    bool working() const { return m_worker.busy(); }
    // Cancels the run under way, as Esc does; nothing else is cancelled.
    void cancelRun();
    // Runs then once no work is under way: at once, or when the work under
    // way has stopped, in place of the steps that would have followed it. A
    // run under way is cancelled first. The close box and Exit close the
    // window this way.
    void stopWorkThen(std::function<void()> then);

signals:
    // The work a command started has ended, with every step after it, and
    // the commands answer again.
    void workFinished();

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
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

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
    // The Carrier and Message commands from the moment their dialog returned.
    void takeCarrier(const QString& chosen);
    void takeMessage(const QString& chosen);
    void showCarrier(const velmic::CarrierReading& reading);
    void clearCarrierSummary();
    void showCarrierHints(const velmic::CarrierReading& reading);
    void showMessageHint(std::int64_t messageSize, bool chosenBefore);
    void refuseCarrier(const velmic::Outcome& outcome);
    void applyPreviewSize(std::int32_t bitmapWidth, std::int32_t bitmapHeight);

    // The command a drag of file would run now; accepts the drag for it, as
    // a copy, or refuses it.
    enum class DropCommand { Carrier, Message };
    std::optional<DropCommand> answerDrag(QDropEvent& event, const std::optional<QString>& file) const;

    // Runs work on the worker's thread; then, unless the window is being
    // closed, takes the next steps with what it came to. A failure raised in
    // either is shown in the error box.
    template <typename Result>
    void startWork(std::function<Result()> work, std::function<void(const Result&)> then);
    // Runs a codec operation on the worker's thread with "running..." and
    // its progress shown once its files are open. A failure or a cancel is
    // reported before then is called with the outcome.
    using Operation = std::function<velmic::Outcome(const velmic::ProgressCallback&)>;
    void startOperation(Operation operation, std::function<void(const velmic::Outcome&)> then);
    void showRunStarted();
    void showRunProgress(int permille);
    void showRunEnded(const velmic::Outcome& outcome);

    velmic::Dialogs& m_dialogs;
    velmic::FileSystem& m_files;
    velmic::UrlOpener& m_opener;
    QString m_applicationTitle;
    QDialog* m_about = nullptr;
    QDialog* m_help = nullptr;
    bool m_activated = false;
    // The codec operation under way has opened its files and begun.
    bool m_runStarted = false;
    // Set by stopWorkThen while work is under way.
    std::function<void()> m_afterWork;

    // Working state of the run.
    std::int32_t RunMode = kEncryptMode;
    int PreviewBoxHeight = 0;
    int PreviewBoxWidth = 0;
    QString CarrierFileName;
    QString MessageFileName;
    QString SaveFileName;

    // What the last carrier read told, for the hints and the save dialog:
    // the size of a clean one, in which a message is hidden...
    std::optional<std::int64_t> m_cleanCarrierSize;
    // ...and the name proposed for the file a cryptic one holds.
    QString m_recoveredFileName;
    // The file a drag over the window brings, looked at as it came in.
    std::optional<QString> m_draggedFile;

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
    // Destroyed with the members, before the widgets it watches.
    std::unique_ptr<velmic::DefaultButtonFrame> m_defaultButtonFrame;

    // Used only by the work, on the worker's thread.
    velmic::CarrierReader m_carrierReader;

    // Declared last, so destroyed first: no work outlives the window.
    velmic::WindowWorker m_worker;
};
