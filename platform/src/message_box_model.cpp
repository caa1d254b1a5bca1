// The message box's rules (buttons, keys, focus, answers), its layout and its picture.
#include <algorithm>

#include "message_box_model.h"

namespace platform::box {

namespace {

// Each button is its answer's id, its label and the letter key that answers it; Cancel's 0 leaves
// it answerable only by Escape, a close request, Space, Enter or the mouse.
constexpr Button OkButton{IDOK, "OK", 'O'};
constexpr Button CancelButton{IDCANCEL, "Cancel", 0};
constexpr Button AbortButton{IDABORT, "Abort", 'A'};
constexpr Button RetryButton{IDRETRY, "Retry", 'R'};
constexpr Button IgnoreButton{IDIGNORE, "Ignore", 'I'};
constexpr Button YesButton{IDYES, "Yes", 'Y'};
constexpr Button NoButton{IDNO, "No", 'N'};

// One MessageBoxA button set; escapeId and closeId of 0 make Escape or a close request do nothing.
struct ButtonSet {
    UINT type;
    std::vector<Button> buttons;
    int escapeId; // a set without Cancel ignores Escape, except the lone OK
    int closeId;
};

// Matches only the button-set bits of the style; a value outside the table falls back to the first
// entry, the lone OK button. The table is a function-local static, so the reference stays valid.
const ButtonSet& ButtonSetOf(UINT type) {
    static const std::vector<ButtonSet> ButtonSets = {
        {MB_OK, {OkButton}, IDOK, IDOK},
        {MB_OKCANCEL, {OkButton, CancelButton}, IDCANCEL, IDCANCEL},
        {MB_ABORTRETRYIGNORE, {AbortButton, RetryButton, IgnoreButton}, 0, 0},
        {MB_YESNOCANCEL, {YesButton, NoButton, CancelButton}, IDCANCEL, IDCANCEL},
        {MB_YESNO, {YesButton, NoButton}, 0, IDNO},
        {MB_RETRYCANCEL, {RetryButton, CancelButton}, IDCANCEL, IDCANCEL},
    };
    for (const ButtonSet& s : ButtonSets)
        if (s.type == (type & MB_TYPEMASK)) return s;
    return ButtonSets.front();
}

struct IconOfStyle {
    UINT bits;
    Icon icon;
};
// StyleOf picks an icon only on an exact match of the masked icon bits, so any other value leaves
// Icon::None.
constexpr IconOfStyle Icons[] = {
    {MB_ICONHAND, Icon::Error},
    {MB_ICONQUESTION, Icon::Question},
    {MB_ICONEXCLAMATION, Icon::Warning},
    {MB_ICONASTERISK, Icon::Information},
};

// Sizes in pixels.
constexpr int Margin = 12;        // around the box's content
constexpr int IconGap = 12;       // between the icon and the text
constexpr int MaxTextWidth = 480; // longer lines wrap
constexpr int MinBoxWidth = 180;
constexpr int ButtonMinWidth = 80;
constexpr int ButtonPadding = 12; // either side of a label
constexpr int ButtonMinHeight = 26;
constexpr int ButtonGap = 8;
constexpr int StripPadding = 11; // above and below the buttons
constexpr int FocusInset = 3;    // of the dotted focus rectangle

// Colours, 0x00RRGGBB.
constexpr uint32_t ContentColour = 0xFFFFFF;
constexpr uint32_t StripColour = 0xF0F0F0;
constexpr uint32_t TextColour = 0x000000;
constexpr uint32_t ButtonFace = 0xE1E1E1;
constexpr uint32_t ButtonPressedFace = 0xCCE4F7;
constexpr uint32_t ButtonBorder = 0xADADAD;
constexpr uint32_t FocusBorder = 0x0078D7;

// Index of the first button rectangle holding the point, -1 when it lies on none.
int HitButton(const Layout& layout, int x, int y) {
    for (size_t i = 0; i < layout.buttons.size(); ++i)
        if (layout.buttons[i].Contains(x, y)) return static_cast<int>(i);
    return -1;
}

// Clips to the surface, so rectangles partly or wholly off it paint only what lies on it; a zero
// or negative width or height paints nothing.
void FillRect(gdi::Surface& s, int x, int y, int w, int h, uint32_t colour) {
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(s.width, x + w), y1 = std::min(s.height, y + h);
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px)
            s.pixels[static_cast<size_t>(py) * s.width + px] = colour;
}

// Each band lies inside r, so a thicker frame grows inwards and leaves the outer size unchanged;
// the corners are painted twice with the same colour.
void FrameRect(gdi::Surface& s, const Rect& r, int thickness, uint32_t colour) {
    FillRect(s, r.x, r.y, r.width, thickness, colour);
    FillRect(s, r.x, r.y + r.height - thickness, r.width, thickness, colour);
    FillRect(s, r.x, r.y, thickness, r.height, colour);
    FillRect(s, r.x + r.width - thickness, r.y, thickness, r.height, colour);
}

// The keyboard focus's dotted rectangle, every other pixel.
void DottedRect(gdi::Surface& s, const Rect& r, uint32_t colour) {
    // Dots fall at even offsets from the corner, e.g. a width of 7 puts them at offsets 0, 2, 4
    // and 6.
    for (int x = r.x; x < r.x + r.width; x += 2) {
        FillRect(s, x, r.y, 1, 1, colour);
        FillRect(s, x, r.y + r.height - 1, 1, 1, colour);
    }
    for (int y = r.y; y < r.y + r.height; y += 2) {
        FillRect(s, r.x, y, 1, 1, colour);
        FillRect(s, r.x + r.width - 1, y, 1, 1, colour);
    }
}

// Drops blanks at the end only; tabs and other characters stay.
std::string TrimRight(std::string s) {
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// Breaks one paragraph (no line ends in it) into lines.
void WrapParagraph(const std::string& text, const TextFace& face, int maxWidth,
                   std::vector<std::string>& out) {
    // The line grows one piece at a time, each piece being the blanks before a word plus the word.
    std::string line;
    size_t i = 0;
    while (i < text.size()) {
        // The next word with the blanks before it.
        size_t end = i;
        while (end < text.size() && text[end] == ' ')
            ++end;
        while (end < text.size() && text[end] != ' ')
            ++end;
        const std::string piece = text.substr(i, end - i);
        // Trailing blanks are not measured: "Hello" plus " world" is measured as "Hello world", so
        // a line may end just before a blank that would not fit.
        if (face.TextWidth(TrimRight(line + piece)) <= maxWidth) {
            line += piece;
            i = end;
            continue;
        }
        // The same word is tried again on the now empty line; only when it still does not fit
        // there is it split below.
        if (!TrimRight(line).empty()) {
            // The word goes to the next line, without the blanks that separated it.
            out.push_back(TrimRight(line));
            line.clear();
            while (i < text.size() && text[i] == ' ')
                ++i;
            continue;
        }
        // A word wider than a whole line: as many of its characters as fit.
        size_t fit = i + 1;
        while (fit < end && face.TextWidth(text.substr(i, fit + 1 - i)) <= maxWidth)
            ++fit;
        out.push_back(text.substr(i, fit - i));
        i = fit;
    }
    // Always pushed, so an empty paragraph still yields one empty line and keeps its height in the
    // box.
    out.push_back(TrimRight(line));
}

} // namespace

Style StyleOf(UINT type) {
    const ButtonSet& set = ButtonSetOf(type);
    Style style;
    style.buttons = set.buttons;
    style.escapeId = set.escapeId;
    style.closeId = set.closeId;
    // The default-button bits step by MB_DEFBUTTON2, giving 0 for the first button, 1 for the
    // second and so on; MB_YESNO | MB_DEFBUTTON2 gives 1, No. An index past the set's last button
    // falls back to the first.
    const int requested = static_cast<int>((type & MB_DEFMASK) / MB_DEFBUTTON2);
    style.defaultIndex = requested < static_cast<int>(set.buttons.size()) ? requested : 0;
    for (const IconOfStyle& i : Icons)
        if ((type & MB_ICONMASK) == i.bits) style.icon = i.icon;
    return style;
}

std::vector<std::string> WrapText(const std::string& text, const TextFace& face, int maxWidth) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        // With no further line end, substr(start, npos) takes the rest; a trailing '\n' therefore
        // adds one final empty line.
        const size_t end = text.find('\n', start);
        std::string paragraph = text.substr(start, end == std::string::npos ? end : end - start);
        // Lines ended by "\r\n" lose their carriage return, so it is neither measured nor drawn.
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
        WrapParagraph(paragraph, face, maxWidth, lines);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

Layout LayoutBox(const Style& style, const std::string& text, const TextFace& face) {
    Layout layout;
    const std::vector<std::string> wrapped = WrapText(text, face, MaxTextWidth);
    int textWidth = 0;
    for (const std::string& line : wrapped)
        textWidth = std::max(textWidth, face.TextWidth(line));
    const int lineHeight = face.LineHeight();
    const int textHeight = static_cast<int>(wrapped.size()) * lineHeight;

    int textX = Margin;
    int contentHeight = textHeight;
    if (style.icon != Icon::None) {
        layout.icon = Rect{Margin, Margin, IconSize, IconSize};
        textX += IconSize + IconGap;
        contentHeight = std::max(textHeight, IconSize);
    }
    // A text shorter than the icon sits level with the icon's middle.
    int y = Margin + (contentHeight - textHeight) / 2;
    for (const std::string& line : wrapped) {
        layout.lines.push_back(TextLine{line, textX, y});
        y += lineHeight;
    }

    // Leaves room for the dotted focus rectangle and its border around one line of label; with a
    // 16-pixel line, 16 + 6 + 2 = 24 is raised to the 26 minimum.
    const int buttonHeight = std::max(ButtonMinHeight, lineHeight + 2 * FocusInset + 2);
    std::vector<int> widths;
    int buttonsWidth = 0;
    for (const Button& b : style.buttons) {
        // A 40-pixel label gives 40 + 24 = 64, raised to 80.
        widths.push_back(std::max(ButtonMinWidth, face.TextWidth(b.label) + 2 * ButtonPadding));
        buttonsWidth += widths.back();
    }
    // Gaps only between buttons; every set from ButtonSetOf has at least one button, so this is
    // never negative.
    buttonsWidth += ButtonGap * (static_cast<int>(widths.size()) - 1);

    // The widest of the text row, the button row with its margins, and the minimum.
    layout.width = std::max({textX + textWidth + Margin, buttonsWidth + 2 * Margin, MinBoxWidth});
    layout.stripTop = Margin + contentHeight + Margin;
    layout.height = layout.stripTop + StripPadding + buttonHeight + StripPadding;
    // The buttons stand at the right, as the system places them.
    int x = layout.width - Margin - buttonsWidth;
    for (int w : widths) {
        layout.buttons.push_back(Rect{x, layout.stripTop + StripPadding, w, buttonHeight});
        x += w + ButtonGap;
    }
    return layout;
}

State StartState(const Style& style) {
    State state;
    state.focus = style.defaultIndex;
    return state;
}

// Returns whether the picture changed; giving an answer changes no picture, so it returns false
// and the caller must check state.answer.
bool KeyDown(const Style& style, State& state, int vk, bool shift, bool repeat) {
    const int count = static_cast<int>(style.buttons.size());
    const auto moveFocus = [&](int step) {
        // Adding count keeps the sum non-negative before the modulo: with 3 buttons, focus 0 and
        // step -1, (0 - 1 + 3) % 3 = 2. Moving focus cancels a Space press.
        state.focus = (state.focus + step + count) % count;
        state.spaceDown = false;
        return true;
    };
    // Focus keys come before the repeat check, so holding an arrow or Tab keeps moving the focus.
    if (vk == VK_TAB) return moveFocus(shift ? -1 : 1);
    if (vk == VK_LEFT || vk == VK_UP) return moveFocus(-1);
    if (vk == VK_RIGHT || vk == VK_DOWN) return moveFocus(1);
    // A key held since before the box appeared does not answer it.
    if (repeat) return false;
    if (vk == VK_RETURN) {
        state.answer = style.buttons[state.focus].id;
        return false;
    }
    if (vk == VK_SPACE) {
        state.spaceDown = true;
        return true;
    }
    if (vk == VK_ESCAPE) {
        state.answer = style.escapeId;
        return false;
    }
    // Letter keys' virtual-key codes equal their upper-case ASCII codes, so the stored letters
    // compare directly; the focus need not be on the button.
    for (const Button& b : style.buttons)
        if (b.accessKey != 0 && b.accessKey == vk) state.answer = b.id;
    return false;
}

bool KeyUp(const Style& style, State& state, int vk) {
    // A button pressed with Space answers when Space comes up, as a button clicks on release.
    if (vk != VK_SPACE || !state.spaceDown) return false;
    state.spaceDown = false;
    state.answer = style.buttons[state.focus].id;
    return true;
}

// A press also moves the focus to that button and cancels a Space press, so only one button shows
// as down.
bool MouseDown(const Layout& layout, State& state, int x, int y) {
    const int hit = HitButton(layout, x, y);
    if (hit < 0) return false;
    state.pressed = hit;
    state.pressedOver = true;
    state.focus = hit;
    state.spaceDown = false;
    return true;
}

bool MouseMove(const Layout& layout, State& state, int x, int y) {
    if (state.pressed < 0) return false;
    const bool over = HitButton(layout, x, y) == state.pressed;
    // Redraws only when the pointer crosses into or out of the pressed button.
    if (over == state.pressedOver) return false;
    state.pressedOver = over;
    return true;
}

bool MouseUp(const Style& style, const Layout& layout, State& state, int x, int y) {
    if (state.pressed < 0) return false;
    // A click counts only where it began: released elsewhere, the button is let go.
    if (HitButton(layout, x, y) == state.pressed) state.answer = style.buttons[state.pressed].id;
    state.pressed = -1;
    state.pressedOver = false;
    return true;
}

void CloseRequest(const Style& style, State& state) {
    // With a closeId of 0 the answer is 0, so the box stays open.
    state.answer = style.closeId;
}

void PaintBox(gdi::Surface& s, const Style& style, const Layout& layout, const State& state,
              const TextFace& face) {
    s.width = layout.width;
    s.height = layout.height;
    // The surface is resized to the layout and cleared each time, so earlier contents never show
    // through.
    s.pixels.assign(static_cast<size_t>(s.width) * s.height, ContentColour);
    if (style.icon != Icon::None) PaintIcon(s, style.icon, layout.icon.x, layout.icon.y);
    for (const TextLine& line : layout.lines)
        face.DrawText(s, line.x, line.y, line.text, TextColour);

    // The strip starts a margin below the content, so filling it after the text covers none of it.
    FillRect(s, 0, layout.stripTop, s.width, s.height - layout.stripTop, StripColour);
    for (size_t i = 0; i < layout.buttons.size(); ++i) {
        const Rect& r = layout.buttons[i];
        const bool focused = static_cast<int>(i) == state.focus;
        // A button looks down while the mouse holds it with the pointer over it, or while Space is
        // held on the focused button.
        const bool down = (static_cast<int>(i) == state.pressed && state.pressedOver) ||
                          (focused && state.spaceDown);
        FillRect(s, r.x, r.y, r.width, r.height, down ? ButtonPressedFace : ButtonFace);
        FrameRect(s, r, focused ? 2 : 1, focused ? FocusBorder : ButtonBorder);
        if (focused)
            DottedRect(s,
                       Rect{r.x + FocusInset, r.y + FocusInset, r.width - 2 * FocusInset,
                            r.height - 2 * FocusInset},
                       TextColour);
        const char* label = style.buttons[i].label;
        // Centred in its button; a label wider than the button starts left of it and is clipped
        // only at the surface's edges.
        face.DrawText(s, r.x + (r.width - face.TextWidth(label)) / 2,
                      r.y + (r.height - face.LineHeight()) / 2, label, TextColour);
    }
}

} // namespace platform::box
