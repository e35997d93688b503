// The program's message loop.
#pragma once

namespace velmic {

// Handles the thread's messages until WM_QUIT and returns its exit code.
int runMessageLoop();

}  // namespace velmic
