// The words a failure's cause is given: the same for the same cause on
// every system, the system's own sentence, made to follow a colon, for others.
#include <gtest/gtest.h>

#include <cerrno>

#include "files/system_error.h"
#include "row_name.h"

namespace velmic::test {
namespace {

struct CauseCase {
    const char* name;
    SystemError error;
    const char* words;
};

class SystemErrorTextTest : public ::testing::TestWithParam<CauseCase> {};

TEST_P(SystemErrorTextTest, WordsTheCause) { EXPECT_EQ(systemErrorText(GetParam().error), GetParam().words); }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, SystemErrorTextTest, ::testing::Values(
    CauseCase{"none", {}, ""},
    CauseCase{"posix_full", SystemError::posix(ENOSPC), "no space left on the device"},
    CauseCase{"windows_full", SystemError::windows(112), "no space left on the device"},
    CauseCase{"windows_handle_full", SystemError::windows(39), "no space left on the device"},
    CauseCase{"posix_read_only", SystemError::posix(EROFS), "read-only file system"},
    CauseCase{"windows_write_protected", SystemError::windows(19), "read-only file system"},
    CauseCase{"posix_denied", SystemError::posix(EACCES), "permission denied"},
    CauseCase{"posix_not_permitted", SystemError::posix(EPERM), "permission denied"},
    CauseCase{"windows_denied", SystemError::windows(5), "permission denied"},
    CauseCase{"posix_missing", SystemError::posix(ENOENT), "no such file or folder"},
    CauseCase{"windows_path_missing", SystemError::windows(3), "no such file or folder"},
    CauseCase{"windows_invalid_name", SystemError::windows(123), "not a name Windows can hold"},
    // An error no system can word still says which it was.
    CauseCase{"unknown", SystemError::windows(1234567), "system error 1234567"}
), rowName<CauseCase>);
// clang-format on

#ifndef _WIN32
// An error the table does not know takes the system's sentence, made to
// follow a colon: without its capital letter.
TEST(SystemErrorTextTest, OtherErrorsTakeTheSystemsWords) {
    EXPECT_EQ(systemErrorText(SystemError::posix(ECONNRESET)), "connection reset by peer");
}
#endif

}  // namespace
}  // namespace velmic::test
