/*
 * Checks the arguments of the waveOut calls and hands the work to the shared SoundMixer instance;
 * no state is kept here. An open runs the caller's format through WaveFormatInfo::Parse, so the
 * mixer is given the parsed copy and not the raw record. Later calls pass the device handle on and
 * return the mixer's answer. Where several arguments are bad, the order of the checks decides
 * which error the caller sees.
 */
#include "platform/sound/WaveOut.h"

#include <algorithm>
#include <cstring>

#include "platform/sound/SoundMixer.h"
#include "platform/sound/WaveFormat.h"

namespace win {
namespace {

sound::SoundMixer& Mixer() { return sound::SoundMixer::Instance(); }

// A larger headerSize is accepted, a smaller one is not, because the mixer is handed the header as
// a full WAVEHDR.
bool HeaderArgumentsOk(LPWAVEHDR header, UINT headerSize) {
    return header != nullptr && headerSize >= sizeof(WAVEHDR);
}

}  // namespace

UINT waveOutGetNumDevs() { return Mixer().OutputAvailable() ? 1 : 0; }

MMRESULT waveOutGetDevCapsA(UINT_PTR deviceId, LPWAVEOUTCAPSA caps, UINT capsSize) {
    if (!caps || capsSize == 0) return MMSYSERR_INVALPARAM;
    // Where UINT_PTR is 64 bits wide, WAVE_MAPPER widens to 0xFFFFFFFF while a sign-extended -1
    // has all 64 bits set, so both spellings are tested.
    const bool known = deviceId == 0 || deviceId == WAVE_MAPPER || deviceId == static_cast<UINT_PTR>(-1) ||
                       Mixer().IsDevice(reinterpret_cast<HWAVEOUT>(deviceId));
    if (!known) return MMSYSERR_BADDEVICEID;
    if (!Mixer().OutputAvailable()) return MMSYSERR_NODRIVER;
    WAVEOUTCAPSA result{};
    result.vDriverVersion = 0x0100;
    // At most 31 characters are copied into the zeroed record, so the name keeps its terminator.
    std::strncpy(result.szPname, "Wave Output", MAXPNAMELEN - 1);
    result.dwFormats = 0x0FFF;  // 11.025, 22.05 and 44.1 kHz, mono and stereo, 8 and 16 bits
    result.wChannels = 2;
    result.dwSupport = WAVECAPS_VOLUME | WAVECAPS_LRVOLUME;
    // A caller with a shorter record gets only its leading bytes; with a longer one, the bytes
    // past sizeof(result) stay untouched.
    std::memcpy(caps, &result, std::min<std::size_t>(capsSize, sizeof(result)));
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutOpen(LPHWAVEOUT handle, UINT deviceId, LPCWAVEFORMATEX format, DWORD_PTR callback,
                     DWORD_PTR instance, DWORD flags) {
    (void)instance;
    // A forced result comes before every other check, so it is returned even for a bad device id
    // or a mere format query.
    if (const MMRESULT forced = Mixer().TakeForcedOpenResult(); forced != MMSYSERR_NOERROR) return forced;
    if (!Mixer().OutputAvailable()) return MMSYSERR_NODRIVER;
    if (deviceId != 0 && deviceId != WAVE_MAPPER) return MMSYSERR_BADDEVICEID;
    const DWORD callbackType = flags & CALLBACK_TYPEMASK;
    if (callbackType != CALLBACK_NULL && callbackType != CALLBACK_WINDOW) return MMSYSERR_INVALFLAG;
    if (flags & ~(CALLBACK_TYPEMASK | WAVE_FORMAT_QUERY | WAVE_ALLOWSYNC)) return MMSYSERR_INVALFLAG;
    sound::WaveFormatInfo info;
    if (const MMRESULT parsed = sound::WaveFormatInfo::Parse(format, info); parsed != MMSYSERR_NOERROR) {
        return parsed;
    }
    // A query ends here, after the device, flag and format checks but before the handle is looked
    // at, so nothing is opened.
    if (flags & WAVE_FORMAT_QUERY) return MMSYSERR_NOERROR;
    if (!handle) return MMSYSERR_INVALPARAM;
    const HWND window = callbackType == CALLBACK_WINDOW ? reinterpret_cast<HWND>(callback) : nullptr;
    return Mixer().Open(info, window, handle);
}

MMRESULT waveOutClose(HWAVEOUT device) { return Mixer().Close(device); }

MMRESULT waveOutPrepareHeader(HWAVEOUT device, LPWAVEHDR header, UINT headerSize) {
    // With both arguments bad the handle's error wins: an unknown device gives
    // MMSYSERR_INVALHANDLE even when the header is null.
    if (!HeaderArgumentsOk(header, headerSize)) return Mixer().IsDevice(device) ? MMSYSERR_INVALPARAM : MMSYSERR_INVALHANDLE;
    return Mixer().Prepare(device, header);
}

MMRESULT waveOutUnprepareHeader(HWAVEOUT device, LPWAVEHDR header, UINT headerSize) {
    if (!HeaderArgumentsOk(header, headerSize)) return Mixer().IsDevice(device) ? MMSYSERR_INVALPARAM : MMSYSERR_INVALHANDLE;
    return Mixer().Unprepare(device, header);
}

MMRESULT waveOutWrite(HWAVEOUT device, LPWAVEHDR header, UINT headerSize) {
    if (!HeaderArgumentsOk(header, headerSize)) return Mixer().IsDevice(device) ? MMSYSERR_INVALPARAM : MMSYSERR_INVALHANDLE;
    return Mixer().Write(device, header);
}

MMRESULT waveOutPause(HWAVEOUT device) { return Mixer().Pause(device, true); }
MMRESULT waveOutRestart(HWAVEOUT device) { return Mixer().Pause(device, false); }
MMRESULT waveOutReset(HWAVEOUT device) { return Mixer().Reset(device); }
namespace {
// Matches the zero-extended 32-bit value, as a cast of WAVE_MAPPER to a handle yields it.
bool IsMapper(HWAVEOUT device) { return device == reinterpret_cast<HWAVEOUT>(static_cast<UINT_PTR>(WAVE_MAPPER)); }
}  // namespace

MMRESULT waveOutSetVolume(HWAVEOUT device, DWORD volume) {
    if (!IsMapper(device)) return Mixer().SetVolume(device, volume);
    Mixer().SetMapperVolume(volume);
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutGetVolume(HWAVEOUT device, DWORD* volume) {
    // The mapper counts as a valid handle here although it is no open device, so a null pointer
    // with it gives MMSYSERR_INVALPARAM.
    if (!volume) return Mixer().IsDevice(device) || IsMapper(device) ? MMSYSERR_INVALPARAM : MMSYSERR_INVALHANDLE;
    if (IsMapper(device)) {
        *volume = Mixer().GetMapperVolume();
        return MMSYSERR_NOERROR;
    }
    return Mixer().GetVolume(device, volume);
}

}  // namespace win
