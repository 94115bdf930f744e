// The sound actions: PLAYWAVE (also PlayStickerNarration) and PlayNavSound play a shared sound
// through a player. A sound is acquired at load, or, with init value -1, only when the action
// runs (and let go when it finishes). Play value 3 of -1 or -2 repeats the sound until the
// action is cancelled.
#pragma once

#include <cstdint>

#include "engine/VQCMediaAction.h"
#include "foundation/VQCString.h"

class VQCWavePlayer;

class VQCWaveAction : public VQCMediaAction {
public:
    VQCWaveAction();

    void CopyFrom(const VQCAction& source) override;
    // The record: name (a string reference), play values 1 and 2, init value, play value 3
    // (BE int32 each), skip when sound is off, blocking (BE int16).
    std::int16_t Load(VQCInStream& stream, VQCEventObject* owner) override;
    std::int16_t Execute() override;
    std::int16_t Resume() override;
    std::int16_t OnResourceReset() override;
    std::int16_t Finish() override;
    std::int16_t Describe(VQCString& text) override;
    std::int16_t SetFromText(const VQCStringBase& text) override;

    // Stores the sound and its values and acquires it (unless deferred). 1 when deferred or
    // when the sound is held, 0 when it cannot be had.
    std::int16_t PlayNamedSound(const VQCStringBase& name, std::int32_t play1, std::int32_t play2,
                                std::int32_t initValue, std::int32_t play3, std::int16_t skipWhenSoundOff,
                                VQCEventObject* owner);
    std::int16_t AcquirePlayer(VQCEventObject* owner);
    std::int32_t GetInitValue() const { return m_InitValue; }
    std::int32_t GetPlayValue(int index) const;
    std::int16_t GetSkipWhenSoundOff() const { return m_SkipWhenSoundOff; }

protected:
    VQCWavePlayer* Sound() const;
    std::int16_t IsDeferred() const { return m_InitValue == -1 ? 1 : 0; }
    std::int16_t IsLooping() const { return m_Play3 == -1 || m_Play3 == -2 ? 1 : 0; }

    std::int32_t m_Play1 = -1;
    std::int32_t m_Play2 = -1;
    std::int32_t m_Play3 = 0;
    std::int32_t m_InitValue = 0;
    std::int16_t m_SkipWhenSoundOff = 0;
};

class VQCPlayWaveAction : public VQCWaveAction {
public:
    void CopyFrom(const VQCAction& source) override;
    // Posts nothing (once) after SkipNextPost.
    std::int16_t Post() override;
    void SkipNextPost() { m_SkipNextPost = 1; }
    std::int16_t GetSkipNextPost() const { return m_SkipNextPost; }

private:
    std::int16_t m_SkipNextPost = 0;
};

class VQCPlayNavSoundAction : public VQCPlayWaveAction {};
