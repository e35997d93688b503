// The main window's state and rules, apart from any toolkit: the working
// state (carrier, message and output names, RunMode, the preview box), the
// enabled states of the commands, the Carrier, Message and Run commands
// with the codec operations Run calls, drops, and the work on the worker's
// thread with its progress, cancel and close. It drives the window through
// WindowServices; the face calls the handlers below from its buttons, menu
// items, keys and events, on the window's thread.
//
// Reading a carrier, hiding and recovering run on the worker's thread. Until
// the work a command started has ended, Carrier, Message and Run do nothing,
// though they keep their enabled states; cancelRun() stops a run, and
// closing cancels it and closes once the work has stopped.
//
// A dropped file is taken as if a dialog had returned it: a .bmp by the
// Carrier command, any other file by the Message command while a clean
// carrier is loaded. Every other drop is refused.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "codec/engine.h"
#include "window_core/carrier_reading.h"
#include "window_core/carrier_state.h"
#include "window_core/command_failure.h"
#include "window_core/file_dialog.h"
#include "window_core/preview_sizing.h"
#include "window_core/window_services.h"
#include "window_core/work_thread.h"
#include "windows/window_design.h"

namespace velmic {

class FileSystem;
class PictureDecoder;

class MainWindowCore {
public:
    // What Run does, by RunMode: set by the Carrier command from the last
    // carrier, clean or cryptic.
    static constexpr std::int32_t kEncryptMode = 0;  // hide the message in the carrier
    static constexpr std::int32_t kDecryptMode = 1;  // recover the carrier's hidden file

    // applicationTitle captions the message and error boxes.
    MainWindowCore(WindowServices& services, FileSystem& files, PictureDecoder& decoder, std::string applicationTitle);
    // Stops the work under way; no result comes back after.
    ~MainWindowCore();
    MainWindowCore(const MainWindowCore&) = delete;
    MainWindowCore& operator=(const MainWindowCore&) = delete;

    // The working state.
    std::int32_t runMode() const { return RunMode; }
    int previewBoxWidth() const { return PreviewBoxWidth; }
    int previewBoxHeight() const { return PreviewBoxHeight; }
    const std::string& carrierFileName() const { return CarrierFileName; }
    const std::string& messageFileName() const { return MessageFileName; }
    const std::string& saveFileName() const { return SaveFileName; }
    const CarrierState& carrier() const { return m_carrier; }
    bool commandEnabled(Command command) const { return m_carrier.enables(command); }

    // Runs the handler a button or menu item of the design names (its
    // action); Close, BitBtnClose's, closes the window as Exit1Click does.
    // Actions of the other windows do nothing here.
    void perform(design::Action action);

    // The window's first activation records the preview box from the
    // window and puts the focus on BitBtnCarrier; later ones change
    // nothing, for every other window of the program is modal, and coming
    // back from those does not count.
    void FormActivate();
    void BitBtnCarrierClick();
    void BitBtnMessageClick();
    void BitBtnRunClick();
    // The menu's: Carrier1Click, Message1Click and Run1Click run the
    // buttons' handlers, whose enabled states they share.
    void Carrier1Click();
    void Message1Click();
    void Run1Click();
    void Exit1Click();
    void HomePage1Click();
    void About1Click();
    void VelmicHelp1Click();

    // The codec operations the Run command calls; they report to the user.
    // Each starts the work and returns; the reports follow when it ends.
    void EncryptFile(const std::string& carrierName, const std::string& messageName, const std::string& saveName);
    void DecryptFile(const std::string& carrierName, const std::string& saveName);

    // Which of the items a drop brings the window takes: the one, when it
    // brings one alone and that one is a file (isFile, which the face
    // answers: no folder, nothing elsewhere); none otherwise.
    static std::optional<std::size_t> droppedItem(std::size_t count, const std::function<bool(std::size_t)>& isFile);
    // The command a dropped file would run now, if any.
    enum class DropCommand { Carrier, Message };
    std::optional<DropCommand> dropCommand(const std::string& fileName) const;
    // Runs it, as if its dialog had returned the file, which it then opens with.
    void drop(const std::string& fileName);

    // Whether work a command started is still under way.
    bool working() const { return m_worker.busy(); }
    // Cancels the run under way; nothing else is cancelled.
    void cancelRun();
    // Esc, anywhere in the window: cancels the run under way, if any, and
    // does nothing else.
    void escapePressed();
    // Runs then once no work is under way: at once, or when the work under
    // way has stopped, in place of the steps that would have followed it. A
    // run under way is cancelled first. Several requests while the work
    // stops all run, in the order they came. A stop request ends the
    // program this way.
    void stopWorkThen(std::function<void()> then);
    // The user asks to close the window: true when it may close now;
    // otherwise the work under way ends first, without a word (a run is
    // cancelled, reading a carrier is let finish), and then the window is
    // closed through the services.
    bool closeRequested();
    // A request from outside to stop (a termination signal, the console's
    // Ctrl-C): a run under way is cancelled, which leaves no output behind,
    // and once the work has stopped the program ends, whatever dialog or
    // box is open. No box is shown and no work started after that.
    void stopRequested();

private:
    // Runs a command; a failure raised inside it is shown in its box.
    void guarded(const std::function<void()>& command);
    void report(const Failure& failure);
    // A plain box with the text.
    void showMessage(const std::string& text);
    void setStatus(Panel panel, const std::string& text);
    // The carrier shown from now on, with the commands it enables.
    void setCarrier(CarrierState carrier);
    // The Carrier and Message commands from the moment their dialog returned.
    void takeCarrier(const std::string& chosen);
    void takeMessage(const std::string& chosen);
    void showCarrier(const CarrierReading& reading);
    void showCarrierPicture(const CarrierReading& reading, const CarrierState& carrier);
    // Panel 0 emptied with its hints, and no carrier.
    void forgetCarrier();
    void showCarrierHints(const CarrierReading& reading, const CarrierState& carrier);
    void showMessageHint(const CarrierState& carrier, std::int64_t messageSize, bool chosenBefore);
    void refuseCarrier(const Outcome& outcome);
    void applyPreviewSize(std::int32_t bitmapWidth, std::int32_t bitmapHeight);
    void loadResult(const std::string& saveName);

    // Runs work on the worker's thread; then, unless the window is being
    // closed, takes the next steps with what it came to. A failure raised in
    // either is shown in its box.
    template <typename Result>
    void startWork(std::function<Result()> work, std::function<void(const Result&)> then);
    // Runs a codec operation on the worker's thread with "running..." and
    // its progress shown once its files are open. A failure or a cancel is
    // reported before then is called with the outcome.
    using Operation = std::function<Outcome(const ProgressCallback&)>;
    void startOperation(Operation operation, std::function<void(const Outcome&)> then);
    void showRunStarted();
    void showRunProgress(int permille);
    void showRunEnded(const Outcome& outcome);

    WindowServices& m_services;
    FileSystem& m_files;
    PictureDecoder& m_decoder;
    std::string m_applicationTitle;
    bool m_activated = false;
    // The program is ending: nothing more is shown or started.
    bool m_ending = false;
    // The codec operation under way has opened its files and begun.
    bool m_runStarted = false;
    // Set by stopWorkThen while work is under way.
    std::function<void()> m_afterWork;

    // Working state of the run.
    std::int32_t RunMode = kEncryptMode;
    int PreviewBoxHeight = 0;
    int PreviewBoxWidth = 0;
    std::string CarrierFileName;
    std::string MessageFileName;
    std::string SaveFileName;
    CarrierState m_carrier;
    // The result preview's size and stretch, which its picture is read for:
    // the box, stretched, until a carrier's size is applied.
    std::optional<PreviewSize> m_resultSize;

    FileDialog OpenPictureDialog1;
    FileDialog OpenDialog1;
    FileDialog SavePictureDialog1;
    FileDialog SaveDialog1;

    // Used only by the work, on the worker's thread.
    CarrierReader m_carrierReader;

    // Declared last, so destroyed first: no work outlives the rules.
    WorkThread m_worker;
};

}  // namespace velmic
