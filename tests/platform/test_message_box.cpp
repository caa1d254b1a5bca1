// Message boxes: the responder seam, the Windows-1252 texts, the fallback to standard error
// when no box can be shown, and the box itself apart from the screen: its buttons and keys,
// its layout and its picture. The box on a real display is driven by tests/e2e.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <utility>

#include "../../platform/src/backend_sdl_ttf.h"
#include "../../platform/src/bitmap_font.h"
#include "../../platform/src/message_box_model.h"
#include "message_boxes.h"
#include "lumora/platform/hooks.h"
#include "lumora/platform/win32.h"

using namespace platform;

namespace {

TEST(MessageBox, TheResponderSeesTheBoxAndAnswersIt) {
    // The recorder answers the next box with IDNO and records what it was shown.
    test_support::SetMessageBoxAnswer(IDNO);
    EXPECT_EQ(MessageBoxA(0, "Settare lo schermo intero?  ", "Video!", MB_YESNO | MB_ICONQUESTION),
              IDNO);
    auto& boxes = test_support::RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    // The text is recorded verbatim, including its two trailing spaces.
    EXPECT_EQ(boxes[0].text, "Settare lo schermo intero?  ");
    EXPECT_EQ(boxes[0].caption, "Video!");
    // 0x24 is MB_YESNO (0x4) with MB_ICONQUESTION (0x20).
    EXPECT_EQ(boxes[0].type, 0x24u);
}

TEST(MessageBox, Windows1252BecomesUtf8) {
    // The Latin-1 byte 0xE8 becomes the two UTF-8 bytes C3 A8.
    EXPECT_EQ(hooks::Cp1252ToUtf8("non \xE8 stata"), "non \xC3\xA8 stata");
    // 0x80, 0x93 and 0x94 are in the range that Windows-1252 fills beyond Latin-1. Each becomes
    // three UTF-8 bytes: the euro sign and the curly quotes.
    EXPECT_EQ(hooks::Cp1252ToUtf8("\x80 \x93x\x94"), "\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D");
    // ASCII passes through unchanged.
    EXPECT_EQ(hooks::Cp1252ToUtf8("plain"), "plain");
}

TEST(MessageBox, WithoutADisplayTheTextAndTheReasonGoToStandardErrorAndTheResultIsZero) {
    // With no responder and no display variables set, no box can be shown.
    hooks::SetMessageBoxResponder(nullptr);
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    testing::internal::CaptureStderr();
    const int first =
        MessageBoxA(0, "la rispettiva applicazione non \xE8 stata inizilizata!", "Error", MB_OK);
    const int second = MessageBoxA(0, "Settare lo schermo intero?  ", "Video!", MB_YESNO);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    // Each box gives one "caption: text" line in UTF-8. The reason is printed once, after the
    // first box only.
    EXPECT_EQ(err, "Error: la rispettiva applicazione non \xC3\xA8 stata inizilizata!\n"
                   "Reason: No display is available: neither DISPLAY nor WAYLAND_DISPLAY is set\n"
                   "Video!: Settare lo schermo intero?  \n");
    EXPECT_EQ(GetLastError(), ERROR_DEVICE_NOT_AVAILABLE);
    // Puts the recorder back so that later tests record their boxes again.
    test_support::InstallMessageBoxRecorder();
}

TEST(MessageBox, ADriverThatShowsNoWindowsShowsNoBoxEither) {
    // The tests' offscreen driver: a box there could never be answered by anyone.
    hooks::SetMessageBoxResponder(nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(0, "text", "caption", MB_OK), 0);
    EXPECT_EQ(
        testing::internal::GetCapturedStderr(),
        "caption: text\nReason: No display is available: the video driver shows no windows\n");
    test_support::InstallMessageBoxRecorder();
}

// ---- the box apart from the screen ----------------------------------------------------------

struct StyleCase {
    UINT type;
    // Button ids, in the order the buttons stand.
    std::vector<int> buttons;
    // Index of the button that holds the focus at the start.
    int focused;
    // The answers to Escape and to a close request. 0 means the box stays up.
    int escape, close;
    box::Icon icon;
};

TEST(BoxRules, EachStyleHasItsButtonsDefaultEscapeAndCloseAnswers) {
    // MB_DEFBUTTON3 on a two-button set falls back to the first button. An unknown button set such
    // as 0x0E falls back to OK alone.
    const StyleCase cases[] = {
        {MB_OK, {IDOK}, 0, IDOK, IDOK, box::Icon::None},
        {MB_YESNO | MB_ICONQUESTION, {IDYES, IDNO}, 0, 0, IDNO, box::Icon::Question},
        {MB_YESNO | MB_DEFBUTTON2, {IDYES, IDNO}, 1, 0, IDNO, box::Icon::None},
        {MB_OKCANCEL | MB_ICONERROR, {IDOK, IDCANCEL}, 0, IDCANCEL, IDCANCEL, box::Icon::Error},
        {MB_YESNOCANCEL | MB_DEFBUTTON3 | MB_ICONWARNING,
         {IDYES, IDNO, IDCANCEL},
         2,
         IDCANCEL,
         IDCANCEL,
         box::Icon::Warning},
        {MB_ABORTRETRYIGNORE | MB_ICONINFORMATION,
         {IDABORT, IDRETRY, IDIGNORE},
         0,
         0,
         0,
         box::Icon::Information},
        {MB_RETRYCANCEL | MB_DEFBUTTON3,
         {IDRETRY, IDCANCEL},
         0,
         IDCANCEL,
         IDCANCEL,
         box::Icon::None},
        {0x0E, {IDOK}, 0, IDOK, IDOK, box::Icon::None}, // no such set: OK
    };
    for (const StyleCase& c : cases) {
        const box::Style s = box::StyleOf(c.type);
        std::vector<int> ids;
        for (const box::Button& b : s.buttons)
            ids.push_back(b.id);
        EXPECT_EQ(ids, c.buttons) << std::hex << c.type;
        EXPECT_EQ(s.defaultIndex, c.focused) << std::hex << c.type;
        EXPECT_EQ(s.escapeId, c.escape) << std::hex << c.type;
        EXPECT_EQ(s.closeId, c.close) << std::hex << c.type;
        EXPECT_EQ(s.icon, c.icon) << std::hex << c.type;
    }
}

struct Press {
    // Virtual-key code, whether Shift is held, and whether the press is an auto-repeat.
    int vk;
    bool shift = false;
    bool repeat = false;
};
struct KeysCase {
    const char* name;
    UINT type;
    std::vector<Press> keys;
    int answer; // 0: the box is still up
};

TEST(BoxRules, KeysAnswerAndMoveTheFocusAsTheSystemsBoxesDo) {
    const KeysCase cases[] = {
        {"Return presses the default", MB_YESNO, {{VK_RETURN}}, IDYES},
        {"Tab moves on", MB_YESNO, {{VK_TAB}, {VK_RETURN}}, IDNO},
        {"Tab wraps round", MB_YESNO, {{VK_TAB}, {VK_TAB}, {VK_RETURN}}, IDYES},
        {"Shift+Tab moves back", MB_YESNO, {{VK_TAB, true}, {VK_RETURN}}, IDNO},
        {"Right and Left", MB_YESNO, {{VK_RIGHT}, {VK_LEFT}, {VK_RETURN}}, IDYES},
        {"Down and Up", MB_YESNOCANCEL, {{VK_DOWN}, {VK_DOWN}, {VK_UP}, {VK_RETURN}}, IDNO},
        {"Y", MB_YESNO, {{'Y'}}, IDYES},
        {"N, whatever the focus", MB_YESNO | MB_DEFBUTTON2, {{'N'}}, IDNO},
        {"Escape does nothing without Cancel", MB_YESNO, {{VK_ESCAPE}}, 0},
        {"then Y still answers", MB_YESNO, {{VK_ESCAPE}, {'Y'}}, IDYES},
        {"other letters do nothing", MB_YESNO, {{'O'}, {'S'}, {VK_SPACE + 1}}, 0},
        {"a held Return does not answer", MB_YESNO, {{VK_RETURN, false, true}}, 0},
        {"Escape answers a lone OK", MB_OK, {{VK_ESCAPE}}, IDOK},
        {"O answers OK", MB_OK, {{'O'}}, IDOK},
        {"Escape is Cancel", MB_OKCANCEL, {{VK_ESCAPE}}, IDCANCEL},
        {"Return on the default second button", MB_YESNO | MB_DEFBUTTON2, {{VK_RETURN}}, IDNO},
    };
    // Each press is a key down followed by its key up. The loop stops at the first answer, so keys
    // after it have no effect.
    for (const KeysCase& c : cases) {
        const box::Style style = box::StyleOf(c.type);
        box::State state = box::StartState(style);
        for (const Press& p : c.keys) {
            box::KeyDown(style, state, p.vk, p.shift, p.repeat);
            box::KeyUp(style, state, p.vk);
            if (state.answer) break;
        }
        EXPECT_EQ(state.answer, c.answer) << c.name;
    }
}

TEST(BoxRules, SpaceAnswersWhenItComesUp) {
    const box::Style style = box::StyleOf(MB_YESNO);
    box::State state = box::StartState(style);
    box::KeyDown(style, state, VK_TAB, false, false);
    // KeyDown returns true because the picture changes, but Space only answers when it is
    // released.
    EXPECT_TRUE(box::KeyDown(style, state, VK_SPACE, false, false)) << "the button shows pressed";
    EXPECT_EQ(state.answer, 0);
    box::KeyUp(style, state, VK_SPACE);
    // Releasing Space answers with the focused button, No after the Tab.
    EXPECT_EQ(state.answer, IDNO);
}

class BoxOnBuiltInFace : public ::testing::Test {
  protected:
    // The built-in face drawn at scale 2.
    std::unique_ptr<TextFace> face = BuiltInFace(2);
    box::Style style = box::StyleOf(MB_YESNO | MB_ICONQUESTION);
    // The Yes/No question box is laid out once for all the tests of this fixture.
    box::Layout layout = box::LayoutBox(style, "Settare lo schermo intero?  ", *face);
    // The centre of button i, where clicks are aimed.
    int CenterX(int i) const { return layout.buttons[i].x + layout.buttons[i].width / 2; }
    int CenterY(int i) const { return layout.buttons[i].y + layout.buttons[i].height / 2; }
};

TEST_F(BoxOnBuiltInFace, AClickAnswersOnlyWhereItBegan) {
    box::State state = box::StartState(style);
    EXPECT_FALSE(box::MouseDown(layout, state, 2, 2)) << "not on a button";
    EXPECT_TRUE(box::MouseDown(layout, state, CenterX(1), CenterY(1)));
    // Pressing a button moves the focus to it at once.
    EXPECT_EQ(state.focus, 1) << "the pressed button takes the focus";
    EXPECT_TRUE(box::MouseMove(layout, state, CenterX(0), CenterY(0))) << "no longer shown pressed";
    // Releasing over a different button from the one pressed gives no answer.
    box::MouseUp(style, layout, state, CenterX(0), CenterY(0));
    EXPECT_EQ(state.answer, 0) << "released over another button";
    box::MouseDown(layout, state, CenterX(1), CenterY(1));
    // Press and release on the same button answer with that button.
    box::MouseUp(style, layout, state, CenterX(1), CenterY(1));
    EXPECT_EQ(state.answer, IDNO);
}

TEST_F(BoxOnBuiltInFace, CloseRequestsAnswerWhatTheStyleSays) {
    for (const auto& [type, answer] :
         {std::pair{MB_YESNO, IDNO}, std::pair{MB_OK, IDOK}, std::pair{MB_ABORTRETRYIGNORE, 0}}) {
        const box::Style s = box::StyleOf(type);
        box::State state = box::StartState(s);
        box::CloseRequest(s, state);
        EXPECT_EQ(state.answer, answer) << type;
    }
}

TEST_F(BoxOnBuiltInFace, ButtonsStandRightAlignedInTheBandBelowIconAndText) {
    ASSERT_EQ(layout.buttons.size(), 2u);
    const box::Rect& yes = layout.buttons[0];
    const box::Rect& no = layout.buttons[1];
    EXPECT_LT(yes.x + yes.width, no.x) << "side by side, Yes first";
    // The gap from No's right edge to the box's edge is the 12-pixel margin.
    EXPECT_EQ(layout.width - (no.x + no.width), 12) << "right-aligned within the margin";
    EXPECT_GE(yes.y, layout.stripTop);
    EXPECT_LE(yes.y + yes.height, layout.height);
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_GE(layout.lines[0].x, layout.icon.x + layout.icon.width) << "the text right of the icon";
    // The text line ends above the button band.
    EXPECT_LE(layout.lines[0].y + face->LineHeight(), layout.stripTop);
    EXPECT_GE(layout.icon.width, box::IconSize);
}

TEST_F(BoxOnBuiltInFace, LongTextsWrapBetweenWordsAndInsideWordsLongerThanALine) {
    // Short words, a blank line between paragraphs, a 100-letter word, then trailing spaces.
    const std::string text = "uno due tre quattro cinque sei sette otto nove dieci undici dodici\n"
                             "\n" +
                             std::string(100, 'x') + " fine  ";
    const int maxWidth = 150; // 12 characters of the built-in face at scale 2
    const std::vector<std::string> lines = box::WrapText(text, *face, maxWidth);
    std::string joined;
    for (const std::string& l : lines) {
        EXPECT_LE(face->TextWidth(l), maxWidth) << l;
        // No line starts or ends with a space.
        EXPECT_TRUE(l.empty() || (l.front() != ' ' && l.back() != ' ')) << "'" << l << "'";
        joined += l + "|";
    }
    // "uno due tre" is 11 characters and fits. Adding " quattro" would make 19, and "quattro
    // cinque" is 14, so "quattro" stands alone.
    EXPECT_EQ(joined.substr(0, 20), "uno due tre|quattro|");
    // The blank line survives as an empty line, and the long word is cut into 12-character pieces.
    EXPECT_NE(joined.find("dodici||xxxxxxxxxxxx|"), std::string::npos)
        << "the empty line stays: " << joined;
    // 100 = 8 * 12 + 4 leaves 4 x's, which share a line with "fine" (9 characters). The trailing
    // spaces are dropped.
    EXPECT_NE(joined.find("|xxxx fine|"), std::string::npos) << joined;
    // The box grows with its text up to the wrapping width, and no further.
    const box::Layout wide = box::LayoutBox(style, std::string(200, 'w'), *face);
    // Margin, icon, gap, text capped at 480, then margin.
    EXPECT_LE(wide.width, 12 + box::IconSize + 12 + 480 + 12);
    EXPECT_GT(wide.lines.size(), 1u);
}

TEST_F(BoxOnBuiltInFace, ThePictureShowsTheFocusAndTheAccents) {
    gdi::Surface yes, no, plain, accented;
    // The start state holds the focus on Yes, the default button.
    box::State state = box::StartState(style);
    box::PaintBox(yes, style, layout, state, *face);
    // Tab moves the focus to No before the second picture is painted.
    box::KeyDown(style, state, VK_TAB, false, false);
    box::PaintBox(no, style, layout, state, *face);
    // PaintBox sizes the surface to the layout.
    ASSERT_EQ(yes.width, layout.width);
    ASSERT_EQ(yes.pixels.size(), no.pixels.size());
    // Only the two buttons change when the focus moves.
    for (int y = 0; y < yes.height; ++y)
        for (int x = 0; x < yes.width; ++x) {
            const bool onButton =
                layout.buttons[0].Contains(x, y) || layout.buttons[1].Contains(x, y);
            const size_t i = static_cast<size_t>(y) * yes.width + x;
            if (!onButton) {
                ASSERT_EQ(yes.pixels[i], no.pixels[i]) << x << "," << y;
            }
        }
    // The button pixels must differ somewhere between the two pictures.
    EXPECT_NE(yes.pixels, no.pixels);

    // The same words with and without the Windows-1252 è.
    const box::Layout l1 = box::LayoutBox(style, "non e stata", *face);
    const box::Layout l2 = box::LayoutBox(style, "non \xE8 stata", *face);
    box::PaintBox(plain, style, l1, box::StartState(style), *face);
    box::PaintBox(accented, style, l2, box::StartState(style), *face);
    EXPECT_NE(plain.pixels, accented.pixels) << "the grave accent is drawn";
}

TEST(BuiltInFace, EveryLetterOfWindows1252HasAPictureOfItsOwn) {
    std::set<std::vector<bool>> seen;
    // 0x81 has no character in Windows-1252, so its picture is the box shown for unknown letters.
    std::vector<bool> unknown;
    for (int row = 0; row < LetterCellHeight; ++row)
        for (int col = 0; col < GlyphWidth; ++col)
            unknown.push_back(LetterInk(0x81, col, row));
    std::vector<unsigned char> letters;
    for (int c = 'A'; c <= 'Z'; ++c)
        letters.push_back(static_cast<unsigned char>(c));
    for (int c = 'a'; c <= 'z'; ++c)
        letters.push_back(static_cast<unsigned char>(c));
    // The Latin-1 letters, skipping 0xD7 and 0xF7.
    for (int c = 0xC0; c <= 0xFF; ++c)
        if (c != 0xD7 && c != 0xF7) letters.push_back(static_cast<unsigned char>(c)); // not x and /
    // The letters that Windows-1252 places between 0x80 and 0x9F.
    for (unsigned char c : {0x8A, 0x8C, 0x8E, 0x9A, 0x9C, 0x9E, 0x9F})
        letters.push_back(c);
    for (unsigned char c : letters) {
        std::vector<bool> ink;
        for (int row = 0; row < LetterCellHeight; ++row)
            for (int col = 0; col < GlyphWidth; ++col)
                ink.push_back(LetterInk(c, col, row));
        EXPECT_NE(ink, unknown) << "letter " << std::hex << int(c) << " shows as a box";
        // Inserting into the set fails when another letter already has the same picture.
        EXPECT_TRUE(seen.insert(ink).second)
            << "letter " << std::hex << int(c) << " looks like another";
    }
}

TEST(SystemFace, TheSystemsFontShowsTheAccentedLetters) {
    // fonts-dejavu-core is among the packages the project installs.
    const std::unique_ptr<TextFace> face = sdl::OpenSystemFace(14);
    ASSERT_NE(face, nullptr) << "no scalable sans-serif font with accented letters was found";
    EXPECT_GT(face->LineHeight(), 10);
    EXPECT_GT(face->TextWidth("Settare lo schermo intero?"), face->TextWidth("Settare"));
    gdi::Surface e, eGrave;
    for (gdi::Surface* s : {&e, &eGrave}) {
        s->width = 40;
        s->height = 30;
        // A white background, so any pixel other than 0xFFFFFF counts as ink.
        s->pixels.assign(40 * 30, 0xFFFFFF);
    }
    face->DrawText(e, 2, 2, "e", 0x000000);
    // 0xE8 is è in Windows-1252.
    face->DrawText(eGrave, 2, 2, "\xE8", 0x000000);
    // The same letter, with the accent drawn above it.
    size_t inkE = 0, inkEGrave = 0, aboveE = 0, aboveEGrave = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool a = e.pixels[y * 40 + x] != 0xFFFFFF,
                       b = eGrave.pixels[y * 40 + x] != 0xFFFFFF;
            inkE += a;
            inkEGrave += b;
            // The band above the letter's body: rows above 2 plus a third of the line height. With
            // a line height of 18, that is rows 0 to 7. A plain e leaves the band empty.
            if (y < 2 + face->LineHeight() / 3) {
                aboveE += a;
                aboveEGrave += b;
            }
        }
    EXPECT_GT(inkE, 10u);
    // The accent adds ink to the letter.
    EXPECT_GT(inkEGrave, inkE);
    EXPECT_EQ(aboveE, 0u);
    EXPECT_GT(aboveEGrave, 0u);
}

} // namespace
