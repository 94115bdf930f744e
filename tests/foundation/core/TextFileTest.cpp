/*
 * Checks the reader for comma-separated text files: fields with and without quotes, commas, line
 * ends and the line count. Calls follow the layout of a line, a field, then a comma or a line end,
 * and each call leaves the file where the next one starts. Error reports are captured in a log
 * file, so the tests can compare their exact text or show that there were none.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "foundation/VQCErrors.h"
#include "foundation/VQCTextFile.h"
#include "foundation/VQFoundationHooks.h"
#include "platform/files/Volumes.h"
#include "support/HeadlessTest.h"
#include "DriveC.h"

namespace {

// The reader's reports are invisible; logging makes them readable for the test.
class TextFileFixture : public qz32test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        UseFolderAsDriveC(HomeDir());
        VQSetMainStarted(1);
        VQSetLogging(true);
        SetLogFileName("C:\\REPORTS.LOG");
    }
    // The logging settings are global and outlast the test, so they are put back before the base
    // class cleans up.
    void TearDown() override {
        VQSetLogging(false);
        SetLogFileName(nullptr);
        VQSetMainStarted(0);
        HeadlessTest::TearDown();
    }
    // A log that was never written reads as an empty string, which is how the tests show that
    // nothing was reported.
    std::string Reports() {
        std::ifstream in(HomeDir() + "/REPORTS.LOG");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Drops the result of ReadQuotedString, so a missing field looks like an empty one; a test
    // that needs the difference calls the reader directly.
    std::string Field(VQCTextFile& f) {
        VQCStringObj s;
        ReadQuotedString(f, s);
        return s.GetText() ? s.GetText() : "";
    }
};

}  // namespace

TEST_F(TextFileFixture, ReadsALineOfFields) {
    WriteHomeFile("LIST.TXT", "\"Cats, and dogs\",3*4, plain  ,\r\nnext\r\n");
    VQCTextFile f("C:\\LIST.TXT");
    EXPECT_EQ(Field(f), "Cats, and dogs");
    EXPECT_EQ(ReadComma(f, 1), 1);
    // In a field without quotes a star stands for a comma, so 3*4 becomes "3,4"; quoted text can
    // hold the comma itself.
    EXPECT_EQ(Field(f), "3,4");
    EXPECT_EQ(ReadComma(f, 1), 1);
    EXPECT_EQ(Field(f), "plain  ");  // trailing blanks stay
    EXPECT_EQ(ReadComma(f, 1), 1);
    EXPECT_EQ(ReadEndOfLine(f), 1);
    EXPECT_EQ(f.LineNumber(), 2);
    EXPECT_EQ(Field(f), "next");
    EXPECT_EQ(ReadEndOfLine(f), 1);
    EXPECT_EQ(Reports(), "");
}

TEST_F(TextFileFixture, EmptyPlainFieldIsEmptyWithoutReport) {
    WriteHomeFile("E.TXT", ",x\r\n");
    VQCTextFile f("C:\\E.TXT");
    EXPECT_EQ(Field(f), "");
    EXPECT_EQ(ReadComma(f, 1), 1);
    EXPECT_EQ(Field(f), "x");
    EXPECT_EQ(Reports(), "");
}

TEST_F(TextFileFixture, MissingCommaAndMissingStringReportFileAndLine) {
    WriteHomeFile("BAD.TXT", "a\r\nb c\r\n\r\n");
    VQCTextFile f("C:\\BAD.TXT");
    EXPECT_EQ(Field(f), "a");
    EXPECT_EQ(ReadEndOfLine(f), 1);
    EXPECT_EQ(Field(f), "b c");
    EXPECT_EQ(ReadComma(f, 1), 0);  // a line end instead: consumed
    EXPECT_EQ(f.LineNumber(), 3);
    VQCStringObj s;
    EXPECT_EQ(ReadQuotedString(f, s), 0);
    EXPECT_STREQ(s.GetText(), " ");
    EXPECT_EQ(f.LineNumber(), 4);
    // The reports name the line where the item was missing, 2 and 3, although the counter has
    // moved on to 3 and 4 by then.
    EXPECT_EQ(Reports(), "Comma expected in file 'C:\\BAD.TXT', line 2\nString expected in file 'C:\\BAD.TXT', line 3\n");
}

TEST_F(TextFileFixture, ReportsOnlyWhenAskedAndAllowed) {
    WriteHomeFile("Q.TXT", "a b\r\n");
    VQCTextFile f("C:\\Q.TXT");
    Field(f);
    // A 0 here silences this one call, while SetReport(0) silences the file even when a call asks
    // for a report.
    EXPECT_EQ(ReadComma(f, 0), 0);
    f.SetReport(0);
    EXPECT_EQ(ReadComma(f, 1), 0);
    EXPECT_EQ(Reports(), "");
}

TEST_F(TextFileFixture, LineEndsWithAndWithoutLineFeed) {
    WriteHomeFile("L.TXT", "a\rb\r\nc\r");
    VQCTextFile f("C:\\L.TXT");
    for (const char* want : {"a", "b", "c"}) {
        EXPECT_EQ(Field(f), want);
        EXPECT_EQ(ReadEndOfLine(f), 1);
    }
    // CR alone and CR LF each count as one line end: 1 + 3 = 4.
    EXPECT_EQ(f.LineNumber(), 4);
    EXPECT_EQ(ReadEndOfLine(f), 0);
}

TEST_F(TextFileFixture, LongFieldKeeps511AndLeavesTheRest) {
    WriteHomeFile("LONG.TXT", std::string(600, 'z') + ",end\r\n");
    VQCTextFile f("C:\\LONG.TXT");
    EXPECT_EQ(Field(f).size(), 511u);
    // The 600 - 511 = 89 characters left over stay in the file and come back as the next field,
    // without a comma between them.
    EXPECT_EQ(Field(f), std::string(89, 'z'));
    EXPECT_EQ(ReadComma(f, 1), 1);
    EXPECT_EQ(Field(f), "end");
}

TEST_F(TextFileFixture, CtrlZEndsTheFile) {
    // The literal is split because "\x1Ab" would be read as one longer hex escape.
    WriteHomeFile("Z.TXT", std::string("a\r\n\x1A" "b\r\n"));
    VQCTextFile f("C:\\Z.TXT");
    EXPECT_EQ(Field(f), "a");
    EXPECT_EQ(ReadEndOfLine(f), 1);
    EXPECT_FALSE(f.AtEnd());
    char c = 0;
    EXPECT_TRUE(f.Get(c));
    // The end mark itself is still delivered, as 26; the "b" behind it is never reached.
    EXPECT_EQ(c, 26);
    EXPECT_TRUE(f.AtEnd());
    EXPECT_EQ(Field(f), "");
}

TEST_F(TextFileFixture, SkipLineLeavesTheLineEndToCount) {
    WriteHomeFile("S.TXT", "ignored, fields\r\nkept\r\n");
    VQCTextFile f("C:\\S.TXT");
    // Skipping stops in front of the line end, so ReadEndOfLine still has to be called to move on.
    EXPECT_EQ(SkipLine(f), 1);
    EXPECT_TRUE(AtEndOfLine(f));
    EXPECT_EQ(ReadEndOfLine(f), 1);
    EXPECT_EQ(Field(f), "kept");
}

TEST_F(TextFileFixture, MissingFileReadsAsEmptyAndReports1136) {
    VQCTextFile f("C:\\NONE.TXT");
    EXPECT_TRUE(f.AtEnd());
    EXPECT_EQ(Field(f), "");
    EXPECT_EQ(ReadEndOfLine(f), 0);
    EXPECT_EQ(SkipLine(f), 1);
    EXPECT_STREQ(f.FileName().GetText(), "C:\\NONE.TXT");
    // The failed open is reported once; the reads after it add nothing.
    EXPECT_EQ(Reports(), "Unable to open file C:\\NONE.TXT.\n");
    char next = 1;
    EXPECT_EQ(ReadDoubleByte(f, 'a', next, 4), 0);
}
