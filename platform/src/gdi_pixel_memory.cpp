// Memory for pixels: zeroed blocks for pictures, and files read whole. Big blocks are
// mapped and faulted in at once rather than one page fault at a time, and the last ones
// released are kept for the next pictures.
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

#include "gdi_internal.h"
#include "gdi_state.h"
#include "lumora/platform/files.h"

namespace platform::gdi {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool MapBigBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool MapBigBlocks = false;
#else
constexpr bool MapBigBlocks = true;
#endif
#else
constexpr bool MapBigBlocks = true;
#endif

// Below this, malloc's own pools serve better than fresh pages.
constexpr size_t MapThreshold = size_t{1} << 20;

// Released big blocks are kept for reuse (g_pixelPool), at most 64 MiB in all.
constexpr size_t MaxSpareBytes = size_t{64} << 20;

size_t PageRound(size_t bytes) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

} // namespace

void PixelDeleter::operator()(uint8_t* p) const {
    if (!p) return;
    if (!mapped) {
        std::free(p);
        return;
    }
    // Keep the block for the next picture of about its size: a program that loads pictures
    // one after another then touches fresh pages only once.
    size_t held = 0;
    for (const SparePixelBlock& s : g_pixelPool.spare)
        held += s.length;
    for (SparePixelBlock& s : g_pixelPool.spare)
        if (!s.block && held + mapped <= MaxSpareBytes) {
            s = SparePixelBlock{p, mapped};
            return;
        }
    munmap(p, mapped);
}

PixelMemory AllocatePixels(size_t bytes, bool zeroed) {
    if (MapBigBlocks && bytes >= MapThreshold) {
        const size_t length = PageRound(bytes);
        // The smallest kept block that holds it, unless that wastes more than half.
        SparePixelBlock* best = nullptr;
        for (SparePixelBlock& s : g_pixelPool.spare)
            if (s.block && s.length >= length && s.length / 2 <= length &&
                (!best || s.length < best->length))
                best = &s;
        if (best) {
            PixelMemory reused(best->block, PixelDeleter{best->length});
            *best = SparePixelBlock{};
            if (zeroed) std::memset(reused.get(), 0, bytes);
            return reused;
        }
        void* p = mmap(nullptr, length, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (p != MAP_FAILED) return PixelMemory(static_cast<uint8_t*>(p), PixelDeleter{length});
    }
    void* p = zeroed ? std::calloc(bytes ? bytes : 1, 1) : std::malloc(bytes ? bytes : 1);
    return PixelMemory(static_cast<uint8_t*>(p));
}

PixelMemory ReadWholeFile(const char* path, size_t maxBytes, size_t* size) {
    *size = 0;
    RawFile file;
    if (!RawFileOpen(file, path)) return nullptr;
    PixelMemory out;
    const int64_t length = RawFileSize(file);
    if (length > 0 && static_cast<uint64_t>(length) <= maxBytes) {
        // Read, not mapped: a mapping would tie the picture to a file that may change.
        const size_t bytes = static_cast<size_t>(length);
        out = AllocatePixels(bytes, false);
        if (out && RawFileRead(file, out.get(), bytes) != bytes) out.reset();
        if (out) *size = bytes;
    }
    RawFileClose(file);
    return out;
}

} // namespace platform::gdi
