#include "windows/info_window_designs.h"

#include "windows/home_page.h"
#include "windows/info_window_texts.h"

namespace velmic {
namespace {

using design::Action;
using design::Colour;
using design::ControlDesign;
using design::ControlKind;
using design::Font;
using design::Rect;
using design::WindowDesign;

constexpr Colour kTeal{0, 128, 128};
constexpr Colour kPurple{128, 0, 128};
constexpr Colour kBlue{0, 0, 255};
constexpr Colour kRed{255, 0, 0};

// Both windows' own font, which "Ok" is drawn in.
Font formFont() { return {"MS Sans Serif", 11}; }
// Every label's: bold "Times New Roman".
Font labelFont(int pixelHeight) { return {"Times New Roman", pixelHeight, true}; }

WindowDesign infoWindow(const char* name, const char* caption, design::Size client) {
    WindowDesign window;
    window.name = name;
    window.caption = caption;
    window.client = client;
    window.font = formFont();
    window.focusOrder = {"Button1"};
    return window;
}

ControlDesign label(const char* name, std::string text, Rect rect, int pixelHeight) {
    ControlDesign control;
    control.name = name;
    control.kind = ControlKind::Label;
    control.rect = rect;
    control.caption = std::move(text);
    control.font = labelFont(pixelHeight);
    return control;
}

ControlDesign coloured(ControlDesign control, Colour colour) {
    control.colour = colour;
    return control;
}

ControlDesign line(const char* name, Rect rect) {
    ControlDesign control;
    control.name = name;
    control.kind = ControlKind::LinePanel;
    control.rect = rect;
    return control;
}

// The program icon, sized to its picture: 32 x 32.
ControlDesign icon(int left, int top) {
    ControlDesign control;
    control.name = "Image1";
    control.kind = ControlKind::Image;
    control.rect = {left, top, 32, 32};
    control.picture = design::Picture::ProgramIcon;
    return control;
}

ControlDesign okButton(Rect rect) {
    ControlDesign control;
    control.name = "Button1";
    control.kind = ControlKind::Button;
    control.rect = rect;
    control.caption = texts::kOkButton;
    control.action = Action::Close;
    return control;
}

WindowDesign makeAbout() {
    WindowDesign window = infoWindow("FormAbout", texts::kAboutCaption, {325, 177});
    ControlDesign link = coloured(label("Label1", homePageAddress(), {80, 110, 137, 19}, 16), kBlue);
    link.font->underline = true;
    link.hotColour = kRed;
    link.action = Action::OpenCaption;
    window.controls = {
        icon(26, 42),
        coloured(label("LabelVelmic", texts::kProgramName, {80, 8, 59, 24}, 21), kTeal),
        label("Label2", aboutVersionLine(), {80, 37, 132, 19}, 16),
        label("Label3", texts::kRightsNotice, {80, 58, 212, 19}, 16),
        label("Label4", aboutEmailLine(), {80, 80, 194, 19}, 16),
        line("Panel2", {0, 106, 400, 2}),
        link,
        okButton({128, 145, 75, 25}),
    };
    return window;
}

WindowDesign makeHelp() {
    WindowDesign window = infoWindow("FormHelp", texts::kHelpCaption, {447, 241});
    window.controls = {
        coloured(label("Label2", texts::kHidingTitle, {10, 5, 75, 17}, 14), kPurple),
        line("Panel1", {-4, 24, 500, 2}),
        label("Label3", texts::kHidingStep1, {64, 34, 263, 17}, 14),
        icon(10, 50),
        label("Label4", texts::kHidingStep2, {64, 56, 300, 17}, 14),
        label("Label5", texts::kHidingStep3, {64, 78, 337, 17}, 14),
        coloured(label("Label1", texts::kRecoveryTitle, {10, 117, 75, 17}, 14), kTeal),
        line("Panel2", {0, 136, 500, 2}),
        label("Label6", texts::kRecoveryStep1, {64, 143, 368, 17}, 14),
        label("Label7", texts::kRecoveryStep2, {64, 167, 337, 17}, 14),
        okButton({192, 201, 75, 25}),
    };
    return window;
}

}  // namespace

const design::WindowDesign& aboutWindowDesign() {
    static const WindowDesign about = makeAbout();
    return about;
}

const design::WindowDesign& helpWindowDesign() {
    static const WindowDesign help = makeHelp();
    return help;
}

}  // namespace velmic
