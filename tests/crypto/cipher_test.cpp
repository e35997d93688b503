// The platform's primitives against answers computed elsewhere (Python's
// cryptography): the same key from a passphrase, the same ciphertext and
// tag for each chunk whatever chunks the cipher sealed before. Linux's and
// Windows' implementations both answer these, so a container written on one
// opens on the other. Then the known-answer check the tool runs before it
// uses them, against platforms that go wrong in the ways platforms have.
#include "crypto/cipher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "crypto/container_layout.h"
#include "crypto/key_derivation.h"
#include "crypto/known_answers.h"
#include "faulty_cryptography.h"

namespace velmic {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::FaultyCipher;
using test::FaultyCryptography;
using test::SlowCryptography;

// Takes two digits for each byte, so "0a" gives 10, and expects an even number of them.
Bytes fromHex(const std::string& hex) {
    Bytes bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

SecretBytes secret(const std::string& text) {
    SecretBytes bytes(text.size() + 1);
    for (char c : text) bytes.append(static_cast<std::uint8_t>(c));
    return bytes;
}

const Bytes kSalt = fromHex("000102030405060708090a0b0c0d0e0f");
// A container's header with 100,000 iterations and that salt: the associated data.
const Bytes kHeader = fromHex("564c4d43454e4332a0860100000102030405060708090a0b0c0d0e0f");
// PBKDF2-HMAC-SHA256 of "pässphrase" in UTF-8 with that salt and count.
const Bytes kKey = fromHex("d456765db875ea8383bb85479ecb87b8268dca424159aa49b9e2b456bb1185b3");

// A shorter message is the beginning of a longer one, so with the same key and nonce its
// ciphertext is too: the 13-byte row and the 100-byte rows agree in their first 13 bytes and part
// at the tag.
Bytes plain(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 % 256);
    return bytes;
}

Bytes nonceOf(std::uint64_t index, bool final) {
    Bytes nonce(kContainerNonceSize);
    chunkNonce(index, final, nonce.data());
    return nonce;
}

TEST(Cipher, DerivesTheKeyOfPbkdf2HmacSha256) {
    Bytes key(kContainerKeySize);
    ASSERT_TRUE(
        systemCryptography().deriveKey(secret("p\xC3\xA4ssphrase"), kSalt.data(), kSalt.size(), 100000, key.data()));
    EXPECT_EQ(key, kKey);
}

struct ChunkCase {
    std::size_t size;
    std::uint64_t index;
    bool final;
    std::string sealed;  // ciphertext and tag, in hex
};

// clang-format off
const ChunkCase kChunks[] = {
    {0, 0, true, "a030c212d96b02758b24c48a1ca025a5"},
    {1, 0, true, "7837efb0974118d18e47fed719a049601e"},
    {16, 0, false, "e4b7023ec23b83f9ea8fad601439c808b300589199ac310c75e6e918d53a449b"},
    {17, 1, true, "07bc7f2e1b140c50aef779cd47987e4fac980fd92d92a2c4fbe32dc719da1ad6c0"},
    {100, 2, false,
     "1d9ce7cce2e293d7d16e56f276370b37097d781a3b8ea2b788795a91a816c53e84b02303ef4624ca1ca86d440cc14f8d6ea124190d0368"
     "729b2a5835ffe59d1e4dbf8b29f1305123294392d00adf11077dc108efa48399493d1539adfee13dfde1e1f85ddf5bb8d5e62f7c3ef85d"
     "c7da84c02a9f"},
    {100, 2, true,
     "a588008740451351db201cc7fa88d7ee0e6ee72af7712e10ee70adb7f843c4de1c2167f09b3247ee6494fe892243af8d82a0f1042177f1"
     "2a56365cdab53f1a048482342496b7de9264994c5755d43b8ad30835a21a70dd10a526587a5b67ea98fc49240996ef881ed67597cacec0"
     "8eccf5b56d2f"},
    // An index past 32 bits: every one of the nonce's index bytes counts.
    {100, 0x0102030405, true,
     "c96d597aa127f3a24f1e3faf5d1d225f310eee6d946ae67570165164269b173bf9c4f9bce4ea29e21326eb7a777d3c45ae7d8935951f90"
     "756035bdd6e10b1df9713d830bf24cb77b8344dc64619785d35fdc41c032f1d13fe3dd6d7ffe1c695d23141e74bb8c1c552c286c94efa9"
     "d8724d441342"},
};
// clang-format on

Bytes seal(AeadCipher& cipher, const ChunkCase& row) {
    const Bytes message = plain(row.size), nonce = nonceOf(row.index, row.final);
    Bytes sealed(row.size + kContainerTagSize);
    EXPECT_TRUE(cipher.seal(nonce.data(), kHeader.data(), kHeader.size(), message.data(), message.size(), sealed.data(),
                            sealed.data() + row.size));
    return sealed;
}

// One cipher for every chunk, in one order and then in the reverse one: a
// platform that carries anything from one call into the next shows.
TEST(Cipher, SealsEachChunkAsAnotherImplementationDoesWhateverCameBefore) {
    const auto cipher = systemCryptography().cipher(kKey.data());
    ASSERT_TRUE(cipher);
    for (const ChunkCase& row : kChunks) EXPECT_EQ(seal(*cipher, row), fromHex(row.sealed)) << row.size;
    for (auto row = std::rbegin(kChunks); row != std::rend(kChunks); ++row)
        EXPECT_EQ(seal(*cipher, *row), fromHex(row->sealed)) << row->size;
}

// What a change of each input does to opening a chunk.
struct Spoiling {
    std::string name;
    std::function<void(Bytes& sealed, Bytes& nonce, Bytes& header)> spoil;
};

const Spoiling kSpoilings[] = {
    {"nothing", [](Bytes&, Bytes&, Bytes&) {}},
    {"tag", [](Bytes& sealed, Bytes&, Bytes&) { sealed.back() ^= 0x80; }},
    {"ciphertext", [](Bytes& sealed, Bytes&, Bytes&) { sealed.front() ^= 1; }},
    {"finalFlag", [](Bytes&, Bytes& nonce, Bytes&) { nonce.back() ^= 1; }},
    {"index", [](Bytes&, Bytes& nonce, Bytes&) { nonce[10] ^= 1; }},
    {"header", [](Bytes&, Bytes&, Bytes& header) { header[12] ^= 1; }},
};

TEST(Cipher, OpensOnlyWhatTheTagProves) {
    const auto cipher = systemCryptography().cipher(kKey.data());
    ASSERT_TRUE(cipher);
    for (const ChunkCase& row : kChunks) {
        for (const Spoiling& spoiling : kSpoilings) {
            Bytes sealed = fromHex(row.sealed), nonce = nonceOf(row.index, row.final), header = kHeader;
            // An empty chunk has no ciphertext to change.
            if (row.size == 0 && spoiling.name == "ciphertext") continue;
            spoiling.spoil(sealed, nonce, header);
            Bytes opened(row.size);
            const AeadCipher::Opened result = cipher->open(nonce.data(), header.data(), header.size(), sealed.data(),
                                                           row.size, sealed.data() + row.size, opened.data());
            if (spoiling.name == "nothing") {
                EXPECT_EQ(result, AeadCipher::Opened::Authentic) << row.size;
                EXPECT_EQ(opened, plain(row.size));
            } else {
                EXPECT_EQ(result, AeadCipher::Opened::NotAuthentic) << row.size << " " << spoiling.name;
            }
        }
    }
}

TEST(Cipher, RandomBytesDifferFromCallToCall) {
    Bytes first(32), second(32);
    ASSERT_TRUE(systemCryptography().fillRandom(first.data(), first.size()));
    ASSERT_TRUE(systemCryptography().fillRandom(second.data(), second.size()));
    EXPECT_NE(first, second);
}

TEST(KnownAnswers, TheSystemsCryptographyGivesThem) { EXPECT_TRUE(givesKnownAnswers(systemCryptography())); }

TEST(KnownAnswers, CatchEachFaultAPlatformHasHad) {
    using Fault = FaultyCipher::Fault;
    EXPECT_TRUE(givesKnownAnswers(FaultyCryptography(Fault::None)));
    EXPECT_FALSE(givesKnownAnswers(FaultyCryptography(Fault::StartsAgainAfterTheFirstCall)));
    EXPECT_FALSE(givesKnownAnswers(FaultyCryptography(Fault::WrongOnShortMessages)));
    EXPECT_FALSE(givesKnownAnswers(FaultyCryptography(Fault::OpensAnything)));
    EXPECT_FALSE(givesKnownAnswers(FaultyCryptography(Fault::OpensAnyEmptyMessage)));
    EXPECT_FALSE(givesKnownAnswers(FaultyCryptography(Fault::None, true)));
}

TEST(KeyDerivation, GivesThePlatformsKeyAndSpendsThePassphrase) {
    SecretBytes passphrase = secret("p\xC3\xA4ssphrase");
    Bytes key(kContainerKeySize);
    int asked = 0;
    EXPECT_EQ(deriveKeyUnlessStopped(systemCryptography(), std::move(passphrase), kSalt.data(), 100000, key.data(),
                                     [&] { return ++asked > 0; }),
              Derivation::Derived);
    EXPECT_EQ(key, kKey);
    EXPECT_EQ(passphrase.capacity(), 0u);
}

TEST(KeyDerivation, AStopEndsTheWaitAtOnceAndLeavesTheKeyUntouched) {
    SlowCryptography slow;
    Bytes key(kContainerKeySize, 0);
    int asked = 0;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(deriveKeyUnlessStopped(slow, secret("pw"), kSalt.data(), kMaxIterations, key.data(),
                                     [&] { return !slow.deriving() || ++asked < 3; }),
              Derivation::Stopped);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(500));
    EXPECT_EQ(asked, 3);
    // The derivation runs on unheard to its end, and leaves the key it was given alone.
    slow.release();
    EXPECT_EQ(key, Bytes(kContainerKeySize, 0));
}

struct SizeCase {
    std::int64_t plain;
    std::int64_t container;
};

TEST(ContainerLayout, SizesAreHeaderBytesAndOneTagPerChunkBothWays) {
    const SizeCase rows[] = {
        {0, 44}, {1, 45}, {65535, 65579}, {65536, 65580}, {65537, 65597}, {3 * 65536, 196684}, {3 * 65536 + 1, 196701}};
    for (const SizeCase& row : rows) {
        EXPECT_EQ(containerSize(row.plain), row.container) << row.plain;
        EXPECT_EQ(plainSizeOf(row.container), row.plain) << row.container;
    }
    // No file has a container of these sizes: too short, or a tag's worth too many.
    for (const std::int64_t size : {0, 43, 65596, 196700}) EXPECT_EQ(plainSizeOf(size), -1) << size;
    EXPECT_EQ(containerSize(-1), -1);
}

TEST(ContainerLayout, NonceIsTheIndexInElevenBigEndianBytesThenTheFinalFlag) {
    EXPECT_EQ(nonceOf(0, false), fromHex("000000000000000000000000"));
    EXPECT_EQ(nonceOf(0, true), fromHex("000000000000000000000001"));
    EXPECT_EQ(nonceOf(0x0102030405060708, false), fromHex("000000010203040506070800"));
}

TEST(SecretBytes, RefusesToGrowPastItsCapacityAndComparesByContent) {
    SecretBytes a(3);
    for (int byte : {1, 2, 3}) EXPECT_TRUE(a.append(static_cast<std::uint8_t>(byte)));
    // The refused byte must leave the content as it was, which the comparison with b below relies
    // on.
    EXPECT_FALSE(a.append(4));
    // A larger capacity than a's, to show that equality looks at the bytes held and not at the
    // room for them.
    SecretBytes b(8);
    for (int byte : {1, 2, 3}) b.append(static_cast<std::uint8_t>(byte));
    EXPECT_TRUE(a == b);
    b.truncate(2);
    EXPECT_FALSE(a == b);
    EXPECT_EQ(b.size(), 2u);
}

}  // namespace
}  // namespace velmic
