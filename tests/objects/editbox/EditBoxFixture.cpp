/*
 * Sets up edit box tests whose text can be read back from the screen. A made-up font paints each
 * glyph as a block of one palette index, so a pixel's value tells which character stands there.
 * SetUp installs the hook that builds the normal and highlighted strips, Box writes a record with
 * flat pictures, Key and Type hand key records straight to the box, and Shown turns pixels back
 * into text. Strip and Shown must agree on the order of kGlyphs and on both base indices.
 */
#include "EditBoxFixture.h"

#include <cctype>
#include <cstring>

#include "graphics/VQCDib.h"
#include "graphics/VQCScreenDC.h"
#include "graphics/VQGraphicsHooks.h"
#include "platform/core/Input.h"
#include "platform/core/Messages.h"
#include "platform/gdi/Gdi.h"
#include "shell/VQCKeyMessage.h"

namespace edittest {

namespace {

constexpr char kGlyphs[] = " abcdefghijklmnopqrstuvwxyz";
constexpr int kGlyphCount = sizeof kGlyphs - 1;
// With 27 glyphs the normal strip uses indices 100 to 126 and the highlighted one 150 to 176; the
// ranges must not overlap, or Shown could not tell them apart.
constexpr int kNormalBase = 100;
constexpr int kHighlightBase = 150;

// A strip of the font: glyph i's columns in palette index base + i.
VQCDib Strip(int base) {
    std::uint8_t* bits = nullptr;
    const int width = kGlyphCount * kGlyphWidth;
    const VQCScreenDC screen;
    VQCDib dib = VQCDib::CreateSection(screen.Get(), VQGraphicsPalette(), width, -kLineHeight, &bits);
    if (bits == nullptr) return dib;
    // Bitmap rows are padded to a multiple of four bytes: a width of 162 gives a stride of 164.
    const int stride = (width + 3) & ~3;
    for (int y = 0; y < kLineHeight; ++y)
        for (int x = 0; x < width; ++x) bits[y * stride + x] = static_cast<std::uint8_t>(base + x / kGlyphWidth);
    return dib;
}

}  // namespace

void EditBoxTest::SetUp() {
    ClickTest::SetUp();
    source = std::make_unique<qz32test::GlyphSource>();
    qz32test::TestStripFont font{"Fx", {}, 0, 0};
    for (int i = 0; i < kGlyphCount; ++i) font.glyphs.push_back({kGlyphs[i], i * kGlyphWidth, kGlyphWidth});
    source->Add(font, kLineHeight);
    source->AddCharStyle(kStyle, "Fx");
    VQGetTextHooks().LoadGlyphBitmaps = [this](const char* name) {
        // The hook can run again for another font, so the old bitmaps are deleted before their
        // handles are overwritten.
        for (VQCDib* strip : {&source->normal, &source->highlight})
            if (!strip->IsNull()) win::DeleteObject(strip->GetHandle());
        source->current = name;
        source->normal = Strip(kNormalBase);
        source->highlight = Strip(kHighlightBase);
    };
}

void EditBoxTest::TearDown() {
    // The engine closes its pages first: the strips and styles outlive them.
    ClickTest::TearDown();
    source.reset();
}

titlewriter::EditBoxRecord EditBoxTest::Box(std::int32_t id, int l, int t, int r, int b, Pictures pictures,
                                            std::int32_t style) {
    titlewriter::EditBoxRecord box;
    box.base = clicktest::BaseAt(id, l, t, r, b);
    box.base.bindings.clear();
    const auto picture = [&](int index) -> std::uint32_t {
        // A negative index means no picture and gives reference 0. Otherwise the running number
        // makes a new file name, so boxes of different sizes do not overwrite each other's
        // pictures.
        if (index < 0) return 0;
        const std::string name = "pic" + std::to_string(++m_PictureCount);
        FlatPicture(name, r - l, b - t, static_cast<std::uint8_t>(index));
        return Str(name);
    };
    box.focused = picture(pictures.focused);
    box.normal = picture(pictures.normal);
    box.disabled = picture(pictures.disabled);
    box.charStyle = style;
    return box;
}

void EditBoxTest::Hold(win::UINT vk, bool down) {
    win::InputKey(vk, down);
    Pump();
}

std::int16_t EditBoxTest::Key(::VQCEditBox* box, std::int32_t message, int key, bool shift, bool ctrl,
                              bool previousInterim) {
    // The record filled below is given no modifier state, so Shift and Control are held down as
    // simulated input around OnKey and let go in reverse order.
    if (shift) Hold(win::VK_SHIFT, true);
    if (ctrl) Hold(win::VK_CONTROL, true);
    VQCKeyMessage record;
    record.m_Message = message;
    record.m_Key = static_cast<std::int16_t>(key);
    record.m_KeyDown = message == kChar ? 0 : 1;
    record.m_PrevInterim = previousInterim ? 1 : 0;
    const std::int16_t result = box->OnKey(record);
    if (ctrl) Hold(win::VK_CONTROL, false);
    if (shift) Hold(win::VK_SHIFT, false);
    Pump();
    return result;
}

void EditBoxTest::Type(::VQCEditBox* box, const std::string& text) {
    // The cast keeps characters above 127 from becoming negative keys.
    for (char c : text) Key(box, kChar, static_cast<std::uint8_t>(c));
}

std::string EditBoxTest::Shown(int x, int y, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        // Reads one pixel per step, so a glyph appears once for each of its columns. Index 101
        // gives 'a' and 151 gives 'A'; a space looks the same in both strips, and other indices
        // give a dot.
        const int v = ScreenAt(x + i, y);
        if (v >= kNormalBase && v < kNormalBase + kGlyphCount)
            s += kGlyphs[v - kNormalBase];
        else if (v >= kHighlightBase && v < kHighlightBase + kGlyphCount)
            s += static_cast<char>(std::toupper(static_cast<unsigned char>(kGlyphs[v - kHighlightBase])));
        else
            s += '.';
    }
    return s;
}

}  // namespace edittest
