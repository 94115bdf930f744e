/*
 * Reads data into a locked block of global memory that grows when needed, and plays such a block
 * through a WAVEHDR. The wave buffer's normal cycle is Load, Play, then Load again once the device
 * has set WHDR_DONE. The prepared and done flags in the header are the shared state by which each
 * method decides whether the device still owns the block.
 */
#include "media/VQCBuffer.h"

#include "foundation/VQCDataSource.h"
#include "platform/files/GlobalMemory.h"

VQCBuffer::~VQCBuffer() {
    // Only the locked pointer is stored, so the handle is recovered from it before unlocking and
    // freeing.
    if (m_Data == nullptr) return;
    win::HGLOBAL block = win::GlobalHandle(m_Data);
    win::GlobalUnlock(block);
    win::GlobalFree(block);
}

std::int16_t VQCBuffer::Read(VQCDataSource* source, std::int32_t n) {
    if (n < 1) return kBufferFailed;
    const auto wanted = static_cast<std::uint32_t>(n);
    if (m_Data == nullptr || m_Capacity < wanted) {
        if (wanted > kMaxBlock) return kBufferNoMemory;
        win::HGLOBAL fresh = win::GlobalAlloc(m_Flags, wanted);
        void* p = fresh != nullptr ? win::GlobalLock(fresh) : nullptr;
        if (p == nullptr) {
            if (fresh != nullptr) win::GlobalFree(fresh);
            return kBufferNoMemory;
        }
        // The old block is released only after the new one is locked, so running out of memory
        // leaves the old data in place. Its contents are not carried over.
        if (m_Data != nullptr) {
            win::HGLOBAL old = win::GlobalHandle(m_Data);
            win::GlobalUnlock(old);
            win::GlobalFree(old);
        }
        m_Data = static_cast<std::uint8_t*>(p);
        m_Capacity = wanted;
    }
    m_Size = wanted;
    if (source == nullptr || source->Read(m_Data, n) == 0) return kBufferShortRead;
    return kBufferOk;
}

void VQCBuffer::Dump() const {}

VQCWaveBuffer::VQCWaveBuffer() : VQCBuffer(win::GMEM_MOVEABLE | win::GMEM_SHARE) {}

std::int16_t VQCWaveBuffer::Load(win::HWAVEOUT device, VQCDataSource* source, std::int32_t length,
                                 std::uint32_t user) {
    if (source == nullptr || source->IsOpen() == 0) return kBufferFailed;
    // Read may overwrite or free the block, so the header must be unprepared first, and a block
    // the device is still playing is refused.
    if (m_Header.dwFlags & win::WHDR_PREPARED) {
        if ((m_Header.dwFlags & win::WHDR_DONE) == 0) return kBufferFailed;
        m_Header.dwFlags &= ~win::WHDR_DONE;
        if (win::waveOutUnprepareHeader(device, &m_Header, sizeof m_Header) != win::MMSYSERR_NOERROR)
            return kBufferFailed;
    }
    const std::int16_t r = Read(source, length);
    if (r != kBufferOk) {
        // With lpData cleared, Play and Stop refuse the buffer until a later Load succeeds.
        m_Header.lpData = nullptr;
        m_Header.dwBufferLength = 0;
        return r;
    }
    m_Header.lpData = reinterpret_cast<char*>(GetData());
    m_Header.dwBufferLength = static_cast<win::DWORD>(length);
    m_Header.dwUser = user;
    return kBufferOk;
}

std::int16_t VQCWaveBuffer::Play(win::HWAVEOUT device) {
    if (m_Header.lpData == nullptr) return kBufferFailed;
    // A block that has been played must go through Load or Stop before it can be played again.
    if ((m_Header.dwFlags & win::WHDR_PREPARED) && (m_Header.dwFlags & win::WHDR_DONE)) return kBufferFailed;
    if (win::waveOutPrepareHeader(device, &m_Header, sizeof m_Header) != win::MMSYSERR_NOERROR ||
        win::waveOutWrite(device, &m_Header, sizeof m_Header) != win::MMSYSERR_NOERROR) {
        win::waveOutUnprepareHeader(device, &m_Header, sizeof m_Header);
        return kBufferFailed;
    }
    return kBufferOk;
}

std::int16_t VQCWaveBuffer::Stop(win::HWAVEOUT device) {
    if (m_Header.lpData == nullptr) return kBufferFailed;
    bool failed = false;
    // The device refuses to unprepare a block it still has queued, so Stop does not interrupt
    // playback but reports failure.
    if (m_Header.dwFlags & win::WHDR_PREPARED)
        failed = win::waveOutUnprepareHeader(device, &m_Header, sizeof m_Header) != win::MMSYSERR_NOERROR;
    m_Header.dwFlags &= ~win::WHDR_DONE;
    return failed ? kBufferFailed : kBufferOk;
}

std::int16_t VQCWaveBuffer::IsPlaying() const {
    return (m_Header.dwFlags & win::WHDR_PREPARED) && (m_Header.dwFlags & win::WHDR_DONE) == 0 ? 1 : 0;
}
