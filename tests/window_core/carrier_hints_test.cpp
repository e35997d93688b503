// The hints the window gives beside its status panels' texts, by the rules
// alone: what a carrier can hold and what hiding will do to it (panel 0),
// whether the message fits (panel 2), and what a cryptic carrier holds with
// the name the save dialog proposes for it. How a face draws them is its
// own suite's.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "bitmap_builder.h"
#include "main_window_fixture.h"
#include "row_name.h"
#include "typed_files.h"

namespace velmic::test {
namespace {

// 16 x 16 at 24 bits: 822 bytes, room for (822 - 454) / 8 = 46.
const BmpSetup kSmallCarrier{16, 16, 24};
constexpr std::int64_t kSmallCapacity = 46;

struct CarrierHintRow {
    const char* name;
    Bytes carrier;
    std::string hint;
    bool warning;
};

class CarrierHintTable : public MainWindowCoreTest, public ::testing::WithParamInterface<CarrierHintRow> {};

TEST_P(CarrierHintTable, TellsTheCapacityAndWhatHidingWillDo) {
    const CarrierHintRow& row = GetParam();
    memory.put("carrier.bmp", row.carrier);
    chooseCarrier("carrier.bmp");
    EXPECT_EQ(window.boxes, Strings{});
    EXPECT_EQ(window.panel(Panel::CarrierDetails).text.rfind("Carrier: ", 0), 0u);
    EXPECT_EQ(window.panel(Panel::CarrierDetails).toolTip, row.hint);
    EXPECT_EQ(window.panel(Panel::CarrierDetails).mark, row.warning ? PanelMark::Warning : PanelMark::None);
}

BitmapLayout gappedPicture() {
    // 54 + 500 + 192 = 746 bytes; 100 message bits before the pixels.
    BitmapLayout gapped;
    gapped.width = 8;
    gapped.height = 8;
    gapped.gap = 500;
    gapped.pixels = patternBytes(8 * 8 * 3);
    return gapped;
}

BitmapLayout maskedPicture() {
    // 66 + 1024 bytes; 7-18-7 masks: the lowest bit of the fourth byte is green's highest.
    BitmapLayout masked;
    masked.width = 16;
    masked.height = 16;
    masked.bitsPerPixel = 32;
    masked.compression = 3;
    masked.masks = {0xFE000000, 0x01FFFF80, 0x7F};
    masked.pixels = patternBytes(16 * 16 * 4);
    return masked;
}

INSTANTIATE_TEST_SUITE_P(
    Carriers, CarrierHintTable,
    ::testing::Values(
        CarrierHintRow{"24_bit_under_1_KiB", makeBmp(kSmallCarrier), "Can hold 46 bytes.", false},
        // 54 + 3 x 256 x 256 = 196,662 bytes.
        CarrierHintRow{"24_bit_in_KiB", makeBmp({256, 256, 24}), "Can hold 24,526 bytes (24.0 KiB).", false},
        // 54 + 4 x 64 x 64 = 16,438 bytes.
        CarrierHintRow{"32_bit", makeBmp({64, 64, 32}), "Can hold 1,998 bytes (1.95 KiB).", false},
        CarrierHintRow{"smaller_than_the_untouched_header", makeBmp({2, 2, 24}),
                       "Can hold no message: a carrier needs at least 454 bytes.", false},
        // 54 + 1024 palette bytes, pixels at 1078: 624 message bits in the palette.
        CarrierHintRow{"palette", makeBmp({64, 64, 8}),
                       "Can hold 590 bytes.\nHiding will visibly change this picture. Its pixels are indexes into a "
                       "palette, where the next index can be an unrelated colour. Its pixel data starts at offset "
                       "1078, so the first 624 message bits land in its palette.",
                       true},
        CarrierHintRow{"pixels_after_454", buildBitmap(gappedPicture()),
                       "Can hold 36 bytes.\nHiding will visibly change this picture. Its pixel data starts at offset "
                       "554, so the first 100 message bits land in the bytes between its headers and its pixels.",
                       true},
        CarrierHintRow{"masks_across_bytes", buildBitmap(maskedPicture()),
                       "Can hold 79 bytes.\nHiding will visibly change this picture. Its colour masks do not line up "
                       "with its bytes, so a colour can move by up to 128 levels on a scale of 0 to 255.",
                       true},
        // Recovered from, never hidden in: no warning whatever the picture.
        CarrierHintRow{"cryptic_palette", withHiddenMessage(makeBmp({64, 64, 8}), textFile()), "Can hold 590 bytes.",
                       false}),
    rowName<CarrierHintRow>);

struct MessageFitRow {
    const char* name;
    std::int64_t messageSize;
    const char* hint;
    bool error;
};

class MessageFitTable : public MainWindowCoreTest, public ::testing::WithParamInterface<MessageFitRow> {};

TEST_P(MessageFitTable, TellsWhetherTheMessageFits) {
    const MessageFitRow& row = GetParam();
    put("carrier.bmp", kSmallCarrier);
    chooseCarrier("carrier.bmp");
    EXPECT_EQ(window.panel(Panel::MessageDetails).toolTip, "");
    memory.put("message.bin", patternBytes(static_cast<std::size_t>(row.messageSize)));
    chooseMessage("message.bin");
    EXPECT_EQ(window.panel(Panel::MessageDetails).text, "Message Size: " + std::to_string(row.messageSize));
    EXPECT_EQ(window.panel(Panel::MessageDetails).toolTip, row.hint);
    EXPECT_EQ(window.panel(Panel::MessageDetails).mark, row.error ? PanelMark::Error : PanelMark::None);

    // A message that cannot be measured says nothing of fitting.
    chooseMessage("missing.bin");
    EXPECT_EQ(window.panel(Panel::MessageDetails).text, "Message Size: -1");
    EXPECT_EQ(window.panel(Panel::MessageDetails).toolTip, "");
    EXPECT_EQ(window.panel(Panel::MessageDetails).mark, PanelMark::None);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, MessageFitTable,
    ::testing::Values(
        MessageFitRow{"empty", 0, "The message fits: this carrier can hold 46 bytes.", false},
        MessageFitRow{"exactly_full", kSmallCapacity, "The message fits: this carrier can hold 46 bytes.", false},
        MessageFitRow{"one_byte_over", kSmallCapacity + 1,
                      "The message is 1 byte too large: this carrier can hold 46 bytes.", true},
        MessageFitRow{"far_over", 5000, "The message is 4,954 bytes too large: this carrier can hold 46 bytes.", true}),
    rowName<MessageFitRow>);

struct HiddenTypeRow {
    const char* name;
    Bytes carrier;
    // As libmagic describes the type; Windows has descriptions of its own
    // (urlmon's and the registry's), and there only the extension is told.
    const char* hint;
    const char* proposedName;  // beside the carrier; empty: none
};

// The hint's words as this system tells them.
void expectHint(const std::string& shown, const std::string& hint) {
#ifdef _WIN32
    const std::size_t extension = hint.rfind(" (.");
    if (hint.rfind("Hidden file: ", 0) == 0 && extension != std::string::npos) {
        EXPECT_EQ(shown.rfind("Hidden file: ", 0), 0u) << shown;
        EXPECT_TRUE(shown.size() >= hint.size() - extension &&
                    shown.compare(shown.size() - (hint.size() - extension), std::string::npos, hint, extension) == 0)
            << shown;
        return;
    }
#endif
    EXPECT_EQ(shown, hint);
}

class HiddenTypeTable : public MainWindowCoreTest, public ::testing::WithParamInterface<HiddenTypeRow> {};

TEST_P(HiddenTypeTable, TellsWhatACrypticCarrierHoldsAndProposesItsName) {
    const HiddenTypeRow& row = GetParam();
    memory.put("holiday.bmp", row.carrier);
    chooseCarrier("holiday.bmp");
    EXPECT_EQ(window.panel(Panel::MessageDetails).text.rfind("Message Size: ", 0), 0u);
    expectHint(window.panel(Panel::MessageDetails).toolTip, row.hint);
    EXPECT_EQ(window.panel(Panel::MessageDetails).mark, PanelMark::None);

    window.dialogs.clear();
    window.cancel();
    core->BitBtnRunClick();
    settle();
    ASSERT_EQ(window.dialogs.size(), 1u);
    EXPECT_EQ(window.dialogs.front().setup.title, "Please save the decrypted file");
    EXPECT_EQ(window.dialogs.front().setup.filter, "");  // every file, as ever
    EXPECT_EQ(window.dialogs.front().initialName, row.proposedName);
    EXPECT_EQ(window.boxes, Strings{plain("MessageSave file is NOT Ready")});
}

Bytes encryptedMessage() {
    // velmic-cli's encrypted message: its own name and extension, known without libmagic.
    Bytes container = patternBytes(200, 4);
    std::copy_n("VLMCENC2", 8, container.begin());
    return container;
}

Bytes earlierEncryptedMessage() {
    Bytes container = encryptedMessage();
    container[7] = '1';
    return container;
}

const Bytes kClean = makeBmp({64, 64, 24});

INSTANTIATE_TEST_SUITE_P(
    HiddenFiles, HiddenTypeTable,
    ::testing::Values(
        HiddenTypeRow{"pdf", withHiddenMessage(kClean, pdfFile()), "Hidden file: PDF document (.pdf)", "holiday.pdf"},
        HiddenTypeRow{"png", withHiddenMessage(kClean, pngFile()), "Hidden file: PNG image data (.png)", "holiday.png"},
        HiddenTypeRow{"text", withHiddenMessage(kClean, textFile()), "Hidden file: ASCII text (.txt)", "holiday.txt"},
        HiddenTypeRow{"encrypted", withHiddenMessage(kClean, encryptedMessage()),
                      "Hidden file: Velmic encrypted message (.vlmc)", "holiday.vlmc"},
        // Its unreleased first form is named, but no extension says this version opens it.
        HiddenTypeRow{"earlier_encrypted", withHiddenMessage(kClean, earlierEncryptedMessage()),
                      "Hidden file: Velmic encrypted message of an earlier unreleased format", "holiday"},
        HiddenTypeRow{"unknown", withHiddenMessage(kClean, patternBytes(1000)),
                      "Hidden file: of a type that cannot be told", "holiday"},
        // The reserved words of another program: more than it can hold.
        HiddenTypeRow{"implausible", makeBmp({64, 64, 24, false, 0x00100010}),
                      "Damaged: it claims more hidden bytes than it can hold (1,486 bytes).", ""}),
    rowName<HiddenTypeRow>);

}  // namespace
}  // namespace velmic::test
