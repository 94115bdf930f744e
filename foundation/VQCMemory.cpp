/*
 * Keeps a block of heap aside and gives it back when an allocation fails, so that the message box
 * has memory to work with. ReserveMemory installs the handler that operator new calls; VQAllocHeap
 * reaches the same handler through VQAllocateWithRetry, so both kinds of allocation offer the same
 * retry.
 */
#include "foundation/VQCMemory.h"

#include <cstdlib>
#include <new>

#include "foundation/VQCErrors.h"
#include "foundation/VQMessageIds.h"
#include "platform/core/Clock.h"
#include "platform/core/MessageBox.h"

namespace {

void* g_Reserve = nullptr;
bool g_ReportOpen = false;
bool g_HandlerBoxOpen = false;
std::int32_t g_MinimumkRAM = kDefaultMinimumkRAM;
std::int32_t g_InjectedFailures = 0;

}  // namespace

// Calling it again refills a reserve that was released and keeps one that is still held.
void ReserveMemory() {
    if (!g_Reserve) g_Reserve = std::malloc(kMemoryReserveBytes);
    std::set_new_handler(&OutOfMemoryHandler);
}

void FreeMemoryReserve() {
    std::free(g_Reserve);
    g_Reserve = nullptr;
}

bool VQHasMemoryReserve() { return g_Reserve != nullptr; }

void OutOfMemoryHandler() {
    FreeMemoryReserve();
    // A failure inside the handler's own box gives up rather than nesting boxes.
    if (g_HandlerBoxOpen) throw std::bad_alloc();
    g_HandlerBoxOpen = true;
    int answer = win::IDCANCEL;
    // Whatever the box throws becomes std::bad_alloc, and the flag is cleared first; left set, it
    // would make later failures give up without asking.
    try {
        answer = ErrorBoxRetryCancel(kMsgOutOfMemory);
    } catch (...) {
        g_HandlerBoxOpen = false;
        throw std::bad_alloc();
    }
    g_HandlerBoxOpen = false;
    if (answer != win::IDRETRY) throw std::bad_alloc();
}

int ReportOutOfMemory() {
    FreeMemoryReserve();
    if (g_ReportOpen) return 0;
    g_ReportOpen = true;
    const int answer = ErrorBoxOK(kMsgOutOfMemory);
    g_ReportOpen = false;
    return answer;
}

std::int32_t GetMinimumkRAM() { return g_MinimumkRAM; }
void SetMinimumkRAM(std::int32_t kb) { g_MinimumkRAM = kb; }

namespace {

std::int64_t TotalPhysicalKB() {
    win::MEMORYSTATUS ms{};
    win::GlobalMemoryStatus(&ms);
    return static_cast<std::int64_t>(ms.dwTotalPhys / 1024);
}
}  // namespace

std::int32_t VQGetAvailableMemoryKB() {
    win::MEMORYSTATUS ms{};
    win::GlobalMemoryStatus(&ms);
    const std::size_t kb = ms.dwAvailPhys / 1024;
    return kb > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<std::int32_t>(kb);
}

// Retry measures again; any other answer ends the check and start-up goes on.
void CheckPhysicalMemory() {
    for (;;) {
        const std::int64_t kb = TotalPhysicalKB();
        if (kb >= g_MinimumkRAM) return;
        const int answer = ErrorBoxAbortRetryIgnore(kMsgPhysicalMemory, kb, g_MinimumkRAM);
        if (answer != win::IDRETRY) return;
    }
}

// The handler is fetched after each failure, so one replaced meanwhile takes effect. Exceptions
// other than std::bad_alloc pass through to the caller.
void* VQAllocateWithRetry(const std::function<void*()>& attempt) {
    for (;;) {
        void* p = attempt();
        if (p) return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler) return nullptr;
        try {
            handler();
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
}

void VQInjectAllocationFailures(std::int32_t count) { g_InjectedFailures = count; }

// A count of 2 fails two attempts; a negative count is not decremented and so keeps failing.
bool VQTakeInjectedFailure() {
    if (g_InjectedFailures == 0) return false;
    if (g_InjectedFailures > 0) --g_InjectedFailures;
    return true;
}

// Zero bytes become one because malloc(0) may return null, which would look like a failure.
// Injected failures are taken per attempt, so a count of 1 succeeds after one Retry.
void* VQAllocHeap(std::size_t bytes) {
    return VQAllocateWithRetry([bytes]() -> void* {
        if (VQTakeInjectedFailure()) return nullptr;
        return std::malloc(bytes ? bytes : 1);
    });
}

void VQFreeHeap(void* block) { std::free(block); }
