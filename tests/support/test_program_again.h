// Windows only: a test that needs a process of its own (one that dies, or
// one with a console of its own) runs its own program again for one case.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace velmic::test {

// Runs this test program with --gtest_filter=filter, with the environment
// variable set to value for it alone, and waits for it to end; its exit
// code, or nothing when it could not be started.
std::optional<DWORD> runTestProgramAgain(const std::string& filter, const std::string& variable,
                                         const std::string& value, DWORD creationFlags = 0);

}  // namespace velmic::test
