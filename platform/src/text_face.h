// A face that measures and draws single-line Windows-1252 text into our 32-bit pictures:
// the system's own scalable font where there is one, our built-in bitmap font everywhere.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "gdi_internal.h"
#include "lumora/export.h"

namespace platform {

class TextFace {
  public:
    virtual ~TextFace() = default;
    // Distance from one line's top to the next one's.
    virtual int LineHeight() const = 0;
    virtual int TextWidth(std::string_view cp1252) const = 0;
    // Draws the text with its line's top at y, blended over what is there, clipped.
    virtual void DrawText(gdi::Surface& s, int x, int y, std::string_view cp1252,
                          uint32_t rgb) const = 0;
};

// The built-in 5 x 7 font with its Windows-1252 letters, each pixel drawn scale x scale.
// Exported for the platform's own tests.
LUMORA_EXPORT std::unique_ptr<TextFace> BuiltInFace(int scale);

} // namespace platform
