// The program's message loop: it handles messages until WM_QUIT.
#include <gtest/gtest.h>
#include <windows.h>

#include "win32/message_loop.h"

namespace velmic::test {
namespace {

TEST(MessageLoop, EndsWithTheQuitMessagesCode) {
    PostThreadMessageW(GetCurrentThreadId(), WM_APP + 5, 0, 0);
    PostQuitMessage(7);
    EXPECT_EQ(runMessageLoop(), 7);
}

}  // namespace
}  // namespace velmic::test
