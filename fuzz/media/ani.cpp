// Animations over arbitrary bytes: opened from a "WINPICS" resource in memory, the first frame
// read at open, then played on the headless device, every later frame read and decoded as its
// completion comes, until the animation ends, fails, or a bound of virtual time has passed.
#include <cstdint>

#include "MediaFuzzSetup.h"
#include "graphics/VQCOffscreenPort.h"
#include "media/VQPics.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const MediaFuzzLayer& layer = MediaFuzzSetup();
    MediaFuzzResource("WINPICS", data, size);
    std::int16_t status = 0;
    PICS* pics = PICS_Open("FUZZ", layer.window, layer.palette, &status, 1, kPicsFromResource, 3, 5);
    if (pics != nullptr) {
        VQCOffscreenPort surface(96, -72);
        bool failed = PICS_Play(pics, &surface, nullptr, 0, 1, 0, 3, 5) != kPicsOk;
        MediaFuzzPump(
            layer.window,
            [&](win::LPARAM) {
                if (!failed && PICS_Advance(pics, &surface, 3, 5) != kPicsOk) failed = true;
            },
            [&] { return failed || PICS_GetState(pics) != kPicsPlaying; }, 120000);
        PICS_Close(pics);
    }
    win::InstallResourceBundle(nullptr);
    return 0;
}
