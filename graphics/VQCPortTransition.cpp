// The port's own set of transition effects, by code.
#include <algorithm>

#include "graphics/VQCPort.h"
#include "graphics/VQGraphicsHooks.h"
#include "graphics/VQTransitionEffects.h"

namespace {

constexpr std::int32_t kWipeFactor = 64;
constexpr std::int32_t kScrollFactor = 20;
constexpr std::int32_t kPushFactor = 16;

// A vertical effect passes StripStep the height and 480, a horizontal one the width and 640.
// Transition hands in the clipped rectangle, so the strip follows the visible part and not the
// full request.
std::int32_t Strip(const VQCRect& r, std::int32_t k, bool vertical) {
    return vertical ? StripStep(r.GetHeight(), k, 480) : StripStep(r.GetWidth(), k, 640);
}

void Dissolve(const VQEffectPorts& p) {
    VQCDissolver dissolver;
    // A dissolve that cannot start draws nothing, and the closing copy in Transition still brings
    // in the picture. Leaving before VQBeginEffectBusy keeps the begin and end calls paired.
    if (!dissolver.Start(p)) return;
    VQBeginEffectBusy();
    while (dissolver.Pass()) {
        VQDispatchWaveDone(true);
        dissolver.CopyWorkTo(p.dest);
        VQShowEffectStep();
    }
    VQEndEffectBusy();
}

}  // namespace

std::int16_t VQCPort::Transition(const VQCRect& rect, VQCPort* source, std::int32_t code, std::int32_t duration) {
    if (source == nullptr) return 0;
    VQCRect r = rect;
    r.IntersectWith(GetRect());
    // Nothing of the rectangle lies on the port, which counts as success; a null source above
    // answers 0.
    if (r.IsEmpty() != 0) return 1;
    if (duration < 0) duration = 1;
    const VQEffectPorts p{this, r, source, VQCPoint(0, 0)};
    switch (code) {
        case 1: VQZoomIn(p); break;
        case 2: VQWipe(p, 0, Strip(r, kWipeFactor, true)); break;
        case 3: VQWipe(p, 1, Strip(r, kWipeFactor, true)); break;
        case 4: VQWipe(p, 2, Strip(r, kWipeFactor, false)); break;
        case 5: VQWipe(p, 3, Strip(r, kWipeFactor, false)); break;
        case 6:
        case 7:
            // Code 6 gives direction 0 and code 7 direction 1.
            VQScrollIn(p, code - 6, VQScrollMode::Push, Strip(r, kScrollFactor, true), duration, 1);
            break;
        case 8:
        case 9:
            // The same subtraction gives directions 2 and 3 here, and the caller's duration is not
            // used.
            VQScrollIn(p, code - 6, VQScrollMode::Push, Strip(r, kScrollFactor, false), 0, 1);
            break;
        case 10:
        case 11: Dissolve(p); break;
        case 12:
            VQFrameIn(p, true);
            VQZoomIn(p);
            break;
        case 13: VQScrollIn(p, 0, VQScrollMode::Push, Strip(r, kPushFactor, true), duration, 1); break;
        case 14: VQScrollIn(p, 1, VQScrollMode::Cover, Strip(r, kPushFactor, true), duration, 6); break;
        case 15: VQPaletteFade(p, 0x00FFFFFF, VQGraphicsPalette(), true); break;
        case 16: VQPaletteFade(p, 0x00000000, VQGraphicsPalette(), true); break;
        default: break;
    }
    if (code != 0) VQRestoreEffectPalette(this);
    // Runs after each code, 0 and unknown ones included, so the final picture does not depend on
    // the effect. The return value is this copy's result alone.
    return CopyFrom(source, &r, &r, 0);
}
