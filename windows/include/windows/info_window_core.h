// The About and Help windows' rules, apart from any toolkit: what their
// handlers do, and which moves of the mouse turn the About window's link
// to its hot colour and back. A face builds the window by its design, hands
// each press and each move of the mouse over the client area here, and
// shows what the rules decide through InfoWindowServices.
//
// The link (About's Label1) turns its hot colour when the mouse moves over
// it and back to its own only when the mouse moves over the window's own
// background: moving from it onto another control, or out of the window,
// leaves it as it is. The state lasts as long as the window, so the window
// shown again has its link as the mouse last left it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "windows/window_design.h"

namespace velmic {

// What the rules ask of the window that shows them.
class InfoWindowServices {
public:
    virtual ~InfoWindowServices() = default;
    // Closes the window, which only hides it: it is shown again as it was.
    virtual void closeWindow() = 0;
    // Opens a web address with the desktop's default handler, the window
    // as owner; the outcome is not reported.
    virtual void openAddress(const std::string& address) = 0;
    // The label of that name is drawn in the colour from now on.
    virtual void setLabelColour(const std::string& name, const design::Colour& colour) = 0;
};

class InfoWindowCore {
public:
    // design outlives the rules.
    InfoWindowCore(const design::WindowDesign& design, InfoWindowServices& services);

    // Runs the handler a control of the design names (its action); any
    // other action does nothing here.
    void perform(design::Action action);
    // The mouse moved over the control of that design name, or over the
    // window's own background (an empty name).
    void mouseMoved(std::string_view over);
    // Esc, which does nothing here: only "Ok" and the window's close box
    // close it. The face keeps its toolkit from closing the window on Esc.
    void escapePressed();

    // The handlers.
    void Button1Click();
    void Label1Click();
    void Label1MouseMove();
    void FormMouseMove();

    // The colour the label of that name is drawn in now; none: the
    // system's colour for window text.
    std::optional<design::Colour> labelColour(std::string_view name) const;

private:
    // The link to the home page: the label Label1Click opens; none in a
    // window without one.
    const design::ControlDesign* link() const;
    void setLinkHot(bool hot);

    const design::WindowDesign& m_design;
    InfoWindowServices& m_services;
    bool m_linkHot = false;
};

}  // namespace velmic
