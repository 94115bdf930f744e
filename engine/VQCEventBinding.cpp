/*
 * Builds event bindings from a title data stream. The list's Load reads a count and calls
 * VQLoadEventBinding for each one, which has the binding read its type and actions and then
 * appends it. The owner is handed down to the action list, and a 0 from any step travels back up
 * and ends the load.
 */
#include "engine/VQCEventBinding.h"

#include <new>

#include "engine/VQCAction.h"
#include "foundation/VQCInStream.h"

VQCEventBinding::VQCEventBinding() = default;
VQCEventBinding::~VQCEventBinding() = default;

std::int16_t VQCEventBinding::Load(VQCInStream& stream, VQCEventObject* owner) {
    std::int16_t type = 0;
    ReadEventType(stream, type);
    if (stream.fail()) return 0;
    m_EventType = VQCTypeId(type);
    m_Actions.reset(new (std::nothrow) VQCActionList);
    if (!m_Actions) return 0;
    if (m_Actions->Load(stream, owner) == 0) {
        m_Actions.reset();
        return 0;
    }
    return 1;
}

std::int16_t VQLoadEventBinding(VQCInStream& stream, VQCEventObject* owner, VQCEventBindingList& list) {
    auto* binding = new (std::nothrow) VQCEventBinding;
    if (binding == nullptr) return 0;
    // The binding belongs to the list only once Add succeeds; until then it must be deleted here.
    if (binding->Load(stream, owner) == 0 || list.Add(binding) == 0) {
        delete binding;
        return 0;
    }
    return 1;
}

std::int16_t VQCEventBindingList::Load(VQCInStream& stream, VQCEventObject* owner) {
    std::uint32_t count = 0;
    // A binding is at least its type and an action count.
    if (!stream.ReadCount(count, 6)) return 0;
    for (std::uint32_t i = 0; i < count; ++i)
        if (VQLoadEventBinding(stream, owner, *this) == 0) return 0;
    return 1;
}
