// The built-in 5 x 7 font used where child windows and message boxes draw their own text.
#pragma once

#include <cstdint>

#include "gdi_internal.h"
#include "lumora/export.h"

namespace platform {

constexpr int GlyphWidth = 5;
constexpr int GlyphHeight = 7;
constexpr int GlyphAdvance = 6;

bool GlyphInk(unsigned char c, int col, int row);
// A Windows-1252 character in a cell of GlyphWidth x LetterCellHeight: two rows above the
// 5 x 7 glyph for the accents of capitals, one below for cedillas. Characters the font
// cannot show are a box.
constexpr int LetterCellHeight = GlyphHeight + 3;
// Exported for the platform's own tests.
LUMORA_EXPORT bool LetterInk(unsigned char cp1252, int col, int row);
// Draws single-byte text with its top-left corner at (x, y), clipped to the surface and to
// clipRight.
void DrawText5x7(gdi::Surface& s, int x, int y, const char* text, uint32_t colour, int clipRight);

} // namespace platform
