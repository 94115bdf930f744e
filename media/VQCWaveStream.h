// The streamed wave player: one WAVE sound from a file or from a block of memory, played
// through the wave-out device in blocks of 400 ms. The first five blocks stay in memory so that
// a sound can be replayed without reading its start again; the rest streams through five more
// buffers that are refilled as the device finishes them. Also the volume functions and the mmio
// open shared with the archive reader.
#pragma once

#include <cstdint>

#include "platform/sound/Mmio.h"
#include "platform/sound/WaveOut.h"

class VQCWaveData;

// Status codes of the wave stream routines.
constexpr std::int16_t kWaveOk = 0;
constexpr std::int16_t kWaveNoFormat = 101;      // no "fmt " chunk, or a device error without a code
constexpr std::int16_t kWaveNoRecord = 104;      // the free routine got no record
constexpr std::int16_t kWaveCannotOpen = 106;    // cannot open, not RIFF WAVE, cannot read
constexpr std::int16_t kWaveNoMemory = 107;
constexpr std::int16_t kWaveNoDriver = 109;
constexpr std::int16_t kWaveAllocated = 111;
constexpr std::int16_t kWaveNotSupported = 112;
constexpr std::int16_t kWaveBufferFailed = 113;  // preparing or writing a buffer failed
constexpr std::int16_t kWaveBadDevice = 114;

// Stream states.
constexpr std::uint32_t kWaveStateReady = 1;
constexpr std::uint32_t kWaveStatePlaying = 2;
constexpr std::uint32_t kWaveStatePaused = 3;
constexpr std::uint32_t kWaveStateStopped = 4;

constexpr int kWaveBuffers = 10;
constexpr int kWavePreloaded = 5;

// The record of one open sound, at the start of one zero-initialised movable block; the format
// copied from the "fmt " chunk (at least 18 bytes) follows it in the same block.
struct VQCWaveStream {
    win::HWAVEOUT m_Device;
    std::uint32_t m_RecordSize;
    win::HMMIO m_File;
    std::uint32_t m_DataOffset;
    std::uint32_t m_DataSize;
    std::uint32_t m_SampleCount;
    std::uint32_t m_BytesLeft;
    std::uint32_t m_BufferSize;
    std::uint32_t m_BytesPlayed;
    std::uint32_t m_ResumePosition;
    std::uint32_t m_BytesPreloaded;
    // Each buffer block is its WAVEHDR followed by its sound bytes.
    win::WAVEHDR* m_Buffers[kWaveBuffers];
    std::int16_t m_Prepared[kWaveBuffers];
    std::uint32_t m_State;

    win::WAVEFORMATEX* Format() { return reinterpret_cast<win::WAVEFORMATEX*>(this + 1); }
};

// Opens a sound: the file at `path`, or the bytes of `resource` (the path is then only a
// label). Null with the status set on failure. The init value is not used.
VQCWaveStream* WaveStreamOpen(const char* path, std::int16_t* status, std::int32_t initValue,
                              VQCWaveData* resource);
// Opens the device with `window` as the callback window and queues the preloaded buffers.
// Start and end are not used. 1, or 0 with the status set.
std::int16_t WaveStreamPlay(VQCWaveStream* stream, std::int32_t start, std::int32_t end, win::HWND window,
                            std::int16_t* status);
// Stops and closes the device; stale completions of the sound are removed from the queue.
std::int16_t WaveStreamStop(VQCWaveStream* stream);
std::int16_t WaveStreamPause(VQCWaveStream* stream);
std::int16_t WaveStreamResume(VQCWaveStream* stream);
// Back to the start (state 1) without reading the preloaded blocks again; with `keep` non-zero
// nothing happens. 0 for a null record or a failure.
std::int16_t WaveStreamRewind(VQCWaveStream* stream, std::int16_t keep);
// Stops, closes the file and frees the buffers and the record.
std::int16_t WaveStreamClose(VQCWaveStream* stream);
// One MM_WOM_DONE: `header` is the message's long parameter.
void WaveStreamOnBufferDone(VQCWaveStream* stream, win::LPARAM header);

std::uint32_t WaveStreamGetDataSize(const VQCWaveStream* stream);
std::uint32_t WaveStreamGetBytesPlayed(const VQCWaveStream* stream);
std::int16_t WaveStreamIsPlaying(const VQCWaveStream* stream);
std::uint32_t WaveStreamGetState(const VQCWaveStream* stream);
// Whether the module's reset flag is set (a reset issued and no play started since).
std::int16_t WaveStreamResetPending();

// The size of the streaming buffers for a format: 400 ms of sound in whole blocks, at most
// 65535 bytes and at least one block; 0 for a format that cannot be played by blocks.
std::uint32_t WaveStreamBufferSize(const win::WAVEFORMATEX& format);

// Removes the thread's pending MM_WOM_OPEN, MM_WOM_CLOSE and MM_WOM_DONE messages, so that no
// completion of a reset device reaches its player.
void WaveDrainCompletions();

std::int16_t WaveSetVolume(win::HWAVEOUT device, std::uint16_t left, std::uint16_t right);
std::uint32_t WaveCanSetVolume();
std::uint32_t WaveCanSetStereoVolume();

win::HMMIO MmioOpen(const char* name, win::MMIOINFO* info, win::DWORD flags);
