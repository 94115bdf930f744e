/*
 * Probes the wave mapper by opening it for one MS-ADPCM format and closing it at once, and turns a
 * failure code into a message box and a result of 1 or 0. The loop goes round again after a Retry
 * answer, or after a bad-format result while the budget lasts.
 */
#include "media/VQWaveDevice.h"

#include "foundation/VQCErrors.h"
#include "foundation/VQMessageIds.h"
#include "platform/core/MessageBox.h"
#include "platform/sound/WaveFormat.h"
#include "platform/sound/WaveOut.h"

std::int16_t CheckWaveDevice() {
    // 76 samples per block is what is asked for, not what 512 bytes would hold.
    const win::ADPCMWAVEFORMAT format = win::sound::MsAdpcmFormat(1, 22050, 11025, 512, 76);
    // Bad-format results are retried silently five times, and the sixth shows the message. Retry
    // answers for a busy device do not use up this budget.
    int budget = 5;
    for (;;) {
        win::HWAVEOUT device = nullptr;
        const win::MMRESULT r = win::waveOutOpen(&device, win::WAVE_MAPPER, &format.wfx, 0, 0, win::CALLBACK_NULL);
        if (r == win::MMSYSERR_NOERROR) {
            win::waveOutClose(device);
            return 1;
        }
        switch (r) {
            case win::MMSYSERR_BADDEVICEID:
                SoundErrorBox(kMsgBadDevice);
                return 0;
            case win::MMSYSERR_ALLOCATED:
            case win::MMSYSERR_NOTSUPPORTED: {
                const int answer = SoundErrorBox(kMsgDeviceBusy);
                if (answer == win::IDRETRY) continue;
                // Ignore lets the program go on although no device was opened.
                return answer == win::IDIGNORE ? 1 : 0;
            }
            case win::MMSYSERR_NODRIVER:
                SoundErrorBox(kMsgNoDriver);
                return 0;
            case win::WAVERR_BADFORMAT:
                if (budget > 0) {
                    --budget;
                    continue;
                }
                SoundErrorBox(kMsgNoDecompressor);
                return 0;
            default:
                SoundErrorBox(kMsgDriverProblem);
                return 0;
        }
    }
}
