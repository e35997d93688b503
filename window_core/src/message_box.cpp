#include "window_core/message_box.h"

namespace velmic {

MessageBoxSetup plainMessageBox(const std::string& title, const std::string& text) {
    return {MessageBoxSetup::Kind::Plain, title, text};
}

MessageBoxSetup errorBox(const std::string& title, const std::string& message) {
    return {MessageBoxSetup::Kind::Error, title, withFullStop(message)};
}

std::string withFullStop(const std::string& message) {
    // The last byte of a character beyond ASCII is above 0x7F in UTF-8, as
    // the character itself sorts after ".".
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + '.';
    return message;
}

}  // namespace velmic
