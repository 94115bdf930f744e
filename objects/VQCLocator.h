// The locator of the keyword "Locator": a small overview picture of a scrolling panel with a
// frame showing which part of the panel is in view. Dragging the frame scrolls the panel, and
// the panel moves the frame whenever it scrolls. The panel may be on any open page.
#pragma once

#include <cstdint>

#include "engine/VQCScrollyPanel.h"
#include "foundation/VQCString.h"
#include "graphics/VQCDib.h"

class VQCLocator : public VQCScrollLocator {
public:
    enum State { kIdle = 0, kDragging = 1 };

    VQCLocator();
    // Unlinks from the panel.
    ~VQCLocator() override;

    std::int16_t Realize() override;
    // The base block, the picture name and the panel id.
    std::int16_t Load(VQCInStream& stream, VQCGraphic* owner, VQCTypeId type) override;
    std::int16_t ResetFlags() override;
    std::int16_t Draw(VQCPort* surface, const VQCRect& rect) override;
    std::int16_t OnMouseDown(const VQCPoint& point) override;
    std::int16_t OnClick(const VQCPoint& point, std::int16_t flag) override;
    std::int16_t SetObjectCursor(const VQCPoint& point) override;

    // Called by the panel whenever it scrolls.
    std::int16_t SetScrollPosition(std::int32_t x, std::int32_t y, std::int16_t redraw) override;
    void UnlinkPanel() override;
    // Scrolls the panel to the frame.
    virtual std::int16_t ApplyToPanel();
    // Reads the panel again after its view or content changed.
    virtual std::int16_t Refresh(std::int16_t reset);

    VQCScrollyPanel* GetPanel() const { return m_Panel; }
    std::int16_t Fits() const { return m_Fits; }
    const VQCRect& GetFrame() const { return m_Frame; }
    std::int32_t GetState() const { return m_State; }
    VQCPoint GetLastScrollPosition() const { return VQCPoint(m_LastX, m_LastY); }
    const VQCDib& GetPicture() const { return m_Picture; }

private:
    // Reads the panel's view and content sizes and places the frame for scroll position 0;
    // `realizing` gives the realize's frame, whose right and bottom are one pixel further in.
    void ReadPanel(bool realizing);
    void Unlink();
    std::int16_t RedrawSelf();
    void MoveFrameTo(std::int32_t left, std::int32_t top);

    VQCStringBase m_PictureName;
    std::int32_t m_PanelId = 0;
    VQCDib m_Picture;
    VQCScrollyPanel* m_Panel = nullptr;
    std::int16_t m_Fits = 1;
    std::int32_t m_ViewWidth = 0;
    std::int32_t m_ContentWidth = 0;
    std::int32_t m_ViewHeight = 0;
    std::int32_t m_ContentHeight = 0;
    VQCRect m_ViewRect;
    VQCRect m_ContentRect;
    VQCRect m_Frame;
    std::int16_t m_FrameWidth = 0;
    std::int16_t m_FrameHeight = 0;
    VQCPoint m_DragOffset;
    std::int16_t m_LastX = 0;
    std::int16_t m_LastY = 0;
    std::int32_t m_State = kIdle;
};
