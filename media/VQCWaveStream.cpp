/*
 * Plays WAVE sounds from a file or a memory resource through a set of buffers on a wave-out
 * device. WaveStreamOpen parses the chunks and preloads the first buffers; WaveStreamPlay writes
 * them, and each completion passed to WaveStreamOnBufferDone refills and writes another until the
 * data runs out and the device is closed. The byte counts and prepared flags in the stream record
 * tie these steps together, while one flag shared by the streams stops refilling after a reset. A
 * replay takes WaveStreamRewind before WaveStreamPlay, and WaveStreamClose frees the record with
 * its buffers and file.
 */
#include "media/VQCWaveStream.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "foundation/VQCQuietErrors.h"
#include "media/VQCResourceData.h"
#include "media/VQLittleEndian.h"
#include "platform/core/MessageQueue.h"
#include "platform/files/Files.h"
#include "platform/files/GlobalMemory.h"

namespace {

// Becomes 1 when a stream resets its device, which returns the queued buffers as done. While it is
// 1, WaveStreamOnBufferDone reads and writes no further data; a successful WaveStreamPlay clears
// it.
std::int16_t g_ResetFlag = 0;

constexpr win::FOURCC kWave = win::mmioFOURCC('W', 'A', 'V', 'E');
constexpr win::FOURCC kFmt = win::mmioFOURCC('f', 'm', 't', ' ');
constexpr win::FOURCC kData = win::mmioFOURCC('d', 'a', 't', 'a');
constexpr win::FOURCC kFact = win::mmioFOURCC('f', 'a', 'c', 't');
constexpr std::uint32_t kMaxBufferSize = 0xFFFF;
constexpr std::uint32_t kPcmFormatBytes = 16;

void FreeBlock(void* pointer) {
    if (pointer == nullptr) return;
    // The handle is recovered from the locked pointer, so callers need to keep nothing but the
    // pointer.
    win::HGLOBAL block = win::GlobalHandle(pointer);
    win::GlobalUnlock(block);
    win::GlobalFree(block);
}

void* AllocBlock(win::UINT flags, std::size_t bytes) {
    win::HGLOBAL block = win::GlobalAlloc(flags, bytes);
    if (block == nullptr) return nullptr;
    void* p = win::GlobalLock(block);
    if (p == nullptr) win::GlobalFree(block);
    return p;
}

std::uint32_t BlockAlign(VQCWaveStream* s) { return s->Format()->nBlockAlign; }

void FreeBuffers(VQCWaveStream* s) {
    for (auto& buffer : s->m_Buffers) {
        FreeBlock(buffer);
        buffer = nullptr;
    }
}

// The stream record itself lives in a global block, so it goes last, after the buffers and the
// file it refers to.
void FreeRecord(VQCWaveStream* s) {
    if (s == nullptr) return;
    FreeBuffers(s);
    if (s->m_File != nullptr) win::mmioClose(s->m_File, 0);
    FreeBlock(s);
}

std::int16_t DeviceStatus(win::MMRESULT error) {
    switch (error) {
        case win::MMSYSERR_BADDEVICEID: return kWaveBadDevice;
        case win::MMSYSERR_ALLOCATED: return kWaveAllocated;
        case win::MMSYSERR_NODRIVER: return kWaveNoDriver;
        case win::MMSYSERR_NOTSUPPORTED: return kWaveNotSupported;
        // Other errors, an unsupported format among them, are reported as a missing format.
        default: return kWaveNoFormat;
    }
}

// The bytes of the buffers the device still holds.
std::uint32_t QueuedBytes(VQCWaveStream* s) {
    std::uint32_t queued = 0;
    for (int i = 0; i < kWaveBuffers; ++i)
        if (s->m_Prepared[i] != 0 && s->m_Buffers[i] != nullptr) queued += s->m_Buffers[i]->dwBufferLength;
    return queued;
}

// Whatever is left will not be played: the end test (bytes played >= data size) then fires
// once the queued buffers are done.
void EndFeeding(VQCWaveStream* s) {
    s->m_BytesLeft = 0;
    // With 35280 bytes played and two buffers of 17640 still queued, the size becomes 70560, which
    // is reached when the second one completes.
    s->m_DataSize = s->m_BytesPlayed + QueuedBytes(s);
}

// Closes the device once no buffer is prepared any more. The scan comes first because waveOutClose
// fails while buffers are queued; a failed close leaves device and state as they were.
void CompletionCheck(VQCWaveStream* s) {
    for (std::int16_t prepared : s->m_Prepared)
        if (prepared != 0) return;
    if (s->m_Device == nullptr) return;
    if (win::waveOutClose(s->m_Device) == win::MMSYSERR_NOERROR) {
        s->m_Device = nullptr;
        s->m_State = kWaveStateStopped;
    }
}

bool PrepareAndWrite(VQCWaveStream* s, int i) {
    win::WAVEHDR* h = s->m_Buffers[i];
    if (win::waveOutPrepareHeader(s->m_Device, h, sizeof(win::WAVEHDR)) != win::MMSYSERR_NOERROR) return false;
    s->m_Prepared[i] = 1;
    if (win::waveOutWrite(s->m_Device, h, sizeof(win::WAVEHDR)) != win::MMSYSERR_NOERROR) {
        // A header that was never queued gets no completion message, so nothing else would
        // unprepare it and CompletionCheck would wait for it.
        win::waveOutUnprepareHeader(s->m_Device, h, sizeof(win::WAVEHDR));
        s->m_Prepared[i] = 0;
        return false;
    }
    return true;
}

// Call this after waveOutReset: a header that is still in the device's queue cannot be unprepared.
void UnprepareAll(VQCWaveStream* s, int count) {
    for (int i = 0; i < count; ++i) {
        if (s->m_Prepared[i] == 0) continue;
        if (s->m_Buffers[i] != nullptr) win::waveOutUnprepareHeader(s->m_Device, s->m_Buffers[i], sizeof(win::WAVEHDR));
        s->m_Prepared[i] = 0;
    }
}

bool ReadExactly(VQCWaveStream* s, win::WAVEHDR* h, std::uint32_t length) {
    // An empty read succeeds even when the file is already closed.
    if (length == 0) return true;
    if (s->m_File == nullptr) return false;
    return win::mmioRead(s->m_File, h->lpData, static_cast<win::LONG>(length)) == static_cast<win::LONG>(length);
}

// A format the routines can work with: the fixed fields there and non-zero rates and block.
bool UsableFormat(const win::WAVEFORMATEX& f) {
    return f.nSamplesPerSec != 0 && f.nAvgBytesPerSec != 0 && f.nBlockAlign != 0;
}

// Reads the "fmt " chunk into a new record; 0 or the status of the failure.
std::int16_t ReadFormat(win::HMMIO file, const win::MMCKINFO& chunk, VQCWaveStream*& record) {
    if (chunk.cksize < kPcmFormatBytes) return kWaveCannotOpen;
    // A plain PCM chunk has 16 bytes, but WAVEFORMATEX has 18. The block always has room for the
    // whole structure, and its zero fill makes the missing cbSize 0.
    const std::uint32_t formatBytes = std::max<std::uint32_t>(chunk.cksize, sizeof(win::WAVEFORMATEX));
    const std::size_t size = sizeof(VQCWaveStream) + formatBytes;
    void* block = AllocBlock(win::GMEM_MOVEABLE | win::GMEM_ZEROINIT, size);
    if (block == nullptr) return kWaveNoMemory;
    // The format follows the record in the same block. The caller's pointer is set before the
    // reads that can fail, so that its failure path can free the record.
    record = new (block) VQCWaveStream{};
    record->m_RecordSize = static_cast<std::uint32_t>(size);
    auto* format = reinterpret_cast<char*>(record->Format());
    if (win::mmioRead(file, format, static_cast<win::LONG>(chunk.cksize)) != static_cast<win::LONG>(chunk.cksize))
        return kWaveCannotOpen;
    const win::WAVEFORMATEX& f = *record->Format();
    if (!UsableFormat(f)) return kWaveCannotOpen;
    // The extra bytes a compressed format announces must be there.
    if (f.wFormatTag != win::WAVE_FORMAT_PCM && sizeof(win::WAVEFORMATEX) + f.cbSize > formatBytes)
        return kWaveCannotOpen;
    return kWaveOk;
}

bool AllocateBuffers(VQCWaveStream* s) {
    for (int i = 0; i < kWaveBuffers; ++i) {
        if (s->m_Buffers[i] == nullptr) {
            void* block = AllocBlock(win::GMEM_MOVEABLE | win::GMEM_DDESHARE, sizeof(win::WAVEHDR) + s->m_BufferSize);
            if (block == nullptr) return false;
            s->m_Buffers[i] = new (block) win::WAVEHDR{};
            // The samples sit directly behind the header in one block, so freeing the header frees
            // both. If a later allocation fails, the buffers made so far stay in the record for
            // FreeRecord.
            s->m_Buffers[i]->lpData = reinterpret_cast<char*>(s->m_Buffers[i] + 1);
        }
        win::WAVEHDR* h = s->m_Buffers[i];
        h->dwBufferLength = s->m_BufferSize;
        h->dwFlags = 0;
        h->dwLoops = 0;
        s->m_Prepared[i] = 0;
    }
    return true;
}

// Reads the first five blocks. A final piece of no more than one block is dropped and taken
// off the data size, so that the end test still fires.
std::int16_t Preload(VQCWaveStream* s) {
    const std::uint32_t block = BlockAlign(s);
    bool done = s->m_BytesLeft == 0;
    for (int i = 0; i < kWavePreloaded; ++i) {
        win::WAVEHDR* h = s->m_Buffers[i];
        if (done) {
            // Length 0 marks a buffer that WaveStreamPlay must not write.
            h->dwBufferLength = 0;
            continue;
        }
        const std::uint32_t length = std::min(s->m_BufferSize, s->m_BytesLeft);
        h->dwBufferLength = length;
        if (!ReadExactly(s, h, length)) return kWaveCannotOpen;
        s->m_BytesLeft -= length;
        // With buffers of 17640 bytes, a block of 2 and 35282 bytes of data, the third read gets 2
        // bytes: they are dropped, the data size becomes 35280 and the third buffer stays empty.
        if (length <= block) {
            s->m_DataSize -= length;
            s->m_BytesLeft = 0;
            h->dwBufferLength = 0;
        }
        done = s->m_BytesLeft == 0;
    }
    return kWaveOk;
}

}  // namespace

// Gives 400 ms of sound, capped at 65535 bytes, rounded down to whole blocks and never less than
// one block; 0 for an unusable format. At 44100 Hz, 176400 bytes a second and a block of 4, that
// is 17640 samples or 70560 bytes, capped to 65535 and rounded to 65532.
std::uint32_t WaveStreamBufferSize(const win::WAVEFORMATEX& f) {
    if (!UsableFormat(f)) return 0;
    const std::uint64_t samples = 400ull * f.nSamplesPerSec / 1000;
    std::uint64_t bytes = samples * f.nAvgBytesPerSec / f.nSamplesPerSec;
    const std::uint64_t block = f.nBlockAlign;
    if (block > kMaxBufferSize) return 0;
    bytes = std::min<std::uint64_t>(bytes, kMaxBufferSize);
    bytes -= bytes % block;
    return static_cast<std::uint32_t>(std::max(bytes, block));
}

VQCWaveStream* WaveStreamOpen(const char* path, std::int16_t* status, std::int32_t, VQCWaveData* resource) {
    std::int16_t local = 0;
    std::int16_t& st = status != nullptr ? *status : local;
    // Set first, so that the early returns below already carry a failure status.
    st = kWaveCannotOpen;
    VQCQuietErrors quiet;

    win::MMIOINFO info{};
    win::HMMIO file = nullptr;
    if (resource != nullptr) {
        if (resource->GetData() == nullptr) return nullptr;
        // The memory file reads the resource bytes in place, so the resource must stay alive as
        // long as the stream keeps its file open.
        info.fccIOProc = win::FOURCC_MEM;
        info.cchBuffer = static_cast<win::LONG>(resource->GetSize());
        info.pchBuffer = const_cast<char*>(reinterpret_cast<const char*>(resource->GetData()));
        file = MmioOpen(nullptr, &info, 0);
    } else {
        if (path == nullptr) return nullptr;
        file = MmioOpen(path, nullptr, win::MMIO_ALLOCBUF | win::MMIO_READ);
    }
    if (file == nullptr) return nullptr;

    VQCWaveStream* s = nullptr;
    auto fail = [&](std::int16_t code) -> VQCWaveStream* {
        st = code;
        if (s != nullptr) {
            // The file is closed once, below; left in the record, it would be closed by FreeRecord
            // as well.
            s->m_File = nullptr;
            FreeRecord(s);
        }
        win::mmioClose(file, 0);
        return nullptr;
    };

    win::MMCKINFO riff{};
    riff.fccType = kWave;
    if (win::mmioDescend(file, &riff, nullptr, win::MMIO_FINDRIFF) != win::MMSYSERR_NOERROR)
        return fail(kWaveCannotOpen);

    std::uint32_t dataSize = 0;
    std::uint32_t dataOffset = 0;
    std::uint32_t sampleCount = 0;
    // Walks the chunks in whatever order they come. The first format is kept, and the data chunk
    // is only noted here, because the buffer size needed to read it depends on the format.
    for (;;) {
        win::MMCKINFO chunk{};
        if (win::mmioDescend(file, &chunk, &riff, 0) != win::MMSYSERR_NOERROR) break;
        if (chunk.ckid == kFmt && s == nullptr) {
            if (const std::int16_t code = ReadFormat(file, chunk, s); code != kWaveOk) return fail(code);
        } else if (chunk.ckid == kData && dataSize == 0) {
            dataSize = chunk.cksize;
            dataOffset = chunk.dwDataOffset;
        } else if (chunk.ckid == kFact && sampleCount == 0 && chunk.cksize >= 4) {
            std::uint8_t b[4] = {};
            if (win::mmioRead(file, reinterpret_cast<char*>(b), 4) != 4) return fail(kWaveCannotOpen);
            sampleCount = VQReadLe32(b);
        }
        if (win::mmioAscend(file, &chunk, 0) != win::MMSYSERR_NOERROR) break;
    }
    if (s == nullptr) return fail(kWaveNoFormat);
    win::WAVEFORMATEX& format = *s->Format();
    // PCM can do without a "fact" chunk, since its sample count follows from the size: 88200 bytes
    // at 44100 bytes a second and 22050 Hz make 44100 samples. The product is taken in 64 bits to
    // keep it from overflowing.
    if (sampleCount == 0) {
        if (format.wFormatTag != win::WAVE_FORMAT_PCM) return fail(kWaveCannotOpen);
        sampleCount = static_cast<std::uint32_t>(static_cast<std::uint64_t>(dataSize) * format.nSamplesPerSec /
                                                 format.nAvgBytesPerSec);
    }

    s->m_File = file;
    s->m_DataOffset = dataOffset;
    s->m_DataSize = dataSize;
    s->m_SampleCount = sampleCount;
    s->m_BytesLeft = dataSize;
    s->m_State = kWaveStateReady;

    win::MMCKINFO data{};
    // Steps back over the 8-byte chunk header so that descending again leaves the file at the
    // first data byte. An offset still at 0 means that no data chunk was found.
    if (dataOffset < 8 || win::mmioSeek(file, static_cast<win::LONG>(dataOffset - 8), SEEK_SET) !=
                              static_cast<win::LONG>(dataOffset - 8) ||
        win::mmioDescend(file, &data, nullptr, 0) != win::MMSYSERR_NOERROR)
        return fail(kWaveCannotOpen);

    s->m_BufferSize = WaveStreamBufferSize(format);
    if (s->m_BufferSize == 0) return fail(kWaveCannotOpen);
    if (!AllocateBuffers(s)) return fail(kWaveNoMemory);
    if (const std::int16_t code = Preload(s); code != kWaveOk) return fail(code);

    // Rewinding returns to this position and not to the start of the data, because the preloaded
    // buffers keep the beginning of the sound.
    s->m_ResumePosition = static_cast<std::uint32_t>(win::mmioSeek(file, 0, SEEK_CUR));
    s->m_BytesPreloaded = s->m_DataSize - s->m_BytesLeft;
    // A sound that fits into the preloaded buffers needs its file no longer.
    if (s->m_BytesLeft == 0) {
        win::mmioClose(file, 0);
        s->m_File = nullptr;
    }
    st = kWaveOk;
    return s;
}

// Starts the device on the preloaded buffers and returns 1, or 0 with the reason in the status. It
// restores neither m_BytesLeft nor the file position, which is why a replay needs WaveStreamRewind
// first.
std::int16_t WaveStreamPlay(VQCWaveStream* s, std::int32_t, std::int32_t, win::HWND window, std::int16_t* status) {
    std::int16_t local = 0;
    std::int16_t& st = status != nullptr ? *status : local;
    st = kWaveNoFormat;
    if (s == nullptr) return 0;
    VQCQuietErrors quiet;

    if (s->m_Device != nullptr) {
        win::waveOutReset(s->m_Device);
        // The order matters: the reset releases the queued buffers, their stale messages are
        // removed, and the headers are unprepared while the device is still open.
        g_ResetFlag = 1;
        WaveDrainCompletions();
        UnprepareAll(s, kWaveBuffers);
        win::waveOutClose(s->m_Device);
        s->m_Device = nullptr;
    }
    const auto callback = reinterpret_cast<win::DWORD_PTR>(window);
    win::MMRESULT r = win::waveOutOpen(&s->m_Device, win::WAVE_MAPPER, s->Format(), callback, 0, win::CALLBACK_WINDOW);
    // A driver that works synchronously is refused with WAVERR_SYNC unless the caller allows it,
    // hence the second try.
    if (r == win::WAVERR_SYNC)
        r = win::waveOutOpen(&s->m_Device, win::WAVE_MAPPER, s->Format(), callback, 0,
                             win::CALLBACK_WINDOW | win::WAVE_ALLOWSYNC);
    if (r != win::MMSYSERR_NOERROR) {
        s->m_Device = nullptr;
        st = DeviceStatus(r);
        return 0;
    }

    // Output is held until the preloaded buffers are queued, so that the sound does not begin
    // while they are still being written.
    win::waveOutPause(s->m_Device);
    const std::uint32_t block = BlockAlign(s);
    bool wrote = false;
    for (int i = 0; i < kWavePreloaded; ++i) {
        win::WAVEHDR* h = s->m_Buffers[i];
        if (h->dwBufferLength > block) {
            h->dwFlags = 0;
            if (!PrepareAndWrite(s, i)) {
                st = kWaveBufferFailed;
                win::waveOutReset(s->m_Device);
                g_ResetFlag = 1;
                UnprepareAll(s, kWavePreloaded);
                if (win::waveOutClose(s->m_Device) == win::MMSYSERR_NOERROR) s->m_Device = nullptr;
                return 0;
            }
            wrote = true;
        } else {
            s->m_BytesLeft = 0;
            s->m_DataSize -= h->dwBufferLength;
            h->dwBufferLength = 0;
        }
        // A buffer that is not full holds the end of the data, so nothing after it is worth
        // writing.
        if (h->dwBufferLength < s->m_BufferSize) break;
    }
    s->m_BytesPlayed = 0;
    win::waveOutRestart(s->m_Device);
    s->m_State = kWaveStatePlaying;
    // Left at 1, the flag would keep completions from refilling, and the sound would end after the
    // preloaded buffers.
    g_ResetFlag = 0;
    st = kWaveOk;
    // A sound without a whole block to play has ended already: no completion would end it.
    if (!wrote) CompletionCheck(s);
    return 1;
}

void WaveStreamOnBufferDone(VQCWaveStream* s, win::LPARAM header) {
    if (s == nullptr) return;
    const auto* done = reinterpret_cast<const win::WAVEHDR*>(header);
    // The completion is matched by header address; one that belongs to none of this stream's
    // buffers is ignored.
    int i = 0;
    while (i < kWaveBuffers && s->m_Buffers[i] != done) ++i;
    if (i == kWaveBuffers) return;
    // The prepared flag makes a buffer count once towards the bytes played, even if its completion
    // arrives again.
    if (s->m_Device != nullptr && s->m_Prepared[i] != 0) {
        win::waveOutUnprepareHeader(s->m_Device, s->m_Buffers[i], sizeof(win::WAVEHDR));
        s->m_BytesPlayed += s->m_Buffers[i]->dwBufferLength;
        s->m_Prepared[i] = 0;
    }
    if (g_ResetFlag == 0 && s->m_BytesLeft != 0 && s->m_Device != nullptr) {
        // Preloaded buffers are never refilled, since a replay needs their contents. With five of
        // them, completion of buffer 2 fills buffer 7, and completion of buffer 7 fills 7 again.
        const int j = i < kWavePreloaded ? i + kWavePreloaded : i;
        win::WAVEHDR* h = s->m_Buffers[j];
        const std::uint32_t length = std::min(s->m_BufferSize, s->m_BytesLeft);
        h->dwBufferLength = length;
        h->dwFlags = 0;
        h->dwLoops = 0;
        s->m_BytesLeft -= length;
        if (!ReadExactly(s, h, length)) {
            EndFeeding(s);
        } else if (length > BlockAlign(s)) {
            // A newly queued buffer will bring its own completion, so the end check is left to
            // that one.
            if (PrepareAndWrite(s, j)) return;
            EndFeeding(s);
        } else {
            // The final piece is no whole block: it is not played.
            s->m_BytesLeft = 0;
            s->m_DataSize -= length;
        }
    }
    CompletionCheck(s);
}

std::int16_t WaveStreamStop(VQCWaveStream* s) {
    if (s == nullptr) return 1;
    // A stream that is neither playing nor paused has nothing to stop and counts as success.
    if (s->m_State != kWaveStatePlaying && s->m_State != kWaveStatePaused) return 1;
    if (s->m_Device != nullptr) {
        win::waveOutReset(s->m_Device);
        // Set before the headers are unprepared, so a completion that still gets through cannot
        // queue new data.
        g_ResetFlag = 1;
    }
    WaveDrainCompletions();
    UnprepareAll(s, kWaveBuffers);
    // If closing fails, the handle stays in the record, and WaveStreamClose or the next
    // WaveStreamPlay tries again.
    if (s->m_Device != nullptr && win::waveOutClose(s->m_Device) == win::MMSYSERR_NOERROR) s->m_Device = nullptr;
    s->m_State = kWaveStateStopped;
    return 1;
}

std::int16_t WaveStreamPause(VQCWaveStream* s) {
    if (s == nullptr) return 1;
    // The device keeps its queue and position while paused, so WaveStreamResume goes on from the
    // same place.
    if (s->m_Device != nullptr) win::waveOutPause(s->m_Device);
    s->m_State = kWaveStatePaused;
    return 1;
}

std::int16_t WaveStreamResume(VQCWaveStream* s) {
    if (s == nullptr) return 1;
    if (s->m_Device != nullptr) win::waveOutRestart(s->m_Device);
    s->m_State = kWaveStatePlaying;
    return 1;
}

// Stops the stream and sets it back to the state after opening; a nonzero `keep` leaves it
// untouched and returns 1.
std::int16_t WaveStreamRewind(VQCWaveStream* s, std::int16_t keep) {
    if (s == nullptr) return 0;
    if (keep != 0) return 1;
    if (WaveStreamStop(s) == 0) return 0;
    if (s->m_File != nullptr &&
        win::mmioSeek(s->m_File, static_cast<win::LONG>(s->m_ResumePosition), SEEK_SET) !=
            static_cast<win::LONG>(s->m_ResumePosition))
        return 0;
    // With 220500 bytes of data and 88200 preloaded, 132300 are left to read. The comparison keeps
    // the unsigned difference from wrapping.
    s->m_BytesLeft = s->m_DataSize > s->m_BytesPreloaded ? s->m_DataSize - s->m_BytesPreloaded : 0;
    s->m_BytesPlayed = 0;
    s->m_State = kWaveStateReady;
    return 1;
}

std::int16_t WaveStreamClose(VQCWaveStream* s) {
    if (s == nullptr) return 1;
    WaveStreamStop(s);
    // WaveStreamStop passes over streams that are ready or stopped, so a device still open in one
    // of them is closed here, before the buffers it may use are freed.
    if (s->m_Device != nullptr) {
        win::waveOutReset(s->m_Device);
        UnprepareAll(s, kWaveBuffers);
        win::waveOutClose(s->m_Device);
        s->m_Device = nullptr;
    }
    FreeRecord(s);
    return 1;
}

std::uint32_t WaveStreamGetDataSize(const VQCWaveStream* s) { return s != nullptr ? s->m_DataSize : 0; }
std::uint32_t WaveStreamGetBytesPlayed(const VQCWaveStream* s) { return s != nullptr ? s->m_BytesPlayed : 0; }
std::int16_t WaveStreamIsPlaying(const VQCWaveStream* s) {
    return s != nullptr && s->m_State == kWaveStatePlaying ? 1 : 0;
}
std::uint32_t WaveStreamGetState(const VQCWaveStream* s) { return s != nullptr ? s->m_State : 0; }
std::int16_t WaveStreamResetPending() { return g_ResetFlag; }

std::int16_t WaveSetVolume(win::HWAVEOUT device, std::uint16_t left, std::uint16_t right) {
    // The left channel goes into the low word and the right one into the high word: 0x8000 and
    // 0xFFFF give 0xFFFF8000.
    const win::DWORD volume = static_cast<win::DWORD>(left) | (static_cast<win::DWORD>(right) << 16);
    return win::waveOutSetVolume(device, volume) == win::MMSYSERR_NOERROR ? 1 : 0;
}

namespace {
std::uint32_t MapperSupport(win::DWORD mask) {
    win::WAVEOUTCAPSA caps{};
    // The question goes to the wave mapper, not to a stream's open device; a failed query counts
    // as no support.
    if (win::waveOutGetDevCaps(win::WAVE_MAPPER, &caps, sizeof caps) != win::MMSYSERR_NOERROR) return 0;
    return caps.dwSupport & mask;
}
}  // namespace

std::uint32_t WaveCanSetVolume() { return MapperSupport(win::WAVECAPS_VOLUME); }
std::uint32_t WaveCanSetStereoVolume() { return MapperSupport(win::WAVECAPS_LRVOLUME); }

void WaveDrainCompletions() {
    win::MSG msg{};
    // A null window covers the calling thread's windows, and the range takes in the open and close
    // messages besides MM_WOM_DONE. Called after a reset, this keeps stale completions from
    // reaching a window procedure.
    while (win::PeekMessageA(&msg, nullptr, win::MM_WOM_OPEN, win::MM_WOM_DONE, win::PM_REMOVE) != 0) {
    }
}

win::HMMIO MmioOpen(const char* name, win::MMIOINFO* info, win::DWORD flags) {
    // The API takes a writable name, so the cast suits only flags that leave the name alone;
    // MMIO_PARSE, for one, writes the full path into it.
    return win::mmioOpen(const_cast<char*>(name), info, flags);
}
