// The system's own scalable font for the text we draw ourselves: found through fontconfig,
// drawn by FreeType through SDL_ttf.
//
// [X] a sans-serif face that has the letters of Windows-1252 texts, at a pixel size
// [ ] right-to-left text and shaping: the boxes show Western texts only
#pragma once

#include <memory>

#include "lumora/export.h"
#include "text_face.h"

namespace platform::sdl {

// Null when the system has no such font (then the built-in face is the one to use).
// Exported for the platform's own tests.
LUMORA_EXPORT std::unique_ptr<TextFace> OpenSystemFace(int pixelSize);

} // namespace platform::sdl
