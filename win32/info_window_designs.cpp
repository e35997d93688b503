/*
 * Builds the contents of the two information windows as plain data; no window is created here.
 * Each function fills a fresh design and returns it by value, so the caller owns it. Coordinates
 * stay unscaled, for 96 dots per inch.
 */
#include "win32/info_window_designs.h"

#include "windows/home_page.h"
#include "windows/info_window_texts.h"

namespace velmic {
namespace {

constexpr COLORREF kTeal = RGB(0, 128, 128);
constexpr COLORREF kPurple = RGB(128, 0, 128);

// left, top, width, height, as the windows are drawn at 96 dots per inch.
constexpr RECT box(LONG left, LONG top, LONG width, LONG height) { return {left, top, left + width, top + height}; }

}  // namespace

InfoWindowDesign aboutWindowDesign() {
    InfoWindowDesign design;
    design.caption = texts::kAboutCaption;
    design.client = {325, 177};
    // Labels that stop at the font height take the system text colour and are no link. Their order
    // sets the control identifiers: the address, fifth here, gets 100 + 4 = 104.
    design.labels = {
        {texts::kProgramName, box(80, 8, 59, 24), 21, kTeal},
        {aboutVersionLine(), box(80, 37, 132, 19), 16},
        {texts::kRightsNotice, box(80, 58, 212, 19), 16},
        {aboutEmailLine(), box(80, 80, 194, 19), 16},
        {homePageAddress(), box(80, 110, 137, 19), 16, kLinkColour, true},
    };
    design.lines = {box(0, 106, 400, 2)};
    design.icon = {26, 42};
    design.okText = texts::kOkButton;
    design.okButton = box(128, 145, 75, 25);
    return design;
}

InfoWindowDesign helpWindowDesign() {
    InfoWindowDesign design;
    design.caption = texts::kHelpCaption;
    design.client = {447, 241};
    design.labels = {
        {texts::kHidingTitle, box(10, 5, 75, 17), 14, kPurple},   {texts::kHidingStep1, box(64, 34, 263, 17), 14},
        {texts::kHidingStep2, box(64, 56, 300, 17), 14},          {texts::kHidingStep3, box(64, 78, 337, 17), 14},
        {texts::kRecoveryTitle, box(10, 117, 75, 17), 14, kTeal}, {texts::kRecoveryStep1, box(64, 143, 368, 17), 14},
        {texts::kRecoveryStep2, box(64, 167, 337, 17), 14},
    };
    // Both lines run past the 447-pixel client width, the first from -4 to 496, so the window
    // clips them and no right end shows.
    design.lines = {box(-4, 24, 500, 2), box(0, 136, 500, 2)};
    design.icon = {10, 50};
    design.okText = texts::kOkButton;
    design.okButton = box(192, 201, 75, 25);
    return design;
}

}  // namespace velmic
