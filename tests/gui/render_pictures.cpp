// Draws the main window in its main states, and a completion box, into PNG
// files for the README. Drives the real window with scripted dialogs.
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPainter>
#include <QTextStream>
#include <cstdio>

#include "main_window_harness.h"
#include "velmic/system_file_system.h"
#include "windows/fonts.h"

namespace {

// A landscape to hide things in: sky, sun, hills.
QImage landscape() {
    QImage image(360, 240, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 160);
    sky.setColorAt(0, QColor(40, 90, 200));
    sky.setColorAt(1, QColor(170, 210, 250));
    painter.fillRect(image.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(255, 210, 60));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint(280, 60), 30, 30);
    painter.setBrush(QColor(60, 150, 60));
    painter.drawEllipse(QRect(-80, 140, 300, 200));
    painter.setBrush(QColor(40, 120, 50));
    painter.drawEllipse(QRect(140, 160, 320, 200));
    return image;
}

bool save(const QPixmap& picture, const QString& path) {
    if (picture.save(path, "PNG")) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

// The box as the real dialogs would put it up.
QPixmap boxPicture(const velmic::MessageBoxSetup& setup) {
    QMessageBox box(QMessageBox::NoIcon, setup.caption, setup.text, QMessageBox::Ok);
    box.show();
    QApplication::processEvents();
    QPixmap picture = box.grab();
    box.close();
    return picture;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    velmic::installFontFallbacks();

    // A folder of fixed name, so the pictures show the same names each time.
    QDir work(QDir::temp().filePath(QStringLiteral("velmic-pictures")));
    work.removeRecursively();
    if (!work.mkpath(QStringLiteral("."))) return 1;
    const auto file = [&](const char* name) { return work.filePath(QString::fromLatin1(name)); };
    const QString carrier = file("landscape.bmp");
    const QString message = file("notes.txt");
    const QString hidden = file("hidden.bmp");
    landscape().save(carrier, "BMP");
    QFile notes(message);
    if (!notes.open(QIODevice::WriteOnly)) return 1;
    QTextStream(&notes) << "Meet at the old mill at noon.\n";
    notes.close();

    velmic::SystemFileSystem files;
    velmic::test::MainWindowHarness h(files);
    if (!h.start()) return 1;
    QList<velmic::MessageBoxSetup> completion;
    h.dialogs.onBox([&](const velmic::MessageBoxSetup& box) { completion.append(box); });

    const auto shot = [&](const char* name) {
        QApplication::processEvents();
        return save(h.window.grab(), out.filePath(QString::fromLatin1(name)));
    };
    bool ok = shot("main-start.png");
    h.chooseCarrier(carrier);
    ok = shot("main-clean-carrier.png") && ok;
    h.chooseMessage(message);
    h.run(hidden);
    ok = shot("main-after-hiding.png") && ok;
    h.chooseCarrier(hidden);
    ok = shot("main-cryptic-carrier.png") && ok;
    ok = !completion.isEmpty() && save(boxPicture(completion.first()), out.filePath("completion-box.png")) && ok;
    work.removeRecursively();
    return ok ? 0 : 1;
}
