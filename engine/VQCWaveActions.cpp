/*
 * Runs a sound as an action. Load or PlayNamedSound stores the name and values and AcquirePlayer
 * takes hold of the shared resource; Execute then passes the play values on and starts a
 * VQCPlayer, and Finish either starts that player again or ends the action. An init value of -1
 * moves the acquisition from load to Execute, so a null m_Resource is normal until then. The
 * derived play action adds a one-time skip of posting.
 */
#include "engine/VQCWaveActions.h"

#include <cstdio>
#include <new>

#include "engine/VQCEngine.h"
#include "engine/VQCPlayer.h"
#include "engine/VQCWavePlayer.h"
#include "foundation/VQCInStream.h"

VQCWaveAction::VQCWaveAction() { SetResourceKind(VQRes::WAVE); }

void VQCWaveAction::CopyFrom(const VQCAction& source) {
    VQCMediaAction::CopyFrom(source);
    const auto* other = dynamic_cast<const VQCWaveAction*>(&source);
    if (other == nullptr) return;
    m_Play1 = other->m_Play1;
    m_Play2 = other->m_Play2;
    m_Play3 = other->m_Play3;
    m_InitValue = other->m_InitValue;
    m_SkipWhenSoundOff = other->m_SkipWhenSoundOff;
}

std::int16_t VQCWaveAction::Load(VQCInStream& stream, VQCEventObject* owner) {
    VQCStringBase name;
    std::int16_t blocking = 1;
    VQReadStringRef(stream, name);
    stream >> m_Play1 >> m_Play2 >> m_InitValue >> m_Play3 >> m_SkipWhenSoundOff >> blocking;
    if (stream.fail()) return 0;
    m_Name = name;
    SetBlocking(blocking);
    return AcquirePlayer(owner);
}

VQCWavePlayer* VQCWaveAction::Sound() const { return dynamic_cast<VQCWavePlayer*>(m_Resource); }

std::int16_t VQCWaveAction::PlayNamedSound(const VQCStringBase& name, std::int32_t play1, std::int32_t play2,
                                           std::int32_t initValue, std::int32_t play3, std::int16_t skipWhenSoundOff,
                                           VQCEventObject* owner) {
    // Another sound than the one held: the old one goes.
    if (m_Resource != nullptr && !(m_Name == name)) LetGo();
    // The comparison above needs the old m_Name, so the new one is stored only now. With the same
    // name the held resource stays, and AcquirePlayer does not acquire it a second time.
    m_Name = name;
    m_Play1 = play1;
    m_Play2 = play2;
    m_InitValue = initValue;
    m_Play3 = play3;
    m_SkipWhenSoundOff = skipWhenSoundOff;
    return AcquirePlayer(owner);
}

std::int16_t VQCWaveAction::AcquirePlayer(VQCEventObject* owner) {
    SetOwner(owner);
    if (IsDeferred() == 0 && m_Resource == nullptr) m_Resource = AcquireResource(VQRes::WAVE, m_Name, owner, m_InitValue);
    SetOwnerIndependent(0);
    return IsDeferred() != 0 || m_Resource != nullptr ? 1 : 0;
}

std::int32_t VQCWaveAction::GetPlayValue(int index) const {
    switch (index) {
        case 1: return m_Play1;
        case 2: return m_Play2;
        case 3: return m_Play3;
        default: return 0;
    }
}

std::int16_t VQCWaveAction::Execute() {
    // A deferred sound is asked for with 1 while m_InitValue stays -1, so IsDeferred still holds
    // in Finish and the sound is let go again.
    if (IsDeferred() != 0 && m_Resource == nullptr) m_Resource = AcquireResource(VQRes::WAVE, m_Name, GetOwner(), 1);
    if (m_Resource == nullptr) return 1;
    VQCEngine* engine = VQGetEngine();
    if (engine != nullptr && engine->IsSoundOff() != 0 && m_SkipWhenSoundOff != 0) return 1;
    // The resource is shared, so it may already be playing for another action: nothing is
    // restarted and the result is 0, whereas a missing or muted sound gave 1 above.
    if (m_Resource->IsPlaying() != 0) return 0;
    if (VQCWavePlayer* sound = Sound()) sound->SetPlayValues(m_Play1, m_Play2, m_Play3);
    auto* player = new (std::nothrow) VQCPlayer;
    SetPlayer(player);
    return player != nullptr ? player->Start(this) : 0;
}

std::int16_t VQCWaveAction::Finish() {
    if (m_Resource == nullptr) return 0;
    if (IsLooping() != 0) {
        auto* player = dynamic_cast<VQCPlayer*>(GetPlayer());
        // A repeat reuses the player made by Execute and returns without SetFinished, so the
        // action stays unfinished.
        if (player != nullptr && player->Start(this) != 0) return 1;
        // A repeat that cannot start would leave the action waiting for ever.
        SetFinished(1);
        return 0;
    }
    // A finish hook may delete this action: nothing of it is touched after SetFinished.
    if (IsDeferred() != 0) LetGo();
    SetFinished(1);
    return 1;
}

std::int16_t VQCWaveAction::OnResourceReset() {
    if (m_Resource == nullptr) return 1;
    if (IsDeferred() != 0) {
        LetGo();
    } else if (VQCEventObject* owner = GetOwner()) {
        owner->OnMediaReset();
    }
    return 1;
}

std::int16_t VQCWaveAction::Resume() {
    VQCWavePlayer* sound = Sound();
    return sound != nullptr ? sound->Resume() : 1;
}

std::int16_t VQCWaveAction::Describe(VQCString& text) {
    char values[80];
    // The values stand in the order Load reads them, init value before play value 3. The longest
    // text is 56 characters (four numbers of 11, one of 6, and 6 for the separators), so 80 hold
    // it.
    std::snprintf(values, sizeof values, ", %d,%d,%d,%d,%d", m_Play1, m_Play2, m_InitValue, m_Play3, m_SkipWhenSoundOff);
    text = m_Name;
    text += values;
    return 1;
}

std::int16_t VQCWaveAction::SetFromText(const VQCStringBase&) { return 5; }

void VQCPlayWaveAction::CopyFrom(const VQCAction& source) {
    VQCWaveAction::CopyFrom(source);
    if (const auto* other = dynamic_cast<const VQCPlayWaveAction*>(&source)) m_SkipNextPost = other->m_SkipNextPost;
}

std::int16_t VQCPlayWaveAction::Post() {
    if (m_SkipNextPost != 0) {
        m_SkipNextPost = 0;
        return 1;
    }
    return VQCAction::Post();
}
