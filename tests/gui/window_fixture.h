// What every suite that drives the real main window over real files sets up
// afresh for each test: an empty scratch folder, and the window shown over
// the system's file system through faults a test may set and looks it may
// take. A suite derives from it and keeps only what is its own; a suite
// with an init() or cleanup() of its own calls these from it. Each test
// fails on a file dialog it did not answer and on an answer no dialog took.
#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "bmp_fixture.h"
#include "faulty_file_system.h"
#include "files/system_file_system.h"
#include "main_window_harness.h"

namespace velmic::test {

// The completion boxes' words, up to the output's name.
inline const QString kEncryptDone = QString::fromUtf8("加密完成\n\n-> ");
inline const QString kDecryptDone = QString::fromUtf8("解密完成\n\n-> ");

class WindowFixture : public QObject {
    Q_OBJECT

public:
    ~WindowFixture() override;

protected slots:
    void init();
    void cleanup();

protected:
    WindowFixture();

    // The checks each test ends with, then everything taken apart, the
    // window first. A test that takes the window apart itself calls it;
    // cleanup() then finds nothing left.
    void takeDown();

    MainWindowHarness& h() const;
    const ScratchDir& scratch() const;
    // The files as they are, past the faults and the looks.
    SystemFileSystem& systemFiles() const;
    fakes::FaultyFileSystem& faults() const;
    // The files the window works on: the faults, then the looks.
    WatchedFileSystem& files() const;

    // name in the scratch folder.
    QString path(const QString& name) const;
    // Writes the file into the scratch folder and returns its path.
    QString writeFile(const QString& name, const Bytes& bytes) const;
    QString writeBmp(const QString& name, const BmpSetup& setup = {32, 32}) const;

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

}  // namespace velmic::test
