// One open wave-out device: its format, the buffers written to it and its play position.
// Owned by the mixer; touched only under the mixer's lock.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/sound/WaveFormat.h"
#include "platform/sound/WaveOut.h"

namespace win {

struct HWAVEOUT__ {
    struct Queued {
        WAVEHDR* header = nullptr;
        std::vector<std::uint8_t> raw;      // the buffer as written, until it is first mixed
        std::vector<std::int16_t> samples;  // then converted to 16 bits, format's channels
        std::uint32_t frames = 0;           // known from the write on
        bool converted = false;
    };

    sound::WaveFormatInfo format;
    HWND window = nullptr;         // CALLBACK_WINDOW target, or null
    std::deque<Queued> queue;      // written and not yet done, in write order
    std::uint64_t step = 0;        // source frames per output frame, 32.32 fixed point
    std::uint64_t position = 0;    // position in the head buffer, 32.32 fixed point
    bool paused = false;
    DWORD volume = 0xFFFFFFFF;     // left in the low word, right in the high word

    bool Playing() const { return !paused && !queue.empty(); }
};

}  // namespace win
