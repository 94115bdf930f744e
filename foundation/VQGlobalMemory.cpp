/*
 * Hands out movable global blocks as plain locked pointers and finds the handle again from the
 * pointer on release, so callers keep no handle.
 */
#include "foundation/VQGlobalMemory.h"

#include "foundation/VQCMemory.h"
#include "platform/files/GlobalMemory.h"

void* VQAllocPtr(std::size_t bytes) {
    return VQAllocateWithRetry([bytes]() -> void* {
        if (VQTakeInjectedFailure()) return nullptr;
        // Zero bytes are raised to one so that there is memory to lock.
        win::HGLOBAL h = win::GlobalAlloc(win::GHND, bytes ? bytes : 1);
        if (!h) return nullptr;
        void* p = win::GlobalLock(h);
        // Without this the handle would leak, since only the pointer is returned.
        if (!p) win::GlobalFree(h);
        return p;
    });
}

void VQFreeLockedBlock(void* pointer) {
    if (!pointer) return;
    win::HGLOBAL h = win::GlobalHandle(pointer);
    if (!h) return;
    win::GlobalUnlock(h);
    win::GlobalFree(h);
}

void VQFreePtr(void* pointer) { VQFreeLockedBlock(pointer); }

void VQGlobalUnlock(win::HGLOBAL handle) {
    if (handle) win::GlobalUnlock(handle);
}

void VQGlobalFree(win::HGLOBAL handle) {
    if (handle) win::GlobalFree(handle);
}
