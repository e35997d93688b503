// A failure the window reports, and how it is shown: the kind of box is the
// failure's own, whether a command raises it or a step returns it, so that
// turning one into the other changes nothing the user sees.
#pragma once

#include <stdexcept>
#include <string>

#include "codec/outcome.h"
#include "window_core/message_box.h"

namespace velmic {

struct Failure {
    MessageBoxSetup::Kind box = MessageBoxSetup::Kind::Plain;
    std::string text;  // UTF-8, as the user reads it

    bool operator==(const Failure& other) const { return box == other.box && text == other.text; }
};

// What the codec reports, and what the commands' checks find, is shown in
// the plain box.
Failure failureOf(const Outcome& outcome);

// The box a failure is shown in, captioned with the application's title:
// the error box completes its text as a sentence.
MessageBoxSetup boxOf(const std::string& title, const Failure& failure);

// A failure a command raises where it cannot go on: the command stops
// where it is, the box shows it, and the program goes on. Those the class
// library would raise (a picture it cannot load, a division by zero) are
// shown in the error box.
class CommandFailure : public std::runtime_error {
public:
    // message: UTF-8, as the user reads it.
    explicit CommandFailure(const std::string& message, MessageBoxSetup::Kind box = MessageBoxSetup::Kind::Error)
        : std::runtime_error(message), m_failure{box, message} {}
    const Failure& failure() const { return m_failure; }
    const std::string& message() const { return m_failure.text; }

private:
    Failure m_failure;
};

}  // namespace velmic
