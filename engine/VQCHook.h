// Hooks: run-time registrations that tell a target object before or after an event type is
// raised anywhere, or when an action of a type starts or finishes. They live in four
// process-wide tables of hook lists, indexed by type number (made by VQCTypeRegistry).
#pragma once

#include <cstdint>

#include "engine/VQCTypeId.h"
#include "foundation/VQCList.h"
#include "foundation/VQCObject.h"

class VQCHook;
using VQHookCallback = void (*)(VQCHook* hook, VQHookParam param);

class VQCHook : public VQCBase {
public:
    static constexpr std::int32_t kActionHook = 0;
    static constexpr std::int32_t kEventHook = 1;

    VQCHook(std::int32_t kind, VQCTypeId type, std::int16_t subIdFilter, VQCObject* target, VQHookParam paramFilter);

    VQCTypeId GetType() const { return m_Type; }
    std::int16_t IsActionHook() const { return m_Kind == kActionHook ? 1 : 0; }
    std::int16_t IsEventHook() const { return m_Kind == kEventHook ? 1 : 0; }
    VQCObject* GetTarget() const { return m_Target; }
    std::int16_t GetSubIdFilter() const { return m_SubIdFilter; }
    VQHookParam GetParamFilter() const { return m_ParamFilter; }
    // When set, called instead of the target.
    void SetCallback(VQHookCallback callback) { m_Callback = callback; }
    VQHookCallback GetCallback() const { return m_Callback; }
    // Distinguishes this registration from a later one that reuses its address.
    std::uint64_t GetSerial() const { return m_Serial; }

private:
    std::int32_t m_Kind;
    VQHookCallback m_Callback = nullptr;
    VQCTypeId m_Type;
    std::int16_t m_SubIdFilter;
    VQCObject* m_Target;
    VQHookParam m_ParamFilter;
    std::uint64_t m_Serial;
};

// Owning list of hooks in registration order (the listener lists of actions do not own).
class VQCHookList : public VQCTypedList<VQCHook> {
public:
    VQCHookList() = default;
    explicit VQCHookList(std::int16_t owning) { SetDeleteItems(owning); }
    // Unlinks without deleting, whatever the owning flag.
    std::int16_t Detach(const VQCHook* hook);
    std::int16_t Contains(const VQCHook* hook) const;
};

enum class VQHookTable { EventBefore, EventAfter, ActionStart, ActionFinish };

// Registration; null when memory fails (nothing registered). The caller keeps the hook to
// remove it later.
VQCHook* VQAddEventHookBefore(VQCObject* target, VQCTypeId eventType, std::int16_t subIdFilter, VQHookParam paramFilter);
VQCHook* VQAddEventHookAfter(VQCObject* target, VQCTypeId eventType, std::int16_t subIdFilter, VQHookParam paramFilter);
VQCHook* VQAddActionHookStart(VQCObject* target, VQCTypeId actionType, std::int16_t subIdFilter, VQHookParam paramFilter);
VQCHook* VQAddActionHookFinish(VQCObject* target, VQCTypeId actionType, std::int16_t subIdFilter,
                               VQHookParam paramFilter);

// Removes the hook from both lists of its type in the tables of its kind and deletes it.
void VQRemoveHook(VQCHook* hook);
// Removes and deletes every hook of `target` in all four tables.
void VQRemoveHooksOfTarget(const VQCObject* target);
// Whether `hook` is still in one of the tables as the registration with `serial`; never
// touches a hook that is gone.
bool VQIsHookRegistered(const VQCHook* hook, std::uint64_t serial);
VQCHook* VQFindHookOfTarget(VQCHookList& list, const VQCObject* target);

// Each walks the list of `type` in registration order. A hook added during the walk is not
// called by it; a hook removed during the walk is not called after its removal.
void VQRunEventHooksBefore(VQCTypeId eventType, std::int16_t subId, VQHookParam param);
void VQRunEventHooksAfter(VQCTypeId eventType, std::int16_t subId, VQHookParam param);
void VQRunActionHooksStart(VQCTypeId actionType, std::int16_t subId, VQHookParam param);
void VQRunActionHooksFinish(VQCTypeId actionType, std::int16_t subId, VQHookParam param);
