/*
 * Reads and sets wave-out volumes as one packed value and fades a device in a loop timed by the
 * tick count. WaveFadeOut holds its caller until the time is up.
 */
#include "media/VQMediaVolume.h"

#include <cmath>

#include "platform/core/Clock.h"
#include "platform/core/MessageQueue.h"

namespace {

win::HWAVEOUT Mapper() { return reinterpret_cast<win::HWAVEOUT>(static_cast<win::UINT_PTR>(win::WAVE_MAPPER)); }

}  // namespace

void WaveFadeOut(win::HWAVEOUT device, std::uint32_t milliseconds) {
    win::DWORD start = 0;
    if (win::waveOutGetVolume(device, &start) != win::MMSYSERR_NOERROR) return;
    const double left = start & 0xFFFF;
    const double right = start >> 16;
    const win::DWORD t0 = win::GetTickCount();
    for (;;) {
        // Unsigned subtraction stays right when the tick count wraps to 0.
        const win::DWORD elapsed = win::GetTickCount() - t0;
        // With 0 milliseconds this leaves at once, before the division below.
        if (elapsed >= milliseconds) break;
        // Halfway the factor is about 0.707, so a volume of 10000 becomes about 7070.
        const double factor = std::cos(elapsed * 1.571 / milliseconds);
        const auto l = static_cast<win::DWORD>(left * factor);
        const auto r = static_cast<win::DWORD>(right * factor);
        win::waveOutSetVolume(device, (l & 0xFFFF) | ((r & 0xFFFF) << 16));
        win::MSG msg{};
        while (win::PeekMessageA(&msg, nullptr, win::MM_WOM_DONE, win::MM_WOM_DONE, win::PM_REMOVE) != 0)
            win::DispatchMessageA(&msg);
    }
    // The old volume is not restored; a caller that wants it back must read it beforehand.
    win::waveOutSetVolume(device, 0);
}

bool WaveGetMapperVolume(win::DWORD& volume) { return win::waveOutGetVolume(Mapper(), &volume) == win::MMSYSERR_NOERROR; }
bool WaveSetMapperVolume(win::DWORD volume) { return win::waveOutSetVolume(Mapper(), volume) == win::MMSYSERR_NOERROR; }

std::int16_t WaveDeviceCanSetVolume(win::UINT_PTR device) {
    win::WAVEOUTCAPSA caps{};
    if (win::waveOutGetDevCaps(device, &caps, sizeof caps) != win::MMSYSERR_NOERROR) return 0;
    return (caps.dwSupport & win::WAVECAPS_VOLUME) != 0 ? 1 : 0;
}

std::uint32_t WaveBytesToMs(std::uint32_t bytes, const win::WAVEFORMATEX& format) {
    if (format.nAvgBytesPerSec == 0) return 0;
    // The product needs 64 bits: 5000000 bytes x 1000 already exceeds 32.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(bytes) * 1000 / format.nAvgBytesPerSec);
}
