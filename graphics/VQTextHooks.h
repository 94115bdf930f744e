// What the text code needs from the title context above it: its style table, its glyph-strip
// fonts and the one pair of strip bitmaps it holds. The title context installs the hooks while
// it exists; unset hooks answer nothing (no style, no font, no strips).
#pragma once

#include <cstdint>
#include <functional>

#include "graphics/VQCDib.h"

class VQCBitmapFont;
class VQCCharStyle;
class VQCParaStyle;

struct VQTextHooks {
    // The title's character and paragraph styles of an id, or null.
    std::function<VQCCharStyle*(std::int32_t id)> GetCharStyle;
    std::function<VQCParaStyle*(std::int32_t id)> GetParaStyle;
    // The title's glyph-strip font of a name (compared without case), or null.
    std::function<VQCBitmapFont*(const char* name)> FindGlyphFont;
    // The name of the strip pair the title holds ("" for none) and the pair itself.
    std::function<const char*()> GetGlyphBaseName;
    std::function<VQCDib()> GetGlyphBitmap1;
    std::function<VQCDib()> GetGlyphBitmap2;
    // Makes the title load the pair of a font name, deleting the pair it held.
    std::function<void(const char* name)> LoadGlyphBitmaps;
};

VQTextHooks& VQGetTextHooks();
