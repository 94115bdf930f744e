// Floating page windows: VQCPopupPage, with its own top-level window, an optional caption bar
// with a close box, a drop shadow that closes it when clicked, a placement worked out from its
// template, zoom-box opening and closing, and following its parent; and VQCPopupKindsPage, the
// class of the three popup keywords.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/VQCPage.h"

class VQCTemplate;

// Popup placement and follow bits of a template's value 3.
constexpr std::uint16_t kPlaceAtAnchorTemplate = 0x1;
constexpr std::uint16_t kPlaceAtParent = 0x2;
constexpr std::uint16_t kPlaceAtAnchorPanel = 0x100;
constexpr std::uint16_t kFollowParent = 0x1000;
constexpr std::uint16_t kFollowMainWindow = 0x2000;

// Closes a popup's window with the zoom box.
class VQCPageCloser : public VQCBase {
public:
    virtual std::int16_t Close(win::HWND window, std::int32_t effect, const VQCPoint& zoomPoint);
};

class VQCPopupPage : public VQCPage {
public:
    VQCPopupPage();
    ~VQCPopupPage() override;

    win::HDC GetDC() override;
    std::int16_t CreateWindow() override;
    std::int16_t PaintCaption() override;
    std::int32_t GetCaptionHeight() override;
    void GetInitialRect(const VQCSize& pageSize, VQCRect& out) override;
    std::int16_t Init(VQCPageDefinition* definition) override;
    std::int16_t Paint(VQCPort* surface) override;
    std::int16_t OnMove(win::HWND window) override;
    std::int32_t HitTest(const VQCPoint& screenPoint) override;
    std::int16_t Open() override;
    std::int16_t CanActivate() override { return m_NoActivate != 0 ? 0 : 1; }

    // The popup's own operations, after the page's.
    virtual void AdjustPlacement(VQCRect& area, VQCPoint& position, VQCSize& size);
    virtual win::COLORREF GetActiveCaptionColour();
    virtual win::COLORREF GetInactiveCaptionColour();
    virtual VQCPoint GetPopupPoint();

    void SetWindowStyle(std::int32_t style) { m_Style = style; }
    std::int32_t GetWindowStyle() const { return m_Style; }
    // Moves the popup under `parent`, making its window again there; 0 (old window kept) when
    // no window can be made.
    std::int16_t Reparent(VQCPage* parent);
    std::int32_t GetCloseBoxWidth() const { return m_CloseBoxWidth; }
    std::int32_t GetShadowWidth() const;
    const VQCPoint& GetZoomPoint() const { return m_ZoomPoint; }
    // Draws a shadow band (0 right, 1 bottom) from what lies under it; 0 without a remap table.
    std::int16_t DrawShadow(std::int16_t band);

protected:
    // The window as page building and Reparent make it; null when it cannot be made.
    win::HWND MakeWindow(win::HWND owner);
    // The popup's opening with on_preopen before and on_open after the panels.
    std::int16_t OpenPopup();
    VQCTemplate* GetTemplate() const;
    // The right (0) or bottom (1) shadow band in client coordinates.
    VQCRect ShadowBand(std::int16_t band);

private:
    std::int16_t m_NoActivate = 0;
    VQCPoint m_ZoomPoint;
    std::int32_t m_Style;
    std::int32_t m_CaptionHeight = 0;
    std::int32_t m_CloseBoxWidth = 0;
    std::unique_ptr<VQCPageCloser> m_Closer;
};

class VQCPopupKindsPage : public VQCPopupPage {
public:
    ~VQCPopupKindsPage() override;
    std::int16_t OnActivate() override;
};
