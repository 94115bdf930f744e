// Drive checks kept beside the drive chooser: how many CD-ROM drives there are, and a drive
// list holding only fixed and remote drives.
#pragma once

#include "platform/core/WinTypes.h"

// The number of CD-ROM drives present.
int VQCountCDDrives();
// Fills the combo box with the fixed and remote drives, in the chooser's item form (text and
// item data (type << 16) | index); the current drive is selected. The number of items.
int VQFillHardDriveCombo(win::HWND combo);
