// A clip region owned by its wrapper, and the rule by which regions are selected into DCs:
// a region that reaches past 640 by 480 turns clipping off altogether.
#pragma once

#include <cstdint>

#include "foundation/VQCRect.h"
#include "platform/core/WinTypes.h"

class VQCRegion {
public:
    VQCRegion();  // empty
    VQCRegion(int left, int top, int right, int bottom);
    explicit VQCRegion(const VQCRect& rc);
    VQCRegion(const VQCRegion& other);
    explicit VQCRegion(win::HRGN other);
    // The DC's current clip box as a rectangular region.
    static VQCRegion FromClipBox(win::HDC hdc);
    ~VQCRegion();

    VQCRegion& operator=(const VQCRegion& other);

    void SetRect(int left, int top, int right, int bottom);
    VQCRect GetBox() const;
    // Selects the region, or no clipping when its box ends right of 640 or below 480.
    void SelectInto(win::HDC hdc) const;
    win::HRGN GetHandle() const { return m_Region; }

    static constexpr int kMaxClipRight = 640;
    static constexpr int kMaxClipBottom = 480;

private:
    win::HRGN m_Region = nullptr;
};
