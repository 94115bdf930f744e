#include "engine/VQCScriptScopes.h"

#include <new>

#include "foundation/VQCInStream.h"

namespace {

VQCScriptScopeBase* CreateStandInScope() { return new (std::nothrow) VQCStandInScriptScope; }

// An empty count: the stand-in cannot read the script system's records, so anything else
// fails the load rather than losing its place in the stream.
bool ReadEmptyCount(VQCInStream& stream) {
    std::uint32_t count = 0;
    stream >> count;
    return !stream.fail() && count == 0;
}

std::int16_t ReadStandInGlobals(VQCInStream& stream) {
    if (!ReadEmptyCount(stream) || !ReadEmptyCount(stream) || !ReadEmptyCount(stream)) return 0;
    // The built-in table is a plain list of (function id, built-in code) pairs.
    std::uint32_t count = 0;
    if (!stream.ReadCount(count, 8)) return 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::int32_t id = 0;
        std::int32_t code = 0;
        stream >> id >> code;
    }
    return stream.fail() ? 0 : 1;
}

VQScriptScopeCreator g_ScopeCreator = CreateStandInScope;
VQScriptGlobalsReader g_GlobalsReader = ReadStandInGlobals;

}  // namespace

std::int16_t VQCStandInScriptScope::Load(VQCInStream& stream) {
    return ReadEmptyCount(stream) && ReadEmptyCount(stream) ? 1 : 0;
}

VQCScriptScopeList& VQCScriptScopeList::Get() {
    static VQCScriptScopeList list;
    return list;
}

void VQCScriptScopeList::RemoveProjectScopes() {
    for (std::int32_t i = 0; i < 2 && i < m_ProjectScopes && GetCount() > 0; ++i) RemoveItem(First());
    m_ProjectScopes = 0;
}

VQCScriptScopeBase* VQCreateScriptScope() { return g_ScopeCreator(); }

void VQSetScriptScopeCreator(VQScriptScopeCreator creator) {
    g_ScopeCreator = creator != nullptr ? creator : CreateStandInScope;
}

std::int16_t VQReadScriptGlobals(VQCInStream& stream) { return g_GlobalsReader(stream); }

void VQSetScriptGlobalsReader(VQScriptGlobalsReader reader) {
    g_GlobalsReader = reader != nullptr ? reader : ReadStandInGlobals;
}
