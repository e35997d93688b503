// The Carrier, Message and Run commands of the main window, and the two
// codec operations Run calls: the codec does the work, the window reports it
// in the status bar, the previews and message boxes.
#include <QCoreApplication>
#include <QPushButton>
#include <QScopedValueRollback>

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

// Status panel 2 for a message of this many bytes, hidden or to be hidden.
QString messageSizeText(std::int64_t size) { return QString::fromUtf8(texts::kMessageSize).arg(size); }

}  // namespace

void TFormMain::BitBtnCarrierClick() {
    CarrierFileName = OpenPictureDialog1.run(m_dialogs).value_or(QString());
    if (CarrierFileName.isEmpty()) {
        setStatus(kCarrierDetailsPanel, {});
        setCarrierCommands(false, false);
        return;
    }

    const std::string name = fileArgument(CarrierFileName);
    // Opened, probed and closed again before any box is shown or anything
    // is loaded from it. A header that cannot be read says nothing about
    // the carrier, and is refused as such.
    const velmic::CarrierFileProbe probed = velmic::probeCarrierFile(m_files, name);
    if (!probed.outcome.succeeded()) return refuseCarrier(probed.outcome);
    const velmic::CarrierProbe& probe = probed.report.probe;

    const bool cryptic = probe.HiddenLength != 0;
    setStatus(kMessageDetailsPanel,
              cryptic ? messageSizeText(probe.HiddenLength) : QString::fromUtf8(texts::kNoMessage));
    velmic::PreviewImage* shown = cryptic ? Image3 : Image1;
    (cryptic ? Image1 : Image3)->hide();
    Image2->hide();
    shown->show();
    // A picture that cannot be loaded stops the command here: the previews
    // are already switched, the shown one keeps its previous picture.
    shown->setPicture(velmic::loadPicture(CarrierFileName));
    setCarrierCommands(!cryptic, true);
    RunMode = cryptic ? kDecryptMode : kEncryptMode;

    applyPreviewSize(probe.Width, probe.Height);
    const std::int64_t size = m_files.measure(name);
    setStatus(kCarrierDetailsPanel,
              QString::fromUtf8(texts::kCarrierSummary)
                  .arg(QString::number(size), QString::fromStdString(velmic::carrierStateName(probe.HiddenLength)),
                       QString::number(probe.Width), QString::number(probe.Height)));
}

void TFormMain::refuseCarrier(const velmic::Outcome& outcome) {
    setStatus(kCarrierDetailsPanel, {});
    setCarrierCommands(false, false);
    showMessage(velmic::outcomeMessage(outcome));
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
    MessageFileName = OpenDialog1.run(m_dialogs).value_or(QString());
    if (MessageFileName.isEmpty()) return;
    setStatus(kMessageDetailsPanel, messageSizeText(m_files.measure(fileArgument(MessageFileName))));
}

void TFormMain::BitBtnRunClick() {
    // The output name is asked for first, whatever the checks below find.
    velmic::FileDialog& saveDialog = RunMode == kEncryptMode ? SavePictureDialog1 : SaveDialog1;
    SaveFileName = saveDialog.run(m_dialogs).value_or(QString());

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
    const velmic::HideRequest request{fileArgument(carrierName), fileArgument(messageName), fileArgument(saveName)};
    const velmic::Outcome outcome = runOperation(
        [&](const velmic::ProgressCallback& progress) { return velmic::hideFile(m_files, request, progress); });
    if (!outcome.succeeded()) return;
    setStatus(kProcessStatusPanel, QString::fromUtf8(texts::kOk));
    // The result is complete and in place even if it cannot be shown.
    Image2->show();
    Image2->setPicture(velmic::loadPicture(saveName));
    showMessage(QString::fromUtf8(texts::kEncryptDone).arg(saveName));
}

void TFormMain::DecryptFile(const QString& carrierName, const QString& saveName) {
    const velmic::RecoverRequest request{fileArgument(carrierName), fileArgument(saveName)};
    const velmic::Outcome outcome = runOperation(
        [&](const velmic::ProgressCallback& progress) { return velmic::recoverFile(m_files, request, progress); });
    // Nothing hidden: the empty output is all there is to it, without a word.
    if (outcome.kind != velmic::OutcomeKind::Done) return;
    setStatus(kProcessStatusPanel, QString::fromUtf8(texts::kOk));
    showMessage(QString::fromUtf8(texts::kDecryptDone).arg(saveName));
}

velmic::Outcome TFormMain::runOperation(
    const std::function<velmic::Outcome(const velmic::ProgressCallback&)>& operation) {
    bool started = false;
    const velmic::ProgressCallback progress = [this, &started](std::int64_t, std::int64_t) {
        if (!started) {
            started = true;
            setStatus(kProcessStatusPanel, QString::fromUtf8(texts::kRunning));
            // Seen before the work starts, not when it is over.
            StatusBar1->repaint();
        } else {
            // Keep the window painted during a long run; input waits.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        return true;
    };
    velmic::Outcome outcome;
    {
        const QScopedValueRollback<bool> busy(m_running, true);
        outcome = operation(progress);
    }
    if (!outcome.succeeded()) {
        if (started) setStatus(kProcessStatusPanel, QString::fromUtf8(texts::kFailed));
        showMessage(velmic::outcomeMessage(outcome));
    }
    return outcome;
}
