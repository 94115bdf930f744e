/*
 * Turns font descriptions into GDI fonts and shares them through one process-wide list. GetFont
 * searches the list with the spec comparison and creates a font only when nothing matches, so that
 * comparison decides which descriptions share a handle. Nothing is removed from the list, so
 * returned pointers stay good until the static cache is destroyed at exit. A selector borrows such
 * a font for a DC and does not own it.
 */
#include "graphics/VQCFont.h"

#include <cstring>
#include <forward_list>

#include "platform/gdi/Gdi.h"

namespace {

// Folds only A to Z, independent of locale, so "Arial" equals "ARIAL". Bytes are compared as
// unsigned, which keeps values above 127 in order.
int FoldCompare(const char* a, const char* b) {
    for (;; ++a, ++b) {
        unsigned ca = static_cast<unsigned char>(*a);
        unsigned cb = static_cast<unsigned char>(*b);
        if (ca >= 'A' && ca <= 'Z') ca += 32;
        if (cb >= 'A' && cb <= 'Z') cb += 32;
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
}

// Holding the fonts by pointer keeps their addresses fixed as the list grows. The count is kept by
// hand because forward_list has no size().
struct FontCacheList {
    std::forward_list<std::unique_ptr<VQCFont>> fonts;  // newest first
    const VQCFont* defaultFont = nullptr;
    std::size_t count = 0;

    FontCacheList() {
        VQCFontSpec spec;
        spec.Init(1, 12, 400, 0);
        fonts.push_front(std::make_unique<VQCFont>(spec));
        defaultFont = fonts.front().get();
        count = 1;
    }
};

FontCacheList& Cache() {
    static FontCacheList cache;
    return cache;
}

}  // namespace

void VQCFontSpec::Init(std::int32_t family, int size, int weight, int italic) {
    SetFamily(family);
    SetSize(size);
    SetWeight(weight);
    SetItalic(italic);
    m_Width = 0;
    m_CharSet = family == 3 ? 1u : 0u;
}

void VQCFontSpec::Init(const char* faceName, int size, int weight, int italic) {
    SetFaceName(faceName);
    SetSize(size);
    SetWeight(weight);
    SetItalic(italic);
    m_Width = 0;
    // SetFaceName leaves m_CharSet alone, so without this a spec that last held family 3 would
    // still be built as Symbol.
    m_CharSet = 0;
}

void VQCFontSpec::SetFamily(std::int32_t family) {
    // Family 0 is reserved for specs that go by face name, so a request for it becomes 1.
    m_Family = family == 0 ? 1 : family;
    std::memset(m_FaceName, 0, sizeof m_FaceName);
    m_CharSet = m_Family == 3 ? 1u : 0u;
}

void VQCFontSpec::SetFaceName(const char* text) {
    std::memset(m_FaceName, 0, sizeof m_FaceName);
    // Copies at most 31 characters; the cleared array supplies the terminator.
    if (text) std::memcpy(m_FaceName, text, ::strnlen(text, sizeof m_FaceName - 1));
    m_Family = 0;
}

bool operator==(const VQCFontSpec& a, const VQCFontSpec& b) {
    if (a.m_Size != b.m_Size || a.m_Weight != b.m_Weight || (a.m_Flags & 1u) != (b.m_Flags & 1u) ||
        a.m_Width != b.m_Width || a.m_CharSet != b.m_CharSet)
        return false;
    // With character set 1 the family is ignored, matching the constructor below, which builds
    // such specs as Symbol whatever their family. The face name counts only when both families are
    // 0.
    if (a.m_CharSet == 0 && a.m_Family != b.m_Family) return false;
    if (a.m_Family == 0 && b.m_Family == 0 && a.m_CharSet == 0 && b.m_CharSet == 0)
        return FoldCompare(a.m_FaceName, b.m_FaceName) == 0;
    return true;
}

VQCFont::VQCFont(const VQCFontSpec& spec) : m_Spec(spec) {
    win::LOGFONTA lf;
    // A positive lfHeight asks GDI for a cell height rather than a character height.
    lf.lfHeight = spec.m_Size;
    lf.lfWidth = spec.m_Width;
    lf.lfWeight = spec.m_Weight;
    lf.lfItalic = static_cast<win::BYTE>(spec.m_Flags & 1u);
    const std::int32_t family = spec.m_CharSet == 1 ? 3 : spec.m_Family;
    const char* face = "";
    switch (family) {
    case 0:
        lf.lfCharSet = win::DEFAULT_CHARSET;
        lf.lfPitchAndFamily = win::DEFAULT_PITCH;
        face = spec.m_FaceName;
        break;
    case 1:
        lf.lfPitchAndFamily = win::FF_ROMAN | win::VARIABLE_PITCH;
        face = "Times New Roman";
        break;
    case 2:
        lf.lfPitchAndFamily = win::FF_SWISS | win::VARIABLE_PITCH;
        face = "Arial";
        break;
    case 3:
        lf.lfCharSet = win::SYMBOL_CHARSET;
        lf.lfPitchAndFamily = win::FF_ROMAN | win::VARIABLE_PITCH;
        face = "Symbol";
        break;
    case 4:
        lf.lfPitchAndFamily = win::DEFAULT_PITCH;
        face = "System";
        break;
    default: break;
    }
    std::memcpy(lf.lfFaceName, face, ::strnlen(face, win::LF_FACESIZE - 1));
    m_Font = win::CreateFontIndirectA(&lf);
}

VQCFont::~VQCFont() {
    if (m_Font) win::DeleteObject(m_Font);
}

const VQCFont* VQCFontCache::GetFont(const VQCFontSpec& spec) {
    FontCacheList& cache = Cache();
    for (const auto& font : cache.fonts)
        if (font->GetSpec() == spec) return font.get();
    // The font is cached even if GDI gave no handle, so Select tests GetHandle before using it.
    cache.fonts.push_front(std::make_unique<VQCFont>(spec));
    ++cache.count;
    return cache.fonts.front().get();
}

const VQCFont* VQCFontCache::GetDefaultFont() { return Cache().defaultFont; }

std::size_t VQCFontCache::Count() { return Cache().count; }

void VQCFontSelector::Select(win::HDC hdc, const VQCFont* font, const VQCColour& text, const VQCColour& back,
                             std::int32_t transparent) {
    // Undoes an earlier selection first, so a selector can be reused on another DC without losing
    // the first one's font.
    Restore();
    if (!hdc) return;
    m_Hdc = hdc;
    if (font && font->GetHandle()) m_Previous = win::SelectObject(hdc, font->GetHandle());
    win::SetTextColor(hdc, text.GetPaletteRGB());
    win::SetBkColor(hdc, back.GetPaletteRGB());
    win::SetBkMode(hdc, transparent ? win::TRANSPARENT : win::OPAQUE);
    // Text drawn after this takes its y coordinate as the baseline, not the top of the cell.
    win::SetTextAlign(hdc, win::TA_BASELINE);
}

void VQCFontSelector::Restore() {
    if (m_Hdc && m_Previous) win::SelectObject(m_Hdc, m_Previous);
    m_Hdc = nullptr;
    m_Previous = nullptr;
}
