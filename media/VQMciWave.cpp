/*
 * Drives .wav playback by sending single MCI commands and keeping no state of its own. MciOpenWave
 * yields the device id that the play, stop, seek, query and close calls take. Those that act turn
 * MCI's zero for success into 1, while the queries go through Status and return its value or -1.
 */
#include "media/VQMciWave.h"

#include <algorithm>
#include <vector>

#include "foundation/VQCErrors.h"
#include "foundation/VQMessageIds.h"
#include "media/VQRiffChunks.h"
#include "platform/core/MessageQueue.h"

namespace {


// The seconds of sound a file holds, from its "fmt " and "data" chunks; 0 when unreadable.
std::uint32_t SoundSeconds(const char* path) {
    // Every path after a successful open must reach the mmioClose below, so failures only leave
    // `seconds` at 0.
    win::HMMIO file = RiffOpenRead(path);
    if (file == nullptr) return 0;
    std::uint32_t seconds = 0;
    std::vector<std::uint8_t> format;
    win::MMCKINFO riff{};
    riff.fccType = win::mmioFOURCC('W', 'A', 'V', 'E');
    // The byte rate sits at offsets 8 to 11 of the format, hence the minimum of 12 bytes.
    if (win::mmioDescend(file, &riff, nullptr, win::MMIO_FINDRIFF) == win::MMSYSERR_NOERROR &&
        RiffReadChunk(file, win::mmioFOURCC('f', 'm', 't', ' '), &riff, format) && format.size() >= 12) {
        // The top byte is widened first, because shifting a value of 128 or more by 24 would not
        // fit a signed int.
        const std::uint32_t avg = format[8] | (format[9] << 8) | (format[10] << 16) |
                                  (static_cast<std::uint32_t>(format[11]) << 24);
        win::MMCKINFO data{};
        // Whole seconds, rounded down: 100000 bytes at 22050 a second give 4, and MciOpenWave then
        // asks for 5.
        if (avg != 0 && RiffFindChunk(file, win::mmioFOURCC('d', 'a', 't', 'a'), &riff, data))
            seconds = data.cksize / avg;
    }
    win::mmioClose(file, 0);
    return seconds;
}

// Asks for one status item; -1 marks a failed command, so callers need no second result.
std::int32_t Status(win::MCIDEVICEID id, win::DWORD item) {
    win::MCI_STATUS_PARMS p{};
    p.dwItem = item;
    if (win::mciSendCommandA(id, win::MCI_STATUS, win::MCI_STATUS_ITEM, reinterpret_cast<win::DWORD_PTR>(&p)) != 0)
        return -1;
    return static_cast<std::int32_t>(p.dwReturn);
}

}  // namespace

win::MCIDEVICEID MciOpenWave(const char* path, std::int16_t* status, std::int16_t buffer) {
    std::int16_t local = 0;
    // A null `status` is redirected to a local, so the code below can write it unconditionally.
    std::int16_t& st = status != nullptr ? *status : local;
    st = 0;
    win::MCI_WAVE_OPEN_PARMSA p{};
    p.lpstrDeviceType = "WaveAudio";
    p.lpstrElementName = path;
    win::DWORD flags = win::MCI_OPEN_TYPE | win::MCI_OPEN_ELEMENT | win::MCI_WAIT;
    if (buffer != 0) {
        p.dwBufferSeconds = std::max<std::uint32_t>(SoundSeconds(path) + 1, 2);
        flags |= win::MCI_WAVE_OPEN_BUFFER;
    }
    const win::MCIERROR e = win::mciSendCommandA(0, win::MCI_OPEN, flags, reinterpret_cast<win::DWORD_PTR>(&p));
    if (e == 0) return p.wDeviceID;
    // A missing file gets its own status and no error report; the caller decides what to do.
    if (e == win::MCIERR_FILE_NOT_FOUND) {
        st = kMciFileMissing;
        return 0;
    }
    char text[128] = {};
    win::mciGetErrorStringA(e, text, sizeof text);
    OhNoItsAnError(kMsgMciError, path != nullptr ? path : "", text);
    st = kMciFailed;
    return 0;
}

// Sent without MCI_WAIT, so it returns while the sound is still playing.
std::int16_t MciPlay(win::MCIDEVICEID id, std::int32_t from, std::int32_t to) {
    win::MCI_PLAY_PARMS p{};
    win::DWORD flags = 0;
    // MCI reads dwFrom and dwTo only when their flags are set, so -1 leaves the field out.
    if (from != -1) {
        p.dwFrom = static_cast<win::DWORD>(from);
        flags |= win::MCI_FROM;
    }
    if (to != -1) {
        p.dwTo = static_cast<win::DWORD>(to);
        flags |= win::MCI_TO;
    }
    const win::MCIERROR e = win::mciSendCommandA(id, win::MCI_PLAY, flags, reinterpret_cast<win::DWORD_PTR>(&p));
    win::MSG msg{};
    while (win::PeekMessageA(&msg, nullptr, win::MM_WOM_OPEN, win::MM_WOM_DONE, win::PM_REMOVE) != 0)
        win::DispatchMessageA(&msg);
    return e == 0 ? 1 : 0;
}

std::int16_t MciStop(win::MCIDEVICEID id) { return win::mciSendCommandA(id, win::MCI_STOP, win::MCI_WAIT, 0) == 0 ? 1 : 0; }

// The result of the stop is ignored; only the close decides the return value.
std::int16_t MciClose(win::MCIDEVICEID id) {
    MciStop(id);
    return win::mciSendCommandA(id, win::MCI_CLOSE, win::MCI_WAIT, 0) == 0 ? 1 : 0;
}

std::int32_t MciLength(win::MCIDEVICEID id) { return Status(id, win::MCI_STATUS_LENGTH); }
std::int32_t MciPosition(win::MCIDEVICEID id) { return Status(id, win::MCI_STATUS_POSITION); }
std::int16_t MciIsPlaying(win::MCIDEVICEID id) {
    // A failed query gives -1, which is not the play mode, so it counts as not playing.
    return Status(id, win::MCI_STATUS_MODE) == static_cast<std::int32_t>(win::MCI_MODE_PLAY) ? 1 : 0;
}

std::int16_t MciSeek(win::MCIDEVICEID id, std::int32_t position) {
    win::MCI_SEEK_PARMS p{};
    win::DWORD flags = win::MCI_WAIT;
    if (position == -1) {
        flags |= win::MCI_SEEK_TO_START;
    } else {
        p.dwTo = static_cast<win::DWORD>(position);
        flags |= win::MCI_TO;
    }
    return win::mciSendCommandA(id, win::MCI_SEEK, flags, reinterpret_cast<win::DWORD_PTR>(&p)) == 0 ? 1 : 0;
}

// Reaches each MCI device this application has open, not only those from MciOpenWave.
std::int16_t MciCloseAll() { return win::mciSendStringA("close all", nullptr, 0, nullptr) == 0 ? 1 : 0; }
