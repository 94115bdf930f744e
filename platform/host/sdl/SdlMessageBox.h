// Message boxes of the SDL host as native SDL boxes: the buttons of the box type in their
// order, Enter on the default button, Escape as Windows has it.
#pragma once

#include <SDL.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace win {

struct SdlBoxDescription {
    Uint32 flags = 0;                                // icon and button order
    std::vector<SDL_MessageBoxButtonData> buttons;   // buttonid is the Windows button id
    int escapeAnswer = 0;                            // the answer to Escape or closing the box, 0: none
    int defaultAnswer = 0;
};

SdlBoxDescription DescribeMessageBox(unsigned type);

// Runs a box; returns SDL's chosen buttonid (-1 when the box was closed without one), or
// nothing when no box could be shown.
using SdlBoxRunner = std::function<std::optional<int>(const SDL_MessageBoxData&)>;

// The native box (SDL_ShowMessageBox).
std::optional<int> RunNativeMessageBox(const SDL_MessageBoxData& data);

// Shows a box over `window` (may be null) and returns the Windows button id, or 0 when no
// box could be shown (the layer then takes the default button).
int ShowSdlMessageBox(SDL_Window* window, const std::string& text, const std::string& caption, unsigned type,
                      const SdlBoxRunner& runner);

}  // namespace win
