// Message boxes: drawn by the platform itself in a window of their own wherever a window can
// be opened (no X core fonts, no helper program needed), modal, with the keys and answers
// of the system's boxes. Answered by a test responder when one is installed; echoed to
// standard error, with the reason, when no window can be opened at all.
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "backend_sdl.h"
#include "backend_sdl_ttf.h"
#include "last_error.h"
#include "lumora/platform/hooks.h"
#include "lumora/platform/win_window.h"
#include "message_box_state.h"
#include "message_box_model.h"
#include "window_tree.h"

namespace platform {

namespace {

constexpr int BoxTextPixels = 14;   // the system face's size in boxes
constexpr int BuiltInFaceScale = 2; // the built-in face, each of its pixels 2 x 2
constexpr int EventWaitMs = 50;     // longest sleep between looks at the events

// Code points of bytes 0x80..0x9F; the five bytes Windows leaves undefined keep their value.
constexpr uint16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::unique_ptr<TextFace> BoxFace() {
    if (auto face = sdl::OpenSystemFace(BoxTextPixels)) return face;
    return BuiltInFace(BuiltInFaceScale);
}

bool IsInput(sdl::BackendEvent::Kind kind) {
    switch (kind) {
    case sdl::BackendEvent::KeyDown:
    case sdl::BackendEvent::KeyUp:
    case sdl::BackendEvent::MouseMove:
    case sdl::BackendEvent::MouseDown:
    case sdl::BackendEvent::MouseUp:
    case sdl::BackendEvent::MouseWheel:
        return true;
    default:
        return false;
    }
}

// The box's answer to one of its own events; true when its picture changed.
bool HandleBoxEvent(const sdl::BackendEvent& e, const box::Style& style, const box::Layout& layout,
                    box::State& state) {
    constexpr int LeftButton = 1;
    switch (e.kind) {
    case sdl::BackendEvent::KeyDown:
        return box::KeyDown(style, state, e.vk, e.shift, e.repeat);
    case sdl::BackendEvent::KeyUp:
        return box::KeyUp(style, state, e.vk);
    case sdl::BackendEvent::MouseDown:
        return e.button == LeftButton && box::MouseDown(layout, state, e.x, e.y);
    case sdl::BackendEvent::MouseMove:
        return box::MouseMove(layout, state, e.x, e.y);
    case sdl::BackendEvent::MouseUp:
        return e.button == LeftButton && box::MouseUp(style, layout, state, e.x, e.y);
    case sdl::BackendEvent::WindowClose:
        box::CloseRequest(style, state);
        return false;
    case sdl::BackendEvent::WindowExposed:
        return true;
    default:
        return false;
    }
}

// The window that gets the keyboard back when the box goes: the one that had it, else the
// program's newest visible top-level window (the system may not have reported its focus
// yet: nothing was pumped since it was shown).
uint32_t WindowToRefocus() {
    if (const uint32_t id = sdl::KeyboardFocusWindow()) return id;
    const std::vector<HWND> all = AllWindows();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        const Window* w = FindWindow(*it);
        if (w && !w->parent && w->visible && w->sdlId) return w->sdlId;
    }
    return 0;
}

// Shows the box until it is answered; 0 when it cannot be shown (the last error says why).
int RunBox(const std::string& caption, const std::string& text, UINT type) {
    if (!sdl::VideoShowsWindows()) {
        SetLastErrorWithReason(ERROR_DEVICE_NOT_AVAILABLE, sdl::VideoStarted()
                                                               ? "the video driver shows no windows"
                                                               : sdl::SystemError());
        return 0;
    }
    const box::Style style = box::StyleOf(type);
    const std::unique_ptr<TextFace> face = BoxFace();
    const box::Layout layout = box::LayoutBox(style, text, *face);
    box::State state = box::StartState(style);
    gdi::Surface picture;
    box::PaintBox(picture, style, layout, state, *face);

    const uint32_t previousFocus = WindowToRefocus();
    const uint32_t id =
        sdl::CreatePictureWindow(Cp1252ToUtf8(caption), layout.width, layout.height);
    if (!id || !sdl::PresentPicture(id, picture.pixels.data(), picture.width, picture.height)) {
        SetLastErrorWithReason(ERROR_GEN_FAILURE, sdl::SystemError());
        if (id) sdl::DestroyTopLevel(id);
        return 0;
    }
    sdl::ShowAndFocus(id);
    // SDL names the window a key went to by the keyboard focus it knows of, which it learns a
    // moment after the system moves it: until then the keys typed are the box's.
    bool focusKnown = false;
    bool repaint = true;
    while (state.answer == 0) {
        if (repaint) {
            box::PaintBox(picture, style, layout, state, *face);
            sdl::PresentPicture(id, picture.pixels.data(), picture.width, picture.height);
            repaint = false;
        }
        sdl::WaitForEvent(EventWaitMs);
        sdl::BackendEvent e;
        while (state.answer == 0 && sdl::PollEvent(e)) {
            if (e.kind == sdl::BackendEvent::Quit) {
                // Ctrl+C or the session ending: the box goes and the program ends, as its
                // frame loop would end it.
                sdl::DestroyTopLevel(id);
                std::fflush(nullptr);
                std::exit(0);
            }
            if (e.kind == sdl::BackendEvent::FocusGained && e.windowId == id) focusKnown = true;
            const bool key =
                e.kind == sdl::BackendEvent::KeyDown || e.kind == sdl::BackendEvent::KeyUp;
            if (e.windowId == id || (key && !focusKnown)) {
                repaint = HandleBoxEvent(e, style, layout, state) || repaint;
            } else if (!IsInput(e.kind)) {
                // The program's other windows are blocked: their input is dropped, everything
                // else waits in the queue for when the box is gone.
                QueueBackendEvent(e);
            }
        }
    }
    sdl::DestroyTopLevel(id);
    if (previousFocus) sdl::ShowAndFocus(previousFocus);
    return state.answer;
}

} // namespace

std::string Cp1252ToUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (unsigned char c : text) {
        if (c < 0x80)
            out.push_back(static_cast<char>(c));
        else if (c < 0xA0)
            AppendUtf8(out, Cp1252High[c - 0x80]);
        else
            AppendUtf8(out, c);
    }
    return out;
}

namespace hooks {

void SetMessageBoxResponder(MessageBoxResponder responder) {
    g_messageBoxes.responder = std::move(responder);
}

std::string Cp1252ToUtf8(const std::string& text) {
    return platform::Cp1252ToUtf8(text);
}

uint32_t SdlWindowIdOf(HWND wnd) {
    const Window* w = FindWindow(wnd);
    return w && !w->parent ? w->sdlId : 0;
}

} // namespace hooks

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    const std::string body = text ? text : "";
    // A missing caption reads "Error", as the system titles such boxes.
    const std::string title = caption ? caption : "Error";
    if (g_messageBoxes.responder)
        return g_messageBoxes.responder(hooks::MessageBoxCall{owner, body, title, type});

    const int answer = RunBox(title, body, type);
    if (answer != 0) return answer;
    // No box could be shown: the user still learns what happened, and why there was no box.
    const DWORD why = GetLastError();
    std::fprintf(stderr, "%s: %s\n", Cp1252ToUtf8(title).c_str(), Cp1252ToUtf8(body).c_str());
    // Said again only when it changed (the video driver found, but showing no windows).
    const std::string reason = LastErrorLine(why);
    if (reason != g_messageBoxes.noBoxReasonShown) {
        std::fprintf(stderr, "Reason: %s\n", reason.c_str());
        g_messageBoxes.noBoxReasonShown = reason;
    }
    std::fflush(stderr);
    return 0;
}

} // namespace platform
