/*
 * Places a counted source's items end to end along the rows, so that one item starts where the
 * item before it ends. The constructor installs static callbacks in the base layout, which hands
 * itself back to them on each call. Attach must run first, because the callbacks read the source
 * it stores and find no items without one.
 */
#include "objects/VQCLinearLayout.h"

#include <new>

#include "objects/VQCCollage.h"
#include "objects/VQCListData.h"
#include "objects/VQCListRegistry.h"

namespace {

const VQCListLayoutRegistrar g_LinearRegistrar("Linear", CreateLinearLayout);

// Holds only for a VQCLinearLayout, which is what these callbacks receive because its own
// constructor installs them.
VQCLinearLayout* Linear(VQCListLayout* layout) { return static_cast<VQCLinearLayout*>(layout); }

}  // namespace

// Gives null instead of throwing when memory runs out.
VQCListLayout* CreateLinearLayout() { return new (std::nothrow) VQCLinearLayout; }

void VQLinkLinearLayout() {}

VQCLinearLayout::VQCLinearLayout() {
    SetDrawCallbacks(DrawListItems, HitTestListItems);
    SetStepCallbacks(NextItemOf, PrevItemOf);
    SetRowRangeCallbacks(FirstRowOf, EndRowOf);
    SetRowItemCallbacks(FirstItemOf, LastItemBefore);
}

std::int16_t VQCLinearLayout::Attach(VQCCollage* collage) {
    m_Source = collage != nullptr ? collage->GetDataSource() : nullptr;
    m_Counted = dynamic_cast<VQCBasicListBox*>(m_Source);
    // Stepping back from -1 yields the last item, n - 1, whose end row is the total number of
    // rows.
    const std::int32_t last = PrevItem(-1);
    if (last != -1) SetRowCount(SourceEndRow(last));
    return VQCListLayout::Attach(collage);
}

std::int32_t VQCLinearLayout::Count() const { return m_Counted != nullptr ? m_Counted->GetCount() : 0; }

// A call context's end row, without looking up the source's kind on every call.
std::int32_t VQCLinearLayout::SourceEndRow(std::int32_t item) {
    if (m_Counted == nullptr) return VQCListCallContext(m_Source, item, GetCollage()).GetEndRow();
    // Keeps the source's guard held while its end-row callback runs, as a call context would.
    VQCCallbackScope scope(&m_Counted->GetGuard());
    return m_Counted->EndRow(item);
}

std::int32_t VQCLinearLayout::NextItemOf(VQCListLayout* layout, std::int32_t item) {
    const std::int32_t n = Linear(layout)->Count();
    if (n <= 0) return -1;
    // Here -1 means before the first item, while PrevItemOf takes it as past the last.
    if (item == -1) return 0;
    return item >= 0 && item < n - 1 ? item + 1 : -1;
}

std::int32_t VQCLinearLayout::PrevItemOf(VQCListLayout* layout, std::int32_t item) {
    const std::int32_t n = Linear(layout)->Count();
    if (n <= 0) return -1;
    if (item == -1) return n - 1;
    return item > 0 && item <= n ? item - 1 : -1;
}

std::int32_t VQCLinearLayout::FirstRowOf(VQCListLayout* layout, std::int32_t item) {
    // With end rows 2 and 5, item 1 starts at row 2 and covers rows 2 to 4.
    return item == 0 ? 0 : Linear(layout)->SourceEndRow(item - 1);
}

std::int32_t VQCLinearLayout::EndRowOf(VQCListLayout* layout, std::int32_t item) {
    return Linear(layout)->SourceEndRow(item);
}

std::int32_t VQCLinearLayout::FirstItemOf(VQCListLayout* layout, std::int32_t row) {
    VQCBasicListBox* counted = Linear(layout)->m_Counted;
    return counted != nullptr ? counted->ItemAtRow(row) : -1;
}

std::int32_t VQCLinearLayout::LastItemBefore(VQCListLayout* layout, std::int32_t row) {
    const std::int32_t item = FirstItemOf(layout, row);
    const std::int32_t previous = layout->PrevItem(item);
    // No item at the row means the end row lies past the items, so the last one is the answer.
    if (item == -1) return previous;
    const std::int32_t start = previous == -1 ? 0 : Linear(layout)->SourceEndRow(previous);
    // An item starting exactly at the exclusive end row is left out. With end rows 2 and 5, row 2
    // gives item 0 and row 3 gives item 1.
    return row != start ? item : previous;
}
