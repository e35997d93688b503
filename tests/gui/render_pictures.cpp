// Draws the main window in its main states, and a completion box, into PNG
// files for the README. Drives the real window with scripted dialogs. Where
// a status panel gives a hint, its tooltip is drawn over the window as it
// appears when the mouse rests on the panel.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QTextStream>
#include <QToolTip>
#include <algorithm>
#include <cstdio>

#include "app/fonts.h"
#include "files/system_file_system.h"
#include "main_window_harness.h"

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

// The window with the tooltip of a status panel shown, drawn just above
// the panel: offscreen, a tooltip is a window of its own, which the
// window's picture leaves out.
QPixmap withToolTip(QWidget& window, const char* panelName) {
    auto* panel = window.findChild<QLabel*>(QString::fromLatin1(panelName));
    QToolTip::showText(panel->mapToGlobal(panel->rect().center()), panel->toolTip(), panel);
    QApplication::processEvents();
    QPixmap picture = window.grab();
    QWidget* tip = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->inherits("QTipLabel") && top->isVisible()) tip = top;
    if (tip) {
        const QPixmap tipPicture = tip->grab();
        const QPoint panelCorner = panel->mapTo(&window, QPoint(0, 0));
        const int left = std::clamp(panelCorner.x() + 8, 0, std::max(0, window.width() - tipPicture.width()));
        QPainter(&picture).drawPixmap(left, panelCorner.y() - tipPicture.height() - 2, tipPicture);
    }
    QToolTip::hideText();
    QApplication::processEvents();
    return picture;
}

// The box as the real dialogs would put it up.
QPixmap boxPicture(const velmic::test::ShownBox& setup) {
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
    const QString palette = file("landscape-256-colours.bmp");
    const QString message = file("notes.txt");
    const QString film = file("holiday.mp4");
    const QString hidden = file("hidden.bmp");
    landscape().save(carrier, "BMP");
    landscape().convertToFormat(QImage::Format_Indexed8).save(palette, "BMP");
    QFile notes(message);
    if (!notes.open(QIODevice::WriteOnly)) return 1;
    QTextStream(&notes) << "Meet at the old mill at noon.\n";
    notes.close();
    // Too large for the landscape.
    QFile filmFile(film);
    if (!filmFile.open(QIODevice::WriteOnly) || !filmFile.resize(100'000)) return 1;
    filmFile.close();

    velmic::SystemFileSystem files;
    velmic::test::MainWindowHarness h(files);
    if (!h.start()) return 1;
    QList<velmic::test::ShownBox> completion;
    h.dialogs.onBox([&](const velmic::test::ShownBox& box) { completion.append(box); });

    const auto shot = [&](const char* name, const char* panelWithToolTip = nullptr) {
        QApplication::processEvents();
        const QPixmap picture = panelWithToolTip ? withToolTip(h.window, panelWithToolTip) : h.window.grab();
        return save(picture, out.filePath(QString::fromLatin1(name)));
    };
    bool ok = shot("main-start.png");
    h.chooseCarrier(carrier);
    ok = shot("main-clean-carrier.png", "StatusPanel0") && ok;
    h.chooseMessage(film);
    ok = shot("main-message-too-large.png", "StatusPanel2") && ok;
    h.chooseMessage(message);
    h.run(hidden);
    ok = shot("main-after-hiding.png") && ok;
    h.chooseCarrier(hidden);
    ok = shot("main-cryptic-carrier.png", "StatusPanel2") && ok;
    h.chooseCarrier(palette);
    ok = shot("main-visible-change.png", "StatusPanel0") && ok;
    ok = !completion.isEmpty() && save(boxPicture(completion.first()), out.filePath("completion-box.png")) && ok;
    work.removeRecursively();
    return ok ? 0 : 1;
}
