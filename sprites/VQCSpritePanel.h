// The panel of the keyword "SpritePanel" and the base of every panel that hosts sprites: it
// sorts its objects into sprites, clip rects and a backdrop at load, starts the AutoPlay
// sprites at realize, animates from the engine's idle pass (idle sprites, ticks, collisions)
// and redraws the merged rectangles the sprites reported through one off-screen port.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/VQCPanel.h"
#include "graphics/VQCOffscreenPort.h"
#include "foundation/VQCRect.h"
#include "platform/core/WinTypes.h"
#include "sprites/VQCClipRect.h"
#include "sprites/VQCSpriteList.h"

class VQCSprite;
class VQCSpriteLibrary;

// Bits of the panel's state.
constexpr std::int32_t kPanelAnimating = 0x2;
constexpr std::int32_t kPanelIdleSpriteOut = 0x4;

class VQCSpritePanel : public VQCPanel {
public:
    VQCSpritePanel();
    ~VQCSpritePanel() override;

    void OnTimer(const VQCMessageRecord& record) override;
    std::int16_t OnIdle(std::int32_t count) override;
    std::int16_t Realize() override;
    std::int16_t Load(VQCInStream& stream, VQCPageDefinition* definition) override;
    std::int16_t OnMouseDown(const VQCPoint& point) override;
    std::int16_t OnMouseUp(const VQCPoint& point) override;
    std::int16_t OnMouseMove(const VQCPoint& point) override;
    std::int16_t Open() override;
    virtual std::int16_t RedrawSprites();

    std::int16_t SortChildren();
    std::int16_t OpenSprites();
    std::int16_t Animate();
    void AddDirtyRect(const VQCRect& rect);
    void StoreMousePosition(const VQCPoint& point);
    void StopSprites();
    void Close();
    VQCSpriteStageLink* GetStageLink() { return &m_Sprites.GetStageLink(); }

    VQCSpriteList& GetSprites() { return m_Sprites; }
    VQCClipRectList& GetClipRects() { return m_ClipRects; }
    const std::vector<VQCRect>& GetDirtyRects() const { return m_Dirty; }
    std::int32_t GetPanelState() const { return m_State; }
    win::DWORD GetIdleClock() const { return m_IdleClock; }
    const VQCRect& GetViewRect() const { return m_View; }

    // Unites intersecting dirty rectangles until no two intersect.
    void MergeDirtyRects();

private:
    void RetireIdleSprite(VQCSprite* sprite, win::DWORD now);
    // An Idler (or the clip rects' current sprite) that the sprite library owns, lent to this
    // panel by a clip rect. A sprite of the panel's own record is the panel's, Idler flag or not.
    bool IsLentSprite(const VQCSprite* sprite);

    std::int32_t m_State = 0;
    win::DWORD m_IdleClock = 0;
    std::int16_t m_TimerSlot = -1;
    VQCRect m_View;
    VQCSpriteList m_Sprites;
    VQCClipRectList m_ClipRects;
    std::vector<VQCRect> m_Dirty;
    // The panel-sized off-screen port, kept from one redraw to the next while the size holds.
    std::unique_ptr<VQCOffscreenPort> m_Slate;
    // The library whose sprites the clip rects gave to this panel (they outlive it).
    VQCSpriteLibrary* m_Library = nullptr;
};
