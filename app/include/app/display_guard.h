// The program's start where no display can be opened: Qt then ends the
// process with abort(), as if it had crashed. The guard turns that into a
// sentence on standard error and a failure status.
#pragma once

#include <QString>

namespace velmic {

// Says why the window cannot be shown, from the display variables of the
// environment (empty when unset).
QString noDisplaySentence(const QString& x11Display, const QString& waylandDisplay);

// Lives while the QApplication is made. If Qt finds no display to open
// meanwhile, the program ends at once with noDisplaySentence on standard
// error and status 1; Qt's other messages pass as they would without it.
class DisplayGuard {
public:
    DisplayGuard();
    ~DisplayGuard();
    DisplayGuard(const DisplayGuard&) = delete;
    DisplayGuard& operator=(const DisplayGuard&) = delete;
};

}  // namespace velmic
