// The title context's block of the definition block (it follows the template store): the
// title's references and ids, the edge masks, the postcard and sticker catalogues, the style
// table and the glyph-strip fonts, each written in the order the title context reads them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/titlewriter/ByteWriter.h"
#include "tools/titlewriter/TitleRecords.h"

namespace titlewriter {

using Rgb = std::array<std::uint8_t, 3>;

struct CharStyleRecord {
    std::int32_t id = 0;
    std::int32_t value2 = 0;
    Rgb normalBack{255, 255, 255};
    Rgb normalText{0, 0, 0};
    Rgb highlightBack{0, 0, 128};
    Rgb highlightText{255, 255, 255};
    std::int32_t size = 200;  // twips
    std::int16_t bold = 0;
    std::int16_t italic = 0;
    std::int16_t underline = 0;
    std::int16_t transparent = 1;
    std::string face;  // the glyph-strip font
    std::int32_t weight = 0;

    void WriteTo(ByteWriter& w) const;
};

struct ParaStyleRecord {
    std::int32_t id = 0;
    std::int32_t value2 = 0;
    std::int32_t charStyle = 0;
    char alignment = 'L';
    std::int32_t spaceBefore = 0;
    std::int32_t spaceAfter = 0;
    std::int32_t firstIndent = 0;
    std::int32_t otherIndent = 0;

    void WriteTo(ByteWriter& w) const;
};

struct StyleTableRecord {
    std::vector<CharStyleRecord> charStyles;
    std::vector<ParaStyleRecord> paraStyles;
    // Override the counts written (for malformed files).
    std::optional<std::uint32_t> charCount;
    std::optional<std::uint32_t> paraCount;

    void WriteTo(ByteWriter& w) const;
};

struct GlyphRecord {
    std::uint8_t character = 0;
    std::int32_t x = 0;
    std::int32_t width = 0;
};

struct GlyphFontRecord {
    std::string name;
    std::int32_t height = 0;
    std::vector<GlyphRecord> glyphs;
    std::optional<std::uint32_t> glyphCount;

    void WriteTo(ByteWriter& w) const;
};

// A count, then the fonts.
void WriteGlyphFonts(ByteWriter& w, const std::vector<GlyphFontRecord>& fonts,
                     std::optional<std::uint32_t> countOverride = std::nullopt);

// The glyph table written by the glyph-strip build step (lines "font NAME HEIGHT", then
// "CODE X WIDTH" per glyph); empty when the file cannot be read.
std::vector<GlyphFontRecord> ReadGlyphTable(const std::string& path);

struct PostcardEntryRecord {
    std::vector<std::uint32_t> pictures;  // string references, as many as the pictures per entry
    std::int32_t firstPage = 0;
    std::int32_t secondPage = 0;
    std::int32_t thirdPage = 0;
    std::string name;
    std::int16_t flag = 0;
    std::int32_t boardX = 0;
    std::int32_t boardY = 0;
    std::int32_t value = 0;
};

struct PostcardCatalogueRecord {
    std::uint32_t picturesPerEntry = 0;
    std::uint32_t mailboxLimit = 0;
    std::vector<PostcardEntryRecord> entries;
    std::optional<std::uint32_t> countOverride;

    void WriteTo(ByteWriter& w) const;
};

struct StickerCatalogueRecord {
    std::vector<std::pair<std::int32_t, std::int32_t>> entries;  // page, missing page
    std::optional<std::uint32_t> countOverride;

    void WriteTo(ByteWriter& w) const;
};

struct TitleContextRecord {
    std::array<std::int32_t, 27> fields{};  // page references, template ids and ids, in order
    std::string sound1;
    std::string sound2;
    std::array<ShapeMaskRecord, 4> edgeMasks;
    PostcardCatalogueRecord postcards;
    StickerCatalogueRecord stickers;
    StyleTableRecord styles;
    std::vector<GlyphFontRecord> fonts;
    // What follows the glyph fonts, as it stands.
    std::vector<std::uint8_t> rest;

    void WriteTo(ByteWriter& w) const;
};

}  // namespace titlewriter
