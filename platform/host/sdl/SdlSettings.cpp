/*
 * Reads scale and fullscreen through a lookup function, so that the parsing does not depend on the
 * process environment; SdlSettingsFromProcessEnvironment supplies getenv.
 */
#include "platform/host/sdl/SdlSettings.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace win {
namespace {

std::string Lower(const char* text) {
    // An unset variable becomes an empty string, so unset and empty are treated alike.
    std::string s = text ? text : "";
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

SdlSettings SdlSettingsFromEnvironment(const EnvironmentLookup& lookup) {
    SdlSettings s;
    const std::string scale = Lower(lookup ? lookup("QZ32_SCALE") : nullptr);
    if (!scale.empty()) {
        std::string digits = scale;
        if (digits.size() == 2 && digits[1] == 'x') digits.pop_back();  // "2x"
        // "2X" is lowered to "2x", cut to "2" and gives 2. "10" keeps two characters and is
        // refused, leaving the default. The digit test only works while kMaxScale is below 10.
        if (digits.size() == 1 && digits[0] >= '1' && digits[0] <= '0' + SdlSettings::kMaxScale) {
            s.scale = digits[0] - '0';
        } else {
            std::fprintf(stderr, "qz32: QZ32_SCALE=%s is not 1, 2 or 3; using 1\n", scale.c_str());
        }
    }
    const std::string full = Lower(lookup ? lookup("QZ32_FULLSCREEN") : nullptr);
    if (full == "1" || full == "yes" || full == "true" || full == "on") {
        s.fullscreen = true;
    } else if (!full.empty() && full != "0" && full != "no" && full != "false" && full != "off") {
        std::fprintf(stderr, "qz32: QZ32_FULLSCREEN=%s is neither 1 nor 0; using 0\n", full.c_str());
    }
    return s;
}

SdlSettings SdlSettingsFromProcessEnvironment() {
    return SdlSettingsFromEnvironment([](const char* name) { return std::getenv(name); });
}

}  // namespace win
