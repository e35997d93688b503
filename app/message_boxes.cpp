#include "app/message_boxes.h"

namespace velmic {

MessageBoxSpec plainMessageBox(const QString& title, const QString& text) {
    return {MessageBoxSpec::Kind::Plain, title, text};
}

MessageBoxSpec errorBox(const QString& title, const QString& message) {
    return {MessageBoxSpec::Kind::Error, title, withFullStop(message)};
}

QString withFullStop(const QString& message) {
    if (!message.isEmpty() && message.back().unicode() > u'.') return message + u'.';
    return message;
}

}  // namespace velmic
