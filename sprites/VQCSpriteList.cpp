/*
 * Forwards list calls to the typed base list and turns a sprite's change report into dirty
 * rectangles for the panel behind the stage link.
 */
#include "sprites/VQCSpriteList.h"

#include "sprites/VQCSprite.h"
#include "sprites/VQCSpritePanel.h"

void VQCSpriteStageLink::Notify(VQCSprite*, std::int32_t how, const VQCRect& old, const VQCRect& now) {
    // Reports are dropped while the link has no panel.
    if (m_Panel == nullptr) return;
    // The both bit passes this test and the next, so the two rectangles are queued.
    if ((how & (kReportOld | kReportBoth)) != 0) m_Panel->AddDirtyRect(old);
    if ((how & (kReportBoth | kReportNew)) != 0) m_Panel->AddDirtyRect(now);
}

VQCSpriteList::~VQCSpriteList() { RemoveAll(); }

std::int16_t VQCSpriteList::Append(VQCSprite* sprite) { return AddItem(sprite); }

std::int16_t VQCSpriteList::Remove(VQCSprite* sprite) { return RemoveItem(sprite); }

std::int16_t VQCSpriteList::Contains(const VQCSprite* sprite) const {
    for (std::int32_t i = 0; i < GetCount(); ++i)
        if (ItemAt(i) == sprite) return 1;
    return 0;
}

VQCSprite* VQCSpriteList::GetAt(std::int32_t index) const { return ItemAt(index); }
