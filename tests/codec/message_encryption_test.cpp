// The encrypted message, through the library: round trips of every size
// that meets a boundary, inside a carrier and on its own, and each way a
// container can be wrong refused by name with nothing written.
#include "codec/message_encryption.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "bmp_fixture.h"
#include "codec/carrier_layout.h"
#include "codec/engine.h"
#include "files/system_file_system.h"
#include "row_name.h"

namespace velmic {
namespace {

using test::Bytes;
using test::patternBytes;
using test::readFileBytes;
using test::writeFileBytes;

SecretBytes secret(const std::string& text) {
    SecretBytes bytes(text.size() + 1);
    for (char c : text) bytes.append(static_cast<std::uint8_t>(c));
    return bytes;
}

class MessageEncryption : public testing::Test {
protected:
    std::string write(const std::string& name, const Bytes& bytes) {
        const std::string path = m_dir.file(name);
        writeFileBytes(path, bytes);
        return path;
    }
    // The cheapest count a container may have, so that each test takes
    // a fraction of a second.
    Bytes encrypt(const Bytes& plain) {
        const std::string input = write("plain.in", plain);
        const Outcome outcome = encryptFile(m_files, {input, m_dir.file("made.vlmc")}, m_encryption);
        EXPECT_TRUE(outcome.succeeded()) << outcomeText(outcome);
        return readFileBytes(m_dir.file("made.vlmc"));
    }
    Outcome decrypt(const Bytes& container, const SecretBytes& passphrase, const std::string& save) {
        return decryptFile(m_files, {write("container.vlmc", container), save}, passphrase);
    }

    test::ScratchDir m_dir;
    SystemFileSystem m_files;
    SecretBytes m_passphrase = secret("correct horse battery staple");
    Encryption m_encryption{&m_passphrase, kMinIterations};
};

struct SizeCase {
    std::string name;
    std::size_t size;
};

class EncryptionRoundTrip : public MessageEncryption, public testing::WithParamInterface<SizeCase> {};

// Sizes about the cipher's block and the 64 KiB pieces the container is worked in.
TEST_P(EncryptionRoundTrip, DecryptsToTheSameBytesThroughAContainerOfTheDocumentedShape) {
    const Bytes plain = patternBytes(GetParam().size, 5);
    const Bytes container = encrypt(plain);
    ASSERT_EQ(container.size(), plain.size() + 56);
    EXPECT_EQ(std::string(container.begin(), container.begin() + 8), "VLMCENC1");
    EXPECT_EQ(containerIterations(container.data()), kMinIterations);
    if (plain.size() >= 16) {
        EXPECT_FALSE(std::equal(plain.begin(), plain.begin() + 16, container.begin() + 40));
    }
    const std::string save = m_dir.file("plain.out");
    const Outcome outcome = decrypt(container, m_passphrase, save);
    ASSERT_TRUE(outcome.succeeded()) << outcomeText(outcome);
    EXPECT_EQ(readFileBytes(save), plain);
}

INSTANTIATE_TEST_SUITE_P(Sizes, EncryptionRoundTrip,
                         testing::Values(SizeCase{"empty", 0}, SizeCase{"one", 1}, SizeCase{"block", 16},
                                         SizeCase{"blockAndOne", 17}, SizeCase{"pieceLessOne", 65535},
                                         SizeCase{"piecesAndSome", 3 * 65536 + 7}),
                         test::rowName<SizeCase>);

TEST_F(MessageEncryption, EveryContainerHasItsOwnSaltAndNonce) {
    const Bytes plain = patternBytes(100, 2);
    const Bytes first = encrypt(plain);
    const Bytes second = encrypt(plain);
    EXPECT_FALSE(std::equal(first.begin() + 12, first.begin() + 40, second.begin() + 12));
    EXPECT_NE(Bytes(first.begin() + 40, first.end()), Bytes(second.begin() + 40, second.end()));
}

TEST_F(MessageEncryption, HiddenAndRecoveredThroughACarrierWithTheContainerCountedInItsCapacity) {
    const Bytes message = patternBytes(3000, 9);
    const std::string carrier = write("carrier.bmp", test::makeBmp({200, 80}));
    const std::string messagePath = write("message.bin", message);
    const std::string hidden = m_dir.file("hidden.bmp");

    HideRequest hide{carrier, messagePath, hidden};
    hide.encryption = &m_encryption;
    ASSERT_TRUE(hideFile(m_files, hide).succeeded());
    EXPECT_EQ(readField(&readFileBytes(hidden)[kHiddenLengthOffset]), 3000 + 56);

    RecoverRequest reveal{hidden, m_dir.file("revealed.bin")};
    reveal.decryptWith = &m_passphrase;
    const Outcome revealed = recoverFile(m_files, reveal);
    ASSERT_TRUE(revealed.succeeded()) << outcomeText(revealed);
    EXPECT_EQ(readFileBytes(m_dir.file("revealed.bin")), message);

    // A message that fits by itself but not with the 56 bytes of its container.
    const std::int64_t capacity = carrierCapacity(static_cast<std::int64_t>(readFileBytes(carrier).size()));
    hide.messageName = write("tight.bin", patternBytes(static_cast<std::size_t>(capacity) - 55, 3));
    hide.saveName = m_dir.file("tight.bmp");
    for (bool openInputsFirst : {false, true}) {
        hide.openInputsFirst = openInputsFirst;
        const Outcome refused = hideFile(m_files, hide);
        EXPECT_EQ(refused.kind, OutcomeKind::TooLarge);
        EXPECT_EQ(refused.claimedLength, capacity + 1);
    }
    EXPECT_FALSE(test::fileExists(hide.saveName));
}

// One way a container is wrong, as bytes changed in a good one.
struct RefusalCase {
    std::string name;
    std::function<void(Bytes&)> spoil;
    OutcomeKind refusal;
    std::string passphrase = "correct horse battery staple";
};

void flip(Bytes& bytes, std::size_t offset, int bit) { bytes.at(offset) ^= static_cast<std::uint8_t>(1 << bit); }
std::function<void(Bytes&)> flipping(std::ptrdiff_t offset, int bit) {
    return [=](Bytes& bytes) {
        flip(bytes, offset < 0 ? bytes.size() - static_cast<std::size_t>(-offset) : static_cast<std::size_t>(offset),
             bit);
    };
}
std::function<void(Bytes&)> cutTo(std::ptrdiff_t size) {
    return [=](Bytes& bytes) {
        bytes.resize(size < 0 ? bytes.size() - static_cast<std::size_t>(-size) : static_cast<std::size_t>(size));
    };
}

const RefusalCase kRefusals[] = {
    {"wrongPassphrase", [](Bytes&) {}, OutcomeKind::NotAuthentic, "correct horse battery stapler"},
    {"signature", flipping(3, 0), OutcomeKind::NotEncrypted},
    // 100,000 + 1: still a count to accept, so only the tag can tell.
    {"iterationsLowBit", flipping(8, 0), OutcomeKind::NotAuthentic},
    {"iterationsBelowRange", flipping(10, 0), OutcomeKind::IterationsOutOfRange},
    {"iterationsAboveRange", flipping(11, 7), OutcomeKind::IterationsOutOfRange},
    {"salt", flipping(12 + 15, 4), OutcomeKind::NotAuthentic},
    {"nonce", flipping(28, 0), OutcomeKind::NotAuthentic},
    {"ciphertextFirst", flipping(40, 0), OutcomeKind::NotAuthentic},
    {"ciphertextLast", flipping(-17, 7), OutcomeKind::NotAuthentic},
    {"tag", flipping(-1, 3), OutcomeKind::NotAuthentic},
    {"cutByOne", cutTo(-1), OutcomeKind::NotAuthentic},
    {"cutToHeaderAndPartOfTag", cutTo(55), OutcomeKind::EncryptionCut},
    {"cutInHeader", cutTo(20), OutcomeKind::EncryptionCut},
    {"empty", cutTo(0), OutcomeKind::NotEncrypted},
    {"plainFile", [](Bytes& bytes) { bytes = patternBytes(500, 1); }, OutcomeKind::NotEncrypted},
};

class ContainerRefusal : public MessageEncryption, public testing::WithParamInterface<RefusalCase> {};

TEST_P(ContainerRefusal, IsNamedAndLeavesNothing) {
    const RefusalCase& row = GetParam();
    Bytes container = encrypt(patternBytes(1000, 4));
    row.spoil(container);
    const std::string input = write("container.vlmc", container);
    const auto before = m_dir.entries();

    const Outcome outcome = decryptFile(m_files, {input, m_dir.file("plain.out")}, secret(row.passphrase));
    EXPECT_EQ(outcome.kind, row.refusal) << outcomeText(outcome);
    EXPECT_EQ(outcome.file, input);
    EXPECT_EQ(m_dir.entries(), before);
}

TEST_P(ContainerRefusal, InACarrierIsNamedAfterTheCarrierAndLeavesNothing) {
    const RefusalCase& row = GetParam();
    Bytes container = encrypt(patternBytes(1000, 4));
    row.spoil(container);
    const std::string carrier = write("hidden.bmp", test::withHiddenMessage(test::makeBmp({100, 100}), container));
    RecoverRequest reveal{carrier, m_dir.file("plain.out")};
    const SecretBytes passphrase = secret(row.passphrase);
    reveal.decryptWith = &passphrase;
    const auto before = m_dir.entries();
    const Outcome outcome = recoverFile(m_files, reveal);
    EXPECT_EQ(outcome.kind, row.refusal) << outcomeText(outcome);
    EXPECT_EQ(outcome.file, carrier);
    EXPECT_EQ(m_dir.entries(), before);
}

INSTANTIATE_TEST_SUITE_P(Table, ContainerRefusal, testing::ValuesIn(kRefusals), test::rowName<RefusalCase>);

TEST_F(MessageEncryption, OutOfRangeCountIsToldInTheWords) {
    Bytes container = encrypt(patternBytes(10, 4));
    writeContainerIterations(container.data(), kMaxIterations + 1);
    const Outcome outcome = decrypt(container, m_passphrase, m_dir.file("out"));
    EXPECT_EQ(outcomeText(outcome), "The encrypted message in " + m_dir.file("container.vlmc") +
                                        " is damaged: its iteration count, 100000001, is outside 100000 to 100000000");
}

}  // namespace
}  // namespace velmic
