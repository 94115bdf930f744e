// The display object of the keyword "StashedBitmap": shows the title's first page snapshot (a
// picture of what was on screen before) at its rectangle. The snapshot lives as long as the
// object that shows it.
#pragma once

#include <cstdint>

#include "engine/VQCDisplayObject.h"

class VQCStashedBitmap : public VQCDisplayObject {
public:
    // Releases the title's first snapshot.
    ~VQCStashedBitmap() override;

    // The snapshot, opaque; 0 when there is none.
    std::int16_t Draw(VQCPort* surface, const VQCRect& rect) override;
};
