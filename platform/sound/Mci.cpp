/*
 * Plays WAVE files through MCI commands on top of the wave-out calls. Opening reads the whole file
 * into a WaveDevice stored under a new id, and later commands look it up by that id. Play queues
 * the samples as a row of short buffers, and the position while playing is worked out from the
 * buffers marked done. Halt ends a play and keeps the position reached; stopping, seeking, closing
 * and starting a new play go through it.
 */
#include "platform/sound/Mci.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound/Mmio.h"
#include "platform/sound/SoundMixer.h"
#include "platform/sound/WaveFormat.h"

namespace win {
namespace {

// Playback goes to the device in pieces of about this length, so that the position moves.
constexpr DWORD kPieceMs = 100;

// The queued headers point into `data`, so it must not change or go away while `out` is open. Each
// header is allocated on its own, so its address holds when `pieces` grows.
struct WaveDevice {
    std::vector<std::uint8_t> format;  // WAVEFORMATEX and its extra bytes
    std::vector<std::uint8_t> data;
    // This and `blockAlign` are divisors, so they start at 1 and LoadWave keeps them at 1 or more.
    DWORD avgBytesPerSec = 1;
    DWORD blockAlign = 1;
    HWAVEOUT out = nullptr;
    std::vector<std::unique_ptr<WAVEHDR>> pieces;
    DWORD startMs = 0;     // where the current (or last) play began
    DWORD positionMs = 0;  // where a stopped device stands

    // The product is taken in 64 bits, as it passes 32 bits from about 4.3 million bytes of data.
    // The result is rounded down.
    DWORD LengthMs() const { return static_cast<DWORD>(static_cast<std::uint64_t>(data.size()) * 1000 / avgBytesPerSec); }
    DWORD ToBytes(DWORD ms) const {
        std::uint64_t bytes = static_cast<std::uint64_t>(ms) * avgBytesPerSec / 1000;
        // Cuts back to a whole block so that playback never starts inside a sample: 100 ms at
        // 22050 bytes per second is 2205 bytes, which becomes 2204 with blocks of 2.
        bytes -= bytes % blockAlign;
        return static_cast<DWORD>(std::min<std::uint64_t>(bytes, data.size()));
    }
    bool Playing() {
        if (out == nullptr) return false;
        sound::SoundMixer::Instance().CatchUp();
        // `out` stays open after the last buffer is done, so an open handle alone does not mean
        // that the device is playing.
        return std::any_of(pieces.begin(), pieces.end(), [](const auto& h) { return (h->dwFlags & WHDR_DONE) == 0; });
    }
    DWORD PlayedMs() {
        sound::SoundMixer::Instance().CatchUp();
        // Counts finished buffers only, so the position moves in steps: three done buffers of 2204
        // bytes at 22050 bytes per second add 299 ms to the start.
        std::uint64_t bytes = 0;
        for (const auto& h : pieces)
            if (h->dwFlags & WHDR_DONE) bytes += h->dwBufferLength;
        return startMs + static_cast<DWORD>(bytes * 1000 / avgBytesPerSec);
    }
    void Halt() {
        if (out == nullptr) return;
        // Must come before waveOutReset, which marks the waiting buffers done too and would make
        // the whole play look finished.
        positionMs = std::min(PlayedMs(), LengthMs());
        waveOutReset(out);
        // The headers are unprepared while the handle is still open, and freed only after it is
        // closed.
        for (auto& h : pieces) waveOutUnprepareHeader(out, h.get(), sizeof(WAVEHDR));
        waveOutClose(out);
        out = nullptr;
        pieces.clear();
    }
};

std::map<MCIDEVICEID, WaveDevice>& Devices() {
    // A map keeps its elements in place when others are added or erased, so the sample pointers of
    // a playing device stay valid.
    static std::map<MCIDEVICEID, WaveDevice> devices;
    return devices;
}
MCIDEVICEID g_NextId = 1;

bool SameText(const char* a, const char* b) {
    // Null matches nothing, not even another null.
    if (a == nullptr || b == nullptr) return false;
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
    // Equal only when both texts end together; "wave" against "waveaudio" compares the NUL with
    // "a".
    return *a == *b;
}

bool ReadChunk(HMMIO m, MMCKINFO& riff, FOURCC id, std::vector<std::uint8_t>& out) {
    // Goes back to just after the 4-byte form type before each search, so the two chunks may come
    // in either order.
    if (mmioSeek(m, static_cast<LONG>(riff.dwDataOffset + 4), SEEK_SET) < 0) return false;
    MMCKINFO chunk{};
    chunk.ckid = id;
    if (mmioDescend(m, &chunk, &riff, MMIO_FINDCHUNK) != MMSYSERR_NOERROR) return false;
    out.resize(chunk.cksize);
    return mmioRead(m, reinterpret_cast<HPSTR>(out.data()), static_cast<LONG>(chunk.cksize)) ==
           static_cast<LONG>(chunk.cksize);
}

MCIERROR LoadWave(const char* path, WaveDevice& d) {
    HMMIO m = mmioOpen(const_cast<LPSTR>(path), nullptr, MMIO_READ);
    if (m == nullptr) return MCIERR_FILE_NOT_FOUND;
    MMCKINFO riff{};
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    bool ok = mmioDescend(m, &riff, nullptr, MMIO_FINDRIFF) == MMSYSERR_NOERROR &&
              ReadChunk(m, riff, mmioFOURCC('f', 'm', 't', ' '), d.format) &&
              ReadChunk(m, riff, mmioFOURCC('d', 'a', 't', 'a'), d.data);
    mmioClose(m, 0);
    sound::WaveFormatInfo info;
    ok = ok && sound::WaveFormatInfo::Parse(d.format.data(), d.format.size(), info) == MMSYSERR_NOERROR;
    if (!ok) return MCIERR_INVALID_FILE;
    // A 16-byte format chunk has no `cbSize` field. Growing it fills that field with zero, so Play
    // can pass the bytes as a full WAVEFORMATEX.
    d.format.resize(std::max<std::size_t>(d.format.size(), sizeof(WAVEFORMATEX)));
    d.avgBytesPerSec = std::max<DWORD>(info.avgBytesPerSec, 1);
    d.blockAlign = std::max<DWORD>(info.blockAlign, 1);
    return 0;
}

MCIERROR Open(DWORD flags, DWORD_PTR param) {
    if (param == 0) return MCIERR_NULL_PARAMETER_BLOCK;
    auto* p = reinterpret_cast<MCI_OPEN_PARMSA*>(param);
    if (!(flags & MCI_OPEN_TYPE) || !SameText(p->lpstrDeviceType, "waveaudio")) return MCIERR_INVALID_DEVICE_NAME;
    if (!(flags & MCI_OPEN_ELEMENT) || p->lpstrElementName == nullptr) return MCIERR_UNSUPPORTED_FUNCTION;
    WaveDevice d;
    if (const MCIERROR e = LoadWave(p->lpstrElementName, d); e != 0) return e;
    // A number is used up only after the file has loaded, so a failed open leaves no gap.
    const MCIDEVICEID id = g_NextId++;
    Devices().emplace(id, std::move(d));
    p->wDeviceID = id;
    return 0;
}

MCIERROR Play(WaveDevice& d, DWORD flags, DWORD_PTR param) {
    if (flags & MCI_WAIT) return MCIERR_UNSUPPORTED_FUNCTION;
    const auto* p = reinterpret_cast<const MCI_PLAY_PARMS*>(param);
    // Stops any current play first, which also sets `positionMs`, so a play without MCI_FROM goes
    // on from there. A range error below therefore leaves the device stopped.
    d.Halt();
    const DWORD from = (flags & MCI_FROM) && p != nullptr ? p->dwFrom : d.positionMs;
    const DWORD to = (flags & MCI_TO) && p != nullptr ? p->dwTo : d.LengthMs();
    if (from > d.LengthMs() || to > d.LengthMs() || from > to) return MCIERR_OUTOFRANGE;
    if (waveOutOpen(&d.out, WAVE_MAPPER, reinterpret_cast<const WAVEFORMATEX*>(d.format.data()), 0, 0,
                    CALLBACK_NULL) != MMSYSERR_NOERROR) {
        d.out = nullptr;
        return MCIERR_WAVE_OUTPUTSINUSE;
    }
    d.startMs = from;
    // To the end means every byte, however short the last millisecond.
    const DWORD end = (flags & MCI_TO) ? d.ToBytes(to) : static_cast<DWORD>(d.data.size());
    // At least one block, since a step of 0 would keep the loop below from ending.
    const DWORD piece = std::max<DWORD>(d.ToBytes(kPieceMs), d.blockAlign);
    // The last buffer takes what is left: 5000 bytes in steps of 2204 give 2204, 2204 and 592.
    for (DWORD at = d.ToBytes(from); at < end; at += piece) {
        auto h = std::make_unique<WAVEHDR>();
        h->lpData = reinterpret_cast<LPSTR>(d.data.data() + at);
        h->dwBufferLength = std::min(piece, end - at);
        waveOutPrepareHeader(d.out, h.get(), sizeof(WAVEHDR));
        waveOutWrite(d.out, h.get(), sizeof(WAVEHDR));
        d.pieces.push_back(std::move(h));
    }
    // Status reports this once all buffers are done. A later Halt replaces it with the position
    // worked out from the bytes played.
    d.positionMs = to;
    return 0;
}

MCIERROR Status(WaveDevice& d, DWORD flags, DWORD_PTR param) {
    if (param == 0) return MCIERR_NULL_PARAMETER_BLOCK;
    auto* p = reinterpret_cast<MCI_STATUS_PARMS*>(param);
    if (!(flags & MCI_STATUS_ITEM)) return MCIERR_UNSUPPORTED_FUNCTION;
    const bool playing = d.Playing();
    switch (p->dwItem) {
        case MCI_STATUS_LENGTH: p->dwReturn = d.LengthMs(); return 0;
        case MCI_STATUS_POSITION: p->dwReturn = playing ? std::min(d.PlayedMs(), d.LengthMs()) : d.positionMs; return 0;
        case MCI_STATUS_MODE: p->dwReturn = playing ? MCI_MODE_PLAY : MCI_MODE_STOP; return 0;
        default: return MCIERR_UNSUPPORTED_FUNCTION;
    }
}

MCIERROR Seek(WaveDevice& d, DWORD flags, DWORD_PTR param) {
    // Playback stops even when the request is then refused; in that case the position stays where
    // the play was halted.
    d.Halt();
    if (flags & MCI_SEEK_TO_START) {
        d.positionMs = 0;
    } else if (flags & MCI_SEEK_TO_END) {
        d.positionMs = d.LengthMs();
    } else if ((flags & MCI_TO) && param != 0) {
        const DWORD to = reinterpret_cast<const MCI_SEEK_PARMS*>(param)->dwTo;
        if (to > d.LengthMs()) return MCIERR_OUTOFRANGE;
        d.positionMs = to;
    } else {
        return MCIERR_UNSUPPORTED_FUNCTION;
    }
    return 0;
}

void CloseAll() {
    // Every device is halted before the map is cleared, because clearing frees samples and headers
    // that may still be queued.
    for (auto& [id, d] : Devices()) d.Halt();
    Devices().clear();
}

}  // namespace

MCIERROR mciSendCommandA(MCIDEVICEID device, UINT message, DWORD_PTR flags, DWORD_PTR param) {
    const auto f = static_cast<DWORD>(flags);
    // Open and "close all" come before the lookup, since neither names an existing device.
    if (message == MCI_OPEN) return Open(f, param);
    if (message == MCI_CLOSE && device == MCI_ALL_DEVICE_ID) {
        CloseAll();
        return 0;
    }
    auto it = Devices().find(device);
    if (it == Devices().end()) return MCIERR_INVALID_DEVICE_ID;
    WaveDevice& d = it->second;
    switch (message) {
        case MCI_PLAY: return Play(d, f, param);
        case MCI_STOP: d.Halt(); return 0;
        case MCI_SEEK: return Seek(d, f, param);
        case MCI_STATUS: return Status(d, f, param);
        case MCI_CLOSE:
            d.Halt();
            Devices().erase(it);
            return 0;
        default: return MCIERR_UNRECOGNIZED_COMMAND;
    }
}

MCIERROR mciSendStringA(LPCSTR command, LPSTR returnString, UINT returnLength, HWND) {
    if (returnString != nullptr && returnLength > 0) returnString[0] = '\0';
    if (command == nullptr) return MCIERR_NULL_PARAMETER_BLOCK;
    // Lower-cases the command and folds runs of spaces, so "  Close   ALL " becomes "close all",
    // the one command accepted here.
    std::string words;
    for (const char* c = command; *c; ++c) {
        const char ch = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
        if (ch == ' ' && (words.empty() || words.back() == ' ')) continue;
        words += ch;
    }
    while (!words.empty() && words.back() == ' ') words.pop_back();
    if (words != "close all") return MCIERR_UNRECOGNIZED_COMMAND;
    CloseAll();
    return 0;
}

void sound::ResetMciDevices() {
    // The mixer has let the wave-out handles go already.
    Devices().clear();
    // Numbering starts over, so an id kept from before the reset may name a new device.
    g_NextId = 1;
}

BOOL mciGetErrorStringA(MCIERROR error, LPSTR text, UINT length) {
    static const std::map<MCIERROR, const char*> kTexts = {
        {MCIERR_INVALID_DEVICE_ID, "Invalid MCI device ID."},
        {MCIERR_UNRECOGNIZED_COMMAND, "The driver cannot recognize the command."},
        {MCIERR_INVALID_DEVICE_NAME, "The device is not open or is not known to MCI."},
        {MCIERR_OUT_OF_MEMORY, "Not enough memory available for this task."},
        {MCIERR_UNSUPPORTED_FUNCTION, "The MCI device does not support the command."},
        {MCIERR_FILE_NOT_FOUND, "Cannot find the file."},
        {MCIERR_OUTOFRANGE, "A parameter is out of range for the command."},
        {MCIERR_INVALID_FILE, "The file cannot be played on the MCI device."},
        {MCIERR_NULL_PARAMETER_BLOCK, "A null parameter block was passed to MCI."},
        {MCIERR_WAVE_OUTPUTSINUSE, "All wave devices that can play files in the current format are in use."},
    };
    const auto it = kTexts.find(error);
    // An unknown code gives an empty text and FALSE. Longer texts are cut to fit with their NUL,
    // and a null `text` still tells whether the code is known.
    if (text != nullptr && length > 0) {
        std::snprintf(text, length, "%s", it != kTexts.end() ? it->second : "");
    }
    return it != kTexts.end() ? TRUE : FALSE;
}

}  // namespace win
