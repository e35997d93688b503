// The real window driven through one hiding, as a process of its own so
// that a test can kill it midway: velmic_window_runner CARRIER MESSAGE
// OUTPUT. It writes "writing" to standard output as the output's first byte
// is written, and goes on until the work ends or it is killed.
#include <unistd.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "files/system_file_system.h"
#include "main_window_harness.h"

namespace {

constexpr int kCommandLimitMilliseconds = 60'000;

bool enabledInTime(velmic::test::MainWindowHarness& window, const char* button) {
    return QTest::qWaitFor([&] { return window.button(button)->isEnabled(); }, kCommandLimitMilliseconds);
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc != 4) return 2;
    velmic::SystemFileSystem system;
    velmic::test::WatchedFileSystem files(system);
    files.atWrite = [](std::int64_t written) {
        static const char kWriting[] = "writing\n";
        if (written == 0 && ::write(STDOUT_FILENO, kWriting, sizeof kWriting - 1) < 0) std::abort();
    };
    velmic::test::MainWindowHarness window(files);
    if (!window.start()) return 1;
    window.chooseCarrier(QString::fromLocal8Bit(argv[1]));
    if (!enabledInTime(window, "BitBtnMessage")) return 1;
    window.chooseMessage(QString::fromLocal8Bit(argv[2]));
    if (!enabledInTime(window, "BitBtnRun")) return 1;
    window.run(QString::fromLocal8Bit(argv[3]));
    // A box closes the run, whichever way it ended.
    return QTest::qWaitFor([&] { return !window.dialogs.boxes().isEmpty(); }, kCommandLimitMilliseconds) ? 0 : 1;
}
