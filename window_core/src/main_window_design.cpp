#include "window_core/main_window_design.h"

#include "window_core/carrier_state.h"
#include "window_core/window_texts.h"
#include "windows/home_page.h"

namespace velmic {
namespace {

using design::Action;
using design::ControlDesign;
using design::ControlKind;
using design::MenuEntry;
using design::Rect;
using design::WindowDesign;

constexpr int kClientWidth = 547;
// How wide a line of a status panel's tooltip runs, in characters: a short
// hint stays on one line, a long one wraps at a width that reads well.
constexpr int kToolTipLineLength = 50;

// Enabled at start as the commands are with no carrier.
bool enabledAtStart(Action action) {
    for (const Command command : {Command::Message, Command::Run}) {
        if (action == actionOf(command)) return CarrierState::none().enables(command);
    }
    return true;
}

ControlDesign line(const char* name, int top) {
    ControlDesign control;
    control.name = name;
    control.kind = ControlKind::LinePanel;
    control.rect = {0, top, kClientWidth, 2};
    return control;
}

ControlDesign button(const char* name, const char* caption, Rect rect, Action action,
                     design::Glyph glyph = design::Glyph::None) {
    ControlDesign control;
    control.name = name;
    control.kind = ControlKind::BitmapButton;
    control.rect = rect;
    control.caption = caption;
    control.action = action;
    control.enabled = enabledAtStart(action);
    control.glyph = glyph;
    return control;
}

// The previews share the preview box, 257 x 257, in one row.
ControlDesign preview(Preview which, int left, bool stretch, bool visible,
                      design::Picture picture = design::Picture::None) {
    ControlDesign control;
    control.name = controlName(which);
    control.kind = ControlKind::Image;
    control.rect = {left, 56, 257, 257};
    control.stretch = stretch;
    control.visible = visible;
    control.picture = picture;
    return control;
}

ControlDesign statusBar() {
    ControlDesign control;
    control.name = controlName(FocusStop::StatusBar1);
    control.kind = ControlKind::StatusBar;
    control.rect = {0, 325, kClientWidth, 18};
    control.panels = {{texts::kCarrierDetails, 250}, {texts::kProcessStatus, 100}, {texts::kMessageDetails, 50}};
    control.toolTipLineLength = kToolTipLineLength;
    return control;
}

MenuEntry item(const char* name, std::string caption, Action action) {
    MenuEntry entry;
    entry.name = name;
    entry.caption = std::move(caption);
    entry.action = action;
    entry.enabled = enabledAtStart(action);
    return entry;
}

// Shown for information only: choosing one does nothing.
MenuEntry option(const char* name, const char* caption, bool checked) {
    MenuEntry entry = item(name, caption, Action::None);
    entry.checked = checked;
    return entry;
}

MenuEntry separator(const char* name) {
    MenuEntry entry;
    entry.name = name;
    entry.kind = MenuEntry::Kind::Separator;
    return entry;
}

MenuEntry submenu(const char* name, const char* caption, std::vector<MenuEntry> entries) {
    MenuEntry entry;
    entry.name = name;
    entry.kind = MenuEntry::Kind::Submenu;
    entry.caption = caption;
    entry.entries = std::move(entries);
    return entry;
}

WindowDesign makeMainWindow() {
    WindowDesign window;
    window.name = "FormMain";
    window.caption = texts::kWindowCaption;
    window.client = {kClientWidth, 343};
    window.font = {"MS Sans Serif", 11};
    // Made in this order, so that the result preview lies on top.
    window.controls = {
        line("Panel1", 0),
        button("BitBtnCarrier", texts::kCarrierButton, {4, 8, 80, 25}, Action::Carrier),
        button("BitBtnMessage", texts::kMessageButton, {90, 8, 80, 25}, Action::Message),
        button("BitBtnRun", texts::kRunButton, {181, 8, 80, 25}, Action::Run),
        button("BitBtnClose", texts::kExitButton, {464, 8, 68, 25}, Action::Close, design::Glyph::Close),
        line("Panel2", 40),
        preview(Preview::Image1, 9, true, false),
        preview(Preview::Image3, 144, false, true, design::Picture::ProgramIcon),
        preview(Preview::Image2, 279, true, false),
        statusBar(),
    };
    for (const FocusStop stop : kFocusStops) window.focusOrder.push_back(controlName(stop));
    window.menuName = "MainMenu1";
    window.menu = {
        submenu("test1", texts::kFileMenu,
                {item("Carrier1", texts::kCarrierItem, Action::Carrier),
                 item("Message1", texts::kMessageItem, Action::Message), separator("N1"),
                 item("Exit1", texts::kExitItem, Action::Close)}),
        item("Run1", texts::kRunItem, Action::Run),
        submenu("EncryptOptions1", texts::kEncryptOptionsMenu,
                {option("NeddaPassword1", texts::kNeedPasswordItem, true), separator("N4"),
                 option("EncryptaMessage1", texts::kEncryptMessageItem, false),
                 option("EncryptaFile1", texts::kEncryptFileItem, true)}),
        submenu("Help1", texts::kHelpMenu,
                {item("VelmicHelp1", texts::kHelpItem, Action::VelmicHelp), separator("N2"),
                 item("HomePage1", homePageAddress(), Action::HomePage), separator("N3"),
                 item("About1", texts::kAboutItem, Action::About)}),
    };
    return window;
}

}  // namespace

const design::WindowDesign& mainWindowDesign() {
    static const WindowDesign window = makeMainWindow();
    return window;
}

std::string controlName(Preview preview) {
    switch (preview) {
    case Preview::Image1: return "Image1";
    case Preview::Image2: return "Image2";
    case Preview::Image3: break;
    }
    return "Image3";
}

std::string controlName(FocusStop stop) {
    switch (stop) {
    case FocusStop::BitBtnRun: return "BitBtnRun";
    case FocusStop::BitBtnClose: return "BitBtnClose";
    case FocusStop::BitBtnCarrier: return "BitBtnCarrier";
    case FocusStop::BitBtnMessage: return "BitBtnMessage";
    case FocusStop::Panel1: return "Panel1";
    case FocusStop::Panel2: return "Panel2";
    case FocusStop::StatusBar1: break;
    }
    return "StatusBar1";
}

design::Action actionOf(Command command) { return command == Command::Message ? Action::Message : Action::Run; }

}  // namespace velmic
