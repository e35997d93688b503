// The program from its start until its window closes: the main window with
// the dialogs and files it uses, and the loop that runs them.
#pragma once

#include <string>

namespace velmic {

// Returns the program's exit code, always 0.
int runProgram();

// The application title for the running program's file name.
std::string runningApplicationTitle();

}  // namespace velmic
