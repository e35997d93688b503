#include "main_window_harness.h"

#include <QAction>
#include <QPushButton>
#include <QTest>
#include <utility>

#include "app/app_title.h"
#include "app/preview_image.h"
#include "app/status_panels.h"

namespace velmic::test {
namespace {

class WatchedOutput final : public OutputFile {
public:
    WatchedOutput(std::unique_ptr<OutputFile> inner, std::function<void()> atFirstWrite)
        : m_inner(std::move(inner)), m_atFirstWrite(std::move(atFirstWrite)) {}

    bool write(const std::uint8_t* data, std::size_t size) override {
        if (m_atFirstWrite) std::exchange(m_atFirstWrite, nullptr)();
        return m_inner->write(data, size);
    }
    bool commit() override { return m_inner->commit(); }

private:
    std::unique_ptr<OutputFile> m_inner;
    std::function<void()> m_atFirstWrite;
};

}  // namespace

std::unique_ptr<OutputFile> WatchedFileSystem::createOutput(const std::string& name) {
    auto output = m_inner.createOutput(name);
    if (!output) return output;
    return std::make_unique<WatchedOutput>(std::move(output), std::exchange(atFirstWrite, nullptr));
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

void MainWindowHarness::click(const char* buttonName) { QTest::mouseClick(button(buttonName), Qt::LeftButton); }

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
