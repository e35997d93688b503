/*
 * Writes a window's design as one JSON text for the page to build its elements from. designJson()
 * walks the design and passes a single Json writer by reference through the write functions, each
 * of which appends exactly one complete value where the writer stands. The writer places commas by
 * itself but does not check structure, so every key must be followed by one value and every open
 * by its matching close. Optional fields are written as null rather than left out, so each control
 * and menu entry has the same keys.
 */
#include "design_json.h"

#include <cstdio>

namespace velmic {
namespace {

using design::Action;
using design::ControlDesign;
using design::ControlKind;
using design::MenuEntry;

// A JSON text writer with the object and array punctuation put in for it.
class Json {
public:
    // The bracket starts a value of whatever encloses it, so it may need a comma first; the first
    // item inside then needs none.
    Json& open(char bracket) {
        comma();
        m_text += bracket;
        m_first = true;
        return *this;
    }
    // Clearing m_first makes the finished object or array count as a written item, even an empty
    // one, so a sibling after [] gets its comma.
    Json& close(char bracket) {
        m_text += bracket;
        m_first = false;
        return *this;
    }
    // Setting m_first again keeps a comma from landing between the colon and the value: key a,
    // number 1, key b, number 2 gives "a":1,"b":2.
    Json& key(const char* name) {
        comma();
        quote(name);
        m_text += ':';
        m_first = true;
        return *this;
    }
    Json& text(const std::string& value) {
        comma();
        quote(value);
        return *this;
    }
    Json& number(long long value) {
        comma();
        m_text += std::to_string(value);
        return *this;
    }
    Json& flag(bool value) {
        comma();
        m_text += value ? "true" : "false";
        return *this;
    }
    Json& null() {
        comma();
        m_text += "null";
        return *this;
    }
    // Moves the text out, so this has to be the last call on the writer.
    std::string take() { return std::move(m_text); }

private:
    void comma() {
        if (!m_first) m_text += ',';
        m_first = false;
    }
    void quote(const std::string& value) {
        m_text += '"';
        for (const char c : value) {
            if (c == '"' || c == '\\') {
                m_text += '\\';
                m_text += c;
            } else if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                m_text += escaped;
            } else {
                m_text += c;
            }
        }
        m_text += '"';
    }

    std::string m_text;
    // True at the start, after an opening bracket and after a key. One flag serves any depth,
    // since a closed level always leaves it false for the level around it.
    bool m_first = true;
};

// Label leaves the switch and shares the final return, so a value outside the enum also yields a
// valid name. actionName and menuKindName are built the same way.
const char* kindName(ControlKind kind) {
    switch (kind) {
    case ControlKind::LinePanel: return "LinePanel";
    case ControlKind::BitmapButton: return "BitmapButton";
    case ControlKind::Button: return "Button";
    case ControlKind::Image: return "Image";
    case ControlKind::StatusBar: return "StatusBar";
    case ControlKind::Label: break;
    }
    return "Label";
}

const char* actionName(Action action) {
    switch (action) {
    case Action::None: return "None";
    case Action::Carrier: return "Carrier";
    case Action::Message: return "Message";
    case Action::Run: return "Run";
    case Action::Close: return "Close";
    case Action::VelmicHelp: return "VelmicHelp";
    case Action::HomePage: return "HomePage";
    case Action::About: return "About";
    case Action::OpenCaption: break;
    }
    return "OpenCaption";
}

const char* menuKindName(MenuEntry::Kind kind) {
    switch (kind) {
    case MenuEntry::Kind::Submenu: return "Submenu";
    case MenuEntry::Kind::Separator: return "Separator";
    case MenuEntry::Kind::Item: break;
    }
    return "Item";
}

void writeFont(Json& json, const design::Font& font) {
    json.open('{').key("face").text(font.face).key("pixelHeight").number(font.pixelHeight);
    json.key("bold").flag(font.bold).key("underline").flag(font.underline).close('}');
}

void writeColour(Json& json, const std::optional<design::Colour>& colour) {
    // Null keeps "no colour given" apart from black, which is "#000000".
    if (!colour) {
        json.null();
        return;
    }
    // Exactly "#", six digits and the terminator. The padding matters for small values: 0x80FF
    // gives "#0080ff".
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%06x", static_cast<unsigned>(colour->rgb()));
    json.text(hex);
}

void writeControl(Json& json, const ControlDesign& control) {
    json.open('{').key("name").text(control.name).key("kind").text(kindName(control.kind));
    json.key("rect").open('[').number(control.rect.left).number(control.rect.top);
    json.number(control.rect.width).number(control.rect.height).close(']');
    json.key("caption").text(control.caption).key("visible").flag(control.visible);
    json.key("enabled").flag(control.enabled).key("action").text(actionName(control.action));
    // Glyph and picture are narrowed to a flag each: any value other than the one compared is
    // written as false.
    json.key("closeGlyph").flag(control.glyph == design::Glyph::Close);
    json.key("programIcon").flag(control.picture == design::Picture::ProgramIcon);
    json.key("stretch").flag(control.stretch);
    json.key("font");
    if (control.font) {
        writeFont(json, *control.font);
    } else {
        json.null();
    }
    json.key("colour");
    writeColour(json, control.colour);
    json.key("hotColour");
    writeColour(json, control.hotColour);
    json.key("panels").open('[');
    for (const auto& panel : control.panels) {
        json.open('{').key("initialText").text(panel.initialText).key("width").number(panel.width).close('}');
    }
    json.close(']').key("toolTipLineLength").number(control.toolTipLineLength).close('}');
}

void writeMenuEntry(Json& json, const MenuEntry& entry) {
    json.open('{').key("name").text(entry.name).key("kind").text(menuKindName(entry.kind));
    json.key("caption").text(entry.caption).key("action").text(actionName(entry.action));
    json.key("enabled").flag(entry.enabled).key("checked");
    // Three states reach the page: true, false, and null when the entry has no checked state.
    if (entry.checked) {
        json.flag(*entry.checked);
    } else {
        json.null();
    }
    json.key("entries").open('[');
    // Submenus nest through this recursion, which ends at an entry without inner ones; that entry
    // still gets an empty array.
    for (const MenuEntry& inner : entry.entries) writeMenuEntry(json, inner);
    json.close(']').close('}');
}

}  // namespace

std::string designJson(const design::WindowDesign& window) {
    Json json;
    json.open('{').key("name").text(window.name).key("caption").text(window.caption);
    json.key("client").open('[').number(window.client.width).number(window.client.height).close(']');
    json.key("font");
    writeFont(json, window.font);
    json.key("controls").open('[');
    for (const ControlDesign& control : window.controls) writeControl(json, control);
    json.close(']').key("focusOrder").open('[');
    for (const std::string& name : window.focusOrder) json.text(name);
    json.close(']').key("menuName").text(window.menuName).key("menu").open('[');
    for (const MenuEntry& entry : window.menu) writeMenuEntry(json, entry);
    json.close(']').close('}');
    return json.take();
}

}  // namespace velmic
