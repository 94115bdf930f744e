/*
 * Builds an animation record from one stream read strictly forward, then decodes one frame ahead
 * of the one on screen. ReadFrame serves PICS_Open, PICS_Play and PICS_Advance: it hands the sound
 * bytes to the queue and the image to the cell. The counts of frames read and drawn decide when to
 * read, draw and end, while m_State limits when PICS_Advance, PICS_Stop and ResumePICS act.
 * PICS_Play has to come before PICS_Advance, and PICS_Close releases the record.
 */
#include "media/VQPics.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "foundation/VQCDataSource.h"
#include "media/VQCImageBuffer.h"
#include "media/VQCWaveQueue.h"
#include "media/VQLittleEndian.h"
#include "media/VQMediaHooks.h"
#include "platform/core/Window.h"
#include "platform/files/GlobalMemory.h"
#include "platform/gdi/Gdi.h"
#include "platform/sound/WaveOut.h"

namespace {


// Setting bit 0x20 folds the letters to lower case, so ".ANI" and ".Ani" match too.
bool EndsWithAni(const char* name) {
    const std::size_t n = std::strlen(name);
    if (n < 4) return false;
    const char* e = name + n - 4;
    return e[0] == '.' && (e[1] | 0x20) == 'a' && (e[2] | 0x20) == 'n' && (e[3] | 0x20) == 'i';
}

// Maps the sound queue's codes to those of the animation; a code not listed becomes kPicsFailed.
std::int16_t QueueStatus(std::int16_t r) {
    switch (r) {
        case kBufferOk: return kPicsOk;
        case kBufferShortRead: return kPicsShortRead;
        case kBufferNoMemory: return kPicsNoMemory;
        default: return kPicsFailed;
    }
}

// Reads the format record: n, then n bytes holding a WAVEFORMATEX and its extra bytes.
std::int16_t ReadFormat(PICS& pics) {
    std::uint8_t nBytes[4];
    if (pics.m_Stream->Read(nBytes, 4) == 0) return kPicsShortRead;
    const std::uint32_t n = VQReadLe32(nBytes);
    // A PCM format may stop after its 16 fixed bytes (no cbSize); anything shorter is not one.
    if (n < 16 || n > kPicsMaxFormatBytes) return kPicsShortRead;
    // Zero-filled and at least a full WAVEFORMATEX, so a 16-byte PCM record reads back with cbSize
    // 0. The handle belongs to the record at once, and the destructor frees it on each failure
    // below.
    pics.m_Format = win::GlobalAlloc(win::GMEM_MOVEABLE | win::GMEM_ZEROINIT,
                                     std::max<std::size_t>(n, sizeof(win::WAVEFORMATEX)));
    if (pics.m_Format == nullptr) return kPicsNoMemory;
    auto* bytes = static_cast<std::uint8_t*>(win::GlobalLock(pics.m_Format));
    if (bytes == nullptr) return kPicsNoMemory;
    std::int16_t status = kPicsOk;
    if (pics.m_Stream->Read(bytes, static_cast<std::int32_t>(n)) == 0) {
        status = kPicsShortRead;
    } else {
        const auto* format = reinterpret_cast<const win::WAVEFORMATEX*>(bytes);
        // The extra bytes that cbSize announces must lie within the record: n = 20 with cbSize 4
        // would need 22 and is refused.
        if (n >= sizeof(win::WAVEFORMATEX) && sizeof(win::WAVEFORMATEX) + format->cbSize > n)
            status = kPicsShortRead;
        else if (win::waveOutOpen(nullptr, win::WAVE_MAPPER, format, 0, 0, win::WAVE_FORMAT_QUERY) !=
                 win::MMSYSERR_NOERROR)
            status = kPicsDeviceRefused;
    }
    win::GlobalUnlock(pics.m_Format);
    return status;
}

// Puts the lead-in sound into the queue before any frame is read. It must consume exactly
// `records` records, because the first frame record follows them directly in the stream.
std::int16_t ReadLeadIn(PICS& pics, std::uint32_t records) {
    for (std::uint32_t i = 0; i < records; ++i) {
        std::uint8_t raw[VQAniFrameHeader::kBytes];
        if (pics.m_Stream->Read(raw, sizeof raw) == 0) return kPicsShortRead;
        const VQAniFrameHeader h = VQAniFrameHeader::Parse(raw);
        // A record without sound is only its header, so the next one follows at once.
        if (h.soundBytes == 0) continue;
        // The clamp keeps the signed length positive; 0x80000000 would otherwise turn negative.
        if (pics.pSoundQueue->Load(pics.m_Stream.get(), static_cast<std::int32_t>(std::min<std::uint32_t>(
                                                            h.soundBytes, 0x7FFFFFFF))) != kBufferOk)
            return kPicsShortRead;
    }
    return kPicsOk;
}

// Bits per pixel over all planes: 1 plane of 24 bits gives 24, 4 planes of 1 bit give 4. Without a
// device context it is 0.
std::int32_t ScreenDepth(win::HWND window) {
    win::HDC dc = win::GetDC(window);
    if (dc == nullptr) return 0;
    const int depth = win::GetDeviceCaps(dc, win::PLANES) * win::GetDeviceCaps(dc, win::BITSPIXEL);
    win::ReleaseDC(window, dc);
    return depth;
}

}  // namespace

// Defined here, where the types held by the unique_ptr members are complete; the header only
// declares them.
PICS::PICS() = default;

PICS::~PICS() {
    // The queue goes first: its device may still own buffers.
    pSoundQueue.reset();
    if (m_Format != nullptr) win::GlobalFree(m_Format);
}

PICS* PICS_Open(const char* name, win::HWND window, win::HPALETTE palette, std::int16_t* status, std::int16_t preload,
                std::int16_t kind, std::int32_t x, std::int32_t y) {
    std::int16_t local = 0;
    std::int16_t& st = status != nullptr ? *status : local;
    if (name == nullptr) {
        st = kPicsCannotOpen;
        return nullptr;
    }
    std::int32_t sourceKind = VQCDataSource::kResource;
    if (kind != kPicsFromResource) {
        if (!EndsWithAni(name)) {
            st = kPicsNotAni;
            return nullptr;
        }
        const auto& hooks = VQGetMediaHooks();
        // The hook is tested before it is called, since calling an empty std::function throws.
        // Without a hook the file is used.
        const bool archive = hooks.AnimationsFromArchive && hooks.AnimationsFromArchive();
        sourceKind = archive ? VQCDataSource::kArchive : VQCDataSource::kFile;
    }
    auto stream = std::unique_ptr<VQCDataSource>(new (std::nothrow) VQCDataSource(name, sourceKind));
    std::uint8_t header[10];
    if (!stream || stream->IsOpen() == 0 || stream->Read(header, sizeof header) == 0) {
        st = kPicsCannotOpen;
        return nullptr;
    }
    if (VQReadLe16(header) != 1) {
        st = kPicsBadVersion;
        return nullptr;
    }
    // Held by a unique_ptr until the end, so each early return frees whatever has been built so
    // far.
    auto pics = std::unique_ptr<PICS>(new (std::nothrow) PICS);
    if (!pics) {
        st = kPicsNoMemory;
        return nullptr;
    }
    pics->m_Stream = std::move(stream);
    pics->m_FrameCount = VQReadLe32(header + 2);
    pics->m_LeadInFactor = VQReadLe16(header + 6);
    // The lead-in count is a 16-bit product (computed unsigned: 65535 x 65535 overflows an int).
    const auto leadIn = static_cast<std::uint16_t>(static_cast<std::uint32_t>(VQReadLe16(header + 6)) *
                                                   static_cast<std::uint32_t>(VQReadLe16(header + 8)));
    pics->m_Window = window;
    pics->m_Palette = palette;
    pics->m_Preload = preload;
    pics->m_Cell.reset(new (std::nothrow) VQCImageBuffer(window, palette));
    if (!pics->m_Cell) {
        st = kPicsNoMemory;
        return nullptr;
    }
    // The order is fixed by the stream: format, then lead-in, then the first frame.
    if (const std::int16_t r = ReadFormat(*pics); r != kPicsOk) {
        st = r;
        return nullptr;
    }
    pics->pSoundQueue.reset(new (std::nothrow) VQCWaveQueue(leadIn + 2u));
    if (!pics->pSoundQueue) {
        st = kPicsNoMemory;
        return nullptr;
    }
    if (const std::int16_t r = ReadLeadIn(*pics, leadIn); r != kPicsOk) {
        st = r;
        return nullptr;
    }
    pics->m_ScreenDepth = ScreenDepth(window);
    if (preload != 0) {
        // There is no surface or stage yet, so the frame is only decoded. Counting it as read
        // keeps PICS_Play from reading a first frame again.
        if (const std::int16_t r = ReadFrame(pics.get(), nullptr, 1, x, y); r != kPicsOk) {
            st = r;
            return nullptr;
        }
        ++pics->m_FramesRead;
    }
    st = kPicsOk;
    return pics.release();
}

// Reads one frame record at the current stream position. It does not count the frame; the callers
// raise m_FramesRead.
std::int16_t ReadFrame(PICS* pics, VQCPort* surface, std::int16_t first, std::int32_t x, std::int32_t y) {
    if (pics == nullptr) return kPicsFailed;
    std::uint8_t raw[VQAniFrameHeader::kBytes];
    if (pics->m_Stream->Read(raw, sizeof raw) == 0) return kPicsShortRead;
    const VQAniFrameHeader h = VQAniFrameHeader::Parse(raw);
    if (h.type != 1) return kPicsBadChunk;
    // The sound bytes lie before the image, so they must be taken from the stream first.
    if (h.soundBytes != 0) {
        const std::int16_t r = pics->pSoundQueue->Load(
            pics->m_Stream.get(), static_cast<std::int32_t>(std::min<std::uint32_t>(h.soundBytes, 0x7FFFFFFF)));
        if (r != kBufferOk) return QueueStatus(r);
    }
    if (first != 0) return pics->m_Cell->FirstWrite(pics->m_Stream.get(), h, surface, pics->m_Stage, x, y);
    return pics->m_Cell->Write(pics->m_Stream.get(), h, surface, pics->m_Stage, x, y, pics->m_Transparent);
}

std::int16_t PICS_Play(PICS* pics, VQCPort* surface, VQCAniStage* stage, std::int32_t, std::int16_t transparent,
                       std::int16_t noStage, std::int32_t x, std::int32_t y) {
    if (pics == nullptr) return kPicsFailed;
    // Both are kept in the record because the later reads from PICS_Advance use them as well.
    pics->m_Transparent = transparent;
    pics->m_Stage = noStage != 0 ? nullptr : stage;
    if (pics->m_FramesRead == 0 && pics->m_Preload == 0) {
        if (ReadFrame(pics, surface, 1, x, y) != kPicsOk) return kPicsFailed;
        ++pics->m_FramesRead;
    }
    // FirstDraw runs once for each record; a later PICS_Play takes the plain Draw.
    if (pics->m_FirstFramePending != 0) {
        pics->m_Cell->FirstDraw(surface, stage, transparent);
        pics->m_FirstFramePending = 0;
    } else {
        pics->m_Cell->Draw(surface);
    }
    ++pics->m_FramesDrawn;
    if (const std::int16_t r = pics->pSoundQueue->Start(pics->m_Window, pics->m_Format); r != kBufferOk) return r;
    pics->m_State = kPicsPlaying;
    // A one-frame animation has nothing more to read and ends through PICS_Advance.
    if (pics->m_FramesRead >= pics->m_FrameCount) return kPicsOk;
    const std::int16_t r = ReadFrame(pics, surface, 0, x, y);
    ++pics->m_FramesRead;
    return r;
}

// With 3 frames, PICS_Play draws 1 and reads 2, the first call here draws 2 and reads 3, and the
// second draws 3. A call that then finds the queue idle and empty ends the animation.
std::int16_t PICS_Advance(PICS* pics, VQCPort* surface, std::int32_t x, std::int32_t y) {
    if (pics == nullptr) return kPicsFailed;
    // A completion that arrives after a stop is accepted without drawing or reading.
    if (pics->m_State != kPicsPlaying) return kPicsOk;
    if (pics->m_FramesDrawn < pics->m_FrameCount) {
        pics->m_Cell->Draw(surface);
        ++pics->m_FramesDrawn;
    }
    // The end: every record read and the device idle. A block still waiting (the last one
    // when there is no lead-in) is written first, so that it is heard.
    if (pics->m_FramesRead >= pics->m_FrameCount && pics->pSoundQueue->IsPlaying() == 0 &&
        pics->pSoundQueue->HasPending() == 0) {
        PICS_Stop(pics);
        return kPicsOk;
    }
    pics->pSoundQueue->Dump();
    const std::int16_t played = pics->pSoundQueue->Play();
    if (pics->m_FramesRead >= pics->m_FrameCount) {
        // A last block the device refused would leave nothing to bring the end.
        if (played != kBufferOk && pics->pSoundQueue->IsPlaying() == 0) PICS_Stop(pics);
        return kPicsOk;
    }
    if (played != kBufferOk) return played;
    const std::int16_t r = ReadFrame(pics, surface, 0, x, y);
    ++pics->m_FramesRead;
    // Nothing left on the device (a resumed animation without lead-in blocks had its only
    // waiting block written at the resume): write the block just read, or no completion would
    // ever come again.
    if (r == kPicsOk && pics->pSoundQueue->IsPlaying() == 0) pics->pSoundQueue->Play();
    return r;
}

std::int16_t PICS_Stop(PICS* pics) {
    if (pics == nullptr) return kPicsFailed;
    if (pics->m_State != kPicsPlaying) return kPicsWrongState;
    const std::int16_t clean = pics->pSoundQueue->Stop();
    // Frames read decide, not frames drawn: 2 of 3 read leaves it stopped and resumable, 3 of 3
    // makes it done.
    pics->m_State = pics->m_FramesRead < pics->m_FrameCount ? kPicsStopped : kPicsDone;
    return clean != 0 ? kPicsOk : kPicsFailed;
}

// Restarts only the sound; the next completion passed to PICS_Advance brings the next frame. A
// done animation is refused.
std::int16_t ResumePICS(PICS* pics) {
    if (pics == nullptr) return kPicsFailed;
    if (pics->m_State != kPicsStopped) return kPicsWrongState;
    if (pics->pSoundQueue->Start(pics->m_Window, pics->m_Format) != kBufferOk) return kPicsFailed;
    pics->m_State = kPicsPlaying;
    return kPicsOk;
}

// Stops the queue whatever the state, then frees the record, so the pointer must not be used
// afterwards.
std::int16_t PICS_Close(PICS* pics) {
    if (pics == nullptr) return kPicsOk;
    pics->pSoundQueue->Stop();
    delete pics;
    return kPicsOk;
}

std::uint32_t PICS_GetFrameCount(const PICS* pics) { return pics != nullptr ? pics->m_FrameCount : 0; }
std::uint32_t PICS_GetFramesDrawn(const PICS* pics) { return pics != nullptr ? pics->m_FramesDrawn : 0; }
// 0 is none of the record states, so it tells a null record apart.
std::uint32_t PICS_GetState(const PICS* pics) { return pics != nullptr ? pics->m_State : 0; }
