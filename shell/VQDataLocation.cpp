/*
 * Finds the folder of the title data and checks that the right disc is in the drive, asking the
 * user when either fails. VQLocateDataPath accepts a stored path that can be listed, while
 * VQLocateCD also wants a CD or network drive and passes it to VQVerifyCD, which compares volume
 * labels. The stored path from GetDataPath is the shared state: the drive chooser changes it, so
 * code that goes on after a choice reads it again. VQInstallDataLocationHooks makes these checks
 * available to the file access layer.
 */
#include "shell/VQDataLocation.h"

#include <cctype>
#include <cstring>
#include <string>

#include "foundation/VQCErrors.h"
#include "foundation/VQCMungeArchive.h"
#include "foundation/VQFoundationHooks.h"
#include "foundation/VQMessageIds.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Messages.h"
#include "platform/core/Window.h"
#include "platform/files/Files.h"
#include "platform/resources/Resources.h"
#include "shell/VQCVersionFile.h"
#include "shell/VQDriveChooser.h"
#include "shell/VQFileAccess.h"
#include "shell/VQSettings.h"

namespace {

constexpr int kDriveDirDialog = 1010;
constexpr int kDriveDialog = 1107;
constexpr const char* kDataVersionFile = "VQMMDAT.VER";

const char* Text(const VQCStringBase& s) { return s.GetText() ? s.GetText() : ""; }

// An empty string gives '\0', which is no drive letter, so callers test the path first.
char FirstChar(const VQCStringBase& s) { return s.GetLength() > 0 ? s.GetText()[0] : '\0'; }

win::HWND DialogOwner() {
    auto& hooks = VQGetFoundationHooks();
    win::HWND main = hooks.MainWindow ? hooks.MainWindow() : nullptr;
    // With no live main window the dialogs are shown without an owner.
    return main && win::IsWindow(main) ? main : nullptr;
}

bool DriveOfKind(char letter, std::int32_t kind) {
    switch (kind) {
    case kVQDrivesAny:
    case kVQDrivesAndFolders:
        return VQGetDriveType(letter) != win::DRIVE_UNKNOWN;
    case kVQDrivesCDROM:
        return VQIsCDROMDrive(letter) != 0;
    case kVQDrivesCDOrNetwork:
        return VQIsCDROMDrive(letter) != 0 || VQIsReadableRemoteDrive(letter) != 0;
    case kVQDrivesNetwork:
        return VQIsReadableRemoteDrive(letter) != 0;
    default:
        return false;
    }
}

}  // namespace


// ---- drives ----

win::UINT VQGetDriveType(char letter) {
    const char root[4] = {letter, ':', '\\', '\0'};
    return win::GetDriveTypeA(root);
}

std::int16_t VQIsCDROMDrive(char letter) { return VQGetDriveType(letter) == win::DRIVE_CDROM ? 1 : 0; }

std::int16_t VQIsRemoteDrive(char letter) { return VQGetDriveType(letter) == win::DRIVE_REMOTE ? 1 : 0; }

std::int16_t VQIsReadableRemoteDrive(char letter) {
    if (!VQIsRemoteDrive(letter)) return 0;
    VQCString label;
    // A network drive counts only if its label can be read. The attempt may put up the retry box,
    // even while drives are merely being counted.
    return VQReadVolumeLabel(letter, label);
}

int VQEnumerateDrives(char& first, std::int32_t kind) {
    int count = 0;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (!DriveOfKind(letter, kind)) continue;
        // `first` is written only when a drive is found, so on a result of 0 it keeps the caller's
        // value.
        if (count == 0) first = letter;
        ++count;
    }
    return count;
}

std::int16_t VQReadVolumeLabel(char letter, VQCString& label) {
    // Emptied first, so a failed read leaves an empty label and not the caller's old one.
    label = "";
    const char root[4] = {letter, ':', '\\', '\0'};
    for (;;) {
        char name[256] = {};
        if (win::GetVolumeInformationA(root, name, 255, nullptr, nullptr, nullptr, nullptr, 0)) {
            name[255] = '\0';
            label = name;
            return 1;
        }
        // The error code must be fetched before another system call can replace it. A code without
        // a message fails silently; the others let the user retry as often as needed.
        const int id = FileErrorMessageId(static_cast<int>(win::GetLastError()));
        if (id == 0) return 0;
        if (ErrorBoxAbortRetryIgnore(id, root) != win::IDRETRY) return 0;
    }
}

// ---- labels and the version file ----

VQCStringObj VQGetExpectedVolumeLabel() {
    const VQCStringObj& setting = GetVolumeLabel();
    // The setting wins over the label in the program's resources.
    if (!setting.IsEmpty()) return setting;
    VQCStringObj fallback;
    fallback.LoadString(kMsgDefaultVolumeLabel);
    return fallback;
}

bool VQVolumeLabelMatches(const char* volumeLabel, const char* expected) {
    const VQCString label(volumeLabel ? volumeLabel : "");
    // The volume label is shortened by UpTo(8) but `expected` is compared in full. Null counts as
    // empty on both sides.
    return label.UpTo(8) == VQCStringBase(expected ? expected : "");
}

VQCStringObj VQDataVersionFileName(const char* dataPath) {
    const std::string path = dataPath ? dataPath : "";
    std::string root;
    if (path.size() >= 2 && path[1] == ':') {
        // The file is looked for in the root of the drive, not in the data folder: "D:\DATA" gives
        // "D:\VQMMDAT.VER".
        root = path.substr(0, 2) + "\\";
    } else if (path.size() > 2 && path[0] == '\\' && path[1] == '\\') {
        // \\server\share\ is the root of a network name.
        const std::size_t server = path.find('\\', 2);
        const std::size_t share = server == std::string::npos ? std::string::npos : path.find('\\', server + 1);
        // "\\srv\vol\data" is cut after the backslash that follows "vol" and gives
        // "\\srv\vol\VQMMDAT.VER". A name that ends at the share has no such backslash, so one is
        // added.
        root = share == std::string::npos ? path + "\\" : path.substr(0, share + 1);
    } else {
        // A relative path is kept whole, and an empty one gives the bare file name.
        root = path.empty() ? std::string() : path + "\\";
    }
    return VQCStringObj((root + kDataVersionFile).c_str());
}

// ---- checks ----

std::int16_t VQCheckDataPath(const char* path) {
    if (!path || !*path) return 0;
    VQCString pattern(path);
    pattern += "\\*";
    const bool networkName = path[0] == '\\' && path[1] == '\\';
    // Network names start with two backslashes and have no drive letter to test.
    if (!networkName && VQGetDriveType(path[0]) == win::DRIVE_UNKNOWN) return 0;
    for (;;) {
        VQCFileFinder finder(pattern, 0);
        // The path passes when the search finds at least one entry in it.
        if (finder.First()) return 1;
        if (!VQIsCDROMDrive(path[0])) return 0;
        VQCString label;
        // A readable label means that a disc is in the drive and the path is simply not on it, so
        // retrying would not help. Only an unreadable disc leads to the question below.
        if (VQReadVolumeLabel(path[0], label)) return 0;
        if (ErrorBoxAbortRetryIgnore(kMsgCDNotReady) != win::IDRETRY) return 0;
    }
}

std::int16_t VQIsRightCD() {
    const VQCStringObj expected = VQGetExpectedVolumeLabel();
    // With no expected label there is nothing to compare, so any disc passes.
    if (expected.IsEmpty()) return 1;
    const VQCStringObj path = GetDataPath();
    VQCString label;
    if (!path.IsEmpty()) VQReadVolumeLabel(FirstChar(path), label);
    return VQVolumeLabelMatches(label, expected) ? 1 : 0;
}

std::int16_t VQVerifyCD() {
    VQCStringObj path = GetDataPath();
    const VQCStringObj expected = VQGetExpectedVolumeLabel();
    for (;;) {
        VQCString label;
        // Read anew in each round, since the user may have changed the disc while the dialog was
        // open. An empty path leaves the label empty.
        if (!path.IsEmpty()) VQReadVolumeLabel(FirstChar(path), label);
        if (VQVolumeLabelMatches(label, expected)) return 1;
        VQCStringObj description("");
        if (!path.IsEmpty()) {
            // The version file is read only after a mismatch, to tell the user which disc is in
            // the drive.
            const VQCVersionFile version(VQDataVersionFileName(path));
            if (version.IsLoaded()) description = version.Describe();
        }
        // The dialog is modal, so the text pointer into `description` stays valid for as long as
        // the dialog uses it.
        const win::INT_PTR answer =
            win::DialogBoxParamA(nullptr, win::MAKEINTRESOURCEA(kVQCDErrorDialog), DialogOwner(), VQCDErrorDlgProc,
                                 reinterpret_cast<win::LPARAM>(Text(description)));
        // -1 means that the dialog could not be shown; it counts as Abort, as the loop would
        // otherwise never end. Retry falls through and reads the same drive again.
        if (answer == kVQCDErrorAbort || answer == -1) return 0;
        if (answer == kVQCDErrorNewDrive) path = GetDataPath();  // the chooser has just written it
    }
}

win::INT_PTR VQCDErrorDlgProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    switch (message) {
    case win::WM_INITDIALOG: {
        char product[128] = {};
        if (win::LoadStringA(nullptr, kMsgProductName, product, sizeof product) > 0) win::SetWindowTextA(dialog, product);
        const VQCStringObj path = GetDataPath();
        if (!path.IsEmpty()) {
            VQCString label;
            VQReadVolumeLabel(FirstChar(path), label);
            const char* described = lParam ? reinterpret_cast<const char*>(lParam) : "";
            const std::string info = std::string("Drive ") + Text(path) + " on Volume " + Text(label) + "\n" + described;
            win::SetDlgItemTextA(dialog, kVQCDErrorInfoText, info.c_str());
        }
        return win::TRUE;
    }
    case win::WM_COMMAND:
        switch (win::LOWORD(wParam)) {
        case kVQCDErrorAbort:
        case kVQCDErrorRetry:
            // The button's id becomes the dialog result that VQVerifyCD acts on.
            win::EndDialog(dialog, win::LOWORD(wParam));
            return win::TRUE;
        case kVQCDErrorNewDrive:
            // If the chooser is cancelled this dialog stays open, and the user can still retry or
            // abort.
            if (VQChooseDrive(kVQDrivesCDROM)) win::EndDialog(dialog, kVQCDErrorNewDrive);
            return win::TRUE;
        default:
            return win::FALSE;
        }
    default:
        return win::FALSE;
    }
}

// ---- asking the user ----

std::int16_t VQChooseDrive(std::int32_t kind) {
    const int dialog = kind == kVQDrivesAndFolders ? kDriveDirDialog : kDriveDialog;
    // The drive kind travels to the dialog procedure as its creation parameter.
    const win::INT_PTR result = win::DialogBoxParamA(nullptr, win::MAKEINTRESOURCEA(static_cast<std::uintptr_t>(dialog)),
                                                     DialogOwner(), VQDriveDlgProc, static_cast<win::LPARAM>(kind));
    // Results outside 1 to 26 count as no choice, including the -1 of a dialog that could not be
    // made.
    return result >= 1 && result <= 26 ? 1 : 0;
}

std::int16_t VQChooseOtherDrive(std::int32_t kind) {
    char first = 0;
    // Checked first, so the user is not offered a choice among no drives.
    if (VQEnumerateDrives(first, kind) == 0) {
        ErrorBoxOK(kMsgNoDrives);
        return 0;
    }
    const VQCStringObj path = GetDataPath();
    for (;;) {
        const int answer =
            path.IsEmpty() ? ErrorBoxYesNo(kMsgDataPathNotSet) : ErrorBoxYesNo(kMsgDataPathInvalid, Text(path));
        if (answer != win::IDYES) return 0;
        // Cancelling the chooser leads back to the question; only an answer other than Yes gives
        // up.
        if (VQChooseDrive(kind)) return 1;
    }
}

// ---- start-up ----

std::int16_t VQLocateDataPath() {
    VQCQuietErrors quiet;
    const VQCStringObj path = GetDataPath();
    // The disc label is not compared here; a path that can be listed is enough.
    if (path.IsEmpty() || !VQCheckDataPath(path)) return VQChooseOtherDrive(kVQDrivesAndFolders) ? 1 : 0;
    return 1;
}

std::int16_t VQLocateCD() {
    VQCQuietErrors quiet;
    const VQCStringObj path = GetDataPath();
    // VQCheckDataPath comes first because it refuses an empty path, so FirstChar has a real
    // character to return.
    if (VQCheckDataPath(path) && (VQIsCDROMDrive(FirstChar(path)) || VQIsRemoteDrive(FirstChar(path))))
        return VQVerifyCD();
    // A newly chosen drive still has to pass the label check.
    if (VQChooseOtherDrive(kVQDrivesCDOrNetwork)) return VQVerifyCD();
    return 0;
}

void VQInstallDataLocationHooks() {
    auto& hooks = VQGetFileAccessHooks();
    hooks.IsRightCD = [] { return VQIsRightCD(); };
    hooks.LocateCD = [] { return VQLocateCD(); };
    hooks.ReadVolumeLabel = [](char drive) {
        VQCString label;
        // The label itself is dropped. What remains is the retry box, which holds the caller until
        // the drive can be read or the user gives up.
        VQReadVolumeLabel(drive, label);
    };
    hooks.ChooseDrive = [](std::int32_t kind) { return VQChooseDrive(kind); };
    // The path is fetched at each call and not stored here, so a drive chosen later is picked up.
    VQSetMungeDataPathSource([] { return VQCStringObj(GetDataPath()); });
}
