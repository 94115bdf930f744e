// The base of the list layouts a collage arranges its items with: rows of a fixed extent that
// run down (vertical) or right, a block of plain callbacks mapping items to rows and rows to
// items with working defaults, guarded accessors to them, and the standard draw and hit test
// every registered layout installs.
#pragma once

#include <cstdint>

#include "foundation/VQCPoint.h"
#include "foundation/VQCRect.h"
#include "objects/VQCCallbackGuard.h"

class VQCCollage;
class VQCInStream;
class VQCListLayout;
class VQCPort;

using VQLayoutDrawItemsFn = std::int16_t (*)(VQCListLayout* layout, VQCPort* surface, const VQCRect* clip,
                                             VQCCollage* collage);
using VQLayoutHitTestFn = std::int32_t (*)(VQCListLayout* layout, VQCPoint point, VQCCollage* collage);
// Next and previous item, first and end row of an item, first item of a row, last item before
// an (exclusive) end row.
using VQLayoutIndexFn = std::int32_t (*)(VQCListLayout* layout, std::int32_t value);
using VQLayoutItemRectFn = VQCRect* (*)(VQCRect* out, VQCListLayout* layout, VQCCollage* collage,
                                         std::int32_t item);

class VQCListLayout {
public:
    VQCListLayout();
    virtual ~VQCListLayout() = default;
    VQCListLayout(const VQCListLayout&) = delete;
    VQCListLayout& operator=(const VQCListLayout&) = delete;

    // The layout's own record after the source's; the base reads nothing. 0 on failure.
    virtual std::int16_t Load(VQCInStream& stream, VQCCollage* collage);
    virtual std::int16_t Attach(VQCCollage* collage);

    void SetCollage(VQCCollage* collage) { m_Collage = collage; }
    VQCCollage* GetCollage() const { return m_Collage; }

    void SetDrawCallbacks(VQLayoutDrawItemsFn draw, VQLayoutHitTestFn hit);
    void SetStepCallbacks(VQLayoutIndexFn next, VQLayoutIndexFn previous);
    void StoreStepCallbacks(VQLayoutIndexFn next, VQLayoutIndexFn previous) { SetStepCallbacks(next, previous); }
    void SetRowCallbacks(VQLayoutIndexFn firstRow, VQLayoutIndexFn endRow, VQLayoutItemRectFn itemRect);
    void StoreRowCallbacks(VQLayoutIndexFn firstRow, VQLayoutIndexFn endRow, VQLayoutItemRectFn itemRect) {
        SetRowCallbacks(firstRow, endRow, itemRect);
    }
    // The item rectangle goes back to GetListItemRect.
    void SetRowRangeCallbacks(VQLayoutIndexFn firstRow, VQLayoutIndexFn endRow);
    void StoreRowRangeCallbacks(VQLayoutIndexFn firstRow, VQLayoutIndexFn endRow) {
        SetRowRangeCallbacks(firstRow, endRow);
    }
    void SetRowItemCallbacks(VQLayoutIndexFn firstItemOfRow, VQLayoutIndexFn lastItemBeforeRow);
    void StoreRowItemCallbacks(VQLayoutIndexFn firstItemOfRow, VQLayoutIndexFn lastItemBeforeRow) {
        SetRowItemCallbacks(firstItemOfRow, lastItemBeforeRow);
    }
    void SetRowExtent(std::int32_t pixels) { m_RowExtent = pixels; }
    void SetRowCount(std::int32_t rows) { m_RowCount = rows; }
    void SetOrientation(std::int32_t orientation) { m_Orientation = orientation; }

    // -1 for an argument of -1; otherwise the callback's answer inside the guard.
    std::int32_t FirstRowOfItem(std::int32_t item);
    std::int32_t EndRowOfItem(std::int32_t item);
    std::int32_t FirstItemOfRow(std::int32_t row);
    std::int32_t LastItemBeforeRow(std::int32_t row);
    // Empty for item -1.
    VQCRect* GetItemRect(VQCRect* out, std::int32_t item, VQCCollage* collage);

    std::int32_t NextItem(std::int32_t item) { return m_NextItem(this, item); }
    std::int32_t PrevItem(std::int32_t item) { return m_PrevItem(this, item); }
    std::int16_t DrawItems(VQCPort* surface, const VQCRect* clip, VQCCollage* collage) {
        return m_DrawItems(this, surface, clip, collage);
    }
    std::int32_t HitTest(const VQCPoint& point, VQCCollage* collage) { return m_HitTest(this, point, collage); }

    std::int32_t GetRowExtent() const { return m_RowExtent; }
    std::int32_t GetRowCount() const { return m_RowCount; }
    std::int32_t GetOrientation() const { return m_Orientation; }
    bool IsVertical() const { return m_Orientation == 1; }
    VQCCallbackGuard& GetGuard() { return m_Guard; }

private:
    std::int32_t Guarded(VQLayoutIndexFn callback, std::int32_t value);

    VQCCallbackGuard m_Guard;
    std::int32_t m_RowExtent = 1;
    std::int32_t m_RowCount = 0;
    std::int32_t m_Orientation = 1;
    VQLayoutDrawItemsFn m_DrawItems;
    VQLayoutHitTestFn m_HitTest;
    VQCCollage* m_Collage = nullptr;
    VQLayoutIndexFn m_NextItem;
    VQLayoutIndexFn m_PrevItem;
    VQLayoutIndexFn m_FirstRowOfItem;
    VQLayoutIndexFn m_EndRowOfItem;
    VQLayoutItemRectFn m_ItemRect;
    VQLayoutIndexFn m_FirstItemOfRow;
    VQLayoutIndexFn m_LastItemBeforeRow;
};

// The collage's rectangle cut to the item's rows (relative to the top row) along the layout's
// direction.
VQCRect* GetListItemRect(VQCRect* out, VQCListLayout* layout, VQCCollage* collage, std::int32_t item);
// Draws the items of the visible rows that meet the clip rectangle (all of them without one);
// 0 when any failed to draw.
std::int16_t DrawListItems(VQCListLayout* layout, VQCPort* surface, const VQCRect* clip, VQCCollage* collage);
// The item whose rectangle holds the point and whose source hit test agrees; -1 for none.
std::int32_t HitTestListItems(VQCListLayout* layout, VQCPoint point, VQCCollage* collage);
