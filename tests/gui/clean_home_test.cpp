// The program leaves nothing in the user's home. It runs as it does for a
// user, from its own start-up with Qt's real file dialogs and message boxes,
// in a throwaway home set before Qt reads it: a message is hidden and
// recovered again through the dialogs, the window is closed, and the home
// must still be empty.
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

#include "app/main_form.h"
#include "app/program.h"
#include "bmp_fixture.h"

using velmic::test::Bytes;
using velmic::test::ScratchDir;

namespace {

// Longer than the whole run takes, even under the sanitizers.
constexpr int kRunLimitMilliseconds = 60'000;

QString qs(const std::string& text) { return QString::fromStdString(text); }

// Every file and folder under root, as paths relative to it, sorted and
// joined in one line.
QString everythingUnder(const QString& root) {
    QStringList found;
    QDirIterator entries(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) found.append(QDir(root).relativeFilePath(entries.next()));
    found.sort();
    return found.join(QStringLiteral(", "));
}

// Plays the user: presses the window's buttons one step at a time, each once
// the work of the one before has ended, and answers each dialog and box as
// it appears. Anything it did not expect is recorded and closed, so the run
// always ends.
class User final : public QObject {
public:
    struct Answer {
        QString title;  // of the dialog expected; empty for a message box
        // The name chosen, or nothing to take the name the dialog opened with.
        std::optional<QString> chosen;
        // The name the dialog is expected to open with, or nothing to not look.
        std::optional<QString> expectedProposal;
    };

    User(std::deque<const char*> buttons, std::deque<Answer> answers)
        : m_buttons(std::move(buttons)), m_answers(std::move(answers)) {
        qApp->installEventFilter(this);
    }

    QStringList faults;
    // Every step taken and every answer given.
    bool done() const { return m_buttons.empty() && m_answers.empty(); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !widget->isWindow()) return false;
        if (event->type() == QEvent::WindowActivate && !m_window) {
            if ((m_window = qobject_cast<TFormMain*>(widget))) {
                connect(&m_watch, &QTimer::timeout, this, &User::watchWork);
                m_watch.start(10);
                QTimer::singleShot(0, this, &User::nextStep);
            }
        } else if (event->type() == QEvent::Show &&
                   (qobject_cast<QFileDialog*>(widget) || qobject_cast<QMessageBox*>(widget))) {
            QTimer::singleShot(0, widget, [this, widget] { answer(widget); });
        }
        return false;
    }

private:
    // The next step follows once the work of the one before has ended,
    // with every box it showed closed.
    void watchWork() {
        if (QApplication::activeModalWidget()) return;
        const bool wasWorking = std::exchange(m_working, m_window->working());
        if (wasWorking && !m_working) nextStep();
    }

    void nextStep() {
        if (m_buttons.empty()) return fault(QStringLiteral("work ended after the last step"));
        const char* name = m_buttons.front();
        m_buttons.pop_front();
        QTest::mouseClick(m_window->findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
        // Its dialogs have been answered, and its work, if any, is under way.
        m_working = true;
    }

    void answer(QWidget* dialog) {
        if (m_answers.empty()) {
            fault(QStringLiteral("unexpected window: ") + dialog->windowTitle());
            return close(dialog);
        }
        const Answer expected = m_answers.front();
        m_answers.pop_front();
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            if (!expected.title.isEmpty()) fault(QStringLiteral("a box instead of ") + expected.title);
            return box->button(QMessageBox::Ok)->click();
        }
        if (dialog->windowTitle() != expected.title) {
            fault(QStringLiteral("dialog %1 instead of %2").arg(dialog->windowTitle(), expected.title));
            return close(dialog);
        }
        auto* fileName = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* fileDialog = static_cast<QFileDialog*>(dialog);
        // The desktop's dialogs would record the files in its recent files.
        if (!fileDialog->testOption(QFileDialog::DontUseNativeDialog)) fault(QStringLiteral("a native dialog"));
        const QString opened = QDir(fileDialog->directory()).filePath(fileName->text());
        if (expected.expectedProposal && opened != *expected.expectedProposal)
            fault(QStringLiteral("dialog opened with %1 instead of %2").arg(opened, *expected.expectedProposal));
        // Picked as the dialog picks a name itself: typing would open the
        // completer's list, which takes the Return, and without the focus,
        // which an offscreen dialog lacks, keep the name selected before.
        if (expected.chosen) fileDialog->selectFile(*expected.chosen);
        QTest::keyClick(fileName, Qt::Key_Return);
    }

    void fault(const QString& what) { faults.append(what); }

    static void close(QWidget* dialog) { QMetaObject::invokeMethod(dialog, "reject"); }

    std::deque<const char*> m_buttons;
    std::deque<Answer> m_answers;
    TFormMain* m_window = nullptr;
    QTimer m_watch;
    bool m_working = false;
};

}  // namespace

class CleanHomeTest : public QObject {
    Q_OBJECT

public:
    explicit CleanHomeTest(QString home) : m_home(std::move(home)) {}

private slots:
    void aRunThroughTheRealDialogsLeavesTheHomeAsItWas();

private:
    QString m_home;
};

void CleanHomeTest::aRunThroughTheRealDialogsLeavesTheHomeAsItWas() {
    QCOMPARE(everythingUnder(m_home), QString());
    ScratchDir work;
    const QString carrier = qs(work.file("holiday.bmp"));
    const QString message = qs(work.file("notes.txt"));
    const QString hidden = qs(work.file("hidden.bmp"));
    const QString recovered = qs(work.file("hidden.txt"));
    velmic::test::writeFileBytes(carrier.toStdString(), velmic::test::makeBmp({64, 64}));
    const std::string notes = "Meet at the old mill at noon.\n";
    const Bytes noteBytes(notes.begin(), notes.end());
    velmic::test::writeFileBytes(message.toStdString(), noteBytes);

    User user({"BitBtnCarrier", "BitBtnMessage", "BitBtnRun", "BitBtnCarrier", "BitBtnRun", "BitBtnClose"},
              {
                  {QStringLiteral("Please select a BMP file"), carrier, {}},
                  {QStringLiteral("Please select a file which you want to encrypt"), message, {}},
                  {QStringLiteral("Please save the encrypted BMP file"), hidden, {}},
                  {{}, {}, {}},  // hiding complete
                  // Opens with the name chosen last in it.
                  {QStringLiteral("Please select a BMP file"), hidden, carrier},
                  // Proposes the carrier's name with the hidden file's extension, taken as it is.
                  {QStringLiteral("Please save the decrypted file"), {}, recovered},
                  {{}, {}, {}},  // recovery complete
              });
    QTimer::singleShot(kRunLimitMilliseconds, &user, [&user] {
        user.faults.append(QStringLiteral("the run did not end"));
        QCoreApplication::exit(0);
    });

    QCOMPARE(velmic::runProgram(), 0);

    QCOMPARE(user.faults.join(QLatin1Char('\n')), QString());
    QVERIFY(user.done());
    QCOMPARE(velmic::test::readFileBytes(recovered.toStdString()), noteBytes);
    QCOMPARE(everythingUnder(qs(work.path())), QStringLiteral("hidden.bmp, hidden.txt, holiday.bmp, notes.txt"));
    QCOMPARE(everythingUnder(m_home), QString());
}

// The home is set up before anything of Qt reads where it is.
int main(int argc, char* argv[]) {
    ScratchDir home;
    qputenv("HOME", QByteArray::fromStdString(home.path()));
    // Each of these would lead elsewhere; without them all is under the home.
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qunsetenv(variable);
    QApplication application(argc, argv);
    CleanHomeTest test(qs(home.path()));
    return QTest::qExec(&test, argc, argv);
}

#include "clean_home_test.moc"
