// The browser behind the platform's seam: the page's canvas is the one top-level window,
// message boxes are pictures in the page above it, keys and the mouse come from the
// browser's events (emscripten's html5.h) into the same BackendEvent records as on the
// desktop, and the GL context is WebGL. Blocking waits yield to the browser (ASYNCIFY).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../backend_sdl.h"
#include "../backend_sdl_bmp.h"
#include "../backend_sdl_ttf.h"
#include "../key_characters.h"
#include "../gl_emulation/gl_emulation.h"
#include "lumora/platform/win_types.h"
#include "webgl_device.h"

// The JavaScript inside EM_JS is not C++ for the formatter.
// clang-format off
// ---- the page ------------------------------------------------------------------------------

// Page-side helpers. The page holds a <canvas id="canvas">, and may hold an element
// #window-frame around it, #window-title for the window's title and #window-close.
EM_JS(void, web_page_init, (), {
    const canvas = document.getElementById('canvas');
    canvas.addEventListener('contextmenu', e => e.preventDefault());
    const close = document.getElementById('window-close');
    if (close) close.addEventListener('click', () => Module._lumora_web_close());
    Module.lumoraFrames = 0;
    Module.lumoraWake = null;
});

EM_JS(void, web_canvas_rect, (double* out), {
    const r = document.getElementById('canvas').getBoundingClientRect();
    const c = document.getElementById('canvas');
    HEAPF64[(out >> 3) + 0] = r.left;
    HEAPF64[(out >> 3) + 1] = r.top;
    // Drawing-buffer pixels per CSS pixel, so that a stretched canvas maps the mouse right.
    HEAPF64[(out >> 3) + 2] = r.width > 0 ? c.width / r.width : 1;
    HEAPF64[(out >> 3) + 3] = r.height > 0 ? c.height / r.height : 1;
});

EM_JS(void, web_box_rect, (int id, double* out), {
    const c = document.getElementById('lumora-box-canvas-' + id);
    const r = c ? c.getBoundingClientRect() : {left : -1e9, top : -1e9};
    HEAPF64[(out >> 3) + 0] = r.left;
    HEAPF64[(out >> 3) + 1] = r.top;
});

EM_JS(void, web_viewport, (int* out), {
    HEAP32[(out >> 2) + 0] = window.innerWidth;
    HEAP32[(out >> 2) + 1] = window.innerHeight;
});

EM_JS(void, web_canvas_setup, (const char* title, int width, int height, bool fill), {
    const canvas = document.getElementById('canvas');
    canvas.width = width;
    canvas.height = height;
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
    document.body.classList.toggle('fill', fill);
    const t = UTF8ToString(title);
    document.title = t;
    const te = document.getElementById('window-title');
    if (te) te.textContent = t;
    if (fill && canvas.requestFullscreen) {
        // Allowed only shortly after a key press or click; otherwise the canvas keeps
        // covering the page's whole viewport.
        canvas.requestFullscreen().catch(() => {});
    }
});

EM_JS(void, web_canvas_show, (bool show), {
    const f = document.getElementById('window-frame') || document.getElementById('canvas');
    f.style.visibility = show ? 'visible' : 'hidden';
});

EM_JS(void, web_set_title, (const char* title), {
    const t = UTF8ToString(title);
    document.title = t;
    const te = document.getElementById('window-title');
    if (te) te.textContent = t;
});

EM_JS(void, web_set_cursor, (const char* css),
      { document.getElementById('canvas').style.cursor = UTF8ToString(css); });

// A data URL of a picture given as 0xAARRGGBB words.
EM_JS(char*, web_picture_url, (const uint32_t* argb, int width, int height), {
    const c = document.createElement('canvas');
    c.width = width;
    c.height = height;
    const ctx = c.getContext('2d');
    const img = ctx.createImageData(width, height);
    for (let i = 0; i < width * height; ++i) {
        const p = HEAPU32[(argb >> 2) + i];
        img.data[i * 4 + 0] = (p >>> 16) & 255;
        img.data[i * 4 + 1] = (p >>> 8) & 255;
        img.data[i * 4 + 2] = p & 255;
        img.data[i * 4 + 3] = (p >>> 24) & 255;
    }
    ctx.putImageData(img, 0, 0);
    return allocateUTF8(c.toDataURL('image/png'));
});

EM_JS(void, web_set_icon, (const char* url), {
    let link = document.querySelector('link[rel=icon]');
    if (!link) {
        link = document.createElement('link');
        link.rel = 'icon';
        document.head.appendChild(link);
    }
    link.href = UTF8ToString(url);
});

EM_JS(void, web_box_create, (int id, const char* title, int width, int height), {
    const box = document.createElement('div');
    box.className = 'lumora-box';
    box.id = 'lumora-box-' + id;
    box.style.visibility = 'hidden';
    const caption = document.createElement('div');
    caption.className = 'lumora-box-caption';
    caption.textContent = UTF8ToString(title);
    const c = document.createElement('canvas');
    c.id = 'lumora-box-canvas-' + id;
    c.width = width;
    c.height = height;
    box.appendChild(caption);
    box.appendChild(c);
    document.body.appendChild(box);
});

EM_JS(void, web_box_show, (int id), {
    const box = document.getElementById('lumora-box-' + id);
    if (box) box.style.visibility = 'visible';
});

EM_JS(void, web_box_remove, (int id), {
    const box = document.getElementById('lumora-box-' + id);
    if (box) box.remove();
});

EM_JS(bool, web_box_present, (int id, const uint32_t* pixels, int width, int height), {
    const c = document.getElementById('lumora-box-canvas-' + id);
    if (!c) return false;
    const ctx = c.getContext('2d');
    const img = ctx.createImageData(width, height);
    for (let i = 0; i < width * height; ++i) {
        const p = HEAPU32[(pixels >> 2) + i];
        img.data[i * 4 + 0] = (p >>> 16) & 255;
        img.data[i * 4 + 1] = (p >>> 8) & 255;
        img.data[i * 4 + 2] = p & 255;
        img.data[i * 4 + 3] = 255;
    }
    ctx.putImageData(img, 0, 0);
    return true;
});

// The frame is on the canvas: let the browser show it, and go on at its next frame. The
// page counts frames shown in Module.lumoraFrames.
EM_ASYNC_JS(void, web_next_frame, (), {
    Module.lumoraFrames++;
    // Swap times, for the page's benchmark when it asks for them.
    if (Module.lumoraSwapLog) Module.lumoraSwapLog.push(performance.now());
    await new Promise(resolve => requestAnimationFrame(() => resolve()));
});

// Sleeps until an event arrives or the time is up.
EM_ASYNC_JS(void, web_wait, (int ms), {
    await new Promise(resolve => {
        const timer = setTimeout(resolve, ms);
        Module.lumoraWake = () => {
            clearTimeout(timer);
            resolve();
        };
    });
    Module.lumoraWake = null;
});

EM_JS(void, web_wake, (), {
    if (Module.lumoraWake) Module.lumoraWake();
});

// clang-format on

namespace platform::sdl {

namespace {

constexpr uint32_t NoWindow = 0;

struct PageWindow {
    bool picture = false; // a message box's picture; else the canvas
    int width = 0, height = 0;
    bool visible = false;
};

struct CssCursor {
    std::string css;
};

// Everything the web backend holds. Written by the seam's functions and the browser's
// event callbacks; the page itself holds the elements. ResetBackend drops what belongs to
// the program (its input, the last error) and returns GL to its start.
struct WebState {
    bool started = false;
    std::string lastError;
    uint32_t nextId = 1;
    std::map<uint32_t, PageWindow> windows;
    uint32_t canvasOwner = NoWindow; // the top-level window the canvas shows now
    uint32_t focus = NoWindow;       // the window that gets the keys
    std::deque<BackendEvent> queue;
    unsigned buttons = 0;     // mouse buttons held: bit 0 left, 1 middle, 2 right
    uint32_t dragOwner = 0;   // the window a press went to, until every button is up
    bool captured = false;    // the program holds the mouse (SetCapture)
    uint32_t pointerIn = 0;   // the window under the pointer, for enter and leave
    int lastX = 0, lastY = 0; // pointer in the canvas's client area
    bool shift = false, ctrl = false, alt = false, caps = false;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    bool contextCurrent = false;
};

WebState g_web; // the one instance

// ---- keys ----

struct CodeKey {
    const char* code;
    int vk;
};
// Keys by their place on the keyboard (KeyboardEvent.code); letters and digits come from
// the layout's own key instead, as the desktop backends name them.
constexpr CodeKey CodeKeys[] = {
    {"Escape", VK_ESCAPE},
    {"Enter", VK_RETURN},
    {"NumpadEnter", VK_RETURN},
    {"Space", VK_SPACE},
    {"Backspace", VK_BACK},
    {"Tab", VK_TAB},
    {"Pause", VK_PAUSE},
    {"CapsLock", VK_CAPITAL},
    {"NumLock", VK_NUMLOCK},
    {"ScrollLock", VK_SCROLL},
    {"PrintScreen", VK_SNAPSHOT},
    {"PageUp", VK_PRIOR},
    {"PageDown", VK_NEXT},
    {"End", VK_END},
    {"Home", VK_HOME},
    {"ArrowLeft", VK_LEFT},
    {"ArrowUp", VK_UP},
    {"ArrowRight", VK_RIGHT},
    {"ArrowDown", VK_DOWN},
    {"Insert", VK_INSERT},
    {"Delete", VK_DELETE},
    {"ShiftLeft", VK_SHIFT},
    {"ShiftRight", VK_SHIFT},
    {"ControlLeft", VK_CONTROL},
    {"ControlRight", VK_CONTROL},
    {"AltLeft", VK_MENU},
    {"AltRight", VK_MENU},
    {"MetaLeft", VK_LWIN},
    {"MetaRight", VK_RWIN},
    {"ContextMenu", VK_APPS},
    {"Semicolon", VK_OEM_1},
    {"Equal", VK_OEM_PLUS},
    {"Comma", VK_OEM_COMMA},
    {"Minus", VK_OEM_MINUS},
    {"Period", VK_OEM_PERIOD},
    {"Slash", VK_OEM_2},
    {"Backquote", VK_OEM_3},
    {"BracketLeft", VK_OEM_4},
    {"Backslash", VK_OEM_5},
    {"BracketRight", VK_OEM_6},
    {"Quote", VK_OEM_7},
    {"IntlBackslash", VK_OEM_102},
    {"Numpad0", VK_NUMPAD0},
    {"NumpadMultiply", VK_MULTIPLY},
    {"NumpadAdd", VK_ADD},
    {"NumpadSubtract", VK_SUBTRACT},
    {"NumpadDecimal", VK_DECIMAL},
    {"NumpadDivide", VK_DIVIDE},
};

int VirtualKeyOf(const EmscriptenKeyboardEvent& e) {
    const std::string code = e.code;
    const std::string key = e.key;
    if (key.size() == 1 && std::isalpha(static_cast<unsigned char>(key[0])))
        return std::toupper(static_cast<unsigned char>(key[0]));
    // Letters and digits by their place where the layout has no Latin letter there.
    if (code.size() == 4 && code.compare(0, 3, "Key") == 0) return code[3];
    if (code.size() == 6 && code.compare(0, 5, "Digit") == 0) return code[5];
    if (code.size() == 7 && code.compare(0, 6, "Numpad") == 0 && std::isdigit(code[6]))
        return VK_NUMPAD0 + (code[6] - '0');
    if (code.size() >= 2 && code[0] == 'F' && std::isdigit(static_cast<unsigned char>(code[1]))) {
        const int n = std::atoi(code.c_str() + 1);
        if (n >= 1 && n <= 12) return VK_F1 + n - 1;
    }
    for (const CodeKey& k : CodeKeys)
        if (code == k.code) return k.vk;
    return 0;
}

void Push(const BackendEvent& e) {
    g_web.queue.push_back(e);
    web_wake();
}

void NoteModifiers(bool shift, bool ctrl, bool alt) {
    g_web.shift = shift;
    g_web.ctrl = ctrl;
    g_web.alt = alt;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* k, void*) {
    NoteModifiers(k->shiftKey, k->ctrlKey, k->altKey);
    // Caps Lock as the letter shows it: its case differs from what Shift alone gives.
    if (std::strlen(k->key) == 1 && std::isalpha(static_cast<unsigned char>(k->key[0])))
        g_web.caps =
            (std::isupper(static_cast<unsigned char>(k->key[0])) != 0) != (k->shiftKey != 0);
    const int vk = VirtualKeyOf(*k);
    if (vk == 0 || g_web.focus == NoWindow) return false;
    BackendEvent e;
    e.kind = type == EMSCRIPTEN_EVENT_KEYDOWN ? BackendEvent::KeyDown : BackendEvent::KeyUp;
    e.windowId = g_web.focus;
    e.vk = vk;
    e.repeat = k->repeat;
    e.alt = k->altKey;
    e.shift = k->shiftKey;
    e.ctrl = k->ctrlKey;
    e.caps = g_web.caps;
    Push(e);
    // The browser's own use of the key (scrolling, moving the focus) would compete with the
    // program's; its shortcuts with Ctrl or Meta stay the browser's.
    return !(k->ctrlKey || k->metaKey);
}

// ---- mouse ----

unsigned ButtonBit(int button) {
    return button == 1 ? 1u : button == 2 ? 2u : button == 3 ? 4u : 0u;
}

// DOM buttons (0 left, 1 middle, 2 right) as the seam counts them (1 left, 2 middle, 3 right).
int SeamButton(unsigned short domButton) {
    return domButton == 0 ? 1 : domButton == 1 ? 2 : domButton == 2 ? 3 : 0;
}

uint32_t VisibleBox() {
    for (auto it = g_web.windows.rbegin(); it != g_web.windows.rend(); ++it)
        if (it->second.picture && it->second.visible) return it->first;
    return NoWindow;
}

// Where the point lies in window id's client area.
void ToClient(uint32_t id, long clientX, long clientY, int& x, int& y) {
    double r[4] = {0, 0, 1, 1};
    if (g_web.windows.count(id) && g_web.windows[id].picture)
        web_box_rect(static_cast<int>(id), r);
    else
        web_canvas_rect(r);
    x = static_cast<int>((static_cast<double>(clientX) - r[0]) * r[2]);
    y = static_cast<int>((static_cast<double>(clientY) - r[1]) * r[3]);
}

bool Inside(uint32_t id, int x, int y) {
    const auto it = g_web.windows.find(id);
    return it != g_web.windows.end() && x >= 0 && y >= 0 && x < it->second.width &&
           y < it->second.height;
}

// The window a mouse event at a page point goes to: the one a drag started in, the one
// holding the mouse, else the one under the pointer (an open box before the canvas).
uint32_t MouseTarget(long clientX, long clientY, int& x, int& y) {
    uint32_t id = g_web.dragOwner ? g_web.dragOwner : g_web.captured ? g_web.canvasOwner : NoWindow;
    if (!id) {
        for (uint32_t candidate : {VisibleBox(), g_web.canvasOwner}) {
            if (!candidate) continue;
            ToClient(candidate, clientX, clientY, x, y);
            if (Inside(candidate, x, y)) return candidate;
        }
        return NoWindow;
    }
    ToClient(id, clientX, clientY, x, y);
    return id;
}

void FillMouse(BackendEvent& e, const EmscriptenMouseEvent* m) {
    e.shift = m->shiftKey;
    e.ctrl = m->ctrlKey;
    e.alt = m->altKey;
    e.caps = g_web.caps;
    NoteModifiers(m->shiftKey, m->ctrlKey, m->altKey);
}

void NotePointer(uint32_t id) {
    if (id == g_web.pointerIn) return;
    if (g_web.pointerIn) {
        BackendEvent leave;
        leave.kind = BackendEvent::WindowLeave;
        leave.windowId = g_web.pointerIn;
        Push(leave);
    }
    if (id) {
        BackendEvent enter;
        enter.kind = BackendEvent::WindowEnter;
        enter.windowId = id;
        Push(enter);
    }
    g_web.pointerIn = id;
}

// Queues a mouse event at (x, y) of window id's client area, with the buttons held after it.
void PushMouse(BackendEvent::Kind kind, uint32_t id, int x, int y, int button,
               const EmscriptenMouseEvent* m) {
    BackendEvent e;
    e.kind = kind;
    e.windowId = id;
    e.x = x;
    e.y = y;
    e.button = button;
    e.buttons = g_web.buttons;
    FillMouse(e, m);
    Push(e);
}

EM_BOOL OnMouseDown(int, const EmscriptenMouseEvent* m, void*) {
    const int button = SeamButton(m->button);
    if (!button) return false;
    int x = 0, y = 0;
    const uint32_t id = MouseTarget(m->clientX, m->clientY, x, y);
    if (!id) return false;
    // While a box is open the other windows take no input.
    const uint32_t box = VisibleBox();
    if (box && id != box) return true;
    g_web.buttons |= ButtonBit(button);
    g_web.dragOwner = id;
    PushMouse(BackendEvent::MouseDown, id, x, y, button, m);
    return true;
}

EM_BOOL OnMouseUp(int, const EmscriptenMouseEvent* m, void*) {
    const int button = SeamButton(m->button);
    if (!button || !(g_web.buttons & ButtonBit(button))) return false;
    int x = 0, y = 0;
    const uint32_t id = MouseTarget(m->clientX, m->clientY, x, y);
    g_web.buttons &= ~ButtonBit(button);
    if (g_web.buttons == 0) g_web.dragOwner = NoWindow;
    if (!id) return false;
    PushMouse(BackendEvent::MouseUp, id, x, y, button, m);
    return true;
}

EM_BOOL OnMouseMove(int, const EmscriptenMouseEvent* m, void*) {
    int x = 0, y = 0;
    const uint32_t id = MouseTarget(m->clientX, m->clientY, x, y);
    int hx = x, hy = y;
    // Enter and leave follow the pointer itself, whoever holds the mouse.
    uint32_t under = NoWindow;
    for (uint32_t candidate : {VisibleBox(), g_web.canvasOwner}) {
        if (!candidate) continue;
        ToClient(candidate, m->clientX, m->clientY, hx, hy);
        if (Inside(candidate, hx, hy)) {
            under = candidate;
            break;
        }
    }
    NotePointer(under);
    if (!id) return false;
    if (id == g_web.canvasOwner) {
        g_web.lastX = x;
        g_web.lastY = y;
    }
    PushMouse(BackendEvent::MouseMove, id, x, y, 0, m);
    return false;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* w, void*) {
    if (!g_web.canvasOwner || VisibleBox()) return false;
    BackendEvent e;
    e.kind = BackendEvent::MouseWheel;
    e.windowId = g_web.canvasOwner;
    // One step per event, away from the user when the page would scroll up.
    e.wheel = w->deltaY < 0 ? 1 : w->deltaY > 0 ? -1 : 0;
    if (e.wheel == 0) return false;
    ToClient(g_web.canvasOwner, w->mouse.clientX, w->mouse.clientY, e.x, e.y);
    e.buttons = g_web.buttons;
    FillMouse(e, &w->mouse);
    Push(e);
    return true;
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void*) {
    if (!g_web.focus) return false;
    BackendEvent e;
    e.kind = type == EMSCRIPTEN_EVENT_FOCUS ? BackendEvent::FocusGained : BackendEvent::FocusLost;
    e.windowId = g_web.focus;
    Push(e);
    return false;
}

void MoveFocus(uint32_t id) {
    if (g_web.focus == id) return;
    if (g_web.focus) {
        BackendEvent lost;
        lost.kind = BackendEvent::FocusLost;
        lost.windowId = g_web.focus;
        Push(lost);
    }
    g_web.focus = id;
    if (id) {
        BackendEvent gained;
        gained.kind = BackendEvent::FocusGained;
        gained.windowId = id;
        Push(gained);
    }
}

// ---- cursors ----

struct CursorShape {
    LPCSTR idc;
    const char* css;
};
const CursorShape CursorTable[] = {
    {IDC_ARROW, "default"},        {IDC_IBEAM, "text"},           {IDC_WAIT, "wait"},
    {IDC_CROSS, "crosshair"},      {IDC_UPARROW, "default"},      {IDC_SIZE, "move"},
    {IDC_SIZENWSE, "nwse-resize"}, {IDC_SIZENESW, "nesw-resize"}, {IDC_SIZEWE, "ew-resize"},
    {IDC_SIZENS, "ns-resize"},     {IDC_SIZEALL, "move"},         {IDC_NO, "not-allowed"},
    {IDC_HAND, "pointer"},         {IDC_APPSTARTING, "progress"}, {IDC_HELP, "help"},
};

std::string PictureUrl(const uint32_t* argb, int width, int height) {
    char* url = web_picture_url(argb, width, height);
    std::string out = url ? url : "";
    std::free(url);
    return out;
}

} // namespace

} // namespace platform::sdl

// The page's close button: the window's close box.
extern "C" EMSCRIPTEN_KEEPALIVE void lumora_web_close() {
    using namespace platform::sdl;
    if (!g_web.canvasOwner) return;
    BackendEvent e;
    e.kind = BackendEvent::WindowClose;
    e.windowId = g_web.canvasOwner;
    Push(e);
}

namespace platform::sdl {

bool EnsureVideo() {
    if (g_web.started) return true;
    web_page_init();
    constexpr const char* Canvas = "#canvas";
    const auto window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, nullptr, true, OnKey);
    emscripten_set_keyup_callback(window, nullptr, true, OnKey);
    // Presses anywhere, so that a box's buttons and the canvas share one path; moves and
    // releases on the whole page, so a drag goes on outside the canvas as under capture.
    emscripten_set_mousedown_callback(window, nullptr, true, OnMouseDown);
    emscripten_set_mouseup_callback(window, nullptr, true, OnMouseUp);
    emscripten_set_mousemove_callback(window, nullptr, true, OnMouseMove);
    emscripten_set_wheel_callback(Canvas, nullptr, true, OnWheel);
    emscripten_set_focus_callback(window, nullptr, true, OnFocus);
    emscripten_set_blur_callback(window, nullptr, true, OnFocus);
    g_web.started = true;
    return true;
}

bool VideoStarted() {
    return g_web.started;
}

bool VideoShowsWindows() {
    return EnsureVideo();
}

bool DesktopSize(int& width, int& height) {
    if (!EnsureVideo()) return false;
    int size[2] = {0, 0};
    web_viewport(size);
    width = size[0];
    height = size[1];
    return true;
}

std::string SystemError() {
    return g_web.lastError.empty() ? "no reason given" : g_web.lastError;
}

uint32_t CreateTopLevel(const std::string& titleUtf8, int, int, int width, int height,
                        bool borderless, const GlAttributes&) {
    if (!EnsureVideo()) return 0;
    const uint32_t id = g_web.nextId++;
    PageWindow w;
    w.width = width > 0 ? width : 1;
    w.height = height > 0 ? height : 1;
    g_web.windows[id] = w;
    g_web.canvasOwner = id;
    // A borderless window the size of the viewport is the full-screen one.
    int viewport[2] = {0, 0};
    web_viewport(viewport);
    const bool fill = borderless && w.width >= viewport[0] && w.height >= viewport[1];
    web_canvas_setup(titleUtf8.c_str(), w.width, w.height, fill);
    web_canvas_show(false);
    return id;
}

void DestroyTopLevel(uint32_t id) {
    const auto it = g_web.windows.find(id);
    if (it == g_web.windows.end()) return;
    const bool picture = it->second.picture;
    g_web.windows.erase(it);
    if (picture) web_box_remove(static_cast<int>(id));
    if (id == g_web.canvasOwner) {
        g_web.canvasOwner = NoWindow;
        web_canvas_show(false);
    }
    if (g_web.focus == id) g_web.focus = NoWindow;
    if (g_web.dragOwner == id) g_web.dragOwner = NoWindow;
    if (g_web.pointerIn == id) g_web.pointerIn = NoWindow;
}

void ShowTopLevel(uint32_t id, bool show) {
    const auto it = g_web.windows.find(id);
    if (it == g_web.windows.end()) return;
    it->second.visible = show;
    if (it->second.picture) {
        if (show) web_box_show(static_cast<int>(id));
        return;
    }
    if (id != g_web.canvasOwner) return;
    web_canvas_show(show);
    if (show) {
        BackendEvent e;
        e.kind = BackendEvent::WindowExposed;
        e.windowId = id;
        Push(e);
        if (!VisibleBox()) MoveFocus(id);
    }
}

void SetTopLevelTitle(uint32_t id, const std::string& titleUtf8) {
    if (id == g_web.canvasOwner) web_set_title(titleUtf8.c_str());
}

void SetTopLevelBounds(uint32_t id, int, int, int width, int height) {
    const auto it = g_web.windows.find(id);
    if (it == g_web.windows.end() || it->second.picture) return;
    it->second.width = width > 0 ? width : 1;
    it->second.height = height > 0 ? height : 1;
    if (id != g_web.canvasOwner) return;
    EM_ASM(
        {
            const c = document.getElementById('canvas');
            c.width = $0;
            c.height = $1;
            if (!document.body.classList.contains('fill')) {
                c.style.width = $0 + 'px';
                c.style.height = $1 + 'px';
            }
        },
        it->second.width, it->second.height);
    if (g_web.contextCurrent) web::PrepareFrame(it->second.width, it->second.height);
}

bool TopLevelPosition(uint32_t id, int& x, int& y) {
    if (!g_web.windows.count(id)) return false;
    double r[4] = {0, 0, 1, 1};
    if (g_web.windows[id].picture)
        web_box_rect(static_cast<int>(id), r);
    else
        web_canvas_rect(r);
    x = static_cast<int>(r[0]);
    y = static_cast<int>(r[1]);
    return true;
}

bool FrameExtents(uint32_t, int&, int&, int&, int&) {
    // The page's title bar is not part of the window: the canvas is the client area.
    return false;
}

// What the offscreen frame behind the canvas gives.
GlAttributes WebFrameConfig() {
    GlAttributes gl;
    gl.red = gl.green = gl.blue = gl.alpha = 8;
    gl.depth = 24;
    gl.stencil = 8;
    gl.doubleBuffer = true;
    return gl;
}

bool ProbeGlAttributes(const GlAttributes& gl) {
    const GlAttributes have = WebFrameConfig();
    return gl.red <= have.red && gl.green <= have.green && gl.blue <= have.blue &&
           gl.alpha <= have.alpha && gl.depth <= have.depth && gl.stencil <= have.stencil &&
           gl.accumRed == 0 && gl.accumGreen == 0 && gl.accumBlue == 0 && gl.accumAlpha == 0 &&
           !gl.stereo && gl.doubleBuffer;
}

bool DisplayGlConfigs(std::vector<GlAttributes>& configs) {
    configs = {WebFrameConfig()};
    return true;
}

void TolerateLateWakeups() {}

void* CreateGlContext(uint32_t windowId, const GlAttributes&) {
    if (windowId != g_web.canvasOwner) {
        g_web.lastError = "GL draws only on the page's canvas";
        return nullptr;
    }
    if (g_web.context) {
        g_web.lastError = "the page's canvas has a GL context already";
        return nullptr;
    }
    EmscriptenWebGLContextAttributes a;
    emscripten_webgl_init_context_attributes(&a);
    // The program draws into a frame of its own (with alpha, depth and stencil); the
    // canvas only shows it, opaque and unsmoothed.
    a.alpha = false;
    a.depth = false;
    a.stencil = false;
    a.antialias = false;
    a.majorVersion = 1;
    a.minorVersion = 0;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE h = emscripten_webgl_create_context("#canvas", &a);
    if (h <= 0) {
        g_web.lastError = "this browser gives no WebGL context (WebGL 1 is needed)";
        return nullptr;
    }
    g_web.context = h;
    return reinterpret_cast<void*>(static_cast<intptr_t>(h));
}

bool MakeGlCurrent(uint32_t windowId, void* context) {
    if (!context) {
        // What was drawn reaches the frame before the context is let go.
        web::SubmitQueued();
        emscripten_webgl_make_context_current(0);
        g_web.contextCurrent = false;
        return true;
    }
    const auto h =
        static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(reinterpret_cast<intptr_t>(context));
    const auto it = g_web.windows.find(windowId);
    if (h != g_web.context || it == g_web.windows.end() ||
        emscripten_webgl_make_context_current(h) != EMSCRIPTEN_RESULT_SUCCESS)
        return false;
    g_web.contextCurrent = true;
    web::PrepareFrame(it->second.width, it->second.height);
    return true;
}

void DeleteGlContext(void* context) {
    const auto h =
        static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(reinterpret_cast<intptr_t>(context));
    if (!h || h != g_web.context) return;
    emscripten_webgl_destroy_context(h);
    // Its objects went with it, and GL starts afresh in the next context.
    web::ResetDevice();
    gl_emulation::Reset();
    g_web.context = 0;
    g_web.contextCurrent = false;
}

void* CurrentGlContext() {
    return g_web.contextCurrent ? reinterpret_cast<void*>(static_cast<intptr_t>(g_web.context))
                                : nullptr;
}

void SwapGlWindow(uint32_t windowId) {
    if (windowId == g_web.canvasOwner && g_web.contextCurrent) web::PresentFrame();
    web_next_frame();
}

bool PollEvent(BackendEvent& event) {
    if (g_web.queue.empty()) return false;
    event = g_web.queue.front();
    g_web.queue.pop_front();
    return true;
}

void WaitForEvent(int timeoutMs) {
    if (!g_web.queue.empty()) return;
    web_wait(timeoutMs > 0 ? timeoutMs : 0);
}

int CharacterForKeyNow(int vk) {
    return CharacterForKey(vk, g_web.shift, g_web.caps, g_web.ctrl);
}

void CaptureMouse(bool on) {
    g_web.captured = on;
}

bool GlobalMousePosition(int& x, int& y) {
    if (!g_web.started) return false;
    int cx = 0, cy = 0;
    if (g_web.canvasOwner) TopLevelPosition(g_web.canvasOwner, cx, cy);
    x = cx + g_web.lastX;
    y = cy + g_web.lastY;
    return true;
}

void WarpMouseGlobal(int, int) {
    // A page cannot move the user's pointer.
}

uint32_t KeyboardFocusWindow() {
    return g_web.focus;
}

void* CreateSystemCursor(uintptr_t idcKind) {
    auto* c = new CssCursor{"default"};
    for (const CursorShape& shape : CursorTable)
        if (reinterpret_cast<uintptr_t>(shape.idc) == idcKind) c->css = shape.css;
    return c;
}

void* CreateColorCursor(const uint32_t* argb, int width, int height, int hotX, int hotY) {
    if (!argb || width <= 0 || height <= 0) return nullptr;
    return new CssCursor{"url(" + PictureUrl(argb, width, height) + ") " + std::to_string(hotX) +
                         " " + std::to_string(hotY) + ", default"};
}

void ApplyCursor(void* cursor) {
    if (cursor) web_set_cursor(static_cast<CssCursor*>(cursor)->css.c_str());
}

void FreeCursor(void* cursor) {
    delete static_cast<CssCursor*>(cursor);
}

void SetWindowIcon(uint32_t windowId, const uint32_t* argb, int width, int height) {
    if (windowId != g_web.canvasOwner || !argb || width <= 0 || height <= 0) return;
    web_set_icon(PictureUrl(argb, width, height).c_str());
}

uint32_t CreatePictureWindow(const std::string& titleUtf8, int width, int height) {
    if (!EnsureVideo()) return 0;
    const uint32_t id = g_web.nextId++;
    PageWindow w;
    w.picture = true;
    w.width = width;
    w.height = height;
    g_web.windows[id] = w;
    web_box_create(static_cast<int>(id), titleUtf8.c_str(), width, height);
    return id;
}

bool PresentPicture(uint32_t id, const uint32_t* pixels, int width, int height) {
    const auto it = g_web.windows.find(id);
    if (it == g_web.windows.end() || !it->second.picture || !pixels) return false;
    return web_box_present(static_cast<int>(id), pixels, width, height);
}

void ResetBackend() {
    g_web.lastError.clear();
    g_web.queue.clear();
    g_web.buttons = 0;
    g_web.dragOwner = NoWindow;
    g_web.captured = false;
    g_web.pointerIn = NoWindow;
    g_web.lastX = g_web.lastY = 0;
    g_web.shift = g_web.ctrl = g_web.alt = g_web.caps = false;
    // GL as at start, its last error included, whether or not a context was made.
    web::ResetDevice();
    gl_emulation::Reset();
}

void ShowAndFocus(uint32_t id) {
    const auto it = g_web.windows.find(id);
    if (it == g_web.windows.end()) return;
    ShowTopLevel(id, true);
    MoveFocus(id);
}

// ---- what only the desktop's image buttons need ----

bool DecodeBmp(const uint8_t*, size_t, BmpPixels*) {
    g_web.lastError = "BMP pictures are not read on the web";
    return false;
}

void FreeBmp(BmpPixels*) {}

std::unique_ptr<TextFace> OpenSystemFace(int) {
    // The page's fonts are not ours to draw with into pixels; boxes use the built-in face.
    return nullptr;
}

} // namespace platform::sdl
