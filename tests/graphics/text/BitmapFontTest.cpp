// Glyph-strip fonts: the font list record, drawing glyph by glyph from the title's strip
// pair, the clip edge, missing glyphs and strips, and fonts that take turns with the pair.
#include <gtest/gtest.h>

#include "foundation/VQCInStream.h"
#include "graphics/VQCBitmapFont.h"
#include "support/GlyphFixture.h"
#include "tools/titlewriter/TitleContextRecords.h"

namespace {

using qz32test::FontAa;
using qz32test::FontBb;
using titlewriter::ByteWriter;
using titlewriter::GlyphFontRecord;

// Writes the font list and then one marker word. A test that reads the marker straight after Load
// knows that the list took exactly its own bytes. A given count stands in for the real number of
// fonts, which is how a list can claim more than it holds.
std::vector<std::uint8_t> FontListBytes(const std::vector<GlyphFontRecord>& fonts,
                                        std::optional<std::uint32_t> count = std::nullopt) {
    ByteWriter w;
    titlewriter::WriteGlyphFonts(w, fonts, count);
    w.U32(0x5EED5EED);
    return w.Take();
}

TEST(BitmapFontList, ReadsFontsInFileOrderAndAnEmptyListReadsNothingMore) {
    // The character 'a' is listed twice, at 0 with width 5 and at 11 with width 9. The widths
    // checked below only come out right if lookups stop at the first entry.
    GlyphFontRecord a{"First", 14, {{'a', 0, 5}, {'b', 5, 6}, {'a', 11, 9}}, {}};
    GlyphFontRecord b{"Second", 20, {}, {}};
    for (const auto& fonts : {std::vector<GlyphFontRecord>{a, b}, std::vector<GlyphFontRecord>{}}) {
        const auto bytes = FontListBytes(fonts);
        VQCInStream s(bytes.data(), static_cast<std::int32_t>(bytes.size()));
        VQCBitmapFontList list;
        ASSERT_EQ(list.Load(s), 1);
        std::uint32_t trailer = 0;
        s >> trailer;
        EXPECT_EQ(trailer, 0x5EED5EEDu);
        ASSERT_EQ(list.GetCount(), static_cast<std::int32_t>(fonts.size()));
        if (fonts.empty()) continue;
        VQCBitmapFont* first = list.First();
        EXPECT_EQ(first->GetName(), "First");
        EXPECT_EQ(first->GetHeight(), 14);
        EXPECT_EQ(first->GetGlyphs().GetCount(), 3);
        ASSERT_NE(first->FindGlyph('a'), nullptr);
        EXPECT_EQ(first->FindGlyph('a')->m_X, 0) << "the first glyph of a character wins";
        EXPECT_EQ(first->TextWidth("abz", 3), 11) << "a character without a glyph adds nothing";
        EXPECT_EQ(first->TextWidth("ab\0a", 4), 11) << "stops at the terminator";
        // The length argument ends the text before its terminator: "aba" is 5 + 6 + 5 = 16, while
        // all four characters would give 22.
        EXPECT_EQ(first->TextWidth("abab", 3), 16);
        EXPECT_EQ(list.Next(first)->GetName(), "Second");
    }
}

TEST(BitmapFontList, BadCountsAndGlyphsFailTheLoad) {
    struct Case {
        const char* what;
        std::vector<GlyphFontRecord> fonts;
        std::optional<std::uint32_t> count;
    };
    // One glyph is written, but the record claims 0x20000000 of them, so the count has to be
    // checked against the data that is left.
    GlyphFontRecord tooMany{"F", 10, {{'a', 0, 1}}, 0x20000000u};
    GlyphFontRecord negative{"F", 10, {{'a', 0, -1}}, {}};
    GlyphFontRecord far{"F", 10, {{'a', 0x8000, 1}}, {}};
    const Case cases[] = {
        {"font count past the data", {GlyphFontRecord{"F", 10, {}, {}}}, 0x7FFFFFFFu},
        {"glyph count past the data", {tooMany}, std::nullopt},
        {"negative glyph width", {negative}, std::nullopt},
        {"glyph place beyond any strip", {far}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto bytes = FontListBytes(c.fonts, c.count);
        VQCInStream s(bytes.data(), static_cast<std::int32_t>(bytes.size()));
        VQCBitmapFontList list;
        EXPECT_EQ(list.Load(s), 0) << c.what;
        // A failed load must not leave a half-read font behind. In the last three cases the fault
        // lies inside a font record, after its name and height.
        EXPECT_EQ(list.GetCount(), 0) << c.what;
    }
}

class GlyphDrawing : public qz32test::TextTest {
protected:
    void SetUp() override {
        TextTest::SetUp();
        // The tests look at rows 0 and 1 only. Both are cleared to 0, so a 0 read back later means
        // that nothing was drawn there.
        port = std::make_unique<VQCOffscreenPort>(40, -2);
        Clear(*port, 0);
    }
    void TearDown() override {
        // The port goes before the base fixture is torn down, the reverse of the order in SetUp.
        port.reset();
        TextTest::TearDown();
    }
    win::HDC Dc() const { return port->GetHDC(); }
    // Drawing starts at the current position of the device context and moves it on. Reading it
    // back shows the advance even where no pixel changed.
    int PenX() const {
        win::POINT p{};
        win::GetCurrentPositionEx(Dc(), &p);
        return p.x;
    }
    std::unique_ptr<VQCOffscreenPort> port;
};

TEST_F(GlyphDrawing, GlyphsComeFromTheNormalOrHighlightStripAtThePen) {
    VQCBitmapFont* font = source->Add(FontAa());
    win::MoveToEx(Dc(), 3, 1, nullptr);
    // The pen starts at x 3. "ab" takes 2 + 3 pixels and leaves it at 8, then "ba" takes 3 + 2 and
    // leaves it at 13. The third argument picks the strip: 0 gives pixels from 10 up, 1 gives
    // pixels from 40 up.
    font->DrawText(Dc(), "ab", 0, 0, 0, 1000, 0, 2);
    font->DrawText(Dc(), "ba", 1, 0, 0, 1000, 0, 2);
    EXPECT_EQ(Row(*port, 1, 3, 10), (std::vector<int>{10, 11, 12, 13, 14, 42, 43, 44, 40, 41}));
    // The pen was at y 1, so the row above it must stay untouched.
    EXPECT_EQ(Row(*port, 0, 3, 10), std::vector<int>(10, 0));
    EXPECT_EQ(PenX(), 13);
}

TEST_F(GlyphDrawing, AMissingCharacterNeitherDrawsNorAdvances) {
    VQCBitmapFont* font = source->Add(FontAa());
    win::MoveToEx(Dc(), 0, 0, nullptr);
    font->DrawText(Dc(), "aza", 0, 0, 0, 1000, 0, 3);
    // The second 'a' lies directly against the first, with no gap for 'z', and the pen ends at 2 +
    // 2 = 4.
    EXPECT_EQ(Row(*port, 0, 0, 5), (std::vector<int>{10, 11, 10, 11, 0}));
    EXPECT_EQ(PenX(), 4);
    font->DrawGlyph(Dc(), 'z', 0, 1000);
    EXPECT_EQ(PenX(), 4);
}

TEST_F(GlyphDrawing, AGlyphReachingTheClipEdgeAdvancesUndrawn) {
    VQCBitmapFont* font = source->Add(FontAa());
    // DrawText gets the strips by itself, as the test with two fonts shows. Here DrawGlyph is
    // called directly, so the strips are loaded beforehand.
    font->Realize();
    struct Case {
        int right;
        std::vector<int> pixels;
    };
    // 'b' is 3 wide at x 2: its right edge is 5.
    const Case cases[] = {{6, {10, 11, 12, 13, 14, 0}}, {5, {10, 11, 0, 0, 0, 0}}, {4, {10, 11, 0, 0, 0, 0}}};
    // A glyph is drawn only if its right edge is less than the clip edge: 5 against 6 is drawn, 5
    // against 5 is not. The pen moves by the full width either way, so it ends at 5 in every case.
    for (const Case& c : cases) {
        Clear(*port, 0);
        win::MoveToEx(Dc(), 0, 0, nullptr);
        font->DrawGlyph(Dc(), 'a', 0, c.right);
        font->DrawGlyph(Dc(), 'b', 0, c.right);
        EXPECT_EQ(Row(*port, 0, 0, 6), c.pixels) << "clip right " << c.right;
        EXPECT_EQ(PenX(), 5) << "clip right " << c.right;
    }
}

TEST_F(GlyphDrawing, FontsTakingTurnsReloadThePairAndNeverDrawWithStaleHandles) {
    VQCBitmapFont* a = source->Add(FontAa());
    VQCBitmapFont* b = source->Add(FontBb());
    a->Realize();
    b->Realize();  // deletes a's pair; a still holds copies of the deleted handles
    EXPECT_EQ(source->loads, 2);
    win::MoveToEx(Dc(), 0, 0, nullptr);
    // Font b holds the pair at this point, so a has to load its own again before it draws. Using
    // the handles it copied earlier would select deleted bitmaps.
    a->DrawText(Dc(), "a", 0, 0, 0, 1000, 0, 1);
    b->DrawText(Dc(), "a", 0, 0, 0, 1000, 0, 1);
    a->DrawText(Dc(), "a", 0, 0, 0, 1000, 0, 1);
    // The 'a' of the first font is 2 wide (10, 11) and that of the second is 1 wide (80), so each
    // turn can be told apart in the row.
    EXPECT_EQ(Row(*port, 0, 0, 6), (std::vector<int>{10, 11, 80, 10, 11, 0}));
    EXPECT_EQ(source->loads, 5) << "every turn loads the other font's pair";
    // The last DrawText was by a, so the pair is already its own and the count stays at 2 + 3 = 5.
    a->Realize();
    EXPECT_EQ(source->loads, 5) << "realizing the font whose pair is held loads nothing";
}

TEST_F(GlyphDrawing, WithoutItsStripsAFontDrawsNothingButStillMeasures) {
    qz32test::TestStripFont missing = FontAa();
    // Only the name changes. The glyph records stay, and they alone supply the widths: 2 + 3 + 2 +
    // 3 = 10 for both the pen and TextWidth.
    missing.name = "Cc";
    VQCBitmapFont* font = source->Add(missing);
    win::MoveToEx(Dc(), 0, 0, nullptr);
    font->DrawText(Dc(), "abab", 0, 0, 0, 1000, 0, 4);
    EXPECT_EQ(Row(*port, 0, 0, 12), std::vector<int>(12, 0));
    EXPECT_EQ(PenX(), 10);
    EXPECT_EQ(font->TextWidth("abab", 4), 10);
}

}  // namespace
