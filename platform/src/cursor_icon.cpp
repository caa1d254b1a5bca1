// Cursors and icons: the system cursors by id, the generic application icon drawn by us,
// and .cur/.ico files read by our own parser (BMP-coded images with their AND masks).
#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "backend_sdl.h"
#include "cursor_icon.h"
#include "gdi_state.h"
#include "handles.h"
#include "lumora/platform/files.h"
#include "lumora/platform/win_window.h"

namespace platform {

namespace {

// Compares the integer id with each predefined IDC_ cursor id. LoadCursorA accepts only these, so
// any other id gets no handle.
bool KnownCursorId(uintptr_t id) {
    for (LPCSTR known : {IDC_ARROW, IDC_IBEAM, IDC_WAIT, IDC_CROSS, IDC_UPARROW, IDC_SIZE, IDC_ICON,
                         IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZEWE, IDC_SIZENS, IDC_SIZEALL, IDC_NO,
                         IDC_HAND, IDC_APPSTARTING, IDC_HELP})
        if (reinterpret_cast<uintptr_t>(known) == id) return true;
    return false;
}

// The generic application icon: a small window with a blue caption bar.
CursorIcon ApplicationIcon() {
    // A default CursorIcon has no systemId, so if this icon is ever shown as a cursor, SdlCursorOf
    // builds a colour cursor from these pixels.
    CursorIcon icon;
    icon.width = icon.height = 32;
    // Pixels left at 0 are fully transparent. This leaves a clear margin of two columns on the
    // left and right and three rows above and below the 28 x 26 window shape.
    icon.argb.assign(32 * 32, 0);
    for (int y = 3; y < 29; ++y) {
        for (int x = 2; x < 30; ++x) {
            const bool border = x == 2 || x == 29 || y == 3 || y == 28;
            // Rows 3 to 8 form the caption. The box at x 24 to 27, y 5 to 7 sits inside it, just
            // short of the right border.
            const bool caption = y < 9;
            uint32_t c = 0xFFFFFFFFu;
            if (border)
                c = 0xFF202830u;
            else if (caption)
                c = (x >= 24 && x <= 27 && y >= 5 && y <= 7) ? 0xFFE04040u : 0xFF2050C0u;
            icon.argb[y * 32 + x] = c;
        }
    }
    return icon;
}

// Reads little-endian values byte by byte, so the file layout reads the same on any host byte
// order and needs no alignment.
uint16_t Le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// One BMP-coded image of a .cur/.ico file: colour bits, then the 1-bit AND mask.
bool DecodeDibImage(const uint8_t* data, size_t size, CursorIcon& out) {
    // 40 bytes is the size of a BITMAPINFOHEADER. Width, double height, bit count, compression and
    // colours used are read at its fixed offsets.
    if (size < 40) return false;
    const uint32_t headerSize = Le32(data);
    if (headerSize < 40 || headerSize > size) return false;
    const int32_t width = static_cast<int32_t>(Le32(data + 4));
    // The header height covers the colour image and the AND mask stacked together, so a 32 x 32
    // image stores 64 here.
    const int32_t doubleHeight = static_cast<int32_t>(Le32(data + 8));
    const uint16_t bits = Le16(data + 14);
    const uint32_t compression = Le32(data + 16);
    uint32_t colorsUsed = Le32(data + 32);
    if (width <= 0 || width > 256 || doubleHeight <= 0 || doubleHeight > 512 || compression != 0)
        return false;
    // A stored height of 1 halves to 0 and is refused.
    const int height = doubleHeight / 2;
    if (height <= 0) return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
    size_t paletteCount = 0;
    if (bits <= 8) {
        // A zero colours-used field means the full table, e.g. 16 entries for 4 bits. A count
        // larger than the depth can index is refused.
        paletteCount = colorsUsed ? colorsUsed : (1u << bits);
        if (paletteCount > (1u << bits)) return false;
    }
    const size_t paletteOffset = headerSize;
    const size_t pixelOffset = paletteOffset + paletteCount * 4;
    // Rows are padded to 4 bytes. For example, 20 pixels at 4 bits are 80 bits, rounded up to 96
    // bits, or 12 bytes; the 1-bit mask of the same width takes 4 bytes per row.
    const size_t stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    const size_t maskStride = ((static_cast<size_t>(width) + 31) / 32) * 4;
    const size_t maskOffset = pixelOffset + stride * height;
    // The colour rows must fit completely. The mask may be cut short; then hasMask is false and
    // every pixel ends up opaque.
    if (maskOffset > size) return false;
    const bool hasMask = maskOffset + maskStride * height <= size;

    out.width = width;
    out.height = height;
    out.argb.assign(static_cast<size_t>(width) * height, 0);
    bool anyAlpha = false;
    for (int row = 0; row < height; ++row) {
        const uint8_t* src = data + pixelOffset + stride * (height - 1 - row); // bottom-up
        for (int x = 0; x < width; ++x) {
            uint32_t argb = 0;
            if (bits == 32) {
                const uint8_t* p = src + x * 4;
                argb = (static_cast<uint32_t>(p[3]) << 24) | (p[2] << 16) | (p[1] << 8) | p[0];
                // Any nonzero alpha byte marks the 32-bit image as carrying real alpha, so its
                // alpha is kept and the mask is not applied.
                anyAlpha = anyAlpha || p[3] != 0;
            } else if (bits == 24) {
                const uint8_t* p = src + x * 3;
                argb = 0xFF000000u | (p[2] << 16) | (p[1] << 8) | p[0];
            } else {
                const size_t bit = static_cast<size_t>(x) * bits;
                const uint8_t byte = src[bit / 8];
                // Palette pixels are packed from the high bits. At 4 bits, x = 3 is bit 12, in
                // byte 1, shifted by 8 - 4 - 4 = 0, which selects the low nibble.
                const unsigned index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                // An index past a short palette fails the whole image instead of reading beyond
                // the table.
                if (index >= paletteCount) return false;
                const uint8_t* q = data + paletteOffset + index * 4;
                argb = 0xFF000000u | (q[2] << 16) | (q[1] << 8) | q[0];
            }
            out.argb[static_cast<size_t>(row) * width + x] = argb;
        }
    }
    // Without an alpha channel the AND mask says which pixels are see-through.
    if (!anyAlpha || bits != 32) {
        for (int row = 0; row < height; ++row) {
            for (int x = 0; x < width; ++x) {
                uint32_t& p = out.argb[static_cast<size_t>(row) * width + x];
                bool transparent = false;
                if (hasMask) {
                    const uint8_t* m = data + maskOffset + maskStride * (height - 1 - row);
                    transparent = (m[x / 8] >> (7 - x % 8)) & 1u;
                }
                // A set mask bit makes the pixel fully transparent; otherwise the colour is forced
                // opaque. This also covers 32-bit images whose alpha bytes are all zero.
                p = transparent ? 0 : (p | 0xFF000000u);
            }
        }
    }
    return true;
}

bool ParseCursorFile(const std::vector<uint8_t>& file, CursorIcon& out) {
    // The 6-byte directory header holds a reserved zero, the type (1 icon, 2 cursor) and the image
    // count. Each directory entry after it is 16 bytes.
    if (file.size() < 6) return false;
    const uint8_t* d = file.data();
    const uint16_t type = Le16(d + 2);
    const uint16_t count = Le16(d + 4);
    if (Le16(d) != 0 || (type != 1 && type != 2) || count == 0) return false;
    if (6 + static_cast<size_t>(count) * 16 > file.size()) return false;
    // The largest image up to 64 pixels, as a cursor is shown at about that size.
    int best = -1, bestWidth = 0;
    for (int i = 0; i < count; ++i) {
        const uint8_t* e = d + 6 + i * 16;
        // A width byte of 0 means 256.
        const int w = e[0] ? e[0] : 256;
        // An entry up to 64 wide beats a wider one, and among those the larger wins; among entries
        // wider than 64 the smaller wins. For widths 256, 32, 48 the choice moves from 256 to 32
        // to 48.
        if (best < 0 || (w <= 64 && (w > bestWidth || bestWidth > 64)) ||
            (bestWidth > 64 && w < bestWidth)) {
            best = i;
            bestWidth = w;
        }
    }
    const uint8_t* e = d + 6 + best * 16;
    const uint32_t bytes = Le32(e + 8);
    const uint32_t offset = Le32(e + 12);
    // The image's byte range must lie wholly inside the file. The test is written as a subtraction
    // so that offset plus size cannot overflow.
    if (offset >= file.size() || bytes > file.size() - offset) return false;
    if (!DecodeDibImage(d + offset, bytes, out)) return false;
    if (type == 2) {
        // In a cursor file the 16-bit fields at entry offsets 4 and 6 hold the hotspot, clamped
        // into the decoded image. Icon files leave hotX and hotY untouched.
        out.hotX = std::min<int>(Le16(e + 4), out.width - 1);
        out.hotY = std::min<int>(Le16(e + 6), out.height - 1);
    }
    return true;
}

// No cursor or icon file is larger: 256 x 256 pixels of 32 bits for each of a few images.
constexpr int64_t MaxCursorFileBytes = int64_t{16} << 20;

bool ReadWholeFile(const char* name, std::vector<uint8_t>& out) {
    RawFile file;
    if (!RawFileOpen(file, name)) return false;
    const int64_t size = RawFileSize(file);
    // Empty files and files over the limit are refused before anything is allocated. A short read
    // also fails.
    bool ok = size > 0 && size <= MaxCursorFileBytes;
    if (ok) {
        out.resize(static_cast<size_t>(size));
        ok = RawFileRead(file, out.data(), out.size()) == out.size();
    }
    // Once the file is open it is closed on every path, including a failed size check or a failed
    // read.
    RawFileClose(file);
    return ok;
}

// The platform cursor is created on first use and cached in the CursorIcon, so repeated SetCursor
// calls reuse it. DestroyCursor frees it.
void* SdlCursorOf(CursorIcon& c) {
    if (!c.sdlCursor) {
        c.sdlCursor =
            c.systemId ? sdl::CreateSystemCursor(c.systemId)
                       : sdl::CreateColorCursor(c.argb.data(), c.width, c.height, c.hotX, c.hotY);
    }
    return c.sdlCursor;
}

} // namespace

HCURSOR LoadCursorA(HINSTANCE, LPCSTR name) {
    if (!IS_INTRESOURCE(name)) return 0; // cursors come from the system or from files here
    const uintptr_t id = reinterpret_cast<uintptr_t>(name);
    if (!KnownCursorId(id)) return 0;
    // Each system cursor id gets one handle for the whole run, and later loads return that same
    // handle. The shared flag keeps DestroyCursor from removing it.
    auto it = g_gdi.systemCursors.find(id);
    if (it != g_gdi.systemCursors.end()) return it->second;
    auto c = std::make_unique<CursorIcon>();
    c->systemId = id;
    c->shared = true;
    const HCURSOR h = g_gdi.cursors.Add(std::move(c));
    g_gdi.systemCursors.emplace(id, h);
    return h;
}

// Each successful call adds a new, non-shared handle, even for a file name loaded before, and the
// caller may destroy it.
HCURSOR LoadCursorFromFileA(LPCSTR fileName) {
    if (!fileName || IS_INTRESOURCE(fileName) || !*fileName) return 0;
    std::vector<uint8_t> file;
    if (!ReadWholeFile(fileName, file)) return 0;
    auto c = std::make_unique<CursorIcon>();
    // On a parse failure the unique_ptr frees the partly filled CursorIcon.
    if (!ParseCursorFile(file, *c)) return 0;
    return g_gdi.cursors.Add(std::move(c));
}

HICON LoadIconA(HINSTANCE, LPCSTR name) {
    // Only IDI_APPLICATION is served. The icon is built once and its handle reused, and it is
    // marked shared so DestroyIcon refuses it.
    if (!IS_INTRESOURCE(name) || name != IDI_APPLICATION) return 0;
    if (!g_gdi.applicationIcon) {
        auto icon = std::make_unique<CursorIcon>(ApplicationIcon());
        icon->shared = true;
        g_gdi.applicationIcon = g_gdi.cursors.Add(std::move(icon));
    }
    return g_gdi.applicationIcon;
}

HCURSOR SetCursor(HCURSOR cursor) {
    const HCURSOR previous = g_gdi.shownCursor;
    // Icons and cursors share one table, so an icon handle can be shown as a cursor. An unknown
    // handle leaves the shown cursor unchanged but still returns the previous handle.
    CursorIcon* c = g_gdi.cursors.Find(cursor);
    if (!c) return previous;
    sdl::ApplyCursor(SdlCursorOf(*c));
    g_gdi.shownCursor = cursor;
    return previous;
}

void ShowClassCursor(HCURSOR cursor) {
    // Skipping the handle already shown avoids reapplying the platform cursor when the class
    // cursor has not changed.
    if (cursor != g_gdi.shownCursor) SetCursor(cursor);
}

BOOL DestroyCursor(HCURSOR cursor) {
    CursorIcon* c = g_gdi.cursors.Find(cursor);
    // Shared handles and the cursor currently on screen are refused, so the shown cursor's
    // platform object is never freed while in use.
    if (!c || c->shared || cursor == g_gdi.shownCursor) return FALSE;
    sdl::FreeCursor(c->sdlCursor);
    g_gdi.cursors.Remove(cursor);
    return TRUE;
}

BOOL DestroyIcon(HICON icon) {
    // Icons live in the same table as cursors, so destroying one follows the same rules.
    return DestroyCursor(icon);
}

bool CursorIconPixels(HANDLE handle, std::vector<uint32_t>& argb, int& width, int& height) {
    const CursorIcon* c = g_gdi.cursors.Find(handle);
    // System cursors carry no pixels, so they report false here, as unknown handles do.
    if (!c || c->argb.empty()) return false;
    // The caller receives its own copy of the pixels.
    argb = c->argb;
    width = c->width;
    height = c->height;
    return true;
}

} // namespace platform
