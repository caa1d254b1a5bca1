// A person's keyboard and mouse on a Wayland desktop, for the end-to-end tests: one virtual
// keyboard and one virtual pointer that live as long as this program, so that a key can be
// held across commands and a drag can span several moves (a keyboard made per key, as wtype
// makes, goes away with its key). Reads one command a line from standard input and answers
// each with "ok" or "error: REASON" once the compositor has received it:
//   key NAME...      presses and releases each key in turn; NAME is an XKB keysym name
//                    (a, 1, Return, Escape, Right, F4), with modifiers as in shift+Tab, alt+F4
//   keydown NAME     presses a key and keeps it down
//   keyup NAME       lets it go
//   type TEXT        types the text's characters
//   move X Y         the pointer to (X, Y) of the output, in its pixels
//   down BUTTON      presses a mouse button (1 left, 2 middle, 3 right) and keeps it down
//   up BUTTON        lets it go
//   click BUTTON     presses and lets go
//   sleep SECONDS    waits
//   away             another keyboard (another layout) takes over the seat for a moment, as
//                    when a second keyboard is used: the focused window sees its keyboard leave
//                    and come back with another keymap (wtype's keyboards do this too)
// Commands joined by ";" on one line reach the compositor together (a key's release and the
// keyboard going away in one batch, say), answered once.
// Needs the compositor's zwp_virtual_keyboard_manager_v1 and zwlr_virtual_pointer_manager_v1.
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <chrono>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace {

// The protocol's values for wl_keyboard's keymap format and key state, wl_pointer's button state.
constexpr uint32_t kKeymapFormatXkbV1 = 1;
constexpr uint32_t kReleased = 0;
constexpr uint32_t kPressed = 1;
// XKB's key codes are evdev's plus this.
constexpr uint32_t kXkbKeycodeOffset = 8;
// A person's shortest press, and the pause between keys of one command (xdotool's own).
constexpr auto kKeyHold = std::chrono::milliseconds(12);

struct Modifier {
    const char* prefix; // as written before a key's name: alt+F4
    const char* keysym;
};
constexpr Modifier kModifiers[] = {
    {"shift", "Shift_L"}, {"ctrl", "Control_L"}, {"alt", "Alt_L"}, {"super", "Super_L"}};

struct MouseButton {
    const char* name;
    uint32_t code;
};
constexpr MouseButton kButtons[] = {{"1", BTN_LEFT}, {"2", BTN_MIDDLE}, {"3", BTN_RIGHT}};

// What the registry offers; written by OnGlobal and OnMode while connecting.
struct Globals {
    wl_seat* seat = nullptr;
    wl_output* output = nullptr;
    zwp_virtual_keyboard_manager_v1* keyboards = nullptr;
    zwlr_virtual_pointer_manager_v1* pointers = nullptr;
    int32_t width = 0, height = 0; // the output's current mode
};

void OnMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
    auto* g = static_cast<Globals*>(data);
    if (flags & WL_OUTPUT_MODE_CURRENT) {
        g->width = width;
        g->height = height;
    }
}
void OnGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                const char*, int32_t) {}
void OnDone(void*, wl_output*) {}
void OnScale(void*, wl_output*, int32_t) {}
const wl_output_listener kOutputListener = {OnGeometry, OnMode, OnDone, OnScale};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto* g = static_cast<Globals*>(data);
    const std::string_view i = interface;
    if (i == wl_seat_interface.name && !g->seat) {
        g->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (i == wl_output_interface.name && !g->output) {
        g->output =
            static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 2));
        wl_output_add_listener(g->output, &kOutputListener, g);
    } else if (i == zwp_virtual_keyboard_manager_v1_interface.name) {
        g->keyboards = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    } else if (i == zwlr_virtual_pointer_manager_v1_interface.name) {
        g->pointers = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    }
}
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

uint32_t NowMs() {
    using namespace std::chrono;
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// A key as the keymap has it: its code, and whether Shift gives its symbol.
struct Key {
    xkb_keycode_t code;
    bool shifted;
};

class Input {
  public:
    // Connects and makes the devices; a message on failure.
    std::string Connect() {
        display_ = wl_display_connect(nullptr);
        if (!display_)
            return "cannot connect to the Wayland display (WAYLAND_DISPLAY, XDG_RUNTIME_DIR)";
        wl_registry* registry = wl_display_get_registry(display_);
        wl_registry_add_listener(registry, &kRegistryListener, &g_);
        wl_display_roundtrip(display_);
        wl_display_roundtrip(display_); // the output's mode
        if (!g_.seat) return "the compositor offers no seat";
        if (!g_.keyboards) return "the compositor offers no zwp_virtual_keyboard_manager_v1";
        if (!g_.pointers) return "the compositor offers no zwlr_virtual_pointer_manager_v1";
        if (g_.width <= 0 || g_.height <= 0) return "the compositor's output has no mode";

        xkb_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        keymap_ =
            xkb_ ? xkb_keymap_new_from_names(xkb_, nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr;
        if (!keymap_) return "cannot compile the default XKB keymap";
        state_ = xkb_state_new(keymap_);
        char* text = xkb_keymap_get_as_string(keymap_, XKB_KEYMAP_FORMAT_TEXT_V1);
        const size_t size = std::strlen(text) + 1;
        const int fd = KeymapFile(text);
        std::free(text);
        if (fd < 0) return std::string("cannot pass the keymap: ") + std::strerror(errno);

        keyboard_ = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(g_.keyboards, g_.seat);
        zwp_virtual_keyboard_v1_keymap(keyboard_, kKeymapFormatXkbV1, fd, size);
        pointer_ = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(g_.pointers, g_.seat);
        const bool ok = wl_display_roundtrip(display_) >= 0;
        close(fd);
        return ok ? "" : "the compositor refused the virtual devices";
    }

    // Carries out one line of commands; "" or the reason it failed.
    std::string RunLine(const std::string& line) {
        size_t start = 0;
        for (;;) {
            const size_t end = line.find(';', start);
            const std::string command = line.substr(start, end - start);
            if (std::string e = Run(command); !e.empty()) return e;
            if (end == std::string::npos) break;
            start = end + 1;
        }
        // Answered once the compositor has handled everything sent.
        if (wl_display_roundtrip(display_) < 0) return "the connection to the compositor broke";
        return "";
    }

  private:
    // Carries out one command, sent but not yet confirmed; "" or the reason it failed.
    std::string Run(const std::string& command) {
        std::istringstream in(command);
        std::string verb;
        in >> verb;
        std::vector<std::string> args;
        for (std::string a; in >> a;)
            args.push_back(a);
        if (verb == "key") {
            if (args.empty()) return "key needs a key name";
            for (size_t i = 0; i < args.size(); ++i) {
                if (i > 0) std::this_thread::sleep_for(kKeyHold);
                if (std::string e = Chord(args[i], true); !e.empty()) return e;
                std::this_thread::sleep_for(kKeyHold);
                if (std::string e = Chord(args[i], false); !e.empty()) return e;
            }
        } else if (verb == "keydown" || verb == "keyup") {
            if (args.size() != 1) return verb + " needs one key name";
            if (std::string e = Chord(args[0], verb == "keydown"); !e.empty()) return e;
        } else if (verb == "type") {
            const size_t start = command.find("type") + 5;
            if (std::string e = Type(start < command.size() ? command.substr(start) : "");
                !e.empty())
                return e;
        } else if (verb == "move") {
            int x = 0, y = 0;
            if (args.size() != 2 || !ParseInt(args[0], x) || !ParseInt(args[1], y))
                return "move needs X Y";
            if (x < 0 || y < 0 || x >= g_.width || y >= g_.height)
                return "(" + args[0] + ", " + args[1] + ") is outside the output";
            zwlr_virtual_pointer_v1_motion_absolute(
                pointer_, NowMs(), static_cast<uint32_t>(x), static_cast<uint32_t>(y),
                static_cast<uint32_t>(g_.width), static_cast<uint32_t>(g_.height));
            zwlr_virtual_pointer_v1_frame(pointer_);
        } else if (verb == "down" || verb == "up" || verb == "click") {
            const MouseButton* b = nullptr;
            for (const MouseButton& c : kButtons)
                if (args.size() == 1 && args[0] == c.name) b = &c;
            if (!b) return verb + " needs a button: 1, 2 or 3";
            if (verb != "up") Button(b->code, kPressed);
            if (verb == "click") std::this_thread::sleep_for(kKeyHold);
            if (verb != "down") Button(b->code, kReleased);
        } else if (verb == "sleep") {
            double seconds = 0;
            if (args.size() != 1 || std::sscanf(args[0].c_str(), "%lf", &seconds) != 1 ||
                seconds < 0)
                return "sleep needs a number of seconds";
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        } else if (verb == "away") {
            if (std::string e = Away(); !e.empty()) return e;
        } else {
            return "unknown command '" + verb + "'";
        }
        wl_display_flush(display_);
        return "";
    }

    // A keyboard of another layout reports its (empty) modifiers, which makes it the seat's
    // keyboard, and goes.
    std::string Away() {
        const xkb_rule_names names = {nullptr, nullptr, "de", nullptr, nullptr};
        xkb_keymap* other = xkb_keymap_new_from_names(xkb_, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
        if (!other) return "cannot compile a second XKB keymap (layout de)";
        char* text = xkb_keymap_get_as_string(other, XKB_KEYMAP_FORMAT_TEXT_V1);
        xkb_keymap_unref(other);
        const int fd = KeymapFile(text);
        const size_t size = std::strlen(text) + 1;
        std::free(text);
        if (fd < 0) return std::string("cannot pass the keymap: ") + std::strerror(errno);
        zwp_virtual_keyboard_v1* keyboard =
            zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(g_.keyboards, g_.seat);
        zwp_virtual_keyboard_v1_keymap(keyboard, kKeymapFormatXkbV1, fd, size);
        zwp_virtual_keyboard_v1_modifiers(keyboard, 0, 0, 0, 0);
        zwp_virtual_keyboard_v1_destroy(keyboard);
        wl_display_flush(display_);
        close(fd);
        return "";
    }

    // A file holding the keymap's text with its final NUL, to pass to the compositor; or -1.
    static int KeymapFile(const char* text) {
        const size_t size = std::strlen(text) + 1;
        const int fd = memfd_create("wl_input-keymap", MFD_CLOEXEC);
        if (fd < 0) return -1;
        if (write(fd, text, size) != static_cast<ssize_t>(size)) {
            close(fd);
            return -1;
        }
        return fd;
    }

    static bool ParseInt(const std::string& s, int& out) {
        char* end = nullptr;
        const long v = std::strtol(s.c_str(), &end, 10);
        if (s.empty() || *end) return false;
        out = static_cast<int>(v);
        return true;
    }

    std::optional<Key> Find(xkb_keysym_t sym) const {
        // The plain level first: "1" is the digit key, not Shift with some other key.
        for (xkb_level_index_t level = 0; level < 2; ++level)
            for (xkb_keycode_t k = xkb_keymap_min_keycode(keymap_);
                 k <= xkb_keymap_max_keycode(keymap_); ++k) {
                const xkb_keysym_t* syms = nullptr;
                const int n = xkb_keymap_key_get_syms_by_level(keymap_, k, 0, level, &syms);
                for (int i = 0; i < n; ++i)
                    if (syms[i] == sym) return Key{k, level == 1};
            }
        return std::nullopt;
    }

    std::optional<Key> FindByName(const std::string& name) const {
        xkb_keysym_t sym = xkb_keysym_from_name(name.c_str(), XKB_KEYSYM_NO_FLAGS);
        if (sym == XKB_KEY_NoSymbol)
            sym = xkb_keysym_from_name(name.c_str(), XKB_KEYSYM_CASE_INSENSITIVE);
        if (sym == XKB_KEY_NoSymbol) return std::nullopt;
        return Find(sym);
    }

    void SendKey(xkb_keycode_t code, bool down) {
        zwp_virtual_keyboard_v1_key(keyboard_, NowMs(), code - kXkbKeycodeOffset,
                                    down ? kPressed : kReleased);
        // The compositor takes the modifier state from us, not from the keys.
        if (xkb_state_update_key(state_, code, down ? XKB_KEY_DOWN : XKB_KEY_UP) &
            XKB_STATE_MODS_EFFECTIVE) {
            zwp_virtual_keyboard_v1_modifiers(
                keyboard_, xkb_state_serialize_mods(state_, XKB_STATE_MODS_DEPRESSED),
                xkb_state_serialize_mods(state_, XKB_STATE_MODS_LATCHED),
                xkb_state_serialize_mods(state_, XKB_STATE_MODS_LOCKED),
                xkb_state_serialize_layout(state_, XKB_STATE_LAYOUT_EFFECTIVE));
        }
        wl_display_flush(display_);
    }

    // Presses (modifiers first) or releases (the key first) a key written as alt+F4.
    std::string Chord(const std::string& chord, bool down) {
        std::vector<Key> keys;
        size_t start = 0;
        for (;;) {
            const size_t plus = chord.find('+', start);
            // A lone "+" or a trailing one names the plus key itself.
            if (plus == std::string::npos || plus + 1 == chord.size()) {
                const std::string name = chord.substr(start);
                const std::optional<Key> k = FindByName(name);
                if (!k) return "no key gives '" + name + "' in the keymap";
                if (k->shifted) keys.push_back(*FindByName("Shift_L"));
                keys.push_back(*k);
                break;
            }
            const std::string prefix = chord.substr(start, plus - start);
            const Modifier* m = nullptr;
            for (const Modifier& c : kModifiers)
                if (prefix == c.prefix) m = &c;
            if (!m) return "unknown modifier '" + prefix + "' (shift, ctrl, alt, super)";
            keys.push_back(*FindByName(m->keysym));
            start = plus + 1;
        }
        if (down) {
            for (const Key& k : keys)
                SendKey(k.code, true);
        } else {
            for (auto k = keys.rbegin(); k != keys.rend(); ++k)
                SendKey(k->code, false);
        }
        return "";
    }

    std::string Type(const std::string& text) {
        for (size_t i = 0; i < text.size();) {
            // One UTF-8 sequence.
            const unsigned char c = static_cast<unsigned char>(text[i]);
            const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            uint32_t cp = length == 1 ? c : c & (0x7F >> length);
            for (int j = 1; j < length && i + j < text.size(); ++j)
                cp = (cp << 6) | (static_cast<unsigned char>(text[i + j]) & 0x3F);
            i += length;
            const std::optional<Key> k = Find(xkb_utf32_to_keysym(cp));
            if (!k) return "no key types U+" + std::to_string(cp) + " in the keymap";
            const std::optional<Key> shift = FindByName("Shift_L");
            if (k->shifted) SendKey(shift->code, true);
            SendKey(k->code, true);
            std::this_thread::sleep_for(kKeyHold);
            SendKey(k->code, false);
            if (k->shifted) SendKey(shift->code, false);
            std::this_thread::sleep_for(kKeyHold);
        }
        return "";
    }

    void Button(uint32_t code, uint32_t state) {
        zwlr_virtual_pointer_v1_button(pointer_, NowMs(), code, state);
        zwlr_virtual_pointer_v1_frame(pointer_);
        wl_display_flush(display_);
    }

    wl_display* display_ = nullptr;
    Globals g_;
    xkb_context* xkb_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* state_ = nullptr; // the modifiers our keys hold, sent with every change
    zwp_virtual_keyboard_v1* keyboard_ = nullptr;
    zwlr_virtual_pointer_v1* pointer_ = nullptr;
};

} // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        std::cerr << "usage: " << argv[0] << " (commands on standard input, one a line)\n";
        return 2;
    }
    Input input;
    if (std::string e = input.Connect(); !e.empty()) {
        std::cerr << "wl_input: " << e << "\n";
        return 1;
    }
    std::cout << "ready" << std::endl;
    for (std::string line; std::getline(std::cin, line);) {
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        const std::string e = input.RunLine(line);
        std::cout << (e.empty() ? "ok" : "error: " + e) << std::endl;
    }
    return 0;
}
