// Animations with sound (.ani files, "WINPICS" resources or archive members): the record of an
// open animation and the routines that read, play, pace and stop it. Playback is paced by the
// sound alone: each finished sound block draws the next frame, queues the next block and
// decodes the following frame.
//
// File layout (little-endian): a 10-byte header {u16 version 1, u32 frame count, u16 a, u16 b};
// the sound format {u32 n, n bytes of WAVEFORMATEX}; a x b lead-in records (a frame header and
// its sound bytes); then the frame records (a frame header, its sound bytes, its stored image).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/WinTypes.h"

class VQCAniStage;
class VQCDataSource;
class VQCImageBuffer;
class VQCPort;
class VQCWaveQueue;

// Status codes.
constexpr std::int16_t kPicsOk = 0;
constexpr std::int16_t kPicsFailed = 1;
constexpr std::int16_t kPicsNotAni = 2;
constexpr std::int16_t kPicsCannotOpen = 3;
constexpr std::int16_t kPicsBadVersion = 4;
constexpr std::int16_t kPicsShortRead = 5;
constexpr std::int16_t kPicsNoMemory = 6;
constexpr std::int16_t kPicsBadChunk = 12;
constexpr std::int16_t kPicsDeviceRefused = 13;
constexpr std::int16_t kPicsWrongState = 14;

// Record states.
constexpr std::uint32_t kPicsReady = 1;
constexpr std::uint32_t kPicsPlaying = 2;
constexpr std::uint32_t kPicsStopped = 3;  // stopped with frames left
constexpr std::uint32_t kPicsDone = 4;

// Where the animation is read from.
constexpr std::int16_t kPicsFromFile = 0;
constexpr std::int16_t kPicsFromResource = 1;
constexpr std::int16_t kPicsFromArchive = 2;

struct PICS {
    PICS();
    ~PICS();
    PICS(const PICS&) = delete;
    PICS& operator=(const PICS&) = delete;

    std::uint32_t m_FrameCount = 0;
    std::uint32_t m_FramesRead = 0;   // records read, the first frame included
    std::uint32_t m_FramesDrawn = 0;
    std::unique_ptr<VQCWaveQueue> pSoundQueue;
    std::unique_ptr<VQCImageBuffer> m_Cell;
    std::unique_ptr<VQCDataSource> m_Stream;
    std::int32_t m_ScreenDepth = 0;
    std::uint16_t m_LeadInFactor = 0;
    win::HGLOBAL m_Format = nullptr;  // the WAVEFORMATEX block
    win::HWND m_Window = nullptr;
    win::HPALETTE m_Palette = nullptr;
    std::int16_t m_Preload = 0;
    std::uint32_t m_State = kPicsReady;
    std::int16_t m_FirstFramePending = 1;
    VQCAniStage* m_Stage = nullptr;
    std::int16_t m_Transparent = 0;
};

// Largest sound-format record accepted: a WAVEFORMATEX with the most extra bytes it can count.
constexpr std::uint32_t kPicsMaxFormatBytes = 18 + 0xFFFF;

// Kind 1 opens the "WINPICS" resource `name`; otherwise the name must end in ".ani" and is read
// from the archive when animations come from there, else from the file. With `preload` the
// first frame is read now. Null with the status on failure.
PICS* PICS_Open(const char* name, win::HWND window, win::HPALETTE palette, std::int16_t* status, std::int16_t preload,
                std::int16_t kind, std::int32_t x, std::int32_t y);
// Draws the first frame and starts the sound; the next frame is read and decoded.
std::int16_t PICS_Play(PICS* pics, VQCPort* surface, VQCAniStage* stage, std::int32_t reserved,
                       std::int16_t transparent, std::int16_t noStage, std::int32_t x, std::int32_t y);
// One finished sound block. 0 also when the animation has just ended (state 4).
std::int16_t PICS_Advance(PICS* pics, VQCPort* surface, std::int32_t x, std::int32_t y);
std::int16_t PICS_Stop(PICS* pics);
std::int16_t ResumePICS(PICS* pics);
// Frees everything of the record (and the record); 0.
std::int16_t PICS_Close(PICS* pics);
std::int16_t ReadFrame(PICS* pics, VQCPort* surface, std::int16_t first, std::int32_t x, std::int32_t y);

std::uint32_t PICS_GetFrameCount(const PICS* pics);
std::uint32_t PICS_GetFramesDrawn(const PICS* pics);
std::uint32_t PICS_GetState(const PICS* pics);
