#include "app/program.h"

#include <QApplication>
#include <csignal>

#include "app/about.h"
#include "app/app_title.h"
#include "app/fonts.h"
#include "app/help.h"
#include "app/main_form.h"
#include "app/qt_dialogs.h"
#include "app/stop_signals.h"
#include "app/url_opener.h"
#include "files/system_file_system.h"
#include "resources/program_icon.h"
#include "window_core/message_box.h"

namespace velmic {

int runProgram() {
    // Past a file-size limit a write then fails with an error the window
    // reports, instead of the program being killed with its output half-made.
    std::signal(SIGXFSZ, SIG_IGN);
    // Lets desktops match the running window to its installed desktop entry
    // (the Wayland app id and the X11 window's desktop-file hint).
    QGuiApplication::setDesktopFileName(QString::fromLatin1(VELMIC_APP_ID));
    // Every window the program opens, Qt's own included, shows its icon.
    QApplication::setWindowIcon(programIcon());
    const QString title = applicationTitle(QCoreApplication::applicationFilePath());
    QtDialogs dialogs;
    try {
        installFontFallbacks();
        SystemFileSystem files;
        DesktopUrlOpener opener;
        TFormMain FormMain(dialogs, files, opener, title);
        // Heard from before the window shows.
        StopSignals stopSignals;
        QObject::connect(&stopSignals, &StopSignals::stopRequested, &FormMain,
                         [&FormMain] { FormMain.core().stopRequested(); });
        FormMain.show();
        TFormAbout FormAbout(opener, &FormMain);
        TFormHelp FormHelp(&FormMain);
        FormMain.attachWindows(FormAbout, FormHelp);
        QApplication::exec();
    } catch (const std::exception& error) {
        dialogs.showBox(errorBox(title.toStdString(), error.what()));
    }
    // A failure at start-up or in the loop has been shown to the user in the
    // error box, and the program then ends as it always does: with 0.
    return 0;
}

}  // namespace velmic
