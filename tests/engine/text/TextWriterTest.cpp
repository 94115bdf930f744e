// The text writer: line breaks, alignment, indents and spacing as drawn, the measuring
// operations and the pen. Fonts are the small test fonts ("Aa": a 2, b 3, space 1, hyphen 1
// pixels wide; strip pixel x of the normal strip is 10 + x, of the highlight strip 40 + x).
#include <gtest/gtest.h>

#include <string>

#include "engine/VQCTextWriter.h"
#include "support/GlyphFixture.h"

namespace {

// Draws into a small off-screen port and reads the pixels back as text. Each test makes its own
// writers over the shared port, style and paragraph style, which are built anew for every test, so
// what one test sets in para does not reach the next.
class TextWriter : public qz32test::TextTest {
protected:
    void SetUp() override {
        TextTest::SetUp();
        source->Add(qz32test::FontAa(), 2);
        style = source->AddCharStyle(1, "Aa");
        para.m_CharStyleId = 1;
        port = std::make_unique<VQCOffscreenPort>(40, -12);
        Clear(*port, 0);
    }
    void TearDown() override {
        port.reset();
        TextTest::TearDown();
    }
    win::HDC Dc() const { return port->GetHDC(); }
    // Each glyph as drawn on row y: its first strip pixel names it.
    std::string Line(int y) const {
        // The lookup string has one character per strip column: 10 gives 'a', 11 '+', 12 'b', 13
        // and 14 '+', 15 a space and 16 '-'. Highlight pixels start at 40 and come out in upper
        // case, so "ab" drawn at x = 1 reads ".a+b++" or ".A+B++".
        std::string s;
        for (int x = 0; x < 40; ++x) {
            const int v = At(*port, x, y);
            const char* glyphs = "a.b.. -";
            if (v == 0) s += '.';
            else if (v >= 10 && v < 17) s += glyphs[v - 10] == '.' ? '+' : glyphs[v - 10];
            else if (v >= 40 && v < 47) s += glyphs[v - 40] == '.' ? '+' : static_cast<char>(std::toupper(glyphs[v - 40]));
            else s += '?';
        }
        while (!s.empty() && s.back() == '.') s.pop_back();
        // Trailing background is gone by now, but a drawn space has its own strip value and stays,
        // which is why expected rows can end in a space.
        return s;
    }
    VQCCharStyle* style = nullptr;
    VQCParaStyle para;
    std::unique_ptr<VQCOffscreenPort> port;
};

TEST_F(TextWriter, ParagraphLayouts) {
    struct Case {
        const char* what;
        const char* text;
        char alignment;
        std::int32_t clipRight;  // writer width = clipRight - 1
        std::int32_t first, other, before;
        std::vector<std::string> rows;  // rows 0, 2, 4, ... (line height 2)
        std::int32_t lines;
    };
    const Case cases[] = {
        {"fits on one line at the first indent", "ab a", 'L', 20, 2, 0, 0, {"..a+b++ a+"}, 1},
        {"space before moves the first line down", "a", 'L', 20, 0, 0, 2, {"", "a+"}, 1},
        {"first word too wide: one line cut glyph by glyph", "bbbbbb a", 'L', 12, 0, 0, 0, {"b++b++b++"}, 1},
        {"the hyphen stays on the first line", "bb-bb", 'L', 10, 0, 0, 0, {"b++b++-", "b++b++"}, 2},
        {"other lines at the other indent", "ab ab", 'L', 9, 1, 3, 0, {".a+b++ ", "...a+b++"}, 2},
        {"centred lines", "ab ab ab", 'C', 9, 0, 0, 0, {".a+b++ ", ".a+b++ ", ".a+b++"}, 3},
        {"right-aligned lines", "ab ab ab", 'R', 9, 0, 0, 0, {"..a+b++ ", "..a+b++ ", "...a+b++"}, 3},
        {"centring ignores the indent", "ab", 'C', 12, 4, 0, 0, {"...a+b++"}, 1},
    };
    // With a right edge of 9 the writer is 8 wide and "ab " takes 6: centred it starts at (8 - 6)
    // / 2 = 1, right-aligned at 2. The last "ab" takes 5 and starts at 1 and 3.
    for (const Case& c : cases) {
        Clear(*port, 0);
        para.m_Alignment = c.alignment;
        para.m_FirstIndent = c.first;
        para.m_OtherIndent = c.other;
        para.m_SpaceBefore = c.before;
        const VQCRect clip(0, 0, static_cast<std::int16_t>(c.clipRight), 12);
        VQCTextWriter w(Dc(), &para, VQCPoint(0, 0), &clip);
        EXPECT_EQ(w.DrawParagraph(c.text, 0), 1) << c.what;
        for (std::size_t i = 0; i < c.rows.size(); ++i)
            EXPECT_EQ(Line(static_cast<int>(2 * i)), c.rows[i]) << c.what << ", line " << i;
        EXPECT_EQ(Line(static_cast<int>(2 * c.rows.size())), "") << c.what << ": nothing below";
        EXPECT_EQ(w.CountLines(c.text), c.lines) << c.what;
    }
}

TEST_F(TextWriter, ThePenEndsBelowTheLastLineBySpaceAfterAtTheLeftOrigin) {
    para.m_SpaceBefore = 1;
    para.m_SpaceAfter = 3;
    para.m_FirstIndent = 2;
    const VQCRect clip(5, 0, 15, 12);
    VQCTextWriter w(Dc(), &para, VQCPoint(5, 1), &clip);
    EXPECT_EQ(w.GetWidth(), 9);
    w.DrawParagraph("ab ab", 0);  // "ab " is narrower than 9 - 2: two lines, at y 2 and 4
    EXPECT_EQ(Line(2), ".......a+b++ ");
    EXPECT_EQ(Line(4), ".....a+b++");
    EXPECT_EQ(w.GetPosition().x, 5);
    // The origin 1 plus space before 1 puts the first line at 2 and the second at 4; the pen ends
    // 3 below that second y, at 7.
    EXPECT_EQ(w.GetPosition().y, 7);
    EXPECT_EQ(w.HeightOfLines(2), 2 * 2 + 1 + 3);
    EXPECT_EQ(w.LineHeight(), 2);
}

TEST_F(TextWriter, RunsDrawTheirCountInTheRunColoursAndPutTheDcBack) {
    const VQCRect clip(0, 0, 40, 12);
    VQCTextWriter w(Dc(), style, VQCPoint(1, 0), &clip);
    // Both values are set after the writer is made and differ from a new DC's defaults, so finding
    // them again shows that drawing restored them.
    win::SetBkMode(Dc(), win::TRANSPARENT);
    win::SetTextColor(Dc(), win::RGB(1, 2, 3));
    // A count of -1 draws the whole text, 99 is cut at its end, 1 takes only the first letter, and
    // 0 or a null text draws nothing yet still returns 1. The pen runs on from 1 to 6, 8 and 11.
    EXPECT_EQ(w.DrawRun(-1, "ab", 1), 1);
    EXPECT_EQ(w.DrawRun(99, "a", 0), 1);
    EXPECT_EQ(w.DrawRun(1, "ba", 0), 1);
    EXPECT_EQ(w.DrawRun(0, "bbbb", 0), 1);
    EXPECT_EQ(w.DrawRun(-1, nullptr, 0), 1);
    EXPECT_EQ(Line(0), ".A+B++a+b++");
    EXPECT_EQ(win::GetBkMode(Dc()), win::TRANSPARENT);
    EXPECT_EQ(win::GetTextColor(Dc()), win::RGB(1, 2, 3));
}

TEST_F(TextWriter, WithoutAClipTheWriterIs1000WideAndDrawsAnywhere) {
    VQCTextWriter w(Dc(), style, VQCPoint(36, 0), nullptr);
    EXPECT_EQ(w.GetWidth(), 1000);
    // The text would cover columns 36 to 40, and the port ends at 39, so the last column of 'b' is
    // lost.
    w.DrawRun(-1, "ab", 0);
    EXPECT_EQ(Line(0), "....................................a+b+");
}

TEST_F(TextWriter, Measuring) {
    const VQCRect clip(0, 0, 10, 12);
    VQCTextWriter w(Dc(), style, VQCPoint(0, 0), &clip);
    struct Width {
        const char* text;
        std::int32_t n, offset, width;
    };
    // Two characters from offset 1 are "ba", 3 + 2 = 5. A count past the end is cut, 'z' has no
    // glyph and adds nothing, and an offset past the end gives 0.
    for (const Width& c : {Width{"abab", -1, 0, 10}, Width{"abab", 2, 1, 5}, Width{"ab", 5, 0, 5},
                           Width{"abzz", -1, 0, 5}, Width{"abab", 0, 0, 0}, Width{"ab", -1, 4, 0}}) {
        EXPECT_EQ(w.TextWidth(c.text, c.n, c.offset), c.width) << c.text << " " << c.n << " " << c.offset;
        EXPECT_EQ(w.GetLastWidth(), c.width);
    }
    EXPECT_EQ(w.TextWidth("ab"), 5);
    struct Chars {
        const char* text;
        std::int32_t width, count;
    };
    // The count includes the character that reaches or crosses the width: 'a' ends at 2 and 'b' at
    // 5, so widths 4 and 5 both give 2.
    for (const Chars& c : {Chars{"abb", 5, 2}, Chars{"abb", 4, 2}, Chars{"abb", 1, 1}, Chars{"abb", 100, 3},
                           Chars{"abb", 0, 0}, Chars{"abb", -2, 0}, Chars{"", 3, 0}})
        EXPECT_EQ(w.CharsInWidth(c.text, c.width), c.count) << c.text << " in " << c.width;
    EXPECT_EQ(w.FindBreak("ab a", 0), nullptr) << "fits in the writer's width (9)";
    const char* text = "ab ab a";
    // The whole text is 14 wide and its breaks come after 6 and 12. A null result has two
    // meanings: the text fits, or not even the first word does.
    EXPECT_EQ(w.FindBreak(text, 0), text + 3) << "\"ab \" is narrower than 9, \"ab ab \" is not";
    EXPECT_EQ(w.FindBreak(text, 13), text + 6);
    EXPECT_EQ(w.FindBreak(text, 6), nullptr) << "\"ab \" is not narrower than 6";
    EXPECT_EQ(w.FindBreak(text, 14), nullptr) << "all of it fits";
    EXPECT_EQ(w.FindBreak("bbbb a", 5), nullptr) << "the first word alone is too wide";
    EXPECT_EQ(w.CountLines(nullptr), 0);
    EXPECT_EQ(w.CountLines(""), 1);
    EXPECT_EQ(w.GetHighlightBackColour(), style->m_HighlightBack);
}

TEST_F(TextWriter, WithoutDcOrGlyphFontNothingIsDrawnOrMeasured) {
    VQCTextWriter none(nullptr, &para, VQCPoint(0, 0), nullptr);
    EXPECT_EQ(none.GetCharStyle(), nullptr);
    EXPECT_EQ(none.CharsInWidth("ab", 3), 0);
    EXPECT_EQ(none.TextWidth("ab"), 0);
    EXPECT_EQ(none.GetHighlightBackColour(), VQCColour(0, 0, 0));
    // Set after the writer was made and still counted, so the writer reads the caller's style
    // rather than a copy; with no font the four lines add nothing.
    para.m_SpaceBefore = 2;
    EXPECT_EQ(none.HeightOfLines(4), 2);

    VQCCharStyle* other = source->AddCharStyle(2, "NoSuchFont");
    VQCTextWriter w(Dc(), other, VQCPoint(0, 0), nullptr);
    EXPECT_EQ(w.GetFont(), nullptr);
    EXPECT_EQ(w.DrawParagraph("ab ab", 0), 1);
    EXPECT_EQ(Line(0), "");
    EXPECT_EQ(w.LineHeight(), 0);
    EXPECT_EQ(w.TextWidth("ab"), 0);
}

TEST_F(TextWriter, AWriterRealizesItsFontAsItIsMade) {
    source->Add(qz32test::FontBb(), 2);
    VQCCharStyle* b = source->AddCharStyle(2, "Bb");
    const int before = source->loads;
    { VQCTextWriter w(Dc(), style, VQCPoint(0, 0), nullptr); }
    { VQCTextWriter w(Dc(), b, VQCPoint(0, 0), nullptr); }
    { VQCTextWriter w(Dc(), style, VQCPoint(0, 0), nullptr); }
    // The third writer goes back to "Aa" and is counted again, so a font seen before is still
    // realized anew.
    EXPECT_EQ(source->loads, before + 3);
    EXPECT_EQ(source->current, "Aa");
}

}  // namespace
