// The scrolling panel: a view rectangle onto content larger than itself, scrolled to a
// position, with a linked locator told where the view now is.
#pragma once

#include <cstdint>

#include "engine/VQCDisplayObject.h"
#include "engine/VQCPanel.h"

// The display object that shows a scrolling panel's view position (the locator).
class VQCScrollLocator : public VQCDisplayObject {
public:
    virtual std::int16_t SetScrollPosition(std::int32_t x, std::int32_t y, std::int16_t redraw) = 0;
    // The panel it shows is going.
    virtual void UnlinkPanel() = 0;
};

class VQCScrollyPanel : public VQCPanel {
public:
    ~VQCScrollyPanel() override;

    std::int16_t Realize() override;
    std::int16_t CanScroll() override { return m_Fits != 0 ? 0 : 1; }

    // Scrolls to (x, y), kept within the content; answers the redraw's answer with `redraw`,
    // 0 without, and 1 when the content fits its view.
    std::int16_t ScrollTo(std::int32_t x, std::int32_t y, std::int16_t redraw);
    void SetLocator(VQCScrollLocator* locator);
    VQCScrollLocator* GetLocator() const { return m_Locator; }
    // Another view rectangle (page coordinates) before realisation; empty takes the panel's.
    void SetViewRect(const VQCRect& rect) { m_ViewRect = rect; }
    const VQCRect& GetViewRect() const { return m_ViewRect; }
    std::int16_t Fits() const { return m_Fits; }

private:
    void UpdateFits();

    VQCScrollLocator* m_Locator = nullptr;
    std::int16_t m_Fits = 0;
    VQCRect m_ViewRect;
};
