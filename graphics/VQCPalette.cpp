/*
 * Builds GDI logical palettes from colour tables, resources or the system palette, and moves their
 * colours into bitmaps or toward a fade target. The builders fill a temporary LOGPALETTE buffer
 * and return a new palette handle that the caller must delete, or null on failure. On palette
 * displays the ten entries at each end are tied to the system's own colours, which is why fading
 * starts at entry 10 and stops at 245. A palette meant for FadeStep needs reserved entries, as
 * CreateAnimatable makes them.
 */
#include "graphics/VQCPalette.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "graphics/VQCDib.h"
#include "platform/gdi/Gdi.h"
#include "platform/resources/Resources.h"

namespace {

// For a palette, GetObject writes a 16-bit entry count. A null or invalid handle counts as 0
// entries, which the callers use as their rejection test.
int EntryCount(win::HPALETTE palette) {
    win::WORD count = 0;
    if (!palette || !win::GetObjectA(palette, sizeof count, &count)) return 0;
    return count;
}

bool ScreenIsPalette8() {
    win::HDC screen = win::GetDC(nullptr);
    const int bits = win::GetDeviceCaps(screen, win::BITSPIXEL);
    win::ReleaseDC(nullptr, screen);
    return bits == 8;
}

// A LOGPALETTE with room for `count` entries.
struct LogPalette {
    std::vector<std::uint8_t> storage;
    // LOGPALETTE already contains one entry, so the buffer has one to spare. CreatePalette expects
    // version 0x300. Pointers from Get and Entries last only as long as this object.
    explicit LogPalette(int count)
        : storage(sizeof(win::LOGPALETTE) + sizeof(win::PALETTEENTRY) * static_cast<std::size_t>(std::max(count, 1))) {
        Get()->palVersion = 0x300;
        Get()->palNumEntries = static_cast<win::WORD>(count);
    }
    win::LOGPALETTE* Get() { return reinterpret_cast<win::LOGPALETTE*>(storage.data()); }
    win::PALETTEENTRY* Entries() { return reinterpret_cast<win::PALETTEENTRY*>(storage.data() + offsetof(win::LOGPALETTE, palPalEntry)); }
};

win::HPALETTE IdentityPalette(const win::BITMAPINFOHEADER* header, const win::RGBQUAD* table, int count) {
    if (count <= 0) return nullptr;
    LogPalette lp(count);
    win::PALETTEENTRY* e = lp.Entries();
    const bool explicitStatics = count == 256 && ScreenIsPalette8();
    for (int i = 0; i < count; ++i) {
        // With PC_EXPLICIT the entry holds a hardware palette index instead of a colour, so entry
        // 246 simply means system slot 246. This applies to 0-9 and 246-255, and only for a full
        // table on an 8-bit screen; otherwise the table's own colours are used.
        if (explicitStatics && (i < 10 || i >= count - 10)) {
            e[i] = win::PALETTEENTRY{static_cast<win::BYTE>(i), 0, 0, win::PC_EXPLICIT};
            continue;
        }
        e[i].peRed = table[i].rgbRed;
        e[i].peGreen = table[i].rgbGreen;
        e[i].peBlue = table[i].rgbBlue;
        // PC_NOCOLLAPSE stops GDI from merging a colour with an equal one already in the system
        // palette, which would break the match between pixel value and slot.
        e[i].peFlags = count == 256 ? win::PC_NOCOLLAPSE : 0;
    }
    (void)header;
    return win::CreatePalette(lp.Get());
}

}  // namespace

win::UINT VQCPalette::CopyToDib(win::HDC hdc, win::HPALETTE palette, win::UINT start, win::UINT count) {
    if (!hdc || !palette || count == 0) return 0;
    std::vector<win::PALETTEENTRY> entries(count);
    const win::UINT got = win::GetPaletteEntries(palette, start, count, entries.data());
    if (got == 0) return 0;
    std::vector<win::RGBQUAD> quads(got);
    // RGBQUAD stores blue first, PALETTEENTRY red first. Only the entries actually read are
    // converted, since a range running past the palette's end yields fewer than count.
    for (win::UINT i = 0; i < got; ++i) quads[i] = win::RGBQUAD{entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
    return SetColorTable(hdc, start, got, quads.data());
}

win::HPALETTE VQCPalette::FromDibHeader(const win::BITMAPINFO* info) {
    if (!info) return nullptr;
    const std::uint32_t count = VQCDib::ColourCount(&info->bmiHeader);
    // A colour table never holds more than 256 entries.
    if (count == 0 || count > 256) return nullptr;
    // The table is read without a length check, so the caller must be sure that all count entries
    // follow the header.
    const auto* table = reinterpret_cast<const win::RGBQUAD*>(reinterpret_cast<const std::uint8_t*>(info) +
                                                              info->bmiHeader.biSize);
    return IdentityPalette(&info->bmiHeader, table, static_cast<int>(count));
}

win::HPALETTE VQCPalette::FromBitmapResource(int id) {
    win::HMODULE module = win::GetModuleHandleA(nullptr);
    win::HRSRC res = win::FindResourceA(module, win::MAKEINTRESOURCEA(static_cast<std::uintptr_t>(id)), win::RT_BITMAP);
    if (!res) return nullptr;
    const win::DWORD size = win::SizeofResource(module, res);
    win::HGLOBAL data = win::LoadResource(module, res);
    if (!data) return nullptr;
    const auto* bytes = static_cast<const std::uint8_t*>(win::LockResource(data));
    win::HPALETTE palette = nullptr;
    if (bytes && size >= sizeof(win::BITMAPINFOHEADER)) {
        win::BITMAPINFOHEADER h;
        std::memcpy(&h, bytes, sizeof h);
        // Computed in 64 bits so that a large header value cannot wrap and pass the size test. A
        // 40-byte header with 256 colours needs 40 + 1024 = 1064 bytes.
        const std::uint64_t need = static_cast<std::uint64_t>(h.biSize) + 4ull * VQCDib::ColourCount(&h);
        if (h.biSize >= sizeof h && need <= size) palette = FromDibHeader(reinterpret_cast<const win::BITMAPINFO*>(bytes));
    }
    win::FreeResource(data);
    return palette;
}

std::int16_t VQCPalette::FadeStep(win::HPALETTE palette, win::HPALETTE target, win::COLORREF colour, int steps,
                                  int mode) {
    // Entry 10 is the first to fade: 256 entries give n = 236 (10 to 245), 100 entries give 90 (10
    // to 99), and 10 or fewer leave nothing to do.
    const int n = std::min(EntryCount(palette) - 10, 236);
    if (n <= 0) return 0;
    if (mode == 1 && EntryCount(target) < 10 + n) return 0;
    std::vector<win::PALETTEENTRY> entries(static_cast<std::size_t>(n));
    std::vector<win::PALETTEENTRY> goal(static_cast<std::size_t>(n));
    win::GetPaletteEntries(palette, 10, static_cast<win::UINT>(n), entries.data());
    if (mode == 1) win::GetPaletteEntries(target, 10, static_cast<win::UINT>(n), goal.data());
    // A larger steps gives a smaller divisor and so a bigger move. With steps 16 the divisor is
    // 255 / 16 + 1 = 16, and a channel going from 0 to 255 moves by 255 / 16 + 1 = 16, then by 239
    // / 16 + 1 = 15. The added 1 keeps the last small differences moving, and min and max stop the
    // channel exactly on its target.
    const int divisor = 255 / std::max(steps, 1) + 1;
    bool changed = false;
    auto move = [&](win::BYTE& v, int t) {
        if (v < t) {
            v = static_cast<win::BYTE>(std::min(t, v + (t - v) / divisor + 1));
            changed = true;
        } else if (v > t) {
            v = static_cast<win::BYTE>(std::max(t, v - (v - t) / divisor - 1));
            changed = true;
        }
    };
    for (int i = 0; i < n; ++i) {
        auto& e = entries[static_cast<std::size_t>(i)];
        int tr, tg, tb;
        if (mode == 1) {
            tr = goal[static_cast<std::size_t>(i)].peRed;
            tg = goal[static_cast<std::size_t>(i)].peGreen;
            tb = goal[static_cast<std::size_t>(i)].peBlue;
        } else {
            tr = win::GetRValue(colour);
            tg = win::GetGValue(colour);
            tb = win::GetBValue(colour);
        }
        move(e.peRed, tr);
        move(e.peGreen, tg);
        move(e.peBlue, tb);
    }
    // AnimatePalette alters only entries flagged PC_RESERVED. The result reports the computed
    // change, not whether this call succeeded.
    if (changed) win::AnimatePalette(palette, 10, static_cast<win::UINT>(n), entries.data());
    return changed ? 1 : 0;
}

win::HPALETTE VQCPalette::CreateAnimatable(win::HDC hdc, win::HPALETTE palette, int first, int count) {
    const bool paletteDevice = (win::GetDeviceCaps(hdc, win::RASTERCAPS) & win::RC_PALETTE) != 0;
    if (!palette && !paletteDevice) return nullptr;
    // Without a source palette the current system colours are the starting point, which needs a
    // palette device.
    const int size = palette ? EntryCount(palette) : win::GetDeviceCaps(hdc, win::SIZEPALETTE);
    if (size <= 0 || size > 256) return nullptr;
    LogPalette lp(size);
    win::PALETTEENTRY* e = lp.Entries();
    if (palette) {
        win::GetPaletteEntries(palette, 0, static_cast<win::UINT>(size), e);
    } else {
        win::GetSystemPaletteEntries(hdc, 0, static_cast<win::UINT>(size), e);
    }
    // With 256 entries, first 10 and count 236, end is 246, so entries 10 to 245 become reserved:
    // the same range FadeStep animates.
    const int end = std::min(size, first + count);
    if (paletteDevice) {
        for (int i = 0; i < size; ++i) {
            if (i < 10 || i >= size - 10) {
                e[i] = win::PALETTEENTRY{static_cast<win::BYTE>(i), 0, 0, win::PC_EXPLICIT};
            } else if (i < end) {
                e[i].peFlags = win::PC_RESERVED;
            }
        }
    } else {
        for (int i = std::max(first, 0); i < end; ++i) e[i].peFlags = win::PC_RESERVED;
    }
    return win::CreatePalette(lp.Get());
}
