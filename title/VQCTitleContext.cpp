/*
 * Holds the title-wide data read from the stream and lends parts of it to the text code through
 * hooks. Initialise installs hooks that capture this object and read its members when called, so
 * it can run before Load. Load fills the page ids, sound names, masks, catalogues, styles and
 * fonts in record order, then draws glyph strips for fonts lacking bitmap resources.
 * LoadGlyphBitmaps prefers those drawn strips to resources. The destructor withdraws the hooks
 * before freeing what they read.
 */
#include "title/VQCTitleContext.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "engine/VQCEngine.h"
#include "foundation/VQCInStream.h"
#include "foundation/VQCLanguage.h"
#include "graphics/VQGlyphStrips.h"
#include "graphics/VQGraphicsHooks.h"
#include "graphics/VQTextHooks.h"
#include "media/VQCWaveStream.h"
#include "platform/files/GlobalMemory.h"
#include "platform/gdi/Gdi.h"
#include "platform/resources/Resources.h"

namespace {

// A null name counts as empty; "Abc" with "1d" becomes the resource name "Abc1d".
VQCStringObj StripName(const char* name, const char* suffix) {
    VQCStringObj s(name != nullptr ? name : "");
    s += suffix;
    return s;
}

bool HasStripResource(const char* name, const char* suffix) {
    return win::FindResourceA(VQGetInstance(), StripName(name, suffix).GetText(), win::RT_BITMAP) != nullptr;
}

// A section in the current palette from packed DIB bytes.
VQCDib SectionFrom(const std::vector<std::uint8_t>& dib) {
    if (dib.empty()) return VQCDib();
    // FromPackedDib takes a global memory block, so the bytes go into one that lives only until
    // the section is made.
    win::HGLOBAL block = win::GlobalAlloc(win::GMEM_MOVEABLE, dib.size());
    if (block == nullptr) return VQCDib();
    if (void* p = win::GlobalLock(block)) {
        std::memcpy(p, dib.data(), dib.size());
        win::GlobalUnlock(block);
    }
    VQCDib section = VQCDib::FromPackedDib(block, VQGraphicsPalette());
    win::GlobalFree(block);
    return section;
}

}  // namespace

VQCTitleContext::VQCTitleContext()
    : m_CanSetVolume(WaveCanSetVolume() != 0 ? 1 : 0), m_CanSetStereoVolume(WaveCanSetStereoVolume() != 0 ? 1 : 0) {
    VQApplyLanguageTables();
}

std::int16_t VQCTitleContext::RecordHistory(std::int32_t pageRef) {
    auto* entry = new (std::nothrow) VQCPageHistoryEntry;
    if (entry == nullptr) return 0;
    entry->SetPage(pageRef);
    // The history takes the entry only when Push succeeds; after a refusal it still has to be
    // deleted here.
    if (m_History.Push(entry) != 0) return 1;
    delete entry;
    return 0;
}

std::int16_t VQCTitleContext::GoBack() { return m_History.GoBack(1); }

VQCTitleContext::~VQCTitleContext() {
    for (auto& mask : m_EdgeMasks) mask.reset();
    // The lambdas hold this object's address, so they have to go before the bitmaps and style
    // table they read. The flag keeps a context that never installed hooks from clearing those of
    // another.
    if (m_HooksInstalled) VQGetTextHooks() = VQTextHooks();
    DeleteGlyphBitmaps();
    m_StyleTable.reset();
}

std::int16_t VQCTitleContext::Initialise() {
    VQTextHooks& hooks = VQGetTextHooks();
    hooks.GetCharStyle = [this](std::int32_t id) { return m_StyleTable ? m_StyleTable->GetCharStyle(id) : nullptr; };
    hooks.GetParaStyle = [this](std::int32_t id) { return m_StyleTable ? m_StyleTable->GetParaStyle(id) : nullptr; };
    hooks.FindGlyphFont = [this](const char* name) { return FindGlyphFont(name); };
    hooks.GetGlyphBaseName = [this]() { return m_GlyphBaseName.GetText() != nullptr ? m_GlyphBaseName.GetText() : ""; };
    hooks.GetGlyphBitmap1 = [this]() { return m_GlyphBitmap1; };
    hooks.GetGlyphBitmap2 = [this]() { return m_GlyphBitmap2; };
    hooks.LoadGlyphBitmaps = [this](const char* name) { LoadGlyphBitmaps(name); };
    m_HooksInstalled = true;
    return 1;
}

// Fields are told apart only by their position in the stream, so reordering these reads would put
// values in the wrong members.
std::int16_t VQCTitleContext::Load(VQCInStream& stream) {
    // 1-27.
    stream >> m_UnusedPage >> m_PassThroughPage >> m_PlacesTemplate >> m_ReplacedTemplate >> m_CloseTargetTemplate >>
        m_CityTemplate1 >> m_CityTemplate0 >> m_PostcardPage >> m_State2ClosePage;
    for (std::int32_t& id : m_VarIds) stream >> id;
    stream >> m_CityButtonId >> m_NameBoxId >> m_CertDateBoxId;
    for (std::int32_t& id : m_HomeTemplates) stream >> id;
    stream >> m_AutoClosePage >> m_OptionsTemplate >> m_OptionsReturnPage;
    // 28, 29.
    stream >> m_SoundName1 >> m_SoundName2;
    if (stream.fail()) return 0;
    // 30-33.
    for (auto& mask : m_EdgeMasks) {
        mask.reset(new (std::nothrow) VQCShapeMask);
        if (!mask) return 0;
    }
    for (auto& mask : m_EdgeMasks) stream >> *mask;
    if (stream.fail()) return 0;
    // 34, 35.
    if (m_PostcardCatalogue.Load(stream) == 0 || m_StickerCatalogue.Load(stream) == 0) return 0;
    // 36: a table that cannot be made or read leaves the title without one.
    m_StyleTable.reset(new (std::nothrow) VQCStyleTable);
    // Without a table the style hooks answer null.
    if (m_StyleTable && m_StyleTable->Load(stream) == 0) m_StyleTable.reset();
    // 37.
    const std::int16_t fonts = m_GlyphFonts.Load(stream);
    DrawMissingStrips();
    return fonts;
}

VQCBitmapFont* VQCTitleContext::FindGlyphFont(const char* name) {
    const VQCStringBase wanted(name != nullptr ? name : "");
    for (VQCBitmapFont* font = m_GlyphFonts.First(); font != nullptr; font = m_GlyphFonts.Next(font))
        if (font->GetName() == wanted) return font;
    return nullptr;
}

void VQCTitleContext::DeleteGlyphBitmaps() {
    if (!m_GlyphBitmap1.IsNull()) win::DeleteObject(m_GlyphBitmap1.GetHandle());
    if (!m_GlyphBitmap2.IsNull()) win::DeleteObject(m_GlyphBitmap2.GetHandle());
    // Emptied so that a second call, from LoadGlyphBitmaps or the destructor, does not delete the
    // same handles again.
    m_GlyphBitmap1 = VQCDib();
    m_GlyphBitmap2 = VQCDib();
}

void VQCTitleContext::LoadGlyphBitmaps(const char* name) {
    m_GlyphBaseName = name != nullptr ? name : "";
    DeleteGlyphBitmaps();
    // A name is listed here only when at least one of its two resources was not found at load
    // time, so a match has to win over LoadResource.
    for (const DrawnStrips& drawn : m_DrawnStrips) {
        if (drawn.name == m_GlyphBaseName) {
            m_GlyphBitmap1 = SectionFrom(drawn.normal);
            m_GlyphBitmap2 = SectionFrom(drawn.highlight);
            return;
        }
    }
    m_GlyphBitmap1 = VQCDib::LoadResource(StripName(name, "1d").GetText());
    m_GlyphBitmap2 = VQCDib::LoadResource(StripName(name, "2d").GetText());
}

// A font relies on its resources only if both strips exist; when either is lacking, both are
// drawn.
void VQCTitleContext::DrawMissingStrips() {
    win::RGBQUAD colours[256] = {};
    bool haveColours = false;
    for (VQCBitmapFont* font = m_GlyphFonts.First(); font != nullptr; font = m_GlyphFonts.Next(font)) {
        const char* name = font->GetName().GetText() != nullptr ? font->GetName().GetText() : "";
        if (HasStripResource(name, "1d") && HasStripResource(name, "2d")) continue;
        bool drawnAlready = false;
        // LoadGlyphBitmaps takes the first set with a given name, so a second set for the same
        // name would never be used.
        for (const DrawnStrips& drawn : m_DrawnStrips) drawnAlready = drawnAlready || drawn.name == name;
        if (drawnAlready) continue;
        // The palette is read once, and only if some font needs drawing; without a palette the
        // colours all stay black.
        if (!haveColours) {
            win::PALETTEENTRY entries[256] = {};
            if (win::HPALETTE palette = VQGraphicsPalette()) win::GetPaletteEntries(palette, 0, 256, entries);
            // RGBQUAD stores blue first and PALETTEENTRY red first, so pure red (255, 0, 0)
            // becomes {0, 0, 255, 0}.
            for (int i = 0; i < 256; ++i) colours[i] = win::RGBQUAD{entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
            haveColours = true;
        }
        std::vector<VQGlyphCell> cells;
        for (VQCBitmapGlyph* g = font->GetGlyphs().First(); g != nullptr; g = font->GetGlyphs().Next(g))
            cells.push_back(VQGlyphCell{g->m_Character, g->m_X, g->m_Width});
        DrawnStrips drawn;
        drawn.name = name;
        drawn.normal = VQGlyphStrips::DrawStrip(cells, font->GetHeight(), VQGlyphStrips::kNormalBack,
                                                VQGlyphStrips::kNormalInk, colours);
        drawn.highlight = VQGlyphStrips::DrawStrip(cells, font->GetHeight(), VQGlyphStrips::kHighlightBack,
                                                   VQGlyphStrips::kHighlightInk, colours);
        // A font is recorded with both strips or not at all; for one left out, LoadGlyphBitmaps
        // goes on to LoadResource.
        if (drawn.normal.empty() || drawn.highlight.empty()) continue;
        std::fprintf(stderr, "qz32: the program has no glyph strips for the font \"%s\"; drawing them from Liberation Sans\n",
                     name);
        m_DrawnStrips.push_back(std::move(drawn));
    }
}
