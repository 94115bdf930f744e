// A ring of wave buffers on one wave-out device: the sound of an animation, one block per
// frame record. Load only fills the next buffer; Play and Start write what was filled, in order.
// Each finished buffer comes back to the callback window as MM_WOM_DONE.
#pragma once

#include <cstdint>
#include <memory>

#include "media/VQCBuffer.h"
#include "platform/core/WinTypes.h"

class VQCDataSource;

// Further result of Start: the device cannot be opened with the format.
constexpr std::int16_t kQueueOpenFailed = 13;

class VQCWaveQueue {
public:
    explicit VQCWaveQueue(std::uint32_t count);
    VQCWaveQueue(const VQCWaveQueue&) = delete;
    VQCWaveQueue& operator=(const VQCWaveQueue&) = delete;
    virtual ~VQCWaveQueue();

    virtual void Dump();
    // Fills buffer uNextLoad (not written); the index moves on also when the load failed.
    virtual std::int16_t Load(VQCDataSource* source, std::int32_t length);
    // Writes the buffers loaded since the last write; stops at the first failure.
    virtual std::int16_t Play();
    virtual std::uint32_t GetCount();
    // Opens the device on `format` (a global block holding a WAVEFORMATEX) with `window` as
    // the callback window and writes every pending buffer.
    virtual std::int16_t Start(win::HWND window, win::HGLOBAL format);
    // Resets and closes the device, removing its stale completions. 1 when the close succeeded.
    virtual std::int16_t Stop();
    virtual std::int16_t IsPlaying();

    // Loaded buffers that were not written yet.
    std::int16_t HasPending() const { return m_NextPlay != m_NextLoad ? 1 : 0; }
    std::uint32_t GetNextLoad() const { return m_NextLoad; }
    std::uint32_t GetNextPlay() const { return m_NextPlay; }
    win::HWAVEOUT GetDevice() const { return m_Device; }
    VQCWaveBuffer* GetBuffer(std::uint32_t i) const { return i < m_Count ? m_Buffers[i].get() : nullptr; }

private:
    // Writes from uNextPlay towards uNextLoad; with `skipFailed` a failed buffer is passed over
    // (its failure is still the answer).
    std::int16_t WritePending(bool skipFailed);

    std::uint32_t m_NextLoad = 0;
    std::uint32_t m_NextPlay = 0;
    std::uint32_t m_Count = 0;
    win::HWAVEOUT m_Device = nullptr;
    std::unique_ptr<std::unique_ptr<VQCWaveBuffer>[]> m_Buffers;
    std::uint32_t m_Sequence = 1;
};
