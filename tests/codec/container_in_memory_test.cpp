// The encrypted message over files in memory, on every platform the codec
// is built for: a container made elsewhere opens, and what the platform
// encrypts, alone or in a carrier, decrypts to the same bytes.
#include <gtest/gtest.h>

#include <string>

#include "bmp_fixture.h"
#include "codec/engine.h"
#include "codec/message_encryption.h"
#include "crypto/cipher.h"
#include "gcm_chaining.h"
#include "memory_file_system.h"

namespace velmic {
namespace {

using test::Bytes;

SecretBytes secret(const std::string& text) {
    SecretBytes bytes(text.size() + 1);
    for (char c : text) bytes.append(static_cast<std::uint8_t>(c));
    return bytes;
}

Bytes fromHex(const std::string& hex) {
    Bytes bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// Made with Python's cryptography: "pässphrase", 100,000 iterations, salt
// 00..0f, nonce a0..ab, and the 13 bytes i * 7 for i = 0..12.
const Bytes kForeignContainer = fromHex(
    "564c4d43454e4331a0860100000102030405060708090a0b0c0d0e0fa0a1a2a3a4a5a6a7a8a9aaab084431c693eb790fd49869e7c112b7f1"
    "7ea3759b4775831d9d67390ead");

TEST(ContainerInMemory, AContainerMadeElsewhereOpens) {
    fakes::MemoryFileSystem files;
    files.put("foreign.vlmc", kForeignContainer);
    const SecretBytes passphrase = secret("p\xC3\xA4ssphrase");
    ASSERT_TRUE(decryptFile(files, {"foreign.vlmc", "plain"}, passphrase).succeeded());
    Bytes expected(13);
    for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<std::uint8_t>(i * 7);
    EXPECT_EQ(*files.find("plain"), expected);

    const Outcome refused = decryptFile(files, {"foreign.vlmc", "other"}, secret("passphrase"));
    EXPECT_EQ(refused.kind, OutcomeKind::NotAuthentic);
    EXPECT_EQ(files.find("other"), nullptr);
}

class ContainerRoundTrip : public testing::TestWithParam<std::size_t> {
protected:
    void SetUp() override {
        if (GetParam() > kCipherHeldBack && test::gcmChainingUnavailable()) GTEST_SKIP() << test::kNoGcmChaining;
    }
    SecretBytes m_passphrase = secret("round trip");
    Encryption m_encryption{&m_passphrase, kMinIterations};
};

TEST_P(ContainerRoundTrip, AloneAndInACarrier) {
    fakes::MemoryFileSystem files;
    const Bytes message = test::patternBytes(GetParam(), 8);
    files.put("message", message);
    ASSERT_TRUE(encryptFile(files, {"message", "message.vlmc"}, m_encryption).succeeded());
    EXPECT_EQ(files.find("message.vlmc")->size(), message.size() + 56);
    ASSERT_TRUE(decryptFile(files, {"message.vlmc", "decrypted"}, m_passphrase).succeeded());
    EXPECT_EQ(*files.find("decrypted"), message);

    files.put("carrier.bmp", test::makeBmp({600, 500}));
    HideRequest hide{"carrier.bmp", "message", "hidden.bmp"};
    hide.encryption = &m_encryption;
    ASSERT_TRUE(hideFile(files, hide).succeeded());
    RecoverRequest recover{"hidden.bmp", "recovered"};
    recover.decryptWith = &m_passphrase;
    const Outcome recovered = recoverFile(files, recover);
    ASSERT_TRUE(recovered.succeeded()) << outcomeText(recovered);
    EXPECT_EQ(*files.find("recovered"), message);
}

// Up to a block goes through GCM in one call; more is chained.
INSTANTIATE_TEST_SUITE_P(Sizes, ContainerRoundTrip, testing::Values(0, 1, 15, 16, 17, 100000));

}  // namespace
}  // namespace velmic
