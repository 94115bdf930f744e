// The drawing state every port carries: where it may draw (a clip region), how logical
// coordinates map to device pixels, and how it draws (pen, pattern, colours, font).
#pragma once

#include <cstdint>

#include "foundation/VQCColour.h"
#include "foundation/VQCRect.h"
#include "graphics/VQCFont.h"
#include "graphics/VQCPen.h"
#include "graphics/VQCRegion.h"
#include "graphics/VQCTransform.h"

class VQCGraphicsState {
public:
    VQCGraphicsState();
    VQCGraphicsState(const VQCGraphicsState& other) = default;  // the copy gets its own region
    VQCGraphicsState& operator=(const VQCGraphicsState& other) = default;  // copies the shape
    ~VQCGraphicsState() = default;

    // The clip region becomes the logical rectangle mapped to device coordinates.
    void SetClipRect(const VQCRect& logical);
    void SelectClip(win::HDC hdc) const { m_Clip.SelectInto(hdc); }
    void OffsetOrigin(int dx, int dy);

    void SetPen(const VQCPen& pen) { m_Pen = pen; }
    void SetPenColour(const VQCColour& c) { m_Pen.m_Colour = c; }
    void SetPattern(const VQCPattern& p) { m_Pattern = p; }
    void SetPatternColour(const VQCColour& c) { m_Pattern.m_Colour = c; }
    void SetTextColour(const VQCColour& c) { m_TextColour = c; }
    void SetBackColour(const VQCColour& c) { m_BackColour = c; }
    void SetTransparentBack(std::int32_t on) { m_TransparentBack = on; }
    void SetFont(const VQCFont* font) { m_Font = font ? font : VQCFontCache::GetDefaultFont(); }
    void SetFont(const VQCFontSpec& spec) { m_Font = VQCFontCache::GetFont(spec); }

    VQCRegion m_Clip{0, 0, 32767, 32767};
    VQCRect m_DeviceRect;
    VQCRect m_LogicalRect;
    VQCTransform m_LogicalToDevice;
    VQCTransform m_DeviceToLogical;
    VQCPen m_Pen;
    VQCPattern m_Pattern;
    VQCColour m_TextColour;
    VQCColour m_BackColour;
    std::int32_t m_TransparentBack = 1;
    const VQCFont* m_Font = nullptr;
};
