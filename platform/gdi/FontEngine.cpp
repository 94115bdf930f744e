/*
 * Turns a LOGFONT request into a FreeType face at one pixel size and renders its characters as
 * 1-bit bitmaps. Realize picks a file from the face name, pitch, weight and italic flag, derives
 * the pixel size and metrics from the font's tables, and caches the result; GlyphFor then renders
 * a byte's glyph on first use and keeps it. Fonts cut from the same file share one FT_Face, so
 * each keeps its own FT_Size, which must be made active before the face is sized or a glyph
 * loaded.
 */
#include "platform/gdi/FontEngine.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_SIZES_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "platform/resources/CodePage1252.h"

namespace win::gdi {

namespace {

// Searched in this order. The trailing slashes matter because file names are appended directly.
const char* const kFontDirs[] = {
    "/usr/share/fonts/truetype/liberation/", "/usr/share/fonts/truetype/liberation2/",
    "/usr/share/fonts/liberation/",          "/usr/share/fonts/TTF/",
    "/usr/local/share/fonts/",               "/usr/share/fonts/truetype/dejavu/",
};

bool FileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Names form the outer loop, so a preferred name in the last directory beats a fallback name in
// the first. Returns an empty string when nothing matches.
std::string FindFile(const std::vector<std::string>& names) {
    for (const std::string& name : names)
        for (const char* dir : kFontDirs) {
            std::string path = std::string(dir) + name;
            if (FileExists(path)) return path;
        }
    return {};
}

// Folds ASCII letters only, independent of locale; other bytes pass through.
std::string Lower(const char* s) {
    std::string out;
    for (; *s; ++s) out.push_back(static_cast<char>(*s >= 'A' && *s <= 'Z' ? *s + 32 : *s));
    return out;
}

enum class Family { Sans, Serif, Mono, Symbol };

Family FamilyOf(const LOGFONTA& lf) {
    // The extra zero byte terminates a name that fills all LF_FACESIZE bytes.
    char face[LF_FACESIZE + 1] = {};
    std::memcpy(face, lf.lfFaceName, LF_FACESIZE);
    std::string name = Lower(face);
    if (lf.lfCharSet == SYMBOL_CHARSET || name == "symbol") return Family::Symbol;
    if (name == "times new roman" || name == "times" || name == "tms rmn" || name == "roman" || name == "serif" ||
        name == "liberation serif")
        return Family::Serif;
    if (name == "courier new" || name == "courier" || name == "fixedsys" || name == "terminal" ||
        name == "liberation mono")
        return Family::Mono;
    if (name == "arial" || name == "helvetica" || name == "system" || name == "ms sans serif" ||
        name == "ms shell dlg" || name == "small fonts" || name == "liberation sans")
        return Family::Sans;
    // Unrecognised names fall back to the family in the high four bits and the pitch in the low
    // two: 0x12 gives Serif, 0x31 gives Mono.
    BYTE family = lf.lfPitchAndFamily & 0xF0;
    if (family == FF_ROMAN) return Family::Serif;
    if (family == FF_MODERN || (lf.lfPitchAndFamily & 0x03) == FIXED_PITCH) return Family::Mono;
    return Family::Sans;
}

std::vector<std::string> CandidateFiles(const LOGFONTA& lf) {
    // Files come in two weights only, so 500 loads Regular and 600 loads Bold.
    bool bold = lf.lfWeight >= FW_SEMIBOLD;
    bool italic = lf.lfItalic != 0;
    const char* style = bold && italic ? "BoldItalic" : bold ? "Bold" : italic ? "Italic" : "Regular";
    auto liberation = [&](const char* family) {
        std::vector<std::string> v{std::string("Liberation") + family + "-" + style + ".ttf"};
        // A styled request settles for the upright regular file when its own is absent; no slant
        // or boldness is synthesised.
        if (std::strcmp(style, "Regular") != 0) v.push_back(std::string("Liberation") + family + "-Regular.ttf");
        return v;
    };
    switch (FamilyOf(lf)) {
    case Family::Serif: return liberation("Serif");
    case Family::Mono: return liberation("Mono");
    case Family::Symbol: {
        std::vector<std::string> v{bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf", "DejaVuSans.ttf"};
        for (auto& s : liberation("Serif")) v.push_back(s);
        return v;
    }
    case Family::Sans: break;
    }
    return liberation("Sans");
}

// Rounds non-negative quotients to nearest, halves up: 7 / 2 gives (14 + 2) / 4 = 4. A zero
// denominator yields 0.
int RoundDiv(long long num, long long den) { return den ? static_cast<int>((num * 2 + den) / (den * 2)) : 0; }

}  // namespace

FontEngine& FontEngine::Get() {
    // Allocated once and not destroyed at exit, so RealizedFont pointers stay usable during static
    // destruction.
    static FontEngine* engine = new FontEngine();
    return *engine;
}

FontEngine::FontEngine() {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) == 0) m_library = lib;
}

FontEngine::~FontEngine() {
    // RealizedFont does not free its FT_Size; FT_Done_Face releases the sizes along with the face.
    // Faces must go before the library that made them.
    m_fonts.clear();
    for (auto& [path, face] : m_faces) FT_Done_Face(static_cast<FT_Face>(face));
    if (m_library) FT_Done_FreeType(static_cast<FT_Library>(m_library));
}

void* FontEngine::FaceForFile(const std::string& path) {
    auto it = m_faces.find(path);
    if (it != m_faces.end()) return it->second;
    FT_Face face = nullptr;
    // A failed open is not cached, so the next request for that path tries again.
    if (!m_library || FT_New_Face(static_cast<FT_Library>(m_library), path.c_str(), 0, &face) != 0) return nullptr;
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    m_faces[path] = face;
    return face;
}

std::string FontEngine::FileFor(const LOGFONTA& font) { return FindFile(CandidateFiles(font)); }

RealizedFont* FontEngine::Realize(const LOGFONTA& lf, int deviceHeight, int deviceWidth) {
    std::string path = FileFor(lf);
    if (path.empty()) {
        if (!m_reported) {
            m_reported = true;
            std::fprintf(stderr,
                         "qz32: no font files found (install fonts-liberation: /usr/share/fonts/truetype/liberation/); "
                         "text is not drawn\n");
        }
        return nullptr;
    }
    char faceName[LF_FACESIZE + 1] = {};
    std::memcpy(faceName, lf.lfFaceName, LF_FACESIZE);
    // Name and weight are in the key because the result reports them back: weights 400 and 500
    // load the same file but need separate entries.
    auto key = std::make_tuple(path, deviceHeight, deviceWidth, std::string(faceName), static_cast<int>(lf.lfWeight));
    auto found = m_fonts.find(key);
    if (found != m_fonts.end()) return found->second.get();

    auto face = static_cast<FT_Face>(FaceForFile(path));
    if (!face) return nullptr;
    FT_Size size = nullptr;
    if (FT_New_Size(face, &size) != 0) return nullptr;
    // FT_Set_Pixel_Sizes below alters the face's active size. Without this call it would resize
    // another font that shares the face.
    FT_Activate_Size(size);

    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    int upem = face->units_per_EM ? face->units_per_EM : 2048;
    int winAscent = os2 ? os2->usWinAscent : face->ascender;
    int winDescent = os2 ? os2->usWinDescent : -face->descender;
    // Substitutes a cell exactly one em high, which also keeps the division below from having a
    // zero denominator.
    if (winAscent + winDescent <= 0) {
        winAscent = upem * 4 / 5;
        winDescent = upem / 5;
    }
    // GDI sizes a positive height as the cell (ascent + descent), a negative one as the em.
    int requested = deviceHeight == 0 ? 16 : deviceHeight;
    // With 2048 units per em and a cell of 1854 + 434, height 24 gives 24 * 2048 / 2288 = 21
    // pixels per em, while -24 gives 24.
    int ppem = requested > 0 ? RoundDiv(static_cast<long long>(requested) * upem, winAscent + winDescent) : -requested;
    ppem = std::clamp(ppem, 1, 2000);
    int avgUnits = os2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : upem / 2;
    int xppem = ppem;
    // A requested average width stretches only the horizontal scale: if the natural average is 7
    // at ppem 14, width 14 gives xppem 28. Zero or negative keeps the natural proportions.
    if (deviceWidth > 0) {
        int natural = std::max(1, RoundDiv(static_cast<long long>(avgUnits) * ppem, upem));
        xppem = std::clamp(RoundDiv(static_cast<long long>(ppem) * deviceWidth, natural), 1, 4000);
    }
    FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(xppem), static_cast<FT_UInt>(ppem));

    auto font = std::make_unique<RealizedFont>();
    font->m_face = face;
    font->m_size = size;
    font->m_symbol = FamilyOf(lf) == Family::Symbol;
    font->ascent = RoundDiv(static_cast<long long>(winAscent) * ppem, upem);
    font->descent = RoundDiv(static_cast<long long>(winDescent) * ppem, upem);
    // Separate rounding can miss the requested cell height, and the descent absorbs the
    // difference. In the height 24 example, ascent 19 and descent 4 make 23, so descent becomes 5.
    if (requested > 0 && font->ascent + font->descent != requested) font->descent = std::max(0, requested - font->ascent);
    font->internalLeading = std::max(0, font->Height() - ppem);
    if (hhea) {
        // The line gap counts only as far as the Windows cell has not already used it up. hhea's
        // Descender is normally negative, so subtracting it adds its depth.
        int gap = hhea->Line_Gap - ((winAscent + winDescent) - (hhea->Ascender - hhea->Descender));
        font->externalLeading = std::max(0, RoundDiv(static_cast<long long>(std::max(0, gap)) * ppem, upem));
    }
    font->aveCharWidth = std::max(1, RoundDiv(static_cast<long long>(avgUnits) * xppem, upem));
    font->maxCharWidth = std::max(1, RoundDiv(static_cast<long long>(face->bbox.xMax - face->bbox.xMin) * xppem, upem));
    font->weight = lf.lfWeight > 0 ? static_cast<int>(lf.lfWeight) : FW_NORMAL;
    font->italic = lf.lfItalic != 0;
    font->charSet = font->m_symbol ? SYMBOL_CHARSET : ANSI_CHARSET;
    bool fixed = FT_IS_FIXED_WIDTH(face);
    BYTE family = FamilyOf(lf) == Family::Serif || font->m_symbol ? FF_ROMAN
                  : FamilyOf(lf) == Family::Mono                  ? FF_MODERN
                                                                   : FF_SWISS;
    // TMPF_FIXED_PITCH has an inverted meaning: the bit is set for variable-pitch fonts.
    font->pitchAndFamily = static_cast<BYTE>(family | TMPF_TRUETYPE | (fixed ? 0 : TMPF_FIXED_PITCH));
    font->faceName = faceName[0] ? faceName : (face->family_name ? face->family_name : "");
    // Taken before the move empties the pointer. The object itself stays put as the map grows, so
    // callers may keep the address.
    RealizedFont* raw = font.get();
    m_fonts[key] = std::move(font);
    return raw;
}

const Glyph& RealizedFont::GlyphFor(std::uint8_t byte) {
    std::optional<Glyph>& slot = m_glyphs[byte];
    if (slot) return *slot;
    // The slot is filled before loading, so a glyph that fails to load is remembered as empty with
    // zero advance and not retried.
    slot.emplace();
    Glyph& g = *slot;
    auto face = static_cast<FT_Face>(m_face);
    // Another font on the same face may have left its own size active.
    FT_Activate_Size(static_cast<FT_Size>(m_size));
    char32_t ch = m_symbol ? SymbolToUnicode(byte) : Cp1252ToUnicode(byte);
    // Bytes without a character use glyph index 0, the font's missing-character glyph.
    FT_UInt index = ch ? FT_Get_Char_Index(face, static_cast<FT_ULong>(ch)) : 0;
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return g;
    FT_GlyphSlot gs = face->glyph;
    // Advances are in 1/64 pixel; adding 32 rounds to nearest, so 480 (7.5 pixels) becomes 8.
    g.advance = static_cast<int>((gs->advance.x + 32) >> 6);
    const FT_Bitmap& bm = gs->bitmap;
    // Blank glyphs such as the space leave here with their advance set and no bits.
    if (bm.pixel_mode != FT_PIXEL_MODE_MONO || bm.width == 0 || bm.rows == 0) return g;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    g.left = gs->bitmap_left;
    g.top = gs->bitmap_top;
    g.bits.assign(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height), 0);
    for (int y = 0; y < g.height; ++y) {
        // Rows are pitch bytes apart, with the leftmost pixel in the high bit: x = 10 reads bit 5
        // of byte 1. Each pixel is unpacked to its own byte.
        const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
        for (int x = 0; x < g.width; ++x)
            g.bits[static_cast<std::size_t>(y * g.width + x)] = (row[x >> 3] >> (7 - (x & 7))) & 1;
    }
    return g;
}

char32_t SymbolToUnicode(std::uint8_t byte) {
    // The symbol encoding: Greek letters on the Latin keys, mathematical signs above 0xA0.
    static const char32_t kLow[] = {
        0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, 0x0028, 0x0029, 0x2217, 0x002B, 0x002C, 0x2212,
        0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
        0x003C, 0x003D, 0x003E, 0x003F, 0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399,
        0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F, 0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9,
        0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D, 0x22A5, 0x005F, 0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5,
        0x03C6, 0x03B3, 0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1, 0x03C3,
        0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C,
    };
    static const char32_t kHigh[] = {
        0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191,
        0x2192, 0x2193, 0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, 0x00F7, 0x2260, 0x2261, 0x2248,
        0x2026, 0x23D0, 0x23AF, 0x21B5, 0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229, 0x222A, 0x2283,
        0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209, 0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5,
        0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3, 0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211,
        0x239B, 0x239C, 0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA, 0x0000, 0x232A, 0x222B, 0x2320,
        0x23AE, 0x2321, 0x239E, 0x239F, 0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD,
    };
    // Both tables are indexed by offset from their first byte, so a dropped or extra entry stops
    // the build instead of shifting later characters.
    static_assert(sizeof(kLow) / sizeof(kLow[0]) == 0x7F - 0x20);
    static_assert(sizeof(kHigh) / sizeof(kHigh[0]) == 0xFF - 0xA0);
    // For example, 0x61 reads entry 65, which is 0x03B1, the small alpha.
    if (byte >= 0x20 && byte < 0x7F) return kLow[byte - 0x20];
    if (byte >= 0xA0 && byte < 0xFF) return kHigh[byte - 0xA0];
    return 0;
}

}  // namespace win::gdi
