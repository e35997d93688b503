// See-through pixels made opaque over the background they are drawn on, as
// the previews and the dialogs' preview pane show them.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <vector>

#include "win32/opaque_pixels.h"
#include "win32/preview_control.h"
#include "window_fixture.h"

namespace velmic::test {
namespace {

PreviewPixels row(std::vector<std::uint32_t> pixels, bool hasAlpha) {
    PreviewPixels picture;
    picture.width = static_cast<std::uint32_t>(pixels.size());
    picture.height = 1;
    picture.hasAlpha = hasAlpha;
    picture.pixels = std::move(pixels);
    return picture;
}

TEST(OpaquePixels, MixesEachPixelWithTheBackgroundByItsAlpha) {
    const COLORREF background = RGB(0x10, 0x80, 0xF0);
    const struct {
        std::uint32_t pixel;
        std::uint32_t shown;
    } rows[] = {
        {0xFF123456, 0xFF123456},  // opaque: itself
        {0x00123456, 0xFF1080F0},  // clear: the background
        {0x80FF0000, 0xFF884078},  // half: halfway, rounded
        {0x40000000, 0xFF0C60B4},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.pixel);
        PreviewPixels picture = row({r.pixel}, true);
        flattenOnto(picture, background);
        EXPECT_EQ(picture.pixels, std::vector<std::uint32_t>{r.shown});
        EXPECT_FALSE(picture.hasAlpha);
    }
    // A picture without alpha is left as it is, whatever its top bytes.
    PreviewPixels opaque = row({0x00123456}, false);
    flattenOnto(opaque, background);
    EXPECT_EQ(opaque.pixels, std::vector<std::uint32_t>{0x00123456});
}

using PreviewDrawing = WindowTest;

TEST_F(PreviewDrawing, ShowsSeeThroughPixelsOverTheButtonFace) {
    PreviewControl preview(form->handle(), 999);
    preview.setStretch(true);
    SetWindowPos(preview.handle(), HWND_TOP, 0, 0, 3, 1, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    preview.setPicture(row({0xFF102030, 0x00102030, 0x80FFFFFF}, true));
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const auto half = [](int channel) { return (0xFF * 0x80 + channel * (255 - 0x80) + 127) / 255; };
    EXPECT_EQ(pixelAt(preview.handle(), 0, 0), RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(pixelAt(preview.handle(), 1, 0), face);
    EXPECT_EQ(pixelAt(preview.handle(), 2, 0),
              RGB(half(GetRValue(face)), half(GetGValue(face)), half(GetBValue(face))));
}

}  // namespace
}  // namespace velmic::test
