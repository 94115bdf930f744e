/*
 * Checks how the title finds its INI file and what reading the settings and writing the data path
 * do with the [Directory] section. Each test lays out files in the home folder, which the program
 * sees as drive D:, and in its c folder, seen as drive C:, then calls the code and asks the
 * getters. The settings are shared by the whole process, so the fixture resets them around each
 * test, and a test that must prove a value reached the file resets and reads again itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "SettingsFixture.h"
#include "platform/files/Files.h"

namespace {

struct SearchCase {
    const char* name;
    bool mmapp;           // WIN.INI names the shared INI file
    const char* developer;  // its InstalledApp Developer value, null for none
    // Whether C:\inst, the folder the shared file names, holds a qz32.ini.
    bool installedHasIni;
    bool programHasIni;
    const char* expected;
};

class IniSearchTest : public SettingsFixture, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(IniSearchTest, FindsTheIniFile) {
    const SearchCase& c = GetParam();
    if (c.mmapp) {
        WriteHomeFile("win.ini", "[mmapp]\npath=C:\\shared\\mm.ini\n");
        // The search takes two hops: WIN.INI names the shared file, and the [Orvanta] section of
        // that file names the installed folder.
        std::string shared = "[Orvanta]\npath=C:\\inst\n";
        if (c.developer != nullptr) shared += std::string("[InstalledApp]\nDeveloper=") + c.developer + "\n";
        WriteC("shared/mm.ini", shared);
    }
    if (c.installedHasIni) WriteC("inst/qz32.ini", "[Directory]\n");
    if (c.programHasIni) WriteHomeFile("qz32.ini", "[Directory]\n");
    VQCString path;
    VQGetIniFilePath(path);
    EXPECT_STREQ(path.GetText(), c.expected);
}

// The installed folder comes before the program directory, and a Developer value of exactly 1
// swaps the two; "11" does not. Whichever is first, the other is the fallback: in
// DeveloperWithoutProgramIni, D:\qz32.ini is wanted first but is absent, so C:\inst\qz32.ini is
// taken. With neither file present the result is the bare name, without a drive or folder.
const SearchCase kSearch[] = {
    {"NoSharedFileProgramDir", false, nullptr, false, true, "D:\\qz32.ini"},
    {"NoSharedFileNothing", false, nullptr, false, false, "qz32.ini"},
    {"InstalledBeforeProgramDir", true, "0", true, true, "C:\\inst\\qz32.ini"},
    {"InstalledWithoutDeveloperKey", true, nullptr, true, true, "C:\\inst\\qz32.ini"},
    {"DeveloperPrefersProgramDir", true, "1", true, true, "D:\\qz32.ini"},
    {"DeveloperWithoutProgramIni", true, "1", true, false, "C:\\inst\\qz32.ini"},
    {"DeveloperMustBeExactlyOne", true, "11", true, true, "C:\\inst\\qz32.ini"},
    {"InstalledMissingFallsBack", true, "0", false, true, "D:\\qz32.ini"},
    {"NothingAnywhere", true, "1", false, false, "qz32.ini"},
};

INSTANTIATE_TEST_SUITE_P(Order, IniSearchTest, ::testing::ValuesIn(kSearch),
                         [](const auto& info) { return std::string(info.param.name); });

// A shared file that WIN.INI names but that does not exist is no error; the search goes on to the
// program directory.
TEST_F(SettingsFixture, SharedFileNamedButMissing) {
    WriteHomeFile("win.ini", "[mmapp]\npath=C:\\nowhere\\mm.ini\n");
    WriteHomeFile("qz32.ini", "[Directory]\n");
    VQCString path;
    VQGetIniFilePath(path);
    EXPECT_STREQ(path.GetText(), "D:\\qz32.ini");
}

TEST_F(SettingsFixture, DefaultsWithoutAnIniFile) {
    VQReadSettings();
    EXPECT_EQ(GetNetWork(), 0);
    // Without a Data key the data path is the root of the program's own drive, with its backslash
    // trimmed.
    EXPECT_STREQ(GetDataPath().GetText(), "D:");
    EXPECT_EQ(GetMinimumkRAM(), 2500);
    EXPECT_EQ(GetMunge(), 0);
    EXPECT_EQ(GetMungedSprites(), 0);
    EXPECT_EQ(GetVolumeLabel().GetLength(), 0);
    EXPECT_EQ(GetCountry().GetLength(), 0);
}

struct DataCase {
    const char* value;
    const char* expected;
};

class DataPathTest : public SettingsFixture, public ::testing::WithParamInterface<DataCase> {};

TEST_P(DataPathTest, CompletesAndTrimsTheDataPath) {
    WriteHomeFile("qz32.ini", std::string("[Directory]\nData=") + GetParam().value + "\n");
    testing::internal::CaptureStderr();
    VQReadSettings();
    const std::string err = testing::internal::GetCapturedStderr();
    // GetText may return null for an empty string, and building a std::string from null is
    // undefined.
    EXPECT_EQ(std::string(GetDataPath().GetText() ? GetDataPath().GetText() : ""), GetParam().expected);
    // Checks both directions: a refused path must be reported, and an accepted one must not be.
    EXPECT_EQ(err.find("it is not used") != std::string::npos, *GetParam().expected == '\0') << err;
}

const DataCase kData[] = {
    {"\\TITLE\\DATA\\", "D:\\TITLE\\DATA"},
    {"\\TITLE\\DATA", "D:\\TITLE\\DATA"},
    {"E:\\", "E:"},
    {"C:\\Title\\Data", "C:\\Title\\Data"},
    {"", "D:"},
    // Code-page text stands; a value saved in UTF-8 means its characters.
    {"C:\\Caf\xE9", "C:\\Caf\xE9"},
    {"C:\\Caf\xC3\xA9", "C:\\Caf\xE9"},
    // Characters the code page lacks, and characters that stand for lost ones, are refused: the
    // data path is then not set.
    {"/srv/\xE6\x97\xA5\xE6\x9C\xAC", ""},
    {"C:\\??", ""},
};

// There is no name generator here, so the cases go by their index, and a row inserted in the
// middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Values, DataPathTest, ::testing::ValuesIn(kData));

TEST_F(SettingsFixture, ReadsEveryKeyOfTheSection) {
    WriteHomeFile("qz32.ini",
                  "[Directory]\nNetWork=1\nCountry=gr\nMunge=1\nMungedSprites=1\nCanMunge=1\n"
                  "MungeListPath=C:\\BUILD\\\nDisplay Hotspot=1\nForce Screen Paint=1\nMinimumkRAM=4000\n"
                  "VolumeLabel=VQOMRAT\n");
    VQReadSettings();
    EXPECT_EQ(GetNetWork(), 1);
    EXPECT_STREQ(GetCountry().GetText(), "gr");
    EXPECT_STREQ(VQGetCountrySetting().GetText(), "gr");
    EXPECT_EQ(GetMunge(), 1);
    EXPECT_EQ(GetMungedSprites(), 1);
    EXPECT_EQ(GetCanMunge(), 1);
    // Unlike Data, this path keeps its trailing backslash.
    EXPECT_STREQ(GetMungeListPath().GetText(), "C:\\BUILD\\");
    EXPECT_EQ(GetDisplayHotspot(), 1);
    EXPECT_EQ(GetForceScreenPaint(), 1);
    EXPECT_EQ(GetMinimumkRAM(), 4000);
    EXPECT_STREQ(GetVolumeLabel().GetText(), "VQOMRAT");
}

TEST_F(SettingsFixture, MungeListPathOnlyWithCanMunge) {
    // The path is given but must be ignored, because CanMunge is 0.
    WriteHomeFile("qz32.ini", "[Directory]\nCanMunge=0\nMungeListPath=C:\\BUILD\n");
    VQReadSettings();
    EXPECT_EQ(GetMungeListPath().GetLength(), 0);
}

TEST_F(SettingsFixture, LongValuesAreCutTo511Characters) {
    WriteHomeFile("qz32.ini", "[Directory]\nVolumeLabel=" + std::string(700, 'x') + "\n");
    VQReadSettings();
    EXPECT_EQ(GetVolumeLabel().GetLength(), 511);
}

TEST_F(SettingsFixture, WriteDataPathStoresItWithoutTheBackslash) {
    WriteHomeFile("qz32.ini", "[Directory]\nData=C:\\OLD\nNetWork=1\n");
    std::string seen;
    // The observer holds a reference to the local `seen`, so it has to be cleared before the test
    // returns; a later write would otherwise touch a dead string.
    VQSetDataPathObserver([&](const char* path) { seen = path; });
    VQWriteDataPath("C:\\NEW\\");
    VQSetDataPathObserver(nullptr);
    EXPECT_STREQ(GetDataPath().GetText(), "C:\\NEW");
    EXPECT_EQ(seen, "C:\\NEW");
    // Drops the values in memory, so the path checked next can only come from the file.
    VQResetSettings();
    VQReadSettings();
    EXPECT_STREQ(GetDataPath().GetText(), "C:\\NEW");
    EXPECT_EQ(GetNetWork(), 1);  // the other keys stay
}

TEST_F(SettingsFixture, WriteDataPathRefusesAPathWithLostCharacters) {
    WriteHomeFile("qz32.ini", "[Directory]\nData=C:\\OLD\nNetWork=1\n");
    VQReadSettings();
    testing::internal::CaptureStderr();
    // The refusal comes before anything changes: both the path in memory and the bytes of the file
    // stay as they were.
    EXPECT_FALSE(VQWriteDataPath("C:\\??"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("it is not saved"), std::string::npos);
    EXPECT_STREQ(GetDataPath().GetText(), "C:\\OLD");
    EXPECT_EQ(ReadHomeFile("qz32.ini"), "[Directory]\nData=C:\\OLD\nNetWork=1\n");
}

TEST_F(SettingsFixture, AFailedWriteOfTheDataPathIsReported) {
    WriteHomeFile("qz32.ini", "[Directory]\nData=C:\\OLD\n");
    // The program directory on a CD-ROM: its settings cannot be written.
    std::vector<win::Volume> volumes = win::VolumeTable::Get().Volumes();
    // Only the type of D: changes, in a copy of the table that is then set again; the letters and
    // roots stay, so qz32.ini is still found and read.
    for (win::Volume& v : volumes)
        if (v.letter == 'D') v.type = win::DRIVE_CDROM;
    win::VolumeTable::Get().SetVolumes(volumes, 'C');
    testing::internal::CaptureStderr();
    EXPECT_TRUE(VQWriteDataPath("C:\\NEW"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot save Data=C:\\NEW in "), std::string::npos);
    EXPECT_STREQ(GetDataPath().GetText(), "C:\\NEW") << "it holds for this run";
}

TEST_F(SettingsFixture, DirectoryIntegersOnDemand) {
    WriteHomeFile("qz32.ini", "[Directory]\nUncompressedDibs=1\n");
    // The key is chosen by number here, and 1268 reads UncompressedDibs; the second argument is
    // the default for a missing key.
    EXPECT_EQ(VQGetDirectoryInt(1268, 7), 1);
    EXPECT_EQ(VQGetDirectoryIntByName("Missing", 7), 7);
    // The file is looked for anew on every call.
    WriteHomeFile("qz32.ini", "[Directory]\nUncompressedDibs=3\n");
    EXPECT_EQ(VQGetDirectoryInt(1268, 7), 3);
}

TEST(TrimBackslashTest, RemovesOneTrailingBackslash) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"C:\\", "C:"}, {"\\", "\\"}, {"ab\\", "ab"}, {"a\\\\", "a\\"}, {"", ""}, {"abc", "abc"}};
    // A lone backslash stays, and of two trailing ones only the last goes.
    for (const auto& c : cases) {
        VQCString text(c.in);
        VQTrimBackslash(text);
        EXPECT_STREQ(text.GetText() != nullptr ? text.GetText() : "", c.out) << c.in;
    }
}

}  // namespace
