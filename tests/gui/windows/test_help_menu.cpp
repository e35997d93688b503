// The About and Help windows as the program puts them together: attached to
// the real main window, reached from its Help menu, drawn with its fonts.
#include "app/about.h"
#include "app/fonts.h"
#include "app/help.h"
#include "windows/home_page.h"

#include "app/main_form.h"
#include "files/system_file_system.h"
#include "label_fit.h"
#include "recording_opener.h"
#include "scripted_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace {

// The main window with the real About and Help windows, created as at
// start-up: main window first, then the two hidden windows it owns.
struct Program {
    velmic::test::ScriptedDialogs dialogs;
    velmic::SystemFileSystem files;
    velmic::test::RecordingOpener opener;
    TFormMain FormMain{dialogs, files, opener, QStringLiteral("Velmic")};
    TFormAbout FormAbout{opener, &FormMain};
    TFormHelp FormHelp{&FormMain};

    Program() { FormMain.attachWindows(FormAbout, FormHelp); }

    QAction* item(const char* name) { return FormMain.findChild<QAction*>(QString::fromLatin1(name)); }

    QDialog* window(const QString& which) {
        if (which == QLatin1String("about")) return &FormAbout;
        return &FormHelp;
    }
};

// Chooses a menu item and calls `whileShown` from inside the modal window it
// opens. The window is closed afterwards whatever happened, so a fault cannot
// hang the test.
void chooseWith(Program& program, const char* itemName, const std::function<void()>& whileShown) {
    QTimer::singleShot(0, &program.FormMain, [&] {
        whileShown();
        if (QWidget* modal = QApplication::activeModalWidget())
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->done(QDialog::Rejected);
    });
    program.item(itemName)->trigger();
}

// The glyph runs that draw a text, where the font machinery fell back from
// the label's own face to whatever face has each character.
QList<QGlyphRun> glyphRuns(const QLabel& label) {
    QTextLayout layout(label.text(), label.font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    return layout.glyphRuns();
}

}  // namespace

class TestHelpMenu : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // clang-format off
    void menuShowsTheWindowModally_data();
    // clang-format on
    void menuShowsTheWindowModally();
    void homePageItemAndLinkOpenTheSameAddress();
    // clang-format off
    void labelsFitAndEveryCharacterHasAGlyph_data();
    // clang-format on
    void labelsFitAndEveryCharacterHasAGlyph();
};

void TestHelpMenu::initTestCase() { velmic::installFontFallbacks(); }

void TestHelpMenu::menuShowsTheWindowModally_data() {
    QTest::addColumn<QString>("itemName");
    QTest::addColumn<QString>("window");

    QTest::newRow("About...") << "About1"
                              << "about";
    QTest::newRow("Velmic Help...") << "VelmicHelp1"
                                    << "help";
}

void TestHelpMenu::menuShowsTheWindowModally() {
    QFETCH(QString, itemName);
    QFETCH(QString, window);
    Program program;
    program.FormMain.show();
    QDialog* expected = program.window(window);
    QVERIFY(!expected->isVisible());

    for (int showing = 1; showing <= 2; ++showing) {
        QWidget* modal = nullptr;
        bool hiddenByOk = false;
        chooseWith(program, itemName.toLatin1().constData(), [&] {
            modal = QApplication::activeModalWidget();
            QTest::mouseClick(expected->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
            hiddenByOk = !expected->isVisible();
        });
        QCOMPARE(modal, expected);
        QVERIFY(hiddenByOk);
        QVERIFY(program.FormMain.isVisible());
    }
}

void TestHelpMenu::homePageItemAndLinkOpenTheSameAddress() {
    Program program;
    program.FormMain.show();
    QCOMPARE(program.item("HomePage1")->text(), QString::fromStdString(velmic::homePageAddress()));

    program.item("HomePage1")->trigger();
    chooseWith(program, "About1", [&] {
        QWindow* about = program.FormAbout.windowHandle();
        const QPoint link = program.FormAbout.findChild<QLabel*>(QStringLiteral("Label1"))->geometry().center();
        QTest::mouseMove(about, link);
        QTest::mouseClick(about, Qt::LeftButton, {}, link);
    });

    QCOMPARE(program.opener.opened, (QStringList{QString::fromStdString(velmic::homePageAddress()),
                                                 QString::fromStdString(velmic::homePageAddress())}));
}

void TestHelpMenu::labelsFitAndEveryCharacterHasAGlyph_data() {
    QTest::addColumn<QString>("window");

    QTest::newRow("about") << "about";
    QTest::newRow("help") << "help";
}

void TestHelpMenu::labelsFitAndEveryCharacterHasAGlyph() {
    QFETCH(QString, window);
    Program program;
    QDialog* form = program.window(window);

    const QList<QLabel*> labels = form->findChildren<QLabel*>();
    QVERIFY(labels.size() > 1);
    for (const QLabel* label : labels) {
        if (label->text().isEmpty()) continue;  // the icon
        const QString clipped = velmic::test::labelClipping(*label, *form);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped));
        for (const QGlyphRun& run : glyphRuns(*label))
            for (quint32 glyph : run.glyphIndexes())
                QVERIFY2(glyph != 0,
                         qPrintable(label->objectName() + QLatin1String(" in ") + run.rawFont().familyName()));
    }
}

QTEST_MAIN(TestHelpMenu)
#include "test_help_menu.moc"
