// Event bindings from the title data: when an event of a type is raised on the object that
// owns the binding, the binding's actions are posted.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/VQCTypeId.h"
#include "foundation/VQCList.h"

class VQCActionList;
class VQCEventObject;
class VQCInStream;

class VQCEventBinding : public VQCBase {
public:
    VQCEventBinding();
    ~VQCEventBinding() override;

    // BE int16 event type, then the action list record; 0 when the list cannot be made or
    // fails to load (the list is then deleted).
    std::int16_t Load(VQCInStream& stream, VQCEventObject* owner);

    VQCTypeId GetEventType() const { return m_EventType; }
    VQCActionList* GetActions() const { return m_Actions.get(); }

private:
    VQCTypeId m_EventType;
    std::unique_ptr<VQCActionList> m_Actions;
};

class VQCEventBindingList : public VQCTypedList<VQCEventBinding> {
public:
    // BE u32 count, then that many bindings; the first failure ends the load with 0 (the
    // failed binding is deleted, those already appended stay).
    std::int16_t Load(VQCInStream& stream, VQCEventObject* owner);
    std::int16_t Add(VQCEventBinding* binding) { return AddItem(binding); }
};

// Reads one binding and appends it to `list`; 0 (nothing appended) on failure. The readers of
// the page, template and title records share it.
std::int16_t VQLoadEventBinding(VQCInStream& stream, VQCEventObject* owner, VQCEventBindingList& list);
