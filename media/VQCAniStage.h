// What an animation needs of the panel it plays on: the panel redraws a rectangle of itself
// (background and objects, in panel coordinates) into a surface, to lie under transparent frames.
#pragma once

#include <cstdint>

class VQCPort;
class VQCRect;

class VQCAniStage {
public:
    virtual ~VQCAniStage() = default;
    // As the panel's Redraw: `rect` in the surface's logical coordinates, flag 0. 0 when
    // nothing was drawn.
    virtual std::int16_t RedrawStage(VQCPort* surface, const VQCRect& rect, std::int16_t flag) = 0;
};
