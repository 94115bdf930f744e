// The records of the media actions (pictures, sounds, random choices), as the engine reads them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/titlewriter/TitleRecords.h"

namespace titlewriter {

struct PicsFields {
    std::string name;
    std::int16_t play1 = -1, play2 = -1, initValue = 0, play3 = 1, play4 = 0;
    std::int16_t transparent = 0, stopMode = 1;
    std::int16_t x = 0, y = 0;
};

struct WaveFields {
    std::uint32_t name = 0;  // a string reference
    std::int32_t play1 = -1, play2 = -1, initValue = 0, play3 = 1;
    std::int16_t skipWhenSoundOff = 0, blocking = 1;
};

// MOVIEPLAYPICS, PLAYPRELOADPICS or PLAYPICS.
ActionRecord PicsAction(std::int16_t type, const PicsFields& f);
// PLAYWAVE, PlayStickerNarration or PlayNavSound.
ActionRecord WaveAction(std::int16_t type, const WaveFields& f);
ActionRecord StopPicsAction(std::uint32_t name);
ActionRecord SeekPicsAction();
// A count (which may differ from the names given, for damaged files), then the names.
ActionRecord RandomPicsAction(const std::vector<std::string>& names, std::int32_t count);
ActionRecord RandomWaveAction(const std::vector<std::uint32_t>& names, std::int32_t count);
ActionRecord RandomOffsetPicsAction(const std::vector<std::string>& names,
                                    const std::vector<std::pair<std::int16_t, std::int16_t>>& origins);

}  // namespace titlewriter
