// SDL2 behind the seam of backend_sdl.h: the only place that talks to SDL's video,
// event, GL, mouse and message-box functions.
#include "backend_sdl.h"

#include <GL/gl.h>
#include <SDL.h>
#include <linux/input-event-codes.h>

#include <deque>
#include <map>
#include <string>
#include <utility>

#include "backend_sdl_gl_configs.h"
#include "backend_sdl_system_keyboard.h"
#include "key_characters.h"
#include "sdl_state.h"
#include "lumora/platform/win_types.h"

namespace platform::sdl {

BackendState g_backend;
VideoState g_video;

namespace {

void ApplyGlAttributes(const GlAttributes& gl) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, gl.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, gl.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, gl.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, gl.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, gl.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, gl.stencil);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_RED_SIZE, gl.accumRed);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_GREEN_SIZE, gl.accumGreen);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_BLUE_SIZE, gl.accumBlue);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_ALPHA_SIZE, gl.accumAlpha);
    SDL_GL_SetAttribute(SDL_GL_STEREO, gl.stereo ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, gl.doubleBuffer ? 1 : 0);
    // Fixed-function GL 1.1 programs need a compatibility context.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
}

// ---- key and character tables --------------------------------------------------------------

// A run of keys (by SDL key code or by scan code) whose virtual keys run in the same order.
template <typename Code> struct KeyRun {
    Code first, last;
    int firstVk;
};
// Letters and digits as Windows names them, by the layout's own letters and digits.
constexpr KeyRun<SDL_Keycode> KeyRanges[] = {
    {SDLK_a, SDLK_z, 'A'},
    {SDLK_0, SDLK_9, '0'},
    {SDLK_F1, SDLK_F12, VK_F1},
    {SDLK_KP_1, SDLK_KP_9, VK_NUMPAD1},
};

struct KeyName {
    SDL_Keycode sym;
    int vk;
};
constexpr KeyName KeyNames[] = {
    {SDLK_KP_0, VK_NUMPAD0},
    {SDLK_KP_MULTIPLY, VK_MULTIPLY},
    {SDLK_KP_PLUS, VK_ADD},
    {SDLK_KP_MINUS, VK_SUBTRACT},
    {SDLK_KP_PERIOD, VK_DECIMAL},
    {SDLK_KP_DIVIDE, VK_DIVIDE},
    {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_RETURN, VK_RETURN},
    {SDLK_SPACE, VK_SPACE},
    {SDLK_BACKSPACE, VK_BACK},
    {SDLK_TAB, VK_TAB},
    {SDLK_PAUSE, VK_PAUSE},
    {SDLK_CAPSLOCK, VK_CAPITAL},
    {SDLK_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDLK_SCROLLLOCK, VK_SCROLL},
    {SDLK_PRINTSCREEN, VK_SNAPSHOT},
    {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_END, VK_END},
    {SDLK_HOME, VK_HOME},
    {SDLK_LEFT, VK_LEFT},
    {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, VK_DOWN},
    {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},
    {SDLK_LSHIFT, VK_SHIFT},
    {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},
    {SDLK_RCTRL, VK_CONTROL},
    {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},
    {SDLK_LGUI, VK_LWIN},
    {SDLK_RGUI, VK_RWIN},
    {SDLK_APPLICATION, VK_APPS},
    {SDLK_SEMICOLON, VK_OEM_1},
    {SDLK_EQUALS, VK_OEM_PLUS},
    {SDLK_COMMA, VK_OEM_COMMA},
    {SDLK_MINUS, VK_OEM_MINUS},
    {SDLK_PERIOD, VK_OEM_PERIOD},
    {SDLK_SLASH, VK_OEM_2},
    {SDLK_BACKQUOTE, VK_OEM_3},
    {SDLK_LEFTBRACKET, VK_OEM_4},
    {SDLK_BACKSLASH, VK_OEM_5},
    {SDLK_RIGHTBRACKET, VK_OEM_6},
    {SDLK_QUOTE, VK_OEM_7},
    {SDLK_LESS, VK_OEM_102},
};

// Layouts without Latin letters: letters and digits by their place on the keyboard.
constexpr KeyRun<SDL_Scancode> ScancodeRanges[] = {
    {SDL_SCANCODE_A, SDL_SCANCODE_Z, 'A'},
    {SDL_SCANCODE_1, SDL_SCANCODE_9, '1'},
    {SDL_SCANCODE_0, SDL_SCANCODE_0, '0'},
};

// Virtual-key code of a key, 0 when it has none.
int VirtualKeyOf(const SDL_Keysym& key) {
    const auto inRun = [](const auto& run, auto code) {
        return code >= run.first && code <= run.last ? run.firstVk + (code - run.first) : 0;
    };
    for (const auto& r : KeyRanges)
        if (const int vk = inRun(r, key.sym)) return vk;
    for (const KeyName& k : KeyNames)
        if (key.sym == k.sym) return k.vk;
    for (const auto& r : ScancodeRanges)
        if (const int vk = inRun(r, key.scancode)) return vk;
    return 0;
}

// ---- cursors -----------------------------------------------------------------------------

struct CursorShape {
    LPCSTR idc; // the cursor's resource name
    SDL_SystemCursor shape;
};
// SDL has no up-arrow and no help shape; both show the arrow.
const CursorShape CursorTable[] = {
    {IDC_ARROW, SDL_SYSTEM_CURSOR_ARROW},       {IDC_IBEAM, SDL_SYSTEM_CURSOR_IBEAM},
    {IDC_WAIT, SDL_SYSTEM_CURSOR_WAIT},         {IDC_CROSS, SDL_SYSTEM_CURSOR_CROSSHAIR},
    {IDC_UPARROW, SDL_SYSTEM_CURSOR_ARROW},     {IDC_SIZE, SDL_SYSTEM_CURSOR_SIZEALL},
    {IDC_SIZENWSE, SDL_SYSTEM_CURSOR_SIZENWSE}, {IDC_SIZENESW, SDL_SYSTEM_CURSOR_SIZENESW},
    {IDC_SIZEWE, SDL_SYSTEM_CURSOR_SIZEWE},     {IDC_SIZENS, SDL_SYSTEM_CURSOR_SIZENS},
    {IDC_SIZEALL, SDL_SYSTEM_CURSOR_SIZEALL},   {IDC_NO, SDL_SYSTEM_CURSOR_NO},
    {IDC_HAND, SDL_SYSTEM_CURSOR_HAND},         {IDC_APPSTARTING, SDL_SYSTEM_CURSOR_WAITARROW},
    {IDC_HELP, SDL_SYSTEM_CURSOR_ARROW},
};

// ---- events --------------------------------------------------------------------------------

unsigned ButtonBits(Uint32 state) {
    unsigned bits = 0;
    if (state & SDL_BUTTON_LMASK) bits |= 1u;
    if (state & SDL_BUTTON_MMASK) bits |= 2u;
    if (state & SDL_BUTTON_RMASK) bits |= 4u;
    return bits;
}

void FillModifiers(BackendEvent& e, Uint16 mods) {
    e.shift = (mods & KMOD_SHIFT) != 0;
    e.ctrl = (mods & KMOD_CTRL) != 0;
    e.alt = (mods & KMOD_ALT) != 0;
    e.caps = (mods & KMOD_CAPS) != 0;
}

// ---- key state across focus changes -------------------------------------------------------

// Keys by SDL's scan code and by their Linux input code, which both display servers use.
struct SystemKeyName {
    SDL_Scancode scancode;
    int linuxCode;
};
constexpr SystemKeyName SystemKeyTable[] = {
    {SDL_SCANCODE_A, KEY_A},
    {SDL_SCANCODE_B, KEY_B},
    {SDL_SCANCODE_C, KEY_C},
    {SDL_SCANCODE_D, KEY_D},
    {SDL_SCANCODE_E, KEY_E},
    {SDL_SCANCODE_F, KEY_F},
    {SDL_SCANCODE_G, KEY_G},
    {SDL_SCANCODE_H, KEY_H},
    {SDL_SCANCODE_I, KEY_I},
    {SDL_SCANCODE_J, KEY_J},
    {SDL_SCANCODE_K, KEY_K},
    {SDL_SCANCODE_L, KEY_L},
    {SDL_SCANCODE_M, KEY_M},
    {SDL_SCANCODE_N, KEY_N},
    {SDL_SCANCODE_O, KEY_O},
    {SDL_SCANCODE_P, KEY_P},
    {SDL_SCANCODE_Q, KEY_Q},
    {SDL_SCANCODE_R, KEY_R},
    {SDL_SCANCODE_S, KEY_S},
    {SDL_SCANCODE_T, KEY_T},
    {SDL_SCANCODE_U, KEY_U},
    {SDL_SCANCODE_V, KEY_V},
    {SDL_SCANCODE_W, KEY_W},
    {SDL_SCANCODE_X, KEY_X},
    {SDL_SCANCODE_Y, KEY_Y},
    {SDL_SCANCODE_Z, KEY_Z},
    {SDL_SCANCODE_1, KEY_1},
    {SDL_SCANCODE_2, KEY_2},
    {SDL_SCANCODE_3, KEY_3},
    {SDL_SCANCODE_4, KEY_4},
    {SDL_SCANCODE_5, KEY_5},
    {SDL_SCANCODE_6, KEY_6},
    {SDL_SCANCODE_7, KEY_7},
    {SDL_SCANCODE_8, KEY_8},
    {SDL_SCANCODE_9, KEY_9},
    {SDL_SCANCODE_0, KEY_0},
    {SDL_SCANCODE_RETURN, KEY_ENTER},
    {SDL_SCANCODE_ESCAPE, KEY_ESC},
    {SDL_SCANCODE_BACKSPACE, KEY_BACKSPACE},
    {SDL_SCANCODE_TAB, KEY_TAB},
    {SDL_SCANCODE_SPACE, KEY_SPACE},
    {SDL_SCANCODE_MINUS, KEY_MINUS},
    {SDL_SCANCODE_EQUALS, KEY_EQUAL},
    {SDL_SCANCODE_LEFTBRACKET, KEY_LEFTBRACE},
    {SDL_SCANCODE_RIGHTBRACKET, KEY_RIGHTBRACE},
    {SDL_SCANCODE_BACKSLASH, KEY_BACKSLASH},
    {SDL_SCANCODE_SEMICOLON, KEY_SEMICOLON},
    {SDL_SCANCODE_APOSTROPHE, KEY_APOSTROPHE},
    {SDL_SCANCODE_GRAVE, KEY_GRAVE},
    {SDL_SCANCODE_COMMA, KEY_COMMA},
    {SDL_SCANCODE_PERIOD, KEY_DOT},
    {SDL_SCANCODE_SLASH, KEY_SLASH},
    {SDL_SCANCODE_CAPSLOCK, KEY_CAPSLOCK},
    {SDL_SCANCODE_F1, KEY_F1},
    {SDL_SCANCODE_F2, KEY_F2},
    {SDL_SCANCODE_F3, KEY_F3},
    {SDL_SCANCODE_F4, KEY_F4},
    {SDL_SCANCODE_F5, KEY_F5},
    {SDL_SCANCODE_F6, KEY_F6},
    {SDL_SCANCODE_F7, KEY_F7},
    {SDL_SCANCODE_F8, KEY_F8},
    {SDL_SCANCODE_F9, KEY_F9},
    {SDL_SCANCODE_F10, KEY_F10},
    {SDL_SCANCODE_F11, KEY_F11},
    {SDL_SCANCODE_F12, KEY_F12},
    {SDL_SCANCODE_PRINTSCREEN, KEY_SYSRQ},
    {SDL_SCANCODE_SCROLLLOCK, KEY_SCROLLLOCK},
    {SDL_SCANCODE_PAUSE, KEY_PAUSE},
    {SDL_SCANCODE_INSERT, KEY_INSERT},
    {SDL_SCANCODE_HOME, KEY_HOME},
    {SDL_SCANCODE_PAGEUP, KEY_PAGEUP},
    {SDL_SCANCODE_DELETE, KEY_DELETE},
    {SDL_SCANCODE_END, KEY_END},
    {SDL_SCANCODE_PAGEDOWN, KEY_PAGEDOWN},
    {SDL_SCANCODE_RIGHT, KEY_RIGHT},
    {SDL_SCANCODE_LEFT, KEY_LEFT},
    {SDL_SCANCODE_DOWN, KEY_DOWN},
    {SDL_SCANCODE_UP, KEY_UP},
    {SDL_SCANCODE_NUMLOCKCLEAR, KEY_NUMLOCK},
    {SDL_SCANCODE_KP_DIVIDE, KEY_KPSLASH},
    {SDL_SCANCODE_KP_MULTIPLY, KEY_KPASTERISK},
    {SDL_SCANCODE_KP_MINUS, KEY_KPMINUS},
    {SDL_SCANCODE_KP_PLUS, KEY_KPPLUS},
    {SDL_SCANCODE_KP_ENTER, KEY_KPENTER},
    {SDL_SCANCODE_KP_1, KEY_KP1},
    {SDL_SCANCODE_KP_2, KEY_KP2},
    {SDL_SCANCODE_KP_3, KEY_KP3},
    {SDL_SCANCODE_KP_4, KEY_KP4},
    {SDL_SCANCODE_KP_5, KEY_KP5},
    {SDL_SCANCODE_KP_6, KEY_KP6},
    {SDL_SCANCODE_KP_7, KEY_KP7},
    {SDL_SCANCODE_KP_8, KEY_KP8},
    {SDL_SCANCODE_KP_9, KEY_KP9},
    {SDL_SCANCODE_KP_0, KEY_KP0},
    {SDL_SCANCODE_KP_PERIOD, KEY_KPDOT},
    {SDL_SCANCODE_NONUSBACKSLASH, KEY_102ND},
    {SDL_SCANCODE_APPLICATION, KEY_COMPOSE},
    {SDL_SCANCODE_LCTRL, KEY_LEFTCTRL},
    {SDL_SCANCODE_LSHIFT, KEY_LEFTSHIFT},
    {SDL_SCANCODE_LALT, KEY_LEFTALT},
    {SDL_SCANCODE_LGUI, KEY_LEFTMETA},
    {SDL_SCANCODE_RCTRL, KEY_RIGHTCTRL},
    {SDL_SCANCODE_RSHIFT, KEY_RIGHTSHIFT},
    {SDL_SCANCODE_RALT, KEY_RIGHTALT},
    {SDL_SCANCODE_RGUI, KEY_RIGHTMETA},
};

int LinuxCodeOf(int scancode) {
    for (const SystemKeyName& k : SystemKeyTable)
        if (k.scancode == scancode) return k.linuxCode;
    return -1;
}

// Whether the system's keyboard holds a key down now.
enum class SystemKeyState { Down, Up, Unknown };

SystemKeyState SystemKey(SDL_Window* window, int scancode) {
    const int linuxCode = LinuxCodeOf(scancode);
    if (linuxCode < 0 || linuxCode >= SystemKeyCount) return SystemKeyState::Unknown;
    SystemKeys held;
    // Only a display server can say; SDL's offscreen and dummy drivers have no keyboard.
    if (!WaylandHeldKeys(held) && !X11HeldKeys(window, held)) return SystemKeyState::Unknown;
    return held.test(static_cast<size_t>(linuxCode)) ? SystemKeyState::Down : SystemKeyState::Up;
}

// SDL releases every held key just before it reports that a window lost the keyboard focus:
// those are the releases that run up to the focus loss of the same window. But a real
// release may run up to it too (a key typed just before the focus went, in the same batch
// of events), and such a release is the program's. Under X11 a real release comes right
// after the X server's own release of the key; under Wayland the compositor's keyboard
// still holds a key SDL let go. Elsewhere every release that runs up to a focus loss counts
// as SDL's.
bool ReleasedByFocusLoss(const SDL_Event& release, int x11KeyReleased) {
    constexpr int Lookahead = 64;
    SDL_Event ahead[Lookahead];
    const int n = SDL_PeepEvents(ahead, Lookahead, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    bool beforeFocusLoss = false;
    for (int i = 0; i < n; ++i) {
        if (ahead[i].type == SDL_KEYUP && ahead[i].key.windowID == release.key.windowID) continue;
        beforeFocusLoss = ahead[i].type == SDL_WINDOWEVENT &&
                          ahead[i].window.event == SDL_WINDOWEVENT_FOCUS_LOST &&
                          ahead[i].window.windowID == release.key.windowID;
        break;
    }
    if (!beforeFocusLoss) return false;
    const int scancode = release.key.keysym.scancode;
    if (g_video.x11Events) return x11KeyReleased < 0 || x11KeyReleased != LinuxCodeOf(scancode);
    return SystemKey(SDL_GetWindowFromID(release.key.windowID), scancode) != SystemKeyState::Up;
}

// While the keyboard is with one of our windows, the forgotten keys that the system no
// longer holds are released, to that window.
void ReleaseForgottenKeys() {
    SDL_Window* focus = g_backend.forgottenKeys.empty() ? nullptr : SDL_GetKeyboardFocus();
    if (!focus) return;
    for (auto it = g_backend.forgottenKeys.begin(); it != g_backend.forgottenKeys.end();) {
        if (SystemKey(focus, it->first) != SystemKeyState::Up) {
            ++it;
            continue;
        }
        BackendEvent up;
        up.kind = BackendEvent::KeyUp;
        up.windowId = SDL_GetWindowID(focus);
        up.scancode = it->first;
        up.vk = it->second;
        g_backend.madeReleases.push_back(up);
        it = g_backend.forgottenKeys.erase(it);
    }
}

bool Translate(const SDL_Event& in, BackendEvent& out) {
    out = BackendEvent{};
    if (in.type == SDL_SYSWMEVENT) {
        g_backend.x11KeyReleased = X11KeyReleased(in.syswm.msg);
        return false;
    }
    const int x11KeyReleased = std::exchange(g_backend.x11KeyReleased, -1);
    switch (in.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        out.kind = in.type == SDL_KEYDOWN ? BackendEvent::KeyDown : BackendEvent::KeyUp;
        out.windowId = in.key.windowID;
        out.vk = VirtualKeyOf(in.key.keysym);
        out.scancode = static_cast<int>(in.key.keysym.scancode);
        out.repeat = in.key.repeat != 0;
        FillModifiers(out, in.key.keysym.mod);
        if (out.vk == 0) return false;
        if (in.type == SDL_KEYUP && ReleasedByFocusLoss(in, x11KeyReleased)) {
            g_backend.forgottenKeys[out.scancode] = out.vk;
            return false;
        }
        // SDL counts the key again (pressed anew, or really released).
        g_backend.forgottenKeys.erase(out.scancode);
        return true;
    case SDL_MOUSEMOTION:
        out.kind = BackendEvent::MouseMove;
        out.windowId = in.motion.windowID;
        out.x = in.motion.x;
        out.y = in.motion.y;
        out.buttons = ButtonBits(in.motion.state);
        FillModifiers(out, static_cast<Uint16>(SDL_GetModState()));
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        out.kind = in.type == SDL_MOUSEBUTTONDOWN ? BackendEvent::MouseDown : BackendEvent::MouseUp;
        out.windowId = in.button.windowID;
        out.x = in.button.x;
        out.y = in.button.y;
        out.button = in.button.button == SDL_BUTTON_LEFT     ? 1
                     : in.button.button == SDL_BUTTON_MIDDLE ? 2
                     : in.button.button == SDL_BUTTON_RIGHT  ? 3
                                                             : 0;
        out.buttons = ButtonBits(SDL_GetMouseState(nullptr, nullptr));
        // The state SDL reports may lag the event being translated; make it agree.
        const unsigned bit = out.button == 1   ? 1u
                             : out.button == 2 ? 2u
                             : out.button == 3 ? 4u
                                               : 0u;
        if (out.kind == BackendEvent::MouseDown)
            out.buttons |= bit;
        else
            out.buttons &= ~bit;
        FillModifiers(out, static_cast<Uint16>(SDL_GetModState()));
        return out.button != 0;
    }
    case SDL_MOUSEWHEEL:
        out.kind = BackendEvent::MouseWheel;
        out.windowId = in.wheel.windowID;
        out.wheel = in.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -in.wheel.y : in.wheel.y;
        SDL_GetMouseState(&out.x, &out.y);
        out.buttons = ButtonBits(SDL_GetMouseState(nullptr, nullptr));
        FillModifiers(out, static_cast<Uint16>(SDL_GetModState()));
        return out.wheel != 0;
    case SDL_WINDOWEVENT:
        out.windowId = in.window.windowID;
        switch (in.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            out.kind = BackendEvent::WindowClose;
            return true;
        case SDL_WINDOWEVENT_EXPOSED:
            out.kind = BackendEvent::WindowExposed;
            return true;
        case SDL_WINDOWEVENT_MOVED:
            out.kind = BackendEvent::WindowMoved;
            return true;
        case SDL_WINDOWEVENT_ENTER:
            out.kind = BackendEvent::WindowEnter;
            return true;
        case SDL_WINDOWEVENT_LEAVE:
            out.kind = BackendEvent::WindowLeave;
            return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.kind = BackendEvent::FocusGained;
            return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            out.kind = BackendEvent::FocusLost;
            return true;
        default:
            return false;
        }
    case SDL_QUIT:
        out.kind = BackendEvent::Quit;
        return true;
    default:
        return false;
    }
}

// ---- opaque windows -------------------------------------------------------------------------

// Whether what a window shows ignores the frame's alpha channel. A compositor blends a
// window whose pixels carry alpha over what lies behind it: the program's frame (this
// library asks for alpha bits and clears the sky with alpha 0) would let the desktop show
// through. SDL marks its EGL surfaces opaque where EGL can (EGL_EXT_present_opaque); where
// it cannot, or under X with a visual that has alpha, the swap makes the alpha 1 first.
bool PresentsOpaque() {
    GLint alphaBits = 0;
    glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
    if (alphaBits == 0) return true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)
        return true; // nothing is composited: programs and tests read the frame back as drawn
    return SDL_strcmp(driver, "wayland") == 0 && CurrentEglSurfacePresentsOpaque();
}

// Sets the back buffer's alpha to 1 and puts back every piece of GL state it touches, so
// that the program's own drawing and its next frame are as they would be without it.
void MakeAlphaOpaque() {
    GLboolean mask[4];
    GLfloat clear[4];
    GLint drawBuffer = GL_BACK;
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDrawBuffer(GL_BACK);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    glColorMask(mask[0], mask[1], mask[2], mask[3]);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    glDrawBuffer(static_cast<GLenum>(drawBuffer));
}

} // namespace

bool EnsureVideo() {
    if (g_video.started) return true;
    if (g_video.failed) return false;
    // A close box or a quit request reaches each window as its own close; SDL must not
    // turn the last window's close into a second, global quit.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The desktop is not switched into another mode for a full-screen window.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // A driver asked for by name (the offscreen one, in tests and tools) is used as it is.
    // Otherwise only a real display will do: SDL would otherwise fall back to drawing
    // offscreen, and a program without a display would run unseen forever.
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    if (requested && *requested) {
        g_video.started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (!g_video.started) g_video.error = SDL_GetError();
    } else {
        g_video.error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        const char* const drivers[][2] = {{"x11", "DISPLAY"}, {"wayland", "WAYLAND_DISPLAY"}};
        for (const auto& d : drivers) {
            const char* display = SDL_getenv(d[1]);
            if (!display || !*display) continue;
            SDL_SetHint(SDL_HINT_VIDEODRIVER, d[0]);
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
                g_video.started = true;
                break;
            }
            g_video.error = std::string(d[1]) + "=" + display + ": " + SDL_GetError();
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
    }
    g_video.failed = !g_video.started;
    // Under X a box's picture goes to its window as it is: SDL would otherwise start a GL
    // renderer for the window's surface, making the window a second time and taking longer
    // than the box itself before the program's first frame. (Other drivers may have no
    // other way to show a surface.)
    const char* driver = g_video.started ? SDL_GetCurrentVideoDriver() : nullptr;
    const bool x11 = driver && SDL_strcmp(driver, "x11") == 0;
    if (x11) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Under X the X events themselves tell a typed key release from SDL's own.
    if (x11) SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    g_video.x11Events = x11;
    // The GL library stays loaded for the whole run: SDL would otherwise load and unload
    // the driver with every GL window, format probes included.
    if (g_video.started) SDL_GL_LoadLibrary(nullptr);
    // After the GL library, whose loading sets Xlib's error handler for a while and then
    // puts back the one it found.
    if (x11) TolerateLateWakeups();
    return g_video.started;
}

bool VideoStarted() {
    return g_video.started;
}

bool VideoShowsWindows() {
    if (!EnsureVideo()) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && SDL_strcmp(driver, "offscreen") != 0 && SDL_strcmp(driver, "dummy") != 0;
}

std::string SystemError() {
    if (!g_video.started && g_video.failed) return g_video.error;
    const char* e = SDL_GetError();
    return e && *e ? e : "no reason given";
}

bool DesktopSize(int& width, int& height) {
    if (!EnsureVideo()) return false;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
    width = mode.w;
    height = mode.h;
    return true;
}

uint32_t CreateTopLevel(const std::string& titleUtf8, int x, int y, int width, int height,
                        bool borderless, const GlAttributes& gl) {
    if (!EnsureVideo()) return 0;
    ApplyGlAttributes(gl);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (borderless) flags |= SDL_WINDOW_BORDERLESS;
    SDL_Window* w = SDL_CreateWindow(titleUtf8.c_str(), x, y, width > 0 ? width : 1,
                                     height > 0 ? height : 1, flags);
    if (w) WatchWaylandKeyboard(w);
    return w ? SDL_GetWindowID(w) : 0;
}

void DestroyTopLevel(uint32_t id) {
    if (SDL_Window* w = SDL_GetWindowFromID(id)) DestroySdlWindow(w);
}

void ShowTopLevel(uint32_t id, bool show) {
    SDL_Window* w = SDL_GetWindowFromID(id);
    if (!w) return;
    if (show)
        SDL_ShowWindow(w);
    else
        SDL_HideWindow(w);
}

void SetTopLevelTitle(uint32_t id, const std::string& titleUtf8) {
    if (SDL_Window* w = SDL_GetWindowFromID(id)) SDL_SetWindowTitle(w, titleUtf8.c_str());
}

void SetTopLevelBounds(uint32_t id, int x, int y, int width, int height) {
    SDL_Window* w = SDL_GetWindowFromID(id);
    if (!w) return;
    SDL_SetWindowPosition(w, x, y);
    SDL_SetWindowSize(w, width > 0 ? width : 1, height > 0 ? height : 1);
}

bool TopLevelPosition(uint32_t id, int& x, int& y) {
    SDL_Window* w = SDL_GetWindowFromID(id);
    if (!w) return false;
    SDL_GetWindowPosition(w, &x, &y);
    return true;
}

bool FrameExtents(uint32_t id, int& left, int& top, int& right, int& bottom) {
    left = top = right = bottom = 0;
    SDL_Window* w = SDL_GetWindowFromID(id);
    if (!w || SDL_GetWindowBordersSize(w, &top, &left, &bottom, &right) != 0) return false;
    return left > 0 || top > 0 || right > 0 || bottom > 0;
}

bool ProbeGlAttributes(const GlAttributes& gl) {
    if (!EnsureVideo()) return false;
    ApplyGlAttributes(gl);
    SDL_Window* w = SDL_CreateWindow("probe", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!w) return false;
    WatchWaylandKeyboard(w);
    DestroySdlWindow(w);
    return true;
}

void* CreateGlContext(uint32_t windowId, const GlAttributes& gl) {
    SDL_Window* w = SDL_GetWindowFromID(windowId);
    if (!w) return nullptr;
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previous = SDL_GL_GetCurrentContext();
    ApplyGlAttributes(gl);
    SDL_GLContext context = SDL_GL_CreateContext(w);
    const std::string failure = context ? "" : SDL_GetError();
    // Creating a context does not make it current; the caller's stays.
    if (previous && previousWindow)
        SDL_GL_MakeCurrent(previousWindow, previous);
    else
        SDL_GL_MakeCurrent(w, nullptr);
    if (!context) SDL_SetError("%s", failure.c_str());
    return context;
}

bool MakeGlCurrent(uint32_t windowId, void* context) {
    if (!context) {
        SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr);
        return true;
    }
    SDL_Window* w = SDL_GetWindowFromID(windowId);
    if (!w) return false;
    return SDL_GL_MakeCurrent(w, static_cast<SDL_GLContext>(context)) == 0;
}

void DeleteGlContext(void* context) {
    if (context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
}

void* CurrentGlContext() {
    return g_video.started ? SDL_GL_GetCurrentContext() : nullptr;
}

void SwapGlWindow(uint32_t windowId) {
    SDL_Window* w = SDL_GetWindowFromID(windowId);
    if (!w) return;
    // The offscreen driver draws into a pbuffer, whose swap flushes nothing: Mesa would
    // pile up every frame's commands for ever. Finishing the frame here is what a swap to
    // a screen does anyway.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && SDL_strcmp(driver, "offscreen") == 0 && SDL_GL_GetCurrentContext()) glFinish();
    if (SDL_GL_GetCurrentWindow() == w && !PresentsOpaque()) MakeAlphaOpaque();
    SDL_GL_SwapWindow(w);
}

void ResetBackend() {
    if (g_video.started) SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    g_backend = BackendState{};
}

bool PollEvent(BackendEvent& event) {
    if (!g_video.started) return false;
    ReleaseForgottenKeys();
    if (!g_backend.madeReleases.empty()) {
        event = g_backend.madeReleases.front();
        g_backend.madeReleases.pop_front();
        return true;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (Translate(e, event)) return true;
    }
    return false;
}

void WaitForEvent(int timeoutMs) {
    if (!g_video.started) {
        SDL_Delay(static_cast<Uint32>(timeoutMs));
        return;
    }
    SDL_PumpEvents();
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return;
    SDL_WaitEventTimeout(nullptr, timeoutMs);
}

int CharacterForKeyNow(int vk) {
    const SDL_Keymod mods = g_video.started ? SDL_GetModState() : KMOD_NONE;
    return CharacterForKey(vk, (mods & KMOD_SHIFT) != 0, (mods & KMOD_CAPS) != 0,
                           (mods & KMOD_CTRL) != 0);
}

void CaptureMouse(bool on) {
    if (g_video.started) SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
}

bool GlobalMousePosition(int& x, int& y) {
    if (!g_video.started) return false;
    SDL_GetGlobalMouseState(&x, &y);
    return true;
}

void WarpMouseGlobal(int x, int y) {
    if (g_video.started) SDL_WarpMouseGlobal(x, y);
}

uint32_t KeyboardFocusWindow() {
    if (!g_video.started) return 0;
    SDL_Window* w = SDL_GetKeyboardFocus();
    return w ? SDL_GetWindowID(w) : 0;
}

void* CreateSystemCursor(uintptr_t idcKind) {
    if (!g_video.started) return nullptr;
    SDL_SystemCursor shape = SDL_SYSTEM_CURSOR_ARROW;
    for (const CursorShape& c : CursorTable)
        if (reinterpret_cast<uintptr_t>(c.idc) == idcKind) shape = c.shape;
    return SDL_CreateSystemCursor(shape);
}

void* CreateColorCursor(const uint32_t* argb, int width, int height, int hotX, int hotY) {
    if (!g_video.started || !argb || width <= 0 || height <= 0) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb), width, height,
                                                        32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_Cursor* c = SDL_CreateColorCursor(s, hotX, hotY);
    SDL_FreeSurface(s);
    return c;
}

void ApplyCursor(void* cursor) {
    if (g_video.started && cursor) SDL_SetCursor(static_cast<SDL_Cursor*>(cursor));
}

void FreeCursor(void* cursor) {
    if (cursor) SDL_FreeCursor(static_cast<SDL_Cursor*>(cursor));
}

void SetWindowIcon(uint32_t windowId, const uint32_t* argb, int width, int height) {
    SDL_Window* w = SDL_GetWindowFromID(windowId);
    if (!w || !argb || width <= 0 || height <= 0) return;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb), width, height,
                                                        32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return;
    SDL_SetWindowIcon(w, s);
    SDL_FreeSurface(s);
}

uint32_t CreatePictureWindow(const std::string& titleUtf8, int width, int height) {
    if (!EnsureVideo()) return 0;
    // A dialog gets a dialog's frame and placement from the window manager.
    SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE, "_NET_WM_WINDOW_TYPE_DIALOG");
    SDL_Window* w = SDL_CreateWindow(titleUtf8.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_HIDDEN);
    SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE, nullptr);
    if (w) WatchWaylandKeyboard(w);
    return w ? SDL_GetWindowID(w) : 0;
}

bool PresentPicture(uint32_t id, const uint32_t* pixels, int width, int height) {
    SDL_Window* w = SDL_GetWindowFromID(id);
    if (!w || !pixels || width <= 0 || height <= 0) return false;
    SDL_Surface* target = SDL_GetWindowSurface(w);
    if (!target) return false;
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(pixels), width, height, 32, width * 4, SDL_PIXELFORMAT_RGB888);
    if (!picture) return false;
    const bool blitted = SDL_BlitSurface(picture, nullptr, target, nullptr) == 0;
    SDL_FreeSurface(picture);
    return blitted && SDL_UpdateWindowSurface(w) == 0;
}

void ShowAndFocus(uint32_t id) {
    SDL_Window* w = SDL_GetWindowFromID(id);
    if (!w) return;
    SDL_ShowWindow(w);
    SDL_RaiseWindow(w);
    // Without a window manager no one else hands the keyboard to a window that is already
    // shown (a program's window when its box goes).
    SDL_SetWindowInputFocus(w);
}

} // namespace platform::sdl
