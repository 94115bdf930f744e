// The bases of the list data sources a collage shows: a block of plain callbacks (draw, hit,
// choose, cursor, approve a selection, item text, find by text; for counted sources end rows
// and the item at a row) with working defaults, and the call context every item callback gets.
#pragma once

#include <cstdint>

#include "foundation/VQCPoint.h"
#include "foundation/VQCRect.h"
#include "foundation/VQCSortPolicy.h"
#include "foundation/VQCString.h"
#include "objects/VQCCallbackGuard.h"

class VQCBasicListBox;
class VQCCharStyle;
class VQCCollage;
class VQCInStream;
class VQCListCallContext;
class VQCListData;
class VQCParaStyle;
class VQCPort;

using VQListHitItemFn = std::int16_t (*)(VQCListCallContext& context, VQCRect rect, VQCPoint point);
using VQListDrawItemFn = std::int16_t (*)(VQCListCallContext& context, VQCRect rect, VQCPort* surface,
                                          std::int16_t selected);
using VQListChooseFn = std::int16_t (*)(VQCListCallContext& context, std::int32_t code);
using VQListSetCursorFn = void (*)(VQCListCallContext& context);
// The item to select (the context's item is the proposed one).
using VQListNotifyFn = std::int32_t (*)(VQCListCallContext& context, std::int32_t code, std::int32_t current);
using VQListItemTextFn = VQCStringObj (*)(VQCListCallContext& context);
using VQListFindItemFn = std::int32_t (*)(VQCListData* source, VQCStringObj text);
using VQListEndRowFn = std::int32_t (*)(VQCBasicListBox* source, std::int32_t item);
using VQListItemAtRowFn = std::int32_t (*)(VQCBasicListBox* source, std::int32_t row);

class VQCListData {
public:
    VQCListData();
    virtual ~VQCListData() = default;
    VQCListData(const VQCListData&) = delete;
    VQCListData& operator=(const VQCListData&) = delete;

    // The source's own record after the collage's; the base reads nothing. 0 on failure.
    virtual std::int16_t Load(VQCInStream& stream, VQCCollage* collage);
    // Sets up drawing once the collage is known (styles, the layout's row extent).
    virtual std::int16_t Character(VQCCollage* collage);

    void SetCallbacks(VQListDrawItemFn draw, VQListChooseFn choose, VQListHitItemFn hit,
                      VQListSetCursorFn cursor, VQListNotifyFn notify);
    void SetItemTextCallbacks(VQListItemTextFn text, VQListFindItemFn find);
    void SetTextCallbacks(VQListItemTextFn text, VQListFindItemFn find) { SetItemTextCallbacks(text, find); }
    // A plain comparison of two texts becomes the sort policy.
    void SetCompare(int (*compare)(const char*, const char*));

    std::int32_t FindItem(const VQCStringBase& text);
    VQCSortPolicy& GetSortPolicy() { return m_SortPolicy; }
    void SetCollage(VQCCollage* collage) { m_Collage = collage; }
    VQCCollage* GetCollage() const { return m_Collage; }
    VQCCallbackGuard& GetGuard() { return m_Guard; }

    VQListHitItemFn m_HitItem;
    VQListDrawItemFn m_DrawItem;
    VQListChooseFn m_Choose;
    VQListSetCursorFn m_SetCursor;
    VQListNotifyFn m_Notify;
    VQListItemTextFn m_ItemText;
    VQListFindItemFn m_FindItem;

private:
    VQCCallbackGuard m_Guard;
    VQCSortPolicy m_SortPolicy;
    VQCCollage* m_Collage = nullptr;
};

// A source with an item count whose items may cover several rows.
class VQCBasicListBox : public VQCListData {
public:
    VQCBasicListBox();

    virtual std::int32_t GetCount() { return m_Count; }
    virtual void SetCount(std::int32_t count) { m_Count = count; }
    void SetIndexCallbacks(VQListEndRowFn endRow, VQListItemAtRowFn itemAtRow);

    std::int32_t EndRow(std::int32_t item);
    std::int32_t ItemAtRow(std::int32_t row);

    VQListEndRowFn m_EndRow;
    VQListItemAtRowFn m_ItemAtRow;

private:
    std::int32_t m_Count = 0;
};

// One call into a source's item callbacks, on one item (-1: none), holding the source's guard.
class VQCListCallContext {
public:
    VQCListCallContext(VQCListData* source, std::int32_t item, VQCCollage* collage);
    VQCListCallContext(const VQCListCallContext&) = delete;
    VQCListCallContext& operator=(const VQCListCallContext&) = delete;

    std::int16_t Choose(std::int32_t code);
    void SetCursor();
    std::int32_t Notify(std::int32_t code, std::int32_t current);
    VQCStringObj GetItemText();
    std::int16_t HitItem(const VQCRect& rect, const VQCPoint& point);
    std::int16_t DrawItem(const VQCRect& rect, VQCPort* surface, std::int16_t selected);
    // The end-row callback of a counted source; item + 1 for any other.
    std::int32_t GetEndRow();

    VQCListData* GetSource() const { return m_Source; }
    std::int32_t GetItem() const { return m_Item; }
    VQCCollage* GetCollage() const { return m_Collage; }

private:
    VQCCallbackScope m_Scope;
    VQCListData* m_Source;
    std::int32_t m_Item;
    VQCCollage* m_Collage;
};

// The type-ahead search of sources sorted by their policy: the first item whose text is not
// less than `text`, the last item when the text sorts after all of them; -1 without items.
std::int32_t FindListItemByText(VQCListData* source, VQCStringObj text);
// The first item whose end row is greater than the row; -1 past the last item's end row.
std::int32_t FindListItemAtRow(VQCBasicListBox* source, std::int32_t row);
// Draws a text in one run at the rectangle's top left (panel coordinates), clipped to it, on the
// style's highlight background when selected.
std::int16_t DrawListItemText(VQCPort* surface, const VQCRect& rect, const char* text, VQCCharStyle* style,
                              std::int16_t selected);
// The same as a paragraph of a paragraph style.
std::int16_t DrawListItemTextStyled(VQCPort* surface, const VQCRect& rect, const char* text, VQCParaStyle* style,
                                    std::int16_t selected);
