// The failure a window command raises when it cannot go on: the command
// stops where it is and the error box shows the message; the program goes on.
#pragma once

#include <stdexcept>
#include <string>

namespace velmic {

class CommandFailure : public std::runtime_error {
public:
    // message: UTF-8, as the user reads it.
    explicit CommandFailure(const std::string& message) : std::runtime_error(message) {}
    std::string message() const { return what(); }
};

}  // namespace velmic
