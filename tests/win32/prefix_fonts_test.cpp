// The fonts the windows ask for, as the system resolves them: the design's
// faces by their own names (Wine's own replacements in the test prefix,
// not some other fallback), and Chinese characters drawn through the
// system's font fallback in each of them.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

class ScreenFont {
public:
    ScreenFont(const wchar_t* face, int height, bool bold = false)
        : m_dc(CreateCompatibleDC(nullptr)),
          m_font(CreateFontW(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH, face)),
          m_old(SelectObject(m_dc, m_font)) {}
    ~ScreenFont() {
        SelectObject(m_dc, m_old);
        DeleteObject(m_font);
        DeleteDC(m_dc);
    }
    ScreenFont(const ScreenFont&) = delete;
    ScreenFont& operator=(const ScreenFont&) = delete;

    std::wstring face() const {
        wchar_t name[LF_FACESIZE] = {};
        GetTextFaceW(m_dc, LF_FACESIZE, name);
        return name;
    }

    // The text drawn black on white, as 32-bit pixels.
    std::vector<std::uint32_t> drawn(const std::wstring& text) const {
        constexpr int kWidth = 96, kHeight = 32;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = kWidth;
        info.bmiHeader.biHeight = -kHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(m_dc, bitmap);
        RECT all{0, 0, kWidth, kHeight};
        FillRect(m_dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SetTextColor(m_dc, RGB(0, 0, 0));
        SetBkMode(m_dc, TRANSPARENT);
        TextOutW(m_dc, 2, 2, text.c_str(), static_cast<int>(text.size()));
        GdiFlush();
        const auto* first = static_cast<const std::uint32_t*>(bits);
        std::vector<std::uint32_t> pixels(first, first + kWidth * kHeight);
        SelectObject(m_dc, old);
        DeleteObject(bitmap);
        return pixels;
    }

private:
    HDC m_dc;
    HFONT m_font;
    HGDIOBJ m_old;
};

std::size_t inked(const std::vector<std::uint32_t>& pixels) {
    std::size_t count = 0;
    for (const std::uint32_t pixel : pixels) count += (pixel & 0xFFFFFF) != 0xFFFFFF;
    return count;
}

// The faces the windows name, at the heights they use, and the face of the
// system's message boxes and dialogs.
struct Face {
    const wchar_t* name;
    int height;
    bool bold;
};
const Face kFaces[] = {{L"MS Sans Serif", -11, false},
                       {L"Times New Roman", -12, false},
                       {L"Times New Roman", -14, true},
                       {L"Times New Roman", -16, false},
                       {L"Tahoma", -11, false}};
// The faces that carry Chinese text: the About and Help windows' labels, and
// the message boxes. The main window's "MS Sans Serif" is a bitmap font, to
// which the system links no other, and its texts are English.
const Face kChineseFaces[] = {{L"Times New Roman", -12, false},
                              {L"Times New Roman", -14, true},
                              {L"Times New Roman", -16, false},
                              {L"Tahoma", -11, false}};

TEST(PrefixFonts, MessageBoxesUseAFaceWithTheFallback) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0));
    EXPECT_STREQ(metrics.lfMessageFont.lfFaceName, L"Tahoma");
}

TEST(PrefixFonts, DesignFacesResolveToThemselves) {
    for (const Face& face : kFaces) {
        SCOPED_TRACE(testing::Message() << std::string(face.name, face.name + wcslen(face.name)) << ' ' << face.height
                                        << (face.bold ? " bold" : ""));
        ScreenFont font(face.name, face.height, face.bold);
        EXPECT_EQ(font.face(), face.name);
    }
}

// Texts from the completion messages and the Help window. A character no
// font has is drawn as the same empty box whatever it is; a Chinese one
// found through the fallback is drawn as itself, so two differ.
TEST(PrefixFonts, ChineseIsDrawnThroughTheFallback) {
    for (const Face& face : kChineseFaces) {
        SCOPED_TRACE(testing::Message() << std::string(face.name, face.name + wcslen(face.name)) << ' ' << face.height
                                        << (face.bold ? " bold" : ""));
        ScreenFont font(face.name, face.height, face.bold);
        const std::vector<std::uint32_t> first = font.drawn(L"\u5E2E");   // 帮
        const std::vector<std::uint32_t> second = font.drawn(L"\u52A9");  // 助
        const std::vector<std::uint32_t> unassigned = font.drawn(L"\u0378");
        EXPECT_GT(inked(first), 10u);
        EXPECT_TRUE(first != second) << "two characters drawn alike";
        EXPECT_TRUE(first != unassigned) << "drawn as a character no font has";
        EXPECT_TRUE(second != unassigned) << "drawn as a character no font has";
    }
}

}  // namespace
