// The hints the real window gives beside its status panels' texts: what a
// carrier can hold and what hiding will do to it (panel 0), whether the
// message fits and what a cryptic carrier holds (panel 2), and the name the
// save dialog proposes for a recovered file. The panels' own texts and the
// boxes keep their words.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QTextDocument>
#include <QThread>
#include <algorithm>
#include <mutex>

#include "app/status_panels.h"
#include "bmp_fixture.h"
#include "main_window_harness.h"
#include "typed_files.h"
#include "window_fixture.h"

using velmic::StatusPanels;
using velmic::test::BmpSetup;
using velmic::test::Bytes;
using velmic::test::bytesOf;
using velmic::test::MainWindowHarness;
using velmic::test::pdfFile;
using velmic::test::textFile;

namespace {

constexpr int kCarrierPanel = static_cast<int>(velmic::Panel::CarrierDetails);
constexpr int kMessagePanel = static_cast<int>(velmic::Panel::MessageDetails);

// 16 x 16 at 24 bits: 822 bytes, room for (822 - 454) / 8 = 46.
const BmpSetup kSmallCarrier{16, 16, 24};
constexpr qint64 kSmallCapacity = 46;

}  // namespace

class WindowHintsTest : public velmic::test::WindowFixture {
    Q_OBJECT

private slots:
    // clang-format off
    void carrierPanelHint_data();
    // clang-format on
    void carrierPanelHint();
    void carrierHintGoesWithThePanelText();
    // clang-format off
    void messageFit_data();
    // clang-format on
    void messageFit();
    void messageChosenBeforeTheCarrier();
    void noMessageFitsACarrierSmallerThanItsHeader();
    void refusedRunKeepsItsWords();
    // clang-format off
    void hiddenFileType_data();
    // clang-format on
    void hiddenFileType();
    void rememberedNameComesBeforeTheProposal();
    void bitmapHiddenInABitmapIsNotProposedOverItsCarrier();
    void proposalGivesWayToAFileThatHasItsName();
    void carrierIsReadOffTheWindowsThread();

private:
    StatusPanels& panels() { return *h().window.findChild<StatusPanels*>(QStringLiteral("StatusBar1")); }
    // The text colour a panel has without an error.
    QColor plainTextColour() { return h().window.palette().color(QPalette::WindowText); }
};

// ---- panel 0: capacity and what hiding will do -----------------------------

// The rules' table of hints is the core's suite; here, a hint on one line
// and one of two paragraphs, as the panel shows them.
void WindowHintsTest::carrierPanelHint_data() {
    QTest::addColumn<Bytes>("carrier");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("warning");
    using velmic::test::makeBmp;
    QTest::newRow("24-bit, under 1 KiB") << makeBmp(kSmallCarrier) << "Can hold 46 bytes." << false;
    // 54 + 1024 palette bytes, pixels at 1078: 624 message bits in the palette.
    QTest::newRow("palette")
        << makeBmp({64, 64, 8})
        << "Can hold 590 bytes.\nHiding will visibly change this picture. Its pixels are indexes into a palette, "
           "where the next index can be an unrelated colour. Its pixel data starts at offset 1078, so the first "
           "624 message bits land in its palette."
        << true;
}

void WindowHintsTest::carrierPanelHint() {
    QFETCH(Bytes, carrier);
    QFETCH(QString, hint);
    QFETCH(bool, warning);
    h().chooseCarrier(writeFile("carrier.bmp", carrier));
    QCOMPARE(h().boxes(), QStringList());
    QVERIFY(h().panel(kCarrierPanel).startsWith("Carrier: "));
    QCOMPARE(panels().panelToolTip(kCarrierPanel), hint);
    QCOMPARE(panels().panelWarning(kCarrierPanel), warning);
    // Shown by the panel itself, one paragraph a line.
    QTextDocument shown;
    shown.setHtml(panels().findChild<QLabel*>(QStringLiteral("StatusPanel0"))->toolTip());
    QCOMPARE(shown.toPlainText().trimmed(), hint);
}

// Emptied with the panel's text; the next carrier's hint replaces the last.
void WindowHintsTest::carrierHintGoesWithThePanelText() {
    auto* panel = panels().findChild<QLabel*>(QStringLiteral("StatusPanel0"));
    // Where the warning mark is drawn, inside the panel's frame on the left.
    const auto markArea = [panel] {
        return panel->grab().toImage().copy(2, 2, panel->height() - 4, panel->height() - 4);
    };
    h().chooseCarrier(writeFile("palette.bmp", velmic::test::makeBmp({64, 64, 8})));
    QVERIFY(panels().panelWarning(kCarrierPanel));
    const QImage marked = markArea();
    h().chooseCarrier(writeFile("plain.bmp", velmic::test::makeBmp(kSmallCarrier)));
    QCOMPARE(panels().panelToolTip(kCarrierPanel), QStringLiteral("Can hold 46 bytes."));
    QVERIFY(!panels().panelWarning(kCarrierPanel));
    QVERIFY(markArea() != marked);

    h().chooseCarrier(writeFile("palette.bmp", velmic::test::makeBmp({64, 64, 8})));
    h().chooseCarrier(writeFile("text.bmp", bytesOf("not a picture")));
    QCOMPARE(h().panel(kCarrierPanel), QString());
    QCOMPARE(panels().panelToolTip(kCarrierPanel), QString());
    QVERIFY(!panels().panelWarning(kCarrierPanel));

    h().chooseCarrier(writeFile("palette.bmp", velmic::test::makeBmp({64, 64, 8})));
    h().dialogs.cancel();
    h().click("BitBtnCarrier");
    QCOMPARE(panels().panelToolTip(kCarrierPanel), QString());
    QVERIFY(!panels().panelWarning(kCarrierPanel));
}

// ---- panel 2: does the message fit -----------------------------------------

// The table of what fits is the core's suite; here, the colour each is drawn in.
void WindowHintsTest::messageFit_data() {
    QTest::addColumn<qint64>("messageSize");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("error");
    QTest::newRow("exactly full") << kSmallCapacity << "The message fits: this carrier can hold 46 bytes." << false;
    QTest::newRow("one byte over") << kSmallCapacity + 1
                                   << "The message is 1 byte too large: this carrier can hold 46 bytes." << true;
}

void WindowHintsTest::messageFit() {
    QFETCH(qint64, messageSize);
    QFETCH(QString, hint);
    QFETCH(bool, error);
    h().chooseCarrier(writeFile("carrier.bmp", velmic::test::makeBmp(kSmallCarrier)));
    QCOMPARE(panels().panelToolTip(kMessagePanel), QString());
    h().chooseMessage(writeFile("message.bin", velmic::test::patternBytes(static_cast<std::size_t>(messageSize))));

    QCOMPARE(h().panel(kMessagePanel), QStringLiteral("Message Size: %1").arg(messageSize));
    QCOMPARE(panels().panelToolTip(kMessagePanel), hint);
    QCOMPARE(panels().panelError(kMessagePanel), error);
    const QColor expected = error ? velmic::errorTextColour(h().window.palette()) : plainTextColour();
    QCOMPARE(panels().panelTextColour(kMessagePanel), expected);
    QVERIFY(velmic::errorTextColour(h().window.palette()) != plainTextColour());

    // A message that cannot be measured says nothing of fitting.
    h().chooseMessage(path("missing.bin"));
    QCOMPARE(h().panel(kMessagePanel), QStringLiteral("Message Size: -1"));
    QCOMPARE(panels().panelToolTip(kMessagePanel), QString());
    QCOMPARE(panels().panelTextColour(kMessagePanel), plainTextColour());
}

// A new clean carrier keeps the message chosen before, and Run hides it: the
// hint tells whether it fits this one, beside "No Message".
void WindowHintsTest::messageChosenBeforeTheCarrier() {
    h().chooseCarrier(writeFile("small.bmp", velmic::test::makeBmp(kSmallCarrier)));
    h().chooseMessage(writeFile("message.bin", velmic::test::patternBytes(100)));
    QVERIFY(panels().panelError(kMessagePanel));

    h().chooseCarrier(writeFile("other-small.bmp", velmic::test::makeBmp({16, 16, 24, false, 0, 2})));
    QCOMPARE(h().panel(kMessagePanel), QStringLiteral("No Message"));
    QCOMPARE(panels().panelToolTip(kMessagePanel),
             QStringLiteral("The message chosen before is 54 bytes too large: this carrier can hold 46 bytes."));
    QVERIFY(panels().panelError(kMessagePanel));

    h().chooseCarrier(writeFile("large.bmp", velmic::test::makeBmp({64, 64, 24})));
    QCOMPARE(h().panel(kMessagePanel), QStringLiteral("No Message"));
    QCOMPARE(panels().panelToolTip(kMessagePanel),
             QStringLiteral("The message chosen before fits: this carrier can hold 1,486 bytes."));
    QCOMPARE(panels().panelTextColour(kMessagePanel), plainTextColour());

    // A cryptic carrier is recovered from: its hint is what it holds.
    h().chooseCarrier(
        writeFile("cryptic.bmp", velmic::test::withHiddenMessage(velmic::test::makeBmp({64, 64, 24}), textFile())));
    QCOMPARE(panels().panelToolTip(kMessagePanel), QStringLiteral("Hidden file: ASCII text (.txt)"));
    QVERIFY(!panels().panelError(kMessagePanel));
}

// Not even an empty message: the bytes that never carry one are missing.
void WindowHintsTest::noMessageFitsACarrierSmallerThanItsHeader() {
    h().chooseCarrier(writeFile("tiny.bmp", velmic::test::makeBmp({2, 2, 24})));
    h().chooseMessage(writeFile("empty.bin", {}));
    QCOMPARE(h().panel(kMessagePanel), QStringLiteral("Message Size: 0"));
    QCOMPARE(panels().panelToolTip(kMessagePanel),
             QStringLiteral("Can hold no message: a carrier needs at least 454 bytes."));
    QVERIFY(panels().panelError(kMessagePanel));
}

// Learning before Run changes nothing of Run: the output name is asked for,
// then the codec's refusal in its own words, and no output.
void WindowHintsTest::refusedRunKeepsItsWords() {
    const QString carrier = writeFile("carrier.bmp", velmic::test::makeBmp(kSmallCarrier));
    const QString message = writeFile("message.bin", velmic::test::patternBytes(kSmallCapacity + 1));
    h().chooseCarrier(carrier);
    h().chooseMessage(message);
    h().run(path("out.bmp"));
    QCOMPARE(h().boxes(),
             QStringList({MainWindowHarness::plainBox(message + " too large\nor\n" + carrier + " too small")}));
    QVERIFY(!velmic::test::fileExists(scratch().file("out.bmp")));
}

// ---- panel 2 and the save dialog: what a cryptic carrier holds -------------

// The table of hidden types is the core's suite; here, one told and one
// not, over the real files, with the save dialog's proposal beside the carrier.
void WindowHintsTest::hiddenFileType_data() {
    QTest::addColumn<Bytes>("carrier");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("proposedName");  // in the carrier's folder; empty: none
    const Bytes clean = velmic::test::makeBmp({64, 64, 24});
    using velmic::test::withHiddenMessage;
    QTest::newRow("pdf") << withHiddenMessage(clean, pdfFile()) << "Hidden file: PDF document (.pdf)"
                         << "holiday.pdf";
    // The reserved words of another program: more than it can hold.
    QTest::newRow("implausible") << velmic::test::makeBmp({64, 64, 24, false, 0x00100010})
                                 << "Damaged: it claims more hidden bytes than it can hold (1,486 bytes)."
                                 << "";
}

void WindowHintsTest::hiddenFileType() {
    QFETCH(Bytes, carrier);
    QFETCH(QString, hint);
    QFETCH(QString, proposedName);
    h().chooseCarrier(writeFile("holiday.bmp", carrier));
    QVERIFY(h().panel(kMessagePanel).startsWith("Message Size: "));
    QCOMPARE(panels().panelToolTip(kMessagePanel), hint);
    QVERIFY(!panels().panelError(kMessagePanel));

    h().dialogs.clearLog();
    h().dialogs.cancel();
    h().click("BitBtnRun");
    QCOMPARE(h().dialogs.fileDialogs().size(), 1);
    const auto& saveDialog = h().dialogs.fileDialogs().first();
    QCOMPARE(saveDialog.setup.title, QStringLiteral("Please save the decrypted file"));
    QCOMPARE(saveDialog.setup.filter, QString());  // every file, as ever
    QCOMPARE(saveDialog.initialName, proposedName.isEmpty() ? QString() : path(proposedName));
    QCOMPARE(h().boxes(), QStringList({MainWindowHarness::plainBox("MessageSave file is NOT Ready")}));
}

// The dialog opens with the name last chosen in it; the proposal is for a
// dialog that has none.
void WindowHintsTest::rememberedNameComesBeforeTheProposal() {
    const Bytes clean = velmic::test::makeBmp({64, 64, 24});
    h().chooseCarrier(writeFile("holiday.bmp", velmic::test::withHiddenMessage(clean, pdfFile())));
    h().run(path("kept.bin"));
    QCOMPARE(velmic::test::readFileBytes(scratch().file("kept.bin")), pdfFile());

    h().chooseCarrier(writeFile("notes.bmp", velmic::test::withHiddenMessage(clean, textFile())));
    h().dialogs.clearLog();
    h().run(path("notes.txt"));
    QCOMPARE(h().dialogs.fileDialogs().first().initialName, path("kept.bin"));
}

// Saving under the proposal would replace the carrier with what it holds.
void WindowHintsTest::bitmapHiddenInABitmapIsNotProposedOverItsCarrier() {
    const Bytes inner = velmic::test::makeBmp({8, 8, 24});
    h().chooseCarrier(
        writeFile("holiday.bmp", velmic::test::withHiddenMessage(velmic::test::makeBmp({64, 64, 24}), inner)));
    QCOMPARE(panels().panelToolTip(kMessagePanel), QStringLiteral("Hidden file: PC bitmap (.bmp)"));
    h().dialogs.clearLog();
    h().dialogs.cancel();
    h().click("BitBtnRun");
    QCOMPARE(h().dialogs.fileDialogs().first().initialName, QString());
    h().dialogs.clearLog();
}

// A proposal is taken with one key, so it never names a file
// that exists when the dialog opens, even one that came after the carrier.
void WindowHintsTest::proposalGivesWayToAFileThatHasItsName() {
    const Bytes clean = velmic::test::makeBmp({64, 64, 24});
    h().chooseCarrier(writeFile("holiday.bmp", velmic::test::withHiddenMessage(clean, pdfFile())));
    const Bytes other = velmic::test::patternBytes(100);
    writeFile("holiday.pdf", other);
    h().dialogs.clearLog();
    h().dialogs.cancel();
    h().click("BitBtnRun");
    QCOMPARE(h().dialogs.fileDialogs().first().initialName, path("holiday-2.pdf"));

    writeFile("holiday-2.pdf", other);
    h().dialogs.clearLog();
    h().dialogs.cancel();
    h().click("BitBtnRun");
    QCOMPARE(h().dialogs.fileDialogs().first().initialName, path("holiday-3.pdf"));
    QCOMPARE(velmic::test::readFileBytes(scratch().file("holiday.pdf")), other);
    h().dialogs.clearLog();
}

// The probe, the hidden file's first bytes and the preview are all read by
// the work, never by the window's thread.
void WindowHintsTest::carrierIsReadOffTheWindowsThread() {
    std::mutex mutex;
    QList<QThread*> readers;
    files().atOpening = [&](const std::string&) {
        const std::lock_guard lock(mutex);
        readers.append(QThread::currentThread());
    };
    h().chooseCarrier(
        writeFile("holiday.bmp", velmic::test::withHiddenMessage(velmic::test::makeBmp({64, 64, 24}), pdfFile())));
    files().atOpening = nullptr;
    QCOMPARE(panels().panelToolTip(kMessagePanel), QStringLiteral("Hidden file: PDF document (.pdf)"));
    QVERIFY(!readers.isEmpty());
    QVERIFY(!readers.contains(qApp->thread()));
}

QTEST_MAIN(WindowHintsTest)
#include "window_hints_test.moc"
