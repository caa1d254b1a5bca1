// A message box apart from any display: its buttons and keys by style, focus and answer,
// the layout of icon, text and buttons, and its picture. The platform shows the picture and
// feeds the user's input in; all of the box's behaviour is here.
#pragma once

#include <string>
#include <vector>

#include "gdi_internal.h"
#include "lumora/export.h"
#include "lumora/platform/win_types.h"
#include "text_face.h"

// LUMORA_EXPORT marks what the platform's own tests reach in here: a shared build exports
// those routines, though no installed header declares them.

namespace platform::box {

enum class Icon { None, Question, Information, Warning, Error };

struct Button {
    int id; // IDOK, IDYES, ...
    const char* label;
    int accessKey; // the letter key that presses it at once, 0 for none
};

struct Style {
    std::vector<Button> buttons; // left to right
    int defaultIndex = 0;        // the button that has the focus first
    int escapeId = 0;            // Escape's answer; 0: Escape does nothing
    int closeId = 0;             // the answer to a close request; 0: it does nothing
    Icon icon = Icon::None;
};

// The box that a MessageBoxA style asks for (unknown button sets give one OK button).
LUMORA_EXPORT Style StyleOf(UINT type);

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool Contains(int px, int py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
};

struct TextLine {
    std::string text; // Windows-1252
    int x, y;
};

struct Layout {
    int width = 0, height = 0; // the box's client area
    Rect icon;                 // empty without an icon
    std::vector<TextLine> lines;
    int stripTop = 0;          // where the band that holds the buttons begins
    std::vector<Rect> buttons; // one per button of the style, left to right
};

// The text broken into lines no wider than maxWidth: at its own line ends, then between
// words, and inside words that are wider than a line.
LUMORA_EXPORT std::vector<std::string> WrapText(const std::string& text, const TextFace& face,
                                                int maxWidth);
LUMORA_EXPORT Layout LayoutBox(const Style& style, const std::string& text, const TextFace& face);

// What the user has done to a shown box so far.
struct State {
    int focus = 0;            // the focused button
    int pressed = -1;         // the button the left mouse button went down on, -1 for none
    bool pressedOver = false; // the pointer is still over it
    bool spaceDown = false;   // Space went down on the focused button
    int answer = 0;           // the button chosen, 0 while there is none
};

LUMORA_EXPORT State StartState(const Style& style);

// Input; each returns true when the box's picture changed.
LUMORA_EXPORT bool KeyDown(const Style& style, State& state, int vk, bool shift, bool repeat);
LUMORA_EXPORT bool KeyUp(const Style& style, State& state, int vk);
LUMORA_EXPORT bool MouseDown(const Layout& layout, State& state, int x, int y);
LUMORA_EXPORT bool MouseMove(const Layout& layout, State& state, int x, int y);
LUMORA_EXPORT bool MouseUp(const Style& style, const Layout& layout, State& state, int x, int y);
LUMORA_EXPORT void CloseRequest(const Style& style, State& state);

LUMORA_EXPORT void PaintBox(gdi::Surface& s, const Style& style, const Layout& layout,
                            const State& state, const TextFace& face);
// The style's icon, IconSize pixels square, with its top-left corner at (x, y).
constexpr int IconSize = 32;
LUMORA_EXPORT void PaintIcon(gdi::Surface& s, Icon icon, int x, int y);

} // namespace platform::box
