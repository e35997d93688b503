#include <QApplication>
#include <optional>

#include "app/display_guard.h"
#include "app/program.h"

// The program takes no arguments of its own: it opens no file it is given.
int main(int argc, char* argv[]) {
    std::optional<velmic::DisplayGuard> guard(std::in_place);
    QApplication application(argc, argv);
    guard.reset();
    return velmic::runProgram();
}
