/*
 * Tests writing a version file and the question that comes before creating one. One test writes a
 * filled record directly and checks both the raw bytes and the record read back. The others go
 * through the creation functions, which take their texts from an installed resource bundle and ask
 * the user first. InstallMessages must therefore run before them, and a reply must be queued where
 * a box is expected. TearDown removes the bundle and resets the settings, as both are shared by
 * the whole program.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "UnreachedFixture.h"
#include "foundation/VQCLanguage.h"
#include "platform/core/MessageBox.h"
#include "platform/resources/ResourceBundle.h"
#include "shell/VQCVersionFile.h"
#include "shell/VQSettings.h"
#include "shell/VQVersionFileWriter.h"

namespace {

class VersionFileWriterTest : public UnreachedFixture {
protected:
    void TearDown() override {
        win::InstallResourceBundle(nullptr);
        VQResetSettings();
        UnreachedFixture::TearDown();
    }
    // The messages the creation needs (or not all of them).
    void InstallMessages(bool withCountry) {
        auto bundle = std::make_shared<win::ResourceBundle>();
        bundle->AddString(1200, "Orvanta");
        bundle->AddString(1205, "QZ");
        // Without this entry the set is incomplete, which is the case where creation has to give
        // up before asking.
        if (withCountry) bundle->AddString(1206, "GB");
        bundle->AddString(1220, "Create %s?");
        bundle->AddString(1221, "Create page file %s?");
        win::InstallResourceBundle(bundle);
    }
    // Reads the raw bytes from the host folder, so the file form is checked without the reader
    // class.
    std::string ReadHost(const std::string& relative) {
        std::ifstream in(HomeDir() + "/" + relative, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(VersionFileWriterTest, WrittenRecordReadsBackAndHasTheFileForm) {
    VQCVersionFile record;
    record.m_ProductCode = "QZ";
    record.m_Version = "10";
    record.m_Info1 = "";
    record.m_Info2 = "info";
    record.m_Country = "GB";
    record.m_Line1 = "Disc one";
    record.m_Line2 = "Places";
    ASSERT_EQ(VQWriteVersionFile("C:\\V.VER", record), 1);

    const std::string bytes = ReadHost("V.VER");
    // Each text follows a two-byte length with the high byte first, so "QZ" is stored as 0, 2, Q,
    // Z. The version "10" fills the next four bytes, which puts the length of info 1 at offset 8.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\0\x02QZ", 4));
    EXPECT_EQ(bytes.substr(8, 2), std::string("\0\0", 2));  // the empty info 1
    // Seven lengths of two bytes make 14, and the texts add 2 + 2 + 0 + 4 + 2 + 8 + 6 = 24, so the
    // file has 38 bytes. An empty text still costs its length.
    EXPECT_EQ(bytes.size(), 7u * 2 + 2 + 2 + 0 + 4 + 2 + 8 + 6);

    VQCVersionFile back("C:\\V.VER");
    ASSERT_EQ(back.IsLoaded(), 1);
    EXPECT_STREQ(back.GetProduct().GetText(), "QZ");
    EXPECT_STREQ(back.GetVersion().GetText(), "10");
    EXPECT_STREQ(back.m_Info2.GetText(), "info");
    EXPECT_STREQ(back.GetCountry().GetText(), "GB");
    EXPECT_STREQ(back.Describe().GetText(), "Disc one\nPlaces");
}

// The path in the question is the stored data path joined with VQMMDAT.VER. Product and country
// come from messages 1205 and 1206, while the version comes from VQGetVersionCode.
TEST_F(VersionFileWriterTest, CreatesTheDataFileWhenTheUserAgrees) {
    InstallMessages(true);
    std::filesystem::create_directories(HomeDir() + "/DATA");
    VQWriteDataPath("C:\\DATA");
    AnswerNextBox(win::IDYES);
    ASSERT_EQ(VQCreateDataVersionFile(), 1);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].text.find("Create C:\\DATA\\VQMMDAT.VER?"), std::string::npos);

    VQCVersionFile back("C:\\DATA\\VQMMDAT.VER");
    ASSERT_EQ(back.IsLoaded(), 1);
    EXPECT_STREQ(back.GetProduct().GetText(), "QZ");
    EXPECT_STREQ(back.GetCountry().GetText(), "GB");
    EXPECT_STREQ(back.GetVersion().GetText(), VQGetVersionCode().GetText());
}

// Covers three ways to get 0: the user says No, the country message is absent, and the path is
// null. The box count stays at 1 after the first, and the file is looked for after both attempts
// that name one.
TEST_F(VersionFileWriterTest, NothingIsWrittenWithoutConsentOrMessages) {
    InstallMessages(true);
    AnswerNextBox(win::IDNO);
    EXPECT_EQ(VQCreateVersionFile("C:\\PAGE.VER", kMsgCreatePageVersionFile), 0);
    ASSERT_EQ(Boxes().size(), 1u);
    // The message id passed in selects the question, here the page text and not the one for the
    // data file.
    EXPECT_NE(Boxes()[0].text.find("Create page file C:\\PAGE.VER?"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(HomeDir() + "/PAGE.VER"));

    InstallMessages(false);
    EXPECT_EQ(VQCreateVersionFile("C:\\PAGE.VER", kMsgCreatePageVersionFile), 0);
    EXPECT_EQ(Boxes().size(), 1u);  // not even asked
    EXPECT_FALSE(std::filesystem::exists(HomeDir() + "/PAGE.VER"));
    EXPECT_EQ(VQCreateVersionFile(nullptr, kMsgCreatePageVersionFile), 0);
}

}  // namespace
