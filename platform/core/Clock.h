// Time and memory figures: the millisecond clock the host supplies, Sleep on that clock, and the
// physical memory report.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/WinTypes.h"

namespace win {

DWORD GetTickCount();
DWORD timeGetTime();
inline DWORD GetCurrentTime() { return GetTickCount(); }
void Sleep(DWORD ms);

struct MEMORYSTATUS {
    DWORD dwLength = sizeof(MEMORYSTATUS);
    DWORD dwMemoryLoad = 0;
    std::size_t dwTotalPhys = 0;
    std::size_t dwAvailPhys = 0;
    std::size_t dwTotalPageFile = 0;
    std::size_t dwAvailPageFile = 0;
    std::size_t dwTotalVirtual = 0;
    std::size_t dwAvailVirtual = 0;
};
using LPMEMORYSTATUS = MEMORYSTATUS*;

// Real figures from /proc/meminfo unless a test has set the totals.
void GlobalMemoryStatus(LPMEMORYSTATUS status);
// Tests: report these figures (bytes) instead of the real ones; nullopt goes back to the real ones.
void SetMemoryStatusOverride(std::optional<std::size_t> totalPhys, std::size_t availPhys = 0);

HANDLE GetCurrentProcess();

}  // namespace win
