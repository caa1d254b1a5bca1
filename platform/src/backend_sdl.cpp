// SDL2 behind the seam of backend_sdl.h: the only place that talks to SDL's video,
// event, GL, mouse and message-box functions.
#include "backend_sdl.h"

#include <GL/gl.h>
#include <SDL.h>

#include <string>

#include "lumora/platform/win_types.h"

namespace platform::sdl {

namespace {

bool g_videoStarted = false; // SDL video is up; set once by EnsureVideo
bool g_videoFailed = false;  // SDL video could not start; later calls do not retry
std::string g_videoError;    // why it could not, in SDL's words or ours; set by EnsureVideo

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

struct KeyCharacters {
    int vk;
    char plain, shifted;
};
// Characters of the keys other than letters, as a US keyboard types them.
constexpr KeyCharacters CharacterTable[] = {
    {'0', '0', ')'},          {'1', '1', '!'},           {'2', '2', '@'},
    {'3', '3', '#'},          {'4', '4', '$'},           {'5', '5', '%'},
    {'6', '6', '^'},          {'7', '7', '&'},           {'8', '8', '*'},
    {'9', '9', '('},          {VK_NUMPAD0, '0', '0'},    {VK_NUMPAD1, '1', '1'},
    {VK_NUMPAD2, '2', '2'},   {VK_NUMPAD3, '3', '3'},    {VK_NUMPAD4, '4', '4'},
    {VK_NUMPAD5, '5', '5'},   {VK_NUMPAD6, '6', '6'},    {VK_NUMPAD7, '7', '7'},
    {VK_NUMPAD8, '8', '8'},   {VK_NUMPAD9, '9', '9'},    {VK_MULTIPLY, '*', '*'},
    {VK_ADD, '+', '+'},       {VK_SUBTRACT, '-', '-'},   {VK_DECIMAL, '.', '.'},
    {VK_DIVIDE, '/', '/'},    {VK_SPACE, ' ', ' '},      {VK_RETURN, '\r', '\r'},
    {VK_BACK, '\b', '\b'},    {VK_TAB, '\t', '\t'},      {VK_ESCAPE, 0x1B, 0x1B},
    {VK_OEM_1, ';', ':'},     {VK_OEM_PLUS, '=', '+'},   {VK_OEM_COMMA, ',', '<'},
    {VK_OEM_MINUS, '-', '_'}, {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},
    {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},      {VK_OEM_5, '\\', '|'},
    {VK_OEM_6, ']', '}'},     {VK_OEM_7, '\'', '"'},
};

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

// SDL releases every held key just before it reports that a window lost the keyboard focus.
// Those releases never happened: the keys stay down for the program until they really come
// up in its window, as on Windows. They are the releases that run up to that focus loss.
bool ReleasedByFocusLoss(const SDL_Event& release) {
    constexpr int Lookahead = 64;
    SDL_Event ahead[Lookahead];
    const int n = SDL_PeepEvents(ahead, Lookahead, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    for (int i = 0; i < n; ++i) {
        if (ahead[i].type == SDL_KEYUP && ahead[i].key.windowID == release.key.windowID) continue;
        return ahead[i].type == SDL_WINDOWEVENT &&
               ahead[i].window.event == SDL_WINDOWEVENT_FOCUS_LOST &&
               ahead[i].window.windowID == release.key.windowID;
    }
    return false;
}

bool Translate(const SDL_Event& in, BackendEvent& out) {
    out = BackendEvent{};
    switch (in.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        out.kind = in.type == SDL_KEYDOWN ? BackendEvent::KeyDown : BackendEvent::KeyUp;
        out.windowId = in.key.windowID;
        out.vk = VirtualKeyOf(in.key.keysym);
        out.scancode = static_cast<int>(in.key.keysym.scancode);
        out.repeat = in.key.repeat != 0;
        FillModifiers(out, in.key.keysym.mod);
        if (in.type == SDL_KEYUP && ReleasedByFocusLoss(in)) return false;
        return out.vk != 0;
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

} // namespace

bool EnsureVideo() {
    if (g_videoStarted) return true;
    if (g_videoFailed) return false;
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
        g_videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (!g_videoStarted) g_videoError = SDL_GetError();
    } else {
        g_videoError = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        const char* const drivers[][2] = {{"x11", "DISPLAY"}, {"wayland", "WAYLAND_DISPLAY"}};
        for (const auto& d : drivers) {
            const char* display = SDL_getenv(d[1]);
            if (!display || !*display) continue;
            SDL_SetHint(SDL_HINT_VIDEODRIVER, d[0]);
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
                g_videoStarted = true;
                break;
            }
            g_videoError = std::string(d[1]) + "=" + display + ": " + SDL_GetError();
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
    }
    g_videoFailed = !g_videoStarted;
    // Under X a box's picture goes to its window as it is: SDL would otherwise start a GL
    // renderer for the window's surface, making the window a second time and taking longer
    // than the box itself before the program's first frame. (Other drivers may have no
    // other way to show a surface.)
    const char* driver = g_videoStarted ? SDL_GetCurrentVideoDriver() : nullptr;
    const bool x11 = driver && SDL_strcmp(driver, "x11") == 0;
    if (x11) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The GL library stays loaded for the whole run: SDL would otherwise load and unload
    // the driver with every GL window, format probes included.
    if (g_videoStarted) SDL_GL_LoadLibrary(nullptr);
    // After the GL library, whose loading sets Xlib's error handler for a while and then
    // puts back the one it found.
    if (x11) TolerateLateWakeups();
    return g_videoStarted;
}

bool VideoStarted() {
    return g_videoStarted;
}

bool VideoShowsWindows() {
    if (!EnsureVideo()) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && SDL_strcmp(driver, "offscreen") != 0 && SDL_strcmp(driver, "dummy") != 0;
}

std::string SystemError() {
    if (!g_videoStarted && g_videoFailed) return g_videoError;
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
    return w ? SDL_GetWindowID(w) : 0;
}

void DestroyTopLevel(uint32_t id) {
    if (SDL_Window* w = SDL_GetWindowFromID(id)) SDL_DestroyWindow(w);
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
    SDL_DestroyWindow(w);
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
    return g_videoStarted ? SDL_GL_GetCurrentContext() : nullptr;
}

void SwapGlWindow(uint32_t windowId) {
    SDL_Window* w = SDL_GetWindowFromID(windowId);
    if (!w) return;
    // The offscreen driver draws into a pbuffer, whose swap flushes nothing: Mesa would
    // pile up every frame's commands for ever. Finishing the frame here is what a swap to
    // a screen does anyway.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && SDL_strcmp(driver, "offscreen") == 0 && SDL_GL_GetCurrentContext()) glFinish();
    SDL_GL_SwapWindow(w);
}

bool PollEvent(BackendEvent& event) {
    if (!g_videoStarted) return false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (Translate(e, event)) return true;
    }
    return false;
}

void WaitForEvent(int timeoutMs) {
    if (!g_videoStarted) {
        SDL_Delay(static_cast<Uint32>(timeoutMs));
        return;
    }
    SDL_PumpEvents();
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return;
    SDL_WaitEventTimeout(nullptr, timeoutMs);
}

int CharacterForKey(int vk, bool shift, bool caps, bool ctrl) {
    constexpr int FirstControlCharacter = 1; // Ctrl+A
    if (vk >= 'A' && vk <= 'Z') {
        if (ctrl) return FirstControlCharacter + (vk - 'A');
        return (shift != caps) ? vk : vk + ('a' - 'A');
    }
    if (ctrl) return 0;
    for (const KeyCharacters& k : CharacterTable)
        if (k.vk == vk) return static_cast<unsigned char>(shift ? k.shifted : k.plain);
    return 0;
}

int CharacterForKeyNow(int vk) {
    const SDL_Keymod mods = g_videoStarted ? SDL_GetModState() : KMOD_NONE;
    return CharacterForKey(vk, (mods & KMOD_SHIFT) != 0, (mods & KMOD_CAPS) != 0,
                           (mods & KMOD_CTRL) != 0);
}

void CaptureMouse(bool on) {
    if (g_videoStarted) SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
}

bool GlobalMousePosition(int& x, int& y) {
    if (!g_videoStarted) return false;
    SDL_GetGlobalMouseState(&x, &y);
    return true;
}

void WarpMouseGlobal(int x, int y) {
    if (g_videoStarted) SDL_WarpMouseGlobal(x, y);
}

uint32_t KeyboardFocusWindow() {
    if (!g_videoStarted) return 0;
    SDL_Window* w = SDL_GetKeyboardFocus();
    return w ? SDL_GetWindowID(w) : 0;
}

void* CreateSystemCursor(uintptr_t idcKind) {
    if (!g_videoStarted) return nullptr;
    SDL_SystemCursor shape = SDL_SYSTEM_CURSOR_ARROW;
    for (const CursorShape& c : CursorTable)
        if (reinterpret_cast<uintptr_t>(c.idc) == idcKind) shape = c.shape;
    return SDL_CreateSystemCursor(shape);
}

void* CreateColorCursor(const uint32_t* argb, int width, int height, int hotX, int hotY) {
    if (!g_videoStarted || !argb || width <= 0 || height <= 0) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb), width, height,
                                                        32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_Cursor* c = SDL_CreateColorCursor(s, hotX, hotY);
    SDL_FreeSurface(s);
    return c;
}

void ApplyCursor(void* cursor) {
    if (g_videoStarted && cursor) SDL_SetCursor(static_cast<SDL_Cursor*>(cursor));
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
