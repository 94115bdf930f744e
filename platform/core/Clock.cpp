// The millisecond clock (the host's, or a monotonic one when no host is installed), Sleep on it,
// and the physical memory figures.
#include "platform/core/Clock.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/core/Host.h"

namespace win {

namespace {

DWORD MonotonicMs() {
    using namespace std::chrono;
    static const auto start = steady_clock::now();
    // Time runs from the first call, which gives about 1000 rather than 0. The cast to DWORD makes
    // the count wrap after about 49.7 days.
    return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now() - start).count()) + 1000u;
}

struct MemoryOverride {
    bool active = false;
    std::size_t total = 0;
    std::size_t avail = 0;
};

MemoryOverride& Override() {
    static MemoryOverride o;
    return o;
}

// Reads "Name:   12345 kB" lines of /proc/meminfo; false when the file cannot be read.
bool ReadMemInfo(std::size_t& totalKb, std::size_t& availKb, std::size_t& swapKb) {
    std::FILE* f = std::fopen("/proc/meminfo", "r");
    if (!f) return false;
    char line[256];
    bool haveTotal = false, haveAvail = false;
    std::size_t freeKb = 0;
    totalKb = availKb = swapKb = 0;
    while (std::fgets(line, sizeof line, f)) {
        char name[64];
        unsigned long long value = 0;
        // The width 63 leaves room for the terminator in name. "MemFree:   2048 kB" gives
        // "MemFree" and 2048; a line without a name, colon and number is skipped.
        if (std::sscanf(line, "%63[^:]: %llu", name, &value) != 2) continue;
        if (std::strcmp(name, "MemTotal") == 0) {
            totalKb = static_cast<std::size_t>(value);
            haveTotal = true;
        } else if (std::strcmp(name, "MemAvailable") == 0) {
            availKb = static_cast<std::size_t>(value);
            haveAvail = true;
        } else if (std::strcmp(name, "MemFree") == 0) {
            freeKb = static_cast<std::size_t>(value);
        } else if (std::strcmp(name, "SwapTotal") == 0) {
            swapKb = static_cast<std::size_t>(value);
        }
    }
    std::fclose(f);
    // Where no MemAvailable line is reported, the free memory stands in for it.
    if (!haveAvail) availKb = freeKb;
    // GlobalMemoryStatus subtracts a percentage from 100 in unsigned arithmetic, which would wrap
    // if more were available than the total.
    if (availKb > totalKb) availKb = totalKb;
    return haveTotal;
}

}  // namespace

DWORD GetTickCount() { return HasHost() ? GetHost().NowMs() : MonotonicMs(); }

DWORD timeGetTime() { return GetTickCount(); }

void Sleep(DWORD ms) {
    if (ms == 0) return;
    DWORD deadline = GetTickCount() + ms;
    for (;;) {
        DWORD before = GetTickCount();
        // The signed difference stays right when the clock wraps, for waits under 2^31 ms: with
        // before at 0xFFFFFFF0 and the deadline at 0x10 it is -32, so 32 ms remain. The loop
        // checks again after each wait, since a wait may end early.
        if (static_cast<std::int32_t>(before - deadline) >= 0) return;
        if (HasHost()) {
            GetHost().WaitUntil(deadline);
            // A real-time host returns early while its input waits unread: don't spin on it.
            if (GetTickCount() == before) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<std::int32_t>(deadline - before)));
        }
    }
}

void GlobalMemoryStatus(LPMEMORYSTATUS status) {
    if (!status) return;
    *status = MEMORYSTATUS{};
    std::size_t total = 0, avail = 0, swap = 0;
    const MemoryOverride& o = Override();
    // An override sets no swap, so the page file figures then equal the physical ones.
    if (o.active) {
        total = o.total;
        avail = o.avail;
    } else {
        std::size_t totalKb = 0, availKb = 0, swapKb = 0;
        if (ReadMemInfo(totalKb, availKb, swapKb)) {
            total = totalKb * 1024;
            avail = availKb * 1024;
            swap = swapKb * 1024;
        }
    }
    status->dwTotalPhys = total;
    status->dwAvailPhys = avail;
    // With 8000 bytes in total and 2000 available the load is 100 - 25 = 75. A total of 0, as when
    // /proc/meminfo cannot be read, gives 0 instead of a division by zero.
    status->dwMemoryLoad = total ? static_cast<DWORD>(100 - (avail * 100) / total) : 0;
    status->dwTotalPageFile = total + swap;
    status->dwAvailPageFile = avail + swap;
    // The user part of a 32-bit address space, as the program's platform had it.
    status->dwTotalVirtual = 0x7FFE0000u;
    status->dwAvailVirtual = 0x7FFE0000u;
}

void SetMemoryStatusOverride(std::optional<std::size_t> totalPhys, std::size_t availPhys) {
    MemoryOverride& o = Override();
    o.active = totalPhys.has_value();
    o.total = totalPhys.value_or(0);
    // Capped for the same reason as the real figures; without a total both figures become 0 and
    // the override is off.
    o.avail = std::min(availPhys, o.total);
}

// On Windows -1 is the pseudo handle of the current process, which needs no closing.
HANDLE GetCurrentProcess() { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)); }

}  // namespace win
