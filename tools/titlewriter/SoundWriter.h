// Sounds for the program's resources and the demo title, synthesised by code: WAVE files of
// 16-bit mono PCM.
#pragma once

#include <cstdint>
#include <vector>

namespace titlewriter {

// A WAVE file of `samples` (from -1 to 1, clipped there) at `rate` samples a second, each
// scaled by `peak`.
std::vector<std::uint8_t> WavBytes(const std::vector<double>& samples, int rate, double peak = 26000);

}  // namespace titlewriter
