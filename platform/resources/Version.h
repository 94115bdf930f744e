// The version block of the program's module, read the way the program reads a file's version
// information.
#pragma once

#include "platform/core/WinTypes.h"

namespace win {

// `fileName` must name the program file (GetModuleFileNameA, or any path ending in its file
// name). 0 when it names another file or the program has no version block.
DWORD GetFileVersionInfoSizeA(LPCSTR fileName, DWORD* handle);
// Copies the whole block into `data`. FALSE when `length` is smaller than the size that
// GetFileVersionInfoSizeA gives (nothing is copied then).
BOOL GetFileVersionInfoA(LPCSTR fileName, DWORD handle, DWORD length, LPVOID data);
// "\VarFileInfo\Translation": language/code-page word pairs, `length` in bytes.
// "\StringFileInfo\080904E4\ProductName": a text, `length` in characters with the NUL.
BOOL VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, UINT* length);

}  // namespace win
