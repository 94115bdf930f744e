// Movable global memory blocks (GlobalAlloc and friends): the currency of the clipboard and of
// the program's large buffers. A handle owns one block; locking answers its address.
#pragma once

#include <cstddef>

#include "platform/core/WinTypes.h"

namespace win {

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_SHARE = 0x2000;
constexpr UINT GMEM_DDESHARE = 0x2000;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// Null when the block cannot be allocated (or the size is beyond 2 GB).
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
HGLOBAL GlobalReAlloc(HGLOBAL mem, std::size_t bytes, UINT flags);
LPVOID GlobalLock(HGLOBAL mem);
BOOL GlobalUnlock(HGLOBAL mem);
std::size_t GlobalSize(HGLOBAL mem);
HGLOBAL GlobalFree(HGLOBAL mem);    // null on success, the handle when it is not a block
HGLOBAL GlobalHandle(LPCVOID pointer);
UINT GlobalFlags(HGLOBAL mem);      // lock count in the low byte
bool IsGlobalBlock(HGLOBAL mem);

}  // namespace win
