// SDL_ttf and fontconfig behind the seam of backend_sdl_ttf.h.
#include "backend_sdl_ttf.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <string>

#include "window_tree.h"

namespace platform::sdl {

namespace {

constexpr FcChar32 AccentedLetter = 0xE8; // è: a face without it cannot show Italian texts

// The file of the sans-serif face fontconfig prefers that scales and has the letter; ""
// when there is none.
std::string FindSansSerifFile() {
    // Builds a fresh fontconfig configuration for this one search and destroys it at the end, so
    // nothing is kept between calls.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return "";
    std::string file;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    FcCharSet* letters = FcCharSetCreate();
    if (pattern && letters) {
        FcCharSetAddChar(letters, AccentedLetter);
        FcPatternAddCharSet(pattern, FC_CHARSET, letters);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        // Both substitution steps must run before FcFontMatch, so the pattern carries the
        // configuration's rules and the defaults that matching expects.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
            FcChar8* path = nullptr;
            FcBool scalable = FcFalse;
            FcCharSet* has = nullptr;
            // The best match may still lack what was asked for; then there is no face.
            if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
                FcPatternGetBool(match, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable &&
                FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch &&
                FcCharSetHasChar(has, AccentedLetter))
                file = reinterpret_cast<const char*>(path);
            FcPatternDestroy(match);
        }
    }
    if (letters) FcCharSetDestroy(letters);
    if (pattern) FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return file;
}

// Owns its font and one TTF_Init from OpenSystemFace; the destructor closes the font and then
// calls TTF_Quit to balance that init, and copying is deleted so this runs once per face.
class TrueTypeFace final : public TextFace {
  public:
    explicit TrueTypeFace(TTF_Font* font) : font_(font) {}
    ~TrueTypeFace() override {
        TTF_CloseFont(font_);
        TTF_Quit();
    }
    TrueTypeFace(const TrueTypeFace&) = delete;
    TrueTypeFace& operator=(const TrueTypeFace&) = delete;

    int LineHeight() const override { return TTF_FontLineSkip(font_); }

    // Text is taken as CP1252 and turned into UTF-8 before measuring; empty text or a failed
    // measurement gives width 0.
    int TextWidth(std::string_view text) const override {
        int w = 0, h = 0;
        if (text.empty() ||
            TTF_SizeUTF8(font_, Cp1252ToUtf8(std::string(text)).c_str(), &w, &h) != 0)
            return 0;
        return w;
    }

    void DrawText(gdi::Surface& s, int x, int y, std::string_view text,
                  uint32_t rgb) const override {
        if (text.empty()) return;
        // White ink whose alpha is the glyphs' coverage, blended over the picture in rgb.
        SDL_Surface* ink = TTF_RenderUTF8_Blended(font_, Cp1252ToUtf8(std::string(text)).c_str(),
                                                  SDL_Color{255, 255, 255, 255});
        if (!ink) return;
        // Converting to ARGB8888 puts the coverage in the top byte whatever format SDL_ttf
        // rendered in, which the shift by 24 below relies on.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(ink, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(ink);
        if (!argb) return;
        // Each pixel is clipped to s on its own, so text that starts left of or above the surface
        // still draws its visible part.
        for (int row = 0; row < argb->h; ++row) {
            const int py = y + row;
            if (py < 0 || py >= s.height) continue;
            const auto* src = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(argb->pixels) + static_cast<size_t>(row) * argb->pitch);
            for (int col = 0; col < argb->w; ++col) {
                const int px = x + col;
                if (px < 0 || px >= s.width) continue;
                const uint32_t alpha = src[col] >> 24;
                if (alpha == 0) continue;
                uint32_t& dst = s.pixels[static_cast<size_t>(py) * s.width + px];
                uint32_t out = 0;
                // Shifts 0, 8 and 16 blend the three low bytes in turn and leave the top byte of
                // dst at 0; the +127 rounds to nearest, e.g. over 255, under 0, alpha 128 gives
                // (32640 + 127) / 255 = 128.
                for (int shift = 0; shift <= 16; shift += 8) {
                    const uint32_t under = (dst >> shift) & 0xFF, over = (rgb >> shift) & 0xFF;
                    out |= ((over * alpha + under * (255 - alpha) + 127) / 255) << shift;
                }
                dst = out;
            }
        }
        SDL_FreeSurface(argb);
    }

  private:
    TTF_Font* font_;
};

} // namespace

std::unique_ptr<TextFace> OpenSystemFace(int pixelSize) {
    // A function-local static, so the search runs on the first call only and every later call
    // reuses its result, even when that result is "".
    static const std::string file = FindSansSerifFile(); // fontconfig is asked once
    if (file.empty() || TTF_Init() != 0) return nullptr;
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
    // The file matched on its character set, but the opened face is checked again for the glyph;
    // on any failure the font is closed and TTF_Quit balances this call's TTF_Init.
    if (!font || !TTF_GlyphIsProvided32(font, AccentedLetter)) {
        if (font) TTF_CloseFont(font);
        TTF_Quit();
        return nullptr;
    }
    return std::make_unique<TrueTypeFace>(font);
}

} // namespace platform::sdl
