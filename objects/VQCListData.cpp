/*
 * Routes questions about list items to a source's plain function pointers and supplies the
 * searches and text drawing that sources can share. A source starts with default callbacks, and
 * the setters replace them in groups. Item calls go through a VQCListCallContext, which holds the
 * source's guard for as long as it lives and gives a neutral answer when there is no source.
 * Counted sources add a mapping between items and rows, which the row search reads through EndRow.
 */
#include "objects/VQCListData.h"

#include "engine/VQCEngine.h"
#include "engine/VQCTextWriter.h"
#include "graphics/VQCPort.h"

namespace {

// Accepts the whole item rectangle as a hit.
std::int16_t DefaultHitItem(VQCListCallContext&, VQCRect, VQCPoint) { return 1; }
std::int16_t DefaultDrawItem(VQCListCallContext&, VQCRect, VQCPort*, std::int16_t) { return 1; }
std::int16_t DefaultChoose(VQCListCallContext&, std::int32_t) { return 1; }
void DefaultSetCursor(VQCListCallContext&) {
    if (VQCEngine* engine = VQGetEngine()) engine->SetCursor(g_ArrowCursorName.GetText());
}
// Returning the proposed item approves the selection unchanged.
std::int32_t DefaultNotify(VQCListCallContext& context, std::int32_t, std::int32_t) { return context.GetItem(); }
VQCStringObj DefaultItemText(VQCListCallContext&) { return VQCStringObj(""); }
std::int32_t DefaultFindItem(VQCListData*, VQCStringObj) { return -1; }
// One row per item, so item 3 ends at row 4; DefaultItemAtRow is the matching inverse, and
// replacing one without the other would make rows and items disagree.
std::int32_t DefaultEndRow(VQCBasicListBox*, std::int32_t item) { return item + 1; }
std::int32_t DefaultItemAtRow(VQCBasicListBox* source, std::int32_t row) {
    return row >= 0 && row < source->GetCount() ? row : -1;
}

// `text` against the text of `item` under the source's policy.
int CompareWithItem(VQCListData* source, VQCSortKey& typed, std::int32_t item) {
    VQCListCallContext context(source, item, source->GetCollage());
    VQCSortKey key(context.GetItemText());
    return source->GetSortPolicy().Compare(typed, key);
}

}  // namespace

VQCListData::VQCListData()
    : m_HitItem(DefaultHitItem),
      m_DrawItem(DefaultDrawItem),
      m_Choose(DefaultChoose),
      m_SetCursor(DefaultSetCursor),
      m_Notify(DefaultNotify),
      m_ItemText(DefaultItemText),
      m_FindItem(DefaultFindItem) {}

std::int16_t VQCListData::Load(VQCInStream&, VQCCollage*) { return 1; }
std::int16_t VQCListData::Character(VQCCollage*) { return 1; }

// The pointers are stored as given and later called without a null check, so each one has to be a
// real function.
void VQCListData::SetCallbacks(VQListDrawItemFn draw, VQListChooseFn choose, VQListHitItemFn hit,
                               VQListSetCursorFn cursor, VQListNotifyFn notify) {
    m_DrawItem = draw;
    m_Choose = choose;
    m_HitItem = hit;
    m_SetCursor = cursor;
    m_Notify = notify;
}

void VQCListData::SetItemTextCallbacks(VQListItemTextFn text, VQListFindItemFn find) {
    m_ItemText = text;
    m_FindItem = find;
}

// Replaces the whole policy, so FindListItemByText needs the items to be sorted by this same
// comparison.
void VQCListData::SetCompare(int (*compare)(const char*, const char*)) { m_SortPolicy = VQCSortPolicy(compare); }

std::int32_t VQCListData::FindItem(const VQCStringBase& text) { return m_FindItem(this, VQCStringObj(text)); }

VQCBasicListBox::VQCBasicListBox() : m_EndRow(DefaultEndRow), m_ItemAtRow(DefaultItemAtRow) {}

// Both directions are set together because they have to describe the same rows.
void VQCBasicListBox::SetIndexCallbacks(VQListEndRowFn endRow, VQListItemAtRowFn itemAtRow) {
    m_EndRow = endRow;
    m_ItemAtRow = itemAtRow;
}

std::int32_t VQCBasicListBox::EndRow(std::int32_t item) { return m_EndRow(this, item); }
std::int32_t VQCBasicListBox::ItemAtRow(std::int32_t row) { return m_ItemAtRow(this, row); }

// The scope is the first member, so the guard is entered before the other fields are set and left
// after they are gone. A null source passes a null guard.
VQCListCallContext::VQCListCallContext(VQCListData* source, std::int32_t item, VQCCollage* collage)
    : m_Scope(source != nullptr ? &source->GetGuard() : nullptr), m_Source(source), m_Item(item), m_Collage(collage) {}

std::int16_t VQCListCallContext::Choose(std::int32_t code) {
    return m_Source != nullptr ? m_Source->m_Choose(*this, code) : 0;
}

void VQCListCallContext::SetCursor() {
    if (m_Source != nullptr) m_Source->m_SetCursor(*this);
}

std::int32_t VQCListCallContext::Notify(std::int32_t code, std::int32_t current) {
    // Without a source the proposed item stands, which matches the default callback.
    return m_Source != nullptr ? m_Source->m_Notify(*this, code, current) : m_Item;
}

VQCStringObj VQCListCallContext::GetItemText() {
    return m_Source != nullptr ? m_Source->m_ItemText(*this) : VQCStringObj("");
}

std::int16_t VQCListCallContext::HitItem(const VQCRect& rect, const VQCPoint& point) {
    // Without a source nothing can be hit.
    return m_Source != nullptr ? m_Source->m_HitItem(*this, rect, point) : 0;
}

std::int16_t VQCListCallContext::DrawItem(const VQCRect& rect, VQCPort* surface, std::int16_t selected) {
    // A missing source counts as drawn, so it does not turn the result of a whole draw pass into a
    // failure.
    return m_Source != nullptr ? m_Source->m_DrawItem(*this, rect, surface, selected) : 1;
}

std::int32_t VQCListCallContext::GetEndRow() {
    // The cast gives null both for a null source and for one that has no count, and either is then
    // treated as one row per item.
    auto* basic = dynamic_cast<VQCBasicListBox*>(m_Source);
    return basic != nullptr ? basic->EndRow(m_Item) : m_Item + 1;
}

std::int32_t FindListItemByText(VQCListData* source, VQCStringObj text) {
    auto* basic = dynamic_cast<VQCBasicListBox*>(source);
    const std::int32_t n = basic != nullptr ? basic->GetCount() : 0;
    if (n <= 0) return -1;
    VQCSortKey typed(text);
    // Testing the last item first guarantees that hi starts on an item not less than the text,
    // which the loop relies on.
    if (CompareWithItem(source, typed, n - 1) > 0) return n - 1;
    std::int32_t lo = -1;
    std::int32_t hi = n - 1;
    // Items up to lo sort before the text and hi does not; lo starts at -1, before the first item.
    // With b, d, f in alphabetical order and the text e, lo moves to 0 and then 1, leaving hi at
    // 2, the item f.
    while (lo + 1 < hi) {
        const std::int32_t mid = lo + (hi - lo) / 2;
        if (CompareWithItem(source, typed, mid) <= 0)
            hi = mid;
        else
            lo = mid;
    }
    return hi;
}

std::int32_t FindListItemAtRow(VQCBasicListBox* source, std::int32_t row) {
    const std::int32_t n = source->GetCount();
    if (n <= 0) return -1;
    // Rows at or above 0 belong to the first item, negative ones included.
    if (row < 1) return 0;
    if (row >= source->EndRow(n - 1)) return -1;
    std::int32_t lo = -1;
    std::int32_t hi = n - 1;
    // Needs end rows that never decrease. With end rows 2, 5, 6 and row 4, mid 0 moves lo to 0,
    // mid 1 moves hi to 1, and item 1 is returned.
    while (lo + 1 < hi) {
        const std::int32_t mid = lo + (hi - lo) / 2;
        if (row < source->EndRow(mid))
            hi = mid;
        else
            lo = mid;
    }
    return hi;
}

namespace {

// The style type selects the writer's constructor and the run callback selects how the text is
// drawn, so both public functions share the same setup.
template <class Style, class Run>
std::int16_t DrawItemText(VQCPort* surface, const VQCRect& rect, Style* style, std::int16_t selected, Run run) {
    if (surface == nullptr || surface->GetHDC() == nullptr) return 0;
    // The writer works on the device context and needs device coordinates, while FillRect below
    // takes the rectangle in panel coordinates.
    const VQCRect device = surface->GetState().m_LogicalToDevice.MapRect(rect);
    VQCTextWriter writer(surface->GetHDC(), style, device.GetTopLeft(), &device);
    // The background has to be filled before the text is drawn, or it would cover the text.
    if (selected != 0) surface->FillRect(rect, writer.GetHighlightBackColour());
    return run(writer);
}

}  // namespace

std::int16_t DrawListItemText(VQCPort* surface, const VQCRect& rect, const char* text, VQCCharStyle* style,
                              std::int16_t selected) {
    return DrawItemText(surface, rect, style, selected,
                        [&](VQCTextWriter& writer) { return writer.DrawRun(-1, text, selected); });
}

std::int16_t DrawListItemTextStyled(VQCPort* surface, const VQCRect& rect, const char* text, VQCParaStyle* style,
                                    std::int16_t selected) {
    return DrawItemText(surface, rect, style, selected,
                        [&](VQCTextWriter& writer) { return writer.DrawParagraph(text, selected); });
}
