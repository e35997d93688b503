// The permissions and owner of an output: a new one gets what a new file
// gets under the umask, a replacement the bits of the file it replaces
// without setuid, setgid and sticky, and its owner where the process may
// give it; either way no one may read it who cannot read every input.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "bmp_fixture.h"
#include "files/system_file_system.h"
#include "placement_calls.h"

namespace velmic::test {
namespace {

const Bytes kBytes{1, 2, 3};

struct PermissionCase {
    const char* name;
    unsigned umask;
    std::vector<unsigned> inputs;      // of the files the output is made from
    std::optional<unsigned> replaced;  // of the file it replaces; none for a new name
    unsigned expected;
};

class OutputPermissionTest : public testing::TestWithParam<std::tuple<PermissionCase, Temporary>> {};

TEST_P(OutputPermissionTest, NeverReadableByMoreThanEveryInput) {
    const auto& [row, temporary] = GetParam();
    ScratchDir dir;
    RecordingCalls calls(temporary);
    SystemFileSystem files(calls);
    std::vector<std::unique_ptr<InputFile>> inputs;
    OutputPolicy policy{Replace::Allowed, Flush::Never, {}};
    for (std::size_t i = 0; i < row.inputs.size(); ++i) {
        const std::string input = dir.file("input" + std::to_string(i));
        writeFileBytes(input, kBytes);
        ASSERT_EQ(::chmod(input.c_str(), row.inputs[i]), 0);
        inputs.push_back(files.openForReading(input));
        ASSERT_TRUE(inputs.back());
        policy.madeFrom.push_back(inputs.back().get());
    }
    const std::string output = dir.file("output");
    if (row.replaced) {
        writeFileBytes(output, kBytes);
        ASSERT_EQ(::chmod(output.c_str(), *row.replaced), 0);
    }

    const UmaskScope mask(row.umask);
    ASSERT_EQ(writeOutput(files, output, policy, kBytes).committed, OutputStatus::Ready);

    struct stat status {};
    ASSERT_EQ(::stat(output.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, row.expected) << std::oct << (status.st_mode & 07777);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, OutputPermissionTest, testing::Combine(testing::Values(
    PermissionCase{"new", 022, {0644, 0644}, std::nullopt, 0644},
    PermissionCase{"new_under_a_private_umask", 077, {0644}, std::nullopt, 0600},
    PermissionCase{"new_under_a_group_umask", 002, {0664, 0644}, std::nullopt, 0664},
    PermissionCase{"new_from_a_private_message", 022, {0644, 0600}, std::nullopt, 0600},
    PermissionCase{"new_from_a_private_carrier", 0, {0600}, std::nullopt, 0622},
    PermissionCase{"new_from_inputs_each_hiding_from_someone", 022, {0640, 0604}, std::nullopt, 0600},
    PermissionCase{"replaced_keeps_its_bits", 022, {0644}, 0640, 0640},
    PermissionCase{"replaced_whatever_the_umask", 077, {0644}, 0664, 0664},
    PermissionCase{"replaced_narrowed_but_writable_as_before", 022, {0600}, 0666, 0622},
    PermissionCase{"replaced_executable_stays_executable", 022, {0644}, 0755, 0755},
    PermissionCase{"replaced_setuid_is_dropped", 022, {0644}, 04755, 0755},
    PermissionCase{"replaced_setgid_and_sticky_are_dropped", 022, {0644}, 03775, 0775}),
    testing::Values(Temporary::Unnamed, Temporary::Named)),
    [](const auto& test) { return std::string(std::get<0>(test.param).name) + "_" + temporaryName(std::get<1>(test.param)); });
// clang-format on

// Giving a file to another user takes the superuser; the two-user cases of
// an ordinary user run the command-line tool as nobody.
TEST(OutputOwnerTest, ReplacementKeepsTheOwnerAndGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser may give a file to another user";
    constexpr uid_t kNobody = 65534;
    constexpr gid_t kNogroup = 65534;
    for (const Temporary temporary : {Temporary::Unnamed, Temporary::Named}) {
        ScratchDir dir;
        const std::string tool = dir.file("tool");
        writeFileBytes(tool, kBytes);
        ASSERT_EQ(::chown(tool.c_str(), kNobody, kNogroup), 0);
        ASSERT_EQ(::chmod(tool.c_str(), 06755), 0);
        RecordingCalls calls(temporary);
        SystemFileSystem files(calls);

        ASSERT_EQ(writeOutput(files, tool, {Replace::Allowed, Flush::Never, {}}, {9, 9}).committed,
                  OutputStatus::Ready);

        struct stat status {};
        ASSERT_EQ(::stat(tool.c_str(), &status), 0);
        EXPECT_EQ(status.st_uid, kNobody);
        EXPECT_EQ(status.st_gid, kNogroup);
        EXPECT_EQ(status.st_mode & 07777, 0755u) << "no setuid program whose bytes came from elsewhere";
        EXPECT_EQ(readFileBytes(tool), (Bytes{9, 9}));
    }
}

}  // namespace
}  // namespace velmic::test
