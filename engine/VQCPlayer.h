// The driver that plays a shared resource for the media action that owns it: it ties the
// resource to the engine's one wave-done target and, on every wave-out completion, advances the
// resource; when the playback has finished it detaches, tells the users and finishes the action.
#pragma once

#include <cstdint>

#include "engine/VQCEventObject.h"
#include "foundation/VQCMessageRecord.h"

class VQCAction;
class VQCResource;

class VQCPlayer : public VQCEventObject {
public:
    VQCPlayer() = default;
    // Detaches while open.
    ~VQCPlayer() override;

    // The engine delivers wave-out completions through the tick slot.
    void OnTimer(const VQCMessageRecord& record) override { HandleMessage(record); }
    virtual void HandleMessage(const VQCMessageRecord& record);

    virtual std::int16_t Open();
    virtual std::int16_t Close();
    // Takes the owner's resource; 0 without one or while it plays, else whether it opened.
    virtual std::int16_t Attach(VQCAction* owner);
    // Attach, then the resource's Play for the owner.
    virtual std::int16_t Start(VQCAction* owner);
    virtual std::int16_t Step(const VQCMessageRecord& record);
    virtual std::int16_t Detach();

    VQCAction* GetPlayerOwner() const { return m_Owner; }
    VQCResource* GetPlayerResource() const { return m_Resource; }
    std::int16_t IsOpen() const { return m_Open; }

private:
    VQCAction* m_Owner = nullptr;
    VQCResource* m_Resource = nullptr;
    std::int16_t m_Open = 0;
};
