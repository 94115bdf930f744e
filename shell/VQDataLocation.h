// Finding the title's data: a directory on a local or network disk (the `NetWork` setting on),
// or the title's CD-ROM, recognised by its volume label. When the data path is wrong the user
// is asked and can pick another drive or directory (VQDriveChooser.h), which becomes the new
// data path. The checks also serve the retrying file open (VQFileAccess.h) through its hooks.
#pragma once

#include <cstdint>

#include "foundation/VQCQuietErrors.h"
#include "foundation/VQCString.h"
#include "platform/core/WinTypes.h"
#include "platform/dialogs/Dialogs.h"

// Drive kinds of VQEnumerateDrives, VQChooseOtherDrive and VQChooseDrive.
constexpr std::int32_t kVQDrivesAny = 0;         // any drive that is not of unknown type
constexpr std::int32_t kVQDrivesCDROM = 1;       // CD-ROM drives
constexpr std::int32_t kVQDrivesCDOrNetwork = 2;  // CD-ROM drives and readable remote drives
constexpr std::int32_t kVQDrivesNetwork = 3;     // readable remote drives
constexpr std::int32_t kVQDrivesAndFolders = 7;  // as kVQDrivesAny, with the directory chooser

// The dialogs and their answers.
constexpr int kVQCDErrorDialog = 1106;
constexpr int kVQCDErrorAbort = 4003;
constexpr int kVQCDErrorRetry = 4004;
constexpr int kVQCDErrorNewDrive = 4005;
constexpr int kVQCDErrorInfoText = 4007;

// Data location with `NetWork` on: the data path's directory must list, else the user picks
// another; 0 when the user gave up.
std::int16_t VQLocateDataPath();
// Data location from the CD-ROM: a listable path on a CD-ROM or remote drive whose disc carries
// the expected label; 0 when the user gave up.
std::int16_t VQLocateCD();
// 1 when the path's directory can be listed (a CD-ROM that is not ready is offered a retry).
std::int16_t VQCheckDataPath(const char* path);
// The label test loop with the "CD Error" dialog; 1 once the label matches, 0 after Abort.
std::int16_t VQVerifyCD();
// 1 when the disc in the data path's drive carries the expected label; asks nothing.
std::int16_t VQIsRightCD();
// Asks whether to choose another location, then runs the chooser; 1 when one was chosen.
std::int16_t VQChooseOtherDrive(std::int32_t kind);
// The chooser dialog (1010 for kind 7, else 1107); 1 when the user chose a drive.
std::int16_t VQChooseDrive(std::int32_t kind);

// The drive's volume label; not-ready drives get the Abort/Retry/Ignore box. 1 when read.
std::int16_t VQReadVolumeLabel(char letter, VQCString& label);
// The number of drives of the kind; the first one's letter goes to `first`.
int VQEnumerateDrives(char& first, std::int32_t kind);
std::int16_t VQIsCDROMDrive(char letter);
std::int16_t VQIsRemoteDrive(char letter);
// A remote drive whose label can be read (which may ask the user).
std::int16_t VQIsReadableRemoteDrive(char letter);
win::UINT VQGetDriveType(char letter);

// The `VolumeLabel` setting, or message 1083 when it is empty.
VQCStringObj VQGetExpectedVolumeLabel();
// The first eight characters of the volume label (all of it when shorter) equal the expected
// label, without regard to case.
bool VQVolumeLabelMatches(const char* volumeLabel, const char* expected);
// "VQMMDAT.VER" in the root of the path's drive.
VQCStringObj VQDataVersionFileName(const char* dataPath);

// The procedure of the "CD Error" dialog; its parameter is the disc's description text.
win::INT_PTR VQCDErrorDlgProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);

// Points the retrying file open's CD-ROM hooks and the archive's data-path source at this
// module (the program's entry does it once at start-up; tests call it after resetting hooks).
void VQInstallDataLocationHooks();
