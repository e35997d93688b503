// The Carrier, Message and Run commands of the main window, and the two
// codec operations Run calls. Every file is read and written on the worker's
// thread; the rules take each command's steps in their order as the results
// come back, and report in the status bar, the previews and message boxes.
#include "codec/carrier_probe.h"
#include "codec/outcome.h"
#include "codec/text_template.h"
#include "files/file_io.h"
#include "window_core/carrier_hints.h"
#include "window_core/command_failure.h"
#include "window_core/main_window_core.h"
#include "window_core/picture_loader.h"
#include "window_core/window_texts.h"

namespace velmic {
namespace {

// The window replaces a file its save dialog has asked about, as a document
// editor saves: a file it replaces is flushed to the disk before it takes the
// old one's place.
constexpr Flush kSaveFlush = Flush::WhenReplacing;

// Status panel 2 for a message of this many bytes, hidden or to be hidden.
std::string messageSizeText(std::int64_t size) { return fillIn(texts::kMessageSize, {std::to_string(size)}); }

}  // namespace

void MainWindowCore::BitBtnCarrierClick() {
    if (working()) return;
    guarded([this] { takeCarrier(OpenPictureDialog1.run(m_services).value_or(std::string())); });
}

void MainWindowCore::takeCarrier(const std::string& chosen) {
    CarrierFileName = chosen;
    if (CarrierFileName.empty()) return forgetCarrier();
    startWork<CarrierReading>(
        [&reader = m_carrierReader, &files = m_files, &decoder = m_decoder, name = CarrierFileName,
         box = PixelSize{PreviewBoxWidth, PreviewBoxHeight}, scale = m_services.previewScale(),
         message = MessageFileName] { return reader.read(files, decoder, name, box, scale, message); },
        [this](const CarrierReading& reading) { showCarrier(reading); });
}

void MainWindowCore::showCarrier(const CarrierReading& reading) {
    if (!reading.refusal.succeeded()) return refuseCarrier(reading.refusal);
    const CarrierProbe& probe = reading.probe();
    const CarrierReport& report = reading.report;
    // What a cryptic carrier holds can be saved beside it, once its length is plausible.
    const CarrierState carrier =
        report.cryptic()
            ? CarrierState::cryptic(report.plausible ? recoveredFilePath(CarrierFileName, reading.hiddenType) : "")
            : CarrierState::clean(report.size);
    const bool cryptic = carrier.kind() == CarrierState::Kind::Cryptic;

    setStatus(Panel::MessageDetails, cryptic ? messageSizeText(probe.HiddenLength) : texts::kNoMessage);
    showCarrierHints(reading, carrier);
    const Preview shown = cryptic ? Preview::Image3 : Preview::Image1;
    m_services.showPreview(cryptic ? Preview::Image1 : Preview::Image3, false);
    m_services.showPreview(Preview::Image2, false);
    m_services.showPreview(shown, true);
    showCarrierPicture(reading, carrier);

    setStatus(Panel::CarrierDetails,
              fillIn(texts::kCarrierSummary, {std::to_string(report.size), report.state(), std::to_string(probe.Width),
                                              std::to_string(probe.Height)}));
    const PanelHint hint = carrierHint(report);
    m_services.setPanelToolTip(Panel::CarrierDetails, hint.toolTip);
    m_services.setPanelMark(Panel::CarrierDetails, hint.marked ? PanelMark::Warning : PanelMark::None);
}

// The picture, the commands for it and the previews' size. A picture that
// cannot be loaded or sized stops the command: the preview just shown is
// then empty, and no command works on a carrier the window does not show.
void MainWindowCore::showCarrierPicture(const CarrierReading& reading, const CarrierState& carrier) {
    const CarrierProbe& probe = reading.probe();
    const bool cryptic = carrier.kind() == CarrierState::Kind::Cryptic;
    const Preview shown = cryptic ? Preview::Image3 : Preview::Image1;
    try {
        m_services.fillPreview(shown, reading.picture.get());
        setCarrier(carrier);
        RunMode = cryptic ? kDecryptMode : kEncryptMode;
        applyPreviewSize(probe.Width, probe.Height);
    } catch (const std::exception&) {
        m_services.fillPreview(shown, {});
        forgetCarrier();
        m_services.setPanelToolTip(Panel::MessageDetails, {});
        m_services.setPanelMark(Panel::MessageDetails, PanelMark::None);
        throw;
    }
}

// Panel 2's hints, given with its text: what a cryptic carrier holds, or
// whether the message chosen before fits a clean one.
void MainWindowCore::showCarrierHints(const CarrierReading& reading, const CarrierState& carrier) {
    if (carrier.kind() == CarrierState::Kind::Cryptic) {
        m_services.setPanelToolTip(Panel::MessageDetails, hiddenFileHint(reading.report, reading.hiddenType));
        m_services.setPanelMark(Panel::MessageDetails, PanelMark::None);
        return;
    }
    showMessageHint(carrier, reading.messageSize.value_or(-1), true);
}

void MainWindowCore::showMessageHint(const CarrierState& carrier, std::int64_t messageSize, bool chosenBefore) {
    PanelHint hint;
    if (carrier.kind() == CarrierState::Kind::Clean)
        hint = messageFitHint(carrier.cleanSize(), messageSize, chosenBefore);
    m_services.setPanelToolTip(Panel::MessageDetails, hint.toolTip);
    m_services.setPanelMark(Panel::MessageDetails, hint.marked ? PanelMark::Error : PanelMark::None);
}

void MainWindowCore::refuseCarrier(const Outcome& outcome) {
    forgetCarrier();
    report(failureOf(outcome));
}

void MainWindowCore::forgetCarrier() {
    setStatus(Panel::CarrierDetails, {});
    m_services.setPanelToolTip(Panel::CarrierDetails, {});
    m_services.setPanelMark(Panel::CarrierDetails, PanelMark::None);
    setCarrier(CarrierState::none());
}

void MainWindowCore::applyPreviewSize(std::int32_t bitmapWidth, std::int32_t bitmapHeight) {
    const auto size = sizePreview(bitmapWidth, bitmapHeight, PreviewBoxWidth, PreviewBoxHeight);
    if (!size) throw CommandFailure(texts::kDivisionByZero);
    // All three previews always share one size; each keeps its corner.
    for (const Preview preview : {Preview::Image1, Preview::Image2, Preview::Image3})
        m_services.sizePreview(preview, *size);
    m_resultSize = *size;
}

void MainWindowCore::BitBtnMessageClick() {
    if (working()) return;
    guarded([this] { takeMessage(OpenDialog1.run(m_services).value_or(std::string())); });
}

void MainWindowCore::takeMessage(const std::string& chosen) {
    MessageFileName = chosen;
    if (MessageFileName.empty()) return;
    startWork<std::int64_t>([&files = m_files, name = MessageFileName] { return files.measure(name); },
                            [this](std::int64_t size) {
                                setStatus(Panel::MessageDetails, messageSizeText(size));
                                showMessageHint(m_carrier, size, false);
                            });
}

void MainWindowCore::BitBtnRunClick() {
    if (working()) return;
    guarded([this] {
        // The output name is asked for first, whatever the checks below find.
        if (RunMode == kEncryptMode) {
            SaveFileName = SavePictureDialog1.run(m_services).value_or(std::string());
        } else {
            SaveFileName =
                SaveDialog1.run(m_services, unusedPath(m_carrier.recoveredFileName(), m_files)).value_or(std::string());
        }

        if (CarrierFileName.empty()) return showMessage(texts::kCarrierNotReady);
        if (RunMode == kDecryptMode) {
            if (SaveFileName.empty()) return showMessage(texts::kMessageSaveNotReady);
            return DecryptFile(CarrierFileName, SaveFileName);
        }
        if (MessageFileName.empty()) return showMessage(texts::kMessageNotReady);
        if (SaveFileName.empty()) return showMessage(texts::kCarrierSaveNotReady);
        EncryptFile(CarrierFileName, MessageFileName, SaveFileName);
    });
}

void MainWindowCore::EncryptFile(const std::string& carrierName, const std::string& messageName,
                                 const std::string& saveName) {
    HideRequest request{carrierName, messageName, saveName};
    request.flush = kSaveFlush;
    startOperation(
        [&files = m_files, request](const ProgressCallback& progress) { return hideFile(files, request, progress); },
        [this, saveName](const Outcome& outcome) {
            if (!outcome.succeeded()) return;
            setStatus(Panel::ProcessStatus, texts::kOk);
            // The result is complete and in place even if it cannot be shown.
            m_services.showPreview(Preview::Image2, true);
            loadResult(saveName);
        });
}

// Read at the size the result preview is drawn, like the carrier's.
void MainWindowCore::loadResult(const std::string& saveName) {
    const PreviewSize shown = m_resultSize.value_or(PreviewSize{PreviewBoxWidth, PreviewBoxHeight, true});
    const PixelSize drawn = picturePixels(shown, {PreviewBoxWidth, PreviewBoxHeight}, m_services.previewScale());
    startWork<PreviewPixels>([&files = m_files, &decoder = m_decoder, saveName,
                              drawn] { return loadPicture(saveName, files, decoder, drawn.width, drawn.height); },
                             [this, saveName](const PreviewPixels& picture) {
                                 m_services.fillPreview(Preview::Image2, picture);
                                 showMessage(fillIn(texts::kEncryptDone, {saveName}));
                             });
}

void MainWindowCore::DecryptFile(const std::string& carrierName, const std::string& saveName) {
    RecoverRequest request{carrierName, saveName};
    request.flush = kSaveFlush;
    startOperation(
        [&files = m_files, request](const ProgressCallback& progress) { return recoverFile(files, request, progress); },
        [this, saveName](const Outcome& outcome) {
            // Nothing hidden: the empty output is all there is to it, without a word.
            if (outcome.kind != OutcomeKind::Done && outcome.kind != OutcomeKind::DoneUnflushed) return;
            setStatus(Panel::ProcessStatus, texts::kOk);
            showMessage(fillIn(texts::kDecryptDone, {saveName}));
        });
}

}  // namespace velmic
