// A run tells the file system, as it creates the output, how large the
// output can grow, so that storage short of room (the browser's) refuses it
// at once instead of part of the way through.
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

#include "bmp_fixture.h"
#include "codec/carrier_layout.h"
#include "codec/engine.h"
#include "files/forwarding_file_system.h"
#include "memory_file_system.h"

namespace velmic {
namespace {

using test::Bytes;

// Records the bound each output was created with, and refuses any output
// that may grow past its room, as a full disk would.
class BoundedStorage final : public ForwardingFileSystem {
public:
    BoundedStorage(FileSystem& inner, std::int64_t room) : ForwardingFileSystem(inner), m_room(room) {}

    CreatedOutput createOutput(const std::string& name, const OutputPolicy& policy) override {
        m_sizeAtMost = policy.sizeAtMost;
        if (policy.sizeAtMost > m_room) return {OutputStatus::Failed, nullptr, SystemError::posix(ENOSPC)};
        return ForwardingFileSystem::createOutput(name, policy);
    }
    std::optional<std::int64_t> sizeAtMost() const { return m_sizeAtMost; }

private:
    std::int64_t m_room;
    std::optional<std::int64_t> m_sizeAtMost;
};

struct Files {
    fakes::MemoryFileSystem memory;
    Bytes carrier = test::makeBmp({120, 80, 24});
    Bytes message = test::patternBytes(900);

    Files() {
        memory.put("carrier.bmp", carrier);
        memory.put("message.bin", message);
        memory.put("cryptic.bmp", test::withHiddenMessage(carrier, message));
    }
};

TEST(OutputSize, HidingBoundsTheOutputByTheCarrier) {
    Files files;
    BoundedStorage storage(files.memory, 1 << 30);
    ASSERT_EQ(hideFile(storage, {"carrier.bmp", "message.bin", "out.bmp"}).kind, OutcomeKind::Done);
    EXPECT_EQ(storage.sizeAtMost(), static_cast<std::int64_t>(files.carrier.size()));
    EXPECT_EQ(files.memory.find("out.bmp")->size(), files.carrier.size());
}

TEST(OutputSize, RecoveryBoundsTheOutputByWhatTheCarrierCanHold) {
    Files files;
    BoundedStorage storage(files.memory, 1 << 30);
    ASSERT_EQ(recoverFile(storage, {"cryptic.bmp", "recovered.bin"}).kind, OutcomeKind::Done);
    EXPECT_EQ(storage.sizeAtMost(), carrierCapacity(static_cast<std::int64_t>(files.carrier.size())));
    EXPECT_LE(static_cast<std::int64_t>(files.memory.find("recovered.bin")->size()), *storage.sizeAtMost());
}

// Refused when created: the cause is the storage's, and nothing is written.
TEST(OutputSize, StorageWithoutRoomRefusesTheOutputAtOnce) {
    Files files;
    BoundedStorage storage(files.memory, static_cast<std::int64_t>(files.carrier.size()) - 1);
    const Outcome hidden = hideFile(storage, {"carrier.bmp", "message.bin", "out.bmp"});
    EXPECT_EQ(hidden.kind, OutcomeKind::CantCreate);
    EXPECT_EQ(hidden.cause, SystemError::posix(ENOSPC));
    EXPECT_EQ(files.memory.find("out.bmp"), nullptr);
}

}  // namespace
}  // namespace velmic
