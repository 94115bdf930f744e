/*
 * Plays a resource for an action. Start attaches, which looks up the owner's resource and opens
 * it, and then plays it. HandleMessage passes completions on through Step until Step answers 0 or
 * the resource is both at its end and no longer playing; then it closes and finishes the action.
 */
#include "engine/VQCPlayer.h"

#include "engine/VQCAction.h"
#include "engine/VQCResource.h"
#include "engine/VQCResourceRegistry.h"

VQCPlayer::~VQCPlayer() {
    if (m_Open != 0) Detach();
}

std::int16_t VQCPlayer::Open() {
    if (m_Resource != nullptr && m_Open == 0) m_Open = m_Resource->AttachPlayer(this) != 0 ? 1 : 0;
    return m_Open;
}

std::int16_t VQCPlayer::Close() {
    // A failed DetachPlayer keeps m_Open at 1 and makes Close answer 0.
    if (m_Resource != nullptr && m_Open != 0) m_Open = m_Resource->DetachPlayer(this) == 0 ? 1 : 0;
    return m_Open == 0 ? 1 : 0;
}

std::int16_t VQCPlayer::Attach(VQCAction* owner) {
    if (owner == nullptr) return 0;
    m_Owner = owner;
    m_Resource = dynamic_cast<VQCResource*>(owner->GetResource());
    if (m_Resource == nullptr) return 0;
    if (m_Resource->IsPlaying() != 0) return 0;
    return Open();
}

std::int16_t VQCPlayer::Start(VQCAction* owner) {
    if (Attach(owner) == 0) return 0;
    return m_Resource->Play(owner) != 0 ? 1 : 0;
}

std::int16_t VQCPlayer::Step(const VQCMessageRecord& record) {
    if (m_Resource != nullptr && m_Open != 0) return m_Resource->Advance(record, m_Owner);
    return 1;
}

std::int16_t VQCPlayer::Detach() {
    Close();
    m_Owner = nullptr;
    m_Resource = nullptr;
    return 1;
}

void VQCPlayer::HandleMessage(const VQCMessageRecord& record) {
    if (m_Resource == nullptr || m_Open == 0) return;
    if (Step(record) != 0) {
        if (m_Resource->IsAtEnd() == 0) return;
        if (m_Resource->IsPlaying() != 0) return;
    }
    // Both are held in locals because the members are cleared, or gone with the player, before the
    // work is finished.
    VQCResource* resource = m_Resource;
    VQCAction* owner = m_Owner;
    Close();
    resource->NotifyUsersDone();
    m_Resource = nullptr;
    // Last: a finish may delete the action, and this player with it.
    if (owner != nullptr) owner->Finish();
    GetResourceRegistry().DeleteDropped();
}
