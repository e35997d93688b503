// What a message box shows, decided apart from the toolkit that shows it.
#pragma once

#include <string>

namespace velmic {

// Texts in UTF-8.
struct MessageBoxSetup {
    enum class Kind { Plain, Error };
    Kind kind = Kind::Plain;
    std::string caption;
    std::string text;

    bool operator==(const MessageBoxSetup& other) const {
        return kind == other.kind && caption == other.caption && text == other.text;
    }
};

// The simple message box: one OK button, no icon.
MessageBoxSetup plainMessageBox(const std::string& title, const std::string& text);

// The box that reports a failure raised inside a command: error icon, and
// the message completed as a sentence.
MessageBoxSetup errorBox(const std::string& title, const std::string& message);

// message followed by a full stop when its last character sorts after "."
// (letters, digits, "?", and every character beyond ASCII); unchanged after
// "!", ")", ",", "-", quotes or spaces.
std::string withFullStop(const std::string& message);

}  // namespace velmic
