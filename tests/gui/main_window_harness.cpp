#include "main_window_harness.h"

#include <QAction>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <chrono>
#include <utility>

#include "app/app_title.h"
#include "app/preview_image.h"
#include "app/status_panels.h"

namespace velmic::test {
namespace {

// Longer than any work of a test takes, even under the sanitizers.
constexpr std::chrono::seconds kHoldLimit{30};
constexpr int kWorkLimitMilliseconds = 60'000;

class WatchedOutput final : public ForwardingOutputFile {
public:
    WatchedOutput(std::unique_ptr<OutputFile> inner, std::function<void(std::int64_t)> atWrite)
        : ForwardingOutputFile(std::move(inner)), m_atWrite(std::move(atWrite)) {}

    bool write(const std::uint8_t* data, std::size_t size) override {
        if (m_atWrite) m_atWrite(m_written);
        m_written += static_cast<std::int64_t>(size);
        return ForwardingOutputFile::write(data, size);
    }
    // Every byte passes write(), so that each is seen.
    CopyResult copyFrom(InputFile&, std::int64_t) override { return {CopyResult::Status::Unsupported, 0}; }

private:
    std::function<void(std::int64_t)> m_atWrite;
    std::int64_t m_written = 0;
};

}  // namespace

void Gate::pass() {
    m_reached = true;
    std::unique_lock lock(m_mutex);
    if (m_opened.wait_for(lock, kHoldLimit, [this] { return m_open; })) return;
    // Held once too long is enough to fail: the rest of the work goes on.
    m_timedOut = true;
    m_open = true;
}

void Gate::open() {
    {
        const std::lock_guard lock(m_mutex);
        m_open = true;
    }
    m_opened.notify_all();
}

OpenedInput WatchedFileSystem::openInput(const std::string& name) {
    if (atOpening) atOpening(name);
    return ForwardingFileSystem::openInput(name);
}

CreatedOutput WatchedFileSystem::createOutput(const std::string& name, const OutputPolicy& policy) {
    if (atCreating) atCreating(name, policy);
    CreatedOutput created = ForwardingFileSystem::createOutput(name, policy);
    if (created.file && atWrite)
        created.file = std::make_unique<WatchedOutput>(std::move(created.file), std::exchange(atWrite, nullptr));
    return created;
}

QString MainWindowHarness::plainBox(const QString& text) { return "plain|" + title() + "|" + text; }

QString MainWindowHarness::errorBox(const QString& text) { return "error|" + title() + "|" + text; }

QStringList MainWindowHarness::boxes() const {
    QStringList lines;
    for (const auto& box : dialogs.boxes()) {
        const QString kind = box.kind == MessageBoxSetup::Kind::Error ? "error" : "plain";
        lines.append(kind + "|" + box.caption + "|" + box.text);
    }
    return lines;
}

QString MainWindowHarness::title() { return applicationTitle(QStringLiteral("C:\\Program Files\\VELMIC.EXE")); }

MainWindowHarness::MainWindowHarness(FileSystem& files) : window(dialogs, files, opener, title()) {
    window.attachWindows(about, help);
}

bool MainWindowHarness::start() {
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

QPushButton* MainWindowHarness::button(const char* name) const {
    return window.findChild<QPushButton*>(QString::fromLatin1(name));
}

QAction* MainWindowHarness::item(const char* name) const {
    return window.findChild<QAction*>(QString::fromLatin1(name));
}

PreviewImage* MainWindowHarness::image(const char* name) const {
    return window.findChild<PreviewImage*>(QString::fromLatin1(name));
}

QWidget* MainWindowHarness::widget(const char* name) const {
    return window.findChild<QWidget*>(QString::fromLatin1(name));
}

QString MainWindowHarness::panel(int index) const {
    return window.findChild<StatusPanels*>(QStringLiteral("StatusBar1"))->panelText(index);
}

bool MainWindowHarness::waitForWork() {
    QSignalSpy finished(&window, &TFormMain::workFinished);
    while (window.working())
        if (!finished.wait(kWorkLimitMilliseconds)) return false;
    return true;
}

void MainWindowHarness::click(const char* buttonName) {
    press(buttonName);
    QVERIFY(waitForWork());
}

void MainWindowHarness::press(const char* buttonName) { QTest::mouseClick(button(buttonName), Qt::LeftButton); }

void MainWindowHarness::trigger(const char* itemName) {
    item(itemName)->trigger();
    QVERIFY(waitForWork());
}

void MainWindowHarness::chooseCarrier(const QString& name) {
    dialogs.choose(name);
    click("BitBtnCarrier");
}

void MainWindowHarness::chooseMessage(const QString& name) {
    dialogs.choose(name);
    click("BitBtnMessage");
}

void MainWindowHarness::run(const QString& saveName) {
    dialogs.choose(saveName);
    click("BitBtnRun");
}

}  // namespace velmic::test
