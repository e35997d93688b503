/*
 * Fills in message boxes as plain values; only an error's text is completed by withFullStop.
 */
#include "app/message_boxes.h"

namespace velmic {

MessageBoxSetup plainMessageBox(const QString& title, const QString& text) {
    return {MessageBoxSetup::Kind::Plain, title, text};
}

MessageBoxSetup errorBox(const QString& title, const QString& message) {
    return {MessageBoxSetup::Kind::Error, title, withFullStop(message)};
}

QString withFullStop(const QString& message) {
    // back() needs a character, so emptiness is tested first.
    if (!message.isEmpty() && message.back().unicode() > u'.') return message + u'.';
    return message;
}

}  // namespace velmic
