// The keyboard's way round the main window, the button Enter presses, the
// application title and the error colour: rules both faces follow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "window_core/application_title.h"
#include "window_core/error_colour.h"
#include "window_core/focus_order.h"

namespace velmic::test {
namespace {

using Stop = FocusStop;

// The stops visited by presses of key from `from`, with `disabled` unable
// to take the focus.
std::vector<Stop> walk(Stop from, FocusKey key, int presses, const std::set<Stop>& disabled) {
    // Holds only the stops reached, not the start, so an expected list begins with the result of
    // the first press.
    std::vector<Stop> visited;
    Stop here = from;
    for (int i = 0; i < presses; ++i) {
        const auto next = nextFocus(here, key, [&](Stop stop) { return disabled.count(stop) == 0; });
        // An empty result ends the walk early: the list comes out shorter than presses and the
        // comparison fails, instead of an empty optional being read.
        if (!next) break;
        here = *next;
        visited.push_back(here);
    }
    return visited;
}

// Tab's ring is Carrier, Message, Run, Close and back to Carrier; BackTab runs it in reverse. With
// Message and Run disabled, Carrier goes straight to Close, and the third press shows the wrap
// past the end.
TEST(FocusOrder, TabGoesRoundTheEnabledButtonsOnly) {
    const std::set<Stop> startUp = {Stop::BitBtnMessage, Stop::BitBtnRun};
    EXPECT_EQ(walk(Stop::BitBtnCarrier, FocusKey::Tab, 3, startUp),
              (std::vector<Stop>{Stop::BitBtnClose, Stop::BitBtnCarrier, Stop::BitBtnClose}));
    EXPECT_EQ(walk(Stop::BitBtnRun, FocusKey::Tab, 4, {}),
              (std::vector<Stop>{Stop::BitBtnClose, Stop::BitBtnCarrier, Stop::BitBtnMessage, Stop::BitBtnRun}));
    EXPECT_EQ(walk(Stop::BitBtnRun, FocusKey::BackTab, 2, {}),
              (std::vector<Stop>{Stop::BitBtnMessage, Stop::BitBtnCarrier}));
    // From a line panel, Tab goes on to the next button.
    EXPECT_EQ(walk(Stop::Panel2, FocusKey::Tab, 1, startUp), (std::vector<Stop>{Stop::BitBtnClose}));
}

// The arrows' ring differs from Tab's: Carrier, Message, Panel1, Panel2, StatusBar1, Run, Close.
// The panels and the status bar lie between Message and Run, so with both of those disabled
// StatusBar1 leads to Close, and Panel1 leads back to Carrier.
TEST(FocusOrder, ArrowsAlsoStopOnTheLinePanelsAndTheStatusBar) {
    const std::set<Stop> startUp = {Stop::BitBtnMessage, Stop::BitBtnRun};
    EXPECT_EQ(
        walk(Stop::BitBtnClose, FocusKey::NextArrow, 5, startUp),
        (std::vector<Stop>{Stop::BitBtnCarrier, Stop::Panel1, Stop::Panel2, Stop::StatusBar1, Stop::BitBtnClose}));
    EXPECT_EQ(walk(Stop::Panel1, FocusKey::PreviousArrow, 2, startUp),
              (std::vector<Stop>{Stop::BitBtnCarrier, Stop::BitBtnClose}));
    EXPECT_EQ(walk(Stop::BitBtnMessage, FocusKey::NextArrow, 4, {}),
              (std::vector<Stop>{Stop::Panel1, Stop::Panel2, Stop::StatusBar1, Stop::BitBtnRun}));
}

TEST(FocusOrder, NothingElseToTakeTheFocusLeavesItWhereItIs) {
    // Filled from kFocusStops, so a stop left out of that list would still count as enabled in the
    // first check; the second check refuses every stop whatever the list holds.
    const std::set<Stop> all(std::begin(kFocusStops), std::end(kFocusStops));
    EXPECT_FALSE(nextFocus(Stop::BitBtnCarrier, FocusKey::Tab, [&](Stop stop) { return all.count(stop) == 0; }));
    EXPECT_FALSE(nextFocus(Stop::BitBtnCarrier, FocusKey::NextArrow, [](Stop) { return false; }));
}

// enterButton is given just the focused stop, not which buttons are enabled, so a panel or the
// status bar yields Run in either state.
TEST(FocusOrder, EnterPressesTheFocusedButtonOrRunFromAnyOtherControl) {
    const struct {
        Stop focus;
        Stop pressed;
    } rows[] = {
        {Stop::BitBtnCarrier, Stop::BitBtnCarrier},
        {Stop::BitBtnMessage, Stop::BitBtnMessage},
        {Stop::BitBtnRun, Stop::BitBtnRun},
        {Stop::BitBtnClose, Stop::BitBtnClose},
        {Stop::Panel1, Stop::BitBtnRun},
        {Stop::Panel2, Stop::BitBtnRun},
        {Stop::StatusBar1, Stop::BitBtnRun},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(enterButton(row.focus), row.pressed) << static_cast<int>(row.focus);
    }
}

std::string asciiLower(std::string_view text) {
    std::string lower(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // bytes above 0x7F can be as plain char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The folder part goes first, ending at the last slash of either kind, so dots in "/a.b/c.d/"
// don't cut the name. The first character is kept as it is, never raised: "vELMIC" gives "velmic".
// A name starting with a dot gives an empty title. The three-byte case splits its literal because
// A, B and C would otherwise be read as more digits of the \xA8 escape.
TEST(ApplicationTitle, ProgramNameCutAtItsFirstDotWithTheRestInLowerCase) {
    const struct {
        const char* path;
        const char* title;
    } rows[] = {
        {"/usr/bin/velmic", "velmic"},
        {"C:\\Program Files\\VELMIC.EXE", "Velmic"},
        {"/opt/My.Tool.exe", "My"},
        {"/a.b/c.d/Prog", "Prog"},
        {"/x/vELMIC", "velmic"},
        {"D:/tools\\Mixed.Case", "Mixed"},
        {"/home/u/.hidden", ""},
        {"", ""},
        {"VELMIC", "Velmic"},
        // The first character is kept whole, however many bytes it takes.
        {"C:\\\xC3\x89TOILE.exe", "\xC3\x89toile"},
        {"C:\\\xE6\x9C\xA8"
         "ABC.exe",
         "\xE6\x9C\xA8"
         "abc"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(applicationTitle(row.path, asciiLower), row.title) << row.path;
    }
}

TEST(ApplicationTitle, OnlyTheRestIsHandedToTheSystemsLowerCase) {
    std::vector<std::string> asked;
    const auto recording = [&](std::string_view text) {
        // Copied into a string, since the view need not outlive the call.
        asked.emplace_back(text);
        return std::string("<") + std::string(text) + ">";
    };
    EXPECT_EQ(applicationTitle("C:\\bin\\Velmic.exe", recording), "V<elmic>");
    // One entry proves a single call, made after the extension was cut and without the leading V.
    EXPECT_EQ(asked, std::vector<std::string>{"elmic"});
}

// Colours are 0xRRGGBB, unlike COLORREF, which keeps red in the low byte. The switch falls where
// the strongest and weakest channels add up to 256: 0x0000FF gives 255 and counts as dark,
// 0x0101FF gives 1 + 255 = 256 and counts as light. The greys 0x7F7F7F (254) and 0x808080 (256)
// sit on either side of it, so rounding the half up would break the pure blue and yellow rows.
TEST(ErrorColour, DarkRedOnALightBackgroundAndLightRedOnADarkOne) {
    const struct {
        std::uint32_t background;
        std::uint32_t text;
    } rows[] = {
        {0xF0F0F0, 0xC01010},  // the usual button face
        {0xFFFFFF, 0xC01010},
        {0x000000, 0xFF6B6B},
        {0x2D2D30, 0xFF6B6B},
        // Lightness is halfway between the strongest and the weakest channel,
        // whatever the hue: a pure blue is as dark as a pure yellow.
        {0x0000FF, 0xFF6B6B},
        {0xFFFF00, 0xFF6B6B},
        {0x0101FF, 0xC01010},
        {0x808080, 0xC01010},
        {0x7F7F7F, 0xFF6B6B},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(errorTextColour(row.background), row.text) << std::hex << row.background;
    }
}

}  // namespace
}  // namespace velmic::test
