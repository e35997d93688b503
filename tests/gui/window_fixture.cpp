/*
 * Holds everything one test needs in a single object that init() builds and takeDown() destroys.
 * The window's file calls pass through the watched layer, then the faulty one, then reach the
 * system.
 */
#include "window_fixture.h"

#include <QTest>

namespace velmic::test {

// Order matters: each layer refers to the one above it, and destruction runs in reverse, so the
// window goes before its files and the scratch folder.
struct WindowFixture::Parts {
    ScratchDir scratch;
    SystemFileSystem system;
    fakes::FaultyFileSystem faults{system};
    WatchedFileSystem files{faults};
    MainWindowHarness harness{files};
};

WindowFixture::WindowFixture() = default;

// Defined here because destroying m_parts needs the complete Parts.
WindowFixture::~WindowFixture() = default;

void WindowFixture::init() {
    m_parts = std::make_unique<Parts>();
    QVERIFY(h().start());
}

void WindowFixture::cleanup() { takeDown(); }

void WindowFixture::takeDown() {
    // Taken apart whatever the checks find, so that the next test starts afresh.
    const std::unique_ptr<Parts> parts = std::move(m_parts);
    // Already taken down, by the test itself for instance.
    if (!parts) return;
    // A failed comparison returns at once; the local parts is destroyed on that path too.
    QCOMPARE(parts->harness.dialogs.unanswered(), 0);
    QCOMPARE(parts->harness.dialogs.pendingAnswers(), 0);
}

// Like the other accessors, valid only between init() and takeDown(), as m_parts is null outside.
MainWindowHarness& WindowFixture::h() const { return m_parts->harness; }

const ScratchDir& WindowFixture::scratch() const { return m_parts->scratch; }

SystemFileSystem& WindowFixture::systemFiles() const { return m_parts->system; }

fakes::FaultyFileSystem& WindowFixture::faults() const { return m_parts->faults; }

WatchedFileSystem& WindowFixture::files() const { return m_parts->files; }

QString WindowFixture::path(const QString& name) const {
    return QString::fromStdString(m_parts->scratch.file(name.toStdString()));
}

QString WindowFixture::writeFile(const QString& name, const Bytes& bytes) const {
    writeFileBytes(m_parts->scratch.file(name.toStdString()), bytes);
    return path(name);
}

QString WindowFixture::writeBmp(const QString& name, const BmpSetup& setup) const {
    return writeFile(name, makeBmp(setup));
}

}  // namespace velmic::test
