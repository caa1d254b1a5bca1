// A small built-in 5 x 7 font for the text that child windows and message boxes draw
// themselves, so the platform needs no font files. Windows-1252's letters are the ASCII
// glyphs with an accent above or a cedilla below; what the font cannot show is a box.
#include "bitmap_font.h"

#include <cstring>

#include "text_face.h"

namespace platform {

namespace {

// clang-format off
// Seven rows of five columns per glyph, '#' for ink, from space (32) to tilde (126).
const char* const Glyphs[95] = {
    "....." "....." "....." "....." "....." "....." ".....", // space
    "..#.." "..#.." "..#.." "..#.." "..#.." "....." "..#..", // !
    ".#.#." ".#.#." "....." "....." "....." "....." ".....", // "
    ".#.#." "#####" ".#.#." ".#.#." ".#.#." "#####" ".#.#.", // #
    "..#.." ".####" "#.#.." ".###." "..#.#" "####." "..#..", // $
    "##..#" "##.#." "...#." "..#.." ".#..." ".#.##" "#..##", // %
    ".##.." "#..#." "#.#.." ".#..." "#.#.#" "#..#." ".##.#", // &
    "..#.." "..#.." "....." "....." "....." "....." ".....", // '
    "...#." "..#.." ".#..." ".#..." ".#..." "..#.." "...#.", // (
    ".#..." "..#.." "...#." "...#." "...#." "..#.." ".#...", // )
    "....." "..#.." "#.#.#" ".###." "#.#.#" "..#.." ".....", // *
    "....." "..#.." "..#.." "#####" "..#.." "..#.." ".....", // +
    "....." "....." "....." "....." ".##.." "..#.." ".#...", // ,
    "....." "....." "....." "#####" "....." "....." ".....", // -
    "....." "....." "....." "....." "....." ".##.." ".##..", // .
    "....#" "...#." "...#." "..#.." ".#..." ".#..." "#....", // /
    ".###." "#...#" "#..##" "#.#.#" "##..#" "#...#" ".###.", // 0
    "..#.." ".##.." "..#.." "..#.." "..#.." "..#.." ".###.", // 1
    ".###." "#...#" "....#" "...#." "..#.." ".#..." "#####", // 2
    "#####" "...#." "..#.." "...#." "....#" "#...#" ".###.", // 3
    "...#." "..##." ".#.#." "#..#." "#####" "...#." "...#.", // 4
    "#####" "#...." "####." "....#" "....#" "#...#" ".###.", // 5
    "..##." ".#..." "#...." "####." "#...#" "#...#" ".###.", // 6
    "#####" "....#" "...#." "..#.." ".#..." ".#..." ".#...", // 7
    ".###." "#...#" "#...#" ".###." "#...#" "#...#" ".###.", // 8
    ".###." "#...#" "#...#" ".####" "....#" "...#." ".##..", // 9
    "....." ".##.." ".##.." "....." ".##.." ".##.." ".....", // :
    "....." ".##.." ".##.." "....." ".##.." "..#.." ".#...", // ;
    "...#." "..#.." ".#..." "#...." ".#..." "..#.." "...#.", // <
    "....." "....." "#####" "....." "#####" "....." ".....", // =
    ".#..." "..#.." "...#." "....#" "...#." "..#.." ".#...", // >
    ".###." "#...#" "....#" "...#." "..#.." "....." "..#..", // ?
    ".###." "#...#" "....#" ".##.#" "#.#.#" "#.#.#" ".###.", // @
    ".###." "#...#" "#...#" "#####" "#...#" "#...#" "#...#", // A
    "####." "#...#" "#...#" "####." "#...#" "#...#" "####.", // B
    ".###." "#...#" "#...." "#...." "#...." "#...#" ".###.", // C
    "###.." "#..#." "#...#" "#...#" "#...#" "#..#." "###..", // D
    "#####" "#...." "#...." "####." "#...." "#...." "#####", // E
    "#####" "#...." "#...." "####." "#...." "#...." "#....", // F
    ".###." "#...#" "#...." "#.###" "#...#" "#...#" ".####", // G
    "#...#" "#...#" "#...#" "#####" "#...#" "#...#" "#...#", // H
    ".###." "..#.." "..#.." "..#.." "..#.." "..#.." ".###.", // I
    "..###" "...#." "...#." "...#." "...#." "#..#." ".##..", // J
    "#...#" "#..#." "#.#.." "##..." "#.#.." "#..#." "#...#", // K
    "#...." "#...." "#...." "#...." "#...." "#...." "#####", // L
    "#...#" "##.##" "#.#.#" "#.#.#" "#...#" "#...#" "#...#", // M
    "#...#" "#...#" "##..#" "#.#.#" "#..##" "#...#" "#...#", // N
    ".###." "#...#" "#...#" "#...#" "#...#" "#...#" ".###.", // O
    "####." "#...#" "#...#" "####." "#...." "#...." "#....", // P
    ".###." "#...#" "#...#" "#...#" "#.#.#" "#..#." ".##.#", // Q
    "####." "#...#" "#...#" "####." "#.#.." "#..#." "#...#", // R
    ".####" "#...." "#...." ".###." "....#" "....#" "####.", // S
    "#####" "..#.." "..#.." "..#.." "..#.." "..#.." "..#..", // T
    "#...#" "#...#" "#...#" "#...#" "#...#" "#...#" ".###.", // U
    "#...#" "#...#" "#...#" "#...#" "#...#" ".#.#." "..#..", // V
    "#...#" "#...#" "#...#" "#.#.#" "#.#.#" "#.#.#" ".#.#.", // W
    "#...#" "#...#" ".#.#." "..#.." ".#.#." "#...#" "#...#", // X
    "#...#" "#...#" ".#.#." "..#.." "..#.." "..#.." "..#..", // Y
    "#####" "....#" "...#." "..#.." ".#..." "#...." "#####", // Z
    ".###." ".#..." ".#..." ".#..." ".#..." ".#..." ".###.", // [
    "#...." ".#..." ".#..." "..#.." "...#." "...#." "....#", // backslash
    ".###." "...#." "...#." "...#." "...#." "...#." ".###.", // ]
    "..#.." ".#.#." "#...#" "....." "....." "....." ".....", // ^
    "....." "....." "....." "....." "....." "....." "#####", // _
    ".#..." "..#.." "....." "....." "....." "....." ".....", // `
    "....." "....." ".###." "....#" ".####" "#...#" ".####", // a
    "#...." "#...." "#.##." "##..#" "#...#" "#...#" "####.", // b
    "....." "....." ".###." "#...." "#...." "#...#" ".###.", // c
    "....#" "....#" ".##.#" "#..##" "#...#" "#...#" ".####", // d
    "....." "....." ".###." "#...#" "#####" "#...." ".###.", // e
    "..##." ".#..#" ".#..." "###.." ".#..." ".#..." ".#...", // f
    "....." ".####" "#...#" "#...#" ".####" "....#" ".###.", // g
    "#...." "#...." "#.##." "##..#" "#...#" "#...#" "#...#", // h
    "..#.." "....." ".##.." "..#.." "..#.." "..#.." ".###.", // i
    "...#." "....." "..##." "...#." "...#." "#..#." ".##..", // j
    "#...." "#...." "#..#." "#.#.." "##..." "#.#.." "#..#.", // k
    ".##.." "..#.." "..#.." "..#.." "..#.." "..#.." ".###.", // l
    "....." "....." "##.#." "#.#.#" "#.#.#" "#...#" "#...#", // m
    "....." "....." "#.##." "##..#" "#...#" "#...#" "#...#", // n
    "....." "....." ".###." "#...#" "#...#" "#...#" ".###.", // o
    "....." "....." "####." "#...#" "####." "#...." "#....", // p
    "....." "....." ".##.#" "#..##" ".####" "....#" "....#", // q
    "....." "....." "#.##." "##..#" "#...." "#...." "#....", // r
    "....." "....." ".###." "#...." ".###." "....#" "####.", // s
    ".#..." ".#..." "###.." ".#..." ".#..." ".#..#" "..##.", // t
    "....." "....." "#...#" "#...#" "#...#" "#..##" ".##.#", // u
    "....." "....." "#...#" "#...#" "#...#" ".#.#." "..#..", // v
    "....." "....." "#...#" "#...#" "#.#.#" "#.#.#" ".#.#.", // w
    "....." "....." "#...#" ".#.#." "..#.." ".#.#." "#...#", // x
    "....." "....." "#...#" "#...#" ".####" "....#" ".###.", // y
    "....." "....." "#####" "...#." "..#.." ".#..." "#####", // z
    "...#." "..#.." "..#.." ".#..." "..#.." "..#.." "...#.", // {
    "..#.." "..#.." "..#.." "..#.." "..#.." "..#.." "..#..", // |
    ".#..." "..#.." "..#.." "...#." "..#.." "..#.." ".#...", // }
    "....." "....." ".#..." "#.#.#" "...#." "....." ".....", // ~
};
// clang-format on

// clang-format off
const char* const Unknown = "#####" "#...#" "#...#" "#...#" "#...#" "#...#" "#####";
// clang-format on

// ---- Windows-1252 letters ----------------------------------------------------------------

enum class Mark { None, Grave, Acute, Circumflex, Tilde, Diaeresis, Ring, Caron, Cedilla, Stroke };

// clang-format off
// Two rows of five columns, drawn just above the letter.
const char* MarkRows(Mark m) {
    // None, Cedilla and Stroke fall to the default and get nullptr: LetterInk draws the cedilla
    // and the stroke itself, and a null result there means the letter has no mark rows to draw.
    switch (m) {
    case Mark::Grave:      return ".#..." "..#..";
    case Mark::Acute:      return "...#." "..#..";
    case Mark::Circumflex: return "..#.." ".#.#.";
    case Mark::Tilde:      return ".##.#" "#..#.";
    case Mark::Diaeresis:  return "....." ".#.#.";
    case Mark::Ring:       return ".###." ".#.#.";
    case Mark::Caron:      return ".#.#." "..#..";
    default:               return nullptr;
    }
}
// clang-format on

struct Letter {
    unsigned char code; // Windows-1252
    char base;          // ASCII letter it is made of, 0 when it has a glyph of its own
    // Ignored when base is 0, because LetterInk returns the letter's own glyph before it looks at
    // the mark.
    Mark mark;
    const char* glyph; // seven rows of five columns when base is 0
};

// clang-format off
const Letter Letters[] = {
    {0x80, 0, Mark::None, "..###" ".#..." "####." ".#..." "####." ".#..." "..###"}, // euro
    {0x82, ',', Mark::None, nullptr},
    {0x84, '"', Mark::None, nullptr},
    {0x85, 0, Mark::None, "....." "....." "....." "....." "....." "....." "#.#.#"}, // ellipsis
    {0x88, '^', Mark::None, nullptr},
    {0x8A, 'S', Mark::Caron, nullptr},
    {0x8B, '<', Mark::None, nullptr},
    {0x8C, 0, Mark::None, ".####" "#.#.." "#.#.." "#.###" "#.#.." "#.#.." ".####"}, // OE
    {0x8E, 'Z', Mark::Caron, nullptr},
    {0x91, '\'', Mark::None, nullptr},
    {0x92, '\'', Mark::None, nullptr},
    {0x93, '"', Mark::None, nullptr},
    {0x94, '"', Mark::None, nullptr},
    {0x95, 0, Mark::None, "....." "....." ".##.." ".##.." "....." "....." "....."}, // bullet
    {0x96, '-', Mark::None, nullptr},
    {0x97, '-', Mark::None, nullptr},
    {0x98, '~', Mark::None, nullptr},
    {0x9A, 's', Mark::Caron, nullptr},
    {0x9B, '>', Mark::None, nullptr},
    {0x9C, 0, Mark::None, "....." "....." ".#.#." "#.#.#" "#.###" "#.#.." ".#.##"}, // oe
    {0x9E, 'z', Mark::Caron, nullptr},
    {0x9F, 'Y', Mark::Diaeresis, nullptr},
    {0xA0, ' ', Mark::None, nullptr},
    {0xA1, 0, Mark::None, "..#.." "....." "..#.." "..#.." "..#.." "..#.." "..#.."},
    {0xA3, 0, Mark::None, "..##." ".#..#" ".#..." "###.." ".#..." ".#..#" "#.##."}, // pound
    {0xAB, 0, Mark::None, "....." "..#.#" ".#.#." "#.#.." ".#.#." "..#.#" "....."},
    {0xB0, 0, Mark::None, ".##.." "#..#." ".##.." "....." "....." "....." "....."}, // degree
    {0xB1, 0, Mark::None, "..#.." "..#.." "#####" "..#.." "..#.." "....." "#####"},
    {0xB7, 0, Mark::None, "....." "....." "....." "..#.." "....." "....." "....."},
    {0xBB, 0, Mark::None, "....." "#.#.." ".#.#." "..#.#" ".#.#." "#.#.." "....."},
    {0xBF, 0, Mark::None, "..#.." "....." "..#.." ".#..." "#...." "#...#" ".###."},
    {0xC0, 'A', Mark::Grave, nullptr},     {0xC1, 'A', Mark::Acute, nullptr},
    {0xC2, 'A', Mark::Circumflex, nullptr}, {0xC3, 'A', Mark::Tilde, nullptr},
    {0xC4, 'A', Mark::Diaeresis, nullptr}, {0xC5, 'A', Mark::Ring, nullptr},
    {0xC6, 0, Mark::None, ".####" "#.#.." "#.#.." "#####" "#.#.." "#.#.." "#.###"},
    {0xC7, 'C', Mark::Cedilla, nullptr},
    {0xC8, 'E', Mark::Grave, nullptr},     {0xC9, 'E', Mark::Acute, nullptr},
    {0xCA, 'E', Mark::Circumflex, nullptr}, {0xCB, 'E', Mark::Diaeresis, nullptr},
    {0xCC, 'I', Mark::Grave, nullptr},     {0xCD, 'I', Mark::Acute, nullptr},
    {0xCE, 'I', Mark::Circumflex, nullptr}, {0xCF, 'I', Mark::Diaeresis, nullptr},
    {0xD0, 0, Mark::None, "###.." "#..#." "#...#" "###.#" "#...#" "#..#." "###.."},
    {0xD1, 'N', Mark::Tilde, nullptr},
    {0xD2, 'O', Mark::Grave, nullptr},     {0xD3, 'O', Mark::Acute, nullptr},
    {0xD4, 'O', Mark::Circumflex, nullptr}, {0xD5, 'O', Mark::Tilde, nullptr},
    {0xD6, 'O', Mark::Diaeresis, nullptr},
    {0xD7, 0, Mark::None, "....." "#...#" ".#.#." "..#.." ".#.#." "#...#" "....."},
    {0xD8, 'O', Mark::Stroke, nullptr},
    {0xD9, 'U', Mark::Grave, nullptr},     {0xDA, 'U', Mark::Acute, nullptr},
    {0xDB, 'U', Mark::Circumflex, nullptr}, {0xDC, 'U', Mark::Diaeresis, nullptr},
    {0xDD, 'Y', Mark::Acute, nullptr},
    {0xDE, 0, Mark::None, "#...." "####." "#...#" "#...#" "####." "#...." "#...."},
    {0xDF, 0, Mark::None, ".##.." "#..#." "#..#." "#.#.." "#..#." "#...#" "#.##."},
    {0xE0, 'a', Mark::Grave, nullptr},     {0xE1, 'a', Mark::Acute, nullptr},
    {0xE2, 'a', Mark::Circumflex, nullptr}, {0xE3, 'a', Mark::Tilde, nullptr},
    {0xE4, 'a', Mark::Diaeresis, nullptr}, {0xE5, 'a', Mark::Ring, nullptr},
    {0xE6, 0, Mark::None, "....." "....." "##.#." "..#.#" ".####" "#.#.." ".#.##"},
    {0xE7, 'c', Mark::Cedilla, nullptr},
    {0xE8, 'e', Mark::Grave, nullptr},     {0xE9, 'e', Mark::Acute, nullptr},
    {0xEA, 'e', Mark::Circumflex, nullptr}, {0xEB, 'e', Mark::Diaeresis, nullptr},
    {0xEC, 'i', Mark::Grave, nullptr},     {0xED, 'i', Mark::Acute, nullptr},
    {0xEE, 'i', Mark::Circumflex, nullptr}, {0xEF, 'i', Mark::Diaeresis, nullptr},
    {0xF0, 0, Mark::None, ".#.#." "..#.." ".#.#." "....#" ".####" "#...#" ".###."},
    {0xF1, 'n', Mark::Tilde, nullptr},
    {0xF2, 'o', Mark::Grave, nullptr},     {0xF3, 'o', Mark::Acute, nullptr},
    {0xF4, 'o', Mark::Circumflex, nullptr}, {0xF5, 'o', Mark::Tilde, nullptr},
    {0xF6, 'o', Mark::Diaeresis, nullptr},
    {0xF7, 0, Mark::None, "....." "..#.." "....." "#####" "....." "..#.." "....."},
    {0xF8, 'o', Mark::Stroke, nullptr},
    {0xF9, 'u', Mark::Grave, nullptr},     {0xFA, 'u', Mark::Acute, nullptr},
    {0xFB, 'u', Mark::Circumflex, nullptr}, {0xFC, 'u', Mark::Diaeresis, nullptr},
    {0xFD, 'y', Mark::Acute, nullptr},
    {0xFE, 0, Mark::None, "#...." "#...." "####." "#...#" "####." "#...." "#...."},
    {0xFF, 'y', Mark::Diaeresis, nullptr},
};
// clang-format on

constexpr int MarkRowsAbove = 2; // cell rows above a capital's glyph

// Linear scan of the table; the first entry with the code wins. Bytes of 0x80 and above that are
// not listed (0x81 or 0xA2, for instance) get nullptr, which LetterInk draws as the box.
const Letter* FindLetter(unsigned char c) {
    for (const Letter& l : Letters)
        if (l.code == c) return &l;
    // Not found, so the caller draws the box.
    return nullptr;
}

// Decides where a mark and a stroke sit, since small letters have their first two glyph rows free
// and capitals do not.
bool IsLower(char c) {
    return c >= 'a' && c <= 'z';
}

} // namespace

// Ink of one cell pixel for a byte. The cell is GlyphWidth wide and LetterCellHeight tall:
// MarkRowsAbove rows on top for marks over capitals, then the seven glyph rows, then the row the
// cedilla uses. Anything outside the cell has no ink.
bool LetterInk(unsigned char c, int col, int row) {
    if (col < 0 || col >= GlyphWidth || row < 0 || row >= LetterCellHeight) return false;
    // Every glyph is pushed down by the mark rows, so plain ASCII and accented letters share one
    // baseline. In the mark rows and below the glyph, glyphRow falls outside the glyph, and
    // GlyphInk then returns false.
    const int glyphRow = row - MarkRowsAbove;
    // ASCII, including control bytes, goes straight to the 5 x 7 table; bytes below 32 come out as
    // the box there.
    if (c < 0x80) return GlyphInk(c, col, glyphRow);
    const Letter* l = FindLetter(c);
    // GlyphInk maps byte 0 to the Unknown box, because 0 lies outside 32..126.
    if (!l) return GlyphInk(0, col, glyphRow); // the box
    // A letter with a glyph of its own ignores its mark and is read from its seven rows. Outside
    // those rows it has no ink.
    if (!l->base)
        return glyphRow >= 0 && glyphRow < GlyphHeight &&
               l->glyph[glyphRow * GlyphWidth + col] == '#';
    const auto base = static_cast<unsigned char>(l->base);
    // The cedilla owns the cell's last row outright, as two pixels under the letter's middle; on
    // every other row the letter is drawn as its base, because MarkRows has no rows for Cedilla.
    if (l->mark == Mark::Cedilla && row == LetterCellHeight - 1) return col == 2 || col == 3;
    // The slash spans the whole glyph for a capital and the lower five rows for a small letter.
    // Cells off the slash fall through to the base letter, so the stroke is drawn over it.
    if (l->mark == Mark::Stroke && glyphRow >= (IsLower(l->base) ? 2 : 0) &&
        glyphRow < GlyphHeight) {
        // A slash from the bottom left to the top right across the letter.
        const int top = IsLower(l->base) ? 2 : 0;
        // Rounded interpolation from the right edge at the top to column 0 at the bottom. Capital
        // O with a seven-row, five-column glyph: top 0, span 6; row 0 gives 4 - (0 + 3) / 6 = 4,
        // row 3 gives 4 - 15 / 6 = 2, and row 6 gives 4 - 27 / 6 = 0. Small o: top 2, span 4; rows
        // 2, 4 and 6 give columns 4, 2 and 0.
        const int span = GlyphHeight - 1 - top;
        if (col == (GlyphWidth - 1) - ((glyphRow - top) * (GlyphWidth - 1) + span / 2) / span)
            return true;
    }
    if (const char* m = MarkRows(l->mark)) {
        // Above a capital the mark takes the two free rows; above a small letter it takes the
        // letter's own first two rows (empty in every small letter but the dot of i).
        const int markTop = IsLower(l->base) ? MarkRowsAbove : 0;
        // Inside the mark's two rows the mark alone decides, and its dots count as no ink. So the
        // i's own dot is hidden under a grave, acute, circumflex or diaeresis instead of being
        // drawn with it.
        if (row >= markTop && row < markTop + 2)
            return m[(row - markTop) * GlyphWidth + col] == '#';
    }
    // Rows not taken by a mark or a cedilla come from the base letter's glyph, shifted down like
    // plain ASCII.
    return GlyphInk(base, col, glyphRow);
}

namespace {

// TextFace made from the built-in glyphs: each cell pixel with ink becomes a square of scale by
// scale pixels. Marks and the cedilla stay inside the cell, so nothing reaches above or below a
// line.
class BitmapFace final : public TextFace {
  public:
    // A scale below 1 would draw nothing and measure zero width, so it is raised to 1.
    explicit BitmapFace(int scale) : scale_(scale < 1 ? 1 : scale) {}
    // The cell's rows plus one blank row between lines, all times the scale.
    int LineHeight() const override { return (LetterCellHeight + 1) * scale_; }
    int TextWidth(std::string_view text) const override {
        // One cell per byte, the same step that DrawText moves by, so the width and the drawing
        // agree. A UTF-8 é (two bytes) would take two cells.
        return static_cast<int>(text.size()) * GlyphAdvance * scale_;
    }
    // y is the top of the cell, including the mark rows, not the top of the capital letters.
    void DrawText(gdi::Surface& s, int x, int y, std::string_view text,
                  uint32_t rgb) const override {
        for (unsigned char c : text) {
            for (int row = 0; row < LetterCellHeight; ++row)
                for (int col = 0; col < GlyphWidth; ++col)
                    if (LetterInk(c, col, row)) Fill(s, x + col * scale_, y + row * scale_, rgb);
            // With scale 2 and GlyphAdvance a, the second byte starts at x + 2a. Its ink at column
            // 3, row 4 fills the 2 x 2 block at (x + 2a + 6, y + 8).
            x += GlyphAdvance * scale_;
        }
    }

  private:
    // Each pixel is clipped against the surface on its own, so text that starts off the left or
    // top edge is drawn in part. s.pixels is row-major with a stride of s.width.
    void Fill(gdi::Surface& s, int x, int y, uint32_t rgb) const {
        for (int dy = 0; dy < scale_; ++dy)
            for (int dx = 0; dx < scale_; ++dx) {
                const int px = x + dx, py = y + dy;
                if (px >= 0 && py >= 0 && px < s.width && py < s.height)
                    s.pixels[static_cast<size_t>(py) * s.width + px] = rgb;
            }
    }
    // At least 1, set once in the constructor.
    int scale_;
};

} // namespace

// The caller owns the returned face; it holds only the scale and can be used with any surface.
std::unique_ptr<TextFace> BuiltInFace(int scale) {
    return std::make_unique<BitmapFace>(scale);
}

bool GlyphInk(unsigned char c, int col, int row) {
    // Out-of-range cells have no ink. LetterInk relies on this to pass rows above and below the
    // glyph without checking them.
    if (col < 0 || col >= GlyphWidth || row < 0 || row >= GlyphHeight) return false;
    // Only printable ASCII has a glyph. Bytes 0..31 and 127..255 get the box, so no byte can index
    // outside Glyphs.
    const char* g = (c >= 32 && c <= 126) ? Glyphs[c - 32] : Unknown;
    return g[row * GlyphWidth + col] == '#';
}

// Draws unscaled ASCII glyphs, with no mark rows, so y is the top of the glyph itself. Bytes of
// 0x80 and above come out as boxes here, not as the Windows-1252 letters that LetterInk draws.
void DrawText5x7(gdi::Surface& s, int x, int y, const char* text, uint32_t colour, int clipRight) {
    // A null string draws nothing.
    if (!text) return;
    // The clip edge is the smaller of clipRight and the surface width, so a clipRight past the
    // surface cannot write beyond a row.
    const int right = clipRight < s.width ? clipRight : s.width;
    for (size_t i = 0, n = std::strlen(text); i < n; ++i, x += GlyphAdvance) {
        // Glyphs that start at or after the clip edge end the loop, since later ones lie further
        // right. A glyph that straddles the edge is still cut pixel by pixel below.
        if (x >= right) break;
        for (int row = 0; row < GlyphHeight; ++row) {
            for (int col = 0; col < GlyphWidth; ++col) {
                const int px = x + col, py = y + row;
                // Pixels off the surface or past the clip edge are skipped one by one, so text may
                // start at a negative x or y.
                if (px < 0 || py < 0 || px >= right || py >= s.height) continue;
                // The cast keeps bytes of 0x80 and above from turning negative on platforms where
                // char is signed, so they reach GlyphInk as the box.
                if (GlyphInk(static_cast<unsigned char>(text[i]), col, row))
                    s.pixels[static_cast<size_t>(py) * s.width + px] = colour;
            }
        }
    }
}

} // namespace platform
