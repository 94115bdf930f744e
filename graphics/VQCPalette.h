// Palette utilities: identity palettes built from colour tables, the palette of a bitmap
// resource, copying palette entries into a section's colour table, the fade step and the
// palette with animatable entries.
#pragma once

#include <cstdint>

#include "platform/core/WinTypes.h"
#include "platform/gdi/GdiTypes.h"

class VQCPalette {
public:
    // Entries start .. start + count - 1 into the same entries of the colour table of the
    // section selected into the DC; the number set.
    static win::UINT CopyToDib(win::HDC hdc, win::HPALETTE palette, win::UINT start, win::UINT count);
    // The identity palette of a header's colour table (which follows the header).
    static win::HPALETTE FromDibHeader(const win::BITMAPINFO* info);
    static win::HPALETTE FromBitmapResource(int id);
    // One step of entries 10 .. 245 toward the target palette (mode 1) or toward `colour`
    // (0x00BBGGRR); 1 when an entry changed.
    static std::int16_t FadeStep(win::HPALETTE palette, win::HPALETTE target, win::COLORREF colour, int steps,
                                 int mode);
    static win::HPALETTE CreateAnimatable(win::HDC hdc, win::HPALETTE palette, int first, int count);
};
