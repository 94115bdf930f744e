/*
 * Keeps a table of heap blocks keyed by their own address, which doubles as the handle. Allocation
 * enters a block in the table, and the other calls look the handle up there before touching
 * memory, so an unknown address gives an error result instead of being dereferenced. Locking only
 * counts, since a block moves in GlobalReAlloc alone.
 */
#include "platform/files/GlobalMemory.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <new>

#include "platform/files/Files.h"

namespace win {

namespace {

// A handle is the address of its block, so GMEM_FIXED blocks can be used directly as Windows
// allows; only addresses handed out here are accepted back.
struct Block {
    std::unique_ptr<unsigned char[]> data;
    std::size_t size = 0;
    UINT locks = 0;
    UINT flags = 0;
};

std::map<const void*, Block>& Blocks() {
    static std::map<const void*, Block> blocks;
    return blocks;
}

constexpr std::size_t kMaxBlock = 0x7FFFFFFFu;

Block* Find(HGLOBAL mem) {
    auto it = Blocks().find(mem);
    return it == Blocks().end() ? nullptr : &it->second;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes) {
    if (bytes > kMaxBlock) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    Block b;
    // A zero-sized block still gets an address of its own.
    b.data.reset(new (std::nothrow) unsigned char[bytes ? bytes : 1]);
    if (!b.data) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (flags & GMEM_ZEROINIT) std::memset(b.data.get(), 0, bytes ? bytes : 1);
    b.size = bytes;
    b.flags = flags;
    // Taken before the move below empties b; moving the unique_ptr leaves the array where it is,
    // so key and data agree.
    HGLOBAL h = b.data.get();
    Blocks().emplace(h, std::move(b));
    return h;
}

HGLOBAL GlobalReAlloc(HGLOBAL mem, std::size_t bytes, UINT flags) {
    Block* b = Find(mem);
    if (!b || bytes > kMaxBlock) {
        SetLastError(b ? ERROR_NOT_ENOUGH_MEMORY : ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // If this allocation fails, the old block is still valid. Adding to a std::map does not move
    // existing nodes, so b stays usable afterwards.
    HGLOBAL fresh = GlobalAlloc((b->flags & ~GMEM_ZEROINIT) | (flags & GMEM_ZEROINIT), bytes);
    if (!fresh) return nullptr;
    Block* n = Find(fresh);
    std::memcpy(n->data.get(), b->data.get(), std::min(b->size, bytes));
    // Growth reads as zero either way: GlobalAlloc clears the block under GMEM_ZEROINIT, and this
    // covers the other case. Growing 10 to 16 clears bytes 10 to 15.
    if (bytes > b->size && !(flags & GMEM_ZEROINIT)) std::memset(n->data.get() + b->size, 0, bytes - b->size);
    n->locks = b->locks;
    Blocks().erase(mem);
    return fresh;
}

LPVOID GlobalLock(HGLOBAL mem) {
    Block* b = Find(mem);
    if (!b) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // The count stops at 255 so that it fits the low byte GlobalFlags reports.
    if (b->locks < 0xFF) ++b->locks;
    return b->data.get();
}

BOOL GlobalUnlock(HGLOBAL mem) {
    Block* b = Find(mem);
    if (!b) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (b->locks > 0) --b->locks;
    // FALSE also means the last lock is gone; a zero last error tells that apart from an invalid
    // handle.
    SetLastError(0);
    return b->locks > 0 ? TRUE : FALSE;
}

std::size_t GlobalSize(HGLOBAL mem) {
    Block* b = Find(mem);
    return b ? b->size : 0;
}

HGLOBAL GlobalFree(HGLOBAL mem) {
    if (!mem) return nullptr;
    if (Blocks().erase(mem) == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return mem;
    }
    return nullptr;
}

HGLOBAL GlobalHandle(LPCVOID pointer) {
    // Only the start address matches; a pointer into the middle of a block gives null.
    auto it = Blocks().find(pointer);
    return it == Blocks().end() ? nullptr : const_cast<void*>(it->first);
}

UINT GlobalFlags(HGLOBAL mem) {
    Block* b = Find(mem);
    return b ? b->locks : 0x8000u;  // GMEM_INVALID_HANDLE
}

bool IsGlobalBlock(HGLOBAL mem) { return Find(mem) != nullptr; }

}  // namespace win
