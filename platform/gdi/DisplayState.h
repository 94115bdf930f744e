// Internal state of the emulated display: the screen surface, the hardware palette with its slot
// bookkeeping, and what changed since the last present.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/gdi/Display.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Surface.h"

namespace win::gdi {

struct DisplayState {
    DisplaySettings settings;
    Surface screen;
    std::array<PALETTEENTRY, 256> hardware{};
    std::array<std::uint32_t, 256> slotOwner{};  // palette id holding a slot (0: free or static)
    std::array<bool, 256> slotReserved{};        // slot taken by a PC_RESERVED entry
    std::uint32_t hardwareVersion = 1;
    bool dirty = false;
    RECT dirtyRect{};
    bool hooksInstalled = false;
    bool lastCaretShown = false;
    RECT lastCaretRect{};
    std::vector<std::uint8_t> composed;          // screen plus caret, for presenting
};

// The display, made on first use.
DisplayState& Display();
bool IsPaletteDisplay();
// The screen's pixels changed inside `rect` (screen coordinates).
void MarkScreenDirty(const RECT& rect);
void MarkHardwarePaletteChanged();

// Colour helpers.
inline std::uint32_t Rgb(const PALETTEENTRY& e) {
    return static_cast<std::uint32_t>(e.peRed) | (static_cast<std::uint32_t>(e.peGreen) << 8) |
           (static_cast<std::uint32_t>(e.peBlue) << 16);
}
inline std::uint32_t Rgb(const RGBQUAD& q) {
    return static_cast<std::uint32_t>(q.rgbRed) | (static_cast<std::uint32_t>(q.rgbGreen) << 8) |
           (static_cast<std::uint32_t>(q.rgbBlue) << 16);
}
inline int ColourDistance(std::uint32_t a, std::uint32_t b) {
    int dr = static_cast<int>(a & 0xFF) - static_cast<int>(b & 0xFF);
    int dg = static_cast<int>((a >> 8) & 0xFF) - static_cast<int>((b >> 8) & 0xFF);
    int db = static_cast<int>((a >> 16) & 0xFF) - static_cast<int>((b >> 16) & 0xFF);
    return dr * dr + dg * dg + db * db;
}

// Hardware palette operations.
std::uint32_t LogicalEntryRgb(const HPALETTE__& palette, int index);
// The hardware entry that shows logical entry `index` (its realised place, else the nearest).
std::uint8_t LogicalToHardware(const HPALETTE__& palette, int index);
int NearestLogicalIndex(const HPALETTE__& palette, std::uint32_t rgb);
// The nearest hardware entry among the static colours and the slots palettes hold.
std::uint8_t NearestHardware(std::uint32_t rgb, bool staticOnly);
// Realises a palette; answers the number of logical entries whose place in the hardware
// palette changed, and whether hardware colours changed.
UINT RealiseIntoHardware(HPALETTE__& palette, bool background, bool* hardwareChanged);
bool AnimateHardware(HPALETTE__& palette, UINT start, UINT count, const PALETTEENTRY* entries);

}  // namespace win::gdi

namespace win::gdi {

// Where the caret shows now (screen coordinates, already clipped to its window's visible
// area); false when it is hidden or in the off half of its blink. Implemented with the caret.
bool CaretOverlay(std::vector<RECT>* rects);
// Forget caret and cursor state (display reset).
void ResetCaret();
void ResetCursor();
// Cursor picture handed to the host again (after a display reset or a host change).
void RefreshHostCursor();

}  // namespace win::gdi
