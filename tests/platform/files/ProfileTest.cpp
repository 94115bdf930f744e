/*
 * Exercises the INI profile calls against real files, from lookups and list results to edits,
 * refusals and the choice of file. Most tests write a file with exact bytes, call the API with a
 * DOS path, and then compare either the returned text or the whole file, so that changes to
 * neighbouring lines are caught. Names without a folder are expected in the Windows folder
 * instead. The last test drives the parsed document directly, with no file involved, to pin down
 * where new lines go and how odd headers are read.
 */
#include "FilesFixture.h"

#include <cstring>

#include "platform/files/Files.h"
#include "platform/files/IniDocument.h"
#include "platform/files/Profile.h"

using namespace win;

class ProfileTest : public FilesFixture {
protected:
    // Reads one value and also checks that the returned count leaves out the terminator. The
    // default "DEF" lets a caller tell a missing key from an empty value. Expected values must
    // stay below 127 characters, or the buffer would cut them.
    std::string Str(const char* section, const char* key, const char* def = "DEF", const char* file = "C:\\TITLE\\QZ32.INI") {
        char buf[128];
        DWORD n = GetPrivateProfileStringA(section, key, def, buf, sizeof buf, file);
        EXPECT_EQ(n, std::strlen(buf));
        return buf;
    }
    // Splits a list of strings that each end in a zero byte. The count n covers those terminators
    // but not the extra zero closing the list: for "k1" and "k2" n is 6, and i goes 0, 3, 6.
    static std::vector<std::string> List(const char* buf, DWORD n) {
        std::vector<std::string> out;
        for (DWORD i = 0; i < n;) {
            std::string s(buf + i);
            out.push_back(s);
            i += static_cast<DWORD>(s.size()) + 1;
        }
        return out;
    }
};

TEST_F(ProfileTest, ReadSemantics) {
    Write(C("Title/qz32.ini"),
          "; settings\r\n"
          "orphan=before any section\r\n"
          "[Directory]\r\n"
          "  Data =  \\TITLE\\DATA  \r\n"
          "NetWork=1\r\n"
          "data=second\r\n"
          "Quoted=\"  spaced  \"\r\n"
          "Empty=\r\n"
          "Number=42abc\r\n"
          "Negative=-7\r\n"
          "Text=abc\r\n"
          ";Data=commented\r\n"
          "[ directory ]\r\n"
          "Extra=from the second copy\r\n"
          "[Other]\r\n"
          "Key=Value\r\n");
    struct Case {
        const char* section;
        const char* key;
        const char* expect;
    };
    const Case cases[] = {
        {"Directory", "Data", "\\TITLE\\DATA"},   // trimmed, first match wins
        {"DIRECTORY", "DATA", "\\TITLE\\DATA"},   // no regard to case
        {"Directory", "Quoted", "  spaced  "},    // quotes keep inner blanks
        {"Directory", "Empty", ""},               // present but empty: not the default
        {"Directory", "Extra", "DEF"},            // only the first section of a name counts
        {"Directory", "Missing", "DEF"},
        {"Nowhere", "Data", "DEF"},
        {"Other", "key", "Value"},
        {"Directory", "orphan", "DEF"},
    };
    for (const Case& c : cases) EXPECT_EQ(Str(c.section, c.key), c.expect) << c.section << "/" << c.key;

    const char* ini = "C:\\TITLE\\QZ32.INI";
    EXPECT_EQ(GetPrivateProfileIntA("Directory", "NetWork", 5, ini), 1u);
    // Reading stops at the first character that is not a digit, so "42abc" counts as 42.
    EXPECT_EQ(GetPrivateProfileIntA("Directory", "Number", 5, ini), 42u);
    // The result type is unsigned, so a negative number has to be cast back.
    EXPECT_EQ(static_cast<int>(GetPrivateProfileIntA("Directory", "Negative", 5, ini)), -7);
    // Text without digits counts as 0, while an empty value, in the next check, gives the default.
    EXPECT_EQ(GetPrivateProfileIntA("Directory", "Text", 5, ini), 0u);
    EXPECT_EQ(GetPrivateProfileIntA("Directory", "Empty", 5, ini), 5u);
    EXPECT_EQ(GetPrivateProfileIntA("Directory", "MinimumkRAM", 2500, ini), 2500u);
    EXPECT_EQ(GetPrivateProfileIntA("Directory", "MinimumkRAM", 2500, "C:\\NO\\SUCH.INI"), 2500u);
    EXPECT_EQ(Str("Directory", "Data", "default  ", "C:\\NO\\SUCH.INI"), "default");  // default's blanks go
    // A null default behaves like an empty string.
    EXPECT_EQ(Str("Directory", "Data", nullptr, "C:\\NO\\SUCH.INI"), "");
}

TEST_F(ProfileTest, TruncationAndLists) {
    Write(C("Title/qz32.ini"), "[A]\nk1=0123456789\nk2=x\n[B]\n[a]\nk3=y\n");
    const char* ini = "C:\\TITLE\\QZ32.INI";
    char buf[8];
    // Eight bytes hold seven characters and the terminator; the count is the size less one, which
    // is how a caller notices the cut.
    EXPECT_EQ(GetPrivateProfileStringA("A", "k1", "", buf, sizeof buf, ini), 7u);
    EXPECT_STREQ(buf, "0123456");
    EXPECT_EQ(GetPrivateProfileStringA("A", "k1", "", buf, 0, ini), 0u);

    char big[64];
    // With no section given the section names are listed; the second header "[a]" differs just in
    // case and is not listed again.
    DWORD n = GetPrivateProfileStringA(nullptr, nullptr, "", big, sizeof big, ini);
    EXPECT_EQ(List(big, n), (std::vector<std::string>{"A", "B"}));
    // Keys come from the first section of the name, so k3 under the second "[a]" is absent.
    n = GetPrivateProfileStringA("a", nullptr, "", big, sizeof big, ini);
    EXPECT_EQ(List(big, n), (std::vector<std::string>{"k1", "k2"}));
    EXPECT_EQ(big[n], '\0');
    // The full list needs 7 bytes. In 5 bytes, 3 are kept ("k1" and its zero), followed by the two
    // zeros that end a list.
    n = GetPrivateProfileStringA("A", nullptr, "", buf, 5, ini);  // does not fit: size - 2
    EXPECT_EQ(n, 3u);
    EXPECT_EQ(std::memcmp(buf, "k1\0\0\0", 5), 0);
    n = GetPrivateProfileSectionA("A", big, sizeof big, ini);
    EXPECT_EQ(List(big, n), (std::vector<std::string>{"k1=0123456789", "k2=x"}));
    // A section that does not exist gives an empty list: count 0 and a zero byte in the buffer.
    n = GetPrivateProfileStringA("Nowhere", nullptr, "", big, sizeof big, ini);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(big[0], '\0');
}

TEST_F(ProfileTest, WritesKeepEveryOtherLine) {
    const std::string before =
        "; The title's settings\r\n"
        "[Directory]\r\n"
        "Data=C:\\OLD\r\n"
        "; keep this comment\r\n"
        "NetWork=0\r\n"
        "\r\n"
        "[Toggles]\r\n"
        "Sound=1\r\n";
    Write(C("Title/qz32.ini"), before);
    const char* ini = "C:\\title\\qz32.ini";
    // Replacing a value keeps the key as the file spells it, "Data", and not as the caller wrote
    // it.
    EXPECT_TRUE(WritePrivateProfileStringA("directory", "DATA", "D:\\TITLE", ini));
    // A new key goes after the last line of its section that is not blank, so the empty line
    // before the next header stays where it was.
    EXPECT_TRUE(WritePrivateProfileStringA("Directory", "VolumeLabel", "VQOMRAT", ini));
    EXPECT_TRUE(WritePrivateProfileStringA("New", "Key", "v", ini));
    EXPECT_EQ(Read(C("Title/qz32.ini")),
              "; The title's settings\r\n"
              "[Directory]\r\n"
              "Data=D:\\TITLE\r\n"
              "; keep this comment\r\n"
              "NetWork=0\r\n"
              "VolumeLabel=VQOMRAT\r\n"
              "\r\n"
              "[Toggles]\r\n"
              "Sound=1\r\n"
              "\r\n"
              "[New]\r\n"
              "Key=v\r\n");
    EXPECT_TRUE(WritePrivateProfileStringA("Directory", "NetWork", nullptr, ini));  // delete a key
    EXPECT_EQ(Str("Directory", "NetWork", "gone", ini), "gone");
    EXPECT_TRUE(WritePrivateProfileStringA("Toggles", nullptr, nullptr, ini));      // delete a section
    EXPECT_EQ(Str("Toggles", "Sound", "gone", ini), "gone");
    EXPECT_EQ(Str("Directory", "VolumeLabel", "", ini), "VQOMRAT");
    EXPECT_TRUE(WritePrivateProfileStringA(nullptr, nullptr, nullptr, ini));       // flush
    // No temporary files are left behind.
    int files = 0;
    for (auto& e : fs::directory_iterator(C("Title"))) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST_F(ProfileTest, UnsafeWritesAreRefusedAndLeaveTheFile) {
    Write(C("Title/qz32.ini"), "[Directory]\nData=x\n");
    const char* ini = "C:\\TITLE\\QZ32.INI";
    // Written as it stands, this value would add a section of its own to the file.
    EXPECT_FALSE(WritePrivateProfileStringA("Directory", "Data", "y\r\n[Evil]\r\nk=v", ini));
    // An equals sign in a key would move the split between key and value at the next read, and a
    // closing bracket in a section name would end the header early.
    EXPECT_FALSE(WritePrivateProfileStringA("Directory", "a=b", "v", ini));
    EXPECT_FALSE(WritePrivateProfileStringA("Dir]ectory", "a", "v", ini));
    EXPECT_FALSE(WritePrivateProfileStringA("Directory", "", "v", ini));
    // Reflects the last refusal, that of the empty key.
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // Still LF line ends: a refused write does not even normalise the file.
    EXPECT_EQ(Read(C("Title/qz32.ini")), "[Directory]\nData=x\n");
    Write(D("RO.INI"), "[A]\nk=1\n");
    EXPECT_FALSE(WritePrivateProfileStringA("A", "k", "2", "D:\\RO.INI"));
    EXPECT_EQ(Read(D("RO.INI")), "[A]\nk=1\n");
}

TEST_F(ProfileTest, BareNamesLiveInTheWindowsFolder) {
    EXPECT_TRUE(WriteProfileStringA("mmapp", "path", "C:\\SHARED\\MMAPP.INI"));
    EXPECT_EQ(Read(m_root / "windows" / "win.ini"), "[mmapp]\r\npath=C:\\SHARED\\MMAPP.INI\r\n");
    char buf[64];
    // The path has 19 characters, and the terminator is not counted.
    EXPECT_EQ(GetProfileStringA("MMAPP", "PATH", "", buf, sizeof buf), 19u);
    EXPECT_STREQ(buf, "C:\\SHARED\\MMAPP.INI");
    EXPECT_EQ(GetProfileIntA("intl", "iDate", 1), 1u);
    // "WIN.INI" by its bare name is the same file, found without regard to case.
    EXPECT_EQ(GetPrivateProfileStringA("mmapp", "path", "", buf, sizeof buf, "WIN.INI"), 19u);
    EXPECT_TRUE(WritePrivateProfileStringA("Testing", "t", "1", "Testing.ini"));
    EXPECT_TRUE(fs::exists(m_root / "windows" / "Testing.ini"));
    // The result carries the name as it is on disk, not as it was asked for.
    EXPECT_EQ(ProfileHostPath("testing.INI"), (m_root / "windows" / "Testing.ini").string());
}

TEST_F(ProfileTest, NewFileAndMissingFileDeletes) {
    const char* ini = "C:\\TITLE\\FRESH.INI";
    EXPECT_TRUE(WritePrivateProfileStringA("A", "k", nullptr, ini));
    EXPECT_FALSE(fs::exists(C("Title/FRESH.INI")));  // deleting from nothing writes nothing
    EXPECT_TRUE(WritePrivateProfileStringA("A", "k", "v", ini));
    EXPECT_EQ(Read(C("Title/FRESH.INI")), "[A]\r\nk=v\r\n");
    // A missing file is created, a missing folder is not.
    EXPECT_FALSE(WritePrivateProfileStringA("A", "k", "v", "C:\\NODIR\\X.INI"));
}

TEST(IniDocument, KeepsLineEndingsAndAFileWithoutFinalNewline) {
    IniDocument doc = IniDocument::Parse("[s]\nk=v");
    // The last line has no line end, so one must be added before the new key; otherwise the text
    // would read "k=vk2=w".
    ASSERT_TRUE(doc.Set("s", "k2", "w"));
    EXPECT_EQ(doc.Serialize(), "[s]\nk=v\nk2=w\n");
    IniDocument crlf = IniDocument::Parse("[s]\r\n\r\nk=v\r\n\r\n\r\n[t]\r\n");
    // Blank lines inside the section do not end it: the key lands after "k=v" and before the blank
    // lines that precede "[t]".
    ASSERT_TRUE(crlf.Set("S", "n", "1"));
    EXPECT_EQ(crlf.Serialize(), "[s]\r\n\r\nk=v\r\nn=1\r\n\r\n\r\n[t]\r\n");
    IniDocument odd = IniDocument::Parse("[unterminated\nk=v\n[]\nx=y\n");
    // A header without its bracket takes the rest of the line as the name, and "[]" opens a
    // section whose name is empty.
    EXPECT_EQ(odd.Get("unterminated", "k").value_or(""), "v");
    EXPECT_EQ(odd.Get("", "x").value_or(""), "y");
}
