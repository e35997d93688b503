// The program from the moment its application object exists until its
// window closes: the main window with the About and Help windows, the
// dialogs and files it uses, and the loop that runs them.
#pragma once

namespace velmic {

// Runs the program with the QApplication already made; returns its exit
// code, always 0.
int runProgram();

}  // namespace velmic
