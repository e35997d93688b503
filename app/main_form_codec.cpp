// Hiding and recovering as operations of the main window: the codec does
// the work, the window reports it in status panel 1, the previews and
// message boxes.
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QScopedValueRollback>

#include "app/main_form.h"
#include "app/picture_loader.h"
#include "app/preview_image.h"
#include "app/status_panels.h"
#include "app/window_texts.h"

namespace texts = velmic::texts;

void TFormMain::EncryptFile(const QString& carrierName, const QString& messageName, const QString& saveName) {
    const velmic::HideRequest request{fileArgument(carrierName), fileArgument(messageName), fileArgument(saveName)};
    const velmic::Outcome outcome = runOperation(
        [&](const velmic::ProgressCallback& progress) { return velmic::hideFile(m_files, request, progress); });
    if (!outcome.succeeded()) return;
    setStatus(1, QString::fromUtf8(texts::kOk));
    // The result is complete and in place even if it cannot be shown.
    Image2->show();
    Image2->setPicture(velmic::loadPicture(saveName));
    showMessage(QString::fromUtf8(texts::kEncryptDone).arg(saveName));
}

void TFormMain::DecryptFile(const QString& carrierName, const QString& saveName) {
    const velmic::RecoverRequest request{fileArgument(carrierName), fileArgument(saveName)};
    const velmic::Outcome outcome = runOperation(
        [&](const velmic::ProgressCallback& progress) { return velmic::recoverFile(m_files, request, progress); });
    // Nothing hidden: the empty output is all there is to it, without a word.
    if (outcome.kind != velmic::OutcomeKind::Done) return;
    setStatus(1, QString::fromUtf8(texts::kOk));
    showMessage(QString::fromUtf8(texts::kDecryptDone).arg(saveName));
}

velmic::Outcome TFormMain::runOperation(
    const std::function<velmic::Outcome(const velmic::ProgressCallback&)>& operation) {
    bool started = false;
    const velmic::ProgressCallback progress = [this, &started](std::int64_t, std::int64_t) {
        if (!started) {
            started = true;
            setStatus(1, QString::fromUtf8(texts::kRunning));
            // Seen before the work starts, not when it is over.
            StatusBar1->repaint();
        } else {
            // Keep the window painted during a long run; input waits.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        return true;
    };
    velmic::Outcome outcome;
    {
        const QScopedValueRollback<bool> busy(m_running, true);
        outcome = operation(progress);
    }
    if (!outcome.succeeded()) {
        if (started) setStatus(1, QString::fromUtf8(texts::kFailed));
        showMessage(codecText(velmic::outcomeText(outcome)));
    }
    return outcome;
}

void TFormMain::closeEvent(QCloseEvent* event) {
    // The window system's close request still arrives while the progress
    // handler keeps the window painted; the run ends first.
    if (m_running) return event->ignore();
    QMainWindow::closeEvent(event);
}

QString TFormMain::codecText(const std::string& text) const {
    return QFile::decodeName(QByteArray::fromStdString(text));
}

std::string TFormMain::fileArgument(const QString& name) const { return QFile::encodeName(name).toStdString(); }
