// Volume helpers of the wave-out devices and the wave mapper, the fade-out, and the length of
// sound bytes in milliseconds.
#pragma once

#include <cstdint>

#include "platform/sound/WaveOut.h"

// Lowers both volumes of `device` along a quarter cosine over `milliseconds` (serving only the
// wave-out completions meanwhile), then sets them to 0.
void WaveFadeOut(win::HWAVEOUT device, std::uint32_t milliseconds);
// The mapper's volume (left in the low word), and setting it; false on failure.
bool WaveGetMapperVolume(win::DWORD& volume);
bool WaveSetMapperVolume(win::DWORD volume);
// Whether a device (an id or an open handle) can set its volume.
std::int16_t WaveDeviceCanSetVolume(win::UINT_PTR device);
// bytes x 1000 / nAvgBytesPerSec; 0 for a format without a byte rate.
std::uint32_t WaveBytesToMs(std::uint32_t bytes, const win::WAVEFORMATEX& format);
