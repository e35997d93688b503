/*
 * Joins the window's rules to the page in both directions. Events arrive as text in handle(),
 * which sorts them by form and passes them to the main core, the focus rules or an info window;
 * the cores answer through the service overrides, which turn each request into a page call.
 * Requests that need an answer, such as boxes and file dialogs, go through waitFor() and suspend
 * the caller. Jobs given to post() wait in m_posted until the page calls back into runPosted().
 * The ways in end with reportWork(), so the page learns when work starts or stops.
 */
#include "main_form.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

#include "design_json.h"
#include "page_calls.h"
#include "page_stacks.h"
#include "window_core/application_title.h"
#include "window_core/error_colour.h"
#include "window_core/focus_order.h"
#include "window_core/main_window_design.h"
#include "windows/info_window_designs.h"

namespace velmic {
namespace {

// The page is the program "velmic", whose title captions the boxes as the
// desktop programs' file names do theirs.
constexpr char kPageProgramName[] = "velmic";

std::string asciiLowerCase(std::string_view text) {
    std::string lower(text);
    // tolower is undefined for negative values other than EOF, hence the cast. In the "C" locale
    // only A to Z change, so UTF-8 bytes pass through.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// The size of a preview as the design places it, until the rules size it.
PixelSize designedSize(Preview preview) {
    const design::Rect& rect = design::controlNamed(mainWindowDesign(), controlName(preview)).rect;
    return {rect.width, rect.height};
}

// What pressing the control or choosing the menu item of that name does,
// by the main window's design; None for any other name.
design::Action actionNamed(const std::string& name) {
    const design::WindowDesign& window = mainWindowDesign();
    for (const design::ControlDesign& control : window.controls) {
        if (control.name == name) return control.action;
    }
    for (const design::MenuEntry* entry : design::menuEntries(window)) {
        if (entry->name == name) return entry->action;
    }
    return design::Action::None;
}

// The window's background, as page.css paints it: the button face.
constexpr std::uint32_t kPageBackground = 0xF0F0F0;

std::optional<FocusStop> focusStopNamed(const std::string& name) {
    for (const FocusStop stop : kFocusStops) {
        if (controlName(stop) == name) return stop;
    }
    return std::nullopt;
}

// "Focus:Next:Panel1": the key, and the control that has the focus.
struct FocusEvent {
    std::string key;
    FocusStop at;
};
// For "Focus:Next:Panel1" the prefix is 6 long and the second colon is at 10, so the key is the 4
// characters from 6, "Next", and the rest names the stop. A missing colon or unknown stop gives
// nullopt, and handle() tries its other forms.
std::optional<FocusEvent> focusEvent(const std::string& event) {
    constexpr std::string_view kPrefix = "Focus:";
    if (event.compare(0, kPrefix.size(), kPrefix) != 0) return std::nullopt;
    const auto colon = event.find(':', kPrefix.size());
    if (colon == std::string::npos) return std::nullopt;
    const auto stop = focusStopNamed(event.substr(colon + 1));
    if (!stop) return std::nullopt;
    return FocusEvent{event.substr(kPrefix.size(), colon - kPrefix.size()), *stop};
}

}  // namespace

TFormMain::TFormMain(double scale)
    : m_scale(scale),
      m_previewSizes{designedSize(Preview::Image1), designedSize(Preview::Image2), designedSize(Preview::Image3)},
      m_about(aboutWindowDesign()),
      m_help(helpWindowDesign()) {
    // The page builds its elements by these before anything else reaches
    // it; the previews' names in the order the rules number them.
    const std::string designs =
        "{\"main\":" + designJson(mainWindowDesign()) + ",\"about\":" + designJson(aboutWindowDesign()) +
        ",\"help\":" + designJson(helpWindowDesign()) + ",\"previews\":[\"" + controlName(Preview::Image1) + "\",\"" +
        controlName(Preview::Image2) + "\",\"" + controlName(Preview::Image3) + "\"]}";
    velmic_page_designs(designs.c_str());
    // The base is private, so the conversion to WindowServices has to be made here, inside the
    // class; make_unique could not make it itself.
    m_core = std::make_unique<MainWindowCore>(static_cast<WindowServices&>(*this), m_files, m_decoder,
                                              applicationTitle(kPageProgramName, asciiLowerCase));
}

// The core goes first, while the queue, files and decoder it was given or posts to still exist.
TFormMain::~TFormMain() { m_core.reset(); }

// The fixed forms are tried before the design's names. A name found nowhere reaches the core as
// Action::None.
void TFormMain::handle(const std::string& event) {
    MainWindowCore& core = *m_core;
    if (event == "FormActivate") {
        core.FormActivate();
    } else if (event == "Escape") {
        core.escapePressed();
    } else if (const auto focus = focusEvent(event)) {
        moveFocus(focus->key, focus->at);
    } else if (!handleInfoWindowEvent(event)) {
        core.perform(actionNamed(event));
    }
    reportWork();
}

void TFormMain::reportWork() {
    const bool working = m_core->working();
    // Only a change is sent, so this can be called after every event without repeating itself to
    // the page.
    if (working == m_workShown) return;
    m_workShown = working;
    velmic_page_working(working ? 1 : 0);
}

// "FormAbout:Button1", "FormAbout:MouseMove:Label1", "FormAbout:MouseMove:",
// "FormAbout:Escape".
bool TFormMain::handleInfoWindowEvent(const std::string& event) {
    for (InfoWindow* window : {&m_about, &m_help}) {
        // The colon is part of the prefix, so a window whose name merely begins with this one does
        // not match.
        const std::string prefix = window->name() + ":";
        if (event.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string rest = event.substr(prefix.size());
        constexpr std::string_view kMouseMove = "MouseMove:";
        if (rest.compare(0, kMouseMove.size(), kMouseMove) == 0) {
            // "FormAbout:MouseMove:Label1" leaves "Label1" here, and "FormAbout:MouseMove:" an
            // empty name for the background. The view points into the local rest, so it is valid
            // only during this call.
            window->core().mouseMoved(std::string_view(rest).substr(kMouseMove.size()));
        } else if (rest == "Escape") {
            window->core().escapePressed();
        } else {
            window->press(rest);
        }
        // An event with the window's prefix counts as handled even if no control matched, so it
        // never reaches the main window's actions.
        return true;
    }
    return false;
}

bool TFormMain::canTakeFocus(FocusStop stop) const {
    const auto command = commandOf(controlName(stop));
    // A stop without a command is always open to the focus; the others follow the core's present
    // state.
    return !command || m_core->commandEnabled(*command);
}

// The arrow keys go round the focus stops the rules name; Enter on one that
// is not a button presses the window's default button, when it is enabled.
void TFormMain::moveFocus(const std::string& key, FocusStop at) {
    if (key == "Enter") {
        const FocusStop pressed = enterButton(at);
        // Goes back through handle() as if the button had been pressed, so Enter and a click share
        // one path.
        if (canTakeFocus(pressed)) handle(controlName(pressed));
        return;
    }
    // Any key other than "Enter" and "Next" moves backwards. When no stop can take the focus, it
    // stays where it is.
    const FocusKey move = key == "Next" ? FocusKey::NextArrow : FocusKey::PreviousArrow;
    const auto next = nextFocus(at, move, [this](FocusStop stop) { return canTakeFocus(stop); });
    if (next) setFocus(*next);
}

// A browser's drop brings files alone, no folder.
void TFormMain::drop(int first, int count) {
    const auto item =
        MainWindowCore::droppedItem(static_cast<std::size_t>(std::max(count, 0)), [](std::size_t) { return true; });
    if (item) {
        const std::string name = m_files.admitChosen(first);
        if (m_core->dropCommand(name)) m_core->drop(name);
    }
    reportWork();
}

// Every job posted so far, and those they post, in order: one turn of the
// page's for a run of progress reports rather than one each.
void TFormMain::runPosted() {
    while (!m_posted.empty()) {
        // The job leaves the queue before it runs, so jobs it posts line up behind the rest and
        // are run by this same loop.
        std::function<void()> job = std::move(m_posted.front());
        m_posted.pop_front();
        job();
    }
    reportWork();
}

void TFormMain::setPanelText(Panel panel, const std::string& text) {
    velmic_page_panel_text(static_cast<int>(panel), text.c_str());
}

void TFormMain::setPanelToolTip(Panel panel, const std::string& text) {
    velmic_page_panel_tooltip(static_cast<int>(panel), text.c_str());
}

// The enum goes over as its number, so the order of PanelMark must agree with the marks 0, 1 and 2
// in page_calls.h.
void TFormMain::setPanelMark(Panel panel, PanelMark mark) {
    velmic_page_panel_mark(static_cast<int>(panel), static_cast<int>(mark),
                           static_cast<int>(errorTextColour(kPageBackground)));
}

void TFormMain::setPanelProgress(Panel panel, std::optional<int> permille) {
    // -1 stands for no progress, which keeps it apart from 0, an empty bar.
    velmic_page_panel_progress(static_cast<int>(panel), permille.value_or(-1));
}

void TFormMain::showBox(const MessageBoxSetup& box) {
    const int error = box.kind == MessageBoxSetup::Kind::Error ? 1 : 0;
    waitFor([&] { velmic_page_show_box(error, box.caption.c_str(), box.text.c_str()); });
}

std::optional<std::string> TFormMain::runFileDialog(const FileDialogSetup& setup, const std::string& initialName) {
    if (setup.purpose == FileDialogSetup::Purpose::Open) {
        const int file = waitFor(
            [&] { return velmic_page_open_dialog(setup.title.c_str(), setup.filter.c_str(), initialName.c_str()); });
        // 0 means cancelled; any other number is admitted to m_files, whose name for it is what
        // the rules work with.
        if (file == 0) return std::nullopt;
        return m_files.admitChosen(file);
    }
    char* name = waitFor([&] {
        return velmic_page_save_dialog(setup.title.c_str(), setup.filter.c_str(), setup.defaultSuffix.c_str(),
                                       initialName.c_str());
    });
    // Checked before the copy, since a std::string must not be built from null. The malloc'd name
    // is freed once copied.
    if (!name) return std::nullopt;
    std::string chosen(name);
    std::free(name);
    return chosen;
}

void TFormMain::showPreview(Preview preview, bool shown) {
    velmic_page_show_preview(static_cast<int>(preview), shown ? 1 : 0);
}

void TFormMain::sizePreview(Preview preview, const PreviewSize& size) {
    // Kept here so that previewSize() can answer at once without asking the page.
    m_previewSizes[static_cast<int>(preview)] = {size.width, size.height};
    velmic_page_size_preview(static_cast<int>(preview), size.width, size.height, size.stretch ? 1 : 0);
}

void TFormMain::fillPreview(Preview preview, const PreviewPixels& pixels) {
    velmic_page_fill_preview(static_cast<int>(preview), pixels.pixels.data(), static_cast<int>(pixels.width),
                             static_cast<int>(pixels.height), pixels.hasAlpha ? 1 : 0);
}

PixelSize TFormMain::previewSize(Preview preview) const { return m_previewSizes[static_cast<int>(preview)]; }

void TFormMain::enableCommand(Command command, bool enabled) {
    for (const std::string& name : controlsOf(command)) velmic_page_enable(name.c_str(), enabled ? 1 : 0);
}

void TFormMain::post(std::function<void()> job) {
    // Queued before the page is told, so the turn it asks for finds the job. Nothing runs inside
    // post() itself.
    m_posted.push_back(std::move(job));
    velmic_page_job_posted(this);
}

void TFormMain::setFocus(FocusStop control) { velmic_page_focus(controlName(control).c_str()); }
void TFormMain::closeWindow() { velmic_page_close_window(); }
void TFormMain::endProgram() { velmic_page_end_program(); }
void TFormMain::openAddress(const std::string& address) { velmic_page_open_address(address.c_str()); }
void TFormMain::showAbout() { velmic_page_show_about(); }
void TFormMain::showHelp() { velmic_page_show_help(); }

// Performs the action the design gives the control; a name not in the design does nothing.
void TFormMain::InfoWindow::press(const std::string& control) {
    for (const design::ControlDesign& designed : m_design.controls) {
        if (designed.name == control) m_core.perform(designed.action);
    }
}

// Both info windows share the page's calls, so the name says which one is meant. Closing only
// tells the page: this object and its core stay for the next showing.
void TFormMain::InfoWindow::closeWindow() { velmic_page_close_info_window(name().c_str()); }
void TFormMain::InfoWindow::openAddress(const std::string& address) { velmic_page_open_address(address.c_str()); }
void TFormMain::InfoWindow::setLabelColour(const std::string& label, const design::Colour& colour) {
    velmic_page_label_colour(name().c_str(), label.c_str(), static_cast<int>(colour.rgb()));
}

}  // namespace velmic
