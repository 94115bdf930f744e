// The panel's transitions: the effect runner its redraw copies the slate through, and the
// pixel dissolve.
#include <algorithm>
#include <limits>

#include "engine/VQCEngine.h"
#include "engine/VQCGraphic.h"
#include "engine/VQCPage.h"
#include "engine/VQTransitionTable.h"
#include "engine/VQCWaveActions.h"
#include "graphics/VQCOffscreenPort.h"
#include "graphics/VQCPort.h"
#include "graphics/VQTransitionEffects.h"
#include "platform/core/Clock.h"
#include "shell/VQFileAccess.h"

namespace {

// Relies on the four slide codes being consecutive, 6 to 9, so a code added between them would
// count as a slide too.
bool IsSlideCode(std::int32_t code) { return code >= kTransitionSlideDown && code <= kTransitionSlideLeft; }

// Where a slide's source starts in the slate, relative to s.
VQCPoint SlideStart(std::int32_t code, std::int32_t w, std::int32_t h) {
    // An up or left slide starts on the second picture and moves back to the first; down and right
    // start at the origin and move to the second.
    if (code == kTransitionSlideUp) return VQCPoint(0, h);
    if (code == kTransitionSlideLeft) return VQCPoint(w, 0);
    return VQCPoint(0, 0);
}

// How far the second picture of a slide lies from the first in the slate: the rectangle's
// height or width as the redraw laid the slate out, before any clipping to the screen.
std::int32_t SlideDistance(std::int32_t code, const VQCRect& rect) {
    // For a panel 600 high of which 400 are on the screen, the second picture still begins 600
    // down; the clipped height would land inside the first.
    return code == kTransitionSlideDown || code == kTransitionSlideUp ? rect.GetHeight() : rect.GetWidth();
}

// Whether the slate holds both pictures of the slide, s and the one `distance` beside it.
bool SlateFitsSlide(std::int32_t code, const VQCRect& s, std::int32_t distance, const VQCOffscreenPort& slate) {
    VQCRect both = s;
    if (code == kTransitionSlideDown || code == kTransitionSlideUp) both.bottom = static_cast<std::int16_t>(s.bottom + distance);
    else both.right = static_cast<std::int16_t>(s.right + distance);
    return slate.GetBounds().Contains(both) != 0;
}

// Waits the rest of one millisecond since `last`, so each step shows for at least that long.
void PaceStep(win::DWORD last) {
    // The unsigned subtraction stays right when the millisecond counter wraps to zero. Only an
    // elapsed time of 0 leads to a delay.
    const win::DWORD elapsed = win::timeGetTime() - last;
    if (elapsed < 1) VQDelay(1 - elapsed);
}

// Moves a window over the two pictures in the slate: the destination stays r and only the source
// offset changes, starting from SlideStart. Expects s and r to be equal and not empty, as
// RunTransition ensures; an empty r would make the area 0, and the cost is divided by it.
void Slide(VQCPort* surface, const VQCRect& r, const VQCRect& s, VQCOffscreenPort* slate, std::int32_t code,
           std::int32_t speed, std::int32_t distance) {
    const bool vertical = code == kTransitionSlideDown || code == kTransitionSlideUp;
    const std::int32_t w = r.GetWidth();
    const std::int32_t h = r.GetHeight();
    const int sign = code == kTransitionSlideDown || code == kTransitionSlideRight ? 1 : -1;
    const VQCPoint start = SlideStart(code, distance, distance);
    VQEffectPorts p{surface, r, slate, VQCPoint(s.left - r.left + start.x, s.top - r.top + start.y)};

    // The step depends on the stored cost, which earlier slides update. A step of 0 or less skips
    // the loop and leaves the new picture to the final copy in RunTransition.
    std::int32_t m = SlideStep(w, h, speed, GetSlideCost(), vertical);
    VQDispatchWaveDone(true);
    p.CopyPart(r);
    VQShowEffectStep();
    VQDispatchWaveDone(true);
    win::DWORD last = win::timeGetTime();
    std::uint64_t total = 0;
    std::uint64_t steps = 0;
    const std::uint64_t area = static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h);
    for (std::int32_t moved = 0; moved < distance && m > 0;) {
        // Cuts the last step so the slide ends exactly on the other picture: a distance of 100
        // with a step of 30 gives 30, 60, 90, 100.
        m = std::min(m, distance - moved);
        moved += m;
        if (vertical) p.offset.y = static_cast<std::int16_t>(s.top - r.top + start.y + sign * moved);
        else p.offset.x = static_cast<std::int16_t>(s.left - r.left + start.x + sign * moved);
        p.CopyPart(r);
        VQShowEffectStep();
        VQDispatchWaveDone(true);
        PaceStep(last);
        const win::DWORD now = win::timeGetTime();
        total += now - last;
        ++steps;
        // Average milliseconds per pixel in fixed point with 20 fraction bits, so that a small
        // cost does not round to 0: 10 ms for 640 by 480 pixels gives 10485760 / 307200 = 34.
        const std::uint64_t cost = ((total / steps) << 20) / area;
        SetSlideCost(static_cast<std::uint32_t>(std::min<std::uint64_t>(cost, std::numeric_limits<std::uint32_t>::max())));
        last = now;
    }
    VQDispatchWaveDone(true);
}

void BarnDoor(VQCPort* surface, const VQCRect& r, VQCOffscreenPort* slate) {
    const std::int32_t middle = r.left + r.GetWidth() / 2;
    VQCRect strip(middle, r.top, middle, r.bottom);
    const VQEffectPorts p{surface, r, slate, VQCPoint(0, 0)};
    for (bool last = false; !last;) {
        strip.left = static_cast<std::int16_t>(strip.left - 10);
        strip.right = static_cast<std::int16_t>(strip.right + 10);
        // For r from 0 to 100 the strip goes 40-60, 30-70, 20-80, 10-90, 0-100; the next one would
        // pass the edges, so it becomes the whole of r and ends the loop.
        if (strip.left < r.left || strip.right > r.right) {
            strip = r;
            last = true;
        }
        p.CopyPart(strip);
        VQShowEffectStep();
        VQDispatchWaveDone(true);
        VQDelay(1);
    }
}

}  // namespace

// Clips the rectangle, plays the effect unless the engine has transitions off, then copies the
// finished picture whatever the effect did, so an unknown code or a dissolve that could not start
// still ends with that copy. Returns 0 without a surface or slate, 1 when nothing of rect is on
// the surface, otherwise the result of the copy.
std::int16_t VQCGraphic::RunTransition(VQCPort* surface, const VQCRect& rect, VQCOffscreenPort* slate,
                                       std::int32_t code, std::int32_t speed) {
    if (surface == nullptr || slate == nullptr) return 0;
    if (speed < 0) speed = 1;
    VQCRect r = rect;
    r.IntersectWith(surface->GetBounds());
    VQCRect s = r;
    s.IntersectWith(slate->GetBounds());
    if (r.IsEmpty() != 0) return 1;
    // A slide needs both pictures in the slate; anything else is a plain copy.
    const std::int32_t distance = SlideDistance(code, rect);
    const bool slide = IsSlideCode(code) && s == r && SlateFitsSlide(code, s, distance, *slate);
    if (IsSlideCode(code) && !slide) code = VQTransition::None;

    VQDispatchWaveDone(false);
    VQCEngine* engine = VQGetEngine();
    if (engine == nullptr || engine->GetNoTransitions() == 0) {
        // Set for every code, not just a dissolve, and cleared after the switch; a return from
        // inside a case would leave it set.
        SetDissolveImageWord(1);
        const VQEffectPorts p{surface, r, slate, VQCPoint(0, 0)};
        const std::int32_t w = r.GetWidth();
        const std::int32_t h = r.GetHeight();
        switch (code) {
            case VQTransition::Zoom: VQZoomIn(p); break;
            case 2: VQWipe(p, 0, WipeStep(w, h, 64, true)); break;
            case 3: VQWipe(p, 1, WipeStep(w, h, 64, true)); break;
            case 4: VQWipe(p, 2, WipeStep(w, h, 64, false)); break;
            case 5: VQWipe(p, 3, WipeStep(w, h, 64, false)); break;
            case kTransitionSlideDown:
            case kTransitionSlideUp:
            case kTransitionSlideRight:
            case kTransitionSlideLeft: Slide(surface, r, s, slate, code, speed, distance); break;
            case VQTransition::Dissolve:
            case 11: Dissolve(surface, slate, r); break;
            case 12:
                VQFrameIn(p, false);
                VQZoomIn(p);
                break;
            case 13:
            case 14: {
                auto scroll = [this](VQCPort* port, int dx, int dy, const VQCRect& area, VQCRect* uncovered) {
                    return ScrollSurface(port, dx, dy, area, uncovered);
                };
                VQScrollIn(p, code - 13, VQScrollMode::Push, WipeStep(w, h, 16, true), speed, code == 13 ? 1 : 6,
                           scroll);
                break;
            }
            case 15: VQPaletteFade(p, 0x00FFFFFF, VQGetPalette(), false); break;
            case 16: VQPaletteFade(p, 0x00000000, VQGetPalette(), false); break;
            case VQTransition::BarnDoor: {
                // Its sound plays for as long as the door opens: the action goes with the effect.
                VQCPlayWaveAction sound;
                sound.SetType(VQAct::PLAYWAVE);
                if (sound.PlayNamedSound("@nswhsh1s", -1, -1, 1, 1, 0, this) != 0) sound.Execute();
                BarnDoor(surface, r, slate);
                break;
            }
            default: break;
        }
        SetDissolveImageWord(0);
    }
    VQRestoreEffectPalette(surface);
    VQCRect from = r;
    // The source moves by the unclipped rect, as the slate was laid out, while the destination
    // stays the clipped r.
    if (slide) from.Offset(SlideNewPictureOffset(code, rect));
    return surface->CopyFrom(slate, &from, &r, 0);
}

std::int16_t VQCGraphic::Dissolve(VQCPort* surface, VQCOffscreenPort* slate, const VQCRect& rect) {
    VQCDissolver dissolver;
    VQDispatchWaveDone(false);
    if (!dissolver.Start(VQEffectPorts{surface, rect, slate, VQCPoint(0, 0)})) return 0;
    // The image comes from the local dissolver, so the pointer must be cleared before this method
    // returns. BeginBusy needs its EndBusy as well, which is why the loop is left by break.
    SetDissolveImage(dissolver.Work());
    VQCEngine* engine = VQGetEngine();
    if (engine != nullptr) engine->BeginBusy();
    while (true) {
        VQDispatchWaveDone(false);
        if (!dissolver.Pass()) break;
        if (engine != nullptr && m_Page != nullptr) {
            VQCPageList& pages = engine->GetOpenPages();
            // The page is looked up again on each pass, so Next is asked only about a page still
            // in the open list; otherwise no page is activated.
            VQCPage* above = pages.Contains(m_Page) ? pages.Next(m_Page) : nullptr;
            for (; above != nullptr; above = pages.Next(above)) above->OnActivate();
        }
        dissolver.CopyWorkTo(surface);
        VQShowEffectStep();
    }
    if (engine != nullptr) engine->EndBusy();
    SetDissolveImage(nullptr);
    return 1;
}
