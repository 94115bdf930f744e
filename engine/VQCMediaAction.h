// What the picture and sound actions share: the name of their media and the one shared
// resource they hold (the copy of an action shares it as one more user), the queries and player hooks that go to that resource,
// and the rule that a media action waits while a sound or an animation plays.
#pragma once

#include <cstdint>

#include "engine/VQCAction.h"
#include "engine/VQCResource.h"
#include "foundation/VQCString.h"

class VQCMediaAction : public VQCAction {
public:
    VQCMediaAction() = default;
    // Lets the resource go; the base deletes the player.
    ~VQCMediaAction() override;

    // The base fields, the name and the same resource.
    void CopyFrom(const VQCAction& source) override;

    std::int32_t GetLength() override;
    std::int32_t GetPosition() override;
    std::int16_t IsRunning() override;
    std::int16_t IsPaused() override;
    std::int16_t Blocks(VQCTypeId runningType, VQCTypeId runningKind) override;
    std::int16_t AttachPlayer(VQCBase* player) override;
    std::int16_t DetachPlayer(VQCBase* player) override;
    std::int16_t UsesOwner() override { return 1; }
    VQCResource* GetResource() override { return m_Resource; }
    const VQCStringObj& GetName() const { return m_Name; }

protected:
    // Lets the resource go and forgets it once this action no longer uses it; 1 when it was
    // dropped from the registry.
    std::int16_t LetGo();
    // Forgets the resource when a release (told to this action) has taken it away.
    void ForgetIfReleased();

    VQCResource* m_Resource = nullptr;
    VQCStringObj m_Name;
};
