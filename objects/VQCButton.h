// The push button of the keyword "Button": an up picture, a down picture shown while the mouse
// button is held on it and a disabled picture; raises on_click when released over itself.
#pragma once

#include <cstdint>

#include "engine/VQCDisplayObject.h"
#include "foundation/VQCString.h"
#include "graphics/VQCDib.h"

class VQCButton : public VQCDisplayObject {
public:
    VQCButton();
    ~VQCButton() override;

    // 1 done; 0 when a named picture cannot be loaded.
    std::int16_t Realize() override;
    std::int16_t Unrealize() override;
    std::int16_t Load(VQCInStream& stream, VQCGraphic* owner, VQCTypeId type) override;
    std::int16_t ResetFlags() override;
    std::int16_t Draw(VQCPort* surface, const VQCRect& rect) override;
    std::int16_t OnMouseDown(const VQCPoint& point) override;
    std::int16_t OnClick(const VQCPoint& point, std::int16_t flag) override;
    std::int16_t SetObjectCursor(const VQCPoint& point) override;
    // The button's own transparent word.
    std::int16_t GetTransparent() override;

    // Sets the Disabled flag and, with `redraw`, redraws the button in its panel; the redraw's
    // answer, else `redraw`.
    std::int16_t Disable(std::int16_t redraw);

    const VQCDib& GetUpBitmap() const { return m_Up; }
    const VQCDib& GetDownBitmap() const { return m_Down; }
    const VQCDib& GetDisabledBitmap() const { return m_Disabled; }
    std::int16_t GetInitialState() const { return m_InitialState; }

private:
    // Loads the pictures when the up picture is missing (before every use), unless the last
    // realize failed.
    void EnsurePictures();
    // Whether the button leaves out the transparent index and the point is on it.
    bool OnTransparentPixel(const VQCPoint& point);
    // Draws a picture at once, without a given surface.
    std::int16_t Show(const VQCDib& picture);

    VQCDib m_Up;
    VQCDib m_Down;
    VQCDib m_Disabled;
    VQCStringBase m_UpName;
    VQCStringBase m_DownName;
    VQCStringBase m_DisabledName;
    std::int16_t m_InitialState = 0;
    std::int16_t m_Transparent = 0;
    bool m_LoadFailed = false;
};
