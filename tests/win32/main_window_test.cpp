#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "window_fixture.h"

namespace velmic {
namespace {

using MainWindow = WindowTest;

std::wstring windowText(HWND window) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

TEST_F(MainWindow, ShowsItsCaptionAndClientAreaCentredInTheWorkArea) {
    EXPECT_EQ(windowText(window()), L"Velmic");
    EXPECT_TRUE(IsWindowVisible(window()));
    const RECT client = clientRect();
    EXPECT_EQ(client.right - client.left, 547);
    EXPECT_EQ(client.bottom - client.top, 343);

    RECT frame{};
    GetWindowRect(window(), &frame);
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    EXPECT_LE(std::abs((frame.left - area.left) - (area.right - frame.right)), 1);
    EXPECT_LE(std::abs((frame.top - area.top) - (area.bottom - frame.bottom)), 1);
}

TEST_F(MainWindow, HasAFixedFrameWithTheSystemMenuAndMinimiseOnly) {
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window(), GWL_STYLE));
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);
}

TEST_F(MainWindow, ClosingWithoutWorkDestroysTheWindow) {
    SendMessageW(window(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(form->open());
}

}  // namespace
}  // namespace velmic
