/*
 * Holds the one hook table in a function-local static, built on first use, and wraps a few of its
 * entries so that an empty hook is skipped, since calling an empty std::function throws.
 */
#include "foundation/VQFoundationHooks.h"

VQFoundationHooks& VQGetFoundationHooks() {
    static VQFoundationHooks hooks;
    return hooks;
}

bool VQHookEngineExists() {
    auto& h = VQGetFoundationHooks();
    return h.EngineExists && h.EngineExists();
}

void VQHookStopMedia(std::int16_t rewind, std::int32_t kind) {
    auto& h = VQGetFoundationHooks();
    if (h.StopMedia) h.StopMedia(rewind, kind);
}

void VQHookEndBusy() {
    auto& h = VQGetFoundationHooks();
    if (h.EndBusy) h.EndBusy();
}

VQCStringBase VQHookResolveStringRef(std::uint32_t reference) {
    auto& h = VQGetFoundationHooks();
    if (reference == 0 || !h.ResolveStringRef) return VQCStringBase();
    return h.ResolveStringRef(reference);
}
