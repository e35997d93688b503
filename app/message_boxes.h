// What a message box shows, decided apart from the toolkit that shows it.
#pragma once

#include <QString>

namespace velmic {

struct MessageBoxSetup {
    enum class Kind { Plain, Error };
    Kind kind = Kind::Plain;
    QString caption;
    QString text;

    bool operator==(const MessageBoxSetup& other) const {
        return kind == other.kind && caption == other.caption && text == other.text;
    }
};

// The simple message box: one OK button, no icon.
MessageBoxSetup plainMessageBox(const QString& title, const QString& text);

// The box that reports a failure raised inside a command: error icon, and
// the message completed as a sentence.
MessageBoxSetup errorBox(const QString& title, const QString& message);

// message followed by a full stop when its last character sorts after "."
// (letters, digits, "?"); unchanged after "!", ")", ",", "-", quotes or spaces.
QString withFullStop(const QString& message);

}  // namespace velmic
