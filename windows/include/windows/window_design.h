// A window's design as plain data, apart from any toolkit. It is made once,
// here and in window_core/main_window_design.h, and every face (Qt, Win32,
// the browser) builds its controls by walking it, adding only what is its
// toolkit's own: how a bitmap button, a line or a status bar is drawn,
// native fonts and scaling, frames, dialogs.
//
// The shape, for a face that walks it:
//   WindowDesign   name ("FormMain"), caption, client size, font; controls,
//                  in the order they are made, so a later one lies over an
//                  earlier one; focusOrder, the controls the keyboard's
//                  focus goes round, in order; menu, the menu bar's entries
//                  (empty: no menu).
//   ControlDesign  name: the component's own name ("BitBtnRun"), which the
//                  control carries on every face (Qt's objectName, the Win32
//                  control id by its place in controls, the page element's
//                  id); kind; rect in pixels at 96 dots per inch; caption;
//                  visible and enabled at start; action, the handler
//                  pressing or clicking it runs; the mouse pointer over it;
//                  then the fields of its kind.
//   MenuEntry      name ("Carrier1"), kind (submenu, item, separator),
//                  caption, action (the handler it runs, Carrier1Click;
//                  None: an inert item), enabled at start,
//                  a fixed check mark, and a submenu's entries.
// Everything is names, numbers, flags and UTF-8 texts: no toolkit type, so
// a face in another language can be handed it as it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmic::design {

// In pixels at 96 dots per inch, the window's client area as origin; a face
// scales them to its screen.
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool operator==(const Rect& other) const {
        return left == other.left && top == other.top && width == other.width && height == other.height;
    }
};

struct Size {
    int width = 0;
    int height = 0;

    bool operator==(const Size& other) const { return width == other.width && height == other.height; }
};

struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    bool operator==(const Colour& other) const {
        return red == other.red && green == other.green && blue == other.blue;
    }
    // 0xRRGGBB.
    std::uint32_t rgb() const { return std::uint32_t{red} << 16 | std::uint32_t{green} << 8 | blue; }
};

// A face by its name; pixelHeight is the height of its letters from the top
// of the capitals to the bottom of the descenders, as a negative font height
// gives it ("MS Sans Serif", -11: 11).
struct Font {
    std::string face;
    int pixelHeight = 0;
    bool bold = false;
    bool underline = false;

    bool operator==(const Font& other) const {
        return face == other.face && pixelHeight == other.pixelHeight && bold == other.bold &&
               underline == other.underline;
    }
};

enum class ControlKind {
    LinePanel,     // a panel used as a line: a lowered bevel, 2 pixels high
    BitmapButton,  // a push button with room for a glyph before its caption
    Button,        // a plain push button
    Image,         // a picture, centred or stretched
    StatusBar,     // a row of panels with centred texts
    Label,         // a line of text
};

// What pressing a button, clicking a label or choosing a menu item runs:
// the window's handler of that name, as its class has it (Carrier1Click,
// which does what BitBtnCarrierClick does), or Close for a button of the
// close kind, which closes the window it is in and has no handler of its
// own (BitBtnClose). The main window's rules run the first eleven
// (MainWindowCore::perform), the About and Help windows' the last two
// (InfoWindowCore::perform).
enum class Action {
    None,  // nothing: an inert item, or a control with no event
    Close,
    BitBtnCarrierClick,
    BitBtnMessageClick,
    BitBtnRunClick,
    Carrier1Click,
    Message1Click,
    Exit1Click,
    Run1Click,
    VelmicHelp1Click,
    HomePage1Click,
    About1Click,
    Button1Click,
    Label1Click,
};

// The mouse pointer over a control.
enum class Cursor { Arrow, PointingHand };

enum class Glyph { None, Close };

enum class Picture { None, ProgramIcon };

struct StatusPanelDesign {
    std::string initialText;
    // The last panel runs to the bar's right edge, whatever its width.
    int width = 0;
};

struct ControlDesign {
    std::string name;
    ControlKind kind = ControlKind::Label;
    Rect rect;
    std::string caption;  // a button's caption or a label's text
    bool visible = true;
    bool enabled = true;
    Action action = Action::None;
    Cursor cursor = Cursor::Arrow;

    // BitmapButton: the glyph drawn before the caption.
    Glyph glyph = Glyph::None;
    // Image: the picture it starts with, and whether a picture is stretched
    // over the whole control or drawn at its own size in the centre.
    Picture picture = Picture::None;
    bool stretch = false;
    // Label: its own font (none: the window's), its text colour (none: the
    // system's colour for window text) and the colour the mouse can turn it
    // (none: it keeps its colour; when it turns, and back, is the window's
    // rule, windows/info_window_core.h). A label's rect is the least it
    // takes: a face whose font is wider grows it to fit the text.
    std::optional<Font> font;
    std::optional<Colour> colour;
    std::optional<Colour> hotColour;
    // StatusBar: its panels from left to right, and how wide a line of a
    // panel's tooltip may run, in average characters of the tooltip's font.
    std::vector<StatusPanelDesign> panels;
    int toolTipLineLength = 0;
};

struct MenuEntry {
    enum class Kind { Submenu, Item, Separator };
    std::string name;
    Kind kind = Kind::Item;
    std::string caption;
    // An item with no action does nothing when chosen, not even to its check mark.
    Action action = Action::None;
    bool enabled = true;
    // A check mark that stays as it is; none: the item has none.
    std::optional<bool> checked;
    // A submenu's entries.
    std::vector<MenuEntry> entries;
};

struct WindowDesign {
    std::string name;
    std::string caption;
    Size client;
    Font font;
    std::vector<ControlDesign> controls;
    // The controls the keyboard's focus goes round, in order. Of these, Tab
    // stops on the buttons alone (the main window's arrow keys on every one,
    // see window_core/focus_order.h).
    std::vector<std::string> focusOrder;
    // The menu bar's own name and entries; empty: the window has none.
    std::string menuName;
    std::vector<MenuEntry> menu;
};

// The control of that name; throws std::out_of_range for a name the design
// does not have.
const ControlDesign& controlNamed(const WindowDesign& design, std::string_view name);
// Its place in design.controls, which a face may number its controls by.
std::size_t controlIndex(const WindowDesign& design, std::string_view name);

// The key that presses a control with Alt: the letter a caption marks with
// "&" before it ("&Exit": 'e'), in lower case; none: the caption marks none.
std::optional<char> accessKey(std::string_view caption);

// Every menu entry, each submenu before its own entries, in the order a
// reader of the menu meets them; a face may number the items by it.
std::vector<const MenuEntry*> menuEntries(const WindowDesign& design);
// The entry of that name; throws std::out_of_range for a name the menu does not have.
const MenuEntry& menuEntryNamed(const WindowDesign& design, std::string_view name);
std::size_t menuEntryIndex(const WindowDesign& design, std::string_view name);

}  // namespace velmic::design
