// The action of the keyword "Command": a script procedure bound to an event like any other
// action. The queue runs a copy of it on the action's owner.
#pragma once

#include <cstdint>

#include "engine/VQCAction.h"
#include "sprites/VQCScriptProcedure.h"

class VQCCommandAction : public VQCAction {
public:
    VQCCommandAction();
    ~VQCCommandAction() override = default;

    void CopyFrom(const VQCAction& source) override;
    // The owner becomes the action's owner and the owner of the body's actions.
    std::int16_t Load(VQCInStream& stream, VQCEventObject* owner) override;
    // Runs the body on the owner; 0 without an owner or when the body fails.
    std::int16_t Execute() override;
    // Queues a copy of the action without the body's own scope; the callers have consulted
    // the disabled table.
    std::int16_t Post() override;
    std::int16_t Describe(VQCString& text) override;
    std::int16_t SetFromText(const VQCStringBase& text) override;

    VQCScriptProcedure& GetBody() { return m_Body; }

private:
    VQCScriptProcedure m_Body;
};
