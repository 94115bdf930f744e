/*
 * Forwards the queries and player calls of a media action to the resource it shares with other
 * actions. Without a resource the queries answer 0 and the player calls 1. Each action is
 * registered as a user of its resource, so copying adds a user and the destructor releases it.
 */
#include "engine/VQCMediaAction.h"

#include "engine/VQCPlayer.h"
#include "engine/VQCResourceRegistry.h"

VQCMediaAction::~VQCMediaAction() {
    ReleaseResource(m_Resource);
    m_Resource = nullptr;
}

std::int32_t VQCMediaAction::GetLength() { return m_Resource != nullptr ? m_Resource->Length() : 0; }
std::int32_t VQCMediaAction::GetPosition() { return m_Resource != nullptr ? m_Resource->Position() : 0; }
std::int16_t VQCMediaAction::IsRunning() { return m_Resource != nullptr ? m_Resource->IsPlaying() : 0; }
std::int16_t VQCMediaAction::IsPaused() { return m_Resource != nullptr ? m_Resource->IsPaused() : 0; }

std::int16_t VQCMediaAction::Blocks(VQCTypeId, VQCTypeId runningKind) {
    return runningKind == VQRes::ANIMATION || runningKind == VQRes::WAVE ? 1 : 0;
}

std::int16_t VQCMediaAction::AttachPlayer(VQCBase* player) {
    return m_Resource != nullptr ? m_Resource->AttachPlayer(dynamic_cast<VQCPlayer*>(player)) : 1;
}

std::int16_t VQCMediaAction::DetachPlayer(VQCBase* player) {
    return m_Resource != nullptr ? m_Resource->DetachPlayer(dynamic_cast<VQCPlayer*>(player)) : 1;
}

void VQCMediaAction::CopyFrom(const VQCAction& source) {
    VQCAction::CopyFrom(source);
    const auto* other = dynamic_cast<const VQCMediaAction*>(&source);
    if (other == nullptr) return;
    m_Name = other->m_Name;
    // Both already share the resource, so this action keeps its one use; going on would release
    // and add it again.
    if (m_Resource == other->m_Resource) return;
    if (m_Resource != nullptr) ReleaseResource(m_Resource);
    m_Resource = other->m_Resource;
    if (m_Resource != nullptr) m_Resource->AddUser(this);
}

void VQCMediaAction::ForgetIfReleased() {
    if (m_Resource == nullptr) return;
    // The registry is asked first, so IsUser is not called on a resource that has left it.
    if (GetResourceRegistry().Contains(m_Resource) == 0 || m_Resource->IsUser(this) == 0) m_Resource = nullptr;
}

std::int16_t VQCMediaAction::LetGo() {
    const std::int16_t dropped = ReleaseResource(m_Resource);
    if (dropped != 0) m_Resource = nullptr;
    ForgetIfReleased();
    return dropped;
}
