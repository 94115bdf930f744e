/*
 * Exercises string resources from their text source up to LoadStringA. Lines of id, tab and text
 * go through ResourceSources, which gathers entries and errors; the entries then fill a
 * ResourceBundle, and installing that bundle makes it the one LoadStringA reads. The installed
 * bundle is shared state, so a test that installs one changes what later lookups in that test
 * find. The parser tests stop at ResourceSources and inspect its error list, and the final tests
 * call the code page conversion directly.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "support/HeadlessTest.h"
#include "platform/resources/CodePage1252.h"
#include "platform/resources/ResourceBundle.h"
#include "platform/resources/ResourceSources.h"
#include "platform/resources/Resources.h"

namespace {

using qz32test::HeadlessTest;

class StringTable : public HeadlessTest {
protected:
    // Installs a bundle made from one string file.
    void InstallStrings(const std::string& text) {
        win::ResourceSources sources;
        sources.AddStringFile("test.txt", text);
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list. A failure here returns from this helper alone; the calling test carries on.
        ASSERT_TRUE(sources.Errors().empty()) << sources.Errors().front().ToString();
        auto bundle = std::make_shared<win::ResourceBundle>();
        sources.InstallInto(*bundle);
        win::InstallResourceBundle(bundle);
    }
};

TEST_F(StringTable, BuiltInBundleHoldsTheProgramsMessages) {
    char buf[256];
    // The result counts characters without the NUL: "Orvanta" gives 7.
    ASSERT_EQ(win::LoadStringA(nullptr, 1200, buf, sizeof buf), 7);
    EXPECT_STREQ(buf, "Orvanta");
    ASSERT_GT(win::LoadStringA(win::GetModuleHandleA(nullptr), 3012, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "&About ...");
    ASSERT_GT(win::LoadStringA(nullptr, 1166, buf, sizeof buf), 0);
    EXPECT_NE(std::strstr(buf, "256 colours.\n\nAlthough"), nullptr) << "escapes become line breaks";
}

TEST_F(StringTable, MissingIdGivesZeroAndAnEmptyBuffer) {
    InstallStrings("5\tfive\n");
    char buf[16];
    // A non-zero fill makes the NUL written by the failed lookup visible.
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(win::LoadStringA(nullptr, 6, buf, sizeof buf), 0);
    EXPECT_EQ(buf[0], '\0');
    EXPECT_EQ(win::LoadStringA(nullptr, 5, nullptr, 16), 0);
    EXPECT_EQ(win::LoadStringA(nullptr, 5, buf, 0), 0);
    EXPECT_EQ(buf[0], '\0') << "a zero-sized buffer is not written";
}

// One buffer size and what must fit in it. The NUL takes one place, so size 4 leaves room for 3
// characters, "Orv", and size 1 holds nothing but the NUL.
struct TruncCase {
    int size;
    int expected;
    const char* text;
};

class StringTruncation : public StringTable, public ::testing::WithParamInterface<TruncCase> {};

TEST_P(StringTruncation, CutsToTheBufferAndTerminates) {
    InstallStrings("7\tOrvanta\n");
    const TruncCase& c = GetParam();
    char buf[32];
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(win::LoadStringA(nullptr, 7, buf, c.size), c.expected);
    EXPECT_STREQ(buf, c.text);
    // Index c.size is the first byte outside the size passed in. The largest case is 20, so the
    // index stays inside the 32-byte buffer.
    EXPECT_EQ(buf[c.size], 'x') << "nothing written past the buffer";
}

INSTANTIATE_TEST_SUITE_P(Sizes, StringTruncation,
                         ::testing::Values(TruncCase{1, 0, ""}, TruncCase{2, 1, "O"}, TruncCase{4, 3, "Orv"},
                                           TruncCase{7, 6, "Orvant"}, TruncCase{8, 7, "Orvanta"},
                                           TruncCase{20, 7, "Orvanta"}));

TEST_F(StringTable, AccentedTextIsStoredInCodePage1252) {
    InstallStrings("10\tCaf\xC3\xA9 \xE2\x82\xAC\x35 \xC5\x93uvre\\t\\\\\n");
    char buf[32];
    ASSERT_EQ(win::LoadStringA(nullptr, 10, buf, sizeof buf), 15);
    // The literal is split after \x80 so that the 5 does not join the escape.
    EXPECT_EQ(std::string(buf), std::string("Caf\xE9 \x80" "5 \x9Cuvre\t\\"));
}

TEST_F(StringTable, InstalledBundleReplacesTheBuiltInOneUntilRemoved) {
    InstallStrings("1200\tAnother\n");
    char buf[32];
    win::LoadStringA(nullptr, 1200, buf, sizeof buf);
    EXPECT_STREQ(buf, "Another");
    EXPECT_EQ(win::LoadStringA(nullptr, 3012, buf, sizeof buf), 0) << "the built-in strings are not merged in";
    // Installing null brings the built-in bundle back.
    win::InstallResourceBundle(nullptr);
    win::LoadStringA(nullptr, 1200, buf, sizeof buf);
    EXPECT_STREQ(buf, "Orvanta");
}

TEST_F(StringTable, OtherModulesHaveNoStrings) {
    char buf[16];
    // The address of a local buffer serves as a handle that is neither null nor the program's own
    // module; it is compared, not used as a module.
    auto* other = reinterpret_cast<win::HINSTANCE>(&buf);
    EXPECT_EQ(win::LoadStringA(other, 1200, buf, sizeof buf), 0);
}

// One source text and the single error it must give. With errorLine 0 the errorPart is not looked
// at.
struct SourceCase {
    const char* name;
    const char* text;
    int errorLine;          // 0: no error
    const char* errorPart;  // part of the message
};

class StringSource : public ::testing::TestWithParam<SourceCase> {};

TEST_P(StringSource, ReportsBadLinesWithTheirNumbers) {
    const SourceCase& c = GetParam();
    win::ResourceSources sources;
    sources.AddStringFile("s.txt", c.text);
    if (c.errorLine == 0) {
        EXPECT_TRUE(sources.Errors().empty()) << sources.Errors().front().ToString();
        return;
    }
    ASSERT_EQ(sources.Errors().size(), 1u);
    EXPECT_EQ(sources.Errors()[0].line, c.errorLine);
    EXPECT_NE(sources.Errors()[0].ToString().find(c.errorPart), std::string::npos) << sources.Errors()[0].ToString();
    // rfind with start 0 can match only at the beginning, so this checks that the message starts
    // with the file name.
    EXPECT_EQ(sources.Errors()[0].ToString().rfind("s.txt:", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, StringSource,
    ::testing::Values(SourceCase{"CommentsBlankLinesAndCrLf", "# note\r\n\r\n  # indented\n1\tone\r\n2\ttwo", 0, ""},
                      SourceCase{"NoTab", "1\tok\n2 two\n", 2, "ID<TAB>text"},
                      SourceCase{"IdNotNumber", "x1\tone\n", 1, "decimal id"},
                      SourceCase{"IdTooLarge", "65536\tone\n", 1, "65535"},
                      SourceCase{"UnknownEscape", "\n\n3\tbad \\q\n", 3, "escape"},
                      SourceCase{"TrailingBackslash", "3\tbad \\", 1, "escape"},
                      SourceCase{"EmptyText", "4\t\n", 1, "empty"},
                      SourceCase{"InvalidUtf8", "5\t\xC3(\n", 1, "UTF-8"},
                      SourceCase{"OutsideCodePage", "5\t\xCE\xA9mega\n", 1, "1252"},
                      SourceCase{"DuplicateInOneFile", "6\ta\n6\tb\n", 2, "s.txt:1"}),
    [](const auto& info) { return std::string(info.param.name); });

// The first definition wins: id 2 keeps "two" from a.txt, and "zwei" is reported and dropped.
TEST(StringSources, DuplicateIdsAcrossFilesNameTheFirstDefinition) {
    win::ResourceSources sources;
    sources.AddStringFile("a.txt", "1\tone\n2\ttwo\n");
    sources.AddStringFile("b.txt", "3\tthree\n2\tzwei\n");
    ASSERT_EQ(sources.Errors().size(), 1u);
    EXPECT_EQ(sources.Errors()[0].ToString(), "b.txt:2: string id 2 is already defined at a.txt:2");
    EXPECT_EQ(sources.Strings().at(2), "two");
}

TEST(CodePage1252, EveryByteSurvivesTheTripThroughUtf8) {
    std::string all;
    // The counter is an int because an unsigned char would wrap before reaching 256. Zero is left
    // out of the string.
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    const std::string utf8 = win::Cp1252ToUtf8(all);
    const auto back = win::Utf8ToCp1252(utf8);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, all);
    EXPECT_EQ(win::Cp1252ToUnicode(0x80), U'\u20AC');
    EXPECT_EQ(win::Cp1252ToUnicode(0x9F), U'\u0178');
    // Byte 0x81 has no character in the code page and maps to the control code of the same value,
    // which lets it survive the round trip.
    EXPECT_EQ(win::Cp1252ToUnicode(0x81), U'\u0081');
    EXPECT_EQ(win::Cp1252ToUnicode(0xE9), U'\u00E9');
}

TEST(CodePage1252, RejectsOverlongAndTruncatedSequences) {
    // 99 is a value the call would not give, so the 2 below must have been stored by it: the
    // offset of the first bad byte, after "ab".
    std::size_t at = 99;
    EXPECT_FALSE(win::Utf8ToCp1252("ab\xC0\x80", &at));  // overlong NUL
    EXPECT_EQ(at, 2u);
    EXPECT_FALSE(win::Utf8ToCp1252("\xE2\x82"));          // cut short
    EXPECT_FALSE(win::Utf8ToCp1252("\xED\xA0\x80"));      // a surrogate
    EXPECT_FALSE(win::Utf8ToCp1252("\xF0\x9F\x98\x80"));  // outside the code page
}

}  // namespace
