/*
 * Checks how a version record is read from a disc file or a stream, and how it is compared with
 * the running product. A file put in the home's "cd" folder is opened through E:, and its strings
 * are read in a fixed order until the data runs out. The comparison tests fill a record by hand,
 * queue the answers to the message boxes and then check the result and the texts shown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataFixture.h"
#include "foundation/VQCInStream.h"
#include "platform/core/MessageBox.h"
#include "shell/VQCVersionFile.h"

namespace {

// The order is the file's own: product, version, two info strings, country and two display lines.
const std::vector<std::string> kSeven = {"QZ32", "10", "info one", "info two", "GB", "Orvanta Disc 1", "English edition"};

class VersionFileTest : public DataFixture {};

TEST_F(VersionFileTest, ReadsAllSevenStrings) {
    WriteHomeFile("cd/VQMMDAT.VER", VersionBytes(kSeven));
    const VQCVersionFile file("E:\\VQMMDAT.VER");
    ASSERT_EQ(file.IsLoaded(), 1);
    EXPECT_STREQ(file.GetProduct().GetText(), "QZ32");
    EXPECT_STREQ(file.GetVersion().GetText(), "10");
    EXPECT_STREQ(file.m_Info1.GetText(), "info one");
    EXPECT_STREQ(file.m_Info2.GetText(), "info two");
    EXPECT_STREQ(file.GetCountry().GetText(), "GB");
    EXPECT_STREQ(file.Describe().GetText(), "Orvanta Disc 1\nEnglish edition");
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(VersionFileTest, FiveStringsLeaveTheDisplayLinesEmpty) {
    WriteHomeFile("cd/VQMMDAT.VER", VersionBytes({"QZ32", "11", "", "x", "US"}));
    const VQCVersionFile file("e:\\vqmmdat.ver");
    ASSERT_EQ(file.IsLoaded(), 1);
    EXPECT_STREQ(file.GetCountry().GetText(), "US");
    EXPECT_STREQ(file.GetVersion().GetText(), "11");
    EXPECT_TRUE(file.m_Line1.IsEmpty());
    EXPECT_TRUE(file.m_Line2.IsEmpty());
    // Describe puts the line break between the two lines even when both are empty.
    EXPECT_STREQ(file.Describe().GetText(), "\n");
}

TEST_F(VersionFileTest, AFileCutShortKeepsTheStringsReadInFull) {
    std::string bytes = VersionBytes(kSeven);
    // 13 bytes remain. Strings start with a two-byte length, so the product takes 6 bytes and the
    // version 4, and the third string breaks off.
    bytes.resize(2 + 4 + 2 + 2 + 3);  // product, version, then 3 of the 8 bytes of info 1
    WriteHomeFile("cd/VQMMDAT.VER", bytes);
    const VQCVersionFile file("E:\\VQMMDAT.VER");
    EXPECT_STREQ(file.GetProduct().GetText(), "QZ32");
    EXPECT_STREQ(file.GetVersion().GetText(), "10");
    EXPECT_TRUE(file.m_Info1.IsEmpty());
    EXPECT_TRUE(file.GetCountry().IsEmpty());
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(VersionFileTest, AReadThatStopsEarlyLeavesTheTargetsEarlierContent) {
    // The last string announces 9 characters but only 4 follow. The size 6 is passed because the
    // literal starts with a zero byte, which would otherwise end it at once.
    const std::string bytes = VersionBytes({"NEW", "20", "a"}) + std::string("\0\x09shor", 6);
    VQCInStream stream(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    VQCVersionFile target;
    // These values show what the read touches: complete strings replace the target's fields, while
    // the broken one and those after it leave the earlier text in place.
    target.m_Info2 = "old info";
    target.m_Country = "FR";
    target.m_Line2 = "old line";
    VQReadVersionFile(stream, target);
    EXPECT_STREQ(target.GetProduct().GetText(), "NEW");
    EXPECT_STREQ(target.m_Info1.GetText(), "a");
    EXPECT_STREQ(target.m_Info2.GetText(), "old info");
    EXPECT_STREQ(target.GetCountry().GetText(), "FR");
    EXPECT_STREQ(target.m_Line2.GetText(), "old line");
}

TEST_F(VersionFileTest, AMissingFileIsNotLoadedAndNothingIsShown) {
    const VQCVersionFile file("E:\\VQMMDAT.VER");
    EXPECT_EQ(file.IsLoaded(), 0);
    EXPECT_TRUE(file.GetProduct().IsEmpty());
    // A null path counts as a file that is not loaded, without a box.
    const VQCVersionFile none(nullptr);
    EXPECT_EQ(none.IsLoaded(), 0);
    EXPECT_TRUE(Boxes().empty());
}

// One comparison: the record's country and version, the scripted answers, and the boxes they must
// lead to. Texts are matched as parts of a box, so a fragment is enough.
struct CheckCase {
    const char* name;
    const char* country;
    const char* version;
    std::vector<int> answers;  // to the boxes shown, in order
    std::int16_t result;
    std::vector<std::string> shown;  // texts expected in the boxes
};

class CheckDataVersion : public DataFixture, public ::testing::WithParamInterface<CheckCase> {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        // The language and version set here produce the codes "UK" and "10" that the records are
        // compared with; the test asserts both first, as the cases mean nothing without them.
        VQSetTranslation(0x0809, 1252);
        VQSetVersionStrings("Orvanta", "1.0", "");
        VQSetupLanguage();
    }
};

TEST_P(CheckDataVersion, ComparesCountryThenVersionAndAsksUntilCancelled) {
    const CheckCase& c = GetParam();
    ASSERT_STREQ(VQGetLanguageCode(), "UK");
    ASSERT_STREQ(VQGetVersionCode().GetText(), "10");
    VQCVersionFile record;
    record.m_Country = c.country;
    record.m_Version = c.version;
    // The answers are queued before the call, since the boxes open inside it.
    for (int a : c.answers) AnswerNextBox(a);
    EXPECT_EQ(record.CheckDataVersion(), c.result);
    ASSERT_EQ(Boxes().size(), c.shown.size());
    for (std::size_t i = 0; i < c.shown.size(); ++i)
        EXPECT_NE(Boxes()[i].text.find(c.shown[i]), std::string::npos) << Boxes()[i].text;
}

const std::string kWrongVersion =
    "[1266]: The version number of this product is 1.0.\nThe CD in the drive is for 1.1.\nPlease change the CD and try again";
const std::string kWrongCountry =
    "[1251]: The Country Code for this product is UK.\nThe CD in the drive is for US.\nPlease change the CD and try again";

// Version "11" is shown as 1.1, while the single character "2" gets no dot. Two Retry answers and
// a Cancel make three boxes, because the unchanged record fails again each time. With country and
// version both wrong, only the country box appears.
INSTANTIATE_TEST_SUITE_P(
    Versions, CheckDataVersion,
    ::testing::Values(CheckCase{"CountryCaseIsIgnored", "uk", "10", {}, 1, {}},
                      CheckCase{"VersionMismatchShowsDottedVersions", "UK", "11", {win::IDCANCEL}, 0, {kWrongVersion}},
                      CheckCase{"RetryAsksAgain", "UK", "11", {win::IDRETRY, win::IDRETRY, win::IDCANCEL}, 0,
                                {kWrongVersion, kWrongVersion, kWrongVersion}},
                      CheckCase{"CountryIsCheckedFirst", "US", "11", {win::IDCANCEL}, 0, {kWrongCountry}},
                      CheckCase{"ShortVersionIsShownAsItIs", "UK", "2", {win::IDCANCEL}, 0, {"is for 2."}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
