/*
 * Answers drive questions by walking the 26 bits of the GetLogicalDrives mask, bit 0 being drive
 * A, and asking VQDriveTypeOfIndex about the drives present. Neither function keeps any state.
 */
#include "shell/VQDriveChecks.h"

#include <cstdint>
#include <string>

#include "platform/core/Window.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/files/Files.h"
#include "shell/VQDriveChooser.h"

namespace {

constexpr win::UINT kFixed = 3;
constexpr win::UINT kRemote = 4;
constexpr win::UINT kCDROM = 5;

}  // namespace

int VQCountCDDrives() {
    const win::DWORD present = win::GetLogicalDrives();
    int count = 0;
    for (int index = 0; index < 26; ++index)
        if ((present & (1u << index)) != 0 && VQDriveTypeOfIndex(index) == kCDROM) ++count;
    return count;
}

int VQFillHardDriveCombo(win::HWND combo) {
    if (!combo) return 0;
    win::SendMessageA(combo, win::CB_RESETCONTENT, 0, 0);
    const win::DWORD present = win::GetLogicalDrives();
    const int current = win::_getdrive();
    int items = 0;
    for (int index = 0; index < 26; ++index) {
        if ((present & (1u << index)) == 0) continue;
        const win::UINT type = VQDriveTypeOfIndex(index);
        // Tested before VQDriveItemText, so labels are looked up only for drives that will be
        // listed.
        if (type != kFixed && type != kRemote) continue;
        const std::string text = VQDriveItemText(static_cast<char>('a' + index), type);
        const win::LRESULT at = win::SendMessageA(combo, win::CB_ADDSTRING, 0, reinterpret_cast<win::LPARAM>(text.c_str()));
        if (at < 0) continue;
        ++items;
        // A fixed drive d: gives (3 << 16) | 3 = 0x30003, which VQDrawDriveItem splits again to
        // find the icon.
        win::SendMessageA(combo, win::CB_SETITEMDATA, static_cast<win::WPARAM>(at),
                          static_cast<win::LPARAM>((static_cast<std::uintptr_t>(type) << 16) | static_cast<std::uintptr_t>(index)));
        // _getdrive counts from 1 for A, the index from 0.
        if (index + 1 == current) win::SendMessageA(combo, win::CB_SETCURSEL, static_cast<win::WPARAM>(at), 0);
    }
    return items;
}
