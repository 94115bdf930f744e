/*
 * Writes the title context's block by passing one ByteWriter down through its nested records, and
 * reads the text glyph table that can supply the font records. Counts come from the list sizes
 * unless an override is set; an override changes only the number written, not the entries that
 * follow it. No record marks its fields in the output, so the order of the calls is the layout.
 */
#include "tools/titlewriter/TitleContextRecords.h"

#include <fstream>
#include <sstream>

namespace titlewriter {

namespace {

void Colour(ByteWriter& w, const Rgb& c) { w.Colour(c[0], c[1], c[2]); }

}  // namespace

void CharStyleRecord::WriteTo(ByteWriter& w) const {
    w.I32(id).I32(value2);
    Colour(w, normalBack);
    Colour(w, normalText);
    Colour(w, highlightBack);
    Colour(w, highlightText);
    w.I32(size).I16(bold).I16(italic).I16(underline).I16(transparent).Str16(face).I32(weight);
}

// The alignment is written as its one-byte character code, so 'L' becomes 76.
void ParaStyleRecord::WriteTo(ByteWriter& w) const {
    w.I32(id).I32(value2).I32(charStyle).U8(static_cast<std::uint8_t>(alignment));
    w.I32(spaceBefore).I32(spaceAfter).I32(firstIndent).I32(otherIndent);
}

void StyleTableRecord::WriteTo(ByteWriter& w) const {
    w.U32(charCount.value_or(static_cast<std::uint32_t>(charStyles.size())));
    for (const auto& s : charStyles) s.WriteTo(w);
    w.U32(paraCount.value_or(static_cast<std::uint32_t>(paraStyles.size())));
    for (const auto& s : paraStyles) s.WriteTo(w);
}

void GlyphFontRecord::WriteTo(ByteWriter& w) const {
    w.Str16(name).I32(height).U32(glyphCount.value_or(static_cast<std::uint32_t>(glyphs.size())));
    for (const auto& g : glyphs) w.U8(g.character).I32(g.x).I32(g.width);
}

void WriteGlyphFonts(ByteWriter& w, const std::vector<GlyphFontRecord>& fonts, std::optional<std::uint32_t> countOverride) {
    w.U32(countOverride.value_or(static_cast<std::uint32_t>(fonts.size())));
    for (const auto& f : fonts) f.WriteTo(w);
}

// Glyph lines belong to the latest font line above them. A glyph line that comes before any font,
// or lacks a number, discards the whole table rather than returning part of it; blank lines are
// skipped.
std::vector<GlyphFontRecord> ReadGlyphTable(const std::string& path) {
    std::vector<GlyphFontRecord> fonts;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string first;
        if (!(fields >> first)) continue;
        if (first == "font") {
            GlyphFontRecord font;
            if (fields >> font.name >> font.height) fonts.push_back(std::move(font));
            continue;
        }
        // Read as an int because extraction into an 8-bit character type would take only the first
        // digit. The line "65 10 7" gives character 65, x 10 and width 7.
        int code = 0;
        GlyphRecord glyph;
        if (fonts.empty() || !(std::istringstream(first) >> code) || !(fields >> glyph.x >> glyph.width)) return {};
        glyph.character = static_cast<std::uint8_t>(code);
        fonts.back().glyphs.push_back(glyph);
    }
    return fonts;
}

void PostcardCatalogueRecord::WriteTo(ByteWriter& w) const {
    w.U32(picturesPerEntry).U32(countOverride.value_or(static_cast<std::uint32_t>(entries.size()))).U32(mailboxLimit);
    for (const auto& e : entries) {
        // Each entry writes exactly picturesPerEntry references, so entries keep the size
        // announced above. With 3 per entry, pictures {7, 9} are written as 7, 9, 0, and a fourth
        // picture would be left out.
        for (std::uint32_t i = 0; i < picturesPerEntry; ++i) w.U32(i < e.pictures.size() ? e.pictures[i] : 0);
        w.I32(e.firstPage).I32(e.secondPage).I32(e.thirdPage).Str16(e.name).I16(e.flag);
        w.I32(e.boardX).I32(e.boardY).I32(e.value);
    }
}

void StickerCatalogueRecord::WriteTo(ByteWriter& w) const {
    w.U32(countOverride.value_or(static_cast<std::uint32_t>(entries.size())));
    for (const auto& [page, missing] : entries) w.I32(page).I32(missing);
}

// The 27 fields and four edge masks have fixed numbers, so no count is written for them here.
// `rest` must come last, since its bytes are added as they stand after the fonts.
void TitleContextRecord::WriteTo(ByteWriter& w) const {
    for (std::int32_t f : fields) w.I32(f);
    w.Str16(sound1).Str16(sound2);
    for (const auto& mask : edgeMasks) mask.WriteTo(w);
    postcards.WriteTo(w);
    stickers.WriteTo(w);
    styles.WriteTo(w);
    WriteGlyphFonts(w, fonts);
    w.Bytes(rest);
}

}  // namespace titlewriter
