// The platform's primitives against answers computed elsewhere (Python's
// cryptography): the same key from a passphrase, the same ciphertext and
// tag whatever the pieces the message is given in. Linux's and Windows'
// implementations both answer these, so a container written on one opens
// on the other.
#include "crypto/cipher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crypto/container_layout.h"
#include "gcm_chaining.h"

namespace velmic {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes fromHex(const std::string& hex) {
    Bytes bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

SecretBytes passphrase() {
    const std::string text = "p\xC3\xA4ssphrase";  // "pässphrase" in UTF-8
    SecretBytes bytes(text.size());
    for (char c : text) bytes.append(static_cast<std::uint8_t>(c));
    return bytes;
}

Bytes salt() {
    Bytes bytes(16);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i);
    return bytes;
}

Bytes nonce() {
    Bytes bytes(12);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(0xA0 + i);
    return bytes;
}

// A container's header with that count, salt and nonce: the associated data.
Bytes header() {
    Bytes bytes(kContainerSignature, kContainerSignature + kContainerSignatureSize);
    bytes.resize(kContainerHeaderSize);
    writeContainerIterations(bytes.data(), 100000);
    const Bytes s = salt(), n = nonce();
    std::copy(s.begin(), s.end(), bytes.begin() + kContainerSaltOffset);
    std::copy(n.begin(), n.end(), bytes.begin() + kContainerNonceOffset);
    return bytes;
}

Bytes plain(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 % 256);
    return bytes;
}

const Bytes kKey = fromHex("d456765db875ea8383bb85479ecb87b8268dca424159aa49b9e2b456bb1185b3");

TEST(Cipher, DerivesTheKeyOfPbkdf2HmacSha256) {
    Bytes key(kContainerKeySize);
    const Bytes s = salt();
    ASSERT_TRUE(deriveKey(passphrase(), s.data(), s.size(), 100000, key.data()));
    EXPECT_EQ(key, kKey);
}

struct GcmCase {
    std::string name;
    std::size_t size;      // of the message
    std::size_t piece;     // the size of the pieces it is given in
    std::string expected;  // ciphertext and tag, in hex
};

const std::string kCiphertext100 =
    "084431c693eb790fd49869e7c1bdb96ce254f5737f7f49f5b033022080cb2bfe268cb78d6b40ab74d4c340a54402f9e84cc566718879b36f2b"
    "5"
    "41ff0c408718610b9ef6a2cff16e668868fb0d0ab0a1de8119c5f87bb65bfe3431eaeec44138200aacf0715c625a878e874008ce67cee4781a"
    "956";

class GcmTest : public testing::TestWithParam<GcmCase> {
protected:
    void SetUp() override {
        if (GetParam().size > kCipherHeldBack && test::gcmChainingUnavailable()) GTEST_SKIP() << test::kNoGcmChaining;
    }
};

TEST_P(GcmTest, EncryptsToTheSameBytesInAnyPieces) {
    const GcmCase& row = GetParam();
    const Bytes h = header(), n = nonce(), message = plain(row.size);
    auto cipher = GcmCipher::start(GcmCipher::Direction::Encrypt, kKey.data(), n.data(), h.data(), h.size());
    ASSERT_TRUE(cipher);
    Bytes out;
    Bytes buffer(row.piece + kCipherHeldBack);
    for (std::size_t offset = 0; offset < message.size(); offset += row.piece) {
        const std::size_t size = std::min(row.piece, message.size() - offset);
        const std::int64_t written = cipher->update(message.data() + offset, size, buffer.data());
        ASSERT_GE(written, 0);
        ASSERT_LE(static_cast<std::size_t>(written), size + kCipherHeldBack);
        out.insert(out.end(), buffer.begin(), buffer.begin() + written);
    }
    Bytes tag(kContainerTagSize);
    const std::int64_t held = cipher->finishEncrypting(buffer.data(), tag.data());
    ASSERT_GE(held, 0);
    out.insert(out.end(), buffer.begin(), buffer.begin() + held);
    out.insert(out.end(), tag.begin(), tag.end());
    EXPECT_EQ(out, fromHex(row.expected));
}

TEST_P(GcmTest, DecryptsInAnyPiecesAndRefusesAChangedTag) {
    const GcmCase& row = GetParam();
    const Bytes h = header(), n = nonce(), sealed = fromHex(row.expected);
    const std::size_t size = sealed.size() - kContainerTagSize;
    for (bool spoilTag : {false, true}) {
        auto cipher = GcmCipher::start(GcmCipher::Direction::Decrypt, kKey.data(), n.data(), h.data(), h.size());
        ASSERT_TRUE(cipher);
        Bytes out;
        Bytes buffer(row.piece + kCipherHeldBack);
        for (std::size_t offset = 0; offset < size; offset += row.piece) {
            const std::int64_t written =
                cipher->update(sealed.data() + offset, std::min(row.piece, size - offset), buffer.data());
            ASSERT_GE(written, 0);
            out.insert(out.end(), buffer.begin(), buffer.begin() + written);
        }
        Bytes tag(sealed.begin() + static_cast<std::ptrdiff_t>(size), sealed.end());
        if (spoilTag) tag[0] ^= 1;
        const std::int64_t held = cipher->finishDecrypting(buffer.data(), tag.data());
        if (spoilTag) {
            EXPECT_EQ(held, -1);
        } else {
            ASSERT_GE(held, 0);
            out.insert(out.end(), buffer.begin(), buffer.begin() + held);
            EXPECT_EQ(out, plain(row.size));
        }
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, GcmTest, testing::Values(
    GcmCase{"empty", 0, 16, "3bd6f73d2de7ef8f2fe99c9e0204ac6a"},
    GcmCase{"lessThanABlock", 13, 16, "084431c693eb790fd49869e7c112b7f17ea3759b4775831d9d67390ead"},
    GcmCase{"lessThanABlockByteByByte", 13, 1, "084431c693eb790fd49869e7c112b7f17ea3759b4775831d9d67390ead"},
    GcmCase{"whole", 100, 100, kCiphertext100},
    GcmCase{"byteByByte", 100, 1, kCiphertext100},
    GcmCase{"blocks", 100, 16, kCiphertext100},
    GcmCase{"blockAndOne", 100, 17, kCiphertext100},
    GcmCase{"blockLessOne", 100, 15, kCiphertext100}),
    [](const testing::TestParamInfo<GcmCase>& row) { return row.param.name; });
// clang-format on

TEST(Cipher, RandomBytesDifferFromCallToCall) {
    Bytes first(32), second(32);
    ASSERT_TRUE(fillRandom(first.data(), first.size()));
    ASSERT_TRUE(fillRandom(second.data(), second.size()));
    EXPECT_NE(first, second);
}

TEST(SecretBytes, RefusesToGrowPastItsCapacityAndComparesByContent) {
    SecretBytes a(3);
    for (int byte : {1, 2, 3}) EXPECT_TRUE(a.append(static_cast<std::uint8_t>(byte)));
    EXPECT_FALSE(a.append(4));
    SecretBytes b(8);
    for (int byte : {1, 2, 3}) b.append(static_cast<std::uint8_t>(byte));
    EXPECT_TRUE(a == b);
    b.truncate(2);
    EXPECT_FALSE(a == b);
    EXPECT_EQ(b.size(), 2u);
}

}  // namespace
}  // namespace velmic
