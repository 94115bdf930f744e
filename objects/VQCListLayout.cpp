/*
 * Turns rows into pixels and back for a collage's list, and walks the visible items to draw them
 * or to find the one under a point. A layout supplies function pointers for stepping between items
 * and for mapping items to rows; the constructor fills in defaults that report no items. The
 * shared draw and hit test ask for the first and last item of a row range, then step with NextItem
 * between them. Item rectangles are derived from the rows, the row extent and the collage's top
 * row.
 */
#include "objects/VQCListLayout.h"

#include <algorithm>
#include <limits>

#include "objects/VQCCollage.h"
#include "objects/VQCListData.h"

namespace {

std::int16_t NoDrawItems(VQCListLayout*, VQCPort*, const VQCRect*, VQCCollage*) { return 0; }
std::int32_t NoHit(VQCListLayout*, VQCPoint, VQCCollage*) { return -1; }
std::int32_t NoItem(VQCListLayout*, std::int32_t) { return -1; }
std::int32_t RowZero(VQCListLayout*, std::int32_t) { return 0; }
// Without a row mapping an item spans everything from row 0 to the row count.
std::int32_t AllRows(VQCListLayout* layout, std::int32_t) { return layout->GetRowCount(); }

// A rectangle edge: 16 bits, kept in range rather than wrapped.
int Edge(std::int64_t value) {
    // Clamping keeps a far-off item on its own side of the panel: 40000 becomes 32767, whereas
    // wrapping to 16 bits would give -25536.
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int16_t>::min(),
                                                     std::numeric_limits<std::int16_t>::max()));
}

}  // namespace

VQCListLayout::VQCListLayout()
    : m_DrawItems(NoDrawItems),
      m_HitTest(NoHit),
      m_NextItem(NoItem),
      m_PrevItem(NoItem),
      m_FirstRowOfItem(RowZero),
      m_EndRowOfItem(AllRows),
      m_ItemRect(GetListItemRect),
      m_FirstItemOfRow(NoItem),
      m_LastItemBeforeRow(NoItem) {}

std::int16_t VQCListLayout::Load(VQCInStream&, VQCCollage*) { return 1; }
std::int16_t VQCListLayout::Attach(VQCCollage*) { return 1; }

// DrawItems and HitTest call these pointers unchecked, so neither may be null.
void VQCListLayout::SetDrawCallbacks(VQLayoutDrawItemsFn draw, VQLayoutHitTestFn hit) {
    m_DrawItems = draw;
    m_HitTest = hit;
}

void VQCListLayout::SetStepCallbacks(VQLayoutIndexFn next, VQLayoutIndexFn previous) {
    m_NextItem = next;
    m_PrevItem = previous;
}

void VQCListLayout::SetRowCallbacks(VQLayoutIndexFn firstRow, VQLayoutIndexFn endRow, VQLayoutItemRectFn itemRect) {
    m_FirstRowOfItem = firstRow;
    m_EndRowOfItem = endRow;
    m_ItemRect = itemRect;
}

void VQCListLayout::SetRowRangeCallbacks(VQLayoutIndexFn firstRow, VQLayoutIndexFn endRow) {
    SetRowCallbacks(firstRow, endRow, GetListItemRect);
}

void VQCListLayout::SetRowItemCallbacks(VQLayoutIndexFn firstItemOfRow, VQLayoutIndexFn lastItemBeforeRow) {
    m_FirstItemOfRow = firstItemOfRow;
    m_LastItemBeforeRow = lastItemBeforeRow;
}

// Passing -1 straight through lets a failed lookup feed the next one without reaching a callback.
// NextItem and PrevItem do not come through here, since for them -1 is a valid starting point.
std::int32_t VQCListLayout::Guarded(VQLayoutIndexFn callback, std::int32_t value) {
    if (value == -1) return -1;
    // Held until the callback has returned.
    VQCCallbackScope scope(&m_Guard);
    return callback(this, value);
}

std::int32_t VQCListLayout::FirstRowOfItem(std::int32_t item) { return Guarded(m_FirstRowOfItem, item); }
std::int32_t VQCListLayout::EndRowOfItem(std::int32_t item) { return Guarded(m_EndRowOfItem, item); }
std::int32_t VQCListLayout::FirstItemOfRow(std::int32_t row) { return Guarded(m_FirstItemOfRow, row); }
std::int32_t VQCListLayout::LastItemBeforeRow(std::int32_t row) { return Guarded(m_LastItemBeforeRow, row); }

VQCRect* VQCListLayout::GetItemRect(VQCRect* out, std::int32_t item, VQCCollage* collage) {
    if (item == -1) {
        out->SetEmpty();
        return out;
    }
    return m_ItemRect(out, this, collage, item);
}

VQCRect* GetListItemRect(VQCRect* out, VQCListLayout* layout, VQCCollage* collage, std::int32_t item) {
    *out = collage->GetBounds();
    // The arithmetic is 64-bit so that a large row number times the extent cannot overflow before
    // Edge limits it.
    const std::int64_t top = collage->GetTopRow();
    const std::int64_t extent = layout->GetRowExtent();
    // With top row 3, extent 20 and an item covering rows 5 and 6, a is 40 and b is 80. Items
    // above the top row get negative offsets.
    const std::int64_t a = (layout->FirstRowOfItem(item) - top) * extent;
    const std::int64_t b = (layout->EndRowOfItem(item) - top) * extent;
    // Only the two edges along the row direction change; the other two stay those of the collage.
    if (layout->IsVertical()) {
        const std::int64_t edge = out->top;
        out->Set(out->left, Edge(edge + a), out->right, Edge(edge + b));
    } else {
        const std::int64_t edge = out->left;
        out->Set(Edge(edge + a), out->top, Edge(edge + b), out->bottom);
    }
    return out;
}

std::int16_t DrawListItems(VQCListLayout* layout, VQCPort* surface, const VQCRect* clip, VQCCollage* collage) {
    // The collage's end row is exclusive, so an item that begins there is not drawn.
    const std::int32_t last = layout->LastItemBeforeRow(collage->GetEndRow());
    std::int16_t result = 1;
    for (std::int32_t item = layout->FirstItemOfRow(collage->GetTopRow()); item != -1; item = layout->NextItem(item)) {
        // The context lives for the whole pass, so the source's guard also covers the rectangle
        // lookup.
        VQCListCallContext context(collage->GetDataSource(), item, collage);
        VQCRect rect;
        layout->GetItemRect(&rect, item, collage);
        if (clip == nullptr || rect.Intersects(*clip) != 0) {
            const std::int16_t selected = item == collage->GetCurrentItem() ? 1 : 0;
            // One failure is remembered, but the remaining items are still drawn.
            if (context.DrawItem(rect, surface, selected) == 0) result = 0;
        }
        // Checked after drawing so that the last item is included.
        if (item == last) break;
    }
    return result;
}

std::int32_t HitTestListItems(VQCListLayout* layout, VQCPoint point, VQCCollage* collage) {
    const std::int32_t rows = layout->GetRowCount();
    if (rows <= 0) return -1;
    const VQCRect& bounds = collage->GetBounds();
    const std::int32_t offset = layout->IsVertical() ? point.y - bounds.top : point.x - bounds.left;
    // At least 1, because the extent is a divisor below.
    const std::int32_t extent = std::max(layout->GetRowExtent(), 1);
    // Integer division as the rows are counted: a point above the collage rounds towards row 0.
    const std::int64_t row =
        std::clamp<std::int64_t>(static_cast<std::int64_t>(offset / extent) + collage->GetTopRow(), 0, rows - 1);
    // The end row is exclusive, so row + 1 limits the search to items that touch this one row.
    const std::int32_t last = layout->LastItemBeforeRow(static_cast<std::int32_t>(row) + 1);
    for (std::int32_t item = layout->FirstItemOfRow(static_cast<std::int32_t>(row)); item != -1;
         item = layout->NextItem(item)) {
        VQCListCallContext context(collage->GetDataSource(), item, collage);
        VQCRect rect;
        layout->GetItemRect(&rect, item, collage);
        // The source may refuse a point inside the rectangle, and the search then goes on to the
        // next item.
        if (rect.Contains(point) != 0 && context.HitItem(rect, point) != 0) return item;
        if (item == last) break;
    }
    return -1;
}
