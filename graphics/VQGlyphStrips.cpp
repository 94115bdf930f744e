/*
 * Lays out and draws strips of glyphs as 8-bit packed DIBs. LayoutCells measures the characters
 * and places them side by side; DrawStrip takes such cells, or cells from elsewhere, draws them on
 * a GlyphCanvas and translates its ink and paper into the two palette indices asked for. The
 * canvas owns the GDI objects for one call and is used in two forms: with width 0 it has just a
 * font for measuring, with a positive width it has a bitmap as well. Failures come back as an
 * empty vector.
 */
#include "graphics/VQGlyphStrips.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/Gdi.h"

namespace {

// Code points that code page 1252 leaves undefined.
bool IsPrintable(int c) {
    // Control codes and 127 are left out too, which leaves 218 of the 256 codes.
    if (c < 32 || c == 127) return false;
    return c != 129 && c != 141 && c != 143 && c != 144 && c != 157;
}

// A memory DC with Liberation Sans selected at a line height, and a top-down 8-bit section
// to draw into, black ink (index 0) on white (every other index).
class GlyphCanvas {
public:
    GlyphCanvas(std::int32_t height, std::int32_t width) {
        m_Dc = win::CreateCompatibleDC(nullptr);
        if (m_Dc == nullptr) return;
        win::LOGFONTA lf;
        lf.lfHeight = height > 1 ? height - 1 : 1;
        lf.lfWeight = win::FW_NORMAL;
        lf.lfPitchAndFamily = win::FF_SWISS | win::VARIABLE_PITCH;
        std::strcpy(lf.lfFaceName, "Liberation Sans");
        m_Font = win::CreateFontIndirectA(&lf);
        if (m_Font != nullptr) m_OldFont = win::SelectObject(m_Dc, m_Font);
        // Measuring needs no bitmap, so LayoutCells passes 0 and stops here; CanDraw is then false
        // and neither Draw nor Ink may be used.
        if (width <= 0) return;
        std::vector<std::uint8_t> info(sizeof(win::BITMAPINFOHEADER) + 256 * sizeof(win::RGBQUAD));
        auto* bmi = reinterpret_cast<win::BITMAPINFO*>(info.data());
        bmi->bmiHeader.biSize = sizeof(win::BITMAPINFOHEADER);
        bmi->bmiHeader.biWidth = width;
        // A negative height makes the section top-down, so Ink can count y from the top without a
        // flip.
        bmi->bmiHeader.biHeight = -height;
        bmi->bmiHeader.biPlanes = 1;
        bmi->bmiHeader.biBitCount = 8;
        bmi->bmiHeader.biClrUsed = 256;
        auto* colours = reinterpret_cast<win::RGBQUAD*>(info.data() + sizeof(win::BITMAPINFOHEADER));
        // Entry 0 keeps the zeros of the vector and is black. The memset to 255 below makes the
        // canvas white before the text is drawn.
        for (int i = 1; i < 256; ++i) colours[i] = win::RGBQUAD{255, 255, 255, 0};
        void* bits = nullptr;
        m_Bitmap = win::CreateDIBSection(m_Dc, bmi, win::DIB_RGB_COLORS, &bits, nullptr, 0);
        if (m_Bitmap == nullptr || bits == nullptr) return;
        m_Bits = static_cast<std::uint8_t*>(bits);
        m_Stride = (width + 3) & ~3;
        std::memset(m_Bits, 255, static_cast<std::size_t>(m_Stride) * static_cast<std::size_t>(height));
        m_OldBitmap = win::SelectObject(m_Dc, m_Bitmap);
        win::SetBkMode(m_Dc, win::TRANSPARENT);
        win::SetTextColor(m_Dc, win::RGB(0, 0, 0));
    }
    ~GlyphCanvas() {
        // The old objects go back into the DC first, because GDI objects should not be deleted
        // while they are selected. The null tests let a half-built canvas be torn down too.
        if (m_OldBitmap != nullptr) win::SelectObject(m_Dc, m_OldBitmap);
        if (m_OldFont != nullptr) win::SelectObject(m_Dc, m_OldFont);
        if (m_Bitmap != nullptr) win::DeleteObject(m_Bitmap);
        if (m_Font != nullptr) win::DeleteObject(m_Font);
        if (m_Dc != nullptr) win::DeleteDC(m_Dc);
    }
    GlyphCanvas(const GlyphCanvas&) = delete;
    GlyphCanvas& operator=(const GlyphCanvas&) = delete;

    bool HasFont() const { return m_OldFont != nullptr; }
    bool CanDraw() const { return HasFont() && m_Bits != nullptr; }
    int Advance(std::uint8_t c) const {
        int width = 0;
        return win::GetCharWidth32A(m_Dc, c, c, &width) ? width : 0;
    }
    void Draw(const VQGlyphCell& cell, std::int32_t height) const {
        const char ch = static_cast<char>(cell.character);
        // Centres the character by its advance. A cell of 10 with an advance of 7 starts it 1
        // pixel in; a cell of 7 with an advance of 10 starts it 1 pixel to the left, and the
        // clipping box cuts what sticks out on either side.
        const int x = cell.x + (cell.width - Advance(cell.character)) / 2;
        const win::RECT box{cell.x, 0, cell.x + cell.width, height};
        win::ExtTextOutA(m_Dc, x, 0, win::ETO_CLIPPED, &box, &ch, 1, nullptr);
    }
    // 1 where the canvas has ink.
    bool Ink(std::int32_t x, std::int32_t y) const { return m_Bits[static_cast<std::size_t>(y) * m_Stride + x] == 0; }

private:
    win::HDC m_Dc = nullptr;
    win::HFONT m_Font = nullptr;
    win::HGDIOBJ m_OldFont = nullptr;
    win::HBITMAP m_Bitmap = nullptr;
    win::HGDIOBJ m_OldBitmap = nullptr;
    std::uint8_t* m_Bits = nullptr;
    std::int32_t m_Stride = 0;
};

}  // namespace

std::vector<VQGlyphCell> VQGlyphStrips::LayoutCells(std::int32_t height) {
    std::vector<VQGlyphCell> cells;
    if (height <= 0 || height > kMaxHeight) return cells;
    const GlyphCanvas canvas(height, 0);
    if (!canvas.HasFont()) return cells;
    std::int32_t x = 0;
    // The counter is an int because a byte could never reach 256 and end the loop.
    for (int c = 0; c < 256; ++c) {
        if (!IsPrintable(c)) continue;
        const int advance = canvas.Advance(static_cast<std::uint8_t>(c));
        if (advance <= 0) continue;
        cells.push_back(VQGlyphCell{static_cast<std::uint8_t>(c), x, advance});
        // Each cell starts where the one before it ended: advances of 4, 4 and 5 give left edges
        // 0, 4 and 8.
        x += advance;
    }
    return cells;
}

std::vector<std::uint8_t> VQGlyphStrips::DrawStrip(const std::vector<VQGlyphCell>& cells, std::int32_t height,
                                                   std::uint8_t back, std::uint8_t ink,
                                                   const win::RGBQUAD* colours) {
    std::int64_t width = 0;
    for (const VQGlyphCell& cell : cells) {
        if (cell.x < 0 || cell.width < 0) return {};
        // The strip ends at the rightmost cell edge, so cells may come in any order, overlap or
        // leave gaps. The sum is 64-bit so that large values reach the limit test below without
        // overflowing.
        width = std::max<std::int64_t>(width, static_cast<std::int64_t>(cell.x) + cell.width);
    }
    if (width <= 0 || width > kMaxWidth || height <= 0 || height > kMaxHeight) return {};
    const auto w = static_cast<std::int32_t>(width);
    const GlyphCanvas canvas(height, w);
    if (!canvas.CanDraw()) return {};
    for (const VQGlyphCell& cell : cells)
        if (cell.width > 0) canvas.Draw(cell, height);

    // Rows are padded to a multiple of 4 bytes, so a width of 5 takes 8. The vector starts as
    // zeros, which keeps the padding 0.
    const std::int32_t stride = (w + 3) & ~3;
    const std::size_t header = sizeof(win::BITMAPINFOHEADER) + 256 * sizeof(win::RGBQUAD);
    std::vector<std::uint8_t> dib(header + static_cast<std::size_t>(stride) * static_cast<std::size_t>(height), 0);
    win::BITMAPINFOHEADER bih;
    bih.biSize = sizeof bih;
    bih.biWidth = w;
    bih.biHeight = height;
    bih.biPlanes = 1;
    bih.biBitCount = 8;
    // The limits tested above keep this product at or below 65536 * 256, well within 32 bits.
    bih.biSizeImage = static_cast<win::DWORD>(stride * height);
    bih.biClrUsed = 256;
    std::memcpy(dib.data(), &bih, sizeof bih);
    // Without colours the table stays all zeros; otherwise the caller must supply 256 entries.
    if (colours != nullptr) std::memcpy(dib.data() + sizeof bih, colours, 256 * sizeof(win::RGBQUAD));
    for (std::int32_t y = 0; y < height; ++y) {
        // The canvas is top-down and the DIB bottom-up, so at height 16 canvas row 0 goes to
        // stored row 15.
        std::uint8_t* row = dib.data() + header + static_cast<std::size_t>(height - 1 - y) * stride;
        for (std::int32_t x = 0; x < w; ++x) row[x] = canvas.Ink(x, y) ? ink : back;
    }
    return dib;
}
