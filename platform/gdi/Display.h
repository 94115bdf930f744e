// The emulated display: one 8-bit palette screen, its hardware palette with the twenty static
// colours, the capabilities GetDeviceCaps reports, and handing changed frames to the host.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Host.h"
#include "platform/core/WinTypes.h"
#include "platform/gdi/GdiTypes.h"

namespace win {

// What the display reports. The screen itself is always 8 bits per pixel; the depth settings
// only change the answers (so 16-colour and true-colour displays can be tested).
struct DisplaySettings {
    int width = 640;            // 0: from the host settings' screen size
    int height = 480;
    int bitsPerPixel = 8;       // BITSPIXEL: 4, 8, 16, 24 or 32
    int planes = 1;
    int logPixelsX = 96;
    int logPixelsY = 96;
    bool topDownRecommended = true;  // WinGRecommendDIBFormat's orientation
};

// The settings in force. The screen is made on first use from them (width and height 0 take
// the host settings' screen size).
const DisplaySettings& GetDisplaySettings();
// Replaces the settings and resets the display: a black screen, the start-up hardware palette,
// no realised palettes, cursor and caret state cleared. GDI objects stay valid.
void SetDisplaySettings(const DisplaySettings& settings);
// Tests: resets the display as above with the default settings (the host's screen size).
void ResetDisplay();

// Fills screen rectangles with the desktop colour: the areas no window covers, and the frames of
// top-level windows (the layer draws no frame decoration: a frame shows the desktop colour).
void FillWithDesktopColour(const std::vector<RECT>& screenRects);

// The twenty static colours at hardware entries 0-9 and 246-255.
PALETTEENTRY StaticColour(int index);  // index 0-19
bool IsStaticEntry(int hardwareIndex);

// The screen as the user sees it (no cursor, no caret): pixels top-down and the hardware palette.
int ScreenWidth();
int ScreenHeight();
std::uint8_t ScreenPixel(int x, int y);  // 0 outside the screen
std::vector<std::uint8_t> ScreenPixels();  // width * height bytes
PALETTEENTRY HardwarePaletteEntry(int index);

// Hands the screen to the host when it changed since the last present (or when the caret blink
// changed what shows). The window layer calls this when the queue is about to wait.
void PresentScreen();
// The frame as the host would get it now (pixels include the caret when it shows).
ScreenFrame CurrentScreenFrame();

}  // namespace win
