/*
 * Checks the translation of DOS paths to host paths and back through one shared volume table. The
 * tests put real files under the fixture's folders, ask the table for a DOS name, and compare the
 * error code as well as the host path. The table is process-wide state: some tests replace its
 * volumes with SetVolumes or reread them with Reload, so the lookups that follow depend on that
 * call having come first. The drive specs and the conversion of host names to the code page, on
 * which the table's answers rest, are also tested directly.
 */
#include "FilesFixture.h"

#include "platform/files/Files.h"

using win::ResolvedPath;
using win::VolumeTable;

class PathResolve : public FilesFixture {};

TEST_F(PathResolve, ResolvesDosFormsThroughTheTable) {
    Write(C("Title/Data/Map.GIF"), "gif");
    Write(D("PICS/Bedroom.bmp"), "bmp");
    // The UNC case names "share" twice: the first belongs to the remote name, the second is this
    // folder, so \\server\share stands for m_root/n.
    Write(m_root / "n" / "share" / "net.txt", "net");
    VolumeTable& vt = VolumeTable::Get();
    // The relative cases below are answered from this folder: "data\map.gif" becomes
    // C:\title\data\map.gif. Without the call they would have no Title to start from.
    ASSERT_EQ(win::_chdir("C:\\title"), 0);
    struct Case {
        const char* dos;
        fs::path host;
        // A missing last name gives the file error; a missing folder, or a file used as a folder,
        // gives the path error.
        win::DWORD error;
    };
    const Case cases[] = {
        {"C:\\TITLE\\DATA\\MAP.GIF", C("Title/Data/Map.GIF"), 0},
        {"c:\\title\\data\\map.gif", C("Title/Data/Map.GIF"), 0},
        {"C:/Title/Data/Map.gif", C("Title/Data/Map.GIF"), 0},
        {"D:\\pics\\BEDROOM.BMP", D("PICS/Bedroom.bmp"), 0},
        {"\\TITLE\\Data\\map.gif", C("Title/Data/Map.GIF"), 0},                 // current drive
        {"data\\map.gif", C("Title/Data/Map.GIF"), 0},                           // current folder
        {"C:data\\map.gif", C("Title/Data/Map.GIF"), 0},                         // drive-relative
        {"C:\\Title\\Data\\..\\Data\\.\\Map.gif", C("Title/Data/Map.GIF"), 0},
        {"C:\\..\\..\\Title", C("Title"), 0},                                    // ".." stops at the root
        {"C:\\Title\\Data\\Map.gif.", C("Title/Data/Map.GIF"), 0},               // trailing dot dropped
        {"\\\\server\\share\\share\\NET.TXT", m_root / "n" / "share" / "net.txt", 0},
        {"C:\\Title\\Data\\missing.gif", C("Title/Data/missing.gif"), win::ERROR_FILE_NOT_FOUND},
        {"C:\\Title\\Nowhere\\x.gif", C("Title/Nowhere/x.gif"), win::ERROR_PATH_NOT_FOUND},
        {"C:\\Title\\Data\\Map.GIF\\x", C("Title/Data/Map.GIF/x"), win::ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        ResolvedPath r = vt.Resolve(c.dos);
        EXPECT_EQ(r.error, c.error) << c.dos;
        // The host path is compared for the failing cases too: matched parts take the spelling on
        // disk, and the unmatched tail keeps the caller's.
        EXPECT_EQ(r.host, c.host.string()) << c.dos;
    }
}

TEST_F(PathResolve, PosixPathsPassThroughAndUnknownDrivesFail) {
    Write(C("Plain.txt"), "x");
    VolumeTable& vt = VolumeTable::Get();
    ResolvedPath p = vt.Resolve(C("Plain.txt").string());
    EXPECT_EQ(p.error, 0u);
    EXPECT_EQ(p.host, C("Plain.txt").string());
    // No case matching for host paths: they are taken as they stand.
    EXPECT_EQ(vt.Resolve(C("plain.txt").string()).error, win::ERROR_FILE_NOT_FOUND);
    // An unmapped drive, an unmapped remote name and an empty string give the path error, not the
    // file error.
    EXPECT_EQ(vt.Resolve("Q:\\anything").error, win::ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(vt.Resolve("\\\\other\\share\\x").error, win::ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(vt.Resolve("").error, win::ERROR_PATH_NOT_FOUND);
}

TEST_F(PathResolve, AccentedNamesMatchInAnyCase) {
    // "Québec" on disk (UTF-8), named in code page 1252 and upper case by the program.
    Write(C("Qu\xC3\xA9" "bec.txt"), "q");
    // The byte C9 has to match a name stored as C3 A9, so the comparison needs both the code page
    // conversion and case folding beyond ASCII. The literal is split because B, E and C would
    // otherwise be read as more hex digits.
    ResolvedPath r = VolumeTable::Get().Resolve("C:\\QU\xC9" "BEC.TXT");
    EXPECT_EQ(r.error, 0u);
    EXPECT_EQ(r.host, C("Qu\xC3\xA9" "bec.txt").string());
    EXPECT_EQ(VolumeTable::Get().HostToDos(C("Qu\xC3\xA9" "bec.txt").string()).value_or(""), "C:\\Qu\xE9" "bec.txt");
}

TEST_F(PathResolve, NewFilesAreSeenAfterTheListingWasCached) {
    VolumeTable& vt = VolumeTable::Get();
    // This miss comes first on purpose: it makes the table look at the folder before the new file
    // exists.
    EXPECT_EQ(vt.Resolve("C:\\TITLE\\late.txt").error, win::ERROR_FILE_NOT_FOUND);
    Write(C("Title/Late.TXT"), "x");  // written behind the layer's back
    ResolvedPath r = vt.Resolve("C:\\TITLE\\LATE.txt");
    EXPECT_EQ(r.error, 0u);
    EXPECT_EQ(r.host, C("Title/Late.TXT").string());
}

TEST_F(PathResolve, HostToDosPicksTheDeepestVolume) {
    std::vector<win::Volume> vols(2);
    vols[0].letter = 'C';
    vols[0].root = m_root.string();
    vols[1].letter = 'D';
    vols[1].type = 5;
    // D's root lies inside C's root here, so a path under D matches both volumes and the longer
    // root has to win.
    vols[1].root = D().string();
    VolumeTable::Get().SetVolumes(vols, 'C');
    EXPECT_EQ(VolumeTable::Get().HostToDos(D("PICS").string()).value_or(""), "D:\\PICS");
    // C's root is now m_root, one level above the usual folder, so that folder's own name "c"
    // shows up in the DOS path.
    EXPECT_EQ(VolumeTable::Get().HostToDos(C("Title").string()).value_or(""), "C:\\c\\Title");
    EXPECT_EQ(VolumeTable::Get().HostToDos(m_root.string()).value_or(""), "C:\\");
    EXPECT_FALSE(VolumeTable::Get().HostToDos("/definitely/elsewhere").has_value());
}

TEST_F(PathResolve, VolumeSpecsFromTheSystemProfile) {
    win::Volume v;
    // The fields are type, root, label and remote name, split at bars; the last two may be left
    // out. A lower-case drive letter is stored in upper case.
    EXPECT_TRUE(win::ParseVolumeSpec('d', "cdrom|/media/cd|VQOMRAT", v));
    EXPECT_EQ(v.letter, 'D');
    EXPECT_EQ(v.type, 5u);
    EXPECT_EQ(v.root, "/media/cd");
    EXPECT_EQ(v.label, "VQOMRAT");
    EXPECT_TRUE(win::ParseVolumeSpec('N', "remote|/mnt/net/|LBL|\\\\srv\\data", v));
    // The slash at the end of the root is dropped.
    EXPECT_EQ(v.root, "/mnt/net");
    EXPECT_EQ(v.remoteName, "\\\\srv\\data");
    EXPECT_TRUE(win::ParseVolumeSpec('E', "3|/x", v));
    EXPECT_EQ(v.type, 3u);
    // Refused in turn: a root that is not absolute, an unknown type word, a drive that is not a
    // letter, and a spec without a root.
    EXPECT_FALSE(win::ParseVolumeSpec('E', "fixed|relative/root", v));
    EXPECT_FALSE(win::ParseVolumeSpec('E', "tape|/x", v));
    EXPECT_FALSE(win::ParseVolumeSpec('1', "fixed|/x", v));
    EXPECT_FALSE(win::ParseVolumeSpec('E', "fixed", v));

    Write(m_root / "windows" / "win.ini",
          "[Drives]\r\nC=fixed|" + C().string() + "\r\nD=cdrom|" + D().string() + "|MYDISC\r\nCurrent=D\r\nZ=bogus\r\n");
    VolumeTable::Get().Reload();
    ASSERT_NE(VolumeTable::Get().Find('D'), nullptr);
    EXPECT_EQ(VolumeTable::Get().Find('D')->label, "MYDISC");
    // A malformed entry is skipped without losing the good drives beside it.
    EXPECT_EQ(VolumeTable::Get().Find('Z'), nullptr);
    // Drives count from A as 1, so Current=D gives 4.
    EXPECT_EQ(win::_getdrive(), 4);
}

TEST(HostNames, ConvertToTheCodePageLossily) {
    EXPECT_EQ(win::HostNameToDos("Qu\xC3\xA9" "bec"), "Qu\xE9" "bec");
    // These three bytes are the euro sign, which code page 1252 holds at 80.
    EXPECT_EQ(win::HostNameToDos("\xE2\x82\xAC"), "\x80");
    EXPECT_EQ(win::HostNameToDos("\xE4\xB8\xAD"), "?");   // not in the code page
    EXPECT_EQ(win::HostNameToDos("a\xC3"), "a?");          // cut sequence
    // One bad byte costs one question mark, and reading goes on at the very next byte, so the "b"
    // survives.
    EXPECT_EQ(win::HostNameToDos("\xFF" "b"), "?b");
    EXPECT_EQ(win::HostNameToDos("\xC3(x"), "?(x");        // bad continuation
}

TEST_F(PathResolve, DefaultTableFromTheMounts) {
    VolumeTable::Get().Reload();  // no [Drives] section in this test's system profile
    const win::Volume* c = VolumeTable::Get().Find('C');
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->root, "/");
    EXPECT_EQ(c->type, 3u);
    for (const win::Volume& v : VolumeTable::Get().Volumes()) {
        EXPECT_GE(v.letter, 'C');
        EXPECT_LE(v.letter, 'Z');
        EXPECT_GE(v.type, 2u);
    }
    // Every host path has a DOS form, and it resolves back.
    auto dos = VolumeTable::Get().HostToDos(C("Title").string());
    ASSERT_TRUE(dos.has_value());
    EXPECT_EQ(VolumeTable::Get().Resolve(*dos).host, C("Title").string());
}
