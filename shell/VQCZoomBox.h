// Page-window opening and closing with the zoom box: a trail of self-erasing outlines on the
// screen that grows from the clicked point to a new popup window and shrinks back when it closes.
#pragma once

#include <array>
#include <cstdint>

#include "foundation/VQCBase.h"
#include "foundation/VQCPoint.h"
#include "foundation/VQCRect.h"
#include "platform/core/WinTypes.h"

// The zoom of one call: its ten frame rectangles and the screen context it draws on.
class VQCZoomBox : public VQCBase {
public:
    static constexpr int kFrames = 10;
    static constexpr std::array<int, kFrames> kPercent{0, 1, 3, 10, 17, 25, 33, 50, 70, 100};

    VQCZoomBox() = default;
    ~VQCZoomBox() override;
    VQCZoomBox(const VQCZoomBox&) = delete;
    VQCZoomBox& operator=(const VQCZoomBox&) = delete;

    // The frame rectangles: growing from `from` to `to` when opening, shrinking from `from` to
    // `to` when closing.
    void SetFrames(const VQCRect& from, const VQCRect& to, std::int16_t opening);
    // Twelve frames of 50 ms; other messages are served meanwhile, mouse input is dropped.
    void Run();

    std::array<VQCRect, kFrames> m_Rects;
    std::int32_t m_Frame = 0;
    win::HDC m_DC = nullptr;

private:
    void DrawOutline(const VQCRect& rect) const;
};

// The effect code of a page's open-effect index: 1 (zoom) for index 1, else 0 (none).
std::int32_t VQOpenEffectCode(std::int32_t effectIndex);

// Opens a popup page window, zooming out of the clicked point first. `origin` (client point of
// the parent, or null) becomes the click point in screen coordinates.
win::HWND VQOpenPageWindow(const char* title, std::int32_t x, std::int32_t y, std::int32_t width,
                           std::int32_t height, win::HWND parent, std::int32_t effectIndex, VQCPoint* origin,
                           std::int32_t style);
// Hides and destroys a page window, then zooms back to `target` (screen point, or the window's
// bottom-right corner). 0 when the window no longer exists, else 1.
std::int16_t VQClosePageWindow(win::HWND window, std::int32_t effectIndex, const VQCPoint* target);
void VQZoomBox(const VQCRect& from, const VQCRect& to, std::int16_t opening);
// The client rectangle of the first open page's window in screen coordinates.
void VQGetPageScreenRect(VQCRect& out);
