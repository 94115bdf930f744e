/*
 * Keeps a ring of buffers between a source of sound blocks and a wave-out device. Load fills the
 * buffer at m_NextLoad, and WritePending hands filled ones to the device from m_NextPlay on, so
 * equal indices mean that nothing is waiting. Blocks can be queued before Start has opened a
 * device; Start then writes them, and later ones need Play. Stop takes the buffers back and closes
 * the device but keeps them allocated for another Start.
 */
#include "media/VQCWaveQueue.h"

#include "media/VQCWaveStream.h"
#include "platform/files/GlobalMemory.h"
#include "platform/sound/WaveOut.h"

VQCWaveQueue::VQCWaveQueue(std::uint32_t count)
    : m_Count(count), m_Buffers(std::make_unique<std::unique_ptr<VQCWaveBuffer>[]>(count)) {
    for (std::uint32_t i = 0; i < m_Count; ++i) m_Buffers[i] = std::make_unique<VQCWaveBuffer>();
}

VQCWaveQueue::~VQCWaveQueue() {
    if (IsPlaying() != 0) Stop();
}

void VQCWaveQueue::Dump() {
    for (std::uint32_t i = 0; i < m_Count; ++i) m_Buffers[i]->Dump();
}

std::int16_t VQCWaveQueue::Load(VQCDataSource* source, std::int32_t length) {
    if (m_Count == 0) return kBufferFailed;
    const std::int16_t r = m_Buffers[m_NextLoad]->Load(m_Device, source, length, m_Sequence++);
    m_NextLoad = (m_NextLoad + 1) % m_Count;
    return r;
}

std::int16_t VQCWaveQueue::WritePending(bool skipFailed) {
    std::int16_t first = kBufferOk;
    while (m_NextPlay != m_NextLoad) {
        const std::int16_t r = m_Buffers[m_NextPlay]->Play(m_Device);
        if (r != kBufferOk && !skipFailed) return r;
        if (r != kBufferOk && first == kBufferOk) first = r;
        m_NextPlay = (m_NextPlay + 1) % m_Count;
    }
    return first;
}

std::int16_t VQCWaveQueue::Play() {
    if (m_Device == nullptr || m_Count == 0) return kBufferFailed;
    return WritePending(false);
}

std::uint32_t VQCWaveQueue::GetCount() { return m_Count; }

std::int16_t VQCWaveQueue::Start(win::HWND window, win::HGLOBAL format) {
    if (m_Count == 0) return kBufferOk;
    if (IsPlaying() != 0) {
        Stop();
    } else if (m_Device != nullptr && win::waveOutClose(m_Device) == win::MMSYSERR_NOERROR) {
        m_Device = nullptr;  // idle: nothing to reset, and the indices stay
    }
    const auto* wfx = static_cast<const win::WAVEFORMATEX*>(format != nullptr ? win::GlobalLock(format) : nullptr);
    if (wfx == nullptr) return kBufferNoMemory;
    const win::MMRESULT r = win::waveOutOpen(&m_Device, win::WAVE_MAPPER, wfx, reinterpret_cast<win::DWORD_PTR>(window),
                                             0, win::CALLBACK_WINDOW);
    // waveOutOpen needs the format only during the call, so the block is unlocked whether or not
    // the device opened.
    win::GlobalUnlock(format);
    if (r != win::MMSYSERR_NOERROR) {
        m_Device = nullptr;
        return kQueueOpenFailed;
    }
    return WritePending(true);
}

std::int16_t VQCWaveQueue::Stop() {
    if (m_Device == nullptr) return 1;
    Dump();
    if (win::waveOutReset(m_Device) != win::MMSYSERR_NOERROR) return 0;
    // The reset hands the queued buffers back and posts MM_WOM_DONE for them; those messages are
    // removed before the buffers are released.
    WaveDrainCompletions();
    for (std::uint32_t i = 0; i < m_Count; ++i) m_Buffers[i]->Stop(m_Device);
    // With four buffers and m_NextLoad at 2, writing resumes at 3, so a later Start goes through
    // 3, 0 and 1, oldest load first.
    m_NextPlay = (m_NextLoad + 1) % m_Count;
    if (win::waveOutClose(m_Device) != win::MMSYSERR_NOERROR) return 0;
    m_Device = nullptr;
    return 1;
}

std::int16_t VQCWaveQueue::IsPlaying() {
    if (m_Device == nullptr) return 0;
    for (std::uint32_t i = 0; i < m_Count; ++i)
        if (m_Buffers[i]->IsPlaying() != 0) return 1;
    return 0;
}
