// Whole bitmaps drawn onto ports and plain DCs: VQCDib::Draw (declared with VQCDib), a blit
// under a palette, and a bitmap drawn with a key colour through masks.
#pragma once

#include <cstdint>

#include "foundation/VQCPoint.h"
#include "foundation/VQCRect.h"
#include "graphics/VQCDib.h"
#include "platform/core/WinTypes.h"

// The key colour that stands for the colour of the bitmap's top-left pixel.
constexpr win::COLORREF kVQCornerColourKey = 0x20000000;

// The bitmap's pixels from sourcePoint onto destRect of the DC, with the palette selected
// into both. 1 done, 0 not done.
std::int16_t BlitWithPalette(win::HDC hdc, const VQCRect& destRect, const VQCDib& dib, const VQCPoint& sourcePoint,
                             win::HPALETTE palette);
// The bitmap at (x, y) of the DC, leaving the DC's pixels where the bitmap has the key colour.
void DrawTransparentBitmap(win::HDC hdc, win::HBITMAP bitmap, int x, int y, win::COLORREF key);
