/*
 * Chooses the host the settings ask for and falls back to the headless one whenever a window
 * cannot be had, so the caller gets a host on either path.
 */
#include "platform/host/HostFactory.h"

#include <cstdio>
#include <string>

#include "platform/core/HostSettings.h"
#include "platform/host/headless/HeadlessHost.h"
#if __has_include("platform/host/sdl/SdlHost.h")
#include "platform/host/sdl/SdlHost.h"
#define QZ32_HAVE_SDL_HOST 1
#endif

namespace win {

std::unique_ptr<Host> CreateHostFromSettings() {
    const HostSettings& settings = GetHostSettings();
    if (settings.host == "sdl") {
#ifdef QZ32_HAVE_SDL_HOST
        SdlHost::Options options;
        options.settings = SdlSettingsFromProcessEnvironment();
        std::string error;
        // A null result falls through to the headless host below, after the reason is printed.
        if (auto sdl = SdlHost::Create(options, &error)) return sdl;
        std::fprintf(stderr, "qz32: cannot open a window (%s); running headless\n", error.c_str());
#else
        std::fprintf(stderr, "qz32: this build has no SDL host yet; running headless\n");
#endif
    }
    auto host = std::make_unique<HeadlessHost>();
    // The script file is loaded into the headless host only; an SDL host returns before this.
    if (!settings.script.empty()) host->LoadScriptFile(settings.script);
    return host;
}

}  // namespace win
