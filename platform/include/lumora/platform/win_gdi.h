/// @file
/// GDI: device contexts, bitmaps and DIB sections, palettes, brushes, regions, and
/// movable global memory.
#pragma once

#if defined(_WIN32)
#include "lumora/platform/win_types.h"

namespace platform {

// GDI and kernel operations of the system itself.
using ::BitBlt;
using ::CombineRgn;
using ::CreateCompatibleDC;
using ::CreateDIBSection;
using ::CreateHalftonePalette;
using ::CreatePalette;
using ::CreateRectRgn;
using ::CreateSolidBrush;
using ::DeleteDC;
using ::DeleteObject;
using ::EqualRgn;
using ::ExtCreateRegion;
using ::GetDIBColorTable;
using ::GetObjectA;
using ::GetPaletteEntries;
using ::GetRegionData;
using ::GetRgnBox;
using ::GetStockObject;
using ::GlobalAlloc;
using ::GlobalFree;
using ::GlobalLock;
using ::GlobalReAlloc;
using ::GlobalSize;
using ::GlobalUnlock;
using ::LoadImageA;
using ::PtInRegion;
using ::RealizePalette;
using ::SelectObject;
using ::SelectPalette;
using ::SetRect;
using ::SetWindowRgn;

} // namespace platform

#else

#include "lumora/platform/win_types.h"
#include "lumora/export.h"

LUMORA_API_BEGIN

namespace platform {

// ---- device contexts and objects ---------------------------------------------------------

/// Memory device contexts and the objects selected into them (bitmaps, palettes, brushes);
/// an object selected into a DC cannot be deleted, stock objects never are.
/// @{
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ obj);
BOOL DeleteObject(HGDIOBJ obj);
int GetObjectA(HGDIOBJ obj, int size, void* out);
HGDIOBJ GetStockObject(int index);
HBRUSH CreateSolidBrush(COLORREF color);
/// @}

// ---- bitmaps -------------------------------------------------------------------------------

/// Bitmaps: BMP files (LoadImageA with LR_LOADFROMFILE), DIB sections of 1, 4, 8, 16, 24
/// and 32 bits, their colour tables, and BitBlt's SRCCOPY, which converts through the
/// source's colour table to the destination's format.
/// @{
HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags);
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);
UINT GetDIBColorTable(HDC dc, UINT start, UINT count, RGBQUAD* colors);
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop);
/// @}

// ---- palettes ------------------------------------------------------------------------------

/// Palettes: logical palettes, the standard 256-colour halftone palette, and their
/// selection into DCs.
/// @{
HPALETTE CreatePalette(const LOGPALETTE* logPalette);
HPALETTE CreateHalftonePalette(HDC dc);
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
UINT RealizePalette(HDC dc);
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);
/// @}

// ---- regions -------------------------------------------------------------------------------

/// Regions: unions of rectangles with right and bottom edges excluded, combined with the
/// RGN_ modes, tested by point, listed as RGNDATA, and given to a window to shape it.
/// @{
BOOL SetRect(RECT* rect, int left, int top, int right, int bottom);
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN ExtCreateRegion(const XFORM* xform, DWORD count, const RGNDATA* data);
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode);
BOOL PtInRegion(HRGN rgn, int x, int y);
DWORD GetRegionData(HRGN rgn, DWORD count, RGNDATA* data);
int GetRgnBox(HRGN rgn, RECT* rect);
BOOL EqualRgn(HRGN a, HRGN b);
/// The window owns the region from then on; it clips hit tests and composition.
int SetWindowRgn(HWND wnd, HRGN rgn, BOOL redraw);
/// @}

// ---- movable memory ----------------------------------------------------------------------

/// Movable global memory: blocks that may move while unlocked, as the region scan grows its
/// rectangle buffer.
/// @{
HGLOBAL GlobalAlloc(UINT flags, size_t bytes);
HGLOBAL GlobalReAlloc(HGLOBAL mem, size_t bytes, UINT flags);
void* GlobalLock(HGLOBAL mem);
BOOL GlobalUnlock(HGLOBAL mem);
HGLOBAL GlobalFree(HGLOBAL mem);
size_t GlobalSize(HGLOBAL mem);
/// @}

} // namespace platform

LUMORA_API_END

#endif
