// What the drawing code needs from the layers above it (the current palette, the title's
// transparent index) and the process switch that sends sections and blits through WinG.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/WinTypes.h"

struct VQGraphicsHooks {
    // The title's transparent palette index (the key of transparent copies).
    std::function<std::uint8_t()> TransparentIndex;
    // The engine's busy state around long effects.
    std::function<void()> BeginBusy;
    std::function<void()> EndBusy;
    // Makes the palette the current and the default palette (after an effect that faded it).
    std::function<void(win::HPALETTE)> MakeDefaultPalette;
};

VQGraphicsHooks& VQGetGraphicsHooks();

// The engine's current palette (the foundation's CurrentPalette hook); null while unset.
win::HPALETTE VQGraphicsPalette();
// The transparent index; 0 while the hook is unset.
std::uint8_t VQTransparentIndex();

// Set to 1 by the engine when it is made and never cleared; 0 uses the GDI equivalents.
void VQSetWinGSwitch(std::int16_t on);
std::int16_t VQGetWinGSwitch();
