/*
 * Reads fonts from a stream and draws their text by copying columns out of a pre-drawn strip.
 * Loading fills the glyph list and a 256-entry index, and drawing and measuring look characters up
 * in that index only. The strips are not part of the record: Realize fetches them through the text
 * hooks, and DrawText calls it when a strip is missing or the hooks name another pair. The DC's
 * current position serves as the pen, which Blit reads and moves, so glyphs follow one another
 * without an x being passed along.
 */
#include "graphics/VQCBitmapFont.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "foundation/VQCInStream.h"
#include "graphics/VQTextHooks.h"
#include "platform/gdi/Gdi.h"

namespace {

// A memory DC for copying from the strips, made once per drawing call.
class StripDC {
public:
    explicit StripDC(win::HDC hdc) : m_Dc(win::CreateCompatibleDC(hdc)) {}
    ~StripDC() {
        // The strip is taken out before the DC is deleted, since this class does not own the strip
        // bitmaps.
        if (m_Previous != nullptr) win::SelectObject(m_Dc, m_Previous);
        if (m_Dc != nullptr) win::DeleteDC(m_Dc);
    }
    StripDC(const StripDC&) = delete;
    StripDC& operator=(const StripDC&) = delete;

    // The DC with `strip` selected, or null.
    win::HDC Select(const VQCDib& strip) {
        // A null result does not stop the text: Blit then skips the copy but still moves the pen.
        if (m_Dc == nullptr || strip.IsNull()) return nullptr;
        if (strip.GetHandle() != m_Selected) {
            win::HGDIOBJ old = win::SelectObject(m_Dc, strip.GetHandle());
            if (old == nullptr) return nullptr;
            // Only the first object replaced is kept. It is the DC's own bitmap; later ones would
            // be strips.
            if (m_Previous == nullptr) m_Previous = old;
            m_Selected = strip.GetHandle();
        }
        return m_Dc;
    }

private:
    win::HDC m_Dc;
    win::HGDIOBJ m_Previous = nullptr;
    win::HBITMAP m_Selected = nullptr;
};

}  // namespace

VQCBitmapFont::VQCBitmapFont() = default;

std::int16_t VQCBitmapFont::AddGlyph(VQCBitmapGlyph* glyph) {
    // On 0 the glyph still belongs to the caller, and Load deletes it. A failed allocation in Load
    // also ends here, as null.
    if (glyph == nullptr || m_Glyphs.AddItem(glyph) == 0) return 0;
    // The first glyph of a character wins; a later duplicate stays in the list but is not found by
    // lookups.
    if (m_First[glyph->m_Character] == nullptr) m_First[glyph->m_Character] = glyph;
    return 1;
}

std::int16_t VQCBitmapFont::Load(VQCInStream& stream) {
    stream >> m_Name >> m_Height;
    std::uint32_t count = 0;
    if (stream.fail() || !stream.ReadCount(count, VQCBitmapGlyph::kRecordBytes)) return 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint8_t character = 0;
        std::int32_t x = 0, width = 0;
        stream.Get(character);
        stream >> x >> width;
        if (stream.fail() || x < 0 || width < 0 || x > kMaxPlace || width > kMaxPlace) return 0;
        auto* glyph = new (std::nothrow) VQCBitmapGlyph(character, x, width);
        if (AddGlyph(glyph) == 0) {
            delete glyph;
            return 0;
        }
    }
    return 1;
}

bool VQCBitmapFont::PairIsCurrent() const {
    const auto& name = VQGetTextHooks().GetGlyphBaseName;
    return name && m_Name == name();
}

std::int16_t VQCBitmapFont::Realize() {
    const VQTextHooks& hooks = VQGetTextHooks();
    // Loading is skipped when the hooks already hold this pair, but the handles below are copied
    // again either way. A missing hook gives a null strip with height 0.
    if (!PairIsCurrent() && hooks.LoadGlyphBitmaps) hooks.LoadGlyphBitmaps(m_Name.GetText() ? m_Name.GetText() : "");
    m_Normal = hooks.GetGlyphBitmap1 ? hooks.GetGlyphBitmap1() : VQCDib();
    m_Highlight = hooks.GetGlyphBitmap2 ? hooks.GetGlyphBitmap2() : VQCDib();
    m_NormalHeight = m_Normal.Height();
    m_HighlightHeight = m_Highlight.Height();
    return 1;
}

void VQCBitmapFont::Blit(win::HDC hdc, win::HDC source, const VQCBitmapGlyph& glyph, std::int16_t highlight,
                         std::int32_t clipRight) {
    win::POINT pen{};
    win::GetCurrentPositionEx(hdc, &pen);
    // Summed in 64 bits, because a pen near INT32_MAX plus a width would overflow 32.
    const std::int64_t right = static_cast<std::int64_t>(pen.x) + glyph.m_Width;
    // Nothing is drawn outside the device's coordinate space (27 bits, as on the original platform).
    const bool inSpace = pen.x > -kCoordinateLimit && right < kCoordinateLimit && pen.y > -kCoordinateLimit &&
                         pen.y < kCoordinateLimit;
    // The right edge must stay strictly below the clip: with the pen at 10 and a width of 5, the
    // glyph is drawn for clipRight 16 but not for 15.
    if (source != nullptr && right < clipRight && inSpace) {
        win::BitBlt(hdc, pen.x, pen.y, glyph.m_Width, highlight != 0 ? m_HighlightHeight : m_NormalHeight, source,
                    glyph.m_X, 0, win::SRCCOPY);
    }
    win::MoveToEx(hdc, static_cast<int>(std::min<std::int64_t>(right, INT32_MAX)), pen.y, nullptr);
}

void VQCBitmapFont::DrawGlyph(win::HDC hdc, std::uint8_t character, std::int16_t highlight, std::int32_t clipRight) {
    const VQCBitmapGlyph* glyph = m_First[character];
    if (glyph == nullptr || hdc == nullptr) return;
    StripDC strips(hdc);
    // No Realize here, unlike DrawText: the strips used are those copied last.
    Blit(hdc, strips.Select(highlight != 0 ? m_Highlight : m_Normal), *glyph, highlight, clipRight);
}

std::int16_t VQCBitmapFont::DrawText(win::HDC hdc, const char* text, std::int16_t highlight, std::int32_t /*clipLeft*/,
                                     std::int32_t /*clipTop*/, std::int32_t clipRight, std::int32_t /*clipBottom*/,
                                     std::int32_t count) {
    if (hdc == nullptr || text == nullptr) return 1;
    if (m_Normal.IsNull() || m_Highlight.IsNull() || !PairIsCurrent()) Realize();
    StripDC strips(hdc);
    win::HDC source = strips.Select(highlight != 0 ? m_Highlight : m_Normal);
    for (std::int32_t i = 0; i < count && text[i] != '\0'; ++i) {
        // The cast keeps characters above 127 from becoming negative indexes where char is signed.
        if (const VQCBitmapGlyph* glyph = m_First[static_cast<std::uint8_t>(text[i])])
            Blit(hdc, source, *glyph, highlight, clipRight);
    }
    return 1;
}

std::int32_t VQCBitmapFont::TextWidth(const char* text, std::int32_t n) const {
    if (text == nullptr) return 0;
    // 64 bits again: 65539 glyphs of the greatest width, 32767, would pass INT32_MAX, and the
    // result is held at that value.
    std::int64_t width = 0;
    for (std::int32_t i = 0; i < n && text[i] != '\0'; ++i) width += CharWidth(static_cast<std::uint8_t>(text[i]));
    return static_cast<std::int32_t>(std::min<std::int64_t>(width, INT32_MAX));
}

std::int16_t VQCBitmapFontList::Load(VQCInStream& stream) {
    std::uint32_t count = 0;
    if (!stream.ReadCount(count, VQCBitmapFont::kMinRecordBytes)) return 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        auto* font = new (std::nothrow) VQCBitmapFont;
        if (font == nullptr) return 0;
        // The list owns only what it has taken, so a font that failed to load or to be added is
        // deleted here.
        if (font->Load(stream) == 0 || AddItem(font) == 0) {
            delete font;
            return 0;
        }
    }
    return 1;
}
