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
    if (CarrierFileName.empty()) {
        clearCarrierSummary();
        setCarrierCommands(false, false);
        return;
    }
    startWork<CarrierReading>(
        [&reader = m_carrierReader, &files = m_files, &decoder = m_decoder, name = CarrierFileName,
         box = PixelSize{PreviewBoxWidth, PreviewBoxHeight}, scale = m_services.previewScale(),
         message = MessageFileName] { return reader.read(files, decoder, name, box, scale, message); },
        [this](const CarrierReading& reading) { showCarrier(reading); });
}

void MainWindowCore::showCarrier(const CarrierReading& reading) {
    if (!reading.refusal.succeeded()) return refuseCarrier(reading.refusal);
    const CarrierProbe& probe = reading.probe();

    const bool cryptic = probe.HiddenLength != 0;
    setStatus(Panel::MessageDetails, cryptic ? messageSizeText(probe.HiddenLength) : texts::kNoMessage);
    showCarrierHints(reading);
    const Preview shown = cryptic ? Preview::Image3 : Preview::Image1;
    m_services.showPreview(cryptic ? Preview::Image1 : Preview::Image3, false);
    m_services.showPreview(Preview::Image2, false);
    m_services.showPreview(shown, true);
    showCarrierPicture(reading, shown);

    setStatus(Panel::CarrierDetails,
              fillIn(texts::kCarrierSummary, {std::to_string(reading.report.size), reading.report.state(),
                                              std::to_string(probe.Width), std::to_string(probe.Height)}));
    const PanelHint carrier = carrierHint(reading.report);
    m_services.setPanelToolTip(Panel::CarrierDetails, carrier.toolTip);
    m_services.setPanelMark(Panel::CarrierDetails, carrier.marked ? PanelMark::Warning : PanelMark::None);
}

// The picture, the commands for it and the previews' size. A picture that
// cannot be loaded or sized stops the command: the preview just shown is
// then empty, and no command works on a carrier the window does not show.
void MainWindowCore::showCarrierPicture(const CarrierReading& reading, Preview shown) {
    const CarrierProbe& probe = reading.probe();
    try {
        m_services.fillPreview(shown, reading.picture.get());
        const bool cryptic = shown == Preview::Image3;
        setCarrierCommands(!cryptic, true);
        RunMode = cryptic ? kDecryptMode : kEncryptMode;
        applyPreviewSize(probe.Width, probe.Height);
    } catch (const std::exception&) {
        m_services.fillPreview(shown, {});
        clearCarrierSummary();
        m_services.setPanelToolTip(Panel::MessageDetails, {});
        m_services.setPanelMark(Panel::MessageDetails, PanelMark::None);
        setCarrierCommands(false, false);
        throw;
    }
}

// Panel 2's hints, given with its text: what a cryptic carrier holds, or
// whether the message chosen before fits a clean one.
void MainWindowCore::showCarrierHints(const CarrierReading& reading) {
    const CarrierReport& report = reading.report;
    m_recoveredFileName.clear();
    m_cleanCarrierSize.reset();
    if (report.cryptic()) {
        m_services.setPanelToolTip(Panel::MessageDetails, hiddenFileHint(report, reading.hiddenType));
        m_services.setPanelMark(Panel::MessageDetails, PanelMark::None);
        if (report.plausible) m_recoveredFileName = recoveredFilePath(CarrierFileName, reading.hiddenType);
        return;
    }
    m_cleanCarrierSize = report.size;
    showMessageHint(reading.messageSize.value_or(-1), true);
}

void MainWindowCore::showMessageHint(std::int64_t messageSize, bool chosenBefore) {
    PanelHint hint;
    if (m_cleanCarrierSize) hint = messageFitHint(*m_cleanCarrierSize, messageSize, chosenBefore);
    m_services.setPanelToolTip(Panel::MessageDetails, hint.toolTip);
    m_services.setPanelMark(Panel::MessageDetails, hint.marked ? PanelMark::Error : PanelMark::None);
}

void MainWindowCore::refuseCarrier(const Outcome& outcome) {
    clearCarrierSummary();
    setCarrierCommands(false, false);
    showMessage(outcomeText(outcome));
}

// Panel 0 emptied, with its hints; no carrier is loaded.
void MainWindowCore::clearCarrierSummary() {
    setStatus(Panel::CarrierDetails, {});
    m_services.setPanelToolTip(Panel::CarrierDetails, {});
    m_services.setPanelMark(Panel::CarrierDetails, PanelMark::None);
    m_cleanCarrierSize.reset();
    m_recoveredFileName.clear();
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
                                showMessageHint(size, false);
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
                SaveDialog1.run(m_services, unusedPath(m_recoveredFileName, m_files)).value_or(std::string());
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
