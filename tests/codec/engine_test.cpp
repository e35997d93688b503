/*
 * Hides messages in bitmaps on a real file system, recovers them and compares the files byte for
 * byte. A test writes its inputs into the fixture's scratch folder, runs hideFile or recoverFile,
 * often through short wrappers, then reads the result back or checks the outcome's kind or exact
 * text. Refused and cancelled runs are also judged by what stays on disk: an old output must keep
 * its bytes and no extra file may be left.
 */
#include "codec/engine.h"

#if !defined(_WIN32)
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "bmp_fixture.h"
#include "codec/carrier_layout.h"
#include "codec/carrier_probe.h"
#include "files/system_file_system.h"

namespace velmic {
namespace {

using test::Bytes;
using test::makeBmp;
using test::patternBytes;
using test::readFileBytes;
using test::writeFileBytes;

// GoogleTest builds a new fixture object for each test. Several tests compare m_dir.entries() with
// an exact list, so every file such a test writes there has to appear in it.
class Engine : public testing::Test {
protected:
    std::string write(const std::string& name, const Bytes& bytes) {
        const std::string path = m_dir.file(name);
        writeFileBytes(path, bytes);
        return path;
    }
    // Leaves the request's later members at their defaults, so the signature check is off, as it
    // is in recover(). A test that wants a stricter run builds the request itself.
    Outcome hide(const std::string& carrier, const std::string& message, const std::string& save,
                 const ProgressCallback& progress = {}) {
        return hideFile(m_files, {carrier, message, save}, progress);
    }
    Outcome recover(const std::string& carrier, const std::string& save, const ProgressCallback& progress = {}) {
        return recoverFile(m_files, {carrier, save}, progress);
    }

    test::ScratchDir m_dir;
    SystemFileSystem m_files;
};

// The output may differ from the carrier only in the length field and in
// bit 0 of the payload bytes.
void expectOnlyCarriageChanged(const Bytes& carrier, const Bytes& output, std::int64_t messageSize) {
    // A fatal assertion here leaves this function but not the calling test, which goes on with its
    // next statement. Sizes come first because the loop indexes both buffers by the carrier's
    // size.
    ASSERT_EQ(output.size(), carrier.size());
    const auto payloadEnd = static_cast<std::size_t>(CarrierHeaderSize + 8 * messageSize);
    for (std::size_t i = 0; i < carrier.size(); ++i) {
        if (i >= 6 && i < 10) continue;
        // Inside the payload the mask 0xFE ignores bit 0 and still compares the upper seven bits.
        // Elsewhere 0xFF demands equality, so a change one byte past the payload's end is caught.
        const int mask = (i >= static_cast<std::size_t>(CarrierHeaderSize) && i < payloadEnd) ? 0xFE : 0xFF;
        ASSERT_EQ(output[i] & mask, carrier[i] & mask) << "offset " << i;
    }
    EXPECT_EQ(readField(&output[6]), messageSize);
}

// One carrier shape and how much of it to fill. The message size is named relative to the carrier,
// because the capacity is not known until the bitmap has been built.
struct RoundTripCase {
    int bitsPerPixel;
    std::int32_t width;
    std::int32_t height;
    enum class Size { Empty, OneByte, Half, Capacity } size;
};

class RoundTrip : public Engine, public testing::WithParamInterface<RoundTripCase> {};

TEST_P(RoundTrip, RecoversTheMessageByteForByte) {
    const auto& param = GetParam();
    const Bytes carrier = makeBmp({param.width, param.height, param.bitsPerPixel});
    const std::int64_t capacity = carrierCapacity(static_cast<std::int64_t>(carrier.size()));
    std::int64_t messageSize = 0;
    switch (param.size) {
    case RoundTripCase::Size::Empty: messageSize = 0; break;
    case RoundTripCase::Size::OneByte: messageSize = 1; break;
    case RoundTripCase::Size::Half: messageSize = capacity / 2; break;
    case RoundTripCase::Size::Capacity: messageSize = capacity; break;
    }
    const Bytes message = patternBytes(static_cast<std::size_t>(messageSize), 99);
    const auto carrierPath = write("carrier.bmp", carrier);
    const auto messagePath = write("message.bin", message);

    ASSERT_EQ(hide(carrierPath, messagePath, m_dir.file("out.bmp")).kind, OutcomeKind::Done);
    const Bytes output = readFileBytes(m_dir.file("out.bmp"));
    expectOnlyCarriageChanged(carrier, output, messageSize);

    const Outcome recovered = recover(m_dir.file("out.bmp"), m_dir.file("message.out"));
    // An empty message stores length 0, which recovery cannot tell from a carrier that holds none.
    // The output is still created, so the byte comparison below holds for every size.
    EXPECT_EQ(recovered.kind, messageSize == 0 ? OutcomeKind::NothingHidden : OutcomeKind::Done);
    EXPECT_EQ(readFileBytes(m_dir.file("message.out")), message);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Depths, RoundTrip, testing::Values(
    RoundTripCase{1, 333, 97, RoundTripCase::Size::Capacity},
    RoundTripCase{4, 121, 60, RoundTripCase::Size::Half},
    RoundTripCase{8, 64, 64, RoundTripCase::Size::Capacity},
    RoundTripCase{24, 256, 256, RoundTripCase::Size::Capacity},  // 196,662 bytes, 24,526 message bytes
    RoundTripCase{24, 31, 17, RoundTripCase::Size::OneByte},
    RoundTripCase{24, 700, 500, RoundTripCase::Size::Half},      // several blocks and a kernel-copied tail
    RoundTripCase{32, 40, 30, RoundTripCase::Size::Empty},
    RoundTripCase{32, 300, 300, RoundTripCase::Size::Capacity}
));
// clang-format on

TEST_F(Engine, AcceptsAnExactlyFullCarrierAndRefusesOneByteLess) {
    const Bytes message = patternBytes(100, 5);
    const auto messagePath = write("message.bin", message);
    // 8 * 100 + 454 = 1254 bytes is the smallest carrier for 100 message bytes. After the two
    // signature letters the content is plain pattern data, so the size alone decides.
    Bytes fits = patternBytes(8 * 100 + 454, 6);
    fits[0] = 'B';
    fits[1] = 'M';
    const auto exact = write("exact.bmp", fits);
    EXPECT_EQ(hide(exact, messagePath, m_dir.file("out.bmp")).kind, OutcomeKind::Done);
    expectOnlyCarriageChanged(fits, readFileBytes(m_dir.file("out.bmp")), 100);

    // At 1253 bytes, (1253 - 454) / 8 rounds down to 99, one short of the message.
    fits.pop_back();
    const auto small = write("small.bmp", fits);
    const Outcome refused = hide(small, messagePath, m_dir.file("refused.bmp"));
    EXPECT_EQ(outcomeText(refused), messagePath + " too large\nor\n" + small + " too small");
    EXPECT_FALSE(test::fileExists(m_dir.file("refused.bmp")));
}

// Shows which bit a carrier byte carries: the parity of its set bits, not its lowest bit. The
// eight bytes have 0, 1, 2, 8, 2, 2, 2 and 3 bits set, so they give 0, 1, 0, 0, 0, 0, 0, 1, which
// read from the most significant bit is 0x41. The lowest bits alone would give 0x79.
TEST_F(Engine, RecoversTheWorkedExampleByte) {
    Bytes carrier = makeBmp({64, 64, 24});
    writeField(&carrier[6], 1);
    const Bytes parities{0x00, 0x01, 0x03, 0xFF, 0x05, 0x06, 0x0C, 0x07};
    std::copy(parities.begin(), parities.end(), carrier.begin() + CarrierHeaderSize);
    ASSERT_EQ(recover(write("c.bmp", carrier), m_dir.file("m")).kind, OutcomeKind::Done);
    EXPECT_EQ(readFileBytes(m_dir.file("m")), Bytes{0x41});
}

TEST_F(Engine, CleanCarrierGivesAnEmptyOutputOrARefusalWhenAMessageIsRequired) {
    // An 8 by 8 bitmap at 24 bits is 54 + 192 = 246 bytes, which ends before offset 454, where a
    // payload would start. Recovery must cope with a carrier that short.
    const auto carrier = write("clean.bmp", makeBmp({8, 8, 24}));
    EXPECT_EQ(recover(carrier, m_dir.file("empty")).kind, OutcomeKind::NothingHidden);
    EXPECT_TRUE(readFileBytes(m_dir.file("empty")).empty());

    // The two flags turn on the signature check and the demand for a message, in that order. The
    // carrier passes the first and fails the second, before an output is left behind.
    RecoverRequest strict{carrier, m_dir.file("refused"), true, true};
    EXPECT_EQ(outcomeText(recoverFile(m_files, strict)), carrier + " holds no message");
    EXPECT_FALSE(test::fileExists(m_dir.file("refused")));
}

TEST_F(Engine, SignatureIsCheckedOnlyWhenAsked) {
    Bytes notBitmap = makeBmp({32, 32, 24});
    notBitmap[1] = 'X';
    const auto carrier = write("plain.bin", notBitmap);
    const auto message = write("m", Bytes{1, 2, 3});
    EXPECT_EQ(hide(carrier, message, m_dir.file("loose")).kind, OutcomeKind::Done);

    HideRequest strict{carrier, message, m_dir.file("strict"), true};
    EXPECT_EQ(outcomeText(hideFile(m_files, strict)), "File " + carrier + " is not a BITMAP file!");
    EXPECT_EQ(recoverFile(m_files, {carrier, m_dir.file("strict"), true, false}).kind, OutcomeKind::NotBitmap);
    EXPECT_FALSE(test::fileExists(m_dir.file("strict")));
}

// The parameter is the raw length field. The refusal shows it as signed, so 0xFFFFFFFF appears as
// -1 and 0x80000000 as -2147483648, while 47 is just one above the capacity.
class DamagedCarrier : public Engine, public testing::WithParamInterface<std::uint32_t> {};

TEST_P(DamagedCarrier, IsRefusedWithoutOutput) {
    Bytes carrier = makeBmp({16, 16, 24});  // 822 bytes: at most 46 message bytes
    writeField(&carrier[6], GetParam());
    const auto path = write("damaged.bmp", carrier);
    // An older output is there beforehand: a refused recovery must neither empty nor replace it.
    write("existing", Bytes{7, 7, 7});

    const Outcome outcome = recover(path, m_dir.file("existing"));
    EXPECT_EQ(outcomeText(outcome), path + " is damaged: it claims " +
                                        std::to_string(static_cast<std::int32_t>(GetParam())) +
                                        " hidden bytes but can hold at most 46");
    EXPECT_EQ(readFileBytes(m_dir.file("existing")), (Bytes{7, 7, 7}));
    EXPECT_EQ(m_dir.entries(), (std::vector<std::string>{"damaged.bmp", "existing"}));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Lengths, DamagedCarrier, testing::Values(47u, 0x7FFFFFFFu, 0xFFFFFFFFu, 0x80000000u));
// clang-format on

TEST_F(Engine, ReportsFilesThatCannotBeOpenedOrCreated) {
    const auto carrier = write("c.bmp", makeBmp({32, 32, 24}));
    const auto message = write("m", Bytes{1});
    const std::string missing = m_dir.file("missing");
    // A carrier that cannot be measured fails the capacity test before anything is opened.
    EXPECT_EQ(outcomeText(hide(missing, message, m_dir.file("o"))),
              message + " too large\nor\n" + missing + " too small");
    EXPECT_EQ(outcomeText(hide(carrier, missing, m_dir.file("o"))), "Can't open file " + missing);
    const std::string noFolder = m_dir.file("no/such/folder/o.bmp");
    EXPECT_EQ(outcomeText(hide(carrier, message, noFolder)), "Can't create file " + noFolder);
    std::filesystem::create_directory(m_dir.file("folder"));
    EXPECT_EQ(outcomeText(hide(carrier, message, m_dir.file("folder"))), "Can't create file " + m_dir.file("folder"));
    EXPECT_EQ(outcomeText(recover(m_dir.file("folder"), m_dir.file("o"))), "Can't open file " + m_dir.file("folder"));
    EXPECT_EQ(outcomeText(recover(carrier, noFolder)), "Can't create file " + noFolder);
    EXPECT_FALSE(test::fileExists(m_dir.file("o")));
}

// Pipes, the superuser's rights and links as a user makes them are POSIX's.
#if !defined(_WIN32)
TEST_F(Engine, RefusesInputsThatAreNotRegularFiles) {
    const auto carrier = write("c.bmp", makeBmp({32, 32, 24}));
    const std::string fifo = m_dir.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);  // opening it must not wait for a writer
    EXPECT_EQ(m_files.measure(fifo), -1);
    EXPECT_EQ(outcomeText(hide(carrier, fifo, m_dir.file("o"))), "Can't open file " + fifo);
    EXPECT_EQ(outcomeText(recover(fifo, m_dir.file("o"))), "Can't open file " + fifo);
    EXPECT_EQ(m_files.measure("/dev/zero"), -1);
    EXPECT_FALSE(test::fileExists(m_dir.file("o")));
}

// The superuser may write anything, so the hiding runs in a child process
// that has given up its rights.
TEST_F(Engine, DoesNotReplaceAnOutputThatCannotBeWritten) {
    const auto carrier = write("c.bmp", makeBmp({32, 32, 24}));
    const auto message = write("m", Bytes{1});
    const auto locked = write("locked.bmp", Bytes{4, 5});
    // The mode of this file must be what causes the refusal. The folder is opened to everyone and
    // both inputs are made readable, so that none of them stops the child first.
    ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
    ASSERT_EQ(::chmod(m_dir.path().c_str(), 0777), 0);
    ASSERT_EQ(::chmod(carrier.c_str(), 0644), 0);
    ASSERT_EQ(::chmod(message.c_str(), 0644), 0);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child reports through its exit code: 0 for the expected refusal, 1 for another outcome,
    // 2 if it could not give up its rights. It leaves by _exit, so neither the remaining test code
    // nor the fixture's destructors run in the copied process.
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        // The group goes first, because after setuid the process no longer has the right to change
        // it.
        if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(2);
        const Outcome outcome = hideFile(m_files, {carrier, message, locked});
        ::_exit(outcomeText(outcome) == "Can't create file " + locked ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readFileBytes(locked), (Bytes{4, 5}));
}
#endif

TEST_F(Engine, OutputMayReplaceEitherInput) {
    const Bytes carrier = makeBmp({64, 48, 24});
    const Bytes message = patternBytes(500, 8);
    const auto carrierPath = write("c.bmp", carrier);
    const auto messagePath = write("m", message);
    // Hiding to a separate file first gives the bytes to expect when the output then replaces an
    // input. The engine must have what it needs from an input before that file is replaced.
    ASSERT_EQ(hide(carrierPath, messagePath, m_dir.file("expected.bmp")).kind, OutcomeKind::Done);
    const Bytes expected = readFileBytes(m_dir.file("expected.bmp"));

    ASSERT_EQ(hide(carrierPath, messagePath, messagePath).kind, OutcomeKind::Done);
    EXPECT_EQ(readFileBytes(messagePath), expected);

    write("m", message);
    ASSERT_EQ(hide(carrierPath, messagePath, carrierPath).kind, OutcomeKind::Done);
    EXPECT_EQ(readFileBytes(carrierPath), expected);

    ASSERT_EQ(recover(carrierPath, carrierPath).kind, OutcomeKind::Done);
    EXPECT_EQ(readFileBytes(carrierPath), message);
    EXPECT_EQ(m_dir.entries(), (std::vector<std::string>{"c.bmp", "expected.bmp", "m"}));
}

#if !defined(_WIN32)
TEST_F(Engine, WritesThroughALinkAndKeepsIt) {
    const auto carrier = write("c.bmp", makeBmp({32, 32, 24}));
    const auto message = write("m", Bytes{1, 2});
    // The target starts with one byte, so reaching the carrier's size shows that the write went
    // through the link. Replacing the link itself would leave this file at one byte.
    write("real.bmp", Bytes{0});
    std::filesystem::create_symlink(m_dir.file("real.bmp"), m_dir.file("link.bmp"));
    ASSERT_EQ(hide(carrier, message, m_dir.file("link.bmp")).kind, OutcomeKind::Done);
    EXPECT_TRUE(std::filesystem::is_symlink(m_dir.file("link.bmp")));
    EXPECT_EQ(readFileBytes(m_dir.file("real.bmp")).size(), readFileBytes(carrier).size());
}
#endif

TEST_F(Engine, ReportsProgressFromZeroToTheWholeCarrier) {
    // The bitmap is 54 + 3000 * 700 = 2,100,054 bytes and the payload ends at 454 + 800,000, so
    // progress has to cover the unchanged rest of the carrier too.
    const Bytes carrier = makeBmp({1000, 700, 24});
    const auto carrierPath = write("c.bmp", carrier);
    const auto messagePath = write("m", patternBytes(100000, 1));
    std::vector<std::pair<std::int64_t, std::int64_t>> calls;
    const Outcome outcome =
        hide(carrierPath, messagePath, m_dir.file("o.bmp"), [&](std::int64_t done, std::int64_t total) {
            calls.emplace_back(done, total);
            return true;
        });
    ASSERT_EQ(outcome.kind, OutcomeKind::Done);
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front().first, 0);
    EXPECT_EQ(calls.back().first, static_cast<std::int64_t>(carrier.size()));
    for (std::size_t i = 1; i < calls.size(); ++i) {
        EXPECT_GT(calls[i].first, calls[i - 1].first);
        EXPECT_EQ(calls[i].second, static_cast<std::int64_t>(carrier.size()));
    }
}

TEST_F(Engine, CancelLeavesNothingBehindAndTheOldOutputIntact) {
    const auto carrierPath = write("c.bmp", makeBmp({1000, 700, 24}));
    const auto messagePath = write("m", patternBytes(100000, 1));
    write("o.bmp", Bytes{1, 2, 3});
    // Stops the run at its first, second and fourth report.
    for (int stopAt : {0, 1, 3}) {
        int calls = 0;
        // Counts across calls through a reference, which is why the counter is reset before the
        // recovery. With stopAt 1 the first report is answered true and the second false.
        const auto stop = [&](std::int64_t, std::int64_t) { return calls++ < stopAt; };
        EXPECT_EQ(hide(carrierPath, messagePath, m_dir.file("o.bmp"), stop).kind, OutcomeKind::Cancelled);
        ASSERT_EQ(hide(carrierPath, messagePath, m_dir.file("x.bmp")).kind, OutcomeKind::Done);
        calls = 0;
        EXPECT_EQ(recover(m_dir.file("x.bmp"), m_dir.file("o.bmp"), stop).kind, OutcomeKind::Cancelled);
        EXPECT_EQ(readFileBytes(m_dir.file("o.bmp")), (Bytes{1, 2, 3}));
    }
    EXPECT_EQ(m_dir.entries(), (std::vector<std::string>{"c.bmp", "m", "o.bmp", "x.bmp"}));
}

// A sparse file keeps a carrier beyond 4 GiB cheap: recovery reads only the
// header and the payload, but sizes and capacities must be 64-bit.
TEST_F(Engine, HandlesCarriersBeyondFourGigabytes) {
    // 5,368,709,243 bytes. Cut to 32 bits this would read as 1,073,741,947, giving a capacity of
    // 134,217,686 instead of 671,088,598.
    const std::int64_t size = (INT64_C(5) << 30) + 123;
    const std::string path = m_dir.file("huge.bmp");
    const Bytes message = patternBytes(3000, 4);
    Bytes head = makeBmp({64, 64, 24});
    writeField(&head[6], static_cast<std::uint32_t>(message.size()));
    head.resize(454 + 8 * message.size(), 0x55);
    for (std::size_t k = 0; k < message.size(); ++k) {
        for (int i = 0; i < 8; ++i) {
            // Bit 7 of the message byte goes into the first of the eight carrier bytes and bit 0
            // into the last.
            auto& byte = head[454 + 8 * k + static_cast<std::size_t>(i)];
            byte = byteCarrying(byte, GetBit(message[k], 7 - i));
        }
    }
    writeFileBytes(path, head);
    std::filesystem::resize_file(std::filesystem::u8path(path), static_cast<std::uintmax_t>(size));

    const auto probed = probeCarrierFile(m_files, path, 100);
    EXPECT_EQ(probed.report.size, size);
    EXPECT_EQ(probed.report.capacity, (size - 454) / 8);
    EXPECT_EQ(probed.report.messageStart, Bytes(message.begin(), message.begin() + 100));
    ASSERT_EQ(recover(path, m_dir.file("m")).kind, OutcomeKind::Done);
    EXPECT_EQ(readFileBytes(m_dir.file("m")), message);

    Bytes field(4);
    // Even this carrier holds 671,088,598 message bytes at most, so the largest positive 32-bit
    // length is still refused.
    writeField(field.data(), 0x7FFFFFFF);
    {
        // Opening for both reading and writing keeps the existing content; output alone would
        // truncate the file. The inner block closes the stream before recovery opens the file.
        std::fstream file(std::filesystem::u8path(path), std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(6);
        file.write(reinterpret_cast<const char*>(field.data()), 4);
        ASSERT_TRUE(file.flush());
    }
    EXPECT_EQ(outcomeText(recover(path, m_dir.file("m2"))),
              path + " is damaged: it claims 2147483647 hidden bytes but can hold at most " +
                  std::to_string((size - 454) / 8));
}

}  // namespace
}  // namespace velmic
