#include <windows.h>

#include "win32/program.h"

// The program takes no arguments of its own: it opens no file it is given.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return velmic::runProgram(); }
