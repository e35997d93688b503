// Draws the About and Help windows into about.png and help.png in the folder
// given as the only argument. Run it under the offscreen platform.
#include "app/about.h"
#include "app/help.h"
#include "app/url_opener.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTextStream>

namespace {

bool save(QWidget& window, const QString& path) {
    window.show();
    QApplication::processEvents();
    const bool saved = window.grab().save(path, "PNG");
    window.hide();
    if (!saved) QTextStream(stderr) << "cannot write " << path << '\n';
    return saved;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 2) {
        QTextStream(stderr) << "usage: " << arguments.value(0) << " <output folder>\n";
        return 2;
    }
    const QDir folder(arguments.at(1));

    velmic::DesktopUrlOpener opener;
    TFormAbout about(opener);
    TFormHelp help;
    // Both pictures are saved even when the first fails.
    const bool aboutSaved = save(about, folder.filePath(QStringLiteral("about.png")));
    const bool helpSaved = save(help, folder.filePath(QStringLiteral("help.png")));
    return aboutSaved && helpSaved ? 0 : 1;
}
