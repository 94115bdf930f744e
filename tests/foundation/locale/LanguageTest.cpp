/*
 * Tests how the language state follows from a version resource, a country setting and the code
 * page tables. The version block tests build a block from text, and most install it in a resource
 * bundle so that set-up or VQCVersionInfo reads it from there. The language tests leave the
 * resource out and hand the translation or the version strings over directly, then check case
 * maps, rows and derived texts. The language state is global, so both fixtures reset it after each
 * test, and a new translation or country is followed by VQSetupLanguage before the results are
 * read.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/HeadlessTest.h"
#include "LanguageFixture.h"
#include "foundation/VQCVersionInfo.h"
#include "foundation/VQLocaleTables.h"
#include "platform/resources/ResourceBundle.h"
#include "platform/resources/VersionBlock.h"

namespace {

// An EXPECT is needed here because the fatal ASSERT macros return without a value and do not
// compile in a function that returns one. After a failed build the test is marked as failed but
// goes on with whatever the block holds.
std::vector<std::uint8_t> MakeBlock(const std::string& text) {
    std::vector<std::uint8_t> block;
    std::vector<win::VersionBlockError> errors;
    EXPECT_TRUE(win::BuildVersionBlock(text, block, errors));
    return block;
}

class VersionBlockTest : public qz32test::HeadlessTest {
protected:
    void TearDown() override {
        VQResetLanguage();
        HeadlessTest::TearDown();
    }
    // Installs a bundle whose only resource is the given version block (none when empty).
    static void InstallVersion(const std::string& text) {
        auto bundle = std::make_shared<win::ResourceBundle>();
        if (!text.empty()) {
            const std::vector<std::uint8_t> block = MakeBlock(text);
            // On Windows, type 16 is the version resource and 1 is the id its block normally
            // carries.
            bundle->AddResource(win::ResourceKey::Number(16), win::ResourceKey::Number(1), block);
        }
        // A bundle is installed even when the text is empty. That gives a program without a
        // version block, which differs from passing null, where the built-in block is found.
        win::InstallResourceBundle(bundle);
    }
};

TEST_F(VersionBlockTest, TranslationGivesLanguageAndCountryOverridesIt) {
    InstallVersion("Translation = 0809 04E4\nProductName = Orvanta\nFileVersion = 2.5\n"
                   "LegalCopyright = A & B\n");
    VQResetLanguage();
    VQSetupLanguageFromVersionBlock();
    // The translation is written in hexadecimal: 0809 is 2057 and 04E4 is 1252.
    EXPECT_EQ(VQGetLanguageId(), 2057);
    EXPECT_EQ(VQGetCodePage(), 1252);
    EXPECT_STREQ(VQGetLanguageCode(), "UK");
    EXPECT_STREQ(VQGetProductName().GetText(), "Orvanta");
    EXPECT_STREQ(VQGetFileVersion().GetText(), "2.5");
    // The version code joins the first and third characters of the file version and skips the
    // point, so 2.5 gives 25.
    EXPECT_STREQ(VQGetVersionCode().GetText(), "25");

    // A country is accepted as a two-letter or three-letter code in either case, and its row
    // replaces both the language and the code page of the translation.
    for (const char* country : {"gr", "ELL", "Gr"}) {
        VQSetCountrySetting(country);
        VQSetupLanguage();
        EXPECT_EQ(VQGetLanguageId(), 1032) << country;
        EXPECT_EQ(VQGetCodePage(), 1253) << country;
    }
    // An unknown country falls back to the translation. Set-up must therefore keep the translation
    // apart from the current language, or 1032 from the loop above would remain here.
    VQSetCountrySetting("xx");
    VQSetupLanguage();
    EXPECT_EQ(VQGetLanguageId(), 2057);
    EXPECT_EQ(VQGetCodePage(), 1252);
}

TEST_F(VersionBlockTest, MissingBlockLeavesEverythingUnset) {
    InstallVersion("");
    VQResetLanguage();
    VQCVersionInfo info;
    EXPECT_EQ(info.IsLoaded(), 0);
    VQSetupLanguage();
    EXPECT_EQ(VQGetLanguageId(), 0);
    EXPECT_EQ(VQGetCodePage(), 0);
    // Without a row the language code is a null pointer, whereas the product name and version code
    // are string objects of length 0.
    EXPECT_EQ(VQGetLanguageCode(), nullptr);
    EXPECT_EQ(VQGetProductName().GetLength(), 0);
    EXPECT_EQ(VQGetVersionCode().GetLength(), 0);
    // A country still picks a row.
    VQSetCountrySetting("jp");
    VQSetupLanguage();
    EXPECT_EQ(VQGetLanguageId(), 1041);
    EXPECT_EQ(VQGetCodePage(), 932);
}

// The block holds strings for 0409 04E4 only, while the query names 080904e4, so the name is found
// through the fallback. A name that is in neither place gives an empty string.
TEST_F(VersionBlockTest, StringFallsBackToTheUsEnglishBlock) {
    const std::vector<std::uint8_t> block =
        MakeBlock("Translation = 0409 04E4\nProductName = Fallback Name\n");
    EXPECT_STREQ(VQCVersionInfo::QueryString(block.data(), "\\StringFileInfo\\080904e4\\", "ProductName").GetText(),
                 "Fallback Name");
    EXPECT_EQ(VQCVersionInfo::QueryString(block.data(), "\\StringFileInfo\\080904e4\\", "Missing").GetLength(), 0);
}

TEST_F(VersionBlockTest, BuiltInBlockNamesTheProduct) {
    win::InstallResourceBundle(nullptr);
    VQResetLanguage();
    VQCVersionInfo info;
    ASSERT_EQ(info.IsLoaded(), 1);
    EXPECT_STREQ(VQGetProductName().GetText(), "Orvanta");
    const VQCStringObj version = VQGetFileVersion();
    // The length is asserted first because the next line reads the second character. Three
    // characters also guarantee that the version code gets both of its own.
    ASSERT_GE(version.GetLength(), 3);
    EXPECT_EQ(version.GetText()[1], '.');
    EXPECT_EQ(VQGetVersionCode().GetLength(), 2);
}

class LanguageTest : public LanguageFixture {};

TEST_F(LanguageTest, VersionCodeTakesOnlyTheCharactersThatExist) {
    const struct {
        const char* version;
        const char* code;
    } cases[] = {{"1.0", "10"}, {"3.14", "31"}, {"7", "7"}, {"7.", "7"}, {"", ""}};
    for (const auto& c : cases) {
        VQSetVersionStrings("P", c.version, "");
        EXPECT_STREQ(VQGetVersionCode().GetText() != nullptr ? VQGetVersionCode().GetText() : "", c.code) << c.version;
    }
}

// A single ampersand in Windows label text marks the next letter as a shortcut, and a doubled one
// shows as a plain ampersand. The line break goes directly before the pair, so the space after
// Maps stays at the end of its line.
TEST_F(LanguageTest, AboutTextDoublesEachAmpersandOnANewLine) {
    VQSetVersionStrings("Orvanta", "1.0", "Maps & Words");
    EXPECT_STREQ(VQMakeAboutText().GetText(), "Orvanta\nVersion  1.0\n(32 bit)\n\nMaps \n&& Words");
}

// Each block calls UseLanguage again because the case maps belong to the current code page. The
// distance between a letter and its capital varies, so a fixed offset would not do: it is 0x20 for
// 0xE0 and 0xC0 in 1251, but 0x10 for 0xB3 and 0xA3 in 1250.
TEST_F(LanguageTest, CaseMapsFollowTheCodePage) {
    UseLanguage(1049, 1251);
    EXPECT_EQ(VQToUpper(0xE0), 0xC0);
    EXPECT_EQ(VQToLower(0xC0), 0xE0);
    EXPECT_EQ(VQToUpper('q'), 'Q');
    EXPECT_EQ(VQToLower('Q'), 'q');

    UseLanguage(2057, 1252);
    EXPECT_EQ(VQToUpper(0x9E), 0x9E);  // z caron is not paired
    EXPECT_EQ(VQToLower(0x8E), 0x8E);
    EXPECT_EQ(VQToUpper(0x9A), 0x8A);
    EXPECT_EQ(VQToUpper(0xFF), 0x9F);
    // The division sign 0xF7 and the multiplication sign 0xD7 lie 0x20 apart among the letters, so
    // plain arithmetic would turn one into the other.
    EXPECT_EQ(VQToUpper(0xF7), 0xF7);
    EXPECT_EQ(VQToUpper(0xDF), 0xDF);
    EXPECT_EQ(VQToLower(0xD7), 0xD7);

    UseLanguage(1032, 1253);
    EXPECT_EQ(VQToUpper(0xE1), 0xC1);
    EXPECT_EQ(VQToUpper(0xF2), 0xF2);  // final sigma has no capital
    EXPECT_EQ(VQToUpper(0xB5), 0xB5);  // nor the micro sign
    EXPECT_EQ(VQToLower(0xD3), 0xF3);

    UseLanguage(1055, 1254);
    EXPECT_EQ(VQToUpper(0xF0), 0xD0);  // g breve at the 1252 places
    EXPECT_EQ(VQToLower(0xDE), 0xFE);

    UseLanguage(1045, 1250);
    EXPECT_EQ(VQToUpper(0xB3), 0xA3);  // l stroke
    EXPECT_EQ(VQToUpper(0x9C), 0x8C);  // s acute
}

TEST_F(LanguageTest, SetupResetsTheTablesOfAnEarlierLanguage) {
    UseLanguage(1049, 1251);
    VQSetTranslation(2057, 1252);
    // VQApplyLanguageTables is deliberately not called here: set-up alone must already drop the
    // pairs of the earlier code page.
    VQSetupLanguage();
    EXPECT_EQ(VQToUpper(0xB8), 0xB8);  // 1251 pairs yo at 0xB8; 1252 does not
    EXPECT_EQ(VQToUpper(0xBF), 0xBF);
}

TEST_F(LanguageTest, TranslationWithoutRowKeepsItsCodePage) {
    UseLanguage(0x0813, 1252);  // Dutch (Belgium) is no row
    EXPECT_EQ(VQGetLanguageId(), 0x0813);
    EXPECT_EQ(VQGetCodePage(), 1252);
    EXPECT_EQ(VQGetLanguageCode(), nullptr);
    UseLanguage(1041, 1252);  // the row's code page wins over the translation's
    EXPECT_EQ(VQGetCodePage(), 932);
}

TEST_F(LanguageTest, RowsAreFoundByEitherCode) {
    // Both kinds of code lead to the same row, here 1034 for sp and ESP. The result is a pointer
    // that is null when nothing matches, so callers have to test it before use.
    EXPECT_EQ(VQFindLanguageRow("sp")->m_LanguageId, 1034);
    EXPECT_EQ(VQFindLanguageRow("ESP")->m_LanguageId, 1034);
    EXPECT_EQ(VQFindLanguageRow("usa")->m_LanguageId, 1033);
    EXPECT_EQ(VQFindLanguageRow("sit")->m_CodePage, 1250);
    EXPECT_EQ(VQFindLanguageRow("xyz"), nullptr);
    EXPECT_EQ(VQFindLanguageRow(""), nullptr);
}

// The byte lookup goes from a Unicode value to a byte and gives 0 both for a character that the
// page lacks and for a page it does not know, even for a plain A in 437.
TEST(LocaleTablesTest, CodePageLookupsAgreeWithTheCodePages) {
    EXPECT_EQ(VQCodePageByte(1250, 0x010C), 0xC8);  // C caron
    EXPECT_EQ(VQCodePageByte(1250, 0x017B), 0xAF);  // Z dot
    EXPECT_EQ(VQCodePageByte(1253, 0x03C9), 0xF9);  // omega
    EXPECT_EQ(VQCodePageByte(1251, 0x0410), 0xC0);  // Cyrillic A
    EXPECT_EQ(VQCodePageByte(1254, 0x011E), 0xD0);  // G breve
    EXPECT_EQ(VQCodePageByte(1252, 0x20AC), 0x80);  // euro sign
    EXPECT_EQ(VQCodePageByte(1252, 0x03C9), 0);
    EXPECT_EQ(VQCodePageByte(437, 0x41), 0);
    EXPECT_EQ(VQCodePageTable(1253)[0x81], 0);  // undefined byte

    // The table is indexed by byte value, and 1 marks a byte that starts a two-byte character.
    // Single-byte pages such as 1252 have no table at all, so the pointer must be checked before
    // indexing.
    const std::uint8_t* sjis = VQLeadByteTable(932);
    ASSERT_NE(sjis, nullptr);
    EXPECT_EQ(sjis[0x81], 1);
    EXPECT_EQ(sjis[0xA1], 0);  // half-width katakana are single bytes
    EXPECT_EQ(sjis['A'], 0);
    EXPECT_EQ(VQLeadByteTable(949)[0xB0], 1);
    EXPECT_EQ(VQLeadByteTable(950)[0xA4], 1);
    EXPECT_EQ(VQLeadByteTable(950)[0x80], 0);
    EXPECT_EQ(VQLeadByteTable(1252), nullptr);
}

}  // namespace
