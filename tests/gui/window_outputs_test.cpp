// What the window asks of its outputs: it replaces the file its save dialog
// returned (the dialog asked first), and flushes a file it replaces to the
// disk, as an editor saving a document does; the output is made from its inputs. A
// message whose size is not what it holds is reported as unreadable, never
// as hidden.
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "bmp_fixture.h"
#include "codec/engine.h"
#include "main_window_harness.h"
#include "window_fixture.h"

using velmic::test::MainWindowHarness;

class WindowOutputsTest : public velmic::test::WindowFixture {
    Q_OBJECT

private slots:
    void replacesWhatTheDialogReturnedAndFlushesIt();
    void messageWhoseSizeIsNotWhatItHoldsIsAReadError();
    void carrierNamedAsTheOutputIsReplacedWhole();

private:
    // Every output's policy, as the window asked for it.
    QList<velmic::OutputPolicy> m_policies;
};

void WindowOutputsTest::replacesWhatTheDialogReturnedAndFlushesIt() {
    const QString carrier = writeFile("carrier.bmp", velmic::test::makeBmp({64, 64, 24}));
    const QString message = writeFile("message.bin", velmic::test::patternBytes(100));
    const QString hidden = writeFile("hidden.bmp", {1, 2, 3});
    const QString recovered = writeFile("recovered.bin", {4, 5, 6});
    files().atCreating = [this](const std::string&, const velmic::OutputPolicy& policy) { m_policies.append(policy); };

    h().chooseCarrier(carrier);
    h().chooseMessage(message);
    h().run(hidden);
    h().chooseCarrier(hidden);
    h().run(recovered);

    QCOMPARE(velmic::test::readFileBytes(recovered.toStdString()), velmic::test::patternBytes(100));
    QCOMPARE(m_policies.size(), 2);
    for (const velmic::OutputPolicy& policy : m_policies) {
        QVERIFY(policy.replace == velmic::Replace::Allowed);
        QVERIFY(policy.flush == velmic::Flush::WhenReplacing);
    }
    QCOMPARE(m_policies[0].madeFrom.size(), std::size_t{2});
    QCOMPARE(m_policies[1].madeFrom.size(), std::size_t{1});
}

// The kernel's own files read as size 0 but hold bytes: hiding one used to
// end in "encryption complete" with nothing hidden.
void WindowOutputsTest::messageWhoseSizeIsNotWhatItHoldsIsAReadError() {
    if (velmic::test::readFileBytes("/proc/cpuinfo").empty()) QSKIP("no /proc/cpuinfo here");
    const QString carrier = writeFile("carrier.bmp", velmic::test::makeBmp({64, 64, 24}));
    const QString output = path("hidden.bmp");

    h().chooseCarrier(carrier);
    h().chooseMessage("/proc/cpuinfo");
    h().run(output);

    QCOMPARE(h().boxes(), QStringList{MainWindowHarness::plainBox("Can't read file /proc/cpuinfo")});
    QCOMPARE(h().panel(1), QString("failed"));
    QVERIFY(!QFileInfo::exists(output));
    QCOMPARE(scratch().entries(), std::vector<std::string>{"carrier.bmp"});
}

// The save dialog asked and the user said Yes to the carrier's own name:
// the carrier is read to its end before the result takes its place.
void WindowOutputsTest::carrierNamedAsTheOutputIsReplacedWhole() {
    const QString carrier = writeFile("carrier.bmp", velmic::test::makeBmp({64, 64, 24}));
    const QString message = writeFile("message.bin", velmic::test::patternBytes(1000));
    velmic::SystemFileSystem system;
    const std::string expected = path("expected.bmp").toStdString();
    QVERIFY(velmic::hideFile(system, {carrier.toStdString(), message.toStdString(), expected}).succeeded());
    const velmic::test::Bytes hidden = velmic::test::readFileBytes(expected);
    QFile::remove(QString::fromStdString(expected));

    h().chooseCarrier(carrier);
    h().chooseMessage(message);
    h().run(carrier);

    QCOMPARE(h().boxes(), QStringList{MainWindowHarness::plainBox(velmic::test::kEncryptDone + carrier)});
    QCOMPARE(velmic::test::readFileBytes(carrier.toStdString()), hidden);
    QCOMPARE(scratch().entries(), (std::vector<std::string>{"carrier.bmp", "message.bin"}));
}

QTEST_MAIN(WindowOutputsTest)
#include "window_outputs_test.moc"
