// Plays the resources of a list of picture or sound actions one after another: each added
// action is copied; the first is started through its resource, and each wave-out completion
// advances it until its resource has finished, when the next one starts. A sound whose start
// value is -1 starts again instead (it loops).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/VQCTypeId.h"
#include "foundation/VQCObject.h"

class VQCAction;

class VQCSequencePlayer : public VQCObject {
public:
    // `kind`: the wave or the animation kind.
    explicit VQCSequencePlayer(VQCTypeId kind);
    ~VQCSequencePlayer() override;

    // Appends a copy; when it is the only one it starts, and this player takes the completions.
    std::int16_t Add(const VQCAction& action);
    // Wave-out completions, as the engine's wave-done target.
    void OnTimer(const VQCMessageRecord& record) override;
    std::int32_t GetCount() const { return static_cast<std::int32_t>(m_Actions.size()); }
    VQCAction* GetFirst() const { return m_Actions.empty() ? nullptr : m_Actions.front().get(); }

private:
    void StartFirst();

    VQCTypeId m_Kind;
    std::vector<std::unique_ptr<VQCAction>> m_Actions;
    bool m_InCompletion = false;
};

// Whether a sequence player of that kind has actions to play.
std::int16_t IsSequenceBusy(VQCTypeId kind);
