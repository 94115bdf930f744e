// The step rules and effects shared by the page transitions and the port transitions: the
// dissolve's shift-register widths and tap masks, slide and strip step sizes, and effects that
// replace a rectangle of a destination port by the same-sized rectangle of a source port step
// by step (zoom, white frame, wipes, scrolls, palette fades, the pixel dissolve).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/VQCPoint.h"
#include "foundation/VQCRect.h"
#include "platform/core/WinTypes.h"

class VQCOffscreenPort;
class VQCPort;

// The number of bits that hold a positive value (0 for 0).
int BitWidth(std::uint32_t value);
// The maximal-length tap mask of a Galois register of `width` bits; 0 for widths 0, 1 and above 28.
std::uint32_t DissolveTaps(int width);
// Pixels a slide step moves, at least 1: `cost` is milliseconds per step per 2^20 pixels and
// `speed` the wanted duration (0: about 750 ms, one step when ten would pass two seconds).
std::int32_t SlideStep(std::int32_t width, std::int32_t height, std::int32_t speed, std::uint32_t cost,
                       bool vertical);
// The band of a strip effect: size / (c × base / size), at least 1 (base 460 or 480 high, 640 wide).
std::int32_t StripStep(std::int32_t size, std::int32_t c, std::int32_t base);
// The band of wipes and scrolls of the page transitions.
std::int32_t WipeStep(std::int32_t width, std::int32_t height, std::int32_t c, bool vertical);

// Dispatches one waiting MM_WOM_DONE (every waiting one with `all`), so sound keeps playing.
void VQDispatchWaveDone(bool all);
// Shows what an effect step drew (the screen is otherwise shown when the program waits).
void VQShowEffectStep();
// The end of every effect: the current palette becomes the default one too and is selected
// into `dest` and realised.
void VQRestoreEffectPalette(VQCPort* dest);
// The engine's busy state, through the graphics hooks (nothing without them).
void VQBeginEffectBusy();
void VQEndEffectBusy();
// Whether the display of `hdc` is a palette device.
bool VQIsPaletteDevice(win::HDC hdc);

// The effects. `r` is a logical rectangle of `dest`; the source rectangle is `r` moved by
// `offset` in the source's logical coordinates. None of them makes the final copy.
struct VQEffectPorts {
    VQCPort* dest = nullptr;
    VQCRect r;
    VQCPort* source = nullptr;
    VQCPoint offset;

    // Copies the part `part` of r (dest coordinates) from the matching part of the source.
    void CopyPart(const VQCRect& part) const;
};

// Eleven rectangles growing from the centre, eased with 1 + 2 + ... + 12 = 78.
void VQZoomIn(const VQEffectPorts& p);
// White bars closing in from all four edges over 24 steps, 1 ms apart; `fastFirst` takes the
// band widths from 24 + 23 + ... + k instead of 1 + 2 + ... + k.
void VQFrameIn(const VQEffectPorts& p, bool fastFirst);
// Strips of the new picture: direction 0 from the bottom up, 1 from the top down, 2 from the
// right leftward, 3 from the left rightward; 1 ms apart.
void VQWipe(const VQEffectPorts& p, int direction, std::int32_t band);

enum class VQScrollMode {
    Push,    // the old picture scrolls away and the new one follows it in
    Reveal,  // the old picture scrolls away over the new one, which stays in place
    Cover,   // the new picture slides in over the old one, which stays
};
// direction 0 up, 1 down, 2 left, 3 right. With a duration (ms, > 0) each band follows the
// time since the previous one; `scroll` moves the destination's pixels (the port's own scroll
// when empty).
using VQScrollFunction = std::function<std::int16_t(VQCPort*, int dx, int dy, const VQCRect&, VQCRect*)>;
void VQScrollIn(const VQEffectPorts& p, int direction, VQScrollMode mode, std::int32_t band, std::int32_t duration,
                std::uint32_t delayMs, const VQScrollFunction& scroll = {});

// Fades the display palette to `colour`, copies the new picture (`copy`, the part of r from the
// source when empty), fades back to `current`; on palette devices only (else just the copy).
// `intoSource` also writes the faded entries into the source's colour table.
void VQPaletteFade(const VQEffectPorts& p, win::COLORREF colour, win::HPALETTE current, bool intoSource);

// The pixel dissolve: the new picture's pixels reach a work image of the rectangle in the order
// of a maximal-length shift register of BitWidth(W + 1) + BitWidth(H + 1) bits, a tenth of the
// pixels (at least one) per pass.
class VQCDissolver {
public:
    // Captures the destination's current image and the new picture; false when the work image,
    // its pixels or the taps cannot be had (nothing to dissolve).
    bool Start(const VQEffectPorts& p);
    // One pass into the work image; false once the register is back at its start.
    bool Pass();
    // The work image, in dest's logical coordinates of r (null before Start).
    VQCOffscreenPort* Work() const { return m_Work.get(); }
    void CopyWorkTo(VQCPort* dest) const;
    std::uint32_t GetTaps() const { return m_Taps; }
    int GetPasses() const { return m_Passes; }

    VQCDissolver();
    ~VQCDissolver();
    VQCDissolver(const VQCDissolver&) = delete;
    VQCDissolver& operator=(const VQCDissolver&) = delete;

private:
    void Unpack();

    std::unique_ptr<VQCOffscreenPort> m_Work;
    VQCRect m_Rect;
    std::int32_t m_Width = 0;
    std::int32_t m_Height = 0;
    // Packed pixels, position p holding pixel p - 1 (the register never visits 0).
    std::vector<std::uint8_t> m_Source;
    std::vector<std::uint8_t> m_Image;
    std::uint32_t m_State = 1;
    std::uint32_t m_Taps = 0;
    std::int32_t m_PerPass = 1;
    int m_Passes = 0;
    bool m_Done = true;
};
