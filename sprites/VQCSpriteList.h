// The sprites a sprite panel animates or a sprite library keeps, with the stage link through
// which every sprite of the list reports the rectangles it changed to the panel that redraws
// them.
#pragma once

#include <cstdint>

#include "foundation/VQCList.h"
#include "foundation/VQCObject.h"
#include "foundation/VQCRect.h"

class VQCSprite;
class VQCSpriteList;
class VQCSpritePanel;

class VQCSpriteStageLink : public VQCObject {
public:
    explicit VQCSpriteStageLink(VQCSpriteList* list) : m_List(list) {}
    ~VQCSpriteStageLink() override = default;

    // Passes the old (how 1), both (2) or the new (4) rectangle to the panel's dirty list.
    void Notify(VQCSprite* sprite, std::int32_t how, const VQCRect& old, const VQCRect& now);
    void SetPanel(VQCSpritePanel* panel) { m_Panel = panel; }
    VQCSpritePanel* GetPanel() const { return m_Panel; }
    VQCSpriteList* GetList() const { return m_List; }

private:
    VQCSpriteList* m_List;
    VQCSpritePanel* m_Panel = nullptr;
};

class VQCSpriteList : public VQCTypedList<VQCSprite> {
public:
    VQCSpriteList() : m_Link(this) {}
    ~VQCSpriteList() override;

    std::int16_t Append(VQCSprite* sprite);
    std::int16_t Remove(VQCSprite* sprite);
    std::int16_t Contains(const VQCSprite* sprite) const;
    VQCSprite* GetAt(std::int32_t index) const;
    VQCSpriteStageLink& GetStageLink() { return m_Link; }

private:
    VQCSpriteStageLink m_Link;
};
