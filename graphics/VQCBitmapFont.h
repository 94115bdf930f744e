// Glyph-strip fonts: each typeface is a pair of pre-drawn strips (normal and highlight) with
// all its characters side by side, and a table of where each character sits and how wide it
// is. The strips belong to the title context, which holds one pair at a time; a font copies
// the handles when it is realized.
#pragma once

#include <array>
#include <cstdint>

#include "foundation/VQCBase.h"
#include "foundation/VQCList.h"
#include "foundation/VQCString.h"
#include "graphics/VQCDib.h"
#include "platform/core/WinTypes.h"

class VQCInStream;

class VQCBitmapGlyph : public VQCBase {
public:
    static constexpr std::uint32_t kRecordBytes = 9;

    VQCBitmapGlyph() = default;
    VQCBitmapGlyph(std::uint8_t character, std::int32_t x, std::int32_t width)
        : m_Character(character), m_X(x), m_Width(width) {}

    std::uint8_t m_Character = 0;
    std::int32_t m_X = 0;      // left edge in the strips
    std::int32_t m_Width = 0;  // pixels
};

class VQCBitmapFont : public VQCBase {
public:
    // Bytes of the smallest record (an empty name, no glyphs).
    static constexpr std::uint32_t kMinRecordBytes = 10;
    // The largest glyph place or width a table may give.
    static constexpr std::int32_t kMaxPlace = 0x7FFF;
    // Glyphs are drawn only where both coordinates lie within +-2^27.
    static constexpr std::int32_t kCoordinateLimit = 1 << 27;

    VQCBitmapFont();

    // Name, height, then a count and the glyphs. 0 when the count is more than the stream can
    // hold, a glyph's place or width is negative or above kMaxPlace, or the stream ends early.
    std::int16_t Load(VQCInStream& stream);
    // Appends a glyph (the font owns it); 0 when it cannot be kept.
    std::int16_t AddGlyph(VQCBitmapGlyph* glyph);

    // Makes the title context hold this font's strip pair when it holds another one, then
    // copies the pair's handles. 1.
    std::int16_t Realize();
    // Draws the first `count` characters (stopping at a terminator) at the DC's current
    // position; only the clip's right edge is used. Realizes first whenever the title context
    // holds another font's pair, so the copied handles are never stale. 1.
    std::int16_t DrawText(win::HDC hdc, const char* text, std::int16_t highlight, std::int32_t clipLeft,
                          std::int32_t clipTop, std::int32_t clipRight, std::int32_t clipBottom, std::int32_t count);
    // One character at the current position, drawn when its right edge stays left of
    // clipRight; the position moves on by its width either way. A character the font does
    // not have draws nothing and does not move. Without strips nothing is drawn.
    void DrawGlyph(win::HDC hdc, std::uint8_t character, std::int16_t highlight, std::int32_t clipRight);

    // Sum of the widths of the first n characters (stopping at a terminator); characters
    // without a glyph add 0.
    std::int32_t TextWidth(const char* text, std::int32_t n) const;
    // The width of one character, 0 when the font has none.
    std::int32_t CharWidth(std::uint8_t character) const {
        const VQCBitmapGlyph* g = m_First[character];
        return g != nullptr ? g->m_Width : 0;
    }
    // The first glyph of a character in table order, or null.
    const VQCBitmapGlyph* FindGlyph(std::uint8_t character) const { return m_First[character]; }
    std::int32_t GetHeight() const { return m_Height; }
    const VQCStringObj& GetName() const { return m_Name; }
    VQCTypedList<VQCBitmapGlyph>& GetGlyphs() { return m_Glyphs; }
    const VQCDib& GetNormalStrip() const { return m_Normal; }
    const VQCDib& GetHighlightStrip() const { return m_Highlight; }

    void SetName(const char* name) { m_Name = name; }
    void SetHeight(std::int32_t height) { m_Height = height; }

private:
    // True when the title context holds this font's pair.
    bool PairIsCurrent() const;
    void Blit(win::HDC hdc, win::HDC source, const VQCBitmapGlyph& glyph, std::int16_t highlight,
              std::int32_t clipRight);

    VQCDib m_Normal;
    VQCDib m_Highlight;
    std::int32_t m_NormalHeight = 0;
    std::int32_t m_HighlightHeight = 0;
    VQCTypedList<VQCBitmapGlyph> m_Glyphs;
    std::array<const VQCBitmapGlyph*, 256> m_First{};  // first glyph of each character
    std::int32_t m_Height = 0;
    VQCStringObj m_Name;
};

class VQCBitmapFontList : public VQCTypedList<VQCBitmapFont> {
public:
    // A count and that many fonts; 0 when the count is more than the stream can hold or a font
    // cannot be read or kept (the fonts read before it stay).
    std::int16_t Load(VQCInStream& stream);
};
