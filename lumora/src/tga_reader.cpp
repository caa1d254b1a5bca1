// The TGA reader: true-colour files of image type 2 (raw) and 10 (run-length encoded),
// 24 or 32 bits, decoded to red-green-blue(-alpha) rows in file order for glTexImage2D.
#include <GL/gl.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

#include "error_sink.h"
#include "lumora/textures.h"
#include "lumora/platform/win_window.h"

namespace Lumora {

const uint8_t UTGAcompare[12] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const uint8_t CTGAcompare[12] = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0};

TTGAHeader TGAHeader = {}; // signature of the last file read; written by LoadTGA
TTGA TGA = {};             // info header and sizes of the last file; written by the pixel readers
platform::RawFile FTGA;    // the file being read; opened by LoadTGA, closed when the load ends

namespace {

// Compressed data is taken from the file in blocks of this size, so that packets cost no
// system call of their own.
constexpr size_t TGA_BLOCK_SIZE = 64 * 1024;
// Uncompressed pixels are read through the same block buffer in blocks of this size, a
// whole number of 3- and of 4-byte pixels.
constexpr size_t TGA_RAW_BLOCK_SIZE = 12 * (TGA_BLOCK_SIZE / 12);

// The packet decoder works in groups of 4 pixels, 12 or 16 bytes, each loaded and stored as
// 16 bytes.
constexpr size_t TGA_GROUP_BYTES = 16;
constexpr uint32_t TGA_GROUP_PIXELS = 4;
constexpr size_t TGA_MAX_PACKET_PIXELS = 128;
// Groups that every packet stores, whatever its kind and length (most packets of
// photographs and noise are this short): the decoder reads up to this many groups past a
// packet's data and writes as many past its pixels, which the next packet overwrites.
constexpr size_t TGA_FIRST_GROUPS = 2;
// Input that must be in the block, and image bytes that must be left, for a packet to take
// the decoder's path without any check of its own.
constexpr size_t TGA_FAST_INPUT =
    1 + TGA_MAX_PACKET_PIXELS * 4 + TGA_FIRST_GROUPS * TGA_GROUP_BYTES;
constexpr size_t TGA_FAST_ROOM(uint32_t bytesPerPixel) {
    return TGA_MAX_PACKET_PIXELS * bytesPerPixel + TGA_FIRST_GROUPS * TGA_GROUP_BYTES;
}

void TGAMessage(ErrorCode code, const char* text, const char* caption = "ERROR",
                const std::string& reason = "") {
    ReportError(code, text, caption, reason);
}

void ReleaseImageData(TGATexture& Texture) {
    std::free(Texture.ImageData);
    Texture.ImageData = nullptr;
}

// The first steps of both pixel readers: info header, its checks, the derived sizes.
bool ReadImageInfo(TGATexture& Texture) {
    if (platform::RawFileRead(FTGA, TGA.Header, sizeof TGA.Header) != sizeof TGA.Header) {
        TGAMessage(ErrorCode::TextureInfoNotRead, "Could not read info header");
        return false;
    }
    Texture.Width = TGA.Header[1] * 256u + TGA.Header[0];
    Texture.Height = TGA.Header[3] * 256u + TGA.Header[2];
    Texture.BPP = TGA.Header[4];
    TGA.Width = Texture.Width;
    TGA.Heigh = Texture.Height;
    TGA.BPP = Texture.BPP;

    // ImageSize is a 32-bit count; a larger image would wrap it and leave the buffer too
    // small for the pixels that follow.
    const uint64_t size = uint64_t{Texture.Width} * Texture.Height * (Texture.BPP / 8);
    if (Texture.Width == 0 || Texture.Height == 0 || (Texture.BPP != 24 && Texture.BPP != 32) ||
        size > UINT32_MAX) {
        TGAMessage(ErrorCode::TextureInfoInvalid, "Invalid texture information");
        return false;
    }
    Texture.Typ = Texture.BPP == 24 ? GL_RGB : GL_RGBA;
    TGA.BytesPerPixel = Texture.BPP / 8;
    TGA.ImageSize = static_cast<uint32_t>(size);
    return true;
}

bool AllocateImageData(TGATexture& Texture) {
    Texture.ImageData = static_cast<uint8_t*>(std::calloc(TGA.ImageSize, 1));
    if (Texture.ImageData == nullptr) {
        TGAMessage(ErrorCode::TextureImageNotAllocated, "Could not allocate memory for image");
        return false;
    }
    return true;
}

// ---- groups of 4 pixels ---------------------------------------------------------------------
// Blue and red change places in every pixel of a group; a run's value is repeated across
// one. SSE2 is part of every x86-64 processor; elsewhere the same steps go byte by byte.

#if defined(__SSE2__) || defined(_M_X64)

using PixelGroup = __m128i;

inline PixelGroup LoadGroup(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline void StoreGroup(uint8_t* p, PixelGroup g) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), g);
}

// Bytes 0 and 2 of each pixel change places; byte 1 (and alpha) stay. For 3-byte pixels
// the group's last 4 bytes, the next pixel's, pass through as they are.
template <uint32_t BytesPerPixel> PixelGroup SwapGroup(PixelGroup v);

template <> inline PixelGroup SwapGroup<4>(PixelGroup v) {
    const __m128i keep = _mm_set1_epi32(static_cast<int>(0xFF00FF00u));
    const __m128i low = _mm_set1_epi32(0x000000FF);
    const __m128i high = _mm_set1_epi32(0x00FF0000);
    return _mm_or_si128(_mm_and_si128(v, keep),
                        _mm_or_si128(_mm_and_si128(_mm_srli_epi32(v, 16), low),
                                     _mm_and_si128(_mm_slli_epi32(v, 16), high)));
}

template <> inline PixelGroup SwapGroup<3>(PixelGroup v) {
    const __m128i keep = _mm_setr_epi8(0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, -1, -1, -1, -1);
    const __m128i low = _mm_setr_epi8(-1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, 0, 0, 0, 0);
    const __m128i high = _mm_setr_epi8(0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, 0, 0);
    return _mm_or_si128(_mm_and_si128(v, keep),
                        _mm_or_si128(_mm_and_si128(_mm_srli_si128(v, 2), low),
                                     _mm_and_si128(_mm_slli_si128(v, 2), high)));
}

// The group's first pixel in every pixel place (for 3 bytes, 16 bytes of its pattern).
template <uint32_t BytesPerPixel> PixelGroup RepeatFirstPixel(PixelGroup v);

template <> inline PixelGroup RepeatFirstPixel<4>(PixelGroup v) {
    return _mm_shuffle_epi32(v, 0);
}

template <> inline PixelGroup RepeatFirstPixel<3>(PixelGroup v) {
    v = _mm_and_si128(v, _mm_cvtsi32_si128(0x00FFFFFF));
    v = _mm_or_si128(v, _mm_slli_si128(v, 3));
    v = _mm_or_si128(v, _mm_slli_si128(v, 6));
    return _mm_or_si128(v, _mm_slli_si128(v, 12));
}

// a where pick is true, else b, without a branch.
inline PixelGroup SelectGroup(bool pick, PixelGroup a, PixelGroup b) {
    const __m128i mask = _mm_set1_epi32(-static_cast<int>(pick));
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

#else

struct PixelGroup {
    uint8_t Bytes[TGA_GROUP_BYTES];
};

inline PixelGroup LoadGroup(const uint8_t* p) {
    PixelGroup g;
    std::memcpy(g.Bytes, p, sizeof g.Bytes);
    return g;
}

inline void StoreGroup(uint8_t* p, const PixelGroup& g) {
    std::memcpy(p, g.Bytes, sizeof g.Bytes);
}

template <uint32_t BytesPerPixel> PixelGroup SwapGroup(PixelGroup v) {
    for (uint32_t i = 0; i < TGA_GROUP_PIXELS; ++i)
        std::swap(v.Bytes[i * BytesPerPixel], v.Bytes[i * BytesPerPixel + 2]);
    return v;
}

template <uint32_t BytesPerPixel> PixelGroup RepeatFirstPixel(PixelGroup v) {
    for (size_t i = BytesPerPixel; i < TGA_GROUP_BYTES; ++i)
        v.Bytes[i] = v.Bytes[i % BytesPerPixel];
    return v;
}

inline PixelGroup SelectGroup(bool pick, const PixelGroup& a, const PixelGroup& b) {
    return pick ? a : b;
}

#endif

// Stores count pixels read as stored (blue first) into out as red first.
void CopyPixelsSwapped(uint8_t* out, const uint8_t* in, size_t count, uint32_t bytesPerPixel) {
    for (size_t i = 0; i < count * bytesPerPixel; i += bytesPerPixel) {
        out[i] = in[i + 2];
        out[i + 1] = in[i + 1];
        out[i + 2] = in[i];
        if (bytesPerPixel == 4) out[i + 3] = in[i + 3];
    }
}

// Stores count pixels read as stored (blue first) into out as red first, a group at a time;
// neither side is touched past its count.
template <uint32_t BytesPerPixel>
void CopyGroupsSwapped(uint8_t* out, const uint8_t* in, size_t pixels) {
    constexpr size_t step = TGA_GROUP_PIXELS * BytesPerPixel;
    const size_t bytes = pixels * BytesPerPixel;
    size_t at = 0;
    for (; at + TGA_GROUP_BYTES <= bytes; at += step)
        StoreGroup(out + at, SwapGroup<BytesPerPixel>(LoadGroup(in + at)));
    CopyPixelsSwapped(out + at, in + at, (bytes - at) / BytesPerPixel, BytesPerPixel);
}

// Stores one pixel value count times.
void FillPixels(uint8_t* out, const uint8_t* ColorBuffer, size_t count, uint32_t bytesPerPixel) {
    for (size_t i = 0; i < count; ++i)
        CopyPixelsSwapped(out + i * bytesPerPixel, ColorBuffer, 1, bytesPerPixel);
}

// Decodes packets from in to out for as long as the next one cannot reach inLimit or
// outLimit, the points up to which a whole packet and the overrun still fit. A packet's
// first groups are stored whatever its kind, so short packets take no branch on their kind
// or length.
template <uint32_t BytesPerPixel>
void DecodePackets(const uint8_t*& in, const uint8_t* inLimit, uint8_t*& out,
                   const uint8_t* outLimit) {
    constexpr size_t step = TGA_GROUP_PIXELS * BytesPerPixel;
    const uint8_t* p = in;
    uint8_t* o = out;
    while (p <= inLimit && o <= outLimit) {
        const uint32_t ChunkHeader = p[0];
        const bool run = ChunkHeader >= 128;
        const size_t bytes = ((ChunkHeader & 0x7Fu) + 1u) * BytesPerPixel;
        const PixelGroup first = SwapGroup<BytesPerPixel>(LoadGroup(p + 1));
        const PixelGroup second = SwapGroup<BytesPerPixel>(LoadGroup(p + 1 + step));
        const PixelGroup repeated = RepeatFirstPixel<BytesPerPixel>(first);
        StoreGroup(o, SelectGroup(run, repeated, first));
        StoreGroup(o + step, SelectGroup(run, repeated, second));
        if (bytes > TGA_FIRST_GROUPS * step) {
            if (run) {
                for (size_t at = TGA_FIRST_GROUPS * step; at < bytes; at += step)
                    StoreGroup(o + at, repeated);
            } else {
                for (size_t at = TGA_FIRST_GROUPS * step; at < bytes; at += step)
                    StoreGroup(o + at, SwapGroup<BytesPerPixel>(LoadGroup(p + 1 + at)));
            }
        }
        p += 1 + (run ? BytesPerPixel : bytes);
        o += bytes;
    }
    in = p;
    out = o;
}

// FTGA's bytes seen through a block buffer: packets are decoded where they lie.
struct TGABlockReader {
    uint8_t Data[TGA_BLOCK_SIZE];
    size_t Pos = 0;
    size_t Fill = 0;
    bool AtEnd = false;

    // Makes up to want bytes (want <= TGA_BLOCK_SIZE) readable at Data + Pos and says how
    // many are; fewer only at the end of the file.
    size_t Ensure(size_t want) {
        if (Fill - Pos >= want) return want;
        if (!AtEnd) {
            const size_t left = Fill - Pos;
            std::memmove(Data, Data + Pos, left);
            Pos = 0;
            Fill = left;
            const size_t room = TGA_BLOCK_SIZE - Fill;
            const size_t got = platform::RawFileRead(FTGA, Data + Fill, room);
            Fill += got;
            AtEnd = got < room;
        }
        const size_t have = Fill - Pos;
        return have < want ? have : want;
    }
};

} // namespace

bool LoadTGA(TGATexture& Texture, const char* Filename) {
    if (!platform::RawFileOpen(FTGA, Filename)) {
        TGAMessage(ErrorCode::TextureFileNotOpened, "Could not open texture file", "ERROR",
                   std::string(Filename ? Filename : "(no name)") + ": " +
                       platform::RawFileError(FTGA));
        return false;
    }
    if (platform::RawFileRead(FTGA, TGAHeader.Header, sizeof TGAHeader.Header) !=
        sizeof TGAHeader.Header) {
        TGAMessage(ErrorCode::TextureHeaderNotRead, "Could not read file header");
        platform::RawFileClose(FTGA);
        return false;
    }
    bool loaded;
    if (std::memcmp(TGAHeader.Header, UTGAcompare, sizeof UTGAcompare) == 0) {
        loaded = LoadUncompressedTGA(Texture, Filename);
    } else if (std::memcmp(TGAHeader.Header, CTGAcompare, sizeof CTGAcompare) == 0) {
        loaded = LoadCompressedTGA(Texture, Filename);
    } else {
        TGAMessage(ErrorCode::TextureTypeNotSupported, "TGA file be type 2 or type 10",
                   "Invalid Image");
        loaded = false;
    }
    if (!loaded) platform::RawFileClose(FTGA);
    return loaded;
}

bool LoadUncompressedTGA(TGATexture& Texture, const char* /*Filename*/) {
    if (!ReadImageInfo(Texture)) return false;

    // A regular file too short for its pixels is refused before a buffer of the declared
    // size (up to 4 GiB) is asked for; the reader would only find the same shortfall later.
    const int64_t fileSize = platform::RawFileSize(FTGA);
    const int64_t pixelsAt = sizeof TGAHeader.Header + sizeof TGA.Header;
    if (fileSize >= 0 && fileSize - pixelsAt < int64_t{TGA.ImageSize}) {
        TGAMessage(ErrorCode::TextureImageDataNotRead, "Could not read image data");
        return false;
    }

    if (!AllocateImageData(Texture)) return false;
    // Block by block through a buffer that stays in cache, swapped on the way into the image.
    TGABlockReader in;
    for (size_t done = 0; done < TGA.ImageSize;) {
        const size_t block = std::min<size_t>(TGA_RAW_BLOCK_SIZE, TGA.ImageSize - done);
        if (platform::RawFileRead(FTGA, in.Data, block) != block) {
            TGAMessage(ErrorCode::TextureImageDataNotRead, "Could not read image data");
            ReleaseImageData(Texture);
            return false;
        }
        if (TGA.BytesPerPixel == 4)
            CopyGroupsSwapped<4>(Texture.ImageData + done, in.Data, block / 4);
        else
            CopyGroupsSwapped<3>(Texture.ImageData + done, in.Data, block / 3);
        done += block;
    }
    platform::RawFileClose(FTGA);
    return true;
}

bool LoadCompressedTGA(TGATexture& Texture, const char* /*Filename*/) {
    if (!ReadImageInfo(Texture)) return false;
    if (!AllocateImageData(Texture)) return false;

    const uint32_t bytesPerPixel = TGA.BytesPerPixel;
    const uint32_t PixelCount = TGA.Heigh * TGA.Width; // fits: ImageSize did
    uint32_t CurrentPixel = 0;
    size_t CurrentByte = 0;

    auto* ColorBuffer = static_cast<uint8_t*>(std::calloc(bytesPerPixel, 1));
    if (ColorBuffer == nullptr) {
        TGAMessage(ErrorCode::TextureColorBufferNotAllocated,
                   "Could not allocate memory for color buffer");
        ReleaseImageData(Texture);
        return false;
    }
    auto fail = [&](ErrorCode code, const char* text) {
        TGAMessage(code, text);
        std::free(ColorBuffer);
        ReleaseImageData(Texture);
        return false;
    };

    TGABlockReader in;
    uint8_t* const image = Texture.ImageData;
    const size_t fastRoom = TGA_FAST_ROOM(bytesPerPixel);
    while (CurrentPixel < PixelCount) {
        // Away from both ends, packets go through the decoder with no check each; the
        // block is refilled only when the decoder stops near its end.
        if (TGA.ImageSize - CurrentByte >= fastRoom &&
            in.Ensure(TGA_FAST_INPUT) == TGA_FAST_INPUT) {
            const uint8_t* from = in.Data + in.Pos;
            uint8_t* to = image + CurrentByte;
            const uint8_t* inLimit = in.Data + in.Fill - TGA_FAST_INPUT;
            const uint8_t* outLimit = image + TGA.ImageSize - fastRoom;
            if (bytesPerPixel == 4)
                DecodePackets<4>(from, inLimit, to, outLimit);
            else
                DecodePackets<3>(from, inLimit, to, outLimit);
            in.Pos = static_cast<size_t>(from - in.Data);
            CurrentByte = static_cast<size_t>(to - image);
            CurrentPixel = static_cast<uint32_t>(CurrentByte / bytesPerPixel);
            continue;
        }

        // Near the end of the image or of the file: one packet at a time, each step checked.
        if (in.Ensure(1) < 1)
            return fail(ErrorCode::TexturePacketHeaderNotRead, "Could not read RLE header");
        const uint8_t ChunkHeader = in.Data[in.Pos++];
        const uint32_t room = PixelCount - CurrentPixel;

        if (ChunkHeader < 128) {
            const uint32_t count = ChunkHeader + 1u;
            const uint32_t fits = count < room ? count : room;
            const size_t bytes = size_t{fits} * bytesPerPixel;
            if (in.Ensure(bytes) < bytes)
                return fail(ErrorCode::TextureImageDataNotRead, "Could not read image data");
            CopyPixelsSwapped(Texture.ImageData + CurrentByte, in.Data + in.Pos, fits,
                              bytesPerPixel);
            in.Pos += bytes;
            CurrentByte += bytes;
            CurrentPixel += fits;
            if (fits < count) {
                // The packet goes on past the image: its next pixel is read, then refused.
                if (in.Ensure(bytesPerPixel) < bytesPerPixel)
                    return fail(ErrorCode::TextureImageDataNotRead, "Could not read image data");
                return fail(ErrorCode::TextureTooManyPixels, "Too many pixels read");
            }
        } else {
            const uint32_t count = ChunkHeader - 127u;
            if (in.Ensure(bytesPerPixel) < bytesPerPixel)
                return fail(ErrorCode::TextureRunValueNotRead, "Could not read from file");
            std::memcpy(ColorBuffer, in.Data + in.Pos, bytesPerPixel);
            in.Pos += bytesPerPixel;
            const uint32_t fits = count < room ? count : room;
            FillPixels(Texture.ImageData + CurrentByte, ColorBuffer, fits, bytesPerPixel);
            CurrentByte += size_t{fits} * bytesPerPixel;
            CurrentPixel += fits;
            if (fits < count) return fail(ErrorCode::TextureTooManyPixels, "Too many pixels read");
        }
    }

    std::free(ColorBuffer);
    platform::RawFileClose(FTGA);
    return true;
}

} // namespace Lumora
