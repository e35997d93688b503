// The small rules under the main window: the error box's full stop, the
// boxes and the four dialogs, a dialog's remembered name, the byte counts
// of the hints, and the preview size with the extended-precision rule.
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <optional>
#include <string>

#include "recording_window.h"
#include "row_name.h"
#include "window_core/command_failure.h"
#include "window_core/file_dialog.h"
#include "window_core/message_box.h"
#include "window_core/preview_sizing.h"
#include "window_core/size_texts.h"

namespace velmic::test {
namespace {

TEST(WindowRules, FullStopFollowsLettersDigitsAndWhatSortsAfterTheDot) {
    const struct {
        const char* message;
        const char* shown;
    } rows[] = {
        {"Floating point division by zero", "Floating point division by zero."},
        {"Code 42", "Code 42."},
        {"Really?", "Really?."},
        {"Note:", "Note:."},
        {"Stop!", "Stop!"},
        {"Unknown picture file extension (.dat)", "Unknown picture file extension (.dat)"},
        {"a,", "a,"},
        {"a-", "a-"},
        {"Cannot open file \"x\"", "Cannot open file \"x\""},
        {"it'", "it'"},
        {"trailing ", "trailing "},
        {"Done.", "Done."},
        {"", ""},
        {"完成", "完成."},
    };
    for (const auto& row : rows) EXPECT_EQ(withFullStop(row.message), row.shown) << row.message;
}

TEST(WindowRules, BoxesCarryKindAndCaption) {
    const auto plainBox = plainMessageBox("Velmic", "Carrier file is NOT Ready");
    EXPECT_EQ(plainBox.kind, MessageBoxSetup::Kind::Plain);
    EXPECT_EQ(plainBox.caption, "Velmic");
    // A plain box shows its text as it is, whatever its last character.
    EXPECT_EQ(plainBox.text, "Carrier file is NOT Ready");
    const auto failure = errorBox("Velmic", "Bitmap image is not valid");
    EXPECT_EQ(failure.kind, MessageBoxSetup::Kind::Error);
    EXPECT_EQ(failure.caption, "Velmic");
    EXPECT_EQ(failure.text, "Bitmap image is not valid.");
}

// The box is the failure's own: raised or returned, a failure shows in
// the box it says.
TEST(WindowRules, FailuresSayHowTheyAreShown) {
    using Kind = MessageBoxSetup::Kind;
    const struct {
        const char* name;
        Failure failure;
        MessageBoxSetup shown;
    } rows[] = {
        {"raised as the class library does",
         CommandFailure("Floating point division by zero").failure(),
         {Kind::Error, "Velmic", "Floating point division by zero."}},
        {"raised for the plain box",
         CommandFailure("Message file is NOT Ready", Kind::Plain).failure(),
         {Kind::Plain, "Velmic", "Message file is NOT Ready"}},
        {"the codec's refusal",
         failureOf(Outcome::of(OutcomeKind::NotBitmap, "a.bmp")),
         {Kind::Plain, "Velmic", "File a.bmp is not a BITMAP file!"}},
        {"the codec's failure",
         failureOf(Outcome::of(OutcomeKind::CantOpen, "b.bmp")),
         {Kind::Plain, "Velmic", "Can't open file b.bmp"}},
    };
    for (const auto& row : rows) EXPECT_EQ(boxOf("Velmic", row.failure), row.shown) << row.name;
}

TEST(WindowRules, DialogSetups) {
    using Purpose = FileDialogSetup::Purpose;
    const std::string pictures =
        "All (*.bmp *.ico *.emf *.wmf);;Bitmaps (*.bmp);;Icons (*.ico);;"
        "Enhanced Metafiles (*.emf);;Metafiles (*.wmf)";
    // The save dialogs ask before replacing a file; the open dialogs replace nothing.
    constexpr bool asks = true;
    EXPECT_EQ(openPictureDialogSetup(),
              (FileDialogSetup{Purpose::Open, "Please select a BMP file", pictures, "", !asks}));
    EXPECT_EQ(openDialogSetup(),
              (FileDialogSetup{Purpose::Open, "Please select a file which you want to encrypt", "", "", !asks}));
    EXPECT_EQ(savePictureDialogSetup(),
              (FileDialogSetup{Purpose::Save, "Please save the encrypted BMP file", pictures, "bmp", asks}));
    EXPECT_EQ(saveDialogSetup(), (FileDialogSetup{Purpose::Save, "Please save the decrypted file", "", "", asks}));
}

TEST(WindowRules, FileDialogRemembersLastChosenName) {
    RecordingWindow window;
    FileDialog dialog(openDialogSetup());
    window.choose("/tmp/first.txt");
    window.cancel();
    window.choose("/tmp/second.txt");
    EXPECT_EQ(dialog.run(window), std::optional<std::string>("/tmp/first.txt"));
    EXPECT_EQ(dialog.run(window), std::nullopt);
    EXPECT_EQ(dialog.run(window), std::optional<std::string>("/tmp/second.txt"));
    dialog.run(window);
    ASSERT_EQ(window.dialogs.size(), 4u);
    EXPECT_EQ(window.dialogs[0].initialName, "");
    EXPECT_EQ(window.dialogs[1].initialName, "/tmp/first.txt");
    // A cancelled dialog opens with the name it had before.
    EXPECT_EQ(window.dialogs[2].initialName, "/tmp/first.txt");
    EXPECT_EQ(window.dialogs[3].initialName, "/tmp/second.txt");
}

TEST(WindowRules, FileDialogProposesUntilANameIsChosen) {
    RecordingWindow window;
    FileDialog dialog(saveDialogSetup());
    window.cancel();
    window.choose("/tmp/chosen.pdf");
    dialog.run(window, "/tmp/proposed.pdf");
    dialog.run(window, "/tmp/proposed.pdf");
    dialog.run(window, "/tmp/proposed.pdf");
    // A name taken another way counts as chosen in the dialog.
    dialog.take("/tmp/dropped.pdf");
    dialog.run(window, "/tmp/proposed.pdf");
    EXPECT_EQ(window.unansweredDialogs, 2);
    ASSERT_EQ(window.dialogs.size(), 4u);
    EXPECT_EQ(window.dialogs[0].initialName, "/tmp/proposed.pdf");
    EXPECT_EQ(window.dialogs[1].initialName, "/tmp/proposed.pdf");
    EXPECT_EQ(window.dialogs[2].initialName, "/tmp/chosen.pdf");
    EXPECT_EQ(window.dialogs[3].initialName, "/tmp/dropped.pdf");
}

TEST(WindowRules, SizeTextsAreEnglishWhateverTheLocale) {
    const struct {
        std::int64_t bytes;
        const char* count;
        const char* size;
    } rows[] = {
        {0, "0 bytes", "0 bytes"},
        {1, "1 byte", "1 byte"},
        {1023, "1,023 bytes", "1,023 bytes"},
        {1024, "1,024 bytes", "1.00 KiB"},
        {2000, "2,000 bytes", "1.95 KiB"},
        // An exact tie rounds away from zero: 2.125 KiB.
        {2176, "2,176 bytes", "2.13 KiB"},
        {29'491, "29,491 bytes", "28.8 KiB"},
        {294'861, "294,861 bytes", "288 KiB"},
        {1'048'063, "1,048,063 bytes", "1,023 KiB"},
        {3'019'899, "3,019,899 bytes", "2.88 MiB"},
        {0x7FFFFFFF, "2,147,483,647 bytes", "2.00 GiB"},
        {std::int64_t{5} << 40, "5,497,558,138,880 bytes", "5.00 TiB"},
        {std::int64_t{2048} << 40, "2,251,799,813,685,248 bytes", "2,048 TiB"},
        {-1234, "-1,234 bytes", "-1,234 bytes"},
    };
    // The C locale of a German desktop writes a decimal comma.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    for (const auto& row : rows) {
        EXPECT_EQ(byteCountText(row.bytes), row.count);
        EXPECT_EQ(dataSizeText(row.bytes), row.size);
    }
    std::setlocale(LC_ALL, before.c_str());
}

struct SizeRow {
    const char* name;
    std::int32_t width;
    std::int32_t height;
    std::optional<PreviewSize> size;
};

class PreviewSizeTable : public ::testing::TestWithParam<SizeRow> {};

TEST_P(PreviewSizeTable, ScalesIntoTheBox) {
    const SizeRow& row = GetParam();
    EXPECT_EQ(sizePreview(row.width, row.height, 257, 257), row.size);
}

PreviewSize stretched(int width, int height) { return {width, height, true}; }

INSTANTIATE_TEST_SUITE_P(
    Sizes, PreviewSizeTable,
    ::testing::Values(SizeRow{"fits", 100, 80, PreviewSize{257, 257, false}},
                      SizeRow{"exactly_the_box", 257, 257, PreviewSize{257, 257, false}},
                      SizeRow{"too_wide", 512, 256, stretched(257, 128)},
                      SizeRow{"too_tall", 300, 600, stretched(128, 257)},
                      SizeRow{"extended_precision_rounds_up_to_a_whole_number", 258, 258, stretched(257, 256)},
                      // The ratio rounded twice (to 64 bits, then to a double)
                      // lies one unit above the quotient rounded once...
                      SizeRow{"ratio_rounded_twice_lands_above", 14959, 14959, stretched(257, 257)},
                      SizeRow{"ratio_rounded_twice_lands_above_doubled", 29918, 29918, stretched(257, 257)},
                      // ...or one unit below it.
                      SizeRow{"ratio_rounded_twice_lands_below", 21823, 21823, stretched(257, 256)},
                      SizeRow{"wider_than_tall_both_too_big", 1000, 500, stretched(257, 128)},
                      SizeRow{"taller_than_wide_both_too_big", 500, 1000, stretched(128, 257)},
                      SizeRow{"one_pixel_too_wide", 258, 1, stretched(257, 0)},
                      SizeRow{"one_pixel_too_tall", 1, 258, stretched(0, 257)},
                      SizeRow{"top_down_sized_by_its_absolute_height", 512, -256, stretched(257, 128)},
                      SizeRow{"negative_width", -300, 600, stretched(128, 257)},
                      SizeRow{"largest_negative_height", 1, std::numeric_limits<std::int32_t>::min(),
                              stretched(0, 257)},
                      SizeRow{"zero_width", 0, 10, std::nullopt}, SizeRow{"zero_height", 10, 0, std::nullopt}),
    rowName<SizeRow>);

// The ratio as the extended-precision unit stores it: the quotient formed in
// an 80-bit long double (rounded to 64 bits), then stored as a double.
double referenceRatio(std::int64_t numerator, std::int64_t denominator) {
    const long double quotient = static_cast<long double>(numerator) / static_cast<long double>(denominator);
    return static_cast<double>(quotient);
}

// The table of the preview size written out with the ratios and products
// formed in an 80-bit long double.
PreviewSize referenceSize(std::int64_t width, std::int64_t height, int box) {
    const double rw = referenceRatio(box, width);
    const double rh = referenceRatio(box, height);
    const auto times = [](std::int64_t factor, double ratio) {
        return static_cast<int>(static_cast<long double>(factor) * static_cast<long double>(ratio));
    };
    if (rh >= 1 && rw >= 1) return {box, box, false};
    if (rh >= 1 && rw < 1) return {box, times(height, rw), true};
    if (rh < 1 && rw >= 1) return {times(width, rh), box, true};
    if (rh >= rw) return {box, times(height, rw), true};
    return {times(width, rh), box, true};
}

TEST(WindowRules, PreviewSizeAgainstExtendedReference) {
    if (std::numeric_limits<long double>::digits != 64) GTEST_SKIP() << "the reference needs an 80-bit long double";
    for (const int box : {257, 100, 1000}) {
        for (std::int64_t width = 1; width <= 1400; ++width) {
            for (std::int64_t height = 1; height <= 1400; height += (height < 300 ? 1 : 7)) {
                const auto actual =
                    sizePreview(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), box, box);
                ASSERT_EQ(actual, referenceSize(width, height, box))
                    << "box " << box << ", bitmap " << width << " x " << height;
            }
        }
    }
}

TEST(WindowRules, ExtendedProductRoundsToEvenAt64Bits) {
    // 258 x (257 / 258): the double ratio lies just below 257/258. A 64-bit
    // mantissa keeps the product's shortfall (256.99...), which a double
    // would round away to 257.
    EXPECT_EQ(truncatedExtendedProduct(258, 257.0 / 258.0), 256u);
    EXPECT_EQ(truncatedExtendedProduct(512, 257.0 / 512.0), 257u);
    EXPECT_EQ(truncatedExtendedProduct(0, 0.5), 0u);
    EXPECT_EQ(truncatedExtendedProduct(7, 0.0), 0u);
    if (std::numeric_limits<long double>::digits != 64) return;
    // Large factors leave the product far beyond 64 bits before rounding.
    for (const std::uint64_t factor : {3ull, 255ull, 65537ull, 2147483647ull, 2147483648ull, 4294967295ull}) {
        for (const double ratio : {1.0 / 3.0, 0.1, 257.0 / 2147483647.0, 0.999999999999, 1e-9, 123.456}) {
            const auto expected = static_cast<std::uint64_t>(static_cast<long double>(factor) * ratio);
            EXPECT_EQ(truncatedExtendedProduct(factor, ratio), expected) << factor << " x " << ratio;
        }
    }
}

TEST(WindowRules, ExtendedRatioRoundsTwice) {
    // Worked out with exact fractions: the quotient rounded to 64 bits, then
    // to 53. The quotient rounded once gives ...247p-6, ...247p-7, ...7a5p-7.
    const struct {
        std::int32_t numerator;
        std::uint32_t denominator;
        double ratio;
    } rows[] = {
        {257, 14959u, 0x1.197b5eeda3248p-6},
        {257, 29918u, 0x1.197b5eeda3248p-7},
        {257, 21823u, 0x1.81e4feeeb87a4p-7},
        {257, 258u, 0x1.fe03f80fe03f8p-1},
        {257, 512u, 0x1.01p-1},
        {1000, 8u, 125.0},
        {0, 7u, 0.0},
        {-257, 14959u, -0x1.197b5eeda3248p-6},
        {2147483647, 1u, 2147483647.0},
        {1, 4294967295u, 0x1.00000001p-32},
    };
    for (const auto& row : rows)
        EXPECT_EQ(extendedRatio(row.numerator, row.denominator), row.ratio)
            << row.numerator << " / " << row.denominator;
}

TEST(WindowRules, ExtendedRatioAgainstLongDouble) {
    if (std::numeric_limits<long double>::digits != 64) GTEST_SKIP() << "the reference needs an 80-bit long double";
    for (const std::int32_t numerator : {1, 3, 100, 257, 1000, 65535, 2147483647}) {
        for (std::uint32_t denominator = 1; denominator <= 40000; ++denominator)
            ASSERT_EQ(extendedRatio(numerator, denominator), referenceRatio(numerator, denominator))
                << numerator << " / " << denominator;
    }
}

TEST(WindowRules, PicturesAreReadAtTheDevicePixelsOfAStretchedPreview) {
    EXPECT_EQ(picturePixels({257, 128, true}, {257, 257}, 1.0), (PixelSize{257, 128}));
    EXPECT_EQ(picturePixels({257, 128, true}, {257, 257}, 2.0), (PixelSize{514, 256}));
    EXPECT_EQ(picturePixels({257, 128, true}, {257, 257}, 1.5), (PixelSize{386, 192}));
    // One that fits is drawn at its own size, which the box bounds.
    EXPECT_EQ(picturePixels({257, 257, false}, {257, 257}, 2.0), (PixelSize{257, 257}));
    // A side of 0 still asks for one pixel.
    EXPECT_EQ(picturePixels({257, 0, true}, {257, 257}, 2.0), (PixelSize{514, 1}));
}

}  // namespace
}  // namespace velmic::test
