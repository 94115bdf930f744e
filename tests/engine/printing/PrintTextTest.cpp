/*
 * Checks how text is cut into lines and laid out on printed pages. BreakLines calls BreakLine
 * directly on a printer DC, feeding each result's next position into the following call until the
 * text is used up. TextJobs runs whole PrintText jobs on a started engine and then inspects the
 * sink: page count, ink columns, dialog texts and whether the document ended or was aborted. The
 * page helpers look at the latest document, so one test can run several jobs in turn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "PrintFixture.h"
#include "engine/VQPrintJob.h"
#include "platform/dialogs/DialogScript.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/gdi/Gdi.h"
#include "platform/print/Print.h"

namespace printtest {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;

// BreakLine on a printer DC with the printer's own (fixed-pitch) font.
class BreakLines : public PrintTest {
protected:
    void SetUp() override {
        PrintTest::SetUp();
        m_Dc = GetPrinterDC();
        ASSERT_NE(m_Dc, nullptr);
    }
    void TearDown() override {
        // gtest calls TearDown even after a fatal failure in SetUp, so the DC may still be null
        // here.
        if (m_Dc != nullptr) win::DeleteDC(m_Dc);
        PrintTest::TearDown();
    }
    // The width of `text` in whole millimetres, as BreakLine measures it.
    std::int32_t Mm(const std::string& text) {
        win::SetMapMode(m_Dc, win::MM_LOMETRIC);
        win::SIZE size{};
        win::GetTextExtentPoint32A(m_Dc, text.data(), static_cast<int>(text.size()), &size);
        win::SetMapMode(m_Dc, win::MM_TEXT);
        // MM_LOMETRIC counts tenths of a millimetre and the division drops the rest: an extent of
        // 259 gives 25.
        return size.cx / 10;
    }
    // Every line of `text`, as the printing loop takes them.
    std::vector<std::string> Lines(const std::string& text, std::int32_t widthMm) {
        std::vector<std::string> lines;
        const auto length = static_cast<std::int32_t>(text.size());
        std::int32_t position = 0;
        // The cap of 100 lines and the progress check below keep a BreakLine that stands still
        // from hanging the test.
        while (position < length && lines.size() < 100) {
            const VQPrintLine line = BreakLine(m_Dc, widthMm, text.data(), length, position);
            EXPECT_GT(line.next, position) << "a line that does not move on";
            if (line.next <= position) break;
            lines.push_back(text.substr(static_cast<std::size_t>(line.start), static_cast<std::size_t>(line.length)));
            // The next position can lie past start + length, because skipped spaces and line ends
            // belong to no line.
            position = line.next;
        }
        return lines;
    }
    win::HDC m_Dc = nullptr;
};

TEST_F(BreakLines, LinesBreakAtSpacesAndLineFeeds) {
    const std::int32_t wide = 150;
    const std::int32_t two = Mm("aaaa bbbb");
    // The case with width two - 1 needs this: if whole millimetres could not tell nine characters
    // from eight, a break one millimetre earlier would prove nothing.
    ASSERT_GT(two, Mm("aaaa bbb")) << "the font must tell one character's width";
    struct Case {
        const char* name;
        std::string text;
        std::int32_t width;
        std::vector<std::string> lines;
    } cases[] = {
        {"spaces, the width reached exactly", "aaaa bbbb cccc", two, {"aaaa bbbb ", "cccc"}},
        {"a word past the width starts the next line", "aaaa bbbb cccc", two - 1, {"aaaa ", "bbbb ", "cccc"}},
        {"leading spaces go; after a line feed they stay", "  ab\n  cd", wide, {"ab", "  cd"}},
        {"CR LF ends the line before the CR", "ab\r\ncd\r\n", wide, {"ab", "cd", ""}},
        {"a blank line between paragraphs", "ab\r\n\r\ncd", wide, {"ab", "", "cd"}},
        {"a CR alone stays in the line", "ab\rcd", wide, {"ab\rcd"}},
        {"spaces before a CR LF stay", "ab  \r\ncd", wide, {"ab  ", "cd"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Lines(c.text, c.width), c.lines) << c.name;
}

TEST_F(BreakLines, AWordWiderThanTheLineIsCutAtTheWidth) {
    const std::int32_t width = Mm("abcd");
    const std::vector<std::string> lines = Lines("ab abcdefghij", width);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "ab ") << "the long word starts a line of its own";
    EXPECT_EQ(lines[1] + lines[2] + lines[3], "abcdefghij");
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_LE(Mm(lines[i]), width) << lines[i];
        // One more character must go past the width; with a fixed-pitch font any letter serves for
        // the check.
        EXPECT_GT(Mm(lines[i] + "x"), width) << "as much as fits: " << lines[i];
    }
    // No character fits in a width of 0, yet each call must take one or the printing loop would
    // never end; the space shows up in no line.
    const std::vector<std::string> narrow = Lines("abc de", 0);
    EXPECT_EQ(narrow, (std::vector<std::string>{"a", "b", "c", "d", "e"})) << "at least a character a line";
}

// The columns of a printed page that hold something other than white.
std::pair<int, int> InkColumns(const win::IndexedPicture& page) {
    // A page with no ink gives left = page.width and right = -1, which fails the margin checks of
    // the caller.
    int left = page.width, right = -1;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            if (ColourAt(page, x, y) != kWhite) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

class TextJobs : public PrintTest {
protected:
    void SetUp() override {
        PrintTest::SetUp();
        StartTenByTen();
    }
    win::HFONT Font(int height, int weight = win::FW_NORMAL) {
        win::LOGFONTA lf{};
        lf.lfHeight = height;
        lf.lfWeight = weight;
        // The structure starts zeroed and the copy stops one byte short, so the face name stays
        // terminated.
        std::strncpy(lf.lfFaceName, "Arial", sizeof lf.lfFaceName - 1);
        win::HFONT font = win::CreateFontIndirectA(&lf);
        m_Fonts.push_back(font);
        return font;
    }
    void TearDown() override {
        for (win::HFONT f : m_Fonts) win::DeleteObject(f);
        PrintTest::TearDown();
    }
    std::vector<win::HFONT> m_Fonts;
};

TEST_F(TextJobs, WidthSetsTheCentredColumn) {
    // A4 is 209 mm wide to the sink, 2480 pixels: 11 pixels a millimetre for the margin.
    struct Case {
        std::int32_t width;
        int margin;
    } cases[] = {{-1, 0}, {400, 0}, {209, 0}, {100, (209 - 100) / 2 * 11}};
    // Integer division comes first: for a width of 100, (209 - 100) / 2 is 54 and the margin is
    // 594 pixels. Widths of -1, 209 and 400 leave no margin.
    for (const Case& c : cases) {
        EXPECT_EQ(::PrintText("Mm", c.width, nullptr, 0), 0) << c.width;
        ASSERT_EQ(PrintedPageCount(), 1u);
        const win::IndexedPicture page = PrintedPage();
        const auto [left, right] = InkColumns(page);
        EXPECT_GE(left, c.margin) << c.width;
        EXPECT_LE(left, c.margin + 12) << c.width << ": the text and the notice start at the margin";
        EXPECT_GT(right, left);
    }
}

TEST_F(TextJobs, PagesHoldTheirLinesAndEndWithTheNotice) {
    std::string text;
    for (int i = 0; i < 150; ++i) text += "Line " + std::to_string(i) + "\r\n";
    EXPECT_EQ(::PrintText(text.c_str(), -1, nullptr, 0), 0);
    EXPECT_EQ(win::PrintedDocuments().back().document, "Orvanta");
    EXPECT_TRUE(win::PrintedDocuments().back().ended);
    // 150 lines of the printer's 12-point font, three lines a page kept for the notice.
    EXPECT_EQ(PrintedPageCount(), 3u);
    EXPECT_EQ(win::ShownDialogs().back().finalTexts[0].second, "100% done");
}

TEST_F(TextJobs, AFontTallerThanAQuarterPagePrintsALineAPage) {
    EXPECT_EQ(::PrintText("a\nb\nc", -1, Font(-1200), 0), 0);
    EXPECT_EQ(PrintedPageCount(), 3u);
}

TEST_F(TextJobs, HeadingLinesShareTheFirstPage) {
    EXPECT_EQ(::PrintText("Heading\nbody", -1, Font(-60), 1), 0);
    EXPECT_EQ(PrintedPageCount(), 1u);
    // Three heading lines are asked for but the text has one, so the text runs out while the
    // heading is still being printed.
    EXPECT_EQ(::PrintText("Only a heading", -1, Font(-60), 3), 0);
    EXPECT_EQ(PrintedPageCount(), 1u) << "the heading's page is ended too";
}

TEST_F(TextJobs, EmptyTextPrintsNothing) {
    EXPECT_EQ(::PrintText("", -1, nullptr, 0), 0);
    EXPECT_EQ(::PrintText(nullptr, -1, nullptr, 0), 0);
    EXPECT_TRUE(win::PrintedDocuments().empty());
    EXPECT_EQ(OpenDialogs(), 0);
}

TEST_F(TextJobs, OneLongWordEnds) {
    const std::string word(5000, 'w');
    EXPECT_EQ(::PrintText(word.c_str(), 50, nullptr, 0), 0);
    EXPECT_GE(PrintedPageCount(), 1u);
}

TEST_F(TextJobs, CancelAfterThePageIsOutTakesItBack) {
    std::string text;
    for (int i = 0; i < 150; ++i) text += "Line\n";
    // PrintText returns only when the job is over, so the click has to be queued beforehand.
    ASSERT_TRUE(win::QueueDialogAnswer("PrintDLG click 2"));
    EXPECT_EQ(::PrintText(text.c_str(), -1, Font(-60), 0), kPrintEndPageFailed);
    EXPECT_TRUE(win::PrintedDocuments().back().aborted);
    EXPECT_TRUE(win::PrintedDocuments().back().pages.empty());
    EXPECT_TRUE(std::filesystem::is_empty(PrintFolder()));
    EXPECT_EQ(OpenDialogs(), 0);
}

}  // namespace
}  // namespace printtest
