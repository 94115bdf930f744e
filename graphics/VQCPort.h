// A drawing surface (a device context) with its graphics state: the base of window ports and
// off-screen ports. Drawing, copying and scrolling take logical coordinates; the slot
// operations below take device rectangles.
#pragma once

#include <cstdint>
#include <forward_list>

#include "foundation/VQCColour.h"
#include "foundation/VQCPoint.h"
#include "foundation/VQCRect.h"
#include "graphics/VQCGraphicsState.h"
#include "platform/core/WinTypes.h"

class VQCSavedState;

struct VQCTextMetrics {
    std::int16_t ascent = 0;
    std::int16_t descent = 0;
    std::int16_t externalLeading = 0;
    std::int16_t maxCharWidth = 0;
};

class VQCPort {
public:
    VQCPort() = default;
    virtual ~VQCPort();
    VQCPort(const VQCPort&) = delete;
    VQCPort& operator=(const VQCPort&) = delete;

    virtual std::int16_t IsWindowPort() const = 0;
    virtual std::int16_t GetDepth() const = 0;
    // Each pixel of a logical rectangle becomes the low byte of table[pixel] (256 entries).
    virtual std::int16_t Remap(const VQCRect& rect, const std::int16_t* table) = 0;
    virtual std::int16_t CopyFromWindowPort(VQCPort* source, const VQCRect& sourceRect, const VQCRect& destRect,
                                            std::int16_t transparent) = 0;
    virtual std::int16_t CopyFromOffscreenPort(VQCPort* source, const VQCRect& sourceRect, const VQCRect& destRect,
                                               std::int16_t transparent) = 0;

    // Copies logical sourceRect of `source` (its whole rectangle when null) to logical destRect
    // (sourceRect when null); transparent 1 leaves the title's transparent index undrawn.
    std::int16_t CopyFrom(VQCPort* source, const VQCRect* sourceRect, const VQCRect* destRect,
                          std::int16_t transparent);
    std::int16_t Scroll(int dx, int dy, const VQCRect& rect, VQCRect* uncoveredOut);
    // Replaces logical `rect` of this port by the same rectangle of `source` through the effect
    // of `code` (0-18), ending on the exact new picture; `duration` in ms (0: steps by size).
    std::int16_t Transition(const VQCRect& rect, VQCPort* source, std::int32_t code, std::int32_t duration);
    std::int16_t SetClipRect(const VQCRect& rect);

    VQCRect GetRect() const { return m_State.m_LogicalRect; }
    VQCRect GetBounds() const { return m_State.m_LogicalRect; }
    VQCPoint GetOrigin() const { return m_State.m_LogicalRect.GetTopLeft(); }
    void SetBounds(const VQCRect& deviceRect, const VQCRect& logicalRect);
    std::int16_t OffsetOrigin(int dx, int dy);
    std::int16_t ResetOrigin();
    // Remembers and selects the palette; answers the one selected before (null off-screen).
    win::HPALETTE SelectPalette(win::HPALETTE palette, std::int16_t forceBackground);

    void StrokeLine(int x1, int y1, int x2, int y2);
    void PaintRect(const VQCRect& rect);
    void FillRect(const VQCRect& rect, const VQCColour& colour);
    void StrokeRect(const VQCRect& rect);
    void FrameRect(const VQCRect& rect, const VQCColour& colour);
    // (x, y) is the start of the baseline; a negative length runs to the terminating zero.
    void DrawText(int x, int y, const char* text, int length);
    // horizontal 0 left, 1 centred, 2 right; vertical 0 top, 1 centred, 2 bottom.
    void DrawTextInRect(const VQCRect& rect, const char* text, int length, int horizontal, int vertical);
    std::int16_t TextWidth(const char* text, int length);
    void GetTextMetrics(VQCTextMetrics& out);

    win::HDC GetHDC() const { return m_Hdc; }
    VQCGraphicsState& GetState() { return m_State; }
    const VQCGraphicsState& GetState() const { return m_State; }
    win::HPALETTE GetSelectedPalette() const { return m_Palette; }

    // The open saved-state scopes, newest first.
    void AddSavedState(VQCSavedState* scope) { m_SavedStates.push_front(scope); }
    void RemoveSavedState(VQCSavedState* scope) { m_SavedStates.remove(scope); }

protected:
    // The palette slot: selects into the DC and answers the previous palette.
    virtual win::HPALETTE SelectPaletteSlot(win::HPALETTE palette, std::int16_t forceBackground) = 0;
    // CopyFrom's rectangles: the source moves with a destination that starts before this port's
    // edges, then each is cut to its port.
    void FitCopy(const VQCRect& sourceBounds, VQCRect& sourceRect, VQCRect& destRect) const;
    // What a clip scope leaves in the DC when nothing drew through it: the box of its clip.
    void LeaveClipBox();

    win::HDC m_Hdc = nullptr;
    VQCGraphicsState m_State;
    win::HPALETTE m_Palette = nullptr;
    std::forward_list<VQCSavedState*> m_SavedStates;
};
