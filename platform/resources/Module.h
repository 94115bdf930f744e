// The program's own module: its instance handle, file name and command line.
#pragma once

#include "platform/core/WinTypes.h"

namespace win {

// Null or the program's name ("qz32.exe", "qz32", any case) gives the program's instance;
// any other name gives null.
HMODULE GetModuleHandleA(LPCSTR moduleName);

// The program file: "qz32.exe" in the program directory of the host settings, in DOS form
// ("C:\GAMES\qz32.exe") when a volume holds that directory, else as a host path. Cuts the name
// to `size` - 1 characters and returns `size` when the buffer is too small, as Windows does.
DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);

// The command line: the program file (quoted when it holds a blank) and the arguments of the
// host settings. The text is writable; it is rebuilt when the host settings change.
LPSTR GetCommandLineA();
// The part of GetCommandLineA after the program name and the blanks that follow it: the
// command line that WinMain receives.
LPSTR GetCommandLineArgumentsA();

}  // namespace win
