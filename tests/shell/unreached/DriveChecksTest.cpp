/*
 * Checks the count of CD drives and the filling of the hard drive combo against volume tables
 * built for each case. A test first calls Drives to install its table, then calls the function and
 * compares the result. For the combo it also reads the entries back through window messages.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "UnreachedFixture.h"
#include "platform/core/Window.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/files/Volumes.h"
#include "shell/VQDriveChecks.h"

namespace {

win::INT_PTR Quiet(win::HWND, win::UINT, win::WPARAM, win::LPARAM) { return 0; }

class DriveChecksTest : public UnreachedFixture {
protected:
    // Types use the numbers of the Windows GetDriveType call: 2 removable, 3 fixed, 4 remote, 5
    // CD-ROM. C is named as the current drive, so each list passed in has to contain it.
    void Drives(const std::vector<std::pair<char, int>>& drives) {
        std::vector<win::Volume> volumes;
        for (auto [letter, type] : drives) {
            win::Volume v;
            v.letter = letter;
            v.type = type;
            v.root = HomeDir() + "/" + letter;
            std::filesystem::create_directories(v.root);
            if (type == 4) v.remoteName = "\\\\SERVER\\SHARE";
            volumes.push_back(v);
        }
        win::VolumeTable::Get().SetVolumes(volumes, 'C');
    }
};

TEST_F(DriveChecksTest, CountsCDRomDrives) {
    Drives({{'C', 3}});
    EXPECT_EQ(VQCountCDDrives(), 0);
    Drives({{'C', 3}, {'D', 5}, {'E', 4}, {'F', 5}});
    EXPECT_EQ(VQCountCDDrives(), 2);
}

TEST_F(DriveChecksTest, HardDriveListHoldsOnlyFixedAndRemoteDrives) {
    Drives({{'A', 2}, {'C', 3}, {'D', 5}, {'G', 4}});
    // The drive dialog's own combo box, in a dialog that fills nothing itself.
    win::HWND dialog = win::CreateDialogA(nullptr, win::MAKEINTRESOURCEA(1107), nullptr, &Quiet);
    ASSERT_NE(dialog, nullptr);
    win::HWND combo = win::GetDlgItem(dialog, 1100);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(VQFillHardDriveCombo(combo), 2);
    ASSERT_EQ(win::SendMessageA(combo, win::CB_GETCOUNT, 0, 0), 2);
    char text[64] = {};
    win::SendMessageA(combo, win::CB_GETLBTEXT, 0, reinterpret_cast<win::LPARAM>(text));
    EXPECT_EQ(std::string(text).substr(0, 4), "c:  ");
    // Item data packs the drive type into the high word and the drive number, counted from A = 0,
    // into the low word. C: of type 3 gives (3 << 16) | 2, and G: of type 4 gives (4 << 16) | 6.
    EXPECT_EQ(win::SendMessageA(combo, win::CB_GETITEMDATA, 0, 0), (3 << 16) | 2);
    win::SendMessageA(combo, win::CB_GETLBTEXT, 1, reinterpret_cast<win::LPARAM>(text));
    // A remote drive is listed with its share name, and the text comes back in lower case although
    // the table holds \\SERVER\SHARE.
    EXPECT_EQ(std::string(text), "g:  \\\\server\\share");
    EXPECT_EQ(win::SendMessageA(combo, win::CB_GETITEMDATA, 1, 0), (4 << 16) | 6);
    EXPECT_EQ(win::SendMessageA(combo, win::CB_GETCURSEL, 0, 0), 0);  // C: is current
    win::DestroyWindow(dialog);
    // A null combo is accepted and reported as no drives listed.
    EXPECT_EQ(VQFillHardDriveCombo(nullptr), 0);
}

}  // namespace
