// A popup the user drags over a panel of the page beneath it, like a magnifying glass over a
// map: wherever it lies over the map panel, its own scrolling view panel shows the matching
// part of a larger picture.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/VQCPopupPage.h"
#include "engine/VQCTypeId.h"
#include "foundation/VQCString.h"

class VQCGraphic;
class VQCScrollyPanel;

class VQCViewerPopup : public VQCPopupPage {
public:
    VQCViewerPopup();
    ~VQCViewerPopup() override;

    std::int16_t CreateWindow() override;
    std::int16_t Init(VQCPageDefinition* definition) override;
    std::int16_t Refresh() override;
    std::int16_t OnMouseDown(const VQCPoint& point) override;
    std::int16_t OnMouseUp(const VQCPoint& point) override;
    std::int16_t OnMouseMove(const VQCPoint& point) override;
    std::int16_t Open() override;
    // The mouse in client coordinates of the popup window.
    virtual VQCPoint GetCursorPos();

    void SetViewPanelType(VQCTypeId type) { m_ViewPanelType = type; }
    void SetMapPanelType(VQCTypeId type) { m_MapPanelType = type; }
    void AddDragRect(const VQCRect& rect) { m_DragRects.push_back(rect); }
    void SetCursorNames(const char* normal, const char* dragArea, const char* dragging);
    std::int16_t UpdateView();

    std::int16_t IsDragging() const { return m_Dragging; }
    const VQCRect& GetMapRect() const { return m_MapRect; }
    const VQCRect& GetDragBounds() const { return m_DragBounds; }
    const VQCRect& GetMargins() const { return m_Margins; }
    VQCGraphic* GetMapPanel() const { return m_MapPanel; }
    VQCScrollyPanel* GetViewPanel() const { return m_ViewPanel; }

private:
    std::int16_t LinkPanels();
    // Whether the linked map panel is still a panel of the parent page (a page change may have
    // replaced it).
    bool MapPanelLinked() const;
    bool InDragRect(const VQCPoint& clientPoint) const;
    void SetCursorByPosition(const VQCPoint& clientPoint);
    // The offset that keeps the moved window within `bounds`; false when the moved window
    // would not meet the drag bounds at all.
    bool ClampOffset(VQCPoint& offset, const VQCRect& bounds) const;

    std::int16_t m_Dragging = 0;
    VQCPoint m_DragStart;
    VQCRect m_MapRect;
    VQCRect m_DragBounds;
    VQCSize m_MapExtent;
    VQCRect m_ViewRect;
    VQCGraphic* m_MapPanel = nullptr;
    VQCScrollyPanel* m_ViewPanel = nullptr;
    VQCStringObj m_NormalCursor;
    VQCStringObj m_DragAreaCursor;
    VQCStringObj m_DraggingCursor;
    std::int32_t m_ViewWidth = 0;
    std::int32_t m_MapWidth = 0;
    std::int32_t m_ViewHeight = 0;
    std::int32_t m_MapHeight = 0;
    VQCTypeId m_ViewPanelType;
    VQCTypeId m_MapPanelType;
    std::vector<VQCRect> m_DragRects;
    VQCRect m_Margins;
    std::int16_t m_FinalMove = 1;
};
