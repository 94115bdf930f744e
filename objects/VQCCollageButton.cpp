/*
 * Implements a button that acts on the list of its group. A click raises on_click, then reaches
 * the collage through the group and has its data source choose the current item with m_ChooseCode.
 * Without a group or collage only the event is raised.
 */
#include "objects/VQCCollageButton.h"

#include "engine/VQCGraphic.h"
#include "foundation/VQCInStream.h"
#include "objects/VQCCollage.h"
#include "objects/VQCGroupCollage.h"
#include "objects/VQCListData.h"

VQCCollageButton::~VQCCollageButton() {
    if (m_Group != nullptr) m_Group->Notify(VQCGroupCollage::kButtonGone, 0, 0, 0);
}

std::int16_t VQCCollageButton::Realize() { return VQCButton::Realize() != 0 ? 1 : 0; }

std::int16_t VQCCollageButton::Load(VQCInStream& stream, VQCGraphic* owner, VQCTypeId type) {
    if (VQCButton::Load(stream, owner, type) == 0) return 0;
    stream >> m_Shown >> m_ChooseCode;
    return stream.fail() ? 0 : 1;
}

std::int16_t VQCCollageButton::Draw(VQCPort* surface, const VQCRect& rect) {
    if (m_Shown == 0) return 1;
    return VQCButton::Draw(surface, rect);
}

std::int16_t VQCCollageButton::OnClick(const VQCPoint& point, std::int16_t) {
    // Cleared before the disabled test, so a button disabled while pressed does not stay selected.
    ClearStateFlags(kObjStateSelected);
    if (TestStateFlags(kObjStateDisabled) != 0) return 1;
    VQCGraphic* owner = GetOwnerPanel();
    // Without an owner panel, or when its redraw fails, the click ends here and raises no event.
    if (owner == nullptr || owner->Redraw(nullptr, &GetObjectRect(), 1) == 0) return 0;
    if (GetObjectRect().Contains(point) != 0) {
        FireEvent(VQEvt::on_click, GetTypeId().GetValue());
        // The event's actions are queued, so the group and its collage are still here.
        VQCCollage* collage = m_Group != nullptr ? m_Group->GetCollage() : nullptr;
        if (collage != nullptr)
            VQCListCallContext(collage->GetDataSource(), collage->GetCurrentItem(), collage).Choose(m_ChooseCode);
    }
    return 1;
}

void VQCCollageButton::NoteCurrentItem() {
    VQCCollage* collage = m_Group != nullptr ? m_Group->GetCollage() : nullptr;
    // Without a collage the item noted last stays; it starts at -1.
    if (collage != nullptr) m_NotedItem = collage->GetCurrentItem();
}

VQCGroupCollage* VQCCollageButton::SetGroup(VQCGroupCollage* group) {
    VQCGroupCollage* previous = m_Group;
    m_Group = group;
    return previous;
}
