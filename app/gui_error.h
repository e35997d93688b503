// The failure a window command raises when it cannot go on: the command
// stops where it is and the error box shows the message; the program goes on.
#pragma once

#include <QString>
#include <stdexcept>

namespace velmic {

class GuiError : public std::runtime_error {
public:
    explicit GuiError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

}  // namespace velmic
