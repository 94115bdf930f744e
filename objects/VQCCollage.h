// The list box of the keyword "Collage": the items of a data source arranged by a layout, both
// created by name when it loads. It keeps one current item that the source approves, scrolls by
// whole rows, selects with the mouse (press, drag, auto-scroll past its edge, faster the longer
// it is held) and tells its group collage about every selection change and scroll.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/VQCDisplayObject.h"
#include "foundation/VQCColour.h"
#include "foundation/VQCString.h"

class VQCGroupCollage;
class VQCListData;
class VQCListLayout;

// Reasons of a selection change.
constexpr std::int32_t kSelectByProgram = 0;
constexpr std::int32_t kSelectMousePress = 3;
constexpr std::int32_t kSelectMouseRelease = 4;
constexpr std::int32_t kSelectMouseDrag = 5;
constexpr std::int32_t kSelectAutoScroll = 6;
constexpr std::int32_t kSelectTyped = 7;
constexpr std::int32_t kSelectHomeEnd = 8;
constexpr std::int32_t kSelectPage = 9;
constexpr std::int32_t kSelectArrow = 10;

class VQCCollage : public VQCDisplayObject {
public:
    using RedrawFn = void (VQCCollage::*)();
    using ScrollFn = void (VQCCollage::*)(RedrawFn redraw);

    static constexpr std::uint32_t kAutoScrollMs = 100;
    static constexpr std::int32_t kMaxScrollStep = 4095;

    VQCCollage();
    ~VQCCollage() override;

    void OnTimer(const VQCMessageRecord&) override { OnTick(); }
    std::int16_t Realize() override;
    // The base block, the background colour, a reserved word, the source's and the layout's
    // names, then their own records. 0 when a name is not registered or a record fails.
    std::int16_t Load(VQCInStream& stream, VQCGraphic* owner, VQCTypeId type) override;
    std::int16_t Draw(VQCPort* surface, const VQCRect& rect) override;
    std::int16_t OnMouseDown(const VQCPoint& point) override;
    std::int16_t OnClick(const VQCPoint& point, std::int16_t flag) override;
    std::int16_t OnDoubleClick(const VQCPoint& point) override;
    std::int16_t SetObjectCursor(const VQCPoint& point) override;
    std::int16_t OnKey(VQCKeyMessage& key) override;

    // One auto-scroll step while the mouse is held outside the collage.
    void OnTick();
    // Whole rows along the layout's direction; the rectangle shrinks to them, centred.
    void FitRows();

    // The source approves the item; scroll runs with `redraw` when the selection stays, else
    // with NoRedraw and redraw follows once. A change tells the group (3).
    void ChangeSelection(std::int32_t item, std::int32_t code, ScrollFn scroll, RedrawFn redraw);
    void Select(std::int32_t item, std::int32_t code) {
        ChangeSelection(item, code, &VQCCollage::ScrollSelectionToTop, &VQCCollage::RedrawAll);
    }
    void SelectWithCallback(std::int32_t item, std::int32_t code, ScrollFn scroll) {
        ChangeSelection(item, code, scroll, &VQCCollage::RedrawAll);
    }
    void SelectWithCallbacks(std::int32_t item, ScrollFn scroll, RedrawFn redraw) {
        ChangeSelection(item, kSelectByProgram, scroll, redraw);
    }
    void ScrollSelectionIntoView(RedrawFn redraw);
    void ScrollSelectionToTop(RedrawFn redraw);
    void NoScroll(RedrawFn) {}
    void RedrawAll();
    void NoRedraw() {}
    // Clamped to the rows there are; a change redraws and tells the group (4).
    void SetTopRow(std::int32_t row, RedrawFn redraw);

    void Disable(std::int16_t redraw);
    void Enable(std::int16_t redraw);
    // Answers the previous group.
    VQCGroupCollage* SetGroup(VQCGroupCollage* group);

    VQCListLayout* GetLayout() const { return m_Layout.get(); }
    VQCListData* GetDataSource() const { return m_Source.get(); }
    VQCGroupCollage* GetGroup() const { return m_Group; }
    std::int32_t GetCurrentItem() const { return m_CurrentItem; }
    std::int32_t GetTopRow() const { return m_TopRow; }
    std::int32_t GetVisibleRows() const { return m_VisibleRows; }
    const VQCRect& GetBounds() { return GetObjectRect(); }
    const VQCColour& GetBackground() const { return m_Background; }
    const VQCStringObj& GetSourceName() const { return m_SourceName; }
    const VQCStringObj& GetLayoutName() const { return m_LayoutName; }
    std::int32_t GetScrollStep() const { return m_ScrollStep; }
    std::int16_t IsAutoScrolling() const { return m_TimerRunning; }
    bool CanScroll() const;
    // The row after the last one shown.
    std::int32_t GetEndRow() const;
    std::int32_t ItemAt(const VQCPoint& point);
    void SetItemCursor(std::int32_t item);
    VQCPoint ClampPoint(const VQCPoint& point);

private:
    void StopAutoScroll();
    void RestartAutoScroll(std::int32_t direction);
    std::int32_t RowCount() const;

    std::unique_ptr<VQCListLayout> m_Layout;
    std::unique_ptr<VQCListData> m_Source;
    VQCColour m_Background;
    std::int32_t m_Reserved = 0;
    std::int32_t m_VisibleRows = -1;
    std::int32_t m_TopRow = 0;
    std::int32_t m_CurrentItem = -1;
    std::int32_t m_AccelerationCountdown = 0;
    std::int32_t m_TickCountdown = 0;
    std::int32_t m_ScrollStep = 0;
    std::int32_t m_ScrollDirection = 0;
    std::int16_t m_TimerRunning = 0;
    VQCStringObj m_SourceName;
    VQCStringObj m_LayoutName;
    VQCGroupCollage* m_Group = nullptr;
};
