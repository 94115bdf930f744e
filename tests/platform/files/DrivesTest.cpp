/*
 * Checks drive types, labels and network names, the current drive and folders, and the splitting
 * and joining of DOS paths. The drive tests run on the fixture's C:, D: and N: volumes and use
 * VolumeTable to make D: not ready for one access or until further notice. The folder test also
 * compares the process's own working directory before and after, because the DOS folders are kept
 * apart from it. The path test is pure string work and needs no volumes.
 */
#include "FilesFixture.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "platform/files/Files.h"

using namespace win;

class DrivesTest : public FilesFixture {};

TEST_F(DrivesTest, TypesLabelsAndConnections) {
    EXPECT_EQ(GetDriveTypeA("C:\\"), DRIVE_FIXED);
    EXPECT_EQ(GetDriveTypeA("d:"), DRIVE_CDROM);
    EXPECT_EQ(GetDriveTypeA("N:\\"), DRIVE_REMOTE);
    EXPECT_EQ(GetDriveTypeA("\\\\server\\share\\"), DRIVE_REMOTE);
    EXPECT_EQ(GetDriveTypeA("Q:\\"), DRIVE_NO_ROOT_DIR);
    // A null root stands for the current drive, which the fixture sets to C:.
    EXPECT_EQ(GetDriveTypeA(nullptr), DRIVE_FIXED);
    // One bit for each letter, counted from A at bit 0: C is bit 2, D bit 3 and N bit 13, together
    // 0x200C.
    EXPECT_EQ(GetLogicalDrives(), (1u << 2) | (1u << 3) | (1u << 13));

    char label[256];
    ASSERT_TRUE(GetVolumeInformationA("D:\\*.*", label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_STREQ(label, "VQOMRAT");
    EXPECT_FALSE(GetVolumeInformationA("Q:\\", label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

    char remote[64];
    DWORD len = sizeof remote;
    EXPECT_EQ(WNetGetConnectionA("N:", remote, &len), ERROR_SUCCESS);
    EXPECT_STREQ(remote, "\\\\server\\share");
    len = 4;
    EXPECT_EQ(WNetGetConnectionA("N:", remote, &len), ERROR_MORE_DATA);
    // On ERROR_MORE_DATA the length becomes the size needed: 14 characters and the terminator, 15.
    EXPECT_EQ(len, std::strlen("\\\\server\\share") + 1);
    len = sizeof remote;
    EXPECT_EQ(WNetGetConnectionA("C:", remote, &len), ERROR_NOT_CONNECTED);
}

TEST_F(DrivesTest, LabelReadFailsWhileNotReadyThenSucceeds) {
    // The count of 1 makes a single access fail, so the second call below finds the disc again.
    VolumeTable::Get().SetState('D', VolumeState::NotReady, 1);
    char label[256];
    EXPECT_FALSE(GetVolumeInformationA("D:\\", label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(GetLastError(), CDSTATE_NOT_READY);
    EXPECT_TRUE(GetVolumeInformationA("D:\\", label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_STREQ(label, "VQOMRAT");
    char tiny[4];
    EXPECT_TRUE(GetVolumeInformationA("D:\\", tiny, sizeof tiny, nullptr, nullptr, nullptr, nullptr, 0));
    // A short label buffer truncates and still succeeds: 4 bytes hold three letters and the
    // terminator.
    EXPECT_STREQ(tiny, "VQO");
}

TEST_F(DrivesTest, CurrentDriveAndFoldersAreLayerState) {
    char processCwd[4096];
    ASSERT_NE(::getcwd(processCwd, sizeof processCwd), nullptr);

    // Drive numbers start at 1 for A:, so C: is 3 and D: is 4, one more than the bit positions of
    // GetLogicalDrives.
    EXPECT_EQ(_getdrive(), 3);
    EXPECT_EQ(_chdir("\\title\\DATA"), 0);
    char buf[260];
    EXPECT_STREQ(_getcwd(buf, sizeof buf), "C:\\Title\\Data");  // as the disk spells it
    EXPECT_EQ(_chdir(".."), 0);
    EXPECT_STREQ(_getcwd(buf, sizeof buf), "C:\\Title");
    EXPECT_EQ(_chdir("nothere"), -1);
    EXPECT_STREQ(_getcwd(buf, sizeof buf), "C:\\Title");

    EXPECT_EQ(_chdrive(4), 0);
    EXPECT_EQ(_getdrive(), 4);
    EXPECT_STREQ(_getcwd(buf, sizeof buf), "D:\\");
    EXPECT_STREQ(_getdcwd(3, buf, sizeof buf), "C:\\Title");  // each drive keeps its own folder
    EXPECT_EQ(_chdir("C:\\Title\\Data"), 0);                   // a drive letter switches drives
    EXPECT_EQ(_getdrive(), 3);

    EXPECT_EQ(_chdrive(17), -1);   // no Q:
    EXPECT_EQ(_chdrive(0), -1);
    VolumeTable::Get().SetState('D', VolumeState::NotReady, -1);
    EXPECT_EQ(_chdrive(4), -1);     // listed, but cannot be chosen without a disc
    EXPECT_EQ(_getdrive(), 3);

    // C:\Title\Data needs 14 bytes with its terminator, so a 5-byte buffer is refused and not
    // filled in part.
    EXPECT_EQ(_getcwd(buf, 5), nullptr);
    // With a null buffer the result is allocated for the caller, who must release it with free.
    char* owned = _getcwd(nullptr, 0);
    ASSERT_NE(owned, nullptr);
    EXPECT_STREQ(owned, "C:\\Title\\Data");
    std::free(owned);

    char after[4096];
    ASSERT_NE(::getcwd(after, sizeof after), nullptr);
    EXPECT_STREQ(after, processCwd);
}

TEST(PathSplit, SplitAndJoin) {
    struct Case {
        const char* path;
        const char* drive;
        const char* dir;
        const char* fname;
        const char* ext;
    };
    // The folder part keeps its closing separator and the extension keeps its dot. Only the last
    // dot of the file name counts, so y.tar.gz splits into y.tar and .gz, while the dot in the
    // folder a.b leaves c without an extension.
    const Case cases[] = {
        {"D:\\TITLE\\DATA\\MAP.GIF", "D:", "\\TITLE\\DATA\\", "MAP", ".GIF"},
        {"\\TITLE\\DATA\\", "", "\\TITLE\\DATA\\", "", ""},
        {"file", "", "", "file", ""},
        {"C:", "C:", "", "", ""},
        {"a.b\\c", "", "a.b\\", "c", ""},
        {"x/y.tar.gz", "", "x/", "y.tar", ".gz"},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        char drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
        _splitpath(c.path, drive, dir, fname, ext);
        EXPECT_STREQ(drive, c.drive) << c.path;
        EXPECT_STREQ(dir, c.dir) << c.path;
        EXPECT_STREQ(fname, c.fname) << c.path;
        EXPECT_STREQ(ext, c.ext) << c.path;
    }
    char out[_MAX_PATH];
    // A missing colon, closing backslash or extension dot is added; the third call below shows
    // that those already present are not doubled.
    _makepath(out, "D", "\\TITLE\\DATA", nullptr, nullptr);
    EXPECT_STREQ(out, "D:\\TITLE\\DATA\\");
    _makepath(out, "", "", "NAME", "EXT");
    EXPECT_STREQ(out, "NAME.EXT");
    _makepath(out, "c:", "\\x\\", "y", ".z");
    EXPECT_STREQ(out, "c:\\x\\y.z");
    std::string longDir(400, 'd');
    _makepath(out, "C", longDir.c_str(), "f", "e");
    // The 400-character folder cannot fit, so the result is cut to leave room for the terminator.
    EXPECT_EQ(std::strlen(out), static_cast<std::size_t>(_MAX_PATH - 1));

    char title[16];
    EXPECT_EQ(GetFileTitleA("C:\\Program Files\\Browse\\NETSCAPE.EXE", title, sizeof title), 0);
    EXPECT_STREQ(title, "NETSCAPE.EXE");
    EXPECT_EQ(GetFileTitleA("/usr/bin/web-browser", title, sizeof title), 0);
    EXPECT_STREQ(title, "web-browser");
    // Too small a buffer returns the size needed: 16 characters and the terminator.
    EXPECT_EQ(GetFileTitleA("C:\\a\\verylongname.exe", title, 5), 17);
    // A path that ends in a separator, or a name with a wildcard, has no title and gives -1.
    EXPECT_EQ(GetFileTitleA("C:\\dir\\", title, sizeof title), -1);
    EXPECT_EQ(GetFileTitleA("*.exe", title, sizeof title), -1);
}
