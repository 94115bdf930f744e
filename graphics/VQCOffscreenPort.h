// A port over an 8-bit DIB section selected into a DC of the pool: the surface pages, panels
// and transitions draw into. Copies between off-screen ports are row copies over the bits.
#pragma once

#include "graphics/VQCDib.h"
#include "graphics/VQCPort.h"

class VQCOffscreenPort : public VQCPort {
public:
    VQCOffscreenPort();  // no bitmap and no DC until AttachDib
    // An owned section in the current palette; a negative height makes it top-down.
    VQCOffscreenPort(int width, int height);
    VQCOffscreenPort(VQCPort* port, int width, int height);
    explicit VQCOffscreenPort(const VQCDib& dib);  // not owned
    ~VQCOffscreenPort() override;

    std::int16_t IsWindowPort() const override { return 0; }
    std::int16_t GetDepth() const override;
    std::int16_t Remap(const VQCRect& rect, const std::int16_t* table) override;
    std::int16_t CopyFromWindowPort(VQCPort* source, const VQCRect& sourceRect, const VQCRect& destRect,
                                    std::int16_t transparent) override;
    std::int16_t CopyFromOffscreenPort(VQCPort* source, const VQCRect& sourceRect, const VQCRect& destRect,
                                       std::int16_t transparent) override;

    // CopyFrom of a picture's logical rectangle (all of it when null) through the bits, without
    // a port for the picture.
    std::int16_t CopyFromDib(const VQCDib& dib, const VQCRect* sourceRect, const VQCRect& destRect,
                             std::int16_t transparent);

    // The port's own bitmap: the port stops owning it, so it outlives the port. Another
    // bitmap (on a port made without one): selected, not owned, and the bounds take its size.
    void AttachDib(const VQCDib& dib);
    VQCDib GetDib() const { return m_Dib; }
    std::int16_t OwnsBitmap() const { return m_Owns; }
    std::int16_t HasBitmap() const { return m_HasBitmap; }
    // Whether the port's DC holds its bitmap: a bitmap already selected into another DC (a
    // picture shared by several users) cannot be selected again, and copies from this port
    // then go through the bits.
    std::int16_t HoldsBitmap() const { return m_Selected; }

protected:
    win::HPALETTE SelectPaletteSlot(win::HPALETTE palette, std::int16_t forceBackground) override;

private:
    void Create(const VQCDib& dib, int width, int height, int originX, int originY);
    void SelectBitmap(const VQCDib& dib);
    // Device rectangles of another bitmap onto this one's.
    std::int16_t CopyDibBits(const VQCDib& source, const VQCRect& sourceRect, const VQCRect& destRect,
                             std::int16_t transparent);

    VQCDib m_Dib;
    VQCDib m_Previous;
    std::int16_t m_Owns = 0;
    std::int16_t m_HasBitmap = 0;
    std::int16_t m_Selected = 0;
};

// A shared 8 by 8 port kept for the life of the process, for measuring text.
VQCOffscreenPort* GetMeasuringPort();
// Destroys the shared port (at exit, and before the DC pool is made again).
void ReleaseMeasuringPort();
