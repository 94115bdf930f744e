// Draws glyph strips from Liberation Sans through the platform's fonts (1-bit, so the pixels
// are exact): the build step that makes the program's own strip resources and their glyph
// tables uses it, and so does the title context for a strip font the program carries no
// strips for, fitting each glyph to the cell the title's glyph table gives it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/GdiTypes.h"

struct VQGlyphCell {
    std::uint8_t character = 0;
    std::int32_t x = 0;      // left edge in the strip
    std::int32_t width = 0;  // pixels
};

class VQGlyphStrips {
public:
    // The largest strip drawn (wider or taller requests get no strip).
    static constexpr std::int32_t kMaxWidth = 0x10000;
    static constexpr std::int32_t kMaxHeight = 256;
    // Palette indices of the strips: black on white, and white on dark blue when highlighted.
    static constexpr std::uint8_t kNormalBack = 255;
    static constexpr std::uint8_t kNormalInk = 0;
    static constexpr std::uint8_t kHighlightBack = 4;
    static constexpr std::uint8_t kHighlightInk = 255;

    // The printable characters of code page 1252, side by side at their advance widths in a
    // font whose line height is `height`; empty when no font can be had.
    static std::vector<VQGlyphCell> LayoutCells(std::int32_t height);
    // An 8-bit packed DIB (header, the 256 colours given, bottom-up rows) of `height` rows
    // with each cell's character drawn in palette index `ink` on `back`, centred in its cell
    // and cut to it. Empty for no cells, a strip beyond the limits, or when drawing fails.
    static std::vector<std::uint8_t> DrawStrip(const std::vector<VQGlyphCell>& cells, std::int32_t height,
                                               std::uint8_t back, std::uint8_t ink, const win::RGBQUAD* colours);
};
