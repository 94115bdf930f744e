/*
 * Keeps one process-wide list of DCs, each with an in-use flag. Acquire sets the flag of the first
 * free entry and Release clears it by looking up the handle; the DC itself lives until Init or
 * Shutdown, so each Acquire needs its Release.
 */
#include "graphics/VQCDCPool.h"

#include <cstdlib>
#include <vector>

#include "foundation/VQCErrors.h"
#include "graphics/VQCOffscreenPort.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/WinG.h"

namespace {

struct PoolEntry {
    win::HDC hdc = nullptr;
    std::int16_t inUse = 0;
};

std::vector<PoolEntry>& Entries() {
    // Made on first use, so it exists whichever caller comes first.
    static std::vector<PoolEntry> entries;
    return entries;
}

void DeleteAll() {
    for (PoolEntry& e : Entries())
        if (e.hdc) win::DeleteDC(e.hdc);
    // Emptying the list lets Shutdown run again, from Init or at exit, without deleting a DC
    // twice.
    Entries().clear();
}

}  // namespace

void VQCDCPool::Init(int n) {
    static bool registered = false;
    Shutdown();
    for (int i = 0; i < n; ++i) Entries().push_back(PoolEntry{win::WinGCreateDC(), 0});
    // Registered after the drawing layer has made its first DC, so it runs before the
    // layer's own state goes away at exit.
    if (!registered) {
        registered = true;
        std::atexit(&VQCDCPool::Shutdown);
    }
}

win::HDC VQCDCPool::Acquire() {
    for (PoolEntry& e : Entries()) {
        if (!e.inUse) {
            e.inUse = 1;
            return e.hdc;
        }
    }
    OhNoItsAnError(kMsgDCPoolExhausted, static_cast<int>(Entries().size()));
    return nullptr;
}

void VQCDCPool::Release(win::HDC hdc) {
    if (!hdc) return;
    for (PoolEntry& e : Entries()) {
        if (e.hdc == hdc) {
            e.inUse = 0;
            return;
        }
    }
}

std::int16_t VQCDCPool::Count() { return static_cast<std::int16_t>(Entries().size()); }

std::int16_t VQCDCPool::InUse() {
    std::int16_t n = 0;
    for (const PoolEntry& e : Entries()) n = static_cast<std::int16_t>(n + (e.inUse ? 1 : 0));
    return n;
}

void VQCDCPool::Shutdown() {
    // Done before the DCs are deleted, since off-screen ports draw through them.
    ReleaseMeasuringPort();
    DeleteAll();
}
