// The working state, activation, drops, closing, and how the work under
// way is shown and stopped.
#include "window_core/main_window_core.h"

#include <exception>
#include <utility>

#include "codec/outcome.h"
#include "codec/text_template.h"
#include "window_core/command_failure.h"
#include "window_core/file_name_parts.h"
#include "window_core/message_box.h"
#include "window_core/window_texts.h"
#include "windows/home_page.h"

namespace velmic {

MainWindowCore::MainWindowCore(WindowServices& services, FileSystem& files, PictureDecoder& decoder,
                               std::string applicationTitle)
    : m_services(services),
      m_files(files),
      m_decoder(decoder),
      m_applicationTitle(std::move(applicationTitle)),
      OpenPictureDialog1(openPictureDialogSetup()),
      OpenDialog1(openDialogSetup()),
      SavePictureDialog1(savePictureDialogSetup()),
      SaveDialog1(saveDialogSetup()),
      m_worker([&services](std::function<void()> job) { services.post(std::move(job)); }) {}

MainWindowCore::~MainWindowCore() = default;

void MainWindowCore::perform(design::Action action) {
    using design::Action;
    switch (action) {
    case Action::BitBtnCarrierClick: return BitBtnCarrierClick();
    case Action::BitBtnMessageClick: return BitBtnMessageClick();
    case Action::BitBtnRunClick: return BitBtnRunClick();
    case Action::Carrier1Click: return Carrier1Click();
    case Action::Message1Click: return Message1Click();
    case Action::Run1Click: return Run1Click();
    case Action::Close:
    case Action::Exit1Click: return Exit1Click();
    case Action::VelmicHelp1Click: return VelmicHelp1Click();
    case Action::HomePage1Click: return HomePage1Click();
    case Action::About1Click: return About1Click();
    case Action::None:
    case Action::Button1Click:
    case Action::Label1Click: return;
    }
}

void MainWindowCore::Carrier1Click() { BitBtnCarrierClick(); }
void MainWindowCore::Message1Click() { BitBtnMessageClick(); }
void MainWindowCore::Run1Click() { BitBtnRunClick(); }

void MainWindowCore::FormActivate() {
    if (m_activated) return;
    m_activated = true;
    const PixelSize box = m_services.previewSize(Preview::Image1);
    PreviewBoxHeight = box.height;
    PreviewBoxWidth = box.width;
    m_services.setFocus(FocusStop::BitBtnCarrier);
}

void MainWindowCore::Exit1Click() {
    if (closeRequested()) m_services.closeWindow();
}

void MainWindowCore::HomePage1Click() { m_services.openAddress(homePageAddress()); }
void MainWindowCore::About1Click() { m_services.showAbout(); }
void MainWindowCore::VelmicHelp1Click() { m_services.showHelp(); }

std::optional<std::size_t> MainWindowCore::droppedItem(std::size_t count,
                                                       const std::function<bool(std::size_t)>& isFile) {
    if (count != 1 || !isFile(0)) return std::nullopt;
    return 0;
}

std::optional<MainWindowCore::DropCommand> MainWindowCore::dropCommand(const std::string& fileName) const {
    if (fileName.empty() || working()) return std::nullopt;
    if (namesBitmap(fileName)) return DropCommand::Carrier;
    if (m_carrier.enables(Command::Message)) return DropCommand::Message;
    return std::nullopt;
}

void MainWindowCore::drop(const std::string& fileName) {
    const auto command = dropCommand(fileName);
    if (!command) return;
    guarded([this, command, &fileName] {
        if (*command == DropCommand::Carrier) return takeCarrier(OpenPictureDialog1.take(fileName));
        takeMessage(OpenDialog1.take(fileName));
    });
}

// Only a codec operation reads the flag; other work runs to its end.
void MainWindowCore::cancelRun() {
    if (working()) m_worker.cancel();
}

void MainWindowCore::escapePressed() { cancelRun(); }

void MainWindowCore::stopWorkThen(std::function<void()> then) {
    if (!working()) return then();
    // Each request is kept: closing the window, then the end of the session,
    // both wait for the same work.
    if (m_afterWork) {
        m_afterWork = [first = std::move(m_afterWork), second = std::move(then)] {
            first();
            second();
        };
    } else {
        m_afterWork = std::move(then);
    }
    cancelRun();
}

bool MainWindowCore::closeRequested() {
    if (!working()) return true;
    stopWorkThen([this] { m_services.closeWindow(); });
    return false;
}

void MainWindowCore::stopRequested() {
    stopWorkThen([this] {
        m_ending = true;
        m_services.endProgram();
    });
}

void MainWindowCore::guarded(const std::function<void()>& command) {
    try {
        command();
    } catch (const CommandFailure& failure) {
        report(failure.failure());
    } catch (const std::exception& failure) {
        // Raised by something other than the rules: the class library's
        // default handler shows it in the error box.
        report({MessageBoxSetup::Kind::Error, failure.what()});
    }
}

void MainWindowCore::report(const Failure& failure) {
    if (!m_ending) m_services.showBox(boxOf(m_applicationTitle, failure));
}

void MainWindowCore::showMessage(const std::string& text) { report({MessageBoxSetup::Kind::Plain, text}); }

void MainWindowCore::setStatus(Panel panel, const std::string& text) { m_services.setPanelText(panel, text); }

void MainWindowCore::setCarrier(CarrierState carrier) {
    m_carrier = std::move(carrier);
    for (const Command command : {Command::Message, Command::Run})
        m_services.enableCommand(command, m_carrier.enables(command));
}

template <typename Result>
void MainWindowCore::startWork(std::function<Result()> work, std::function<void(const Result&)> then) {
    if (m_ending) return;
    m_worker.start<Result>(std::move(work), [this, then = std::move(then)](const Settled<Result>& settled) {
        // The window is being closed: the steps that would have followed
        // make way for that.
        if (m_afterWork) return std::exchange(m_afterWork, nullptr)();
        guarded([&] { then(settled.get()); });
    });
}

void MainWindowCore::startOperation(Operation operation, std::function<void(const Outcome&)> then) {
    m_runStarted = false;
    ProgressCallback progress =
        m_worker.progressReporter({[this] { showRunStarted(); }, [this](int permille) { showRunProgress(permille); }});
    startWork<Outcome>([operation = std::move(operation), progress] { return operation(progress); },
                       [this, then = std::move(then)](const Outcome& outcome) {
                           showRunEnded(outcome);
                           then(outcome);
                       });
}

void MainWindowCore::showRunStarted() {
    m_runStarted = true;
    setStatus(Panel::ProcessStatus, texts::kRunning);
    m_services.setPanelProgress(Panel::ProcessStatus, 0);
}

void MainWindowCore::showRunProgress(int permille) {
    if (m_runStarted) m_services.setPanelProgress(Panel::ProcessStatus, permille);
}

// A failure before the files were open leaves panel 1 as it was.
void MainWindowCore::showRunEnded(const Outcome& outcome) {
    m_services.setPanelProgress(Panel::ProcessStatus, std::nullopt);
    if (outcome.kind == OutcomeKind::Cancelled) {
        setStatus(Panel::ProcessStatus, texts::kCancelled);
        return;
    }
    if (outcome.succeeded()) return;
    if (m_runStarted) setStatus(Panel::ProcessStatus, texts::kFailed);
    report(failureOf(outcome));
}

// Instantiated here for the results the commands wait for.
template void MainWindowCore::startWork<CarrierReading>(std::function<CarrierReading()>,
                                                        std::function<void(const CarrierReading&)>);
template void MainWindowCore::startWork<std::int64_t>(std::function<std::int64_t()>,
                                                      std::function<void(const std::int64_t&)>);
template void MainWindowCore::startWork<PreviewPixels>(std::function<PreviewPixels()>,
                                                       std::function<void(const PreviewPixels&)>);

}  // namespace velmic
