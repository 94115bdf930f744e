// The sound-device check made at start-up.
#pragma once

#include <cstdint>

// Non-zero when the program may go on with the wave-out device it found.
std::int16_t CheckWaveDevice();
