// The real program started where no display can be opened: a sentence on
// standard error and status 1, never Qt's abort.
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "app/display_guard.h"

// Each row starts the program as a child process with its own environment, so a crash there is
// seen as an exit status and does not end the test.
class StartUpTest : public QObject {
    Q_OBJECT

private slots:
    // clang-format off
    void withoutADisplayEndsWithASentence_data();
    // clang-format on
    void withoutADisplayEndsWithASentence();
};

void StartUpTest::withoutADisplayEndsWithASentence_data() {
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<QString>("sentence");
    // The expected text comes from the program's own function, so a change of wording needs no
    // change here.
    const QString none = velmic::noDisplaySentence({}, {});
    // The display named here is :1, yet the rows below use :9917 and a Wayland name: they pass
    // only while the sentence leaves the display's name out.
    const QString unreachable = velmic::noDisplaySentence(QStringLiteral(":1"), {});
    QTest::newRow("no display at all") << QStringList{} << none;
    QTest::newRow("X11 asked for, none set") << QStringList{"QT_QPA_PLATFORM=xcb"} << none;
    QTest::newRow("Wayland asked for, none set") << QStringList{"QT_QPA_PLATFORM=wayland"} << none;
    QTest::newRow("X11 display that is not there")
        << QStringList{"QT_QPA_PLATFORM=xcb", "DISPLAY=:9917"} << unreachable;
    QTest::newRow("Wayland display that is not there")
        << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=velmic-no-such-display"} << unreachable;
    QTest::newRow("a platform Qt does not have") << QStringList{"QT_QPA_PLATFORM=velmic-no-such-platform"} << none;
}

void StartUpTest::withoutADisplayEndsWithASentence() {
    QFETCH(QStringList, variables);
    QFETCH(QString, sentence);
    // A runtime folder of its own, where no Wayland compositor listens.
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    // Starts empty instead of copying this process's variables, so a DISPLAY or WAYLAND_DISPLAY
    // set for the test run cannot reach the program.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    environment.insert(QStringLiteral("HOME"), runtime.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    // Splits at the first equals sign: "DISPLAY=:9917" gives the name DISPLAY and the value
    // ":9917".
    for (const QString& variable : variables)
        environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    // The sanitizers' settings stay, so that a report still fails the run.
    for (const QString& name :
         {QStringLiteral("ASAN_OPTIONS"), QStringLiteral("UBSAN_OPTIONS"), QStringLiteral("LSAN_OPTIONS")}) {
        // An unset variable is left out, as inserting it would pass on an empty value.
        if (qEnvironmentVariableIsSet(qPrintable(name)))
            environment.insert(name, qEnvironmentVariable(qPrintable(name)));
    }
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VELMIC_PROGRAM), {});
    // Also false when the program could not be started.
    QVERIFY(program.waitForFinished(30'000));
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    // Checked before the exit code, which means nothing after a crash; an abort fails here and
    // shows what the program wrote.
    QVERIFY2(program.exitStatus() == QProcess::NormalExit, qPrintable(errors));
    QCOMPARE(program.exitCode(), 1);
    // Only the last line must match, so other messages may come before it. Trimming comes first,
    // since a final newline would leave the last section empty.
    QCOMPARE(errors.trimmed().section(u'\n', -1), sentence);
    QVERIFY(program.readAllStandardOutput().isEmpty());
}

// Creates no GUI application, so the test itself runs without a display.
QTEST_GUILESS_MAIN(StartUpTest)
#include "start_up_test.moc"
