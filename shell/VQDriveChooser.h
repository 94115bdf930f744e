// The drive and directory chooser: dialog 1107 ("Choose a new drive", a drive list) and dialog
// 1010 ("Drive and Directory Listboxes", a drive list and the directory levels with the current
// directory's subdirectories), both owner drawn with a bitmap per drive type and folder kind.
// OK writes the new data path.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/WinTypes.h"
#include "platform/dialogs/Dialogs.h"

// Controls of both dialogs.
constexpr int kVQDriveCombo = 1100;
constexpr int kVQDirectoryList = 1101;
constexpr int kVQNameList = 1102;  // hidden: only asked for drive and directory listings

// Folder bitmaps of the directory items (the high word of their item data).
constexpr int kVQFolderClosed = 1010;  // a subdirectory
constexpr int kVQFolderOpen = 1011;    // a level above the current directory
constexpr int kVQFolderCurrent = 1012;  // the current directory
// Drive type t is drawn with bitmap kVQDriveBitmapBase + t.
constexpr int kVQDriveBitmapBase = 1000;

// The procedure of both dialogs; its parameter is the drive kind (7 for dialog 1010). Ends with
// the chosen drive number (1 for A) after OK, -1 after Cancel.
win::INT_PTR VQDriveDlgProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);

void VQLoadDriveBitmaps();
void VQFreeDriveBitmaps();
// A loaded bitmap (1000 + drive type, or a folder bitmap); null when it is not loaded.
win::HBITMAP VQGetDriveBitmap(int id);
void VQFillDriveCombo(win::HWND combo, win::HWND nameList);
void VQFillDirectoryList(win::HWND list, win::HWND nameList, const char* path);
win::BOOL VQDrawDriveItem(const win::DRAWITEMSTRUCT* item, bool isCombo);
void VQDrawTransparentBitmap(win::HDC dc, int x, int y, win::HBITMAP bitmap, win::COLORREF transparent);
// GetDriveTypeA of drive index 0 (A) to 25; 0xFFFF for larger indexes.
win::UINT VQDriveTypeOfIndex(int index);

// The combo text of a drive: its letter in lower case, ":" and two spaces, then the volume
// label (fixed and RAM disks) or the network name (remote drives) in lower case.
std::string VQDriveItemText(char letter, win::UINT type);
// The path from the root through directory level `level` of `path` ("c:\ab\a\x", 2 ->
// "c:\ab\a"); level 0 is the root with its backslash.
std::string VQDirectoryLevelPath(const std::string& path, int level);
