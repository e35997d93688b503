#include <QApplication>

#include "app/program.h"

// The program takes no arguments of its own: it opens no file it is given.
int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    return velmic::runProgram();
}
