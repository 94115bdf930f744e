// Menus as far as the program uses them: a window's system menu with added items whose commands
// reach the window procedure as WM_SYSCOMMAND.
#pragma once

#include "platform/core/WinTypes.h"

namespace win {

constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_BITMAP = 0x0004;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_OWNERDRAW = 0x0100;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;

// The window's system menu (made on first use with the standard items); bRevert restores it.
HMENU GetSystemMenu(HWND hwnd, BOOL revert);
HMENU CreateMenu();
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);  // 0xFFFFFFFF for a separator or a bad position
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags);

// The window a system menu belongs to, for a host that lets the user pick a system-menu item:
// SendMessageA(window, WM_SYSCOMMAND, GetMenuItemID(menu, i), 0).
HWND GetSystemMenuOwner(HMENU menu);

}  // namespace win
