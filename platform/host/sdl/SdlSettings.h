// Settings of the SDL host: integer scale of the window (QZ32_SCALE, 1 to 3) and fullscreen
// (QZ32_FULLSCREEN). They come from the environment like the other host settings.
#pragma once

#include "platform/core/HostSettings.h"

namespace win {

struct SdlSettings {
    static constexpr int kMaxScale = 3;
    int scale = 1;            // window pixels per screen pixel
    bool fullscreen = false;  // the desktop's full screen, at the largest whole scale that fits
};

// Bad values are reported on stderr and replaced by their defaults.
SdlSettings SdlSettingsFromEnvironment(const EnvironmentLookup& lookup);
SdlSettings SdlSettingsFromProcessEnvironment();

}  // namespace win
