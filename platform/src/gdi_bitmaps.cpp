// Bitmaps: DIB sections and the pixel copy between any two of them (or a window's surface),
// converting through the source's colour table to the destination's format.
//   [x] CreateDIBSection: 1, 4, 8 bits with colour table; 16 and 32 bits, BI_RGB or bit
//       fields; 24 bits; bottom-up and top-down; DIB_RGB_COLORS
//   [x] BitBlt SRCCOPY, clipped to both pictures, overlapping copies within one picture
//   [x] GetDIBColorTable
//   [ ] DIB_PAL_COLORS, sections over file mappings, raster operations other than SRCCOPY
#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>
#include <utility>

#include "gdi_internal.h"
#include "lumora/platform/win_gdi.h"

namespace platform {

namespace gdi {

namespace {

// These are the only pixel depths that DIB sections and NewBitmap accept.
bool ValidDepth(int bitsPerPixel) {
    switch (bitsPerPixel) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        return true;
    default:
        return false;
    }
}

// A channel mask must be one run of set bits.
bool ContiguousMask(uint32_t mask) {
    if (mask == 0) return false;
    // Shifting out the trailing zeros leaves the run at the bottom, and it is one run exactly when
    // adding 1 carries all the way through it. For example, 0x03E0 gives 0x1F and 0x1F & 0x20 is
    // 0, while 0x0500 gives 5 and 5 & 6 is 4.
    const uint32_t run = mask >> std::countr_zero(mask);
    return (run & (run + 1)) == 0;
}

// One colour channel of a masked pixel. Narrow channels widen to 8 bits by repeating their
// bits (5-bit 31 is 255, 16 is 132), wide ones keep their top 8; packing keeps the top bits.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    // An empty mask leaves bits at 0, so that channel expands and packs to 0.
    explicit Channel(uint32_t m) : mask(m) {
        if (m) {
            shift = std::countr_zero(m);
            bits = std::popcount(m);
        }
    }
    uint32_t Expand(uint32_t pixel) const {
        if (bits == 0) return 0;
        const uint32_t v = (pixel & mask) >> shift;
        // A wide channel keeps its top 8 bits: a 10-bit 0x3FF shifts right by 2 to 0xFF.
        if (bits >= 8) return v >> (bits - 8);
        uint32_t out = 0;
        int have = 0;
        // Repeats the value until at least 8 bits are filled, then drops the extra low bits. For
        // example, 5-bit 16 becomes 528 over 10 bits, and 528 >> 2 is 132.
        for (; have < 8; have += bits)
            out = (out << bits) | v;
        return out >> (have - 8);
    }
    uint32_t Pack(uint32_t value8) const {
        if (bits == 0) return 0;
        uint32_t v;
        if (bits <= 8) {
            // Keeps the top bits of the 8-bit value, so 255 packs to 31 in a 5-bit channel.
            v = value8 >> (8 - bits);
        } else {
            v = 0;
            int have = 0;
            // Wider channels repeat the byte and cut it to width: 0xFF for 10 bits becomes 0xFFFF,
            // shifted right by 6 to 0x3FF.
            for (; have < bits; have += 8)
                v = (v << 8) | value8;
            v >>= have - bits;
        }
        // The mask discards any bits shifted past the channel.
        return (v << shift) & mask;
    }
};

bool StandardMasks(const Bitmap& b) {
    // This is the 32-bit layout that matches 0x00RRGGBB words, which lets reads and writes skip
    // the per-channel conversion.
    return b.redMask == 0x00FF0000 && b.greenMask == 0x0000FF00 && b.blueMask == 0x000000FF;
}

uint8_t* RowPointer(const Bitmap& b, int y) {
    // Bottom-up pictures store the last row first: with height 10, row 0 is the tenth stored row.
    const int row = b.topDown ? y : b.height - 1 - y;
    return b.bits + static_cast<size_t>(row) * static_cast<size_t>(b.stride);
}

// The reserved byte of the table entry is dropped.
uint32_t QuadColor(const RGBQUAD& q) {
    return (static_cast<uint32_t>(q.rgbRed) << 16) | (static_cast<uint32_t>(q.rgbGreen) << 8) |
           q.rgbBlue;
}

// Reads n pixels of row y from x on as 0x00RRGGBB words.
class RowReader {
  public:
    explicit RowReader(const Bitmap& b)
        : b_(b), red_(b.redMask), green_(b.greenMask), blue_(b.blueMask) {
        // Indices past the colour table read as black.
        std::fill(std::begin(lut_), std::end(lut_), 0u);
        // Tables longer than 256 entries are cut, since no index of at most 8 bits can reach
        // further.
        const size_t n = std::min<size_t>(b.colors.size(), 256);
        for (size_t i = 0; i < n; ++i)
            lut_[i] = QuadColor(b.colors[i]);
    }

    // x and n must already lie within the picture's width; CopyPixels clips them before calling.
    void Read(int y, int x, int n, uint32_t* out) const {
        const uint8_t* row = RowPointer(b_, y);
        switch (b_.bitsPerPixel) {
        case 1:
            for (int i = 0; i < n; ++i) {
                const int px = x + i;
                // 1-bit pixels run from the high bit of each byte: pixel 9 is bit 6 of byte 1.
                out[i] = lut_[(row[px >> 3] >> (7 - (px & 7))) & 1];
            }
            break;
        case 4:
            for (int i = 0; i < n; ++i) {
                const int px = x + i;
                const uint8_t v = row[px >> 1];
                // Even pixels are the high nibble, odd pixels the low one.
                out[i] = lut_[(px & 1) ? (v & 0x0F) : (v >> 4)];
            }
            break;
        case 8:
            for (int i = 0; i < n; ++i)
                out[i] = lut_[row[x + i]];
            break;
        case 16:
            for (int i = 0; i < n; ++i) {
                uint16_t v;
                // memcpy reads the 16-bit value without any alignment requirement.
                std::memcpy(&v, row + 2 * static_cast<size_t>(x + i), 2);
                out[i] = (red_.Expand(v) << 16) | (green_.Expand(v) << 8) | blue_.Expand(v);
            }
            break;
        case 24: {
            const uint8_t* p = row + 3 * static_cast<size_t>(x);
            // Blue, green, red are the low three bytes of a little-endian word; the last
            // pixel is read bytewise so as not to step past the row.
            int i = 0;
            for (; i + 1 < n; ++i, p += 3) {
                uint32_t v;
                std::memcpy(&v, p, 4);
                out[i] = v & 0x00FFFFFF;
            }
            if (i < n)
                out[i] =
                    (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
            break;
        }
        case 32: {
            const auto* words = reinterpret_cast<const uint32_t*>(row) + x;
            if (StandardMasks(b_)) {
                // Clearing the top byte keeps alpha or padding out of the 0x00RRGGBB output.
                for (int i = 0; i < n; ++i)
                    out[i] = words[i] & 0x00FFFFFF;
            } else {
                for (int i = 0; i < n; ++i) {
                    const uint32_t v = words[i];
                    out[i] = (red_.Expand(v) << 16) | (green_.Expand(v) << 8) | blue_.Expand(v);
                }
            }
            break;
        }
        }
    }

  private:
    const Bitmap& b_;
    Channel red_, green_, blue_;
    // The colour table as 0x00RRGGBB words, indexed directly by the pixel value.
    uint32_t lut_[256];
};

// Writes n 0x00RRGGBB words into row y from x on, in the bitmap's own format.
class RowWriter {
  public:
    explicit RowWriter(Bitmap& b)
        : b_(b), red_(b.redMask), green_(b.greenMask), blue_(b.blueMask) {}

    // As with Read, x and n must already lie within the row.
    void Write(int y, int x, int n, const uint32_t* in) {
        uint8_t* row = RowPointer(b_, y);
        switch (b_.bitsPerPixel) {
        case 1:
            for (int i = 0; i < n; ++i) {
                const int px = x + i;
                const uint8_t bit = static_cast<uint8_t>(0x80 >> (px & 7));
                // Only the low bit of the nearest index is stored, so with a two-entry table,
                // index 1 sets the bit.
                if (Nearest(in[i]) & 1)
                    row[px >> 3] |= bit;
                else
                    row[px >> 3] &= static_cast<uint8_t>(~bit);
            }
            break;
        case 4:
            for (int i = 0; i < n; ++i) {
                const int px = x + i;
                const uint8_t idx = Nearest(in[i]) & 0x0F;
                // Read-modify-write keeps the neighbouring pixel that shares the byte.
                uint8_t& v = row[px >> 1];
                v = (px & 1) ? static_cast<uint8_t>((v & 0xF0) | idx)
                             : static_cast<uint8_t>((v & 0x0F) | (idx << 4));
            }
            break;
        case 8:
            for (int i = 0; i < n; ++i)
                row[x + i] = Nearest(in[i]);
            break;
        case 16:
            for (int i = 0; i < n; ++i) {
                const uint16_t v = static_cast<uint16_t>(Pack(in[i]));
                std::memcpy(row + 2 * static_cast<size_t>(x + i), &v, 2);
            }
            break;
        case 24:
            for (int i = 0; i < n; ++i) {
                uint8_t* p = row + 3 * static_cast<size_t>(x + i);
                // Stored as blue, green, red: the word's bytes from low to high.
                p[0] = static_cast<uint8_t>(in[i]);
                p[1] = static_cast<uint8_t>(in[i] >> 8);
                p[2] = static_cast<uint8_t>(in[i] >> 16);
            }
            break;
        case 32: {
            auto* words = reinterpret_cast<uint32_t*>(row) + x;
            if (StandardMasks(b_)) {
                // With standard masks the 0x00RRGGBB words are stored as they are, leaving the top
                // byte of each pixel zero.
                std::memcpy(words, in, static_cast<size_t>(n) * 4);
            } else {
                for (int i = 0; i < n; ++i)
                    words[i] = Pack(in[i]);
            }
            break;
        }
        }
    }

  private:
    // Each 8-bit channel is packed into its own mask, and the results are ORed together.
    uint32_t Pack(uint32_t rgb) const {
        return red_.Pack((rgb >> 16) & 0xFF) | green_.Pack((rgb >> 8) & 0xFF) |
               blue_.Pack(rgb & 0xFF);
    }

    // The closest colour of the table, by squared distance; runs of one colour are common.
    uint8_t Nearest(uint32_t rgb) {
        // The cache lives as long as one writer, which is one CopyPixels call, so a row of one
        // colour searches the table only once.
        if (haveLast_ && rgb == lastColor_) return lastIndex_;
        int best = 0;
        int64_t bestDistance = INT64_MAX;
        const size_t n = std::min<size_t>(b_.colors.size(), 256);
        for (size_t i = 0; i < n; ++i) {
            const RGBQUAD& q = b_.colors[i];
            const int64_t dr = static_cast<int>((rgb >> 16) & 0xFF) - q.rgbRed;
            const int64_t dg = static_cast<int>((rgb >> 8) & 0xFF) - q.rgbGreen;
            const int64_t db = static_cast<int>(rgb & 0xFF) - q.rgbBlue;
            const int64_t d = dr * dr + dg * dg + db * db;
            // The strict comparison keeps the lowest index among equally near colours, and an
            // exact match ends the search. With an empty table the result is index 0.
            if (d < bestDistance) {
                bestDistance = d;
                best = static_cast<int>(i);
                if (d == 0) break;
            }
        }
        haveLast_ = true;
        lastColor_ = rgb;
        lastIndex_ = static_cast<uint8_t>(best);
        return lastIndex_;
    }

    Bitmap& b_;
    Channel red_, green_, blue_;
    bool haveLast_ = false;
    uint32_t lastColor_ = 0;
    uint8_t lastIndex_ = 0;
};

bool SameFormat(const Bitmap& a, const Bitmap& b) {
    if (a.bitsPerPixel != b.bitsPerPixel) return false;
    // Palette pictures match only when their tables hold equal colours, ignoring the reserved
    // byte; then their indices can be copied as bytes.
    if (a.bitsPerPixel <= 8) {
        return a.colors.size() == b.colors.size() &&
               std::equal(
                   a.colors.begin(), a.colors.end(), b.colors.begin(),
                   [](const RGBQUAD& p, const RGBQUAD& q) { return QuadColor(p) == QuadColor(q); });
    }
    // 24-bit pixels have one fixed layout. Other depths match on their channel masks.
    if (a.bitsPerPixel == 24) return true;
    return a.redMask == b.redMask && a.greenMask == b.greenMask && a.blueMask == b.blueMask;
}

// A window's surface seen as a top-down 32-bit picture.
bool SurfaceView(Surface* s, Bitmap* view) {
    // The surface must hold at least width × height pixels so that every row of the view lies
    // inside it.
    if (!s || s->width <= 0 || s->height <= 0 ||
        s->pixels.size() < static_cast<size_t>(s->width) * static_cast<size_t>(s->height))
        return false;
    view->width = s->width;
    view->height = s->height;
    view->topDown = true;
    view->bitsPerPixel = 32;
    // The view borrows the surface's pixel storage and owns nothing, so it is meant to be used
    // within one call.
    view->stride = s->width * 4;
    SetDefaultMasks(*view);
    view->bits = reinterpret_cast<uint8_t*>(s->pixels.data());
    return true;
}

// The pixels a DC draws into or copies from: its selected bitmap, or its window's surface.
Bitmap* PixelsOf(DeviceContext& dc, Bitmap* view) {
    // A window DC always uses its surface. A null result makes BitBlt fail.
    if (dc.window) return SurfaceView(dc.surface, view) ? view : nullptr;
    return FindBitmap(dc.bitmap);
}

} // namespace

bool ValidChannelMasks(const uint32_t (&masks)[3], int bitsPerPixel) {
    // Each mask must be a single run of bits, 16-bit masks must fit in the low 16 bits, and no two
    // masks may share a bit.
    for (uint32_t m : masks)
        if (!ContiguousMask(m) || (bitsPerPixel == 16 && (m >> 16))) return false;
    return !(masks[0] & masks[1]) && !(masks[0] & masks[2]) && !(masks[1] & masks[2]);
}

int DibStride(int width, int bitsPerPixel) {
    // Rows are rounded up to 32 bits. For example, 3 pixels at 24 bits are 72 bits; (72 + 31) / 32
    // is 3 words, or 12 bytes. The sum is computed in 64 bits so width × depth cannot overflow
    // before the division.
    return static_cast<int>((static_cast<int64_t>(width) * bitsPerPixel + 31) / 32 * 4);
}

std::unique_ptr<Bitmap> NewBitmap(int width, int height, int bitsPerPixel, bool topDown) {
    // Both size limits are checked before anything is allocated. A failed allocation also yields
    // null.
    if (width <= 0 || height <= 0 || width > MaxBitmapSide || height > MaxBitmapSide ||
        !ValidDepth(bitsPerPixel))
        return nullptr;
    if (static_cast<int64_t>(width) * height > MaxBitmapPixels) return nullptr;
    auto b = std::make_unique<Bitmap>();
    b->width = width;
    b->height = height;
    b->topDown = topDown;
    b->bitsPerPixel = bitsPerPixel;
    b->stride = DibStride(width, bitsPerPixel);
    // The Bitmap owns the storage, and bits points into it.
    b->storage = AllocatePixels(static_cast<size_t>(b->stride) * static_cast<size_t>(height));
    if (!b->storage) return nullptr;
    b->bits = b->storage.get();
    return b;
}

void SetDefaultMasks(Bitmap& b) {
    // 16-bit pictures default to 5 bits per channel and 32-bit ones to 8. Other depths keep their
    // masks unchanged.
    if (b.bitsPerPixel == 16) {
        b.redMask = 0x7C00;
        b.greenMask = 0x03E0;
        b.blueMask = 0x001F;
    } else if (b.bitsPerPixel == 32) {
        b.redMask = 0x00FF0000;
        b.greenMask = 0x0000FF00;
        b.blueMask = 0x000000FF;
    }
}

void CopyPixels(Bitmap& dest, int x, int y, int width, int height, const Bitmap& src, int srcX,
                int srcY) {
    // Clip to both pictures, moving both origins together.
    int64_t dx = x, dy = y, sx = srcX, sy = srcY, w = width, h = height;
    // A negative source origin shifts the destination origin by the same amount and shrinks the
    // size to match.
    if (sx < 0) {
        dx -= sx;
        w += sx;
        sx = 0;
    }
    if (sy < 0) {
        dy -= sy;
        h += sy;
        sy = 0;
    }
    // For example, x = -3 with srcX = 0 and width 10 becomes x = 0, srcX = 3, width 7.
    if (dx < 0) {
        sx -= dx;
        w += dx;
        dx = 0;
    }
    if (dy < 0) {
        sy -= dy;
        h += dy;
        dy = 0;
    }
    // The size is then cut to what remains in both pictures from the clipped origins.
    w = std::min({w, static_cast<int64_t>(src.width) - sx, static_cast<int64_t>(dest.width) - dx});
    h = std::min(
        {h, static_cast<int64_t>(src.height) - sy, static_cast<int64_t>(dest.height) - dy});
    // Nothing is copied when clipping leaves no area, which includes zero or negative sizes.
    if (w <= 0 || h <= 0) return;

    const int n = static_cast<int>(w);
    // Both sides can be one picture, e.g. a window's surface, which is recognised by the same
    // pixel address.
    const bool samePicture = dest.bits == src.bits;
    // Within one picture, copy rows in the order that reads each before it is overwritten.
    const bool upwards = samePicture && dy > sy;
    // Matching formats at 8 bits or more copy whole bytes. Smaller depths go through the reader
    // and writer, since a run may not start on a byte boundary.
    const bool raw = SameFormat(dest, src) && dest.bitsPerPixel >= 8;
    const size_t bytesPerPixel = static_cast<size_t>(dest.bitsPerPixel) / 8;
    // With a standard 32-bit destination the reader converts straight into the destination row.
    // This is not done within one picture, where the destination words could overlap source words
    // still to be read.
    const bool direct = !samePicture && dest.bitsPerPixel == 32 && StandardMasks(dest);

    RowReader reader(src);
    RowWriter writer(dest);
    std::vector<uint32_t> row;
    // Only the converting path needs a row buffer. Reading the whole row into it before writing
    // also keeps overlapping spans within one row correct.
    if (!raw && !direct) row.resize(static_cast<size_t>(n));
    for (int64_t i = 0; i < h; ++i) {
        const int r = static_cast<int>(upwards ? h - 1 - i : i);
        const int ys = static_cast<int>(sy) + r, yd = static_cast<int>(dy) + r;
        if (raw) {
            // memmove, since the source and destination spans may overlap within one row of the
            // same picture.
            std::memmove(RowPointer(dest, yd) + static_cast<size_t>(dx) * bytesPerPixel,
                         RowPointer(src, ys) + static_cast<size_t>(sx) * bytesPerPixel,
                         static_cast<size_t>(n) * bytesPerPixel);
        } else if (direct) {
            reader.Read(ys, static_cast<int>(sx), n,
                        reinterpret_cast<uint32_t*>(RowPointer(dest, yd)) + dx);
        } else {
            reader.Read(ys, static_cast<int>(sx), n, row.data());
            writer.Write(yd, static_cast<int>(dx), n, row.data());
        }
    }
}

} // namespace gdi

using namespace gdi;

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset) {
    (void)offset;
    // Cleared first so that every failure leaves the caller's pointer null.
    if (bits) *bits = nullptr;
    // Only RGB colour tables and sections without a file mapping are served, so offset is ignored.
    if (!info || usage != DIB_RGB_COLORS || section != 0) return 0;
    // A dc of 0 is allowed; any other value must be a known DC.
    if (dc != 0 && !FindDC(dc)) return 0;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biPlanes != 1 || !ValidDepth(h.biBitCount))
        return 0;
    // A negative height means top-down. INT32_MIN is refused because negating it overflows.
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN) return 0;
    const bool bitFields = h.biCompression == BI_BITFIELDS;
    if (h.biCompression != BI_RGB && !bitFields) return 0;
    // Bit fields apply only to 16 and 32 bits.
    if (bitFields && h.biBitCount != 16 && h.biBitCount != 32) return 0;

    const bool topDown = h.biHeight < 0;
    auto b = NewBitmap(h.biWidth, topDown ? -h.biHeight : h.biHeight, h.biBitCount, topDown);
    if (!b) return 0;
    const auto* base = reinterpret_cast<const uint8_t*>(info);
    // Defaults are set first, so BI_RGB 16-bit sections get 5-5-5 masks and 32-bit ones 8-8-8, and
    // bit fields then replace them.
    SetDefaultMasks(*b);
    if (bitFields) {
        // The masks sit inside the longer headers, or right after the 40-byte one.
        uint32_t masks[3];
        std::memcpy(masks, base + sizeof(BITMAPINFOHEADER), sizeof masks);
        // Invalid masks return 0, and the unique_ptr frees the new bitmap.
        if (!ValidChannelMasks(masks, h.biBitCount)) return 0;
        b->redMask = masks[0];
        b->greenMask = masks[1];
        b->blueMask = masks[2];
    }
    if (h.biBitCount <= 8) {
        const uint32_t full = 1u << h.biBitCount;
        // A biClrUsed of 0 means the full table, and larger values are capped: for 8 bits, both 0
        // and 300 give 256 entries.
        const uint32_t count = h.biClrUsed == 0 ? full : std::min(h.biClrUsed, full);
        b->colors.resize(count);
        // The table starts right after the header, as sized by biSize, so a longer header is
        // skipped over.
        std::memcpy(b->colors.data(), base + h.biSize, count * sizeof(RGBQUAD));
    }
    // The pixel address is taken before the bitmap is moved into the handle table.
    uint8_t* pixels = b->bits;
    const HBITMAP handle = AddBitmap(std::move(b));
    // If the add fails, the pixels are not handed out and *bits stays null.
    if (handle && bits) *bits = pixels;
    return handle;
}

UINT GetDIBColorTable(HDC dc, UINT start, UINT count, RGBQUAD* colors) {
    const DeviceContext* d = FindDC(dc);
    if (!d || !colors) return 0;
    const Bitmap* b = FindBitmap(d->bitmap);
    // Only palette sections selected into a DC have a table, and a start past its end returns 0.
    if (!b || !b->section || b->bitsPerPixel > 8 || start >= b->colors.size()) return 0;
    // The count is cut to the entries left: a 16-entry table with start 10 and count 16 copies 6.
    const UINT n = std::min<UINT>(count, static_cast<UINT>(b->colors.size()) - start);
    std::copy_n(b->colors.begin() + start, n, colors);
    return n;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
    // Only a plain copy is supported; any other raster operation fails.
    if (rop != SRCCOPY) return FALSE;
    DeviceContext* dd = FindDC(dest);
    DeviceContext* sd = FindDC(src);
    if (!dd || !sd) return FALSE;
    // Views for window surfaces live on the stack and are used only during this call.
    Bitmap destView, srcView;
    Bitmap* to = PixelsOf(*dd, &destView);
    const Bitmap* from = PixelsOf(*sd, &srcView);
    if (!to || !from) return FALSE;
    // CopyPixels does the clipping, so any origin and size are accepted, and a fully clipped copy
    // still returns TRUE.
    CopyPixels(*to, x, y, width, height, *from, srcX, srcY);
    return TRUE;
}

} // namespace platform
