// The About and Help windows' rules, with a recording window: what "Ok" and
// the link do, and which moves of the mouse colour the link.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "row_name.h"
#include "windows/home_page.h"
#include "windows/info_window_core.h"
#include "windows/info_window_designs.h"

namespace velmic::test {
namespace {

using Strings = std::vector<std::string>;

class RecordingInfoWindow final : public InfoWindowServices {
public:
    void closeWindow() override { calls.emplace_back("closed"); }
    void openAddress(const std::string& address) override { calls.push_back("opened " + address); }
    void setLabelColour(const std::string& name, const design::Colour& colour) override {
        calls.push_back(name + (colour == blue() ? " blue" : colour == red() ? " red" : " other"));
    }

    static design::Colour blue() { return *design::controlNamed(aboutWindowDesign(), "Label1").colour; }
    static design::Colour red() { return *design::controlNamed(aboutWindowDesign(), "Label1").hotColour; }

    Strings calls;
};

std::string colourName(const std::optional<design::Colour>& colour) {
    if (!colour) return "none";
    return *colour == RecordingInfoWindow::blue() ? "blue" : *colour == RecordingInfoWindow::red() ? "red" : "other";
}

// Each step is the control the mouse moves over ("" the background), then
// the link's colour after it.
struct MouseRow {
    const char* name;
    Strings path;
    Strings colours;
    Strings calls;
};

class LinkColourTable : public ::testing::TestWithParam<MouseRow> {};

TEST_P(LinkColourTable, FollowsTheMouseOnlyOverTheLinkAndTheBackground) {
    const MouseRow& row = GetParam();
    RecordingInfoWindow window;
    InfoWindowCore about(aboutWindowDesign(), window);
    EXPECT_EQ(colourName(about.labelColour("Label1")), "blue");
    Strings colours;
    for (const std::string& over : row.path) {
        about.mouseMoved(over);
        colours.push_back(colourName(about.labelColour("Label1")));
    }
    EXPECT_EQ(colours, row.colours);
    // Told only when it changes.
    EXPECT_EQ(window.calls, row.calls);
    // The other labels keep their own colours.
    EXPECT_EQ(about.labelColour("LabelVelmic"), design::controlNamed(aboutWindowDesign(), "LabelVelmic").colour);
    EXPECT_EQ(colourName(about.labelColour("Label2")), "none");
}

INSTANTIATE_TEST_SUITE_P(Paths, LinkColourTable,
                         ::testing::Values(MouseRow{"background", {""}, {"blue"}, {}},
                                           MouseRow{"link", {"Label1"}, {"red"}, {"Label1 red"}},
                                           MouseRow{"link and back",
                                                    {"Label1", "Label1", "", "", "Label1", ""},
                                                    {"red", "red", "blue", "blue", "red", "blue"},
                                                    {"Label1 red", "Label1 blue", "Label1 red", "Label1 blue"}},
                                           MouseRow{"other controls leave it red",
                                                    {"Label1", "Label2", "LabelVelmic", "Image1", "Panel2", "Button1"},
                                                    {"red", "red", "red", "red", "red", "red"},
                                                    {"Label1 red"}},
                                           MouseRow{"other controls do not turn it red",
                                                    {"Label2", "Image1", "Button1"},
                                                    {"blue", "blue", "blue"},
                                                    {}}),
                         rowName<MouseRow>);

TEST(InfoWindowCore, OkClosesAndTheLinkOpensTheAddressItShows) {
    RecordingInfoWindow window;
    InfoWindowCore about(aboutWindowDesign(), window);
    about.perform(design::controlNamed(aboutWindowDesign(), "Label1").action);
    about.perform(design::controlNamed(aboutWindowDesign(), "Label2").action);
    about.perform(design::controlNamed(aboutWindowDesign(), "Button1").action);
    // The main window's actions are not this window's.
    about.perform(design::Action::HomePage1Click);
    about.perform(design::Action::Close);
    EXPECT_EQ(window.calls, (Strings{"opened " + homePageAddress(), "closed"}));
}

// Neither window has a cancel button: Esc leaves it open.
TEST(InfoWindowCore, EscLeavesTheWindowOpen) {
    for (const design::WindowDesign* shown : {&aboutWindowDesign(), &helpWindowDesign()}) {
        RecordingInfoWindow window;
        InfoWindowCore core(*shown, window);
        core.escapePressed();
        EXPECT_EQ(window.calls, Strings{}) << shown->name;
    }
}

// Help has no link: its Label1 is a title, which the mouse leaves alone.
TEST(InfoWindowCore, HelpHasNoLinkToColourOrOpen) {
    RecordingInfoWindow window;
    InfoWindowCore help(helpWindowDesign(), window);
    for (const char* over : {"Label1", "", "Label2", "Label1"}) help.mouseMoved(over);
    help.perform(design::controlNamed(helpWindowDesign(), "Label1").action);
    help.Label1Click();
    EXPECT_EQ(window.calls, Strings{});
    EXPECT_EQ(help.labelColour("Label1"), design::controlNamed(helpWindowDesign(), "Label1").colour);
    help.perform(design::controlNamed(helpWindowDesign(), "Button1").action);
    EXPECT_EQ(window.calls, Strings{"closed"});
}

}  // namespace
}  // namespace velmic::test
