// The pool of WinG memory DCs that off-screen ports draw through; the engine makes it with
// four at start. Asking for a fifth while four are in use reports message 1135.
#pragma once

#include <cstdint>

#include "foundation/VQMessageIds.h"
#include "platform/core/WinTypes.h"

class VQCDCPool {
public:
    // Replaces the pool by n fresh DCs, none in use.
    static void Init(int n);
    // The first free DC, or null (with message 1135) when all are in use.
    static win::HDC Acquire();
    // Frees the entry holding hdc; a DC the pool does not hold is ignored.
    static void Release(win::HDC hdc);
    static std::int16_t Count();
    static std::int16_t InUse();
    // Deletes every DC (at exit).
    static void Shutdown();
};
