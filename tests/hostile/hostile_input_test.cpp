// Hostile carriers and a hostile machine, through the real window with real
// files: bitmaps that lie about themselves, files that vanish or turn into
// folders between choosing and running, outputs that cannot exist, a disk
// that fills up mid-write. Each ends in a clear message, leaves no partial
// output and keeps memory bounded. Carriers beyond 4 GiB keep their exact
// sizes through the window and the command-line tool.
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "bmp_fixture.h"
#include "cli/run_cli.h"
#include "files/system_file_system.h"
#include "hostile_bitmaps.h"
#include "main_window_harness.h"
#include "process_limits.h"
#include "qt_bytes.h"

using velmic::MessageBoxSetup;
using velmic::test::asQByteArray;
using velmic::test::Bytes;
using velmic::test::MainWindowHarness;
using velmic::test::ShownBox;

namespace {

// What happens to the chosen files after the Carrier command, before Run.
enum Between { Nothing, CarrierVanishes, CarrierBecomesFolder, MessageVanishes };

// More than any row needs (the largest file here is 48 KiB), far less than
// a picture or message sized by a header field would take.
constexpr std::int64_t kMemoryBound = 96 * 1024 * 1024;

// The plain| prefix is the one boxTexts() puts before a box that is not an error, and
// hostileCarriers() or the caller replaces %o with the output's full path.
const QString kEncryptDone = QString::fromUtf8("plain|加密完成\n\n-> %o");
const QString kDecryptDone = QString::fromUtf8("plain|解密完成\n\n-> %o");

QString qs(const std::string& text) { return QString::fromStdString(text); }

// A carrier's capacity in message bytes, from the format's rule C >= 8 x M + 454.
QString capacityOf(const QByteArray& carrier) { return QString::number((carrier.size() - 454) / 8); }

}  // namespace

// Qt Test calls init() and cleanup() around each data row, so every row has its own scratch folder
// and its own window and nothing left by one row reaches the next. The data function describes
// what the user chooses, what changes on disk and what must be seen afterwards; hostileCarriers()
// plays any such row through the same steps.
class HostileInputTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // clang-format off
    void hostileCarriers_data();
    // clang-format on
    void hostileCarriers();
    // clang-format off
    void carriersBeyondFourGigabytes_data();
    // clang-format on
    void carriersBeyondFourGigabytes();

private:
    QString path(const QString& name) const { return qs(m_scratch->file(name.toStdString())); }
    QString write(const QString& name, const Bytes& bytes) const;
    QStringList boxTexts() const;
    QStringList scratchEntries() const;

    // Members are destroyed in reverse order, so the window goes before the file system it was
    // given and before the folder with its files.
    std::unique_ptr<velmic::test::ScratchDir> m_scratch;
    velmic::SystemFileSystem m_files;
    std::unique_ptr<MainWindowHarness> m_harness;
};

void HostileInputTest::init() {
    m_scratch = std::make_unique<velmic::test::ScratchDir>();
    m_harness = std::make_unique<MainWindowHarness>(m_files);
    QVERIFY(m_harness->start());
}

void HostileInputTest::cleanup() {
    // m_harness is still null if init() failed before creating it. A failing comparison returns at
    // once and skips the resets; the next init() then replaces both objects.
    if (m_harness) QCOMPARE(m_harness->dialogs.unanswered(), 0);
    m_harness.reset();
    m_scratch.reset();
}

// Returns the full path, the same spelling that the tests put into the expected box texts.
QString HostileInputTest::write(const QString& name, const Bytes& bytes) const {
    velmic::test::writeFileBytes(m_scratch->file(name.toStdString()), bytes);
    return path(name);
}

// Each box as kind|text, so a failing comparison shows both; a wrong
// caption shows as a line of its own.
QStringList HostileInputTest::boxTexts() const {
    QStringList texts;
    for (const ShownBox& box : m_harness->dialogs.boxes()) {
        // A wrong caption adds an extra entry, so the list no longer matches the expected one even
        // when the box text is right.
        if (box.caption != MainWindowHarness::title()) texts.append("caption|" + box.caption);
        texts.append((box.kind == MessageBoxSetup::Kind::Error ? "error|" : "plain|") + box.text);
    }
    return texts;
}

// Entries keep the order in which the scratch folder lists them. hostileCarriers() sorts only its
// expected list, so that order has to be the sorted one.
QStringList HostileInputTest::scratchEntries() const {
    QStringList names;
    for (const std::string& entry : m_scratch->entries()) names.append(qs(entry));
    return names;
}

void HostileInputTest::hostileCarriers_data() {
    QTest::addColumn<QByteArray>("carrier");    // written as carrier.bmp
    QTest::addColumn<int>("messageSize");       // of message.bin, chosen when the carrier is clean; -1: none
    QTest::addColumn<int>("between");           // Between
    QTest::addColumn<QString>("output");        // in the scratch folder, which also holds plain-file and folder/
    QTest::addColumn<qint64>("fileSizeLimit");  // while Run works; -1: none
    QTest::addColumn<bool>("runEnabled");       // after the Carrier command; Run is pressed only then
    QTest::addColumn<QStringList>("boxes");     // kind|text; %c carrier, %m message, %o output
    QTest::addColumn<QString>("status");        // panel 1 afterwards
    QTest::addColumn<bool>("written");          // the output exists afterwards

    using velmic::test::makeBmp;
    using velmic::test::withField;
    const Bytes bitmap = makeBmp({64, 64, 24});  // 12,342 bytes: holds 1,486
    const Bytes small = makeBmp({19, 13, 24});
    const Bytes hidden = velmic::test::crypticBitmap(64, 64, velmic::test::patternBytes(100, 3));
    const Bytes largeHidden = velmic::test::crypticBitmap(128, 128, velmic::test::patternBytes(6000, 4));
    const QByteArray lengthMax = asQByteArray(withField(bitmap, 6, 0x7FFFFFFF));
    const QByteArray lengthMinusOne = asQByteArray(withField(bitmap, 6, 0xFFFFFFFF));
    const QStringList invalidBitmap{"error|Bitmap image is not valid."};
    const QStringList cantCreate{"plain|Can't create file %o"};
    const QStringList cantWrite{"plain|Can't write file %o"};
    const QStringList carrierTooSmall{"plain|%m too large\nor\n%c too small"};
    const QStringList cantOpenCarrier{"plain|Can't open file %c"};
    const qint64 none = -1;

    // Bitmaps that lie about themselves.
    QTest::newRow("truncated header") << asQByteArray(Bytes(bitmap.begin(), bitmap.begin() + 20)) << 10 << +Nothing
                                      << "out.bmp" << none << false << invalidBitmap << "Process status" << false;
    QTest::newRow("header claims 100000 x 100000 pixels")
        << asQByteArray(withField(withField(small, 18, 100000), 22, 100000)) << 10 << +Nothing << "out.bmp" << none
        << false << invalidBitmap << "Process status" << false;
    // A picture 0 pixels wide or high cannot be scaled, but is a carrier
    // like any other.
    const QStringList zeroSize{"error|Floating point division by zero.", kEncryptDone};
    QTest::newRow("width 0") << asQByteArray(withField(small, 18, 0)) << 10 << +Nothing << "out.bmp" << none << true
                             << zeroSize << "OK" << true;
    QTest::newRow("height 0") << asQByteArray(withField(bitmap, 22, 0)) << 10 << +Nothing << "out.bmp" << none << true
                              << zeroSize << "OK" << true;
    QTest::newRow("negative width") << asQByteArray(withField(small, 18, static_cast<std::uint32_t>(-19))) << 10
                                    << +Nothing << "out.bmp" << none << false << invalidBitmap << "Process status"
                                    << false;
    QTest::newRow("negative height, top-down")
        << asQByteArray(makeBmp({64, 64, 24, true})) << 10 << +Nothing << "out.bmp" << none << true
        << QStringList{kEncryptDone} << "OK" << true;
    QTest::newRow("broken RLE data") << asQByteArray(velmic::test::brokenRle8Bitmap()) << 10 << +Nothing << "out.bmp"
                                     << none << false << invalidBitmap << "Process status" << false;
    QTest::newRow("hidden length 0x7FFFFFFF")
        << lengthMax << -1 << +Nothing << "out.bin" << none << true
        << QStringList{"plain|%c is damaged: it claims 2147483647 hidden bytes but can hold at most " +
                       capacityOf(lengthMax)}
        << "Process status" << false;
    QTest::newRow("hidden length -1")
        << lengthMinusOne << -1 << +Nothing << "out.bin" << none << true
        << QStringList{"plain|%c is damaged: it claims -1 hidden bytes but can hold at most " +
                       capacityOf(lengthMinusOne)}
        << "Process status" << false;

    // Files that change between choosing and running.
    QTest::newRow("carrier vanishes before hiding") << asQByteArray(bitmap) << 100 << +CarrierVanishes << "out.bmp"
                                                    << none << true << carrierTooSmall << "Process status" << false;
    QTest::newRow("carrier becomes a folder before hiding")
        << asQByteArray(bitmap) << 100 << +CarrierBecomesFolder << "out.bmp" << none << true << carrierTooSmall
        << "Process status" << false;
    QTest::newRow("message vanishes before hiding")
        << asQByteArray(bitmap) << 100 << +MessageVanishes << "out.bmp" << none << true
        << QStringList{"plain|Can't open file %m"} << "Process status" << false;
    QTest::newRow("carrier vanishes before recovering") << asQByteArray(hidden) << -1 << +CarrierVanishes << "out.bin"
                                                        << none << true << cantOpenCarrier << "Process status" << false;
    QTest::newRow("carrier becomes a folder before recovering")
        << asQByteArray(hidden) << -1 << +CarrierBecomesFolder << "out.bin" << none << true << cantOpenCarrier
        << "Process status" << false;

    // Outputs that cannot be.
    QTest::newRow("output folder does not exist") << asQByteArray(bitmap) << 100 << +Nothing << "missing/out.bmp"
                                                  << none << true << cantCreate << "Process status" << false;
    QTest::newRow("output folder is a file") << asQByteArray(bitmap) << 100 << +Nothing << "plain-file/out.bmp" << none
                                             << true << cantCreate << "Process status" << false;
    QTest::newRow("output is a folder") << asQByteArray(hidden) << -1 << +Nothing << "folder" << none << true
                                        << cantCreate << "Process status" << false;

    // A disk that fills up mid-write.
    QTest::newRow("disk fills while hiding the message") << asQByteArray(bitmap) << 1000 << +Nothing << "out.bmp"
                                                         << qint64{4096} << true << cantWrite << "failed" << false;
    QTest::newRow("disk fills while copying the tail") << asQByteArray(bitmap) << 100 << +Nothing << "out.bmp"
                                                       << qint64{12000} << true << cantWrite << "failed" << false;
    QTest::newRow("disk fills while recovering") << asQByteArray(largeHidden) << -1 << +Nothing << "out.bin"
                                                 << qint64{4096} << true << cantWrite << "failed" << false;
    QTest::newRow("disk holds the output exactly")
        << asQByteArray(bitmap) << 100 << +Nothing << "out.bmp" << qint64{12342} << true << QStringList{kEncryptDone}
        << "OK" << true;
    QTest::newRow("disk holds the recovered message exactly")
        << asQByteArray(largeHidden) << -1 << +Nothing << "out.bin" << qint64{6000} << true << QStringList{kDecryptDone}
        << "OK" << true;
}

void HostileInputTest::hostileCarriers() {
    QFETCH(QByteArray, carrier);
    QFETCH(int, messageSize);
    QFETCH(int, between);
    QFETCH(QString, output);
    QFETCH(qint64, fileSizeLimit);
    QFETCH(bool, runEnabled);
    QFETCH(QStringList, boxes);
    QFETCH(QString, status);
    QFETCH(bool, written);

    MainWindowHarness& h = *m_harness;
    const QString carrierName = write("carrier.bmp", Bytes(carrier.begin(), carrier.end()));
    const QString messageName = path("message.bin");
    if (messageSize >= 0) write("message.bin", velmic::test::patternBytes(static_cast<std::size_t>(messageSize)));
    write("plain-file", Bytes{1, 2, 3});
    QVERIFY(QDir(m_scratch->path().c_str()).mkdir("folder"));
    const QString outputName = path(output);
    // Taken once all input files are in place and before the window acts. The steps below remove
    // or add just the names the row itself changes, so any other difference at the end is
    // something the program left behind.
    QStringList expectedEntries = scratchEntries();

    // Resetting comes after the fixtures are built, so the peak covers the Carrier command and
    // Run, not the making of the test files.
    velmic::test::MemoryUse::resetPeak();
    const std::int64_t memoryBefore = velmic::test::MemoryUse::current();
    h.chooseCarrier(carrierName);
    // For a refused carrier Run stays disabled and the whole block below is skipped; boxes,
    // status, files and memory are still checked.
    QCOMPARE(h.button("BitBtnRun")->isEnabled(), runEnabled);
    if (runEnabled) {
        // The window enables this button only for a carrier that takes a message; one with a
        // hidden length is to be recovered and needs none.
        if (h.button("BitBtnMessage")->isEnabled()) h.chooseMessage(messageName);
        // The file has to go first, because mkdir fails while the name is taken. A carrier turned
        // into a folder keeps its name in the listing, so only a vanished one leaves
        // expectedEntries.
        if (between == CarrierVanishes || between == CarrierBecomesFolder) QVERIFY(QFile::remove(carrierName));
        if (between == CarrierVanishes) expectedEntries.removeAll("carrier.bmp");
        if (between == CarrierBecomesFolder) QVERIFY(QDir().mkdir(carrierName));
        if (between == MessageVanishes) {
            QVERIFY(QFile::remove(messageName));
            expectedEntries.removeAll("message.bin");
        }
        // The limit lasts until the end of this block: it covers Run and is lifted before the
        // results are examined. Rows with -1 never create it.
        std::unique_ptr<velmic::test::FileSizeLimit> limit;
        if (fileSizeLimit >= 0) limit = std::make_unique<velmic::test::FileSizeLimit>(fileSizeLimit);
        h.run(outputName);
    }
    const std::int64_t memoryUsed = velmic::test::MemoryUse::peak() - memoryBefore;

    QStringList expectedBoxes;
    // Each text is copied because replace() changes the string in place.
    for (QString box : boxes) {
        expectedBoxes.append(box.replace("%c", carrierName).replace("%m", messageName).replace("%o", outputName));
    }
    QCOMPARE(boxTexts(), expectedBoxes);
    QCOMPARE(h.panel(1), status);
    QCOMPARE(QFileInfo(outputName).isFile(), written);
    // Nothing half-written anywhere: no temporary file, no partial output.
    if (written && !expectedEntries.contains(output)) expectedEntries.append(output);
    expectedEntries.sort();
    QCOMPARE(scratchEntries(), expectedEntries);
    QVERIFY2(memoryUsed < kMemoryBound, qPrintable(QString("%1 bytes more memory used").arg(memoryUsed)));
}

void HostileInputTest::carriersBeyondFourGigabytes_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("capacity");

    // Both sizes exceed 32 bits: cut to 32, 5 GiB + 123 would look like 1 GiB + 123, and 20 GiB +
    // 5 like 5 bytes. The smaller carrier's capacity is (5,368,709,243 - 454) / 8 = 671,088,598,
    // rounded down.
    QTest::newRow("5 GiB") << (qint64{5} << 30) + 123 << ((qint64{5} << 30) + 123 - 454) / 8;
    // Past 16 GiB the length field, not the file, bounds what a carrier holds.
    QTest::newRow("20 GiB") << (qint64{20} << 30) + 5 << qint64{0x7FFFFFFF};
}

void HostileInputTest::carriersBeyondFourGigabytes() {
    QFETCH(qint64, size);
    QFETCH(qint64, capacity);

    // Sparse: only the head and the end take room on the disk.
    const Bytes message = velmic::test::patternBytes(1000, 5);
    const QString carrierName = write("huge.bmp", velmic::test::crypticBitmap(64, 64, message));
    QCOMPARE(::truncate(QFile::encodeName(carrierName).constData(), size), 0);

    MainWindowHarness& h = *m_harness;
    h.chooseCarrier(carrierName);
    QCOMPARE(h.panel(0), QString("Carrier: %1  cryptic 64 X 64").arg(size));
    QCOMPARE(h.panel(2), QString("Message Size: 1000"));
    const QString outputName = path("recovered.bin");
    h.run(outputName);
    QCOMPARE(boxTexts(), QStringList{QString(kDecryptDone).replace("%o", outputName)});
    QCOMPARE(velmic::test::readFileBytes(outputName.toStdString()), message);

    std::ostringstream out;
    std::ostringstream err;
    const std::string carrierArgument = carrierName.toStdString();
    const char* const argv[] = {"velmic-cli", "probe", "--json", carrierArgument.c_str()};
    const velmic::cli::CliContext context{out, err, false, 1, nullptr, {}, {}, {}};
    QCOMPARE(velmic::cli::runCli(4, argv, context), velmic::cli::kExitSuccess);
    const auto report = nlohmann::json::parse(out.str());
    QCOMPARE(report.at("size").get<qint64>(), size);
    QCOMPARE(report.at("capacity").get<qint64>(), capacity);
    QCOMPARE(report.at("hidden_length").get<qint64>(), qint64{1000});
    QCOMPARE(report.at("plausible").get<bool>(), true);
}

QTEST_MAIN(HostileInputTest)
#include "hostile_input_test.moc"
