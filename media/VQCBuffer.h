// Growable blocks of global memory filled from a data source, and the wave buffer built on one:
// the block plus the WAVEHDR that hands it to a wave-out device.
#pragma once

#include <cstdint>

#include "platform/core/WinTypes.h"
#include "platform/sound/WaveOut.h"

class VQCDataSource;

// Results of the buffer routines.
constexpr std::int16_t kBufferOk = 0;
constexpr std::int16_t kBufferFailed = 1;      // nothing to read, or not written / not loaded
constexpr std::int16_t kBufferShortRead = 5;
constexpr std::int16_t kBufferNoMemory = 6;

class VQCBuffer {
public:
    // Larger blocks are refused as if memory had run out; no sound block comes near it.
    static constexpr std::uint32_t kMaxBlock = 64u << 20;

    explicit VQCBuffer(win::UINT flags = 0x0002 /* GMEM_MOVEABLE */) : m_Flags(flags) {}
    VQCBuffer(const VQCBuffer&) = delete;
    VQCBuffer& operator=(const VQCBuffer&) = delete;
    ~VQCBuffer();

    // Fills the block with n bytes: 0, 1 for n < 1, 5 when the source gave fewer, 6 when the
    // block cannot be had. A block at least n bytes long is reused.
    std::int16_t Read(VQCDataSource* source, std::int32_t n);
    // A consistency check of the block; no visible effect.
    void Dump() const;

    std::uint8_t* GetData() const { return m_Data; }
    std::uint32_t GetSize() const { return m_Size; }
    // The size of the allocated block (at least GetSize).
    std::uint32_t GetCapacity() const { return m_Capacity; }

private:
    win::UINT m_Flags;
    std::uint8_t* m_Data = nullptr;
    std::uint32_t m_Size = 0;
    std::uint32_t m_Capacity = 0;
};

class VQCWaveBuffer : public VQCBuffer {
public:
    VQCWaveBuffer();

    // Loads `length` bytes for the device. 1 when the source is missing or closed, or when the
    // device still owns the header (prepared, not done); a finished header is unprepared first.
    std::int16_t Load(win::HWAVEOUT device, VQCDataSource* source, std::int32_t length, std::uint32_t user);
    // Prepares and writes the header: 0, or 1 when there is no data, when it was played and not
    // reloaded, or when the device refused it.
    std::int16_t Play(win::HWAVEOUT device);
    // Unprepares the header and clears its done flag: 0, or 1 without data or when the
    // unprepare failed.
    std::int16_t Stop(win::HWAVEOUT device);
    // Prepared and not done: the device still owns it.
    std::int16_t IsPlaying() const;

    win::WAVEHDR& GetHeader() { return m_Header; }
    const win::WAVEHDR& GetHeader() const { return m_Header; }

private:
    win::WAVEHDR m_Header{};
};
