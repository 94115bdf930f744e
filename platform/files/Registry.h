// The registry: HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE, each a file-backed store (written
// atomically on every change), or in memory for tests.
#pragma once

#include <string>

#include "platform/core/WinTypes.h"

namespace win {

using REGSAM = DWORD;
using PHKEY = HKEY*;

inline const HKEY HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000000u));
inline const HKEY HKEY_CURRENT_USER = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001u));
inline const HKEY HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000002u));

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_OPTION_VOLATILE = 1;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

// Results are Windows error codes: ERROR_SUCCESS (0), ERROR_FILE_NOT_FOUND (2),
// ERROR_ACCESS_DENIED (5, a read-only store), ERROR_INVALID_HANDLE (6), ERROR_MORE_DATA (234).
LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR className, DWORD options,
                     REGSAM desired, void* security, PHKEY result, DWORD* disposition);
LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM desired, PHKEY result);
// With a null data pointer only the size is answered; with a short buffer ERROR_MORE_DATA and
// the size needed in *dataSize.
LONG RegQueryValueExA(HKEY key, LPCSTR valueName, DWORD* reserved, DWORD* type, BYTE* data,
                      DWORD* dataSize);
LONG RegSetValueExA(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD dataSize);
LONG RegDeleteValueA(HKEY key, LPCSTR valueName);
LONG RegDeleteKeyA(HKEY key, LPCSTR subKey);
LONG RegFlushKey(HKEY key);
LONG RegCloseKey(HKEY key);

// Where the stores live: the [Registry] User= and Machine= settings of the system profile, else
// user.reg and machine.reg beside the system profile (by default $XDG_CONFIG_HOME/qz32/).
// A machine store that cannot be written, or with MachineReadOnly=1, is read-only. The
// default places follow the host settings when they change.
void SetRegistryFiles(const std::string& userFile, const std::string& machineFile);
// Tests: both stores in memory, empty; `machineReadOnly` refuses machine writes.
void UseInMemoryRegistry(bool machineReadOnly = false);
// Back to the default places of the stores.
void UseDefaultRegistryFiles();
// Drop the loaded stores, so that the next call reads the files again.
void ReloadRegistry();

}  // namespace win
