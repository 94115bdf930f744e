// Fonts through FreeType: LOGFONT requests matched to the Liberation faces (metric-compatible with
// the Windows core fonts), sized the way GDI sizes TrueType fonts, glyphs rendered 1-bit.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/gdi/GdiTypes.h"

namespace win::gdi {

struct Glyph {
    int width = 0;     // bitmap size
    int height = 0;
    int left = 0;      // from the pen position to the bitmap's left edge
    int top = 0;       // from the baseline up to the bitmap's top row
    int advance = 0;   // whole pixels
    std::vector<std::uint8_t> bits;  // width * height, 1 for ink
};

// One font at one device size.
class RealizedFont {
public:
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int weight = FW_NORMAL;
    bool italic = false;
    BYTE charSet = ANSI_CHARSET;
    BYTE pitchAndFamily = 0;
    std::string faceName;   // the name the program asked for, or the face's family

    int Height() const { return ascent + descent; }
    // The glyph of a code-page byte (1252, or the symbol encoding for symbol fonts).
    const Glyph& GlyphFor(std::uint8_t byte);

private:
    friend class FontEngine;
    void* m_face = nullptr;   // FT_Face, owned by the engine
    void* m_size = nullptr;   // FT_Size of this font
    bool m_symbol = false;
    std::array<std::optional<Glyph>, 256> m_glyphs;
};

class FontEngine {
public:
    static FontEngine& Get();
    // Null when no font file could be opened (the reason is on stderr, once).
    RealizedFont* Realize(const LOGFONTA& font, int deviceHeight, int deviceWidth);
    // The file a request resolves to (for tests and diagnostics); empty when none is found.
    std::string FileFor(const LOGFONTA& font);
    ~FontEngine();

private:
    FontEngine();
    void* FaceForFile(const std::string& path);
    void* m_library = nullptr;  // FT_Library
    std::map<std::string, void*> m_faces;
    std::map<std::tuple<std::string, int, int, std::string, int>, std::unique_ptr<RealizedFont>> m_fonts;
    bool m_reported = false;
};

// Unicode of a byte of the symbol encoding (0 where the encoding has no character).
char32_t SymbolToUnicode(std::uint8_t byte);

}  // namespace win::gdi
