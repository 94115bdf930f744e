// Style tables read from title data: load order, lookups, defaults and malformed counts.
#include <gtest/gtest.h>

#include <optional>

#include "foundation/VQCInStream.h"
#include "graphics/VQCStyleTable.h"
#include "support/GlyphFixture.h"
#include "tools/titlewriter/TitleContextRecords.h"

namespace {

using titlewriter::ByteWriter;
using titlewriter::CharStyleRecord;
using titlewriter::ParaStyleRecord;
using titlewriter::StyleTableRecord;

// The marker word after the table shows where reading stopped: it comes back intact only if Load
// took every byte of both lists and none beyond them.
std::vector<std::uint8_t> Bytes(const StyleTableRecord& r, std::uint32_t trailer = 0xA1B2C3D4) {
    ByteWriter w;
    r.WriteTo(w);
    w.U32(trailer);
    return w.Take();
}

TEST(StyleTable, ReadsBothListsFieldByFieldAndTheFirstOfAnIdWins) {
    StyleTableRecord r;
    // The values of the first style differ from the defaults wherever they are checked, so a field
    // that Load skipped would show. The negative value also proves that the sign is kept.
    CharStyleRecord a;
    a.id = 7;
    a.value2 = -3;
    a.normalBack = {1, 2, 3};
    a.normalText = {4, 5, 6};
    a.highlightBack = {7, 8, 9};
    a.highlightText = {10, 11, 12};
    a.size = 240;
    a.bold = 1;
    a.italic = 1;
    a.underline = 1;
    a.transparent = 0;
    a.face = "Sans12";
    a.weight = 600;
    CharStyleRecord b;
    // The same id again, with another face. Lookups must keep returning "Sans12", though both
    // records stay in the list.
    b.id = 7;
    b.face = "Second";
    r.charStyles = {a, b};
    ParaStyleRecord p;
    p.id = 3;
    p.value2 = 9;
    p.charStyle = 7;
    p.alignment = 'C';
    p.spaceBefore = 4;
    p.spaceAfter = 5;
    p.firstIndent = 6;
    p.otherIndent = -2;
    r.paraStyles = {p};
    const auto bytes = Bytes(r);
    VQCInStream s(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    VQCStyleTable table;
    ASSERT_EQ(table.Load(s), 1);
    std::uint32_t trailer = 0;
    s >> trailer;
    EXPECT_EQ(trailer, 0xA1B2C3D4u) << "the table reads exactly its record";

    VQCCharStyle* c = table.GetCharStyle(7);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->m_Face, "Sans12");
    EXPECT_EQ(c->m_Value2, -3);
    EXPECT_EQ(c->m_NormalBack, VQCColour(1, 2, 3));
    EXPECT_EQ(c->m_NormalText, VQCColour(4, 5, 6));
    EXPECT_EQ(c->m_HighlightBack, VQCColour(7, 8, 9));
    EXPECT_EQ(c->m_HighlightText, VQCColour(10, 11, 12));
    EXPECT_EQ(c->m_Size, 240);
    EXPECT_EQ(c->m_Bold + c->m_Italic + c->m_Underline, 3);
    // A new style has 1 here, so the 0 can only have come from the data.
    EXPECT_EQ(c->m_Transparent, 0);
    EXPECT_EQ(c->m_Weight, 600);
    // The duplicate is kept in the list and not merged. Only the lookup ignores it.
    EXPECT_EQ(table.GetCharStyles().GetCount(), 2);
    EXPECT_EQ(table.GetCharStyle(8), nullptr);

    VQCParaStyle* ps = table.GetParaStyle(3);
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->m_Value2, 9);
    EXPECT_EQ(ps->m_CharStyleId, 7);
    EXPECT_EQ(ps->m_Alignment, 'C');
    EXPECT_EQ(ps->m_SpaceBefore, 4);
    EXPECT_EQ(ps->m_SpaceAfter, 5);
    EXPECT_EQ(ps->m_FirstIndent, 6);
    EXPECT_EQ(ps->m_OtherIndent, -2);
    // 7 is the id of a character style. The two kinds are looked up in separate lists, so it must
    // not turn up as a paragraph style.
    EXPECT_EQ(table.GetParaStyle(7), nullptr);
}

TEST(StyleTable, NoCharacterStylesThenTheParagraphCount) {
    // Without character styles there is still a count of 0 to read, and the paragraph count
    // follows it directly. A loader that stopped at the 0 would never find style 12.
    StyleTableRecord r;
    ParaStyleRecord p;
    p.id = 12;
    r.paraStyles = {p};
    const auto bytes = Bytes(r);
    VQCInStream s(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    VQCStyleTable table;
    ASSERT_EQ(table.Load(s), 1);
    EXPECT_EQ(table.GetCharStyles().GetCount(), 0);
    ASSERT_NE(table.GetParaStyle(12), nullptr);
}

TEST(StyleTable, CountsBeyondTheDataOrRecordsCutShortFailTheLoad) {
    struct Case {
        const char* what;
        std::optional<std::uint32_t> charCount, paraCount;
        std::size_t cut;  // bytes removed from the end
    };
    // Each table really holds one style of either kind. The first three cases claim more than
    // that, and the last keeps its counts but loses the final 3 bytes.
    const Case cases[] = {
        {"character count past the data", 0x10000000u, std::nullopt, 0},
        {"character count one too many", 2u, std::nullopt, 0},
        {"paragraph count past the data", std::nullopt, 0xFFFFFFFFu, 0},
        {"last paragraph record cut short", std::nullopt, std::nullopt, 3},
    };
    for (const Case& c : cases) {
        StyleTableRecord r;
        r.charStyles = {CharStyleRecord{}};
        r.paraStyles = {ParaStyleRecord{}};
        r.charCount = c.charCount;
        r.paraCount = c.paraCount;
        // Written without the marker word that Bytes adds. With those 4 bytes at the end, cutting
        // 3 would only shorten the marker and leave the last record whole.
        ByteWriter w;
        r.WriteTo(w);
        auto bytes = w.Take();
        bytes.resize(bytes.size() - c.cut);
        VQCInStream s(bytes.data(), static_cast<std::int32_t>(bytes.size()));
        VQCStyleTable table;
        EXPECT_EQ(table.Load(s), 0) << c.what;
    }
}

// These are the values of a style that was made in code and never read from title data.
TEST(StyleTable, StylesThatWereNotLoadedHaveTheirDefaults) {
    VQCCharStyle c;
    EXPECT_EQ(c.m_NormalBack, VQCColour(255, 255, 255));
    EXPECT_EQ(c.m_NormalText, VQCColour(0, 0, 0));
    EXPECT_EQ(c.m_Size, 200);
    EXPECT_EQ(c.m_Bold + c.m_Italic + c.m_Underline, 0);
    EXPECT_EQ(c.m_Transparent, 1);
    EXPECT_EQ(c.m_Face, "Arial");
    EXPECT_EQ(c.m_Weight, 0);
    // A new style holds no font yet.
    EXPECT_EQ(c.m_Font, nullptr);
    VQCParaStyle p;
    EXPECT_EQ(p.m_Alignment, 'L');
    // One sum covers the spacing, the indents and the character style id, all of which start at 0.
    EXPECT_EQ(p.m_SpaceBefore + p.m_SpaceAfter + p.m_FirstIndent + p.m_OtherIndent + p.m_CharStyleId, 0);
}

// A paragraph style is not handed a table. It finds its character style through the title, so
// these lookups need the title that the text fixture provides.
class ParaStyleLookup : public qz32test::TextTest {};

TEST_F(ParaStyleLookup, AMissingCharacterStyleIsNullUntilTheTitleHasOne) {
    VQCParaStyle p;
    p.m_CharStyleId = 5;
    // A failed lookup is not remembered, so the same object finds the style as soon as the title
    // has one.
    EXPECT_EQ(p.GetCharStyle(), nullptr);
    VQCCharStyle* added = source->AddCharStyle(5, "Aa");
    EXPECT_EQ(p.GetCharStyle(), added);
    // Cached: a later style of the same id added first in the list is not seen.
    auto* earlier = new VQCCharStyle;
    earlier->m_Id = 5;
    // At the head of the list, this style would win a fresh lookup, since the first of an id is
    // taken. Getting the old one back shows that the paragraph style kept its pointer.
    source->styles.GetCharStyles().AddHeadItem(earlier);
    EXPECT_EQ(p.GetCharStyle(), added);
}

}  // namespace
