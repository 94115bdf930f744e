// The WinG calls: thin names over memory DCs and 8-bit DIB sections. WinGBitBlt copies palette
// indices unchanged (no colour translation), as WinG does for identity palettes.
#pragma once

#include "platform/core/WinTypes.h"
#include "platform/gdi/GdiTypes.h"

namespace win {

HDC WinGCreateDC();
// Fills an 8-bit 1-by-1 header; biHeight is -1 when top-down DIBs are recommended (the display
// setting), else 1.
BOOL WinGRecommendDIBFormat(BITMAPINFO* info);
HBITMAP WinGCreateBitmap(HDC hdc, const BITMAPINFO* info, void** bits);
// The bits of a WinG bitmap; `info`, when given, receives its header only (height negative
// for top-down), so a bare BITMAPINFOHEADER will do.
void* WinGGetDIBPointer(HBITMAP bitmap, BITMAPINFO* info);
UINT WinGGetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD* colours);
UINT WinGSetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD* colours);
BOOL WinGBitBlt(HDC dest, int x, int y, int width, int height, HDC source, int srcX, int srcY);
BOOL WinGStretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int srcX, int srcY,
                    int srcWidth, int srcHeight);

}  // namespace win
