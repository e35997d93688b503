// The build-time icon tools as their tests run them: a tool to its end,
// and a refusal that must leave nothing behind.
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace velmic::test {

// The tool's exit code, or -1 when it did not end by itself.
inline int runIconTool(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished()) return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// Run in an empty folder, the tool ends with exitCode and makes no output.
inline void checkRefusal(const QString& tool, const QStringList& arguments, int exitCode, const QString& output) {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(QDir::setCurrent(folder.path()));
    QCOMPARE(runIconTool(tool, arguments), exitCode);
    QVERIFY(!QFile::exists(output));
}

}  // namespace velmic::test
