// A port that draws straight into a window's client area, for one paint or update.
#pragma once

#include "graphics/VQCPort.h"

class VQCWindowPort : public VQCPort {
public:
    // Logical coordinates are the client area moved by (x, y).
    VQCWindowPort(win::HWND hwnd, int x, int y);
    ~VQCWindowPort() override;

    std::int16_t IsWindowPort() const override { return 1; }
    std::int16_t GetDepth() const override;
    std::int16_t Remap(const VQCRect& rect, const std::int16_t* table) override;
    std::int16_t CopyFromWindowPort(VQCPort* source, const VQCRect& sourceRect, const VQCRect& destRect,
                                    std::int16_t transparent) override;
    std::int16_t CopyFromOffscreenPort(VQCPort* source, const VQCRect& sourceRect, const VQCRect& destRect,
                                       std::int16_t transparent) override;

    // Invalidates the part of the port within rect (all of it when null) and updates the
    // window at once; 0 when nothing of the port is within rect.
    std::int16_t Refresh(const VQCRect* rect, win::BOOL erase);
    win::HWND GetWindow() const { return m_Hwnd; }

protected:
    win::HPALETTE SelectPaletteSlot(win::HPALETTE palette, std::int16_t forceBackground) override;

private:
    // A copy into the window through a temporary off-screen port: a transparent one over what
    // the window shows, or one from a port whose DC does not hold its bitmap.
    std::int16_t CopyThrough(VQCPort* source, const VQCRect& sourceRect, const VQCRect& destRect,
                             std::int16_t transparent);

    win::HWND m_Hwnd = nullptr;
};
