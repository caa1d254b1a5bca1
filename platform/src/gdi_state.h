// What the GDI objects hold: bitmaps, palettes, brushes, regions and device contexts, the
// cursors and icons, and the global memory blocks, every object a handle reaches outside
// the window tree and GL. Reset with the rest of the layer by ResetPlatformState
// (platform_state.h).
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "gdi_internal.h"
#include "handles.h"

namespace platform {

// A cursor or icon: a system cursor by id, or a picture of our own.
struct CursorIcon {
    uintptr_t systemId = 0;     // IDC_ id of a system cursor, 0 for pictures
    bool shared = false;        // system cursors and icons are never destroyed
    std::vector<uint32_t> argb; // picture, top row first
    int width = 0, height = 0;
    int hotX = 0, hotY = 0;
    void* sdlCursor = nullptr; // made when first shown (needs the video subsystem)
};

// A movable (or fixed) global memory block.
struct GlobalBlock {
    std::unique_ptr<uint8_t[]> data;
    size_t size = 0;
    size_t capacity = 0;
    bool movable = false;
    int locks = 0;
};

struct GdiState {
    // gdi_objects.cpp: every object, written by the Add* helpers, the DC constructors and
    // destructors, and DeleteObject.
    HandleTable<gdi::Bitmap> bitmaps;
    HandleTable<gdi::Palette> palettes;
    HandleTable<gdi::Brush> brushes; // CreateSolidBrush's and the stock set
    HandleTable<gdi::Region> regions;
    HandleTable<gdi::DeviceContext> dcs;
    HBITMAP stockBitmap = 0;   // the 1 x 1 monochrome bitmap of new memory DCs; made once
    HPALETTE stockPalette = 0; // the 20 static colours; made once
    HBRUSH stockBrushes[NULL_BRUSH + 1]{}; // WHITE_BRUSH .. NULL_BRUSH; each made at first request

    // cursor_icon.cpp: written by LoadCursorA, LoadIconA, the file loaders and
    // DestroyCursor; shownCursor by ShowClassCursor and SetCursor.
    HandleTable<CursorIcon> cursors;            // every cursor and icon
    std::map<uintptr_t, HCURSOR> systemCursors; // shared handles of the system cursors
    HICON applicationIcon = 0;                  // shared handle of the generic application icon
    HCURSOR shownCursor = 0;                    // the cursor last shown

    // global_memory.cpp: every live block, written by GlobalAlloc, GlobalReAlloc, GlobalFree.
    HandleTable<GlobalBlock> globalBlocks;
};

extern GdiState g_gdi;

// Released big pixel blocks kept for the next pictures (gdi_pixel_memory.cpp): memory, not
// objects a program can see, so it outlives a reset, and a bitmap released by the reset
// itself may still return its block here.
struct SparePixelBlock {
    uint8_t* block = nullptr;
    size_t length = 0;
};
constexpr size_t SparePixelBlocks = 3;
struct PixelPoolState {
    // Written by PixelDeleter (kept) and AllocatePixels (taken back).
    SparePixelBlock spare[SparePixelBlocks];
};

extern PixelPoolState g_pixelPool;

} // namespace platform
