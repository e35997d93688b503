// The untouched tail of a carrier, copied by the kernel in pieces: every
// piece after the first starts on a multiple of the largest block size of
// the file systems that share blocks, so that the kernel shares the
// carrier's blocks there instead of copying them, and the output is byte
// for byte what hiding through memory writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bmp_fixture.h"
#include "codec/carrier_layout.h"
#include "codec/engine.h"
#include "files/forwarding_file_system.h"
#include "memory_file_system.h"
#include "row_name.h"

namespace velmic {
namespace {

using test::Bytes;

constexpr std::int64_t kSharedBlock = 64 * 1024;
constexpr std::int64_t kLargestPiece = 16 * 1024 * 1024;

// Memory whose outputs take bytes straight from an input, as the kernel
// copies them, and note where each piece starts and how long it is.
class KernelCopyingFileSystem final : public ForwardingFileSystem {
public:
    using ForwardingFileSystem::ForwardingFileSystem;

    struct Piece {
        std::int64_t offset;
        std::int64_t size;
    };
    std::vector<Piece> pieces;

    CreatedOutput createOutput(const std::string& name, const OutputPolicy& policy) override {
        CreatedOutput created = ForwardingFileSystem::createOutput(name, policy);
        if (created.file) created.file = std::make_unique<Copying>(std::move(created.file), pieces);
        return created;
    }

private:
    class Copying final : public ForwardingOutputFile {
    public:
        Copying(std::unique_ptr<OutputFile> inner, std::vector<Piece>& pieces)
            : ForwardingOutputFile(std::move(inner)), m_pieces(pieces) {}

        bool write(const std::uint8_t* data, std::size_t size) override {
            m_written += static_cast<std::int64_t>(size);
            return ForwardingOutputFile::write(data, size);
        }
        CopyResult copyFrom(InputFile& input, std::int64_t maxBytes) override {
            Bytes bytes(static_cast<std::size_t>(maxBytes));
            const std::int64_t got = readFully(input, bytes.data(), bytes.size());
            if (got < 0) return {CopyResult::Status::ReadError, 0};
            m_pieces.push_back({m_written, got});
            if (!write(bytes.data(), static_cast<std::size_t>(got))) return {CopyResult::Status::WriteError, 0};
            return {CopyResult::Status::Copied, got};
        }

    private:
        std::vector<Piece>& m_pieces;
        std::int64_t m_written = 0;
    };
};

struct TailCase {
    const char* name;
    test::BmpSetup carrier;
    std::int64_t messageSize;  // -1: as much as the carrier holds
};

class KernelCopiedTail : public testing::TestWithParam<TailCase> {};

TEST_P(KernelCopiedTail, StartsEveryPieceButTheFirstOnASharedBlock) {
    const TailCase& row = GetParam();
    const Bytes carrier = test::makeBmp(row.carrier);
    const auto carrierSize = static_cast<std::int64_t>(carrier.size());
    const std::int64_t messageSize = row.messageSize < 0 ? carrierCapacity(carrierSize) : row.messageSize;
    const Bytes message = test::patternBytes(static_cast<std::size_t>(messageSize), 8);
    fakes::MemoryFileSystem memory;
    memory.put("carrier.bmp", carrier);
    memory.put("message.bin", message);
    ASSERT_EQ(hideFile(memory, {"carrier.bmp", "message.bin", "through-memory.bmp"}).kind, OutcomeKind::Done);
    KernelCopyingFileSystem files(memory);

    ASSERT_EQ(hideFile(files, {"carrier.bmp", "message.bin", "copied.bmp"}).kind, OutcomeKind::Done);

    EXPECT_EQ(*memory.find("copied.bmp"), *memory.find("through-memory.bmp"));
    const std::int64_t payloadEnd = CarrierHeaderSize + kCarrierBytesPerMessageByte * messageSize;
    std::int64_t expectedOffset = payloadEnd;
    for (std::size_t i = 0; i < files.pieces.size(); ++i) {
        const auto& piece = files.pieces[i];
        EXPECT_EQ(piece.offset, expectedOffset) << "piece " << i;
        if (i > 0) {
            EXPECT_EQ(piece.offset % kSharedBlock, 0) << "piece " << i;
        }
        const std::int64_t end = piece.offset + piece.size;
        EXPECT_TRUE(end % kSharedBlock == 0 || end == carrierSize) << "piece " << i << " ends at " << end;
        // The first ends on the first shared block after the payload, where the tail reaches that far.
        const std::int64_t firstBoundary = (payloadEnd / kSharedBlock + 1) * kSharedBlock;
        if (i == 0) {
            EXPECT_EQ(end, std::min(firstBoundary, carrierSize));
        }
        EXPECT_LE(piece.size, kLargestPiece);
        expectedOffset = end;
    }
    EXPECT_EQ(expectedOffset, carrierSize) << "the tail was not copied whole by the kernel";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, KernelCopiedTail, testing::Values(
    TailCase{"emptyMessage", {300, 300, 24}, 0},
    TailCase{"oneByte", {300, 300, 24}, 1},
    TailCase{"fourKibibytes", {300, 300, 24}, 4096},
    TailCase{"tailWithinTheFirstBlock", {300, 300, 24}, carrierCapacity(54 + 300 * 300 * 3) - 5000},
    TailCase{"noTail", {300, 300, 24}, -1},
    // 23 MB: two whole pieces and a short one after the first.
    TailCase{"longerThanTwoPieces", {2800, 2800, 24}, 100000}
), test::rowName<TailCase>);
// clang-format on

}  // namespace
}  // namespace velmic
