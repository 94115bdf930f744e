// The sound-device check made at start-up: can the wave mapper play the title's MS-ADPCM
// sound? Problems are shown to the user, who may go on without sound in some cases.
#pragma once

#include <cstdint>

// 1 when sound may be used (or the user chose to go on), 0 when the program must stop.
std::int16_t CheckWaveDevice();
