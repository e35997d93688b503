/*
 * Scripted answers wait in a queue: choose() and cancel() add to its back, and a file dialog logs
 * its setup, then takes the front one. Boxes need no answer.
 */
#include "scripted_dialogs.h"

namespace velmic::test {

std::optional<QString> ScriptedDialogs::runFileDialog(const FileDialogSetup& setup, const QString& initialName) {
    const auto text = [](const std::string& utf8) { return QString::fromStdString(utf8); };
    m_fileDialogs.append(
        {{setup.purpose, text(setup.title), text(setup.filter), text(setup.defaultSuffix)}, initialName});
    if (m_answers.empty()) {
        ++m_unanswered;
        return std::nullopt;
    }
    // Presence is read apart from the name, so choose() with an empty string still returns a name,
    // while cancel() returns nullopt.
    const bool chosen = m_answers.front().has_value();
    const QString name = m_answers.front().value_or(QString());
    m_answers.pop_front();
    if (!chosen) return std::nullopt;
    return name;
}

void ScriptedDialogs::showBox(const MessageBoxSetup& box) {
    const ShownBox shown{box.kind, QString::fromStdString(box.caption), QString::fromStdString(box.text)};
    m_boxes.append(shown);
    // Runs after the append, so the callback already finds this box in boxes().
    if (m_onBox) m_onBox(shown);
}

// Answers still queued and the onBox() callback stay in place.
void ScriptedDialogs::clearLog() {
    m_fileDialogs.clear();
    m_boxes.clear();
    m_unanswered = 0;
}

}  // namespace velmic::test
