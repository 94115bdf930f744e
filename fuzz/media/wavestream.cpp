// The streamed wave player over arbitrary bytes: opened from a WAVE resource in memory and
// played to its end on the headless device, each completion refilling a buffer, until the
// device closes or a bound of virtual time has passed; then rewound and played once more.
#include <cstdint>

#include "MediaFuzzSetup.h"
#include "media/VQCResourceData.h"
#include "media/VQCWaveStream.h"

namespace {

void PlayToEnd(VQCWaveStream* stream, win::HWND window) {
    std::int16_t status = 0;
    if (WaveStreamPlay(stream, -1, -1, window, &status) == 0) return;
    MediaFuzzPump(
        window, [&](win::LPARAM header) { WaveStreamOnBufferDone(stream, header); },
        [&] { return WaveStreamGetState(stream) != kWaveStatePlaying; }, 300000);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const MediaFuzzLayer& layer = MediaFuzzSetup();
    MediaFuzzResource("WAVE", data, size);
    {
        VQCWaveData resource("FUZZ");
        std::int16_t status = 0;
        if (VQCWaveStream* stream = WaveStreamOpen("FUZZ", &status, 0, &resource)) {
            PlayToEnd(stream, layer.window);
            if (WaveStreamRewind(stream, 0) != 0) PlayToEnd(stream, layer.window);
            WaveStreamClose(stream);
        }
    }
    win::InstallResourceBundle(nullptr);
    return 0;
}
