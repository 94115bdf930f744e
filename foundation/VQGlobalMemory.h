// Locked blocks of movable global memory: the storage of the pointer arrays, DIBs, picture
// decoding and title data buffers.
#pragma once

#include <cstddef>

#include "platform/core/WinTypes.h"

// A zero-filled movable block, locked for its life; null when it cannot be had (after the
// allocation failure handler gave up).
void* VQAllocPtr(std::size_t bytes);
// Unlocks and frees the block that owns a pointer from VQAllocPtr (or any locked global block);
// null is ignored.
void VQFreeLockedBlock(void* pointer);
void VQFreePtr(void* pointer);
void VQGlobalUnlock(win::HGLOBAL handle);
void VQGlobalFree(win::HGLOBAL handle);
