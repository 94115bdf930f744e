// Plays one picture sequence to its end while the rest of the program waits: only wave-out
// completions, which drive the sequence, are served meanwhile. The page change runs it for its
// modal transition.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/VQCEventObject.h"

class VQCMoviePlayPicsAction;

class VQCModalPlayer : public VQCEventObject {
public:
    VQCModalPlayer();
    ~VQCModalPlayer() override;

    // The player's step on each wave-out completion.
    void OnTimer(const VQCMessageRecord& record) override;
    // Whether the sequence `name` is held, for `owner`'s panel.
    virtual std::int16_t Prepare(const VQCStringBase& name, VQCEventObject* owner);
    // 1 when the sequence was played.
    std::int16_t RunModal();

    VQCMoviePlayPicsAction* GetAction() const { return m_Action.get(); }
    std::int16_t IsPlaying() const { return m_Playing; }

private:
    bool Playable() const;

    std::unique_ptr<VQCMoviePlayPicsAction> m_Action;
    std::int16_t m_Playing = 0;
};
