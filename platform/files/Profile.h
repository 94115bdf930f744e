// INI files with Windows profile semantics: case-insensitive sections and keys, first match
// wins, trimmed values, defaults for anything missing. A bare file name lives in the
// Windows-directory stand-in (the system profile's folder); the system profile file stands in
// for WIN.INI. Writes keep every other line and replace the file atomically.
#pragma once

#include <string>

#include "platform/core/WinTypes.h"

namespace win {

// A null section lists the section names, a null key the section's keys (each NUL-terminated,
// the list ending with a second NUL). Returns the number of characters copied, without the
// terminator; a value that does not fit is cut to size - 1 (lists to size - 2).
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                               DWORD size, LPCSTR fileName);
// The value's leading decimal digits (an optional sign first); a value without digits gives 0,
// a missing or empty one the default.
UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName);
// A null value deletes the key, a null key the whole section; all null only flushes.
BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);
// "key=value" lines of a section, each NUL-terminated, the list ending with a second NUL.
DWORD GetPrivateProfileSectionA(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR fileName);
DWORD GetPrivateProfileSectionNamesA(LPSTR buffer, DWORD size, LPCSTR fileName);

// The same on the system profile (the WIN.INI stand-in).
DWORD GetProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size);
UINT GetProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue);
BOOL WriteProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value);

// The host path of the system profile file (from the host settings).
std::string SystemProfilePath();
// The host path a profile file name stands for: a bare name in the system profile's folder,
// anything else resolved as a DOS path.
std::string ProfileHostPath(LPCSTR fileName);

}  // namespace win
