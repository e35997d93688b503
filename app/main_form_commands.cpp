// The Carrier, Message and Run commands of the main window, and the two
// codec operations Run calls. Every file is read and written on the worker's
// thread; the window takes each command's steps in their order as the
// results come back, and reports in the status bar, the previews and
// message boxes.
#include <QPushButton>

#include "app/carrier_hints.h"
#include "app/carrier_reading.h"
#include "app/codec_bridge.h"
#include "app/gui_error.h"
#include "app/main_form.h"
#include "app/picture_loader.h"
#include "app/preview_image.h"
#include "app/preview_sizing.h"
#include "app/status_panels.h"
#include "app/window_texts.h"
#include "velmic/carrier_probe.h"
#include "velmic/file_io.h"
#include "velmic/outcome.h"

namespace texts = velmic::texts;
using velmic::fileArgument;

namespace {

// The window replaces without asking, as a document editor saves: a file it
// replaces is flushed to the disk before it takes the old one's place.
constexpr velmic::Flush kSaveFlush = velmic::Flush::WhenReplacing;

// Status panel 2 for a message of this many bytes, hidden or to be hidden.
QString messageSizeText(std::int64_t size) { return QString::fromUtf8(texts::kMessageSize).arg(size); }

}  // namespace

void TFormMain::BitBtnCarrierClick() {
    if (working()) return;
    takeCarrier(OpenPictureDialog1.run(m_dialogs).value_or(QString()));
}

void TFormMain::takeCarrier(const QString& chosen) {
    CarrierFileName = chosen;
    if (CarrierFileName.isEmpty()) {
        clearCarrierSummary();
        setCarrierCommands(false, false);
        return;
    }
    startWork<velmic::CarrierReading>([&reader = m_carrierReader, &files = m_files, name = CarrierFileName,
                                       box = QSize(PreviewBoxWidth, PreviewBoxHeight),
                                       message = MessageFileName] { return reader.read(files, name, box, message); },
                                      [this](const velmic::CarrierReading& reading) { showCarrier(reading); });
}

void TFormMain::showCarrier(const velmic::CarrierReading& reading) {
    if (!reading.refusal.succeeded()) return refuseCarrier(reading.refusal);
    const velmic::CarrierProbe& probe = reading.probe();

    const bool cryptic = probe.HiddenLength != 0;
    setStatus(kMessageDetailsPanel,
              cryptic ? messageSizeText(probe.HiddenLength) : QString::fromUtf8(texts::kNoMessage));
    showCarrierHints(reading);
    velmic::PreviewImage* shown = cryptic ? Image3 : Image1;
    (cryptic ? Image1 : Image3)->hide();
    Image2->hide();
    shown->show();
    // A picture that cannot be loaded stops the command here: the previews
    // are already switched, the shown one keeps its previous picture.
    shown->setPicture(reading.picture.get());
    setCarrierCommands(!cryptic, true);
    RunMode = cryptic ? kDecryptMode : kEncryptMode;

    applyPreviewSize(probe.Width, probe.Height);
    setStatus(kCarrierDetailsPanel, QString::fromUtf8(texts::kCarrierSummary)
                                        .arg(QString::number(reading.report.size),
                                             QString::fromStdString(velmic::carrierStateName(probe.HiddenLength)),
                                             QString::number(probe.Width), QString::number(probe.Height)));
    const velmic::PanelHint carrier = velmic::carrierHint(reading.report);
    StatusBar1->setPanelToolTip(kCarrierDetailsPanel, carrier.toolTip);
    StatusBar1->setPanelWarning(kCarrierDetailsPanel, carrier.marked);
}

// Panel 2's hints, given with its text: what a cryptic carrier holds, or
// whether the message chosen before fits a clean one.
void TFormMain::showCarrierHints(const velmic::CarrierReading& reading) {
    const velmic::CarrierReport& report = reading.report;
    m_recoveredFileName.clear();
    m_cleanCarrierSize.reset();
    if (report.cryptic()) {
        StatusBar1->setPanelToolTip(kMessageDetailsPanel, velmic::hiddenFileHint(report, reading.hiddenType));
        StatusBar1->setPanelError(kMessageDetailsPanel, false);
        if (report.plausible) m_recoveredFileName = velmic::recoveredFilePath(CarrierFileName, reading.hiddenType);
        return;
    }
    m_cleanCarrierSize = report.size;
    showMessageHint(reading.messageSize.value_or(-1), true);
}

void TFormMain::showMessageHint(std::int64_t messageSize, bool chosenBefore) {
    velmic::PanelHint hint;
    if (m_cleanCarrierSize) hint = velmic::messageFitHint(*m_cleanCarrierSize, messageSize, chosenBefore);
    StatusBar1->setPanelToolTip(kMessageDetailsPanel, hint.toolTip);
    StatusBar1->setPanelError(kMessageDetailsPanel, hint.marked);
}

void TFormMain::refuseCarrier(const velmic::Outcome& outcome) {
    clearCarrierSummary();
    setCarrierCommands(false, false);
    showMessage(velmic::outcomeMessage(outcome));
}

// Panel 0 emptied, with its hints; no carrier is loaded.
void TFormMain::clearCarrierSummary() {
    setStatus(kCarrierDetailsPanel, {});
    StatusBar1->setPanelToolTip(kCarrierDetailsPanel, {});
    StatusBar1->setPanelWarning(kCarrierDetailsPanel, false);
    m_cleanCarrierSize.reset();
    m_recoveredFileName.clear();
}

void TFormMain::applyPreviewSize(std::int32_t bitmapWidth, std::int32_t bitmapHeight) {
    const auto size = velmic::sizePreview(bitmapWidth, bitmapHeight, PreviewBoxWidth, PreviewBoxHeight);
    if (!size) throw velmic::GuiError(QString::fromUtf8(texts::kDivisionByZero));
    // All three previews always share one size; each keeps its corner.
    for (velmic::PreviewImage* image : {Image1, Image2, Image3}) {
        image->resize(size->width, size->height);
        image->setStretch(size->stretch);
    }
}

void TFormMain::BitBtnMessageClick() {
    if (working()) return;
    takeMessage(OpenDialog1.run(m_dialogs).value_or(QString()));
}

void TFormMain::takeMessage(const QString& chosen) {
    MessageFileName = chosen;
    if (MessageFileName.isEmpty()) return;
    startWork<std::int64_t>([&files = m_files, name = fileArgument(MessageFileName)] { return files.measure(name); },
                            [this](std::int64_t size) {
                                setStatus(kMessageDetailsPanel, messageSizeText(size));
                                showMessageHint(size, false);
                            });
}

void TFormMain::BitBtnRunClick() {
    if (working()) return;
    // The output name is asked for first, whatever the checks below find.
    if (RunMode == kEncryptMode) {
        SaveFileName = SavePictureDialog1.run(m_dialogs).value_or(QString());
    } else {
        SaveFileName = SaveDialog1.run(m_dialogs, velmic::unusedPath(m_recoveredFileName, m_files)).value_or(QString());
    }

    if (CarrierFileName.isEmpty()) return showMessage(QString::fromUtf8(texts::kCarrierNotReady));
    if (RunMode == kDecryptMode) {
        if (SaveFileName.isEmpty()) return showMessage(QString::fromUtf8(texts::kMessageSaveNotReady));
        return DecryptFile(CarrierFileName, SaveFileName);
    }
    if (MessageFileName.isEmpty()) return showMessage(QString::fromUtf8(texts::kMessageNotReady));
    if (SaveFileName.isEmpty()) return showMessage(QString::fromUtf8(texts::kCarrierSaveNotReady));
    EncryptFile(CarrierFileName, MessageFileName, SaveFileName);
}

void TFormMain::EncryptFile(const QString& carrierName, const QString& messageName, const QString& saveName) {
    velmic::HideRequest request{fileArgument(carrierName), fileArgument(messageName), fileArgument(saveName)};
    request.flush = kSaveFlush;
    startOperation([&files = m_files, request](
                       const velmic::ProgressCallback& progress) { return velmic::hideFile(files, request, progress); },
                   [this, saveName](const velmic::Outcome& outcome) {
                       if (!outcome.succeeded()) return;
                       setStatus(kProcessStatusPanel, QString::fromUtf8(texts::kOk));
                       // The result is complete and in place even if it cannot be shown.
                       Image2->show();
                       // Read at the size the result preview is drawn, like the carrier's.
                       const QSize drawn =
                           Image2->stretch() ? Image2->size() : QSize(PreviewBoxWidth, PreviewBoxHeight);
                       startWork<QImage>(
                           [&files = m_files, saveName, drawn] { return velmic::loadPicture(saveName, files, drawn); },
                           [this, saveName](const QImage& picture) {
                               Image2->setPicture(picture);
                               showMessage(QString::fromUtf8(texts::kEncryptDone).arg(saveName));
                           });
                   });
}

void TFormMain::DecryptFile(const QString& carrierName, const QString& saveName) {
    velmic::RecoverRequest request{fileArgument(carrierName), fileArgument(saveName)};
    request.flush = kSaveFlush;
    startOperation(
        [&files = m_files, request](const velmic::ProgressCallback& progress) {
            return velmic::recoverFile(files, request, progress);
        },
        [this, saveName](const velmic::Outcome& outcome) {
            // Nothing hidden: the empty output is all there is to it, without a word.
            if (outcome.kind != velmic::OutcomeKind::Done && outcome.kind != velmic::OutcomeKind::DoneUnflushed) return;
            setStatus(kProcessStatusPanel, QString::fromUtf8(texts::kOk));
            showMessage(QString::fromUtf8(texts::kDecryptDone).arg(saveName));
        });
}

template <typename Result>
void TFormMain::startWork(std::function<Result()> work, std::function<void(const Result&)> then) {
    m_worker.start<Result>(std::move(work), [this, then = std::move(then)](const velmic::Settled<Result>& settled) {
        // The window is being closed: the steps that would have followed
        // make way for that.
        if (m_afterWork) return std::exchange(m_afterWork, nullptr)();
        guarded([&] { then(settled.get()); });
    });
}

void TFormMain::startOperation(Operation operation, std::function<void(const velmic::Outcome&)> then) {
    m_runStarted = false;
    startWork<velmic::Outcome>(
        [operation = std::move(operation), progress = m_worker.progressReporter()] { return operation(progress); },
        [this, then = std::move(then)](const velmic::Outcome& outcome) {
            showRunEnded(outcome);
            then(outcome);
        });
}

void TFormMain::showRunStarted() {
    m_runStarted = true;
    setStatus(kProcessStatusPanel, QString::fromUtf8(texts::kRunning));
    StatusBar1->setPanelProgress(kProcessStatusPanel, 0);
}

void TFormMain::showRunProgress(int permille) {
    if (m_runStarted) StatusBar1->setPanelProgress(kProcessStatusPanel, permille);
}

// A failure before the files were open leaves panel 1 as it was.
void TFormMain::showRunEnded(const velmic::Outcome& outcome) {
    StatusBar1->clearPanelProgress(kProcessStatusPanel);
    if (outcome.kind == velmic::OutcomeKind::Cancelled) {
        setStatus(kProcessStatusPanel, QString::fromUtf8(texts::kCancelled));
        return;
    }
    if (outcome.succeeded()) return;
    if (m_runStarted) setStatus(kProcessStatusPanel, QString::fromUtf8(texts::kFailed));
    showMessage(velmic::outcomeMessage(outcome));
}
