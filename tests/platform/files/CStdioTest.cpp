/*
 * Checks the C file calls that take DOS paths: streams, low-level descriptors, and access, rename
 * and remove. The fixture supplies a writable C: and a read-only D:, and files are also read back
 * directly from disk to confirm what the calls did. Failures are checked through return values,
 * errno and GetLastError.
 */
#include "FilesFixture.h"

#include <cerrno>

#include "platform/files/CStdio.h"
#include "platform/files/Files.h"

using namespace win;

class CStdioTest : public FilesFixture {};

TEST_F(CStdioTest, OpenOnDosPathsAndChangeLength) {
    std::FILE* f = win::fopen("C:\\TITLE\\DATA\\USERS.DBF", "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("0123456789", f);
    std::fclose(f);
    // "rb+" does not create a file, so this open succeeds only if the lookup ignores case and
    // finds the file written above.
    f = win::fopen("c:\\title\\data\\users.dbf", "rb+");
    ASSERT_NE(f, nullptr);
    int fd = _fileno(f);
    EXPECT_EQ(_filelength(fd), 10);
    EXPECT_EQ(_chsize(fd, 4), 0);
    EXPECT_EQ(_filelength(fd), 4);
    EXPECT_EQ(_chsize(fd, 6), 0);  // grows with zeros
    EXPECT_EQ(_chsize(fd, -1), -1);
    std::fclose(f);
    // Ten bytes cut to 4 leave "0123", and growing to 6 adds two zeros. The explicit length keeps
    // the expected string from ending at the first zero.
    EXPECT_EQ(Read(C("Title/Data/USERS.DBF")), std::string("0123\0\0", 6));
}

TEST_F(CStdioTest, FailuresMapToWindowsCodes) {
    errno = 0;
    EXPECT_EQ(win::fopen("C:\\TITLE\\NONE.DBF", "rb"), nullptr);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // "wb" could create the file but not its folder, hence path not found and not file not found.
    EXPECT_EQ(win::fopen("C:\\NODIR\\NONE.DBF", "wb"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    Write(D("T.DBF"), "x");
    EXPECT_EQ(win::fopen("D:\\T.DBF", "rb+"), nullptr);  // read-only medium: "rb+" fails...
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    std::FILE* f = win::fopen("D:\\t.dbf", "rb");       // ...and "rb" works
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    VolumeTable::Get().SetState('D', VolumeState::DoorOpen, -1);
    EXPECT_EQ(win::fopen("D:\\T.DBF", "rb"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_READY);
    EXPECT_EQ(win::fopen("C:\\TITLE", "rb"), nullptr);   // a folder
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(win::fopen("C:\\TITLE\\X", "q"), nullptr);

    struct Case {
        int err;
        DWORD code;
    };
    const Case cases[] = {{ENOENT, 2}, {ENOTDIR, 3}, {EMFILE, 4}, {EACCES, 5}, {EBADF, 6}, {ENOMEM, 8},
                          {EROFS, 19}, {ENOMEDIUM, 21}, {EEXIST, 80}, {EINVAL, 87}, {ENOSPC, 112},
                          {ENAMETOOLONG, 206}, {EBUSY, 170}, {0, 0}};
    for (const Case& c : cases) EXPECT_EQ(ErrnoToWinError(c.err), c.code) << c.err;
}

TEST_F(CStdioTest, LowLevelCallsAccessRemoveRename) {
    int fd = _open("C:\\TITLE\\LOW.BIN", _O_CREAT | _O_RDWR | _O_BINARY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(_write(fd, "abcdef", 6), 6);
    EXPECT_EQ(_lseek(fd, 2, SEEK_SET), 2);
    char b[4] = {};
    EXPECT_EQ(_read(fd, b, 3), 3);
    // Three bytes from offset 2 of "abcdef".
    EXPECT_EQ(std::string(b, 3), "cde");
    EXPECT_EQ(_lseek(fd, -10, SEEK_SET), -1);
    EXPECT_EQ(_close(fd), 0);
    EXPECT_EQ(_close(fd), -1);
    EXPECT_EQ(_close(0), -1);  // not ours

    EXPECT_EQ(_access("C:\\title\\low.bin", 0), 0);
    EXPECT_EQ(_access("C:\\title\\low.bin", 6), 0);
    EXPECT_EQ(_access("C:\\title\\none.bin", 0), -1);
    Write(D("CD.TXT"), "x");
    EXPECT_EQ(_access("D:\\CD.TXT", 4), 0);
    // Mode 4 asks for reading and 2 for writing, so the CD-ROM passes the first and refuses the
    // second.
    EXPECT_EQ(_access("D:\\CD.TXT", 2), -1);

    Write(C("Title/Other.bin"), "o");
    // The existing file is spelled Other.bin, so the test for a taken name has to ignore case too.
    EXPECT_EQ(win::rename("C:\\TITLE\\LOW.BIN", "C:\\TITLE\\OTHER.BIN"), -1);  // never replaces
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(win::rename("C:\\TITLE\\LOW.BIN", "C:\\TITLE\\Moved.bin"), 0);
    EXPECT_EQ(Read(C("Title/Moved.bin")), "abcdef");
    EXPECT_EQ(win::remove("C:\\TITLE\\MOVED.BIN"), 0);
    EXPECT_EQ(win::remove("C:\\TITLE\\MOVED.BIN"), -1);
    EXPECT_EQ(win::remove("D:\\CD.TXT"), -1);
    EXPECT_TRUE(fs::exists(D("CD.TXT")));
}
