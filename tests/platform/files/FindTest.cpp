/*
 * Checks file searches over real folders and, separately, the wildcard matcher behind DOS
 * patterns. A helper runs a search from first entry to close and returns the names in the order
 * delivered, so the tests fix the sort order as well as the matching rules. Other tests look at
 * the attributes and size of an entry, and at the errors for missing files, missing folders,
 * drives that are not ready and unknown handles.
 */
#include "FilesFixture.h"

#include <cerrno>
#include <set>

#include "platform/files/Files.h"
#include "platform/files/Wildcard.h"

using namespace win;

class FindTest : public FilesFixture {
protected:
    // _findfirst already delivers an entry, so the loop stores a name before it advances. A search
    // without a match returns -1 and leaves no handle to close.
    std::vector<std::string> Names(const char* pattern) {
        std::vector<std::string> names;
        _finddata_t fd;
        std::intptr_t h = _findfirst(pattern, &fd);
        if (h == -1) return names;
        do names.emplace_back(fd.name); while (_findnext(h, &fd) == 0);
        EXPECT_EQ(_findclose(h), 0);
        return names;
    }
};

TEST_F(FindTest, WildcardsIgnoreCase) {
    for (const char* n : {"Map.GIF", "map2.gif", "Notes.TXT", "README", "a.b.c"}) Write(C(std::string("Title/Data/") + n), "x");
    using V = std::vector<std::string>;
    EXPECT_EQ(Names("C:\\TITLE\\DATA\\*.gif"), (V{"Map.GIF", "map2.gif"}));
    // The question mark needs exactly one character here, so Map.GIF does not match.
    EXPECT_EQ(Names("c:\\title\\data\\MAP?.GIF"), (V{"map2.gif"}));
    // Names come in byte order, capitals before small letters: README stands before a.b.c, and
    // Map.GIF far from map2.gif.
    EXPECT_EQ(Names("C:\\Title\\Data\\*.*"), (V{".", "..", "Map.GIF", "Notes.TXT", "README", "a.b.c", "map2.gif"}));
    EXPECT_EQ(Names("C:\\Title\\Data\\readme.*"), (V{"README"}));
    // A closing dot asks for names without an extension, and "." and ".." count as such.
    EXPECT_EQ(Names("C:\\Title\\Data\\*."), (V{".", "..", "README"}));
    EXPECT_EQ(Names("C:\\Title\\Data\\notes.txt"), (V{"Notes.TXT"}));
    EXPECT_EQ(Names("C:\\Title\\Data\\*.c"), (V{"a.b.c"}));
    EXPECT_EQ(Names("C:\\*"), (V{"Title"}));  // no "." or ".." at a root
}

TEST_F(FindTest, EntriesCarryAttributesAndSize) {
    Write(C("Title/file.dat"), "12345");
    _finddata_t fd;
    std::intptr_t h = _findfirst("C:\\TITLE\\FILE.DAT", &fd);
    ASSERT_NE(h, -1);
    EXPECT_EQ(fd.size, 5u);
    EXPECT_EQ(fd.attrib & _A_SUBDIR, 0u);
    EXPECT_GT(fd.time_write, 0);
    EXPECT_EQ(_findnext(h, &fd), -1);
    EXPECT_EQ(errno, ENOENT);
    _findclose(h);
    h = _findfirst("C:\\TITLE", &fd);
    ASSERT_NE(h, -1);
    EXPECT_NE(fd.attrib & _A_SUBDIR, 0u);
    _findclose(h);
    Write(D("PICS/x.bmp"), "x");
    h = _findfirst("D:\\PICS\\X.BMP", &fd);
    ASSERT_NE(h, -1);
    // The file on the host is writable; the read-only attribute comes from the CD-ROM volume.
    EXPECT_NE(fd.attrib & _A_RDONLY, 0u);
    _findclose(h);
}

TEST_F(FindTest, FailuresSetErrno) {
    _finddata_t fd;
    errno = 0;
    EXPECT_EQ(_findfirst("C:\\TITLE\\*.none", &fd), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(_findfirst("C:\\NOFOLDER\\*.*", &fd), -1);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    // Nothing follows the last backslash, so there is no name to search for.
    EXPECT_EQ(_findfirst("C:\\TITLE\\", &fd), -1);
    VolumeTable::Get().SetState('D', VolumeState::NotReady, -1);
    EXPECT_EQ(_findfirst("D:\\*.*", &fd), -1);
    EXPECT_EQ(GetLastError(), CDSTATE_NOT_READY);
    EXPECT_EQ(_findnext(12345, &fd), -1);
    EXPECT_EQ(_findclose(12345), -1);
    EXPECT_EQ(_findfirst(nullptr, &fd), -1);
}

TEST(Wildcard, MatchTable) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    // The bytes C9 and E9 are the capital and small e-acute of Windows-1252, so ignoring case must
    // reach beyond ASCII. The "*." row refuses a.b because of its extension, while "name.*"
    // accepts a name with none.
    const Case cases[] = {
        {"*", "anything", true},       {"*.*", "noext", true},         {"*.ani", "FLY.ANI", true},
        {"*.ani", "fly.anix", false},  {"?", "ab", false},             {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false},    {"*x", "", false},              {"", "", true},
        {"\xC9T\xC9.*", "\xE9t\xE9.txt", true},                         {"*.", "a.b", false},
        {"**", "x", true},             {"a?c", "ABC", true},           {"name.*", "NAME", true},
    };
    for (const Case& c : cases) EXPECT_EQ(DosWildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
    // A long pattern of stars against a long name ends quickly (no exponential back-tracking).
    EXPECT_FALSE(DosWildcardMatch(std::string(200, '*') + "b", std::string(5000, 'a')));
}
