/*
 * Checks OpenFile and the calls that work on its handles, then attributes, copying, moving,
 * deleting, folders and the temp and Windows paths. OpenFile reports its error code or the state
 * of the CD-ROM drive in OFSTRUCT, while the other calls are checked through their results and
 * GetLastError. VolumeTable makes D: fail for a set number of tries or until changed, and a count
 * of open handles shows whether a call left one behind.
 */
#include "FilesFixture.h"

#include <cstring>

#include "platform/files/FileHandles.h"
#include "platform/files/Files.h"

using namespace win;

class OpenFileTest : public FilesFixture {};

TEST_F(OpenFileTest, ErrorCodesByCase) {
    Write(C("Title/Data/Known.dat"), "0123456789");
    struct Case {
        const char* name;
        UINT style;
        WORD error;
    };
    // Code 2 means that only the last part of the path is missing, 3 that a folder or drive before
    // it is, and 5 that access is denied.
    const Case cases[] = {
        {"C:\\TITLE\\DATA\\KNOWN.DAT", OF_READ, 0},
        {"C:\\TITLE\\DATA\\MISSING.DAT", OF_READ, 2},
        {"C:\\TITLE\\MISSING\\X.DAT", OF_READ, 3},
        {"C:\\TITLE\\DATA\\MISSING.DAT", OF_EXIST, 2},
        {"C:\\TITLE\\DATA", OF_READ, 5},       // a folder is not a file
        {"Q:\\X.DAT", OF_READ, 3},
        {"D:\\PICS\\NEW.DAT", OF_CREATE, 5},    // CD-ROM drives are read-only
    };
    for (const Case& c : cases) {
        OFSTRUCT of;
        HFILE h = OpenFile(c.name, &of, c.style);
        EXPECT_EQ(of.nErrCode, c.error) << c.name;
        EXPECT_EQ(h == HFILE_ERROR, c.error != 0) << c.name;
        if (c.error) {
            EXPECT_EQ(GetLastError(), c.error) << c.name;
        }
        // OF_EXIST succeeds without leaving a handle open, so there is nothing to close in that
        // case. The count after the loop must be back at 0.
        if (h != HFILE_ERROR && !(c.style & OF_EXIST)) _lclose(h);
    }
    EXPECT_EQ(OpenFileHandleCount(), 0);
}

TEST_F(OpenFileTest, CdRomStatesAreReportedUntilTheDriveIsReady) {
    Write(D("PICS/Room.bmp"), "BM");
    struct Case {
        VolumeState state;
        WORD code;
    };
    const Case cases[] = {{VolumeState::NotReady, 101}, {VolumeState::EmsError, 102},
                          {VolumeState::NotIso, 103}, {VolumeState::DoorOpen, 104}};
    for (const Case& c : cases) {
        // The state holds for two failed opens and then clears by itself, so each round starts
        // with a drive that is ready again.
        VolumeTable::Get().SetState('D', c.state, 2);
        OFSTRUCT of;
        EXPECT_EQ(OpenFile("D:\\PICS\\ROOM.BMP", &of, OF_READ), HFILE_ERROR);
        EXPECT_EQ(of.nErrCode, c.code);
        EXPECT_EQ(OpenFile("D:\\PICS\\ROOM.BMP", &of, OF_READ), HFILE_ERROR);
        EXPECT_EQ(of.nErrCode, c.code);
        HFILE h = OpenFile("D:\\PICS\\ROOM.BMP", &of, OF_READ);  // third try: ready
        ASSERT_NE(h, HFILE_ERROR);
        EXPECT_EQ(of.nErrCode, 0);
        _lclose(h);
    }
    // A count of -1 has no end: five tries still fail, where the states above gave way at the
    // third.
    VolumeTable::Get().SetState('D', VolumeState::DoorOpen, -1);
    OFSTRUCT of;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(OpenFile("D:\\PICS\\ROOM.BMP", &of, OF_READ), HFILE_ERROR);
    EXPECT_EQ(of.nErrCode, 104);
}

TEST_F(OpenFileTest, ExistTestLeavesNoHandleAndGivesTheFullName) {
    Write(C("Title/Data/Known.dat"), "abc");
    ASSERT_EQ(_chdir("C:\\Title"), 0);
    OFSTRUCT of;
    HFILE h = OpenFile("data\\known.dat", &of, OF_EXIST);
    EXPECT_NE(h, HFILE_ERROR);
    EXPECT_EQ(of.nErrCode, 0);
    // The part typed by the caller keeps its own spelling, although the disk has Data and
    // Known.dat; only the current folder is put in front.
    EXPECT_STREQ(of.szPathName, "C:\\Title\\data\\known.dat");
    EXPECT_EQ(OpenFileHandleCount(), 0);
    EXPECT_EQ(_lclose(h), HFILE_ERROR);  // nothing was left open
    OFSTRUCT parsed;
    // OF_PARSE only builds the full name, so it succeeds although C:\x does not exist. The ".." is
    // taken from C:\Title.
    EXPECT_EQ(OpenFile("..\\x\\y.z", &parsed, OF_PARSE), 0);
    EXPECT_STREQ(parsed.szPathName, "C:\\x\\y.z");
}

TEST_F(OpenFileTest, CreateWriteSeekReadAndDelete) {
    OFSTRUCT of;
    HFILE h = OpenFile("C:\\TITLE\\new.bin", &of, OF_CREATE | OF_READWRITE);
    ASSERT_NE(h, HFILE_ERROR);
    EXPECT_EQ(_lwrite(h, "hello world", 11), 11u);
    // The last argument is the origin: 0 for the start, 1 for the current position, 2 for the end.
    // Offset 6 is the "w" of "world".
    EXPECT_EQ(_llseek(h, 6, 0), 6);
    char buf[16] = {};
    EXPECT_EQ(_lread(h, buf, sizeof buf), 5u);
    EXPECT_STREQ(buf, "world");
    // HFILE is a plain integer and HANDLE is as wide as a pointer, so the value is widened before
    // the cast.
    EXPECT_EQ(GetFileSize(reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(h)), nullptr), 11u);
    // The read left the position at 11, so going back 20 would land at -9.
    EXPECT_EQ(_llseek(h, -20, 1), HFILE_ERROR);
    EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
    EXPECT_EQ(_llseek(h, 0, 1), 11);  // a failed seek leaves the position alone
    // Three back from the end of 11 bytes is 8, which leaves "rld" to read.
    EXPECT_EQ(_llseek(h, -3, 2), 8);
    EXPECT_EQ(_hread(h, buf, 3), 3);
    // Only three bytes were read, and the "ld" of the earlier "world" still follows them in buf,
    // so the length is given.
    EXPECT_EQ(std::string(buf, 3), "rld");
    EXPECT_EQ(_lclose(h), 0);
    EXPECT_EQ(Read(C("Title/new.bin")), "hello world");
    EXPECT_NE(OpenFile("C:\\title\\NEW.BIN", &of, OF_DELETE), HFILE_ERROR);
    EXPECT_FALSE(fs::exists(C("Title/new.bin")));
    EXPECT_EQ(OpenFile("C:\\title\\NEW.BIN", &of, OF_EXIST), HFILE_ERROR);
    EXPECT_EQ(of.nErrCode, 2);
}

TEST_F(OpenFileTest, HandleCallsRefuseForeignDescriptors) {
    char buf[4];
    // Descriptors 0, 1 and 2 are open in the process but did not come from OpenFile. Without this
    // refusal, _lclose(1) would shut the test's own output.
    EXPECT_EQ(_lread(0, buf, 4), static_cast<UINT>(HFILE_ERROR));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(_lclose(1), HFILE_ERROR);  // stdout stays open
    EXPECT_EQ(_llseek(2, 0, 0), HFILE_ERROR);
    EXPECT_EQ(GetFileSize(HFILE(0), nullptr), INVALID_FILE_SIZE);
}

TEST_F(OpenFileTest, AttributesDeleteAndDirectories) {
    Write(C("Title/a.txt"), "a");
    EXPECT_EQ(GetFileAttributesA("C:\\TITLE") & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesA("C:\\TITLE\\A.TXT") & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_EQ(GetFileAttributesA("C:\\TITLE\\B.TXT"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    Write(D("ro.txt"), "r");
    // As with searches, the volume makes the file read-only, not its mode on the host.
    EXPECT_NE(GetFileAttributesA("D:\\RO.TXT") & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_FALSE(DeleteFileA("D:\\RO.TXT"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(fs::exists(D("ro.txt")));
    EXPECT_TRUE(CreateDirectoryA("C:\\TITLE\\Saves", nullptr));
    EXPECT_FALSE(CreateDirectoryA("C:\\title\\saves", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_TRUE(MoveFileA("C:\\TITLE\\A.TXT", "C:\\TITLE\\SAVES\\B.TXT"));
    EXPECT_EQ(Read(C("Title/Saves/B.TXT")), "a");
    EXPECT_TRUE(CopyFileA("C:\\TITLE\\SAVES\\B.TXT", "C:\\TITLE\\C.TXT", TRUE));
    // TRUE forbids replacing an existing target, so the same copy works once and then fails.
    EXPECT_FALSE(CopyFileA("C:\\TITLE\\SAVES\\B.TXT", "C:\\TITLE\\C.TXT", TRUE));
    // The folder has to be empty before RemoveDirectoryA can succeed, so its file goes first.
    EXPECT_TRUE(DeleteFileA("C:\\title\\saves\\b.txt"));
    EXPECT_TRUE(RemoveDirectoryA("C:\\TITLE\\SAVES"));
}

TEST_F(OpenFileTest, TempAndWindowsFolders) {
    char buf[MAX_PATH];
    DWORD n = GetTempPathA(sizeof buf, buf);
    ASSERT_GT(n, 0u);
    ASSERT_LT(n, sizeof buf);
    EXPECT_EQ(std::strlen(buf), n);
    char last = buf[n - 1];
    EXPECT_TRUE(last == '\\' || last == '/');
    // On success the length excludes the terminator; when the buffer is too short the result
    // includes it, hence n and then n + 1.
    EXPECT_EQ(GetTempPathA(2, buf), n + 1);  // too short: the size needed
    char name[MAX_PATH];
    GetTempPathA(sizeof name, name);
    std::string file = std::string(name) + "x.htm";
    OFSTRUCT of;
    HFILE h = OpenFile(file.c_str(), &of, OF_CREATE | OF_WRITE);
    // The default table may not hold /tmp; the POSIX form still works.
    EXPECT_NE(h, HFILE_ERROR) << file;
    if (h != HFILE_ERROR) _lclose(h);
    EXPECT_TRUE(DeleteFileA(file.c_str()));

    // The fixture's windows folder lies beside the roots of C:, D: and N:, not inside one of them.
    // Rooting C: at the scratch folder gives it a DOS path.
    std::vector<Volume> vols(1);
    vols[0].letter = 'C';
    vols[0].root = m_root.string();
    VolumeTable::Get().SetVolumes(vols, 'C');
    UINT w = GetWindowsDirectoryA(buf, sizeof buf);
    EXPECT_EQ(std::string(buf, w), "C:\\windows");
}
