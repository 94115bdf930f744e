/*
 * Works out, for each of the 256 table entries, which palette index to draw instead. ComputeRemap
 * reads the entry's colour, passes it through Recolour for the chosen mode, looks up the nearest
 * colour in the same palette and stores its index in a global memory block. BuildRemapTable runs
 * that without an index map, copies out just the table and frees the block; direct callers of
 * ComputeRemap receive the block itself and have to free it.
 */
#include "graphics/VQRemapTables.h"

#include <algorithm>
#include <cstring>

#include "platform/files/GlobalMemory.h"
#include "platform/gdi/Gdi.h"

namespace {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// The weights add up to 100, so white gives exactly 255 and components of 0 to 255 stay in that
// range.
int Luma(const Rgb& c) { return (30 * c.r + 59 * c.g + 11 * c.b) / 100; }
bool IsWhite(const Rgb& c) { return c.r == 255 && c.g == 255 && c.b == 255; }
Rgb FromColorRef(win::COLORREF c) { return Rgb{win::GetRValue(c), win::GetGValue(c), win::GetBValue(c)}; }

// c' = t + L (255 - t) / 255 for each component.
Rgb TintToWhite(const Rgb& t, int l) {
    // Luma 0 gives the tint itself and 255 gives white; a component of 100 at luma 128 becomes 100
    // + 77 = 177.
    return Rgb{t.r + l * (255 - t.r) / 255, t.g + l * (255 - t.g) / 255, t.b + l * (255 - t.b) / 255};
}

Rgb Recolour(const Rgb& c, int mode, const Rgb& tint, const Rgb& threshold) {
    const int l = Luma(c);
    switch (mode) {
    case 0: return c;
    case 1: return Rgb{c.r * tint.r / 255, c.g * tint.g / 255, c.b * tint.b / 255};
    case 2: return IsWhite(c) ? c : Recolour(c, 1, tint, threshold);
    case 3: return TintToWhite(tint, l);
    case 4: return IsWhite(c) ? c : TintToWhite(tint, l);
    case 5: return IsWhite(c) ? c : tint;
    case 6: return IsWhite(c) ? c : Rgb{l, l, l};
    case 7: {
        if (IsWhite(c)) return c;
        int lh = Luma(threshold);
        // Keeps the divisor 255 - lh above 0. With lh 100, a luma of 177 is stretched to 126, and
        // lumas up to 100 give the plain tint.
        if (lh == 255) lh = 254;
        const int raised = std::max(l, lh);
        const int l2 = (raised - lh) * 255 / (255 - lh);
        return TintToWhite(tint, l2);
    }
    case 8: {
        if (IsWhite(c)) return c;
        const int g = std::max(l, Luma(tint));
        return Rgb{g, g, g};
    }
    case 9: return Rgb{l * tint.r / 255, l * tint.g / 255, l * tint.b / 255};
    case 10: {
        // Luma 200 gives 150; 255 gives 191, capped to 170, so white is darkened too.
        const int g = std::min(static_cast<int>(l * 0.75), 170);
        return Rgb{g, g, g};
    }
    default: return c;
    }
}

win::BYTE Clamp8(int v) { return static_cast<win::BYTE>(std::clamp(v, 0, 255)); }

}  // namespace

win::HGLOBAL ComputeRemap(win::HPALETTE palette, const std::uint8_t* indexMap, int mode, win::COLORREF tint,
                          win::COLORREF threshold) {
    if (mode < 0 || mode >= kRemapModeCount) return nullptr;
    win::HDC screen = win::GetDC(nullptr);
    if (!screen) return nullptr;
    win::PALETTEENTRY system[256];
    win::GetSystemPaletteEntries(screen, 0, 256, system);
    win::ReleaseDC(nullptr, screen);

    win::HGLOBAL block = win::GlobalAlloc(win::GHND, kRemapBlockBytes);
    if (!block) return nullptr;
    auto* data = static_cast<std::uint8_t*>(win::GlobalLock(block));
    if (!data) {
        win::GlobalFree(block);
        return nullptr;
    }
    const Rgb t = FromColorRef(tint);
    const Rgb h = FromColorRef(threshold);
    for (int i = 0; i < 256; ++i) {
        const int index = indexMap ? indexMap[i] : i;
        win::PALETTEENTRY e{};
        if (win::GetPaletteEntries(palette, static_cast<win::UINT>(index), 1, &e) != 1) e = win::PALETTEENTRY{};
        // An explicit entry refers to the hardware palette instead of holding a colour, so the
        // colour comes from the system entries read above.
        if (e.peFlags & win::PC_EXPLICIT) e = system[index];
        const Rgb n = Recolour(Rgb{e.peRed, e.peGreen, e.peBlue}, mode, t, h);
        const win::UINT nearest = win::GetNearestPaletteIndex(palette, win::PALETTERGB(Clamp8(n.r), Clamp8(n.g), Clamp8(n.b)));
        // A failed lookup is stored as index 0.
        const std::int16_t entry = static_cast<std::int16_t>(nearest == win::CLR_INVALID ? 0 : nearest);
        std::memcpy(data + kRemapTableOffset + 2 * static_cast<std::size_t>(i), &entry, sizeof entry);
    }
    win::GlobalUnlock(block);
    return block;
}

std::int16_t BuildRemapTable(win::HPALETTE palette, int mode, win::COLORREF tint, win::COLORREF threshold,
                             std::int16_t* table) {
    if (!table) return 0;
    win::HGLOBAL block = ComputeRemap(palette, nullptr, mode, tint, threshold);
    if (!block) return 0;
    const auto* data = static_cast<const std::uint8_t*>(win::GlobalLock(block));
    if (data) std::memcpy(table, data + kRemapTableOffset, 256 * sizeof(std::int16_t));
    win::GlobalUnlock(block);
    win::GlobalFree(block);
    return data ? 1 : 0;
}
