/*
 * Runs a scrolling, selectable list whose content comes from a source and whose geometry and
 * drawing come from a layout, both created by name in Load. Mouse presses, drags, releases and
 * timer ticks are turned into an item by the layout's hit test and go through ChangeSelection,
 * where the source has the last word on the new current item. Scrolling goes through SetTopRow,
 * which keeps m_TopRow in range. An optional group is told of selection changes, scrolling and the
 * collage's end. Realize must follow Load, since it connects source and layout and works out the
 * visible rows.
 */
#include "objects/VQCCollage.h"

#include <algorithm>

#include "engine/VQCEngine.h"
#include "engine/VQCGraphic.h"
#include "engine/VQCPage.h"
#include "engine/VQCTemplateStore.h"
#include "foundation/VQCInStream.h"
#include "graphics/VQCPort.h"
#include "graphics/VQCSavedState.h"
#include "objects/VQCGroupCollage.h"
#include "objects/VQCListData.h"
#include "objects/VQCListLayout.h"
#include "objects/VQCListRegistry.h"
#include "platform/gdi/Gdi.h"
#include "shell/VQFileAccess.h"

namespace {

// What a group is told by its collage.
constexpr std::int32_t kGroupSelectionChanged = 3;
constexpr std::int32_t kGroupScrolled = 4;
constexpr std::int32_t kGroupCollageGone = 6;

// Timer ticks between two increases of the auto-scroll step.
constexpr std::int32_t kAccelerationTicks = 10;

// The colour of the title's transparent palette entry: black unless its flags byte is 0.
VQCColour TransparentColour(const VQCTemplateStore& store) {
    win::PALETTEENTRY entry{};
    win::HPALETTE palette = VQGetPalette();
    const std::int32_t index = store.GetTransparentIndex();
    if (palette == nullptr || index < 0 || index > 255 ||
        win::GetPaletteEntries(palette, static_cast<win::UINT>(index), 1, &entry) != 1 || entry.peFlags != 0)
        return VQCColour(0, 0, 0);
    return VQCColour(entry.peRed, entry.peGreen, entry.peBlue);
}

}  // namespace

VQCCollage::VQCCollage() = default;

VQCCollage::~VQCCollage() {
    // The timer was set for this object, so it is stopped first; the group is told while source
    // and layout still exist.
    StopAutoScroll();
    if (m_Group != nullptr) m_Group->Notify(kGroupCollageGone, 0, 0, 0);
    m_Layout.reset();
    m_Source.reset();
}

std::int16_t VQCCollage::Realize() {
    SetFlags(kObjOwnCapture);
    if (m_Source == nullptr || m_Layout == nullptr) return 1;
    // Both parts learn their collage before either is started, and FitRows comes last because it
    // needs the layout's row extent.
    m_Source->SetCollage(this);
    m_Layout->SetCollage(this);
    m_Source->Character(this);
    m_Layout->Attach(this);
    FitRows();
    return 1;
}

std::int16_t VQCCollage::Load(VQCInStream& stream, VQCGraphic* owner, VQCTypeId type) {
    if (VQCDisplayObject::Load(stream, owner, type) == 0) return 0;
    stream >> m_Background >> m_Reserved >> m_SourceName;
    if (stream.fail()) return 0;
    // The record names the source and then the layout; the data of both follows in the same order.
    // An unknown name ends the load, as nothing else could read that data.
    VQCListSourceRegistry::Creator makeSource = VQCListSourceRegistry::Find(m_SourceName);
    if (makeSource == nullptr) return 0;
    m_Source.reset(makeSource());
    if (m_Source == nullptr) return 0;
    stream >> m_LayoutName;
    if (stream.fail()) return 0;
    VQCListLayoutRegistry::Creator makeLayout = VQCListLayoutRegistry::Find(m_LayoutName);
    if (makeLayout == nullptr) return 0;
    m_Layout.reset(makeLayout());
    if (m_Layout == nullptr) return 0;
    // Records carry no length: one that fails leaves the stream out of step for the objects after it.
    if (m_Source->Load(stream, this) == 0 || m_Layout->Load(stream, this) == 0) return 0;
    return stream.fail() ? 0 : 1;
}

// Shrinks the rectangle to a whole number of rows and centres it. A height of 110 with rows of 20
// gives 5 rows, 100 used and a margin of 5 at the top. A second call finds no remainder and
// changes nothing.
void VQCCollage::FitRows() {
    if (m_Layout == nullptr) return;
    VQCRect& rect = GetObjectRect();
    const bool vertical = m_Layout->IsVertical();
    const std::int32_t length = vertical ? rect.GetHeight() : rect.GetWidth();
    const std::int32_t extent = m_Layout->GetRowExtent();
    // With an extent of one or less, each pixel counts as a row and nothing needs trimming.
    if (extent <= 1) {
        m_VisibleRows = length;
        return;
    }
    m_VisibleRows = length / extent;
    const std::int32_t used = m_VisibleRows * extent;
    if (used == length) return;
    const std::int32_t margin = (length - used) / 2;
    if (vertical) {
        rect.top = static_cast<std::int16_t>(rect.top + margin);
        rect.bottom = static_cast<std::int16_t>(rect.top + used);
    } else {
        rect.left = static_cast<std::int16_t>(rect.left + margin);
        rect.right = static_cast<std::int16_t>(rect.left + used);
    }
}

std::int16_t VQCCollage::Draw(VQCPort* surface, const VQCRect& rect) {
    if (surface == nullptr || m_Layout == nullptr) return 1;
    const VQCRect& bounds = GetObjectRect();
    // An empty rectangle asks for the whole collage.
    const VQCRect clip = rect.IsEmpty() != 0 ? bounds : rect;
    std::int16_t result = 0;
    {
        VQCSavedState saved(*surface);
        surface->SetClipRect(bounds);
        VQCEngine* engine = VQGetEngine();
        VQCTemplateStore* store = engine != nullptr ? engine->GetTemplateStore() : nullptr;
        // A background equal to the transparent colour is not filled, so what lies beneath stays
        // visible.
        if (store != nullptr && m_Background != TransparentColour(*store) && surface->GetHDC() != nullptr)
            VQFillRectColour(surface->GetHDC(), surface->GetState().m_LogicalToDevice.MapRect(clip), m_Background);
        result = m_Layout->DrawItems(surface, &clip, this);
    }
    // The saved state is back; its clip goes back into the DC as well.
    surface->GetState().SelectClip(surface->GetHDC());
    return result;
}

// Offers the item to the source, which may answer with another one or keep the current one. If
// item 3 is current, 7 is clicked and the source answers 3, the list is only scrolled, with the
// caller's redraw.
void VQCCollage::ChangeSelection(std::int32_t item, std::int32_t code, ScrollFn scroll, RedrawFn redraw) {
    if (m_Source == nullptr) return;
    const std::int32_t chosen = VQCListCallContext(m_Source.get(), item, this).Notify(code, m_CurrentItem);
    if (chosen == m_CurrentItem) {
        (this->*scroll)(redraw);
        return;
    }
    // Set before scrolling, because the scroll functions read m_CurrentItem. They get NoRedraw
    // here so that scrolling and the new selection are painted together by the one redraw that
    // follows.
    m_CurrentItem = chosen;
    (this->*scroll)(&VQCCollage::NoRedraw);
    (this->*redraw)();
    if (m_Group != nullptr) m_Group->Notify(kGroupSelectionChanged, 0, code, 0);
}

// Moves the list just far enough. With 5 visible rows from row 0, an item in row 7 ending at 8
// gives top row 3; with top row 10, an item starting at row 4 gives 4. The minimum also makes an
// item longer than the window show its beginning.
void VQCCollage::ScrollSelectionIntoView(RedrawFn redraw) {
    if (m_CurrentItem == -1 || m_Layout == nullptr) return;
    std::int32_t top = m_TopRow;
    const std::int32_t end = m_Layout->EndRowOfItem(m_CurrentItem);
    if (GetEndRow() < end) top = end - m_VisibleRows;
    const std::int32_t first = m_Layout->FirstRowOfItem(m_CurrentItem);
    SetTopRow(std::min(first, top), redraw);
}

void VQCCollage::ScrollSelectionToTop(RedrawFn redraw) {
    if (m_CurrentItem == -1 || m_Layout == nullptr) return;
    SetTopRow(m_Layout->FirstRowOfItem(m_CurrentItem), redraw);
}

void VQCCollage::RedrawAll() {
    if (VQCGraphic* owner = GetOwnerPanel()) owner->Redraw(nullptr, &GetObjectRect(), 1);
}

void VQCCollage::SetTopRow(std::int32_t row, RedrawFn redraw) {
    if (!CanScroll()) return;
    // CanScroll has ensured that the upper bound is above 0, as the clamp needs. 12 rows with 5
    // visible allow top rows 0 to 7.
    row = std::clamp(row, 0, RowCount() - m_VisibleRows);
    if (row == m_TopRow) return;
    m_TopRow = row;
    (this->*redraw)();
    if (m_Group != nullptr) m_Group->Notify(kGroupScrolled, 0, 0, 0);
}

std::int16_t VQCCollage::OnMouseDown(const VQCPoint& point) {
    if (GetObjectRect().Contains(point) == 0) return 0;
    if (TestStateFlags(kObjStateDisabled) != 0) return 1;
    const std::int32_t item = ItemAt(point);
    SetItemCursor(item);
    if (item == -1) return 0;
    // Capturing the object is what lets SetObjectCursor treat later moves as a drag.
    if (VQCGraphic* owner = GetOwnerPanel()) owner->CaptureObject(this);
    ChangeSelection(item, kSelectMousePress, &VQCCollage::ScrollSelectionIntoView, &VQCCollage::RedrawAll);
    if (m_TimerRunning == 0) {
        RestartAutoScroll(0);
        // The result of SetTimer is kept as the running mark, so if it is 0 the next press tries
        // again.
        if (VQCEngine* engine = VQGetEngine()) m_TimerRunning = engine->SetTimer(this, nullptr, kAutoScrollMs);
    }
    return 1;
}

std::int16_t VQCCollage::OnClick(const VQCPoint& point, std::int16_t) {
    // Capture and timer end before any test, so a release outside the list or on a disabled one
    // also stops the auto-scroll.
    if (VQCEngine* engine = VQGetEngine()) engine->ReleaseCapture();
    StopAutoScroll();
    if (GetObjectRect().Contains(point) == 0) return 0;
    if (TestStateFlags(kObjStateDisabled) != 0) return 1;
    const std::int32_t item = ItemAt(point);
    SetItemCursor(item);
    if (item == -1) return 0;
    ChangeSelection(item, kSelectMouseRelease, &VQCCollage::ScrollSelectionIntoView, &VQCCollage::RedrawAll);
    return 1;
}

std::int16_t VQCCollage::OnDoubleClick(const VQCPoint& point) {
    if (GetObjectRect().Contains(point) == 0) return 0;
    if (TestStateFlags(kObjStateDisabled) != 0) return 1;
    // Acts on the current item, which the source may have kept different from the one under the
    // pointer.
    VQCListCallContext(m_Source.get(), m_CurrentItem, this).Choose(0);
    return 1;
}

std::int16_t VQCCollage::SetObjectCursor(const VQCPoint& point) {
    if (TestStateFlags(kObjStateDisabled) != 0) return 1;
    // The point is pulled into the rectangle first, so a drag past an edge selects the item at
    // that edge.
    const std::int32_t item = ItemAt(ClampPoint(point));
    SetItemCursor(item);
    if (item == -1) return 0;
    VQCGraphic* owner = GetOwnerPanel();
    const bool held = owner != nullptr && owner->GetCapturedObject() == this && owner->GetPage() != nullptr &&
                      owner->GetPage()->GetCapturePanel() == owner;
    if (held && item != m_CurrentItem)
        ChangeSelection(item, kSelectMouseDrag, &VQCCollage::ScrollSelectionIntoView, &VQCCollage::RedrawAll);
    return 1;
}

std::int16_t VQCCollage::OnKey(VQCKeyMessage&) { return 0; }

void VQCCollage::RestartAutoScroll(std::int32_t direction) {
    m_ScrollStep = 1;
    m_AccelerationCountdown = kAccelerationTicks;
    m_TickCountdown = 1;
    m_ScrollDirection = direction;
}

void VQCCollage::StopAutoScroll() {
    if (m_TimerRunning == 0) return;
    if (VQCEngine* engine = VQGetEngine()) engine->KillTimer(this, -1);
    m_TimerRunning = 0;
}

// One step of the auto-scroll, which moves the list while the pointer is held outside it.
void VQCCollage::OnTick() {
    if (--m_TickCountdown != 0) return;
    if (--m_AccelerationCountdown == 0) {
        m_AccelerationCountdown = kAccelerationTicks;
        // The step grows by about three quarters every ten ticks: 1, 2, 3, 5, 9, 16, until
        // kMaxScrollStep limits it. The ticks count even while the pointer is inside the list.
        m_ScrollStep = std::min((m_ScrollStep * 7 + 1) / 4, kMaxScrollStep);
    }
    m_TickCountdown = 1;
    VQCGraphic* owner = GetOwnerPanel();
    if (owner == nullptr || m_Layout == nullptr) return;
    const VQCPoint pointer = owner->GetCursorPos();
    const VQCRect& rect = GetObjectRect();
    if (rect.Contains(pointer) != 0) return;
    // The halves of the rectangle decide the direction, so it is defined beside the list too: with
    // top 100 and height 200, a pointer at y 150 scrolls backwards.
    const bool backwards = m_Layout->IsVertical() ? pointer.y < rect.top + rect.GetHeight() / 2
                                                  : pointer.x < rect.left + rect.GetWidth() / 2;
    const std::int32_t direction = backwards ? -1 : 1;
    // The first direction is just noted; a later change of side starts again at a step of 1.
    if (m_ScrollDirection == 0)
        m_ScrollDirection = direction;
    else if (m_ScrollDirection != direction)
        RestartAutoScroll(direction);
    if (backwards) {
        if (m_TopRow == 0) return;
        SetTopRow(m_TopRow - m_ScrollStep, &VQCCollage::NoRedraw);
    } else {
        if (GetEndRow() == RowCount()) return;
        SetTopRow(m_TopRow + m_ScrollStep, &VQCCollage::NoRedraw);
    }
    // Looked up after scrolling, so it is the item that has now arrived at the edge. Neither call
    // paints, leaving one redraw for the whole tick.
    const std::int32_t item = ItemAt(ClampPoint(pointer));
    if (item != -1) ChangeSelection(item, kSelectAutoScroll, &VQCCollage::NoScroll, &VQCCollage::NoRedraw);
    RedrawAll();
}

void VQCCollage::Disable(std::int16_t redraw) {
    SetStateFlags(kObjStateDisabled);
    if (redraw != 0) RedrawAll();
}

void VQCCollage::Enable(std::int16_t redraw) {
    ClearStateFlags(kObjStateDisabled);
    if (redraw != 0) RedrawAll();
}

// The group is not owned, but the destructor still notifies it, so it must be replaced here before
// it goes away.
VQCGroupCollage* VQCCollage::SetGroup(VQCGroupCollage* group) {
    VQCGroupCollage* previous = m_Group;
    m_Group = group;
    return previous;
}

std::int32_t VQCCollage::RowCount() const { return m_Layout != nullptr ? m_Layout->GetRowCount() : 0; }

bool VQCCollage::CanScroll() const { return m_VisibleRows < RowCount(); }

// The row after the last visible one: top row 4 with 5 visible gives 9, while a list of 3 rows
// that fits gives 3.
std::int32_t VQCCollage::GetEndRow() const { return CanScroll() ? m_TopRow + m_VisibleRows : RowCount(); }

std::int32_t VQCCollage::ItemAt(const VQCPoint& point) {
    return m_Layout != nullptr ? m_Layout->HitTest(point, this) : -1;
}

void VQCCollage::SetItemCursor(std::int32_t item) {
    if (item == -1) {
        if (VQCEngine* engine = VQGetEngine()) engine->SetCursor(g_ArrowCursorName.GetText());
        return;
    }
    VQCListCallContext(m_Source.get(), item, this).SetCursor();
}

// Right and bottom lie just outside, so a rectangle from 10 to 110 gives 10 to 109. The inner
// maximum keeps the bounds in order for an empty rectangle, as std::clamp requires.
VQCPoint VQCCollage::ClampPoint(const VQCPoint& point) {
    const VQCRect& rect = GetObjectRect();
    return VQCPoint(std::clamp<int>(point.x, rect.left, std::max<int>(rect.left, rect.right - 1)),
                    std::clamp<int>(point.y, rect.top, std::max<int>(rect.top, rect.bottom - 1)));
}
