// Edit-box tests: the click tests' page (content points are client points) with the glyph
// font "Fx" (each of " abcdefghijklmnopqrstuvwxyz" 4 pixels wide, lines 6 high; the normal
// strip shows glyph i in palette index 100 + i, the highlight strip in 150 + i), character
// style 1 drawing with it, flat pictures, and keys given to a box as the page gives them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ClickFixture.h"
#include "objects/VQCEditBox.h"
#include "support/GlyphFixture.h"
#include "tools/titlewriter/ObjectRecords.h"

namespace edittest {

constexpr int kGlyphWidth = 4;
constexpr int kLineHeight = 6;
constexpr std::int32_t kStyle = 1;
// Window messages of key records.
constexpr std::int32_t kKeyDown = 0x100;
constexpr std::int32_t kChar = 0x102;
constexpr std::int32_t kSysKeyDown = 0x104;
constexpr std::int32_t kInterim = 0x10C;

// Shown's letters for these glyphs: "aB" is "aaaaBBBB".
inline std::string Wide(const std::string& glyphs) {
    std::string s;
    for (char c : glyphs) s += std::string(kGlyphWidth, c);
    return s;
}

// The palette indices of a box's flat pictures, -1 for none.
struct Pictures {
    int focused = -1, normal = -1, disabled = -1;
};

class EditBoxTest : public clicktest::ClickTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A box record; its pictures are written as flat pictures of their index.
    titlewriter::EditBoxRecord Box(std::int32_t id, int l, int t, int r, int b, Pictures pictures = {},
                                   std::int32_t style = kStyle);
    ::VQCEditBox* BoxOf(std::int32_t id) { return ObjectAs<::VQCEditBox>(id); }

    // A key record as the main window builds it, with Shift and Ctrl held while it is handled.
    std::int16_t Key(::VQCEditBox* box, std::int32_t message, int key, bool shift = false, bool ctrl = false,
                     bool previousInterim = false);
    // Each character as a character message.
    void Type(::VQCEditBox* box, const std::string& text);
    // The screen from (x, y), n pixels, one letter per glyph pixel: the glyph's character for the
    // normal strip, its capital for the highlight strip, '.' for anything else.
    std::string Shown(int x, int y, int n);

    std::unique_ptr<qz32test::GlyphSource> source;

private:
    void Hold(win::UINT vk, bool down);
    int m_PictureCount = 0;
};

}  // namespace edittest
