// The Carrier, Message and Run commands of the main window.
#include <QPushButton>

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

namespace {

// Status panel 2 for a message of this many bytes, hidden or to be hidden.
QString messageSizeText(std::int64_t size) { return QString::fromUtf8(texts::kMessageSize).arg(size); }

}  // namespace

void TFormMain::BitBtnCarrierClick() {
    CarrierFileName = OpenPictureDialog1.run(m_dialogs).value_or(QString());
    if (CarrierFileName.isEmpty()) {
        setStatus(0, {});
        setCarrierCommands(false, false);
        return;
    }

    const std::string name = fileArgument(CarrierFileName);
    // Opened, probed and closed again before any box is shown or anything
    // is loaded from it. A header that cannot be read says nothing about
    // the carrier, and is refused as such.
    velmic::CarrierFileProbe probed = velmic::probeCarrierFile(m_files, name);
    if (probed.outcome.succeeded() && !probed.probe.IsBitmap)
        probed.outcome = velmic::Outcome::of(velmic::OutcomeKind::NotBitmap, name);
    if (!probed.outcome.succeeded()) return refuseCarrier(probed.outcome);
    const velmic::CarrierProbe& probe = probed.probe;

    const bool cryptic = probe.HiddenLength != 0;
    setStatus(2, cryptic ? messageSizeText(probe.HiddenLength) : QString::fromUtf8(texts::kNoMessage));
    velmic::PreviewImage* shown = cryptic ? Image3 : Image1;
    (cryptic ? Image1 : Image3)->hide();
    Image2->hide();
    shown->show();
    // A picture that cannot be loaded stops the command here: the previews
    // are already switched, the shown one keeps its previous picture.
    shown->setPicture(velmic::loadPicture(CarrierFileName));
    setCarrierCommands(!cryptic, true);
    RunMode = cryptic ? 1 : 0;

    applyPreviewSize(probe.Width, probe.Height);
    const std::int64_t size = m_files.measure(name);
    setStatus(0, QString::fromUtf8(texts::kCarrierSummary)
                     .arg(QString::number(size), QString::fromStdString(velmic::carrierStateName(probe.HiddenLength)),
                          QString::number(probe.Width), QString::number(probe.Height)));
}

void TFormMain::refuseCarrier(const velmic::Outcome& outcome) {
    setStatus(0, {});
    setCarrierCommands(false, false);
    showMessage(codecText(velmic::outcomeText(outcome)));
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
    setStatus(2, messageSizeText(m_files.measure(fileArgument(MessageFileName))));
}

void TFormMain::BitBtnRunClick() {
    // The output name is asked for first, whatever the checks below find.
    velmic::FileDialog& saveDialog = RunMode == 0 ? SavePictureDialog1 : SaveDialog1;
    SaveFileName = saveDialog.run(m_dialogs).value_or(QString());

    if (CarrierFileName.isEmpty()) return showMessage(QString::fromUtf8(texts::kCarrierNotReady));
    if (RunMode == 1) {
        if (SaveFileName.isEmpty()) return showMessage(QString::fromUtf8(texts::kMessageSaveNotReady));
        return DecryptFile(CarrierFileName, SaveFileName);
    }
    if (MessageFileName.isEmpty()) return showMessage(QString::fromUtf8(texts::kMessageNotReady));
    if (SaveFileName.isEmpty()) return showMessage(QString::fromUtf8(texts::kCarrierSaveNotReady));
    EncryptFile(CarrierFileName, MessageFileName, SaveFileName);
}
