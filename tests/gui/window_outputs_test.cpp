// What the window asks of its outputs: it replaces a file without asking,
// as the design says, and flushes a file it replaces to the disk, as an
// editor saving a document does; the output is made from its inputs. A
// message whose size is not what it holds is reported as unreadable, never
// as hidden.
#include <QFileInfo>
#include <QTest>
#include <memory>

#include "bmp_fixture.h"
#include "main_window_harness.h"
#include "velmic/forwarding_file_system.h"
#include "velmic/system_file_system.h"

using velmic::test::MainWindowHarness;

namespace {

// Every output's policy, as the window asked for it.
class PolicyRecorder final : public velmic::ForwardingFileSystem {
public:
    using ForwardingFileSystem::ForwardingFileSystem;

    velmic::CreatedOutput createOutput(const std::string& name, const velmic::OutputPolicy& policy) override {
        policies.append(policy);
        return ForwardingFileSystem::createOutput(name, policy);
    }

    QList<velmic::OutputPolicy> policies;
};

}  // namespace

class WindowOutputsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void replacesWithoutAskingAndFlushesWhatItReplaces();
    void messageWhoseSizeIsNotWhatItHoldsIsAReadError();

private:
    QString path(const char* name) const { return QString::fromStdString(m_scratch->file(name)); }
    QString write(const char* name, const velmic::test::Bytes& bytes) const {
        velmic::test::writeFileBytes(m_scratch->file(name), bytes);
        return path(name);
    }

    std::unique_ptr<velmic::test::ScratchDir> m_scratch;
    velmic::SystemFileSystem m_system;
    std::unique_ptr<PolicyRecorder> m_files;
    std::unique_ptr<MainWindowHarness> m_harness;
};

void WindowOutputsTest::init() {
    m_scratch = std::make_unique<velmic::test::ScratchDir>();
    m_files = std::make_unique<PolicyRecorder>(m_system);
    m_harness = std::make_unique<MainWindowHarness>(*m_files);
    QVERIFY(m_harness->start());
}

void WindowOutputsTest::cleanup() {
    m_harness.reset();
    m_files.reset();
    m_scratch.reset();
}

void WindowOutputsTest::replacesWithoutAskingAndFlushesWhatItReplaces() {
    const QString carrier = write("carrier.bmp", velmic::test::makeBmp({64, 64, 24}));
    const QString message = write("message.bin", velmic::test::patternBytes(100));
    const QString hidden = write("hidden.bmp", {1, 2, 3});
    const QString recovered = write("recovered.bin", {4, 5, 6});

    m_harness->chooseCarrier(carrier);
    m_harness->chooseMessage(message);
    m_harness->run(hidden);
    m_harness->chooseCarrier(hidden);
    m_harness->run(recovered);

    QCOMPARE(velmic::test::readFileBytes(recovered.toStdString()), velmic::test::patternBytes(100));
    QCOMPARE(m_files->policies.size(), 2);
    for (const velmic::OutputPolicy& policy : m_files->policies) {
        QVERIFY(policy.replace == velmic::Replace::Allowed);
        QVERIFY(policy.flush == velmic::Flush::WhenReplacing);
    }
    QCOMPARE(m_files->policies[0].madeFrom.size(), std::size_t{2});
    QCOMPARE(m_files->policies[1].madeFrom.size(), std::size_t{1});
}

// The kernel's own files read as size 0 but hold bytes: hiding one used to
// end in "encryption complete" with nothing hidden.
void WindowOutputsTest::messageWhoseSizeIsNotWhatItHoldsIsAReadError() {
    if (velmic::test::readFileBytes("/proc/cpuinfo").empty()) QSKIP("no /proc/cpuinfo here");
    const QString carrier = write("carrier.bmp", velmic::test::makeBmp({64, 64, 24}));
    const QString output = path("hidden.bmp");

    m_harness->chooseCarrier(carrier);
    m_harness->chooseMessage("/proc/cpuinfo");
    m_harness->run(output);

    QCOMPARE(m_harness->boxes(), QStringList{MainWindowHarness::plainBox("Can't read file /proc/cpuinfo")});
    QCOMPARE(m_harness->panel(1), QString("failed"));
    QVERIFY(!QFileInfo::exists(output));
    QCOMPARE(m_scratch->entries(), std::vector<std::string>{"carrier.bmp"});
}

QTEST_MAIN(WindowOutputsTest)
#include "window_outputs_test.moc"
