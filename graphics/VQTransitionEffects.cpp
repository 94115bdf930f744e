/*
 * Replaces a rectangle of a destination port step by step with the matching rectangle of a source
 * port, and works out how large those steps are. The effect functions draw a step through
 * CopyPart, CopyMoved or FillWhite, present the screen and loop, so they block their caller until
 * they end. VQCDissolver leaves the pace to its caller instead: Start captures both pictures, Pass
 * changes pixels of a work image, and CopyWorkTo puts that image on a port. The zoom stops short
 * of the full rectangle and the white frame ends on white, so the caller still has to copy the
 * finished picture.
 */
#include "graphics/VQTransitionEffects.h"

#include <algorithm>
#include <cstring>

#include "graphics/VQCOffscreenPort.h"
#include "graphics/VQCPalette.h"
#include "graphics/VQCPort.h"
#include "graphics/VQGraphicsHooks.h"
#include "graphics/VQPixelRoutines.h"
#include "platform/core/Clock.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/gdi/Display.h"
#include "platform/gdi/Gdi.h"

namespace {

// Set bits of the mask of each width from 2 to 28 (the classic digital-dissolve masks).
constexpr std::uint32_t Bits(std::initializer_list<int> bits) {
    // Each listed number is a bit position, so {3, 2} gives 8 + 4 = 12.
    std::uint32_t m = 0;
    for (int b : bits) m |= 1u << b;
    return m;
}
// Indexed by register width: the highest bit of entry w is w - 1. Entries 0 and 1 stay 0, which
// callers read as "no mask".
constexpr std::uint32_t kTaps[29] = {
    0,
    0,
    Bits({1, 0}),
    Bits({2, 1}),
    Bits({3, 2}),
    Bits({4, 2}),
    Bits({5, 4}),
    Bits({6, 5}),
    Bits({7, 5, 4, 3}),
    Bits({8, 4}),
    Bits({9, 6}),
    Bits({10, 8}),
    Bits({11, 10, 7, 5}),
    Bits({12, 11, 9, 8}),
    Bits({13, 12, 10, 8}),
    Bits({14, 13}),
    Bits({15, 13, 12, 10}),
    Bits({16, 13}),
    Bits({17, 10}),
    Bits({18, 17, 16, 13}),
    Bits({19, 16}),
    Bits({20, 18}),
    Bits({21, 20}),
    Bits({22, 17}),
    Bits({23, 22, 20, 19}),
    Bits({24, 21}),
    Bits({25, 24, 23, 19}),
    Bits({26, 25, 24, 21}),
    Bits({27, 24}),
};

// Steps of fades and strips never run away, whatever a palette or a clock does.
constexpr int kMaxFadeSteps = 512;

// FillRect draws on the device context directly, so the logical rectangle first goes through the
// port's own mapping. The brush lives for this call only and must be deleted on the way out.
void FillWhite(VQCPort* port, const VQCRect& rect) {
    if (port == nullptr || port->GetHDC() == nullptr || rect.IsEmpty() != 0) return;
    win::HBRUSH brush = win::CreateSolidBrush(win::PALETTERGB(255, 255, 255));
    if (brush == nullptr) return;
    win::RECT device{};
    port->GetState().m_LogicalToDevice.MapRect(rect).ToRECT(device);
    win::FillRect(port->GetHDC(), &device, brush);
    win::DeleteObject(brush);
}

// Rows of the 8-bit image are padded to four bytes: at width 5 the stride is 8, so row 2 starts at
// byte 16. This counts from the top and holds only for the top-down images MakeImage returns.
std::uint8_t* Row(const VQCOffscreenPort& port, std::int32_t width, std::int32_t y) {
    const std::size_t stride = (static_cast<std::size_t>(width) + 3) & ~static_cast<std::size_t>(3);
    return port.GetDib().GetBitsPointer() + stride * static_cast<std::size_t>(y);
}

// A top-down work image of r's size whose logical rectangle is r.
std::unique_ptr<VQCOffscreenPort> MakeImage(const VQCRect& r) {
    // The negative height asks for a top-down bitmap. The result is checked as well, because Row
    // would address the wrong lines of a bottom-up one; null means no usable image.
    auto port = std::make_unique<VQCOffscreenPort>(r.GetWidth(), -r.GetHeight());
    if (port->HasBitmap() == 0 || port->GetDib().GetBitsPointer() == nullptr || port->GetDib().IsTopDown() == 0)
        return nullptr;
    port->OffsetOrigin(r.left, r.top);
    return port;
}

}  // namespace

// Counts the shifts until the value is empty: 641 lies between 512 and 1023 and gives 10.
int BitWidth(std::uint32_t value) {
    int bits = 0;
    while (value != 0) {
        ++bits;
        value >>= 1;
    }
    return bits;
}

// The range check keeps the table index valid, and the 0 it returns otherwise makes
// VQCDissolver::Start refuse the rectangle.
std::uint32_t DissolveTaps(int width) { return width >= 0 && width <= 28 ? kTaps[width] : 0; }

std::int32_t SlideStep(std::int32_t width, std::int32_t height, std::int32_t speed, std::uint32_t cost,
                       bool vertical) {
    // Widened to 64 bits before multiplying, because area times cost can pass 32 bits.
    const std::int64_t area = static_cast<std::int64_t>(std::max(width, 0)) * std::max(height, 0);
    // Expected milliseconds a step takes at this size; a cost measured as 0 still counts 1.
    const std::int64_t k = std::max<std::int64_t>(1, (static_cast<std::int64_t>(cost) * area) >> 20);
    std::int64_t n = 0;
    if (speed != 0) {
        // A negative speed counts as 1 ms, which leaves a single step of the full size.
        n = std::max(speed, 1) / k;
    } else {
        // For 640 x 480 at cost 100, k is 29, n is 25 and a horizontal step is 25 pixels. At cost
        // 1000, k is 292 and n would be 2, but ten such steps take 2920 ms, so the slide is made
        // in one step.
        n = 750 / k;
        if (n < 10 && 10 * k > 2000) n = 1;
    }
    n = std::max<std::int64_t>(n, 1);
    const std::int64_t size = vertical ? height : width;
    return static_cast<std::int32_t>(std::max<std::int64_t>(1, size / n));
}

std::int32_t StripStep(std::int32_t size, std::int32_t c, std::int32_t base) {
    if (size <= 0) return 1;
    // The number of bands grows as the size shrinks. With c = 10 and base 640, a size of 640 gives
    // 10 bands of 64 and a size of 320 gives 20 bands of 16. The lower limit on t prevents a
    // division by zero and turns c <= 0 into one full band.
    const std::int64_t t = std::max<std::int64_t>(1, static_cast<std::int64_t>(c) * base / size);
    return static_cast<std::int32_t>(std::max<std::int64_t>(1, size / t));
}

std::int32_t WipeStep(std::int32_t width, std::int32_t height, std::int32_t c, bool vertical) {
    return vertical ? StripStep(height, c, 460) : StripStep(width, c, 640);
}

void VQDispatchWaveDone(bool all) {
    win::MSG msg{};
    // Bounded: completions that keep arriving while this runs wait for the next step.
    for (int i = 0; i < 64; ++i) {
        // The filter takes only wave completions, so input and paint messages stay queued and no
        // window handles them in the middle of an effect.
        if (!win::PeekMessageA(&msg, nullptr, win::MM_WOM_DONE, win::MM_WOM_DONE, win::PM_REMOVE)) return;
        win::TranslateMessage(&msg);
        win::DispatchMessageA(&msg);
        if (!all) return;
    }
}

void VQShowEffectStep() { win::PresentScreen(); }

void VQRestoreEffectPalette(VQCPort* dest) {
    win::HPALETTE palette = VQGraphicsPalette();
    if (palette == nullptr) return;
    // The hook runs before the palette is selected and even without a destination; only selecting
    // and realising need a device context.
    if (const auto& hook = VQGetGraphicsHooks().MakeDefaultPalette) hook(palette);
    if (dest == nullptr || dest->GetHDC() == nullptr) return;
    dest->SelectPalette(palette, 0);
    win::RealizePalette(dest->GetHDC());
}

void VQBeginEffectBusy() {
    if (const auto& hook = VQGetGraphicsHooks().BeginBusy) hook();
}

void VQEndEffectBusy() {
    if (const auto& hook = VQGetGraphicsHooks().EndBusy) hook();
}

bool VQIsPaletteDevice(win::HDC hdc) {
    // The screen's context is borrowed only when the caller passes none, and only a borrowed one
    // is released.
    win::HDC screen = hdc != nullptr ? nullptr : win::GetDC(nullptr);
    const bool palette = (win::GetDeviceCaps(hdc != nullptr ? hdc : screen, win::RASTERCAPS) & win::RC_PALETTE) != 0;
    if (screen != nullptr) win::ReleaseDC(nullptr, screen);
    return palette;
}

void VQEffectPorts::CopyPart(const VQCRect& part) const {
    if (dest == nullptr || source == nullptr) return;
    // The part is clipped before the source rectangle is derived from it, so both keep the same
    // size and nothing is read outside the moved r.
    VQCRect d = part;
    d.IntersectWith(r);
    if (d.IsEmpty() != 0) return;
    VQCRect s = d;
    s.Offset(offset);
    dest->CopyFrom(source, &s, &d, 0);
}

namespace {

// Copies `from` (r coordinates, before the offset) of the source to `to` of the destination.
void CopyMoved(const VQEffectPorts& p, const VQCRect& to, const VQCRect& from) {
    if (p.dest == nullptr || p.source == nullptr || to.IsEmpty() != 0) return;
    VQCRect s = from;
    s.Offset(p.offset);
    p.dest->CopyFrom(p.source, &s, &to, 0);
}

}  // namespace

void VQZoomIn(const VQEffectPorts& p) {
    const std::int32_t h = p.r.GetWidth() / 2;
    const std::int32_t v = p.r.GetHeight() / 2;
    std::int32_t t = 0;
    for (int k = 1; k <= 11; ++k) {
        // t runs 1, 3, 6 up to 66 out of 78, so the rectangle grows faster with each step. At
        // width 640 the first copy is 8 pixels wide (dx 316) and the last leaves a margin of 50 on
        // each side.
        t += k;
        const std::int32_t dx = h - h * t / 78;
        const std::int32_t dy = v - v * t / 78;
        p.CopyPart(VQCRect(p.r.left + dx, p.r.top + dy, p.r.right - dx, p.r.bottom - dy));
        VQShowEffectStep();
    }
}

void VQFrameIn(const VQEffectPorts& p, bool fastFirst) {
    const std::int32_t h = p.r.GetWidth() / 2;
    const std::int32_t v = p.r.GetHeight() / 2;
    std::int32_t t = 0;
    for (int k = 1; k <= 24; ++k) {
        // Both orders add up to 300, so at step 24 the bars are half the rectangle wide. For width
        // 640 the first bar is 1 pixel in the slow start and 25 with fastFirst.
        t += fastFirst ? 25 - k : k;
        const std::int32_t bh = h * t / 300;
        const std::int32_t bv = v * t / 300;
        const VQCRect& r = p.r;
        FillWhite(p.dest, VQCRect(r.left, r.top, r.right, r.top + bv));
        FillWhite(p.dest, VQCRect(r.left, r.bottom - bv, r.right, r.bottom));
        FillWhite(p.dest, VQCRect(r.left, r.top, r.left + bh, r.bottom));
        FillWhite(p.dest, VQCRect(r.right - bh, r.top, r.right, r.bottom));
        if (k == 24) FillWhite(p.dest, r);  // an odd size leaves a middle line
        VQShowEffectStep();
        win::Sleep(1);
    }
}

void VQWipe(const VQEffectPorts& p, int direction, std::int32_t band) {
    const VQCRect& r = p.r;
    // A band of 0 would keep the loop from advancing.
    band = std::max(band, 1);
    const bool vertical = direction == 0 || direction == 1;
    const std::int32_t size = vertical ? r.GetHeight() : r.GetWidth();
    for (std::int32_t done = 0; done < size; done += band) {
        const std::int32_t a = done;
        // The last strip is cut to what remains: size 100 with band 30 gives strips ending at 30,
        // 60, 90 and 100.
        const std::int32_t b = std::min(size, done + band);
        VQCRect part;
        switch (direction) {
            case 0: part = VQCRect(r.left, r.bottom - b, r.right, r.bottom - a); break;
            case 1: part = VQCRect(r.left, r.top + a, r.right, r.top + b); break;
            case 2: part = VQCRect(r.right - b, r.top, r.right - a, r.bottom); break;
            default: part = VQCRect(r.left + a, r.top, r.left + b, r.bottom); break;
        }
        p.CopyPart(part);
        VQShowEffectStep();
        win::Sleep(1);
    }
}

void VQScrollIn(const VQEffectPorts& p, int direction, VQScrollMode mode, std::int32_t band, std::int32_t duration,
                std::uint32_t delayMs, const VQScrollFunction& scroll) {
    const VQCRect& r = p.r;
    if (p.dest == nullptr) return;
    const bool vertical = direction == 0 || direction == 1;
    const std::int32_t size = vertical ? r.GetHeight() : r.GetWidth();
    band = std::max(band, 1);
    win::DWORD last = win::timeGetTime();
    for (std::int32_t done = 0; done < size;) {
        std::int32_t step = band;
        if (duration > 0) {
            const win::DWORD now = win::timeGetTime();
            // The band is the share of the size that the elapsed time stands for: 20 ms of 1000
            // over 480 lines gives 9. The first band is usually 1 line, as hardly any time has
            // passed, and that minimum also keeps the loop moving when the clock has not ticked.
            // Fractions are dropped at each step, so the scroll can outlast the duration.
            step = static_cast<std::int32_t>(std::max<std::int64_t>(
                1, static_cast<std::int64_t>(now - last) * size / duration));
            last = now;
        }
        // Limits the last band so that `end` stops at the size and the rectangles below stay
        // inside r.
        step = std::min(step, size - done);
        const std::int32_t end = done + step;
        if (mode == VQScrollMode::Cover) {
            // The new picture's far edge leads: its last `end` lines show at the near side.
            switch (direction) {
                case 0: CopyMoved(p, VQCRect(r.left, r.bottom - end, r.right, r.bottom),
                                  VQCRect(r.left, r.top, r.right, r.top + end)); break;
                case 1: CopyMoved(p, VQCRect(r.left, r.top, r.right, r.top + end),
                                  VQCRect(r.left, r.bottom - end, r.right, r.bottom)); break;
                case 2: CopyMoved(p, VQCRect(r.right - end, r.top, r.right, r.bottom),
                                  VQCRect(r.left, r.top, r.left + end, r.bottom)); break;
                default: CopyMoved(p, VQCRect(r.left, r.top, r.left + end, r.bottom),
                                   VQCRect(r.right - end, r.top, r.right, r.bottom)); break;
            }
        } else {
            const int dx = direction == 2 ? -step : direction == 3 ? step : 0;
            const int dy = direction == 0 ? -step : direction == 1 ? step : 0;
            VQCRect uncovered;
            if (scroll) scroll(p.dest, dx, dy, r, &uncovered);
            else p.dest->Scroll(dx, dy, r, &uncovered);
            switch (direction) {
                case 0: CopyMoved(p, VQCRect(r.left, r.bottom - step, r.right, r.bottom),
                                  VQCRect(r.left, r.top + done, r.right, r.top + end)); break;
                case 1: CopyMoved(p, VQCRect(r.left, r.top, r.right, r.top + step),
                                  VQCRect(r.left, r.bottom - end, r.right, r.bottom - done)); break;
                case 2: CopyMoved(p, VQCRect(r.right - step, r.top, r.right, r.bottom),
                                  VQCRect(r.left + done, r.top, r.left + end, r.bottom)); break;
                default: CopyMoved(p, VQCRect(r.left, r.top, r.left + step, r.bottom),
                                   VQCRect(r.right - end, r.top, r.right - done, r.bottom)); break;
            }
        }
        done = end;
        VQShowEffectStep();
        // The loop holds up the caller's message handling, so finished sound blocks are handed on
        // here at each step.
        VQDispatchWaveDone(true);
        if (delayMs > 0) win::Sleep(delayMs);
    }
}

void VQPaletteFade(const VQEffectPorts& p, win::COLORREF colour, win::HPALETTE current, bool intoSource) {
    win::HDC hdc = p.dest != nullptr ? p.dest->GetHDC() : nullptr;
    win::HPALETTE faded = hdc != nullptr && current != nullptr && VQIsPaletteDevice(hdc)
                              ? VQCPalette::CreateAnimatable(hdc, current, 10, 236)
                              : nullptr;
    // Without a device context, a current palette, a palette display or the animatable copy there
    // is nothing to fade, and the picture is simply copied.
    if (faded == nullptr) {
        p.CopyPart(p.r);
        return;
    }
    win::HPALETTE before = win::SelectPalette(hdc, faded, win::FALSE);
    win::RealizePalette(hdc);
    win::HDC sourceDc = intoSource && p.source != nullptr ? p.source->GetHDC() : nullptr;
    auto fade = [&](win::HPALETTE target, win::COLORREF to, int mode) {
        // A step that returns 0 ends the fade; kMaxFadeSteps ends it if that does not happen.
        for (int i = 0; i < kMaxFadeSteps && VQCPalette::FadeStep(faded, target, to, 5, mode) != 0; ++i) {
            if (sourceDc != nullptr) VQCPalette::CopyToDib(sourceDc, faded, 10, 236);
            VQShowEffectStep();
            win::Sleep(1);
        }
    };
    fade(nullptr, colour, 0);
    // The picture is exchanged between the two fades, while the display palette has been taken to
    // the single colour, so the change itself hardly shows.
    p.CopyPart(p.r);
    VQShowEffectStep();
    fade(current, 0, 1);
    // Leaves the source's colour table with the entries of `current`, not with those of the last
    // fade step.
    if (sourceDc != nullptr) VQCPalette::CopyToDib(sourceDc, current, 10, 236);
    // The temporary palette has to leave the device context before it is deleted, as GDI does not
    // allow deleting a selected one.
    win::SelectPalette(hdc, before != nullptr ? before : current, win::FALSE);
    win::DeleteObject(faded);
}

VQCDissolver::VQCDissolver() = default;
VQCDissolver::~VQCDissolver() = default;

bool VQCDissolver::Start(const VQEffectPorts& p) {
    // The object counts as done until everything below has succeeded, so Pass returns false after
    // a failed Start. A new Start also drops the previous work image.
    m_Done = true;
    m_Work.reset();
    m_Rect = p.r;
    m_Width = p.r.GetWidth();
    m_Height = p.r.GetHeight();
    m_State = 1;
    m_Passes = 0;
    if (p.dest == nullptr || p.source == nullptr || m_Width <= 0 || m_Height <= 0) return false;
    // W + 1 and H + 1 fit their bit widths, so W x H is below 2 to the power of their sum and each
    // pixel position is a state of the register. For 640 x 480 that is 10 + 9 = 19 bits, with
    // 524287 states for 307200 pixels.
    m_Taps = DissolveTaps(BitWidth(static_cast<std::uint32_t>(m_Width) + 1) +
                          BitWidth(static_cast<std::uint32_t>(m_Height) + 1));
    if (m_Taps == 0) return false;
    m_Work = MakeImage(p.r);
    std::unique_ptr<VQCOffscreenPort> fresh = MakeImage(p.r);
    if (!m_Work || !fresh) {
        m_Work.reset();
        return false;
    }
    // The work image starts as the old picture and `fresh` holds the new one. `fresh` is needed
    // only until its pixels are packed below.
    m_Work->CopyFrom(p.dest, &p.r, &p.r, 0);
    VQCRect from = p.r;
    from.Offset(p.offset);
    fresh->CopyFrom(p.source, &from, &p.r, 0);

    const std::size_t pixels = static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Height);
    // One extra element keeps position 0 free, because the register has no state 0.
    m_Source.assign(pixels + 1, 0);
    m_Image.assign(pixels + 1, 0);
    for (std::int32_t y = 0; y < m_Height; ++y) {
        const std::size_t at = 1 + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Width);
        std::memcpy(&m_Source[at], Row(*fresh, m_Width, y), static_cast<std::size_t>(m_Width));
        std::memcpy(&m_Image[at], Row(*m_Work, m_Width, y), static_cast<std::size_t>(m_Width));
    }
    m_PerPass = static_cast<std::int32_t>(std::max<std::size_t>(1, pixels / 10));
    m_Done = false;
    return true;
}

bool VQCDissolver::Pass() {
    if (m_Done || !m_Work) return false;
    const auto last = static_cast<std::uint32_t>(m_Image.size() - 1);
    // `last` is the highest valid position. m_State carries the register from one pass to the
    // next, so the sequence goes on where it stopped.
    m_State = DissolveStep(m_Source.data(), m_Image.data(), last, m_State, m_Taps, m_PerPass, m_Width);
    Unpack();
    ++m_Passes;
    // The register started at 1, so coming back there means it has gone full circle. This pass
    // still returns true, which lets the caller show its result; the next call returns false.
    if (m_State <= 1) m_Done = true;
    return true;
}

void VQCDissolver::Unpack() {
    // The packed array has no row padding but the bitmap has, so the rows are copied one at a
    // time.
    for (std::int32_t y = 0; y < m_Height; ++y)
        std::memcpy(Row(*m_Work, m_Width, y), &m_Image[1 + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Width)],
                    static_cast<std::size_t>(m_Width));
}

void VQCDissolver::CopyWorkTo(VQCPort* dest) const {
    // The same rectangle serves both sides because MakeImage gave the work image the logical
    // coordinates of r.
    if (dest != nullptr && m_Work) dest->CopyFrom(m_Work.get(), &m_Rect, &m_Rect, 0);
}
