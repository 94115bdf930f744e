// Where the shown part of the screen lands in the host window: a whole-number scale, centred
// when the window is larger (fullscreen), and the exact way back from window pixels to screen
// coordinates for the mouse.
#pragma once

namespace win {

struct ViewRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

class SdlViewport {
public:
    // `source` is the shown area in screen coordinates; `outputW` x `outputH` the window's size.
    void Set(const ViewRect& source, int outputW, int outputH, int scale);

    const ViewRect& Source() const { return m_source; }
    // The scaled picture inside the window.
    const ViewRect& Dest() const { return m_dest; }
    int Scale() const { return m_scale; }

    // A window pixel to screen coordinates. Points outside the picture (a captured mouse
    // outside the window) map to points outside the source, rounded towards minus infinity.
    void WindowToScreen(int wx, int wy, int& sx, int& sy) const;

    // The largest whole scale at which `w` x `h` fits into the output (at least 1).
    static int FitScale(int w, int h, int outputW, int outputH);

private:
    ViewRect m_source;
    ViewRect m_dest;
    int m_scale = 1;
};

}  // namespace win
