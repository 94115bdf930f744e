// A thin wrapper of the MCI "WaveAudio" device: open a .wav file, play all or part of it
// (milliseconds), stop, seek, ask for its length, position and mode, close.
#pragma once

#include <cstdint>

#include "platform/sound/Mci.h"

// Statuses of MciOpenWave.
constexpr std::int16_t kMciFileMissing = 1;
constexpr std::int16_t kMciFailed = 3;

// The device, or 0 with the status set. With `buffer` the device is asked for a buffer of the
// sound's length in seconds plus one, at least two. Errors other than a missing file are
// reported (1017) with the MCI's text.
win::MCIDEVICEID MciOpenWave(const char* path, std::int16_t* status, std::int16_t buffer);
// -1 plays from the current position / to the end. Then the waiting wave-out messages are
// served.
std::int16_t MciPlay(win::MCIDEVICEID id, std::int32_t from, std::int32_t to);
std::int16_t MciStop(win::MCIDEVICEID id);
std::int16_t MciClose(win::MCIDEVICEID id);
// Milliseconds; -1 on error.
std::int32_t MciLength(win::MCIDEVICEID id);
std::int32_t MciPosition(win::MCIDEVICEID id);
std::int16_t MciIsPlaying(win::MCIDEVICEID id);
// -1 goes to the start.
std::int16_t MciSeek(win::MCIDEVICEID id, std::int32_t position);
std::int16_t MciCloseAll();
