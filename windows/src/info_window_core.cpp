#include "windows/info_window_core.h"

namespace velmic {

InfoWindowCore::InfoWindowCore(const design::WindowDesign& design, InfoWindowServices& services)
    : m_design(design), m_services(services) {}

void InfoWindowCore::perform(design::Action action) {
    if (action == design::Action::Button1Click) return Button1Click();
    if (action == design::Action::Label1Click) return Label1Click();
}

void InfoWindowCore::mouseMoved(std::string_view over) {
    const design::ControlDesign* const shown = link();
    if (shown == nullptr) return;
    if (over.empty()) return FormMouseMove();
    if (over == shown->name) Label1MouseMove();
}

// No button of these windows is their cancel button.
void InfoWindowCore::escapePressed() {}

void InfoWindowCore::Button1Click() { m_services.closeWindow(); }

// The text the link shows is the address it opens.
void InfoWindowCore::Label1Click() {
    if (const design::ControlDesign* const shown = link()) m_services.openAddress(shown->caption);
}

void InfoWindowCore::Label1MouseMove() { setLinkHot(true); }

void InfoWindowCore::FormMouseMove() { setLinkHot(false); }

std::optional<design::Colour> InfoWindowCore::labelColour(std::string_view name) const {
    for (const design::ControlDesign& control : m_design.controls) {
        if (control.name != name) continue;
        if (m_linkHot && &control == link()) return control.hotColour;
        return control.colour;
    }
    return std::nullopt;
}

const design::ControlDesign* InfoWindowCore::link() const {
    for (const design::ControlDesign& control : m_design.controls) {
        if (control.action == design::Action::Label1Click && control.hotColour && control.colour) return &control;
    }
    return nullptr;
}

void InfoWindowCore::setLinkHot(bool hot) {
    const design::ControlDesign* const shown = link();
    if (shown == nullptr || hot == m_linkHot) return;
    m_linkHot = hot;
    m_services.setLabelColour(shown->name, hot ? *shown->hotColour : *shown->colour);
}

}  // namespace velmic
