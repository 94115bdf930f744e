// The picture actions: play a shared animation (MOVIEPLAYPICS directly, PLAYPRELOADPICS and
// PLAYPICS through a player), go back to its first frame (SEEKPICS) or pause it (STOPPICS).
// MOVIEPLAYPICS and PLAYPRELOADPICS hold their animation from load on; PLAYPICS acquires it when
// it runs and lets it go when it finishes.
#pragma once

#include <cstdint>

#include "engine/VQCMediaAction.h"
#include "foundation/VQCPoint.h"
#include "foundation/VQCString.h"

class VQCAniPlayer;

class VQCMoviePlayPicsAction : public VQCMediaAction {
public:
    VQCMoviePlayPicsAction();

    void CopyFrom(const VQCAction& source) override;
    // The record: name (string), play values 1 and 2, init value, play values 3 and 4,
    // transparent, stop mode (BE int16 each), origin (2 x BE int16). The animation is acquired
    // now; the load fails without it.
    std::int16_t Load(VQCInStream& stream, VQCEventObject* owner) override;
    std::int16_t Execute() override;
    std::int16_t Advance(const VQCMessageRecord& message) override;
    std::int16_t Resume() override;
    std::int16_t OnResourceReset() override;
    std::int16_t Finish() override;
    std::int16_t Rewind(std::int16_t flag) override;
    std::int16_t Step(const VQCMessageRecord& message) override;
    std::int16_t Describe(VQCString& text) override;
    std::int16_t SetFromText(const VQCStringBase& text) override;

    // Stores the fields (a play value 3 of 0 or -1 becomes 1) and the owner; SetAndAcquire
    // then acquires the animation. Whether a resource is held (Set: 1).
    std::int16_t Set(const VQCStringBase& name, std::int16_t play1, std::int16_t play2, std::int16_t play3,
                     std::int16_t initValue, std::int16_t play4, VQCEventObject* owner, std::int16_t x,
                     std::int16_t y);
    std::int16_t SetAndAcquire(const VQCStringBase& name, std::int16_t play1, std::int16_t play2,
                               std::int16_t play3, std::int16_t initValue, std::int16_t play4,
                               VQCEventObject* owner, std::int16_t x, std::int16_t y);
    void SetStopMode(std::int16_t flag) { m_StopMode = flag; }
    std::int16_t GetStopMode() const { return m_StopMode; }
    void SetPosition(const VQCPoint& point) { m_Origin = point; }
    const VQCPoint& GetOrigin() const { return m_Origin; }
    void SetTransparent(std::int16_t flag) { m_Transparent = flag; }
    std::int16_t GetTransparent() const { return m_Transparent; }
    void SetNoStage(std::int16_t flag) { m_NoStage = flag; }
    std::int16_t GetNoStage() const { return m_NoStage; }
    std::int16_t GetInitValue() const { return m_InitValue; }
    std::int16_t GetPlayValue(int index) const;

protected:
    std::int16_t ReadRecord(VQCInStream& stream);
    // Acquires the animation and becomes its owning action.
    std::int16_t AcquireAnimation();
    VQCAniPlayer* Animation() const;
    // Redraws the owner's panel whole, unless the panel is closing.
    void RedrawOwnerPanel();

    std::int16_t m_Play1 = -1;
    std::int16_t m_Play2 = -1;
    std::int16_t m_Play3 = 1;
    std::int16_t m_InitValue = 0;
    std::int16_t m_Play4 = 0;
    std::int16_t m_StopMode = 1;
    std::int16_t m_Transparent = 0;
    std::int16_t m_NoStage = 0;
    VQCPoint m_Origin;
    // The owner's panel was redrawn for a rewind and the animation has not played since.
    std::int16_t m_Redrawn = 0;
};

// The picture actions that play through a player.
class VQCPicsAction : public VQCMoviePlayPicsAction {
public:
    std::int16_t Execute() override;
};

class VQCPlayPreloadPicsAction : public VQCPicsAction {
public:
    VQCPlayPreloadPicsAction();
};

// Acquires its animation when it runs and lets it go at its end.
class VQCOnDemandPicsAction : public VQCPicsAction {
public:
    // The same record, nothing acquired.
    std::int16_t Load(VQCInStream& stream, VQCEventObject* owner) override;
    std::int16_t Execute() override;
    std::int16_t Finish() override;
    std::int16_t OnResourceReset() override;
};

class VQCPlayPicsAction : public VQCOnDemandPicsAction {
public:
    VQCPlayPicsAction();
};

class VQCSeekPicsAction : public VQCMediaAction {
public:
    VQCSeekPicsAction();
    void CopyFrom(const VQCAction& source) override;
    // Rewinds the animation with the frame as flag (0 and 1: to the first frame).
    std::int16_t Execute() override;
    // Acquires the animation with init value 1.
    std::int16_t SetAndAcquire(const VQCStringBase& name, std::int32_t frame, VQCEventObject* owner);

private:
    std::int32_t m_Frame = 0;
    std::int32_t m_One = 1;
};

// Pauses an animation where it is. Its resource kind is the wave kind, though its resource is
// an animation.
class VQCStopPicsAction : public VQCMediaAction {
public:
    VQCStopPicsAction();
    // The record: the name (a string reference); the animation is acquired now.
    std::int16_t Load(VQCInStream& stream, VQCEventObject* owner) override;
    std::int16_t Execute() override;
    std::int16_t SetAndAcquire(const VQCStringBase& name, VQCEventObject* owner);
};
