/*
 * Keeps one process-wide hook table and the WinG flag for the drawing code, and answers with a
 * null palette or index 0 while a hook is unset.
 */
#include "graphics/VQGraphicsHooks.h"

#include "foundation/VQFoundationHooks.h"

namespace {
std::int16_t g_WinGSwitch = 0;
}

VQGraphicsHooks& VQGetGraphicsHooks() {
    // Built on the first call, so it can be used during static initialisation.
    static VQGraphicsHooks hooks;
    return hooks;
}

win::HPALETTE VQGraphicsPalette() {
    const auto& hook = VQGetFoundationHooks().CurrentPalette;
    return hook ? hook() : nullptr;
}

std::uint8_t VQTransparentIndex() {
    const auto& hook = VQGetGraphicsHooks().TransparentIndex;
    return hook ? hook() : 0;
}

void VQSetWinGSwitch(std::int16_t on) { g_WinGSwitch = on ? 1 : 0; }
std::int16_t VQGetWinGSwitch() { return g_WinGSwitch; }
