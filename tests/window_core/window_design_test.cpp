// The windows' designs against their figures: every control's name, kind,
// rectangle at 96 dots per inch, caption, state and event, the status
// panels, the tab order, the menu tree, and the About and Help windows'
// controls, fonts and colours. This is the one place the figures are
// written out; the faces' tests walk the designs, so a design that is wrong
// here would be drawn wrong on every face.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "window_core/main_window_design.h"
#include "window_core/window_texts.h"
#include "windows/home_page.h"
#include "windows/info_window_designs.h"
#include "windows/info_window_texts.h"

namespace velmic::test {
namespace {

using design::Action;
using design::Colour;
using design::ControlKind;
using design::Rect;

std::string describe(const Rect& rect) {
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + " " + std::to_string(rect.width) + "x" +
           std::to_string(rect.height);
}

struct ControlRow {
    const char* name;
    ControlKind kind;
    Rect rect;
    std::string caption;
    bool visible;
    bool enabled;
    Action action;
};

void expectControls(const design::WindowDesign& window, const std::vector<ControlRow>& rows) {
    ASSERT_EQ(window.controls.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ControlRow& row = rows[i];
        const design::ControlDesign& control = window.controls[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(control.name, row.name);
        EXPECT_EQ(control.kind, row.kind);
        EXPECT_EQ(control.rect, row.rect) << describe(control.rect);
        EXPECT_EQ(control.caption, row.caption);
        EXPECT_EQ(control.visible, row.visible);
        EXPECT_EQ(control.enabled, row.enabled);
        EXPECT_EQ(control.action, row.action);
    }
}

TEST(MainWindowDesign, WindowControlsAndTheirStatesAtStart) {
    const design::WindowDesign& window = mainWindowDesign();
    EXPECT_EQ(window.name, "FormMain");
    EXPECT_EQ(window.caption, "Velmic");
    EXPECT_EQ(window.client, (design::Size{547, 343}));
    EXPECT_EQ(window.font, (design::Font{"MS Sans Serif", 11}));
    // Made in this order: the result preview lies on top.
    expectControls(
        window,
        {
            {"Panel1", ControlKind::LinePanel, {0, 0, 547, 2}, "", true, true, Action::None},
            {"BitBtnCarrier", ControlKind::BitmapButton, {4, 8, 80, 25}, "Carrier...", true, true, Action::Carrier},
            {"BitBtnMessage", ControlKind::BitmapButton, {90, 8, 80, 25}, "Message...", true, false, Action::Message},
            {"BitBtnRun", ControlKind::BitmapButton, {181, 8, 80, 25}, "Run", true, false, Action::Run},
            {"BitBtnClose", ControlKind::BitmapButton, {464, 8, 68, 25}, "&Exit", true, true, Action::Close},
            {"Panel2", ControlKind::LinePanel, {0, 40, 547, 2}, "", true, true, Action::None},
            {"Image1", ControlKind::Image, {9, 56, 257, 257}, "", false, true, Action::None},
            {"Image3", ControlKind::Image, {144, 56, 257, 257}, "", true, true, Action::None},
            {"Image2", ControlKind::Image, {279, 56, 257, 257}, "", false, true, Action::None},
            {"StatusBar1", ControlKind::StatusBar, {0, 325, 547, 18}, "", true, true, Action::None},
        });
    // The close kind's glyph; room for glyphs on the others, but none.
    for (const char* name : {"BitBtnCarrier", "BitBtnMessage", "BitBtnRun", "BitBtnClose"}) {
        const design::Glyph glyph = std::string(name) == "BitBtnClose" ? design::Glyph::Close : design::Glyph::None;
        EXPECT_EQ(design::controlNamed(window, name).glyph, glyph) << name;
    }
    // Image1 and Image2 stretched; Image3 not, with the program icon.
    const struct {
        const char* name;
        bool stretch;
        design::Picture picture;
    } images[] = {{"Image1", true, design::Picture::None},
                  {"Image3", false, design::Picture::ProgramIcon},
                  {"Image2", true, design::Picture::None}};
    for (const auto& image : images) {
        EXPECT_EQ(design::controlNamed(window, image.name).stretch, image.stretch) << image.name;
        EXPECT_EQ(design::controlNamed(window, image.name).picture, image.picture) << image.name;
    }
    EXPECT_EQ(window.focusOrder, (std::vector<std::string>{"BitBtnRun", "BitBtnClose", "BitBtnCarrier", "BitBtnMessage",
                                                           "Panel1", "Panel2", "StatusBar1"}));
}

TEST(MainWindowDesign, StatusPanelsAndTheirTooltips) {
    const design::ControlDesign& bar = design::controlNamed(mainWindowDesign(), "StatusBar1");
    ASSERT_EQ(bar.panels.size(), 3u);
    const struct {
        const char* text;
        int width;
    } panels[] = {{"Carrier details", 250}, {"Process status", 100}, {"Message details", 50}};
    for (std::size_t i = 0; i < bar.panels.size(); ++i) {
        EXPECT_EQ(bar.panels[i].initialText, panels[i].text) << i;
        EXPECT_EQ(bar.panels[i].width, panels[i].width) << i;
    }
    EXPECT_EQ(bar.toolTipLineLength, 50);
}

struct MenuRow {
    const char* name;
    design::MenuEntry::Kind kind;
    const char* holder;  // the submenu it is in; empty: the menu bar
    std::string caption;
    Action action;
    bool enabled;
    std::optional<bool> checked;
};

TEST(MainWindowDesign, MenuTreeWithItsActionsAndCheckMarks) {
    using Kind = design::MenuEntry::Kind;
    const std::vector<MenuRow> rows = {
        {"test1", Kind::Submenu, "", "File", Action::None, true, std::nullopt},
        {"Carrier1", Kind::Item, "test1", "Carrier...", Action::Carrier, true, std::nullopt},
        {"Message1", Kind::Item, "test1", "Message...", Action::Message, false, std::nullopt},
        {"N1", Kind::Separator, "test1", "", Action::None, true, std::nullopt},
        {"Exit1", Kind::Item, "test1", "Exit", Action::Close, true, std::nullopt},
        {"Run1", Kind::Item, "", "Run", Action::Run, false, std::nullopt},
        {"EncryptOptions1", Kind::Submenu, "", "Encrypt Options", Action::None, true, std::nullopt},
        {"NeddaPassword1", Kind::Item, "EncryptOptions1", "Nedd a Password", Action::None, true, true},
        {"N4", Kind::Separator, "EncryptOptions1", "", Action::None, true, std::nullopt},
        {"EncryptaMessage1", Kind::Item, "EncryptOptions1", "Encrypt a Message", Action::None, true, false},
        {"EncryptaFile1", Kind::Item, "EncryptOptions1", "Encrypt a File", Action::None, true, true},
        {"Help1", Kind::Submenu, "", "Help", Action::None, true, std::nullopt},
        {"VelmicHelp1", Kind::Item, "Help1", "Velmic Help...", Action::VelmicHelp, true, std::nullopt},
        {"N2", Kind::Separator, "Help1", "", Action::None, true, std::nullopt},
        {"HomePage1", Kind::Item, "Help1", homePageAddress(), Action::HomePage, true, std::nullopt},
        {"N3", Kind::Separator, "Help1", "", Action::None, true, std::nullopt},
        {"About1", Kind::Item, "Help1", "About...", Action::About, true, std::nullopt},
    };
    const design::WindowDesign& window = mainWindowDesign();
    EXPECT_EQ(window.menuName, "MainMenu1");
    const std::vector<const design::MenuEntry*> entries = design::menuEntries(window);
    ASSERT_EQ(entries.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const MenuRow& row = rows[i];
        const design::MenuEntry& entry = *entries[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(entry.name, row.name);
        EXPECT_EQ(entry.kind, row.kind);
        EXPECT_EQ(entry.caption, row.caption);
        EXPECT_EQ(entry.action, row.action);
        EXPECT_EQ(entry.enabled, row.enabled);
        EXPECT_EQ(entry.checked, row.checked);
        const std::vector<design::MenuEntry>& holder =
            *row.holder == '\0' ? window.menu : design::menuEntryNamed(window, row.holder).entries;
        bool held = false;
        for (const design::MenuEntry& sibling : holder) held = held || &sibling == &entry;
        EXPECT_TRUE(held) << "not in " << row.holder;
    }
}

// The commands' buttons and items are those the rules enable together.
TEST(MainWindowDesign, EachCommandsButtonAndItemShareItsAction) {
    const design::WindowDesign& window = mainWindowDesign();
    const struct {
        Command command;
        const char* button;
        const char* item;
    } rows[] = {{Command::Message, "BitBtnMessage", "Message1"}, {Command::Run, "BitBtnRun", "Run1"}};
    for (const auto& row : rows) {
        EXPECT_EQ(design::controlNamed(window, row.button).action, actionOf(row.command));
        EXPECT_EQ(design::menuEntryNamed(window, row.item).action, actionOf(row.command));
    }
}

TEST(MainWindowDesign, UnknownNamesAreRefused) {
    EXPECT_THROW(design::controlNamed(mainWindowDesign(), "Image4"), std::out_of_range);
    EXPECT_THROW(design::menuEntryNamed(mainWindowDesign(), "Open1"), std::out_of_range);
}

struct LabelRow {
    const char* name;
    Rect rect;
    std::string text;
    int pixelHeight;
    std::optional<Colour> colour;
};

constexpr Colour kTeal{0, 128, 128};
constexpr Colour kPurple{128, 0, 128};
constexpr Colour kBlue{0, 0, 255};
constexpr Colour kRed{255, 0, 0};

// Labels in bold "Times New Roman"; the rest as rows of kind and rect.
void expectInfoWindow(const design::WindowDesign& window, const std::vector<std::string>& order,
                      const std::vector<LabelRow>& labels, const std::vector<ControlRow>& others) {
    EXPECT_EQ(window.font, (design::Font{"MS Sans Serif", 11}));
    EXPECT_EQ(window.focusOrder, std::vector<std::string>{"Button1"});
    std::vector<std::string> names;
    for (const design::ControlDesign& control : window.controls) names.push_back(control.name);
    EXPECT_EQ(names, order);
    for (const LabelRow& row : labels) {
        SCOPED_TRACE(row.name);
        const design::ControlDesign& label = design::controlNamed(window, row.name);
        EXPECT_EQ(label.kind, ControlKind::Label);
        EXPECT_EQ(label.rect, row.rect) << describe(label.rect);
        EXPECT_EQ(label.caption, row.text);
        ASSERT_TRUE(label.font);
        EXPECT_EQ(label.font->face, "Times New Roman");
        EXPECT_EQ(label.font->pixelHeight, row.pixelHeight);
        EXPECT_TRUE(label.font->bold);
        EXPECT_EQ(label.colour, row.colour);
    }
    for (const ControlRow& row : others) {
        SCOPED_TRACE(row.name);
        const design::ControlDesign& control = design::controlNamed(window, row.name);
        EXPECT_EQ(control.kind, row.kind);
        EXPECT_EQ(control.rect, row.rect) << describe(control.rect);
        EXPECT_EQ(control.caption, row.caption);
        EXPECT_EQ(control.action, row.action);
    }
    EXPECT_EQ(design::controlNamed(window, "Image1").picture, design::Picture::ProgramIcon);
}

TEST(InfoWindowDesigns, About) {
    const design::WindowDesign& about = aboutWindowDesign();
    EXPECT_EQ(about.name, "FormAbout");
    EXPECT_EQ(about.caption, "About");
    EXPECT_EQ(about.client, (design::Size{325, 177}));
    expectInfoWindow(
        about, {"Image1", "LabelVelmic", "Label2", "Label3", "Label4", "Panel2", "Label1", "Button1"},
        {
            {"LabelVelmic", {80, 8, 59, 24}, "Velmic", 21, kTeal},
            {"Label2", {80, 37, 132, 19}, "Version 3.20030415", 16, std::nullopt},
            {"Label3", {80, 58, 212, 19}, texts::kRightsNotice, 16, std::nullopt},
            {"Label4", {80, 80, 194, 19}, std::string("Email: ") + texts::kContactAddress, 16, std::nullopt},
            {"Label1", {80, 110, 137, 19}, homePageAddress(), 16, kBlue},
        },
        {
            {"Image1", ControlKind::Image, {26, 42, 32, 32}, "", true, true, Action::None},
            {"Panel2", ControlKind::LinePanel, {0, 106, 400, 2}, "", true, true, Action::None},
            {"Button1", ControlKind::Button, {128, 145, 75, 25}, "Ok", true, true, Action::Close},
        });
    // The link: underlined, opened when clicked, red under the mouse.
    const design::ControlDesign& link = design::controlNamed(about, "Label1");
    EXPECT_TRUE(link.font->underline);
    EXPECT_EQ(link.action, Action::OpenCaption);
    EXPECT_EQ(link.hotColour, kRed);
    for (const design::ControlDesign& control : about.controls) {
        if (control.name != "Label1") {
            EXPECT_FALSE(control.hotColour) << control.name;
        }
    }
}

TEST(InfoWindowDesigns, Help) {
    const design::WindowDesign& help = helpWindowDesign();
    EXPECT_EQ(help.name, "FormHelp");
    EXPECT_EQ(help.caption, "FormHelp");
    EXPECT_EQ(help.client, (design::Size{447, 241}));
    expectInfoWindow(
        help,
        {"Label2", "Panel1", "Label3", "Image1", "Label4", "Label5", "Label1", "Panel2", "Label6", "Label7", "Button1"},
        {
            {"Label2", {10, 5, 75, 17}, "加密步骤：", 14, kPurple},
            {"Label3", {64, 34, 263, 17}, "1.点击Carrier...按钮，打开一个BMP文件", 14, std::nullopt},
            {"Label4", {64, 56, 300, 17}, "2.点击Message...按钮，打开欲加密的任何文件", 14, std::nullopt},
            {"Label5", {64, 78, 337, 17}, "3.点击Run按钮，输入加密后的文件名并进行加密。", 14, std::nullopt},
            {"Label1", {10, 117, 75, 17}, "解密步骤：", 14, kTeal},
            {"Label6", {64, 143, 368, 17}, "1.点击Carrier...按钮，打开一个含有加密信息的BMP文件", 14, std::nullopt},
            {"Label7", {64, 167, 337, 17}, "2.点击Run按钮，输入解密后的文件名并进行解密。", 14, std::nullopt},
        },
        {
            {"Panel1", ControlKind::LinePanel, {-4, 24, 500, 2}, "", true, true, Action::None},
            {"Image1", ControlKind::Image, {10, 50, 32, 32}, "", true, true, Action::None},
            {"Panel2", ControlKind::LinePanel, {0, 136, 500, 2}, "", true, true, Action::None},
            {"Button1", ControlKind::Button, {192, 201, 75, 25}, "Ok", true, true, Action::Close},
        });
}

}  // namespace
}  // namespace velmic::test
