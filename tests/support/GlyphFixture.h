// Small glyph-strip fonts for the text tests: two fonts with one-row strips whose pixels name
// the glyph they belong to, in a test resource bundle, and a stand-in for the title context's
// side of the text hooks (current strip name and pair, style lookups, a count of strip loads).
// Header-only: include it from tests that link the graphics library.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/VQFoundationHooks.h"
#include "graphics/VQCBitmapFont.h"
#include "graphics/VQCDCPool.h"
#include "graphics/VQCOffscreenPort.h"
#include "graphics/VQCStyleTable.h"
#include "graphics/VQTextHooks.h"
#include "platform/gdi/Gdi.h"
#include "platform/resources/ResourceBundle.h"
#include "platform/resources/Resources.h"
#include "support/HeadlessTest.h"

namespace qz32test {

struct TestGlyph {
    char character;
    std::int32_t x;
    std::int32_t width;
};

struct TestStripFont {
    const char* name;
    std::vector<TestGlyph> glyphs;
    std::uint8_t normalBase;     // strip pixel x of the normal strip is normalBase + x
    std::uint8_t highlightBase;  // and of the highlight strip highlightBase + x
};

// "Aa": a 2 px, b 3 px, space 1 px, hyphen 1 px. "Bb": a 1 px, x 4 px, space 2 px.
inline const TestStripFont& FontAa() {
    static const TestStripFont f{"Aa", {{'a', 0, 2}, {'b', 2, 3}, {' ', 5, 1}, {'-', 6, 1}}, 10, 40};
    return f;
}
inline const TestStripFont& FontBb() {
    static const TestStripFont f{"Bb", {{'a', 0, 1}, {'x', 1, 4}, {' ', 5, 2}}, 80, 120};
    return f;
}

// A packed 8-bit DIB, one row whose pixel x is base + x.
inline std::vector<std::uint8_t> OneRowDib(int width, std::uint8_t base) {
    const int stride = (width + 3) & ~3;
    std::vector<std::uint8_t> dib(40 + 256 * 4 + stride, 0);
    win::BITMAPINFOHEADER h;
    h.biSize = 40;
    h.biWidth = width;
    h.biHeight = 1;
    h.biPlanes = 1;
    h.biBitCount = 8;
    h.biClrUsed = 256;
    std::memcpy(dib.data(), &h, sizeof h);
    for (int i = 0; i < 256; ++i) {
        std::uint8_t* q = dib.data() + 40 + 4 * i;
        q[0] = static_cast<std::uint8_t>(i);
        q[1] = static_cast<std::uint8_t>(255 - i);
        q[2] = static_cast<std::uint8_t>(i * 7);
    }
    for (int x = 0; x < width; ++x) dib[40 + 256 * 4 + x] = static_cast<std::uint8_t>(base + x);
    return dib;
}

inline std::int32_t StripWidth(const TestStripFont& f) {
    std::int32_t w = 0;
    for (const TestGlyph& g : f.glyphs) w = std::max(w, g.x + g.width);
    return w;
}

// A palette whose 256 colours all differ (entry i is (i, 255 - i, 7i)), so that copies between
// sections in it keep their indices.
inline win::HPALETTE MakeTestPalette() {
    std::vector<std::uint8_t> block(sizeof(win::LOGPALETTE) + 256 * sizeof(win::PALETTEENTRY));
    auto* lp = reinterpret_cast<win::LOGPALETTE*>(block.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 256;
    auto* entries = reinterpret_cast<win::PALETTEENTRY*>(block.data() + offsetof(win::LOGPALETTE, palPalEntry));
    for (int i = 0; i < 256; ++i)
        entries[i] = win::PALETTEENTRY{static_cast<win::BYTE>(i), static_cast<win::BYTE>(255 - i),
                                       static_cast<win::BYTE>(i * 7), 0};
    return win::CreatePalette(lp);
}

// The two test fonts' strip pairs and the text of message 1045.
inline std::shared_ptr<win::ResourceBundle> GlyphBundle() {
    auto bundle = std::make_shared<win::ResourceBundle>();
    bundle->AddString(1045, "Cannot find  resource id %d");
    for (const TestStripFont* f : {&FontAa(), &FontBb()}) {
        const auto normal = OneRowDib(StripWidth(*f), f->normalBase);
        const auto highlight = OneRowDib(StripWidth(*f), f->highlightBase);
        bundle->AddResource(win::ResourceKey::From(win::RT_BITMAP), win::ResourceKey::Name(std::string(f->name) + "1d"),
                            normal);
        bundle->AddResource(win::ResourceKey::From(win::RT_BITMAP), win::ResourceKey::Name(std::string(f->name) + "2d"),
                            highlight);
    }
    return bundle;
}

inline std::unique_ptr<VQCBitmapFont> MakeFont(const TestStripFont& f, std::int32_t height = 1) {
    auto font = std::make_unique<VQCBitmapFont>();
    font->SetName(f.name);
    font->SetHeight(height);
    for (const TestGlyph& g : f.glyphs)
        font->AddGlyph(new VQCBitmapGlyph(static_cast<std::uint8_t>(g.character), g.x, g.width));
    return font;
}

// The title context as the text code sees it.
class GlyphSource {
public:
    GlyphSource() {
        VQTextHooks& h = VQGetTextHooks();
        h.GetCharStyle = [this](std::int32_t id) { return styles.GetCharStyle(id); };
        h.GetParaStyle = [this](std::int32_t id) { return styles.GetParaStyle(id); };
        h.FindGlyphFont = [this](const char* name) -> VQCBitmapFont* {
            for (auto& f : fonts)
                if (f->GetName() == name) return f.get();
            return nullptr;
        };
        h.GetGlyphBaseName = [this] { return current.c_str(); };
        h.GetGlyphBitmap1 = [this] { return normal; };
        h.GetGlyphBitmap2 = [this] { return highlight; };
        h.LoadGlyphBitmaps = [this](const char* name) {
            ++loads;
            current = name;
            Delete();
            normal = VQCDib::LoadResource((current + "1d").c_str());
            highlight = VQCDib::LoadResource((current + "2d").c_str());
        };
    }
    ~GlyphSource() {
        VQGetTextHooks() = VQTextHooks();
        Delete();
    }
    GlyphSource(const GlyphSource&) = delete;
    GlyphSource& operator=(const GlyphSource&) = delete;

    VQCBitmapFont* Add(const TestStripFont& f, std::int32_t height = 1) {
        fonts.push_back(MakeFont(f, height));
        return fonts.back().get();
    }
    // A character style drawing with `face`, added to the styles.
    VQCCharStyle* AddCharStyle(std::int32_t id, const char* face) {
        auto* s = new VQCCharStyle;
        s->m_Id = id;
        s->m_Face = face;
        styles.GetCharStyles().AddItem(s);
        return s;
    }

    // A paragraph style of character style `charStyle`, added to the styles.
    VQCParaStyle* AddParaStyle(std::int32_t id, std::int32_t charStyle) {
        auto* s = new VQCParaStyle;
        s->m_Id = id;
        s->m_CharStyleId = charStyle;
        styles.GetParaStyles().AddItem(s);
        return s;
    }

    std::vector<std::unique_ptr<VQCBitmapFont>> fonts;
    VQCStyleTable styles;
    std::string current;
    VQCDib normal, highlight;
    int loads = 0;

private:
    void Delete() {
        if (!normal.IsNull()) win::DeleteObject(normal.GetHandle());
        if (!highlight.IsNull()) win::DeleteObject(highlight.GetHandle());
        normal = highlight = VQCDib();
    }
};

// A headless layer with the glyph bundle installed, a palette of distinct colours, the DC pool
// and a glyph source; ports are top-down and read by (x, y).
class TextTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        win::InstallResourceBundle(GlyphBundle());
        m_Palette = MakeTestPalette();
        VQGetFoundationHooks().CurrentPalette = [this] { return m_Palette; };
        VQCDCPool::Init(4);
        source = std::make_unique<GlyphSource>();
    }
    void TearDown() override {
        source.reset();
        ReleaseMeasuringPort();
        VQCDCPool::Shutdown();
        VQGetFoundationHooks().CurrentPalette = nullptr;
        if (m_Palette != nullptr) win::DeleteObject(m_Palette);
        win::InstallResourceBundle(nullptr);
        HeadlessTest::TearDown();
    }

    static std::uint8_t At(const VQCOffscreenPort& port, int x, int y) {
        win::BITMAPINFOHEADER h;
        const std::uint8_t* bits = VQCDib::GetBits(port.GetDib(), &h);
        const int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
        const int row = h.biHeight < 0 ? y : height - 1 - y;
        return bits[static_cast<std::ptrdiff_t>(row) * ((h.biWidth + 3) & ~3) + x];
    }
    // Row y of the port from x0, `n` pixels.
    static std::vector<int> Row(const VQCOffscreenPort& port, int y, int x0, int n) {
        std::vector<int> v;
        for (int x = x0; x < x0 + n; ++x) v.push_back(At(port, x, y));
        return v;
    }
    static void Clear(VQCOffscreenPort& port, std::uint8_t value) {
        win::BITMAPINFOHEADER h;
        std::uint8_t* bits = VQCDib::GetBits(port.GetDib(), &h);
        const int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
        std::memset(bits, value, static_cast<std::size_t>((h.biWidth + 3) & ~3) * height);
    }

    std::unique_ptr<GlyphSource> source;
    win::HPALETTE m_Palette = nullptr;
};

}  // namespace qz32test
