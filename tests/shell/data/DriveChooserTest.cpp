/*
 * Drives the drive and directory chooser over a small folder tree that the test home stands in for
 * C: and E:. Some tests open a modeless dialog, send it the commands a user's selection would
 * cause, and read back its lists and the process's current drive and directory. The others queue
 * scripted answers first and then call the modal chooser, because the call returns only when its
 * dialog has ended. The closing tests cover the path and drive-type helpers and the folder
 * pictures, which must be loaded before they are fetched or drawn.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DataFixture.h"
#include "platform/core/Messages.h"
#include "platform/core/Window.h"
#include "platform/files/Files.h"
#include "platform/gdi/Gdi.h"
#include "shell/VQDriveChooser.h"

namespace {

using Names = std::vector<std::string>;

class DriveChooser : public DataFixture {
protected:
    // Two folders are called "a", one under "ab" and one in the root, so a level chosen by name
    // could be told from one chosen by place. The data path C:\zz is the value that the cancelled
    // and refused choices must leave standing.
    void SetUp() override {
        DataFixture::SetUp();
        for (const char* d : {"c/ab/a/x/deep", "c/ab/a/y", "c/a", "c/zz"}) std::filesystem::create_directories(HomeDir() + "/" + d);
        Settings("NetWork=1\nData=C:\\zz\n");
    }
    // A handle that no longer names a window is skipped, and the dialog goes before the base
    // fixture takes its state down.
    void TearDown() override {
        if (m_Dialog && win::IsWindow(m_Dialog)) win::DestroyWindow(m_Dialog);
        DataFixture::TearDown();
    }

    // A modeless chooser, so its lists can be looked at.
    win::HWND Open(std::int32_t kind) {
        // Kind 7 takes template 1010, the one with the directory list; other kinds take 1107. The
        // kind also travels as the creation parameter, which the dialog procedure receives with
        // WM_INITDIALOG.
        m_Dialog = win::CreateDialogParamA(nullptr, win::MAKEINTRESOURCEA(kind == 7 ? 1010 : 1107), nullptr,
                                           VQDriveDlgProc, kind);
        return m_Dialog;
    }
    // One row of a list: its visible text and the number stored with it. The defaulted comparison
    // lets whole lists be compared at once, order included.
    struct Item {
        std::string text;
        std::uintptr_t data;
        bool operator==(const Item&) const = default;
    };
    // Copies a list out of the dialog in display order. The two control types need different
    // messages, hence the combo flag. An empty list, or a negative count from a failed query,
    // skips the loop and gives an empty vector.
    std::vector<Item> Items(int control, bool combo) const {
        win::HWND c = win::GetDlgItem(m_Dialog, control);
        std::vector<Item> items;
        const auto n = win::SendMessageA(c, combo ? win::CB_GETCOUNT : win::LB_GETCOUNT, 0, 0);
        for (win::LRESULT i = 0; i < n; ++i) {
            // The get-text messages carry no buffer size, so a row's text must fit in 299
            // characters and a terminator.
            char text[300] = {};
            win::SendMessageA(c, combo ? win::CB_GETLBTEXT : win::LB_GETTEXT, static_cast<win::WPARAM>(i),
                              reinterpret_cast<win::LPARAM>(text));
            const auto data = static_cast<std::uintptr_t>(
                win::SendMessageA(c, combo ? win::CB_GETITEMDATA : win::LB_GETITEMDATA, static_cast<win::WPARAM>(i), 0));
            items.push_back({text, data});
        }
        return items;
    }
    // Gives the zero-based row, or -1 when no row is selected.
    int Selected(int control, bool combo) const {
        return static_cast<int>(
            win::SendDlgItemMessageA(m_Dialog, control, combo ? win::CB_GETCURSEL : win::LB_GETCURSEL, 0, 0));
    }
    // Selects a row as a user would. Setting the selection from code sends no notification to the
    // parent, so WM_COMMAND is sent by hand, with the control's id in the low word and the
    // notification code in the high word.
    void Pick(int control, int index, bool combo) {
        win::HWND c = win::GetDlgItem(m_Dialog, control);
        win::SendMessageA(c, combo ? win::CB_SETCURSEL : win::LB_SETCURSEL, static_cast<win::WPARAM>(index), 0);
        const win::WORD code = combo ? win::CBN_SELENDOK : win::LBN_SELCHANGE;
        win::SendMessageA(m_Dialog, win::WM_COMMAND, win::MAKEWPARAM(static_cast<win::WORD>(control), code),
                          reinterpret_cast<win::LPARAM>(c));
    }
    static std::string Cwd() {
        char buffer[300] = {};
        return win::_getcwd(buffer, sizeof buffer) ? buffer : "";
    }
    // Packs a directory row's data: the depth in the low 16 bits and the picture's id above them.
    // Depth 2 with picture p gives 2 + p * 65536, so a depth must stay below 65536.
    static std::uintptr_t Level(int index, int bitmap) { return static_cast<std::uintptr_t>(index) | (static_cast<std::uintptr_t>(bitmap) << 16); }

    win::HWND m_Dialog = nullptr;
};

TEST_F(DriveChooser, ListsTheDrivesWithLabelsAndNetworkNames) {
    // The dot after the eighth character must not be shown: HOMEDISK.LBL is listed as
    // "homedisklbl", in lower case.
    win::VolumeTable::Get().FindMutable('D')->label = "HOMEDISK.LBL";
    ASSERT_NE(Open(1), nullptr);
    // Here the low word is the zero-based drive number, 2 for c: up to 13 for n:, and the high
    // word is the drive's type. Drives without a label keep the two spaces after the colon.
    const std::vector<Item> expected = {
        {"c:  system", (3u << 16) | 2}, {"d:  homedisklbl", (3u << 16) | 3}, {"e:  ", (5u << 16) | 4},
        {"f:  ", (5u << 16) | 5},       {"n:  \\\\server\\share", (4u << 16) | 13}};
    EXPECT_EQ(Items(kVQDriveCombo, true), expected);
    EXPECT_EQ(Selected(kVQDriveCombo, true), 0) << "the current drive";
    char caption[64] = {};
    win::GetWindowTextA(m_Dialog, caption, sizeof caption);
    EXPECT_STREQ(caption, "Orvanta");
}

TEST_F(DriveChooser, DirectoryLevelsThenSubdirectories) {
    ASSERT_EQ(win::_chdir("C:\\AB\\A"), 0);
    ASSERT_NE(Open(7), nullptr);
    // The rows run from the root down to the current directory, followed by its direct
    // subdirectories, which share one depth. The folder "deep" lies a level further down and is
    // absent. The path was entered in capitals but is listed in lower case.
    const std::vector<Item> expected = {{"c:\\", Level(0, kVQFolderOpen)},
                                        {"ab", Level(1, kVQFolderOpen)},
                                        {"a", Level(2, kVQFolderCurrent)},
                                        {"x", Level(3, kVQFolderClosed)},
                                        {"y", Level(3, kVQFolderClosed)}};
    EXPECT_EQ(Items(kVQDirectoryList, false), expected);
    EXPECT_EQ(Selected(kVQDirectoryList, false), 2);
    char shown[300] = {};
    win::GetWindowTextA(win::GetDlgItem(m_Dialog, kVQDirectoryList), shown, sizeof shown);
    EXPECT_STREQ(shown, "c:\\ab\\a");
}

TEST_F(DriveChooser, ALevelAboveIsTakenByItsPlaceNotByItsName) {
    ASSERT_EQ(win::_chdir("C:\\ab\\a\\x"), 0);
    ASSERT_NE(Open(7), nullptr);
    // The rows are c:\, ab, a and x, so row 2 must lead to C:\ab\a.
    Pick(kVQDirectoryList, 2, false);  // "a", the level below "ab"; "c:\a" exists as well
    EXPECT_EQ(Cwd(), "C:\\ab\\a");
    EXPECT_EQ(Items(kVQDirectoryList, false)[2], (Item{"a", Level(2, kVQFolderCurrent)}));
}

TEST_F(DriveChooser, TheCurrentItemChangesNothingTheRootAndSubdirectoriesAreEntered) {
    ASSERT_EQ(win::_chdir("C:\\ab"), 0);
    ASSERT_NE(Open(7), nullptr);
    // The rows are c:\, ab and a. Row 1 is the current directory, and picking it must neither move
    // nor refill anything.
    const auto before = Items(kVQDirectoryList, false);
    Pick(kVQDirectoryList, 1, false);  // "ab", the current directory
    EXPECT_EQ(Cwd(), "C:\\ab");
    EXPECT_EQ(Items(kVQDirectoryList, false), before);
    Pick(kVQDirectoryList, 2, false);  // the subdirectory "a"
    EXPECT_EQ(Cwd(), "C:\\ab\\a");
    Pick(kVQDirectoryList, 0, false);  // the root
    EXPECT_EQ(Cwd(), "C:\\");
    // At the root, row 0 is both the first level and the current directory, and the current
    // picture wins over the open one.
    EXPECT_EQ(Items(kVQDirectoryList, false).front(), (Item{"c:\\", Level(0, kVQFolderCurrent)}));
}

TEST_F(DriveChooser, ADirectoryThatCannotBeEnteredLeavesTheList) {
    ASSERT_EQ(win::_chdir("C:\\ab"), 0);
    ASSERT_NE(Open(7), nullptr);
    const auto before = Items(kVQDirectoryList, false);
    std::filesystem::remove_all(HomeDir() + "/c/ab/a");
    // The folder was removed directly on the host's disk, so the cached listing is dropped before
    // the pick. The dialog still holds the old row, and its list must survive the failed change.
    win::VolumeTable::Get().InvalidateCache();
    Pick(kVQDirectoryList, 2, false);
    EXPECT_EQ(Cwd(), "C:\\ab");
    EXPECT_EQ(Items(kVQDirectoryList, false), before);
}

TEST_F(DriveChooser, ChoosingADriveFillsTheListWithItsCurrentDirectory) {
    std::filesystem::create_directories(HomeDir() + "/cd/Pics");
    ASSERT_NE(Open(7), nullptr);
    // Row 2 is e:, after c: and d:. The C runtime counts drives from 1, so the same drive is 5 for
    // _getdrive but 4 in the row data.
    Pick(kVQDriveCombo, 2, true);
    const std::vector<Item> expected = {{"e:\\", Level(0, kVQFolderCurrent)}, {"Pics", Level(1, kVQFolderClosed)}};
    EXPECT_EQ(Items(kVQDirectoryList, false), expected);
    EXPECT_EQ(win::_getdrive(), 5);
}

TEST_F(DriveChooser, ChoosingADriveAndOKWritesItsDirectory) {
    ASSERT_EQ(win::_chdir("C:\\ab"), 0);
    ASSERT_EQ(win::_chdir("E:\\"), 0);
    ASSERT_EQ(win::_chdrive(3), 0);
    Answer("1010 select 1100 2; click 1");  // e:
    EXPECT_EQ(VQChooseDrive(7), 1);
    // The root of E: is written without its backslash and in upper case, unlike the drive dialog,
    // which writes the letter as its list shows it.
    EXPECT_STREQ(GetDataPath().GetText(), "E:");
    EXPECT_EQ(win::_getdrive(), 3) << "back on the drive it started from";
    EXPECT_EQ(Cwd(), "C:\\ab");
}

TEST_F(DriveChooser, OKInTheDriveDialogWritesTheLetterAndAColon) {
    Answer("1107 select 1100 3; click 1");  // f:
    EXPECT_EQ(VQChooseDrive(1), 1);
    EXPECT_STREQ(GetDataPath().GetText(), "f:");
    ASSERT_EQ(win::ShownDialogs().size(), 1u);
    // The dialog ends with 6 here and with -1 on Cancel; VQChooseDrive reports these to its caller
    // as 1 and 0.
    EXPECT_EQ(win::ShownDialogs()[0].result, 6);
    EXPECT_EQ(win::_getdrive(), 3);
}

TEST_F(DriveChooser, AFolderWhoseNameTheCodePageCannotHoldIsRefusedAndNothingIsWritten) {
    std::filesystem::create_directories(HomeDir() + "/cd/\xE6\x97\xA5\xE6\x9C\xAC");  // a name in Japanese
    const std::string before = ReadHomeFile("qz32.ini");
    testing::internal::CaptureStderr();
    // In list 1101 row 0 is the root of e:, so row 1 is the folder. OK is refused and leaves the
    // chooser open, which is why the call returns 0.
    Answer("1010 select 1100 2; select 1101 1; click 1");  // e:, its one folder, OK
    EXPECT_EQ(VQChooseDrive(7), 0) << "the chooser ends only by its Cancel";
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot hold; it is not saved"), std::string::npos) << err;
    EXPECT_STREQ(GetDataPath().GetText(), "C:\\zz");
    EXPECT_EQ(ReadHomeFile("qz32.ini"), before);
    ASSERT_FALSE(Host().Boxes().empty());
    EXPECT_NE(Host().Boxes().back().text.find("has characters this program cannot keep"), std::string::npos);
}

TEST_F(DriveChooser, CancelKeepsTheDataPathAndTheCurrentDrive) {
    Answer("1107 select 1100 2; cancel");
    EXPECT_EQ(VQChooseDrive(1), 0);
    EXPECT_STREQ(GetDataPath().GetText(), "C:\\zz");
    EXPECT_EQ(win::_getdrive(), 3);
    EXPECT_EQ(win::ShownDialogs()[0].result, -1);
}

TEST_F(DriveChooser, ACDROMWithoutADiscIsListedButNotChosen) {
    win::VolumeTable::Get().SetState('E', win::VolumeState::NotReady, -1);
    ASSERT_NE(Open(1), nullptr);
    ASSERT_EQ(Items(kVQDriveCombo, true)[2].text, "e:  ");
    Pick(kVQDriveCombo, 2, true);
    EXPECT_EQ(win::_getdrive(), 3);
    // The failed pick must undo the selection too; otherwise OK would act on a drive that was not
    // entered.
    EXPECT_EQ(Selected(kVQDriveCombo, true), 0) << "the previous drive is selected again";
    // OK now writes "c:", the drive selected again, and not the e: that was picked.
    win::SendMessageA(m_Dialog, win::WM_COMMAND, win::IDOK, 0);
    EXPECT_STREQ(GetDataPath().GetText(), "c:");
}

TEST_F(DriveChooser, DrawsItsOwnerDrawnItemsOnPaint) {
    ASSERT_EQ(win::_chdir("C:\\ab\\a"), 0);
    ASSERT_NE(Open(7), nullptr);
    // Painting sends WM_DRAWITEM for every visible item of both lists.
    win::InvalidateRect(m_Dialog, nullptr, win::TRUE);
    win::UpdateWindow(m_Dialog);
    // The lists are windows of their own, so each is invalidated itself. UpdateWindow then sends
    // WM_PAINT at once, without a message loop.
    for (int id : {kVQDriveCombo, kVQDirectoryList}) {
        win::HWND c = win::GetDlgItem(m_Dialog, id);
        win::InvalidateRect(c, nullptr, win::TRUE);
        win::UpdateWindow(c);
    }
    // Windows uses item -1 for a list that has no item to draw. The rest of the structure is zero,
    // with no device context, so the call must succeed without drawing.
    win::DRAWITEMSTRUCT none{};
    none.itemID = static_cast<win::UINT>(-1);
    EXPECT_EQ(VQDrawDriveItem(&none, true), win::TRUE);
}

struct LevelCase {
    const char* path;
    int level;
    const char* expected;
};

class LevelPath : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelPath, RunsFromTheRootThroughTheLevel) {
    EXPECT_EQ(VQDirectoryLevelPath(GetParam().path, GetParam().level), GetParam().expected);
}

// Level 0 keeps the root's backslash and adds one to a bare "c:", while deeper levels end without
// it. Level 1 of c:\ab\a\x stops before the second backslash and gives c:\ab; level 9 is past the
// end and gives the whole path. In c:\a\a, level 1 is the first "a", found by counting.
INSTANTIATE_TEST_SUITE_P(Chooser, LevelPath,
                         ::testing::Values(LevelCase{"c:\\ab\\a\\x", 0, "c:\\"}, LevelCase{"c:\\ab\\a\\x", 1, "c:\\ab"},
                                           LevelCase{"c:\\ab\\a\\x", 2, "c:\\ab\\a"},
                                           LevelCase{"c:\\ab\\a\\x", 3, "c:\\ab\\a\\x"},
                                           LevelCase{"c:\\ab\\a\\x", 9, "c:\\ab\\a\\x"},
                                           LevelCase{"c:\\", 0, "c:\\"}, LevelCase{"c:", 0, "c:\\"},
                                           LevelCase{"c:\\a\\a", 1, "c:\\a"}));

// Z: has index 25, so 26 and -1 lie just outside the range on either side.
TEST(DriveTypeOfIndex, AnswersForDrivesAToZOnly) {
    EXPECT_EQ(VQDriveTypeOfIndex(26), 0xFFFFu);
    EXPECT_EQ(VQDriveTypeOfIndex(-1), 0xFFFFu);
}

}  // namespace

namespace {

class DriveBitmaps : public DataFixture {
protected:
    // Frees the pictures even when an assertion ends the test early. After a full run this is the
    // second call, so freeing twice has to be allowed.
    void TearDown() override {
        VQFreeDriveBitmaps();
        DataFixture::TearDown();
    }
};

TEST_F(DriveBitmaps, LoadFromTheResourcesAndDrawWithBlueClear) {
    VQLoadDriveBitmaps();
    for (int id : {1002, 1003, 1004, 1005, 1006, kVQFolderClosed, kVQFolderOpen, kVQFolderCurrent})
        EXPECT_NE(VQGetDriveBitmap(id), nullptr) << id;
    win::HDC screen = win::GetDC(nullptr);
    win::HDC dc = win::CreateCompatibleDC(screen);
    // The surface is made from the screen's context because a new memory context holds a one-pixel
    // monochrome bitmap, and a bitmap compatible with that would have no colours.
    win::HBITMAP surface = win::CreateCompatibleBitmap(screen, 24, 24);
    win::ReleaseDC(nullptr, screen);
    ASSERT_NE(surface, nullptr);
    win::HGDIOBJ old = win::SelectObject(dc, surface);
    const win::COLORREF green = win::RGB(0, 128, 0);
    win::HBRUSH brush = win::CreateSolidBrush(green);
    const win::RECT all{0, 0, 24, 24};
    win::FillRect(dc, &all, brush);
    win::DeleteObject(brush);
    win::SetBkColor(dc, green);
    VQDrawTransparentBitmap(dc, 2, 3, VQGetDriveBitmap(kVQFolderClosed), win::RGB(0, 0, 255));
    // The folder picture: row 4 is its black top edge, row 5 its yellow face; the corners clear.
    EXPECT_EQ(win::GetPixel(dc, 2, 3), green);
    // The offsets count from the picture's origin at (2, 3), so its pixel (15, 13) is read at (17,
    // 16) on the surface.
    EXPECT_EQ(win::GetPixel(dc, 2 + 15, 3 + 13), green);
    EXPECT_EQ(win::GetPixel(dc, 2 + 1, 3 + 4), win::RGB(0, 0, 0));
    EXPECT_EQ(win::GetPixel(dc, 2 + 3, 3 + 5), win::RGB(255, 255, 0));
    EXPECT_EQ(win::GetPixel(dc, 0, 0), green) << "nothing outside the bitmap changes";
    // The first bitmap goes back in before the deletes, since a bitmap cannot be deleted while a
    // context has it selected.
    win::SelectObject(dc, old);
    win::DeleteObject(surface);
    win::DeleteDC(dc);
    VQFreeDriveBitmaps();
    EXPECT_EQ(VQGetDriveBitmap(kVQFolderClosed), nullptr);
}

}  // namespace
