#include "window_core/command_failure.h"

namespace velmic {

Failure failureOf(const Outcome& outcome) { return {MessageBoxSetup::Kind::Plain, outcomeText(outcome)}; }

MessageBoxSetup boxOf(const std::string& title, const Failure& failure) {
    if (failure.box == MessageBoxSetup::Kind::Error) return errorBox(title, failure.text);
    return plainMessageBox(title, failure.text);
}

}  // namespace velmic
