/*
 * Exercises the open-file dialog, the clipboard and the registry store with nobody at the
 * keyboard. The fixture puts one program file under the test's home folder and maps that tree as
 * drive C, so paths such as C:\APPS resolve to real files. Dialog tests first queue a scripted
 * answer, then make the blocking call, then read the returned buffers and the record of shown
 * dialogs. The clipboard test depends on order: open, empty, set, close, and only then export the
 * picture as PNG.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/dialogs/CommonDialogs.h"
#include "platform/dialogs/DialogScript.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/files/Clipboard.h"
#include "platform/files/Files.h"
#include "platform/files/GlobalMemory.h"
#include "platform/files/Registry.h"
#include "platform/files/Volumes.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Screenshot.h"
#include "platform/print/Print.h"
#include "support/HeadlessTest.h"

using namespace win;

class CommonDialogsTest : public qz32test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // Runs here and again in TearDown, so that neither a leftover answer nor a recorded dialog
        // reaches another test.
        ResetDialogs();
        std::filesystem::create_directories(HomeDir() + "/c/Apps");
        std::ofstream(HomeDir() + "/c/Apps/Web.exe") << "x";
        std::vector<Volume> vols(1);
        vols[0].letter = 'C';
        vols[0].root = HomeDir() + "/c";
        VolumeTable::Get().SetVolumes(vols, 'C');
    }
    void TearDown() override {
        ResetDialogs();
        VolumeTable::Get().Reload();
        HeadlessTest::TearDown();
    }
    // The structure holds bare pointers into m_file and m_title, which is why the buffers belong
    // to the fixture. A call also puts the pattern back into m_file, so a test calls it again
    // before reusing the dialog.
    OPENFILENAMEA Ofn() {
        OPENFILENAMEA ofn;
        // The literal's own terminator adds the second zero byte that ends the filter list.
        ofn.lpstrFilter = "Programs\0*.exe\0";
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = m_file;
        ofn.nMaxFile = sizeof m_file;
        ofn.lpstrFileTitle = m_title;
        ofn.nMaxFileTitle = sizeof m_title;
        ofn.lpstrInitialDir = "C:\\APPS";
        ofn.lpstrTitle = "Please locate your Web browser .exe";
        ofn.Flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST;
        std::strcpy(m_file, "*.exe");
        return ofn;
    }
    char m_file[512] = {};
    char m_title[512] = {};
};

TEST_F(CommonDialogsTest, ChoosesAFileInTheInitialFolder) {
    // Types a name into control 1152, then presses button 1, which is OK.
    ASSERT_TRUE(QueueDialogAnswer("OpenFile text 1152 web.exe; click 1"));
    OPENFILENAMEA ofn = Ofn();
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    // The file on disk is Apps/Web.exe: the lookup ignores case, while the result keeps the folder
    // and name as they were given.
    EXPECT_STREQ(m_file, "C:\\APPS\\web.exe");
    EXPECT_STREQ(m_title, "web.exe");
    // "C:\APPS\" is 8 characters long, so the file name starts at index 8.
    EXPECT_EQ(ofn.nFileOffset, 8);
    ASSERT_FALSE(ShownDialogs().empty());
    EXPECT_EQ(ShownDialogs().back().caption, "Please locate your Web browser .exe");
    bool listed = false;
    for (auto& [id, text] : ShownDialogs().back().texts) listed = listed || (id == 1091 && text == "C:\\APPS");
    EXPECT_TRUE(listed);
}

TEST_F(CommonDialogsTest, CancelAndMissingFiles) {
    ASSERT_TRUE(QueueDialogAnswer("OpenFile cancel"));
    OPENFILENAMEA ofn = Ofn();
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    // A zero code tells a plain cancel from a real failure, since the call returns false for both.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    // A name that does not exist is not accepted; the dialog then ends with Cancel.
    ASSERT_TRUE(QueueDialogAnswer("OpenFile text 1152 nothere.exe; click 1"));
    ofn = Ofn();
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    // A buffer too small for the path.
    ASSERT_TRUE(QueueDialogAnswer("OpenFile text 1152 C:\\APPS\\WEB.EXE; click 1"));
    ofn = Ofn();
    // "C:\APPS\WEB.EXE" needs 15 characters and a terminator, so 6 bytes cannot hold it.
    ofn.nMaxFile = 6;
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
}

TEST_F(CommonDialogsTest, ClipboardTextDibAndPalette) {
    EXPECT_EQ(SetClipboardData(CF_TEXT, GlobalAlloc(GHND, 4)), nullptr);  // not open
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    const char text[] = "Caf\xE9\r\n";
    HGLOBAL t = GlobalAlloc(GHND, sizeof text);
    std::memcpy(GlobalLock(t), text, sizeof text);
    GlobalUnlock(t);
    EXPECT_EQ(SetClipboardData(CF_TEXT, t), t);
    // The program's single byte E9 reaches the host as the UTF-8 pair C3 A9; the line ending is
    // unchanged.
    EXPECT_EQ(Host().GetClipboardText().value_or(""), "Caf\xC3\xA9\r\n");

    // A 3x2 bottom-up DIB: indices 1 2 3 on the top row, 4 5 6 below; 4-byte rows.
    std::vector<BYTE> dib(sizeof(BITMAPINFOHEADER) + 256 * 4 + 8);
    auto* h = reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
    h->biSize = sizeof(BITMAPINFOHEADER);
    h->biWidth = 3;
    h->biHeight = 2;
    h->biPlanes = 1;
    h->biBitCount = 8;
    BYTE* px = dib.data() + sizeof(BITMAPINFOHEADER) + 256 * 4;
    // The bottom row comes first and each row ends with one padding byte. The exported picture
    // must therefore be flipped and stripped to read 1 to 6.
    const BYTE rows[8] = {4, 5, 6, 0, 1, 2, 3, 0};
    std::memcpy(px, rows, 8);
    HGLOBAL d = GlobalAlloc(GHND, dib.size());
    std::memcpy(GlobalLock(d), dib.data(), dib.size());
    GlobalUnlock(d);
    EXPECT_EQ(SetClipboardData(CF_DIB, d), d);
    // LOGPALETTE already contains one entry, so 255 more make 256.
    std::vector<BYTE> lp(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY));
    auto* log = reinterpret_cast<LOGPALETTE*>(lp.data());
    log->palVersion = 0x300;
    log->palNumEntries = 256;
    for (int i = 0; i < 256; ++i) log->palPalEntry[i] = PALETTEENTRY{static_cast<BYTE>(i), 0, static_cast<BYTE>(255 - i), 0};
    HPALETTE pal = CreatePalette(log);
    ASSERT_NE(pal, nullptr);
    EXPECT_NE(SetClipboardData(CF_PALETTE, pal), nullptr);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_PALETTE));

    std::string png = HomeDir() + "/clip.png";
    ASSERT_TRUE(SaveClipboardDibPng(png));
    IndexedPicture pic;
    ASSERT_TRUE(ReadIndexedPng(png, &pic));
    ASSERT_EQ(pic.width, 3);
    ASSERT_EQ(pic.height, 2);
    EXPECT_EQ(pic.pixels, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));
    // The DIB's own colour table was left all zero, so red 5 and blue 250 can only come from the
    // CF_PALETTE handle.
    EXPECT_EQ(pic.palette[5].peRed, 5);
    EXPECT_EQ(pic.palette[5].peBlue, 250);

    // A DIB whose header claims more rows than it holds is refused.
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_FALSE(IsGlobalBlock(d));  // emptying frees what was there
    // This edits the vector, not the freed block. 400 rows of 4 bytes would need 1600 bytes of
    // pixels, and only 8 are there.
    h->biHeight = 400;
    HGLOBAL bad = GlobalAlloc(GHND, dib.size());
    std::memcpy(GlobalLock(bad), dib.data(), dib.size());
    GlobalUnlock(bad);
    SetClipboardData(CF_DIB, bad);
    CloseClipboard();
    EXPECT_FALSE(SaveClipboardDibPng(png + "2"));
}

TEST_F(CommonDialogsTest, RegistryStoresFollowTheSystemProfile) {
    UseDefaultRegistryFiles();
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Maker\\Internet", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    DWORD one = 1;
    EXPECT_EQ(RegSetValueExA(k, "NoLaunch", 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), 4), ERROR_SUCCESS);
    // Closing the key first lets the check below hold whether the store is written at each set or
    // at close.
    RegCloseKey(k);
    // The test's system profile is HomeDir()/win.ini: the user's store is beside it.
    EXPECT_TRUE(std::filesystem::exists(HomeDir() + "/user.reg"));
    UseInMemoryRegistry();
}
