// The encrypted message, through the library, on every platform: round trips
// of every size that meets a chunk's boundary, inside a carrier and on its
// own; each way a container can be wrong refused by name with nothing left;
// each chunk released only once proved; a platform that gives wrong answers
// refused before it is used; a stop heard while the key is derived.
#include "codec/message_encryption.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>

#include "bmp_fixture.h"
#include "codec/carrier_layout.h"
#include "codec/engine.h"
#include "crypto/key_derivation.h"
#include "faulty_cryptography.h"
#include "files/forwarding_file_system.h"
#include "files/system_file_system.h"
#include "row_name.h"
#include "watched_file_system.h"

namespace velmic {
namespace {

using test::Bytes;
using test::patternBytes;
using test::readFileBytes;
using test::writeFileBytes;

constexpr char kPassphrase[] = "correct horse battery staple";
// Short names for the library's sizes: a sealed chunk is a plain chunk plus its 16 byte tag, so
// 65,536 bytes become 65,552, and the chunks follow a 28 byte header.
constexpr std::size_t kChunk = kContainerChunkSize;
constexpr std::size_t kSealedChunk = kContainerSealedChunkSize;
constexpr std::size_t kHeader = kContainerHeaderSize;
// Two whole chunks and a short final one.
constexpr std::size_t kThreeChunks = 2 * kChunk + 1000;

// Builds a fresh passphrase for each run, because a run that takes one empties it. The capacity
// asked for is one more than the text, so it starts above 0 even for an empty text, and a capacity
// of 0 later means that it was spent.
SecretBytes secret(const std::string& text) {
    SecretBytes bytes(text.size() + 1);
    for (char c : text) bytes.append(static_cast<std::uint8_t>(c));
    return bytes;
}

// Gives every test its own folder object and the real file system. encrypt() and decrypt() go
// through files, as a user's run would, and each builds its own passphrase.
class MessageEncryption : public testing::Test {
protected:
    std::string write(const std::string& name, const Bytes& bytes) {
        const std::string path = m_dir.file(name);
        writeFileBytes(path, bytes);
        return path;
    }
    // At the cheapest count a container may have, so that each test takes
    // a fraction of a second.
    Bytes encrypt(const Bytes& plain) {
        // Works through two temporary files and removes both, so they do not turn up in a later
        // listing of the folder.
        const std::string input = write("plain.in", plain);
        SecretBytes passphrase = secret(kPassphrase);
        const Outcome outcome = encryptFile(m_files, {input, m_dir.file("made.vlmc")}, {&passphrase, kMinIterations});
        EXPECT_TRUE(outcome.succeeded()) << outcomeText(outcome);
        Bytes made = readFileBytes(m_dir.file("made.vlmc"));
        std::remove(input.c_str());
        std::remove(m_dir.file("made.vlmc").c_str());
        return made;
    }
    // Rewrites container.vlmc on each call, so a test can run several containers in turn and
    // expect one name in every refusal.
    Outcome decrypt(const Bytes& container, const std::string& save, const std::string& passphrase = kPassphrase) {
        SecretBytes spent = secret(passphrase);
        return decryptFile(m_files, {write("container.vlmc", container), save}, spent);
    }

    test::ScratchDir m_dir;
    SystemFileSystem m_files;
};

struct SizeCase {
    std::string name;
    std::size_t size;
};

class EncryptionRoundTrip : public MessageEncryption, public testing::WithParamInterface<SizeCase> {};

TEST_P(EncryptionRoundTrip, DecryptsToTheSameBytesThroughAContainerOfTheDocumentedShape) {
    const Bytes plain = patternBytes(GetParam().size, 5);
    const Bytes container = encrypt(plain);
    // The size follows from the plaintext: 65,537 bytes need two chunks and give 28 + 65,537 + 2 *
    // 16 = 65,597.
    ASSERT_EQ(static_cast<std::int64_t>(container.size()), containerSize(static_cast<std::int64_t>(plain.size())));
    EXPECT_EQ(std::string(container.begin(), container.begin() + 8), "VLMCENC2");
    EXPECT_EQ(containerIterations(container.data()), kMinIterations);
    // Below 16 bytes there is not enough plaintext to compare, and for a single byte a match by
    // chance would be likely enough to matter.
    if (plain.size() >= 16) {
        EXPECT_FALSE(std::equal(plain.begin(), plain.begin() + 16, container.begin() + kHeader));
    }
    const std::string save = m_dir.file("plain.out");
    const Outcome outcome = decrypt(container, save);
    ASSERT_TRUE(outcome.succeeded()) << outcomeText(outcome);
    EXPECT_EQ(readFileBytes(save), plain);
}

// Sizes on both sides of a chunk's end matter most. A whole multiple such as 3 * kChunk must end
// in a full final chunk, because a container with an empty final chunk after a whole one is
// refused.
INSTANTIATE_TEST_SUITE_P(Sizes, EncryptionRoundTrip,
                         testing::Values(SizeCase{"empty", 0}, SizeCase{"one", 1}, SizeCase{"chunkLessOne", kChunk - 1},
                                         SizeCase{"chunk", kChunk}, SizeCase{"chunkAndOne", kChunk + 1},
                                         SizeCase{"threeChunks", 3 * kChunk},
                                         SizeCase{"severalMiB", 5 * 1024 * 1024 + 3}),
                         test::rowName<SizeCase>);

// Takes two digits a byte, so the text must have an even number of them: "a0" becomes 160.
Bytes fromHex(const std::string& hex) {
    Bytes bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// Guards the format itself: round trips alone would still pass if encryption and decryption
// changed together.
TEST_F(MessageEncryption, AContainerMadeElsewhereOpens) {
    // Made with Python's cryptography: "pässphrase", 100,000 iterations, salt
    // 00..0f, and the 13 bytes i * 7 for i = 0..12 in one final chunk.
    const Bytes foreign = fromHex(
        "564c4d43454e4332a0860100000102030405060708090a0b0c0d0e0f788f176bdb01580165ecdb516c175713f2b67fe9e0de23eeac2b"
        "966d36");
    const std::string save = m_dir.file("plain");
    // The passphrase is given as UTF-8 bytes: C3 A4 is the letter a with two dots. Spelling them
    // out keeps the source file's own encoding out of the test.
    ASSERT_TRUE(decrypt(foreign, save, "p\xC3\xA4ssphrase").succeeded());
    Bytes expected(13);
    for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<std::uint8_t>(i * 7);
    EXPECT_EQ(readFileBytes(save), expected);
}

TEST_F(MessageEncryption, EveryContainerHasItsOwnSalt) {
    const Bytes plain = patternBytes(100, 2);
    const Bytes first = encrypt(plain);
    const Bytes second = encrypt(plain);
    // Bytes 12 to 27 are the salt. As it feeds the key, equal passphrases and plaintexts must
    // still give different chunks.
    EXPECT_FALSE(std::equal(first.begin() + 12, first.begin() + 28, second.begin() + 12));
    EXPECT_NE(Bytes(first.begin() + 28, first.end()), Bytes(second.begin() + 28, second.end()));
}

TEST_F(MessageEncryption, HiddenAndRecoveredThroughACarrierWithTheContainerCountedInItsCapacity) {
    const Bytes message = patternBytes(kChunk + 3000, 9);
    const std::string carrier = write("carrier.bmp", test::makeBmp({800, 300}));
    const std::string messagePath = write("message.bin", message);
    const std::string hidden = m_dir.file("hidden.bmp");

    SecretBytes hiding = secret(kPassphrase);
    // Holds a pointer to the passphrase, not a copy, so hiding must outlive the call to hideFile.
    const Encryption encryption{&hiding, kMinIterations};
    HideRequest hide{carrier, messagePath, hidden};
    hide.encryption = &encryption;
    ASSERT_TRUE(hideFile(m_files, hide).succeeded());
    // 28 bytes of header and a tag for each of its two chunks.
    EXPECT_EQ(readField(&readFileBytes(hidden)[kHiddenLengthOffset]), kChunk + 3000 + 28 + 2 * 16);

    SecretBytes revealing = secret(kPassphrase);
    RecoverRequest reveal{hidden, m_dir.file("revealed.bin")};
    reveal.decryptWith = &revealing;
    const Outcome revealed = recoverFile(m_files, reveal);
    ASSERT_TRUE(revealed.succeeded()) << outcomeText(revealed);
    EXPECT_EQ(readFileBytes(m_dir.file("revealed.bin")), message);

    // A message that fits by itself but not with its container's header and tags.
    const std::int64_t capacity = carrierCapacity(static_cast<std::int64_t>(readFileBytes(carrier).size()));
    // Chooses the plaintext whose container is exactly one byte over the capacity. The message
    // alone would fit with room to spare, so a check that forgot the header and tags would let it
    // through.
    const std::int64_t tightSize = plainSizeOf(capacity + 1);
    ASSERT_GT(tightSize, 0);
    hide.messageName = write("tight.bin", patternBytes(static_cast<std::size_t>(tightSize), 3));
    hide.saveName = m_dir.file("tight.bmp");
    // Both orders of checking must refuse the message with the same kind and with the container's
    // size, not the plaintext's. Each pass gets a new passphrase object, tied to its own
    // Encryption.
    for (const HideCheckOrder order : {HideCheckOrder::MeasureThenOpen, HideCheckOrder::OpenThenMeasure}) {
        SecretBytes again = secret(kPassphrase);
        const Encryption tight{&again, kMinIterations};
        hide.encryption = &tight;
        hide.checkOrder = order;
        const Outcome refused = hideFile(m_files, hide);
        EXPECT_EQ(refused.kind, OutcomeKind::TooLarge);
        EXPECT_EQ(refused.claimedLength, capacity + 1);
    }
    EXPECT_FALSE(test::fileExists(hide.saveName));
}

// Chunks sealed as the test says, under the key of kPassphrase at the
// lowest count: containers the tool never writes.
struct CraftedChunk {
    std::size_t size;
    // Counted from 0, while the refusals count chunks from 1.
    std::uint64_t index;
    // Goes into the nonce together with the index, so a chunk sealed as final does not open as a
    // middle one.
    bool final;
};

// Builds a container by hand in the library's layout: signature, count, salt, then each sealed
// chunk followed by its tag. Index and final flag are taken as given, which lets a test make a
// sequence that is wrong in order yet has valid tags, such as index 0 followed by index 2.
Bytes crafted(const std::vector<CraftedChunk>& chunks) {
    const Cryptography& system = systemCryptography();
    Bytes container(kContainerSignature, kContainerSignature + kContainerSignatureSize);
    container.resize(kHeader);
    writeContainerIterations(container.data(), kMinIterations);
    system.fillRandom(container.data() + kContainerSaltOffset, kContainerSaltSize);
    Bytes key(kContainerKeySize);
    system.deriveKey(secret(kPassphrase), container.data() + kContainerSaltOffset, kContainerSaltSize, kMinIterations,
                     key.data());
    const auto cipher = system.cipher(key.data());
    // A copy made once the count and salt are in place. It is authenticated with every chunk, so a
    // changed header breaks each tag; and it must not point into container, whose buffer can move
    // as chunks are added.
    const Bytes header(container.begin(), container.end());
    for (const CraftedChunk& chunk : chunks) {
        const Bytes plain = patternBytes(chunk.size, static_cast<std::uint32_t>(chunk.index));
        std::uint8_t nonce[kContainerNonceSize];
        chunkNonce(chunk.index, chunk.final, nonce);
        Bytes sealed(chunk.size + kContainerTagSize);
        cipher->seal(nonce, header.data(), header.size(), plain.data(), chunk.size, sealed.data(),
                     sealed.data() + chunk.size);
        container.insert(container.end(), sealed.begin(), sealed.end());
    }
    return container;
}

// One way a container is wrong: bytes changed in a good one of plainSize
// bytes, or one made so.
struct RefusalCase {
    std::string name;
    std::function<void(Bytes&)> spoil;
    // A failure in chunk 1 is NotAuthentic, because damage there looks the same as a wrong
    // passphrase. Once chunk 1 has opened, the passphrase is proved and a later failure is
    // ChunkNotAuthentic with its number.
    OutcomeKind refusal;
    std::int64_t claimed = 0;  // the chunk number or the count the refusal names
    // Rows that need a full final chunk replace this with a multiple of kChunk.
    std::size_t plainSize = kThreeChunks;
    std::string passphrase = kPassphrase;
};

// Flips a single bit, so the size stays the same. flipping(chunkAt(2) - 1) hits byte 65,579, the
// last byte of the first chunk's tag. at() throws if the offset is outside the container.
std::function<void(Bytes&)> flipping(std::size_t offset) {
    return [=](Bytes& bytes) { bytes.at(offset) ^= 0x10; };
}
// Counts back from the end, where 1 is the last byte; 0 would be out of range.
std::function<void(Bytes&)> flippingFromEnd(std::size_t back) {
    return [=](Bytes& bytes) { bytes.at(bytes.size() - back) ^= 0x10; };
}
// cutTo(chunkAt(3)) keeps 28 + 2 * 65,552 = 131,132 bytes, which ends exactly after two chunks.
// Both tags are valid there, and the lack of a final chunk is what gives the cut away.
std::function<void(Bytes&)> cutTo(std::size_t size) {
    return [=](Bytes& bytes) { bytes.resize(size); };
}
// Changes the count alone and leaves the chunks sealed under the old key. 99,999 and 10,000,001
// lie one step outside the accepted range.
std::function<void(Bytes&)> withCount(std::uint32_t count) {
    return [=](Bytes& bytes) { writeContainerIterations(bytes.data(), count); };
}
// What the extra bytes mean depends on the last chunk. After a short one they are read as part of
// it and its tag fails; after a full one they are reported as trailing bytes.
std::function<void(Bytes&)> appending(std::size_t count) {
    return [=](Bytes& bytes) { bytes.resize(bytes.size() + count, 0x5A); };
}
// Where chunk number (from 1) starts in a container.
constexpr std::size_t chunkAt(std::size_t number) { return kHeader + (number - 1) * kSealedChunk; }
// Both chunks must be whole sealed ones and must differ, because swap_ranges exchanges a full
// 65,552 bytes and the ranges may not overlap. That is why the row that swaps chunks 2 and 3 uses
// a plaintext of 3 * kChunk.
std::function<void(Bytes&)> swapping(std::size_t first, std::size_t second) {
    return [=](Bytes& bytes) {
        std::swap_ranges(bytes.begin() + static_cast<std::ptrdiff_t>(chunkAt(first)),
                         bytes.begin() + static_cast<std::ptrdiff_t>(chunkAt(first) + kSealedChunk),
                         bytes.begin() + static_cast<std::ptrdiff_t>(chunkAt(second)));
    };
}
// Throws away the good container it is handed and puts a crafted one in its place.
std::function<void(Bytes&)> madeOf(std::vector<CraftedChunk> chunks) {
    return [=](Bytes& bytes) { bytes = crafted(chunks); };
}

// clang-format off
const RefusalCase kRefusals[] = {
    {"wrongPassphrase", [](Bytes&) {}, OutcomeKind::NotAuthentic, 0, kThreeChunks, "correct horse battery stapler"},
    {"signature", flipping(3), OutcomeKind::NotEncrypted},
    {"earlierSignature", [](Bytes& bytes) { bytes[7] = '1'; }, OutcomeKind::EarlierEncryption},
    // 100,000 + 16: still a count to accept, so only the tags can tell.
    {"countInRange", flipping(8), OutcomeKind::NotAuthentic},
    {"countBelowRange", withCount(99999), OutcomeKind::IterationsOutOfRange, 99999},
    {"countAboveRange", withCount(10000001), OutcomeKind::IterationsOutOfRange, 10000001},
    {"salt", flipping(12 + 15), OutcomeKind::NotAuthentic},
    {"firstChunk", flipping(kHeader), OutcomeKind::NotAuthentic},
    {"firstChunksTag", flipping(chunkAt(2) - 1), OutcomeKind::NotAuthentic},
    {"secondChunk", flipping(chunkAt(2) + 500), OutcomeKind::ChunkNotAuthentic, 2},
    {"finalChunk", flipping(chunkAt(3)), OutcomeKind::ChunkNotAuthentic, 3},
    {"finalChunksTag", flippingFromEnd(1), OutcomeKind::ChunkNotAuthentic, 3},
    {"cutInTheHeader", cutTo(20), OutcomeKind::EncryptionCut},
    {"cutTo40Bytes", cutTo(40), OutcomeKind::EncryptionCut},
    {"cutTo43Bytes", cutTo(43), OutcomeKind::EncryptionCut},
    {"cutInsideTheFirstChunk", cutTo(kHeader + 1000), OutcomeKind::NotAuthentic},
    {"cutInsideTheSecondChunk", cutTo(chunkAt(2) + 1000), OutcomeKind::ChunkNotAuthentic, 2},
    {"cutInsideTheTagAfterAWholeChunk", cutTo(chunkAt(2) + 10), OutcomeKind::ChunkNotAuthentic, 2},
    {"cutAtAChunksEnd", cutTo(chunkAt(3)), OutcomeKind::EncryptionEndsEarly, 2},
    {"cutByOneByte", [](Bytes& bytes) { bytes.pop_back(); }, OutcomeKind::ChunkNotAuthentic, 3},
    {"byteAfterAShortFinalChunk", appending(1), OutcomeKind::ChunkNotAuthentic, 3},
    {"bytesAfterAWholeFinalChunk", appending(5), OutcomeKind::TrailingBytes, 0, 2 * kChunk},
    {"finalChunkTwice", [](Bytes& bytes) { bytes.insert(bytes.end(), bytes.begin() + kHeader, bytes.end()); },
     OutcomeKind::TrailingBytes, 0, kChunk},
    {"firstTwoChunksSwapped", swapping(1, 2), OutcomeKind::NotAuthentic},
    {"lastTwoChunksSwapped", swapping(2, 3), OutcomeKind::ChunkNotAuthentic, 2, 3 * kChunk},
    {"firstChunkRepeated", [](Bytes& bytes) {
         bytes.insert(bytes.begin() + chunkAt(2), bytes.begin() + chunkAt(1), bytes.begin() + chunkAt(2));
     }, OutcomeKind::ChunkNotAuthentic, 2},
    {"emptyFinalChunkAfterAWholeOne", madeOf({{kChunk, 0, false}, {0, 1, true}}), OutcomeKind::EmptyFinalChunk},
    {"noFinalChunk", madeOf({{kChunk, 0, false}, {kChunk, 1, false}}), OutcomeKind::EncryptionEndsEarly, 2},
    {"finalChunkFirst", madeOf({{kChunk, 0, true}, {kChunk, 1, true}}), OutcomeKind::TrailingBytes},
    {"chunkIndexSkipped", madeOf({{kChunk, 0, false}, {100, 2, true}}), OutcomeKind::ChunkNotAuthentic, 2},
    {"emptyFile", cutTo(0), OutcomeKind::NotEncrypted},
    {"plainFile", [](Bytes& bytes) { bytes = patternBytes(500, 1); }, OutcomeKind::NotEncrypted},
};
// clang-format on

// The containers the table spoils, encrypted once for every row.
const Bytes& goodContainer(std::size_t plainSize) {
    // Kept for the whole test program and keyed by plaintext size. References into a std::map
    // survive later insertions, so a returned container stays valid while others are added. It is
    // handed out const, so a test copies it before changing it.
    static std::map<std::size_t, Bytes> made;
    auto found = made.find(plainSize);
    if (found != made.end()) return found->second;
    test::ScratchDir dir;
    SystemFileSystem files;
    writeFileBytes(dir.file("plain"), patternBytes(plainSize, 4));
    SecretBytes passphrase = secret(kPassphrase);
    EXPECT_TRUE(encryptFile(files, {dir.file("plain"), dir.file("made")}, {&passphrase, kMinIterations}).succeeded());
    return made.emplace(plainSize, readFileBytes(dir.file("made"))).first->second;
}

// Runs every row of kRefusals through two tests, once as a file of its own and once hidden in a
// carrier. Both use the same spoiled bytes and the same expectations; the file named in the
// refusal is what differs.
class ContainerRefusal : public MessageEncryption, public testing::WithParamInterface<RefusalCase> {
protected:
    Bytes spoiled() const {
        Bytes container = goodContainer(GetParam().plainSize);
        GetParam().spoil(container);
        return container;
    }
    void expectRefused(const Outcome& outcome, const std::string& holder) const {
        const RefusalCase& row = GetParam();
        EXPECT_EQ(outcome.kind, row.refusal) << outcomeText(outcome);
        EXPECT_EQ(outcome.file, holder);
        // 0 marks a row whose refusal is not checked for a number, so claimedLength is left alone.
        if (row.claimed != 0) {
            EXPECT_EQ(outcome.claimedLength, row.claimed) << outcomeText(outcome);
        }
    }
};

TEST_P(ContainerRefusal, IsNamedAndLeavesNothing) {
    const std::string input = write("container.vlmc", spoiled());
    // Taken after the input is written, so a plain.out or temporary file left by the refused run
    // makes the lists differ.
    const auto before = m_dir.entries();
    SecretBytes passphrase = secret(GetParam().passphrase);
    expectRefused(decryptFile(m_files, {input, m_dir.file("plain.out")}, passphrase), input);
    EXPECT_EQ(m_dir.entries(), before);
}

TEST_P(ContainerRefusal, InACarrierIsNamedAfterTheCarrierAndLeavesNothing) {
    const Bytes container = spoiled();
    // Eight carrier bytes a message byte, and room for the largest row.
    const std::string carrier = write("hidden.bmp", test::withHiddenMessage(test::makeBmp({1200, 800}), container));
    SecretBytes passphrase = secret(GetParam().passphrase);
    RecoverRequest reveal{carrier, m_dir.file("plain.out")};
    reveal.decryptWith = &passphrase;
    const auto before = m_dir.entries();
    expectRefused(recoverFile(m_files, reveal), carrier);
    EXPECT_EQ(m_dir.entries(), before);
}

INSTANTIATE_TEST_SUITE_P(Table, ContainerRefusal, testing::ValuesIn(kRefusals), test::rowName<RefusalCase>);

TEST_F(MessageEncryption, ShortContainerIsRefusedWithoutTheCostOfAKey) {
    // At the highest count a key takes seconds: only a refusal before it is quick.
    Bytes container = goodContainer(100);
    // The raised count no longer matches the key the chunk was sealed with, but the size check has
    // to come first: 40 bytes are fewer than the 28 of header and 16 of tag.
    writeContainerIterations(container.data(), kMaxIterations);
    container.resize(40);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(decrypt(container, m_dir.file("out")).kind, OutcomeKind::EncryptionCut);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(500));
}

TEST_F(MessageEncryption, RefusalsAreToldInTheirWords) {
    const std::string name = m_dir.file("container.vlmc");
    const auto words = [&](const Bytes& container) { return outcomeText(decrypt(container, m_dir.file("out"))); };
    Bytes container = goodContainer(kThreeChunks);
    writeContainerIterations(container.data(), kMaxIterations + 1);
    EXPECT_EQ(words(container), "The encrypted message in " + name +
                                    " is damaged: its iteration count, 10000001, is outside 100000 to 10000000");
    container = goodContainer(kThreeChunks);
    container[chunkAt(2)] ^= 1;
    EXPECT_EQ(words(container), "The encrypted message in " + name +
                                    " is damaged or cut short at chunk 2 (from byte 65536 of the original file); the "
                                    "chunks before it are intact, so the passphrase is right");
    container = goodContainer(kThreeChunks);
    container.resize(chunkAt(3));
    EXPECT_EQ(words(container), "The encrypted message in " + name +
                                    " is cut short: it ends after chunk 2 (byte 131072 of the original file), which is "
                                    "not its last");
    EXPECT_EQ(words(test::cut(goodContainer(kThreeChunks), 40)),
              "The encrypted message in " + name + " is cut short: it is shorter than its 44 bytes of header and tag");
    container = goodContainer(kThreeChunks);
    container[7] = '1';
    EXPECT_EQ(words(container), name +
                                    " holds a message in an earlier, unreleased encrypted format (VLMCENC1), "
                                    "which this version cannot decrypt");
}

// An output that keeps every write it was given, and whether it was put in place.
class RecordingFileSystem final : public ForwardingFileSystem {
public:
    using ForwardingFileSystem::ForwardingFileSystem;
    // Notes the policy before the call, so refused creations are recorded as well, and wraps a
    // file only if one was created.
    CreatedOutput createOutput(const std::string& name, const OutputPolicy& policy) override {
        policies.push_back(policy);
        CreatedOutput created = ForwardingFileSystem::createOutput(name, policy);
        if (created.file) created.file = std::make_unique<Recording>(std::move(created.file), writes);
        return created;
    }
    // One entry for each write call, in order and across all outputs. Recording keeps a reference
    // to this vector, so the file system must outlive the files it created.
    std::vector<Bytes> writes;
    std::vector<OutputPolicy> policies;

private:
    class Recording final : public ForwardingOutputFile {
    public:
        Recording(std::unique_ptr<OutputFile> inner, std::vector<Bytes>& writes)
            : ForwardingOutputFile(std::move(inner)), m_writes(writes) {}
        // Records first and then forwards, so the bytes still reach the real file and its result
        // is what the engine sees.
        bool write(const std::uint8_t* data, std::size_t size) override {
            m_writes.emplace_back(data, data + size);
            return ForwardingOutputFile::write(data, size);
        }

    private:
        std::vector<Bytes>& m_writes;
    };
};

// What reaches the output is what a pipe would get: every chunk once it is
// proved, and nothing of the first one that is not.
TEST_F(MessageEncryption, EachChunkReachesTheOutputOnlyOnceProved) {
    // Size and seed match those in goodContainer, so this is the plaintext the container was made
    // from.
    const Bytes plain = patternBytes(kThreeChunks, 4);
    for (bool spoilThird : {false, true}) {
        Bytes container = goodContainer(kThreeChunks);
        // Damages chunk 3 alone; the two chunks before it must still be written.
        if (spoilThird) container[chunkAt(3) + 10] ^= 1;
        RecordingFileSystem files(m_files);
        SecretBytes passphrase = secret(kPassphrase);
        const std::string save = m_dir.file(spoilThird ? "spoiled.out" : "plain.out");
        const Outcome outcome = decryptFile(files, {write("container.vlmc", container), save}, passphrase);
        const std::vector<std::size_t> expected =
            spoilThird ? std::vector<std::size_t>{kChunk, kChunk} : std::vector<std::size_t>{kChunk, kChunk, 1000};
        std::vector<std::size_t> sizes;
        Bytes written;
        for (const Bytes& piece : files.writes) {
            sizes.push_back(piece.size());
            written.insert(written.end(), piece.begin(), piece.end());
        }
        EXPECT_EQ(sizes, expected) << spoilThird;
        EXPECT_TRUE(std::equal(written.begin(), written.end(), plain.begin()));
        EXPECT_EQ(outcome.succeeded(), !spoilThird);
        // A named output appears only whole.
        EXPECT_EQ(test::fileExists(save), !spoilThird);
        ASSERT_EQ(files.policies.size(), 1u);
        // The policy is the same in the spoiled run, since the output is created before the damage
        // in chunk 3 is met.
        EXPECT_TRUE(files.policies[0].ownerOnly);
    }
}

TEST_F(MessageEncryption, OnlyADecryptedOutputIsForItsOwnerAlone) {
    RecordingFileSystem files(m_files);
    const std::string carrier = write("carrier.bmp", test::makeBmp({300, 300}));
    const std::string message = write("message.bin", patternBytes(1000, 3));
    // One passphrase for each run that takes one. The first recovery has none and writes the
    // container out as it is.
    SecretBytes first = secret(kPassphrase), second = secret(kPassphrase), third = secret(kPassphrase);
    const Encryption encryption{&first, kMinIterations};
    HideRequest hide{carrier, message, m_dir.file("hidden.bmp")};
    hide.encryption = &encryption;
    ASSERT_TRUE(hideFile(files, hide).succeeded());
    RecoverRequest reveal{hide.saveName, m_dir.file("container")};
    ASSERT_TRUE(recoverFile(files, reveal).succeeded());
    reveal.saveName = m_dir.file("revealed");
    reveal.decryptWith = &second;
    ASSERT_TRUE(recoverFile(files, reveal).succeeded());
    ASSERT_TRUE(encryptFile(files, {message, m_dir.file("made.vlmc")}, {&third, kMinIterations}).succeeded());
    std::vector<bool> ownerOnly;
    for (const OutputPolicy& policy : files.policies) ownerOnly.push_back(policy.ownerOnly);
    // In the order of the runs: hide, recover without decrypting, recover with decrypting,
    // encrypt. The other three outputs hold the message in encrypted form, so the third alone gets
    // the narrower policy.
    EXPECT_EQ(ownerOnly, (std::vector<bool>{false, false, true, false}));
}

// Hiding and encrypting, each through the cryptography given.
struct Encrypting {
    std::string name;
    // The cryptography and the iteration count travel inside Encryption. Both entries read
    // message.bin and write to out, so the tests can treat them alike.
    std::function<Outcome(FileSystem&, const test::ScratchDir&, const Encryption&, const ProgressCallback&)> run;
};

const Encrypting kEncryptings[] = {
    {"encrypt",
     [](FileSystem& files, const test::ScratchDir& dir, const Encryption& encryption,
        const ProgressCallback& progress) {
         return encryptFile(files, {dir.file("message.bin"), dir.file("out")}, encryption, progress);
     }},
    {"hide",
     [](FileSystem& files, const test::ScratchDir& dir, const Encryption& encryption,
        const ProgressCallback& progress) {
         HideRequest hide{dir.file("carrier.bmp"), dir.file("message.bin"), dir.file("out")};
         hide.encryption = &encryption;
         return hideFile(files, hide, progress);
     }},
};

class EncryptingWith : public MessageEncryption, public testing::WithParamInterface<Encrypting> {
protected:
    // Three chunks need 196,608 + 28 + 3 * 16 = 196,684 bytes, so the carrier must have at least 8
    // * 196,684 + 454 = 1,573,926 bytes.
    void SetUp() override {
        write("carrier.bmp", test::makeBmp({800, 800}));
        write("message.bin", patternBytes(3 * kChunk, 3));
    }
};

// A platform that goes wrong after its first call, as Wine's chained GCM
// calls did: its containers would open nowhere.
TEST_P(EncryptingWith, ACryptographyThatGivesWrongAnswersIsRefusedAndNothingIsWritten) {
    const test::FaultyCryptography faulty(test::FaultyCipher::Fault::StartsAgainAfterTheFirstCall);
    SecretBytes passphrase = secret(kPassphrase);
    const Encryption encryption{&passphrase, kMinIterations, &faulty};
    const auto before = m_dir.entries();
    const Outcome outcome = GetParam().run(m_files, m_dir, encryption, {});
    EXPECT_EQ(outcome.kind, OutcomeKind::CryptographyWrong);
    EXPECT_EQ(outcomeText(outcome), "The system's cryptography gives wrong results; nothing was written");
    EXPECT_EQ(m_dir.entries(), before);
}

TEST_P(EncryptingWith, AStopWhileTheKeyIsDerivedIsHeardAtOnceAndLeavesNothing) {
    const test::SlowCryptography slow;
    SecretBytes passphrase = secret(kPassphrase);
    // The highest accepted count, so the derivation is still running when the stop comes.
    const Encryption encryption{&passphrase, kMaxIterations, &slow};
    const auto before = m_dir.entries();
    int reports = 0;
    const auto started = std::chrono::steady_clock::now();
    // Reports made before the key derivation are answered true and not counted. Then four more are
    // allowed and the fifth stops the run, so the stop falls inside the derivation.
    const Outcome outcome = GetParam().run(
        m_files, m_dir, encryption, [&](std::int64_t, std::int64_t) { return !slow.deriving() || ++reports < 5; });
    EXPECT_EQ(outcome.kind, OutcomeKind::Cancelled);
    // The time covers the whole run, so a stop that waited for a long derivation to finish would
    // fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    EXPECT_EQ(m_dir.entries(), before);
    // The passphrase is out of the caller's hands at once.
    EXPECT_EQ(passphrase.capacity(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, EncryptingWith, testing::ValuesIn(kEncryptings), test::rowName<Encrypting>);

TEST_F(MessageEncryption, APassphraseIsSpentByTheRunThatTakesIt) {
    const std::string message = write("message.bin", patternBytes(10, 3));
    SecretBytes passphrase = secret(kPassphrase);
    // The same Encryption is used twice on purpose: its pointer still leads to the passphrase
    // object, which the first run has emptied.
    const Encryption encryption{&passphrase, kMinIterations};
    ASSERT_TRUE(encryptFile(m_files, {message, m_dir.file("first")}, encryption).succeeded());
    EXPECT_EQ(passphrase.capacity(), 0u);
    // Never an empty passphrase in its place.
    EXPECT_THROW(encryptFile(m_files, {message, m_dir.file("second")}, encryption), std::logic_error);
    EXPECT_FALSE(test::fileExists(m_dir.file("second")));

    // Decryption spends its passphrase in the same way.
    SecretBytes decrypting = secret(kPassphrase);
    ASSERT_TRUE(decryptFile(m_files, {m_dir.file("first"), m_dir.file("back")}, decrypting).succeeded());
    EXPECT_EQ(decrypting.capacity(), 0u);
}

}  // namespace
}  // namespace velmic
