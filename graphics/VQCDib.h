// An 8-bit DIB section as a value: {bitmap handle, bits pointer, top-down flag}. Copies share
// the handle and own nothing; the creator deletes the bitmap. Also the functions that make
// sections in the current palette, reach their bits and headers, and capture screen areas.
#pragma once

#include <cstdint>

#include "foundation/VQCRect.h"
#include "platform/core/WinTypes.h"
#include "platform/gdi/GdiTypes.h"

class VQCPort;

class VQCDib {
public:
    VQCDib() = default;
    explicit VQCDib(int) {}
    VQCDib(win::HBITMAP handle, std::uint8_t* bits) : m_Handle(handle), m_Bits(bits) {}
    VQCDib(win::HBITMAP handle, std::uint8_t* bits, std::int16_t topDown)
        : m_Handle(handle), m_Bits(bits), m_TopDown(topDown) {}

    bool IsNull() const { return m_Handle == nullptr; }
    win::HBITMAP GetHandle() const { return m_Handle; }
    std::uint8_t* GetBitsPointer() const { return m_Bits; }
    std::int16_t IsTopDown() const { return m_TopDown; }
    // From the bitmap itself; 0 for a null handle.
    std::int32_t Width() const;
    std::int32_t Height() const;

    // An 8-bit section whose colour table is `palette` with the system colours in place on an
    // 8-bit display; a negative height asks for a top-down bitmap. headerOut, when given,
    // receives the block holding the section's BITMAPINFO (header and 256 colours), which
    // the caller frees.
    static VQCDib CreateSection(win::HDC hdc, win::HPALETTE palette, int width, int height,
                                std::uint8_t** bitsOut = nullptr, win::HGLOBAL* headerOut = nullptr);
    // The bits; header, when given, is filled with the height negative for a top-down bitmap.
    static std::uint8_t* GetBits(const VQCDib& dib, win::BITMAPINFOHEADER* header);
    // A rectangle of a DC as a packed DIB in a movable block, or null.
    static win::HGLOBAL CaptureRect(win::HDC hdc, const VQCRect* rect, win::HPALETTE palette, int bitCount,
                                    win::DWORD compression, win::UINT usage);
    // Each byte of the image (as many as the header's image size, within the bitmap) becomes
    // the low byte of table[byte].
    static void MapThroughTable(const VQCDib& dib, const std::int16_t* table);

    // Packed DIBs: the header's width, and its height as a positive number.
    static std::int32_t InfoWidth(const win::BITMAPINFOHEADER* header);
    static std::int32_t InfoHeight(const win::BITMAPINFOHEADER* header);
    // biClrUsed, else 2, 16 or 256 for 1, 4 and 8 bits, else 0.
    static std::uint32_t ColourCount(const win::BITMAPINFOHEADER* header);

    // Picture loading and drawing, defined with the picture loaders.
    static VQCDib FromPackedDib(win::HGLOBAL block, win::HPALETTE palette);
    static VQCDib LoadResource(int id);
    static VQCDib LoadResource(int id, std::int16_t quiet);
    static VQCDib LoadResource(const char* name);
    static VQCDib LoadResource(const char* name, std::int16_t quiet);
    static std::int16_t Draw(VQCPort* port, const VQCRect* sourceRect, const VQCDib& dib, const VQCPoint& at,
                             win::HPALETTE palette, std::int16_t transparent);
    // The same into `destRect` of the port and nowhere else: a copy into a window port blits the
    // destination's size, so a part drawn at a point would spill the rest of the picture.
    static std::int16_t Draw(VQCPort* port, const VQCRect* sourceRect, const VQCDib& dib, const VQCRect& destRect,
                             win::HPALETTE palette, std::int16_t transparent);

private:
    win::HBITMAP m_Handle = nullptr;
    std::uint8_t* m_Bits = nullptr;
    std::int16_t m_TopDown = 0;
};

inline bool operator==(const VQCDib& a, const VQCDib& b) { return a.GetHandle() == b.GetHandle(); }
inline bool operator!=(const VQCDib& a, const VQCDib& b) { return !(a == b); }

// The colour table of the section selected into a DC (through WinG while the switch is on).
win::UINT GetColorTable(win::HDC hdc, win::UINT start, win::UINT count, win::RGBQUAD* colours);
win::UINT SetColorTable(win::HDC hdc, win::UINT start, win::UINT count, const win::RGBQUAD* colours);
// WinGBitBlt, or BitBlt with SRCCOPY while the switch is off; then GdiFlush.
win::BOOL BlitFromDC(win::HDC dest, int x, int y, int width, int height, win::HDC source, int sx, int sy);
