// Watches the program's windows on a real X server as a user sees them, for
// bench/run-window-bench. It waits, without polling, for what the screen
// shows, and times it from the key that set it off:
//
//   velmic-window-watch manager
//       waits until a window manager runs on the display.
//   velmic-window-watch window --pid PID [--title TITLE] [--other-than WINDOW]
//       waits until the window manager has made a window of that process
//       (with that title, if given) the active one, and prints its id, width
//       and height.
//   velmic-window-watch phase --window WINDOW --key Return|Escape UNTIL... [options]
//       prints "ready" once it watches; from the first press of the key (by
//       anyone: xdotool, a person) until the window shows what UNTIL says,
//       keeps asking WINDOW to repaint a pixel and times its repaints. Then
//       prints "done_us=N longest_gap_us=N repaints=N seen=box|look": the
//       time from the key, the longest time the window went without
//       repainting, how often it repainted, and what ended the phase.
//
// UNTIL is one or both of these; the phase ends when the first is met:
//   --until-look LOOK@X,Y,W,H  that rectangle of WINDOW shows LOOK: red (a
//                              preview of the benchmark's red carriers),
//                              progress (the status panel's fill), plain (no
//                              fill), changed (other pixels than the window
//                              drew there before "ready")
//   --until-box                a new managed window (a message box) appears
// Options:
//   --then-look LOOK@X,Y,W,H   after the phase ends, also wait until WINDOW
//                              shows this (not timed): what must come with it
//   --probe X,Y                the pixel of WINDOW asked to repaint (default 2,2)
//   --probe-ms N               how often it is asked (default 5)
//   --shot FILE                then write what the whole screen shows to FILE,
//                              as a PPM picture
//   --timeout S                give up after S seconds (default 120)
//
// The repaint probe is a real one: the X server is asked to expose a pixel of
// the window (ClearArea), the program answers that on its event loop by
// drawing the pixel again from its backing store, and the DAMAGE extension
// reports the drawing. A window whose event loop is held up draws nothing,
// whatever it is asked. A look is read from the screen after the window drew
// into its rectangle, so what another window left there never counts. Key
// presses are seen as the server takes them (XInput 2 raw events).
//
// Exit status: 0 when the condition was met, 1 on a timeout or an X error, 2
// on bad usage.
#include <poll.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kReturnKeysym = 0xff0d;
constexpr std::uint32_t kEscapeKeysym = 0xff1b;

template <typename Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;
template <typename Reply>
Owned<Reply> owned(Reply* reply) {
    return {reply, &std::free};
}

long long microseconds(Clock::duration span) {
    return static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(span).count());
}

Clock::time_point deadlineAfter(double seconds) {
    return Clock::now() + std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}

[[noreturn]] void usage(const char* why) {
    std::fprintf(stderr, "velmic-window-watch: %s (see the comment at the top of bench/window_watch.cpp)\n", why);
    std::exit(2);
}

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "velmic-window-watch: %s\n", why.c_str());
    std::exit(1);
}

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool meets(const xcb_rectangle_t& other) const {
        return other.x < x + width && x < other.x + other.width && other.y < y + height && y < other.y + other.height;
    }
};

enum class Look { Red, Progress, Plain, Changed };

struct Condition {
    Look look = Look::Red;
    Rect where;
    std::vector<std::uint8_t> before;  // for Changed: what the window drew there first
};

// Pixels come as 32-bit words: blue, green, red and a spare byte.
bool pixelLooks(Look look, const std::uint8_t* pixel) {
    const int blue = pixel[0], green = pixel[1], red = pixel[2];
    switch (look) {
    case Look::Red:  // the carriers' pixels: red 128 to 255, green and blue 0 to 63
        return red >= 112 && green <= 80 && blue <= 80;
    case Look::Progress:  // the highlight colour laid thinly over the grey panel
        return blue >= red + 30;
    case Look::Plain: return blue < red + 30;
    case Look::Changed: break;
    }
    return false;
}

class Screen {
public:
    Screen() : m_x(xcb_connect(nullptr, nullptr), &xcb_disconnect) {
        if (xcb_connection_has_error(x())) {
            const char* display = std::getenv("DISPLAY");
            fail(std::string("cannot connect to the X server (DISPLAY=") + (display ? display : "") + ")");
        }
        m_root = xcb_setup_roots_iterator(xcb_get_setup(x())).data->root;
    }

    xcb_connection_t* x() const { return m_x.get(); }
    xcb_window_t root() const { return m_root; }

    xcb_atom_t atom(const char* name) {
        const auto reply =
            owned(xcb_intern_atom_reply(x(), xcb_intern_atom(x(), 0, std::uint16_t(std::strlen(name)), name), nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    std::string property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type) {
        const auto reply =
            owned(xcb_get_property_reply(x(), xcb_get_property(x(), 0, window, name, type, 0, 1024), nullptr));
        if (!reply || reply->type == XCB_ATOM_NONE) return {};
        return {static_cast<const char*>(xcb_get_property_value(reply.get())),
                std::size_t(xcb_get_property_value_length(reply.get()))};
    }

    std::optional<std::uint32_t> cardinal(xcb_window_t window, xcb_atom_t name, xcb_atom_t type) {
        const std::string value = property(window, name, type);
        if (value.size() < 4) return std::nullopt;
        std::uint32_t number = 0;
        std::memcpy(&number, value.data(), 4);
        return number;
    }

    void listen(xcb_window_t window, std::uint32_t events) {
        xcb_change_window_attributes(x(), window, XCB_CW_EVENT_MASK, &events);
        xcb_flush(x());
    }

    // The next event, or nothing once deadline has passed.
    Owned<xcb_generic_event_t> next(Clock::time_point deadline) {
        for (;;) {
            if (xcb_generic_event_t* event = xcb_poll_for_event(x())) return owned(event);
            if (xcb_connection_has_error(x())) fail("the X server went away");
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return owned<xcb_generic_event_t>(nullptr);
            pollfd watched{xcb_get_file_descriptor(x()), POLLIN, 0};
            poll(&watched, 1, int(std::min<long long>(left, 1000)));
        }
    }

    // A rectangle of window as the screen shows it, four bytes a pixel.
    std::vector<std::uint8_t> pixels(xcb_window_t window, const Rect& where) {
        const auto reply = owned(xcb_get_image_reply(
            x(),
            xcb_get_image(x(), XCB_IMAGE_FORMAT_Z_PIXMAP, window, std::int16_t(where.x), std::int16_t(where.y),
                          std::uint16_t(where.width), std::uint16_t(where.height), ~0u),
            nullptr));
        const std::size_t expected = std::size_t(where.width) * std::size_t(where.height) * 4;
        if (!reply || std::size_t(xcb_get_image_data_length(reply.get())) != expected)
            fail("cannot read the window's pixels (a 24-bit screen is needed)");
        const std::uint8_t* data = xcb_get_image_data(reply.get());
        return {data, data + expected};
    }

    // Writes what the whole screen shows as a binary PPM picture.
    void shoot(const std::string& fileName) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x())).data;
        const Rect whole{0, 0, screen->width_in_pixels, screen->height_in_pixels};
        const std::vector<std::uint8_t> shown = pixels(root(), whole);
        std::vector<std::uint8_t> rgb;
        rgb.reserve(shown.size() / 4 * 3);
        for (std::size_t at = 0; at < shown.size(); at += 4) {
            rgb.insert(rgb.end(), {shown[at + 2], shown[at + 1], shown[at]});
        }
        std::FILE* file = std::fopen(fileName.c_str(), "wb");
        if (!file) fail("cannot create " + fileName);
        std::fprintf(file, "P6\n%d %d\n255\n", whole.width, whole.height);
        const bool written = std::fwrite(rgb.data(), 1, rgb.size(), file) == rgb.size();
        if (std::fclose(file) != 0 || !written) fail("cannot write " + fileName);
    }

    bool shows(xcb_window_t window, const Condition& condition) {
        const std::vector<std::uint8_t> now = pixels(window, condition.where);
        if (condition.look == Look::Changed) return now != condition.before;
        for (std::size_t at = 0; at < now.size(); at += 4) {
            if (!pixelLooks(condition.look, &now[at])) return false;
        }
        return true;
    }

    xcb_keycode_t keycodeOf(std::uint32_t keysym) {
        const xcb_setup_t* setup = xcb_get_setup(x());
        const int count = setup->max_keycode - setup->min_keycode + 1;
        const auto reply = owned(xcb_get_keyboard_mapping_reply(
            x(), xcb_get_keyboard_mapping(x(), setup->min_keycode, std::uint8_t(count)), nullptr));
        if (!reply) fail("cannot read the keyboard mapping");
        const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(reply.get());
        for (int code = 0; code < count; ++code) {
            for (int column = 0; column < reply->keysyms_per_keycode; ++column) {
                if (keysyms[code * reply->keysyms_per_keycode + column] == keysym)
                    return xcb_keycode_t(setup->min_keycode + code);
            }
        }
        fail("the keyboard has no such key");
    }

private:
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> m_x;
    xcb_window_t m_root = XCB_WINDOW_NONE;
};

// What one window draws, as the DAMAGE extension reports it, and the presses
// of one key on any keyboard.
class DrawingWatch {
public:
    DrawingWatch(Screen& screen, xcb_window_t window, std::uint32_t keysym) : m_screen(screen), m_window(window) {
        xcb_connection_t* x = screen.x();
        const auto damage = owned(xcb_damage_query_version_reply(x, xcb_damage_query_version(x, 1, 1), nullptr));
        const xcb_query_extension_reply_t* damageExtension = xcb_get_extension_data(x, &xcb_damage_id);
        if (!damage || !damageExtension || !damageExtension->present) fail("the X server has no DAMAGE extension");
        m_drawnEvent = damageExtension->first_event + XCB_DAMAGE_NOTIFY;
        const auto input = owned(xcb_input_xi_query_version_reply(x, xcb_input_xi_query_version(x, 2, 2), nullptr));
        const xcb_query_extension_reply_t* inputExtension = xcb_get_extension_data(x, &xcb_input_id);
        if (!input || !inputExtension || !inputExtension->present || input->major_version < 2)
            fail("the X server has no XInput 2 extension");
        m_inputOpcode = inputExtension->major_opcode;
        m_key = screen.keycodeOf(keysym);

        if (owned(xcb_request_check(
                x, xcb_damage_create_checked(x, xcb_generate_id(x), window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES))))
            fail("no window " + std::to_string(window));
        struct {
            xcb_input_event_mask_t head;
            std::uint32_t bits;
        } keys{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS};
        xcb_input_xi_select_events(x, screen.root(), 1, &keys.head);
        // New managed windows appear as frames mapped on the root.
        screen.listen(screen.root(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    }

    // Where the window drew, if event says it did.
    const xcb_rectangle_t* drawn(const xcb_generic_event_t& event) const {
        if ((event.response_type & 0x7f) != m_drawnEvent) return nullptr;
        return &reinterpret_cast<const xcb_damage_notify_event_t&>(event).area;
    }

    bool keyPressed(const xcb_generic_event_t& event) const {
        if ((event.response_type & 0x7f) != XCB_GE_GENERIC) return false;
        const auto& generic = reinterpret_cast<const xcb_ge_generic_event_t&>(event);
        return generic.extension == m_inputOpcode && generic.event_type == XCB_INPUT_RAW_KEY_PRESS &&
               reinterpret_cast<const xcb_input_raw_key_press_event_t&>(event).detail == m_key;
    }

    static bool boxAppeared(const xcb_generic_event_t& event) {
        if ((event.response_type & 0x7f) != XCB_MAP_NOTIFY) return false;
        return !reinterpret_cast<const xcb_map_notify_event_t&>(event).override_redirect;
    }

    void askToRepaint(const Rect& where) {
        xcb_clear_area(m_screen.x(), 1, m_window, std::int16_t(where.x), std::int16_t(where.y),
                       std::uint16_t(where.width), std::uint16_t(where.height));
        xcb_flush(m_screen.x());
    }

    // What the window itself draws in a rectangle now: it is asked to draw
    // it again. The window must be on top.
    std::vector<std::uint8_t> redrawn(const Rect& where) {
        askToRepaint(where);
        const auto deadline = deadlineAfter(10);
        for (;;) {
            const auto event = m_screen.next(deadline);
            if (!event) fail("the window did not draw itself again when asked");
            const xcb_rectangle_t* area = drawn(*event);
            if (area && where.meets(*area)) return m_screen.pixels(m_window, where);
        }
    }

private:
    Screen& m_screen;
    xcb_window_t m_window;
    int m_drawnEvent = 0;
    std::uint8_t m_inputOpcode = 0;
    xcb_keycode_t m_key = 0;
};

int waitForManager(Screen& screen, double timeout) {
    const xcb_atom_t check = screen.atom("_NET_SUPPORTING_WM_CHECK");
    screen.listen(screen.root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
    const auto deadline = deadlineAfter(timeout);
    while (!screen.cardinal(screen.root(), check, XCB_ATOM_WINDOW)) {
        if (!screen.next(deadline)) fail("no window manager came");
    }
    return 0;
}

int waitForWindow(Screen& screen, std::uint32_t pid, const std::string& title, xcb_window_t otherThan, double timeout) {
    const xcb_atom_t active = screen.atom("_NET_ACTIVE_WINDOW");
    const xcb_atom_t pidAtom = screen.atom("_NET_WM_PID");
    const xcb_atom_t nameAtom = screen.atom("_NET_WM_NAME");
    const xcb_atom_t utf8 = screen.atom("UTF8_STRING");
    screen.listen(screen.root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
    const auto deadline = deadlineAfter(timeout);
    for (;;) {
        const auto window = screen.cardinal(screen.root(), active, XCB_ATOM_WINDOW);
        if (window && *window != XCB_WINDOW_NONE && *window != otherThan &&
            screen.cardinal(*window, pidAtom, XCB_ATOM_CARDINAL) == pid &&
            (title.empty() || screen.property(*window, nameAtom, utf8) == title)) {
            // Gone again between the two questions: wait for the next change.
            const auto size = owned(xcb_get_geometry_reply(screen.x(), xcb_get_geometry(screen.x(), *window), nullptr));
            if (size) {
                std::printf("%u %u %u\n", *window, size->width, size->height);
                return 0;
            }
        }
        if (!screen.next(deadline)) {
            fail("no window" + (title.empty() ? std::string() : " \"" + title + "\"") + " of process " +
                 std::to_string(pid) + " became active");
        }
    }
}

struct Phase {
    xcb_window_t window = XCB_WINDOW_NONE;
    std::uint32_t keysym = 0;
    std::vector<Condition> until;
    bool untilBox = false;
    std::optional<Condition> then;
    std::string shot;
    Rect probe{2, 2, 1, 1};
    int probeMs = 5;
    double timeout = 120;
};

int watchPhase(Screen& screen, Phase phase) {
    DrawingWatch watch(screen, phase.window, phase.keysym);
    for (Condition& condition : phase.until) {
        if (condition.look == Look::Changed) condition.before = watch.redrawn(condition.where);
    }
    std::printf("ready\n");
    std::fflush(stdout);

    const auto deadline = deadlineAfter(phase.timeout);
    const auto probeEvery = std::chrono::milliseconds(phase.probeMs);
    auto nextProbe = Clock::now();
    std::optional<Clock::time_point> pressed, done;
    const char* seen = "look";
    Clock::time_point lastRepaint;
    Clock::duration longestGap{};
    long repaints = 0;
    const auto shown = [&](const xcb_rectangle_t& area) {
        return std::any_of(phase.until.begin(), phase.until.end(), [&](const Condition& condition) {
            return condition.where.meets(area) && screen.shows(phase.window, condition);
        });
    };

    while (!done) {
        const auto now = Clock::now();
        if (now >= deadline) {
            fail("timed out: the window never showed what was waited for (" +
                 (pressed ? std::to_string(repaints) + " repaints since the key, the longest gap " +
                                std::to_string(microseconds(longestGap)) + " us)"
                          : std::string("the key was never pressed)")));
        }
        if (now >= nextProbe) {
            watch.askToRepaint(phase.probe);
            nextProbe = now + probeEvery;
        }
        const auto event = screen.next(std::min(nextProbe, deadline));
        if (!event) continue;
        const auto at = Clock::now();
        if ((event->response_type & 0x7f) == 0) {
            fail("X error " + std::to_string(reinterpret_cast<xcb_generic_error_t*>(event.get())->error_code) +
                 " while watching");
        }
        if (!pressed) {
            if (watch.keyPressed(*event)) pressed = lastRepaint = at;
            continue;
        }
        if (const xcb_rectangle_t* area = watch.drawn(*event)) {
            longestGap = std::max(longestGap, at - lastRepaint);
            lastRepaint = at;
            ++repaints;
            if (shown(*area)) done = at;
        } else if (phase.untilBox && DrawingWatch::boxAppeared(*event)) {
            done = at;
            seen = "box";
        }
    }
    longestGap = std::max(longestGap, *done - lastRepaint);

    // What must come with it; its time does not count.
    while (phase.then && !screen.shows(phase.window, *phase.then)) {
        if (!screen.next(deadline)) fail("timed out: the window never showed what should come with the box");
    }
    if (!phase.shot.empty()) screen.shoot(phase.shot);
    std::printf("done_us=%lld longest_gap_us=%lld repaints=%ld seen=%s\n", microseconds(*done - *pressed),
                microseconds(longestGap), repaints, seen);
    return 0;
}

Condition parseCondition(const std::string& text) {
    const auto at = text.find('@');
    if (at == std::string::npos) usage("a look is LOOK@X,Y,W,H");
    Condition condition;
    const std::string name = text.substr(0, at);
    if (name == "red") {
        condition.look = Look::Red;
    } else if (name == "progress") {
        condition.look = Look::Progress;
    } else if (name == "plain") {
        condition.look = Look::Plain;
    } else if (name == "changed") {
        condition.look = Look::Changed;
    } else {
        usage("no such look");
    }
    Rect& r = condition.where;
    if (std::sscanf(text.c_str() + at + 1, "%d,%d,%d,%d", &r.x, &r.y, &r.width, &r.height) != 4 || r.width <= 0 ||
        r.height <= 0)
        usage("a rectangle is X,Y,W,H");
    return condition;
}

unsigned long number(const char* text) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 0);
    if (end == text || *end != '\0') usage("a number was expected");
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) usage("no command");
    const std::string command = argv[1];
    Phase phase;
    std::uint32_t pid = 0;
    std::string title;
    xcb_window_t otherThan = XCB_WINDOW_NONE;
    for (int i = 2; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--until-box") {
            phase.untilBox = true;
            continue;
        }
        if (i + 1 >= argc) usage("an option needs a value");
        const char* value = argv[++i];
        if (option == "--pid") {
            pid = std::uint32_t(number(value));
        } else if (option == "--title") {
            title = value;
        } else if (option == "--other-than") {
            otherThan = xcb_window_t(number(value));
        } else if (option == "--window") {
            phase.window = xcb_window_t(number(value));
        } else if (option == "--key") {
            const std::string key = value;
            if (key != "Return" && key != "Escape") usage("the key is Return or Escape");
            phase.keysym = key == "Return" ? kReturnKeysym : kEscapeKeysym;
        } else if (option == "--until-look") {
            phase.until.push_back(parseCondition(value));
        } else if (option == "--then-look") {
            phase.then = parseCondition(value);
        } else if (option == "--shot") {
            phase.shot = value;
        } else if (option == "--probe") {
            if (std::sscanf(value, "%d,%d", &phase.probe.x, &phase.probe.y) != 2) usage("the probe is X,Y");
        } else if (option == "--probe-ms") {
            phase.probeMs = std::max(1, int(number(value)));
        } else if (option == "--timeout") {
            phase.timeout = double(number(value));
        } else {
            usage("no such option");
        }
    }

    Screen screen;
    if (command == "manager") return waitForManager(screen, phase.timeout);
    if (command == "window") {
        if (pid == 0) usage("window needs --pid");
        return waitForWindow(screen, pid, title, otherThan, phase.timeout);
    }
    if (command == "phase") {
        if (phase.window == XCB_WINDOW_NONE || phase.keysym == 0) usage("phase needs --window and --key");
        if (phase.until.empty() && !phase.untilBox) usage("phase needs something to wait for");
        if (phase.then && phase.then->look == Look::Changed) usage("--then-look cannot be changed");
        return watchPhase(screen, std::move(phase));
    }
    usage("no such command");
}
