/*
 * Creates bitmaps whose pixels can be written directly, finds those pixels again, captures part of
 * a DC as a packed DIB, and remaps pixel values through a table. The WinG switch is asked on each
 * call, and either WinG or plain GDI does the work. A VQCDib carries the handle, the pixel pointer
 * and a top-down flag from CreateSection, and GetBits relies on the last two later. The
 * colour-table and blit functions at the end make the same WinG or GDI choice for whole DCs.
 */
#include "graphics/VQCDib.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "graphics/VQGraphicsHooks.h"
#include "platform/files/GlobalMemory.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/WinG.h"

namespace {

// 40 bytes of header and 256 entries of 4 bytes; in a captured block the pixels start at this
// offset.
constexpr std::size_t kInfoBytes = sizeof(win::BITMAPINFOHEADER) + 256 * sizeof(win::RGBQUAD);  // 1064

// The two structures order their colours differently: red first in a palette entry, blue first in
// a colour-table entry. The palette flags are dropped.
win::RGBQUAD Quad(const win::PALETTEENTRY& e) { return win::RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0}; }

// A block of global memory freed on scope exit unless released.
struct GlobalBlock {
    win::HGLOBAL handle = nullptr;
    std::uint8_t* data = nullptr;
    // The default flags zero the block, so header fields that are not set later, such as the
    // compression, are 0.
    explicit GlobalBlock(std::size_t bytes, win::UINT flags = win::GHND) : handle(win::GlobalAlloc(flags, bytes)) {
        if (handle) data = static_cast<std::uint8_t*>(win::GlobalLock(handle));
    }
    ~GlobalBlock() {
        if (!handle) return;
        if (data) win::GlobalUnlock(handle);
        win::GlobalFree(handle);
    }
    // Hands the block over unlocked: the new owner must lock it to read it and free it when done.
    // Clearing the handle leaves the destructor nothing to do.
    win::HGLOBAL Release() {
        if (data) win::GlobalUnlock(handle);
        data = nullptr;
        win::HGLOBAL h = handle;
        handle = nullptr;
        return h;
    }
    GlobalBlock(const GlobalBlock&) = delete;
    GlobalBlock& operator=(const GlobalBlock&) = delete;
};

int ScreenCaps(int index) {
    win::HDC screen = win::GetDC(nullptr);
    const int v = win::GetDeviceCaps(screen, index);
    win::ReleaseDC(nullptr, screen);
    return v;
}

}  // namespace

std::int32_t VQCDib::Width() const {
    win::BITMAP bm;
    // GDI is asked each time; a null or unreadable bitmap has size 0.
    if (!m_Handle || !win::GetObjectA(m_Handle, sizeof bm, &bm)) return 0;
    return bm.bmWidth;
}

std::int32_t VQCDib::Height() const {
    win::BITMAP bm;
    if (!m_Handle || !win::GetObjectA(m_Handle, sizeof bm, &bm)) return 0;
    return bm.bmHeight;
}

VQCDib VQCDib::CreateSection(win::HDC hdc, win::HPALETTE palette, int width, int height, std::uint8_t** bitsOut,
                             win::HGLOBAL* headerOut) {
    // Both outputs are cleared first and set only after success, so every failure leaves them
    // null.
    if (bitsOut) *bitsOut = nullptr;
    if (headerOut) *headerOut = nullptr;
    if (!hdc) return VQCDib();
    // Sizes are 16-bit: one that does not fit would give a smaller section than the caller
    // writes into.
    if (width < INT16_MIN || width > INT16_MAX || height < INT16_MIN || height > INT16_MAX) return VQCDib();
    const std::int16_t w16 = static_cast<std::int16_t>(width);
    const std::int16_t h16 = static_cast<std::int16_t>(height);
    GlobalBlock info(kInfoBytes);
    if (!info.data) return VQCDib();
    win::WORD count = 0;
    // For a palette, GetObject gives just the number of entries, as a WORD.
    if (palette) win::GetObjectA(palette, sizeof count, &count);
    std::vector<win::PALETTEENTRY> entries(count);
    if (count) win::GetPaletteEntries(palette, 0, count, entries.data());

    auto* header = reinterpret_cast<win::BITMAPINFOHEADER*>(info.data);
    if (VQGetWinGSwitch()) {
        win::WinGRecommendDIBFormat(reinterpret_cast<win::BITMAPINFO*>(info.data));
        // WinG recommends a height of 1 or -1, its preferred row order, and the product keeps that
        // sign: -1 and 480 give -480, top-down. A negative height from the caller is taken as it
        // is, so it stays top-down whatever WinG prefers.
        header->biHeight = h16 < 0 ? h16 : header->biHeight * h16;
    } else {
        header->biSize = sizeof(win::BITMAPINFOHEADER);
        header->biPlanes = 1;
        header->biBitCount = 8;
        header->biHeight = h16;
    }
    header->biWidth = w16;
    header->biClrUsed = 256;
    header->biClrImportant = 256;

    auto* table = reinterpret_cast<win::RGBQUAD*>(info.data + sizeof(win::BITMAPINFOHEADER));
    if (palette) {
        if (ScreenCaps(win::BITSPIXEL) == 8) {
            // Half of the system's reserved colours sit at each end of its palette. With 20 of
            // them n is 10: entries 0 to 9 and 246 to 255 come from the system, and 10 to 245 from
            // the given palette. The limit of 128 keeps the two ends from overlapping.
            const int n = std::clamp(ScreenCaps(win::NUMCOLORS) / 2, 0, 128);
            win::PALETTEENTRY system[256];
            win::HDC screen = win::GetDC(nullptr);
            win::GetSystemPaletteEntries(screen, 0, 256, system);
            win::ReleaseDC(nullptr, screen);
            for (int i = 0; i < n; ++i) table[i] = Quad(system[i]);
            for (int i = n; i < static_cast<int>(count) && i < 256; ++i) table[i] = Quad(entries[static_cast<std::size_t>(i)]);
            // This must come after the palette loop, which with 256 entries also fills the top n
            // places.
            for (int i = 256 - n; i < 256; ++i) table[i] = Quad(system[i]);
        } else {
            for (int i = 0; i < static_cast<int>(count) && i < 256; ++i) table[i] = Quad(entries[static_cast<std::size_t>(i)]);
            // Only a full palette has its ends forced to black and white; a shorter one keeps its
            // own first colour.
            if (count == 256) {
                table[0] = win::RGBQUAD{0, 0, 0, 0};
                table[255] = win::RGBQUAD{255, 255, 255, 0};
            }
        }
    }

    void* bits = nullptr;
    win::HBITMAP bitmap = nullptr;
    const auto* bmi = reinterpret_cast<const win::BITMAPINFO*>(info.data);
    if (VQGetWinGSwitch()) {
        bitmap = win::WinGCreateBitmap(hdc, bmi, &bits);
    } else {
        bitmap = win::CreateDIBSection(hdc, bmi, win::DIB_RGB_COLORS, &bits, nullptr, 0);
    }
    // A bitmap without a pixel pointer is of no use to callers who write into it, so it counts as
    // a failure and is deleted.
    if (!bitmap || !bits) {
        if (bitmap) win::DeleteObject(bitmap);
        return VQCDib();
    }
    // Taken from the final header, not from the argument, because WinG's factor may have turned
    // the sign.
    const std::int16_t topDown = header->biHeight < 0 ? 1 : 0;
    if (bitsOut) *bitsOut = static_cast<std::uint8_t*>(bits);
    // With headerOut the caller owns the header block; without it the block is freed on return.
    if (headerOut) *headerOut = info.Release();
    return VQCDib(bitmap, static_cast<std::uint8_t*>(bits), topDown);
}

std::uint8_t* VQCDib::GetBits(const VQCDib& dib, win::BITMAPINFOHEADER* header) {
    if (dib.IsNull()) return nullptr;
    // The sign of the height is set from the stored flag, whatever the query reported: a top-down
    // bitmap of 480 rows gives -480.
    auto fixHeight = [&](win::BITMAPINFOHEADER* h) {
        const std::int32_t a = h->biHeight < 0 ? -h->biHeight : h->biHeight;
        h->biHeight = dib.m_TopDown ? -a : a;
    };
    if (VQGetWinGSwitch()) {
        // When no header is wanted, the stored pointer saves the call to WinG.
        if (!header && dib.m_Bits) return dib.m_Bits;
        void* bits = win::WinGGetDIBPointer(dib.m_Handle, reinterpret_cast<win::BITMAPINFO*>(header));
        if (header && bits) fixHeight(header);
        return static_cast<std::uint8_t*>(bits);
    }
    if (header) {
        *header = win::BITMAPINFOHEADER{};
        header->biSize = sizeof(win::BITMAPINFOHEADER);
        // A bit count of 0 and no pixel buffer make GetDIBits fill in the header alone, without a
        // colour table, so a bare header is large enough.
        header->biBitCount = 0;
        win::HDC dc = win::CreateCompatibleDC(nullptr);
        const int got = win::GetDIBits(dc, dib.m_Handle, 0, 0, nullptr, reinterpret_cast<win::BITMAPINFO*>(header),
                                       win::DIB_RGB_COLORS);
        win::DeleteDC(dc);
        if (!got) return nullptr;
        fixHeight(header);
    }
    return dib.m_Bits;
}

// Copies the rectangle into a temporary bitmap and reads it back as one global block: header,
// 256-entry colour table, then pixels. The caller owns the block. Null means an empty rectangle or
// a failed step.
win::HGLOBAL VQCDib::CaptureRect(win::HDC hdc, const VQCRect* rect, win::HPALETTE palette, int bitCount,
                                 win::DWORD compression, win::UINT usage) {
    if (!rect || !hdc) return nullptr;
    const int width = rect->GetWidth();
    const int height = rect->GetHeight();
    if (width <= 0 || height <= 0) return nullptr;
    win::HDC mem = win::CreateCompatibleDC(hdc);
    win::HBITMAP bitmap = mem ? win::CreateCompatibleBitmap(hdc, width, height) : nullptr;
    if (!bitmap) {
        if (mem) win::DeleteDC(mem);
        return nullptr;
    }
    // The palette goes into both DCs for the copy and stays in the memory DC until GetDIBits has
    // run, since that call works out colours through the DC's palette.
    win::HPALETTE oldMem = palette ? win::SelectPalette(mem, palette, win::FALSE) : nullptr;
    win::HPALETTE oldSrc = palette ? win::SelectPalette(hdc, palette, win::FALSE) : nullptr;
    win::HGDIOBJ oldBitmap = win::SelectObject(mem, bitmap);
    bool ok = win::BitBlt(mem, 0, 0, width, height, hdc, rect->left, rect->top, win::SRCCOPY) != 0;
    // GetDIBits requires that the bitmap not be selected into a DC.
    win::SelectObject(mem, oldBitmap);

    const std::size_t stride = static_cast<std::size_t>((width + 3) / 4 * 4);
    win::HGLOBAL result = nullptr;
    if (ok) {
        GlobalBlock block(stride * static_cast<std::size_t>(height) + 1072, win::GMEM_MOVEABLE);
        if (block.data) {
            std::memset(block.data, 0, kInfoBytes);
            auto* h = reinterpret_cast<win::BITMAPINFOHEADER*>(block.data);
            h->biSize = sizeof(win::BITMAPINFOHEADER);
            h->biWidth = width;
            // A positive height asks for the rows bottom-up.
            h->biHeight = height;
            h->biPlanes = 1;
            h->biBitCount = static_cast<win::WORD>(bitCount);
            h->biCompression = compression;
            h->biClrUsed = 256;
            h->biClrImportant = 256;
            if (win::GetDIBits(mem, bitmap, 0, static_cast<win::UINT>(height), block.data + kInfoBytes,
                               reinterpret_cast<win::BITMAPINFO*>(block.data), usage)) {
                if (h->biSizeImage == 0) h->biSizeImage = static_cast<win::DWORD>(stride * static_cast<std::size_t>(height));
                // Released only on success; otherwise the block's destructor frees it.
                result = block.Release();
            }
        }
    }
    if (palette) {
        win::SelectPalette(mem, oldMem, win::FALSE);
        win::SelectPalette(hdc, oldSrc, win::FALSE);
    }
    win::DeleteDC(mem);
    win::DeleteObject(bitmap);
    return result;
}

// Replaces pixels in place by the low byte of their table entry. Any byte value can occur as an
// index, so the table needs 256 entries. Bitmaps that are not 8-bit are left alone.
void VQCDib::MapThroughTable(const VQCDib& dib, const std::int16_t* table) {
    win::BITMAPINFOHEADER h;
    std::uint8_t* bits = GetBits(dib, &h);
    if (!bits || !table || h.biBitCount != 8 || h.biWidth <= 0) return;
    // Rows are padded to a multiple of 4 bytes: a width of 5 takes 8, so 3 rows make 24 bytes. The
    // padding is mapped too, which does not show.
    const std::size_t stride = static_cast<std::size_t>((h.biWidth + 3) & ~3);
    const std::size_t real = stride * static_cast<std::size_t>(std::abs(h.biHeight));
    // The header's image size is used when given, but never beyond the real rows; 0 means it was
    // not filled in.
    const std::size_t n = std::min<std::size_t>(h.biSizeImage ? h.biSizeImage : real, real);
    for (std::size_t i = 0; i < n; ++i) bits[i] = static_cast<std::uint8_t>(table[bits[i]] & 0xFF);
}

std::int32_t VQCDib::InfoWidth(const win::BITMAPINFOHEADER* header) { return header ? header->biWidth : 0; }

std::int32_t VQCDib::InfoHeight(const win::BITMAPINFOHEADER* header) {
    if (!header) return 0;
    return header->biHeight < 0 ? -header->biHeight : header->biHeight;
}

std::uint32_t VQCDib::ColourCount(const win::BITMAPINFOHEADER* header) {
    if (!header) return 0;
    // An explicit count wins over the bit depth: an 8-bit header with 16 colours used gives 16,
    // and with 0 it gives 256. Depths without a table give 0.
    if (header->biClrUsed) return header->biClrUsed;
    switch (header->biBitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

win::UINT GetColorTable(win::HDC hdc, win::UINT start, win::UINT count, win::RGBQUAD* colours) {
    // The table belongs to the bitmap selected into hdc, so that bitmap must be selected before
    // the call.
    return VQGetWinGSwitch() ? win::WinGGetDIBColorTable(hdc, start, count, colours)
                             : win::GetDIBColorTable(hdc, start, count, colours);
}

win::UINT SetColorTable(win::HDC hdc, win::UINT start, win::UINT count, const win::RGBQUAD* colours) {
    return VQGetWinGSwitch() ? win::WinGSetDIBColorTable(hdc, start, count, colours)
                             : win::SetDIBColorTable(hdc, start, count, colours);
}

win::BOOL BlitFromDC(win::HDC dest, int x, int y, int width, int height, win::HDC source, int sx, int sy) {
    // WinGBitBlt takes no raster operation and copies plainly, which SRCCOPY matches on the GDI
    // side.
    const win::BOOL ok = VQGetWinGSwitch() ? win::WinGBitBlt(dest, x, y, width, height, source, sx, sy)
                                           : win::BitBlt(dest, x, y, width, height, source, sx, sy, win::SRCCOPY);
    // GDI may batch drawing calls; the flush completes them, so code that touches the pixels
    // directly afterwards does not run ahead of the copy.
    win::GdiFlush();
    return ok;
}
