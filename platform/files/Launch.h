// Starting other programs, always with an argument vector and never through a shell.
#pragma once

#include <string>
#include <vector>

#include "platform/core/WinTypes.h"

namespace win {

constexpr UINT SE_ERR_FNF = 2;
constexpr UINT SE_ERR_PNF = 3;
constexpr UINT SE_ERR_ACCESSDENIED = 5;
constexpr UINT SE_ERR_OOM = 8;
constexpr UINT SE_ERR_NOASSOC = 31;

// The program registered to open `file` (a DOS or host path), found through the desktop's
// MIME associations. On success (> 32) `result` (MAX_PATH bytes) holds its DOS path (or the
// host path when no volume holds it).
HINSTANCE FindExecutableA(LPCSTR file, LPCSTR directory, LPSTR result);

// In place of WinExec: starts argv[0] (a DOS or host path, or a bare name searched in PATH)
// with the other arguments passed unchanged, without waiting. Returns 33 once started, else
// SE_ERR_FNF, SE_ERR_ACCESSDENIED or SE_ERR_OOM. `show` is accepted and ignored.
UINT WinExecArgv(const std::vector<std::string>& argv, UINT show);

// Opens a URL or a file with the desktop's opener (xdg-open). > 32 once started.
UINT OpenWithDesktop(const std::string& urlOrPath);

// Runs a program to completion and collects its standard output (at most `maxBytes`).
// Returns its exit status, or -1 when it could not be started or did not finish in time.
int RunAndCapture(const std::vector<std::string>& argv, std::string& output,
                  std::size_t maxBytes = 65536, int timeoutMs = 10000);

// The process id of the last program started (for tests); 0 when none.
int LastStartedProcessId();

}  // namespace win
