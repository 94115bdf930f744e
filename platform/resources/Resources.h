// Resource access as the program calls it: the string table and typed resources of the
// program's own module.
#pragma once

#include "platform/core/WinTypes.h"
#include "platform/resources/Module.h"

namespace win {

inline const LPCSTR RT_CURSOR = MAKEINTRESOURCEA(1);
inline const LPCSTR RT_BITMAP = MAKEINTRESOURCEA(2);   // a packed DIB (no file header)
inline const LPCSTR RT_ICON = MAKEINTRESOURCEA(3);
inline const LPCSTR RT_MENU = MAKEINTRESOURCEA(4);
inline const LPCSTR RT_DIALOG = MAKEINTRESOURCEA(5);
inline const LPCSTR RT_STRING = MAKEINTRESOURCEA(6);
inline const LPCSTR RT_RCDATA = MAKEINTRESOURCEA(10);
inline const LPCSTR RT_GROUP_CURSOR = MAKEINTRESOURCEA(12);
inline const LPCSTR RT_VERSION = MAKEINTRESOURCEA(16);

// Copies string `id` (code page 1252) into `buffer`, cut to `bufferMax` - 1 characters and
// terminated; returns the number of characters copied, 0 when the id has no text.
int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax);

// `name` and `type` are MAKEINTRESOURCEA numbers or names ("#12" is the number 12); names
// match without regard to case. Null when there is no such resource.
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);
BOOL FreeResource(HGLOBAL data);

}  // namespace win
