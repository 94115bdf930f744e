// Placeholder until the wave player exists: start-up goes on without probing the device.
#include "media/VQWaveDevice.h"

std::int16_t CheckWaveDevice() { return 1; }
