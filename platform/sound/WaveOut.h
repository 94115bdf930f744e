// Wave-out devices: formats, buffer headers, device capabilities and the waveOut calls.
// Every open device feeds the one mixer (SoundMixer.h); completions reach the callback window
// as MM_WOM_OPEN / MM_WOM_DONE / MM_WOM_CLOSE through the queue's thread-safe entry, in the
// order the buffers were written, never as calls into program code from the audio thread.
#pragma once

#include <cstdint>

#include "platform/core/Messages.h"
#include "platform/core/WinTypes.h"

namespace win {

using MMRESULT = UINT;
using MMVERSION = UINT;
using LPHWAVEOUT = HWAVEOUT*;

constexpr MMRESULT MMSYSERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_ERROR = 1;
constexpr MMRESULT MMSYSERR_BADDEVICEID = 2;
constexpr MMRESULT MMSYSERR_NOTENABLED = 3;
constexpr MMRESULT MMSYSERR_ALLOCATED = 4;
constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;
constexpr MMRESULT MMSYSERR_NODRIVER = 6;
constexpr MMRESULT MMSYSERR_NOMEM = 7;
constexpr MMRESULT MMSYSERR_NOTSUPPORTED = 8;
constexpr MMRESULT MMSYSERR_INVALFLAG = 10;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
constexpr MMRESULT WAVERR_BADFORMAT = 32;
constexpr MMRESULT WAVERR_STILLPLAYING = 33;
constexpr MMRESULT WAVERR_UNPREPARED = 34;
constexpr MMRESULT WAVERR_SYNC = 35;

constexpr UINT WAVE_MAPPER = static_cast<UINT>(-1);

// waveOutOpen flags.
constexpr DWORD WAVE_FORMAT_QUERY = 0x0001;
constexpr DWORD WAVE_ALLOWSYNC = 0x0002;
constexpr DWORD CALLBACK_TYPEMASK = 0x00070000;
constexpr DWORD CALLBACK_NULL = 0x00000000;
constexpr DWORD CALLBACK_WINDOW = 0x00010000;

constexpr WORD WAVE_FORMAT_PCM = 1;
constexpr WORD WAVE_FORMAT_ADPCM = 2;

// The format records are byte-packed as in the files that carry them.
#pragma pack(push, 1)
struct WAVEFORMAT {
    WORD wFormatTag = 0;
    WORD nChannels = 0;
    DWORD nSamplesPerSec = 0;
    DWORD nAvgBytesPerSec = 0;
    WORD nBlockAlign = 0;
};

struct PCMWAVEFORMAT {
    WAVEFORMAT wf;
    WORD wBitsPerSample = 0;
};

// For PCM only the first 16 bytes are read; cbSize counts the extra bytes of other formats.
struct WAVEFORMATEX {
    WORD wFormatTag = 0;
    WORD nChannels = 0;
    DWORD nSamplesPerSec = 0;
    DWORD nAvgBytesPerSec = 0;
    WORD nBlockAlign = 0;
    WORD wBitsPerSample = 0;
    WORD cbSize = 0;
};

struct ADPCMCOEFSET {
    SHORT iCoef1 = 0;
    SHORT iCoef2 = 0;
};

// MS-ADPCM format with room for the seven standard coefficient pairs; a format may carry
// more pairs (wNumCoef), which follow in the same memory.
struct ADPCMWAVEFORMAT {
    WAVEFORMATEX wfx;
    WORD wSamplesPerBlock = 0;
    WORD wNumCoef = 0;
    ADPCMCOEFSET aCoef[7];
};
#pragma pack(pop)

static_assert(sizeof(WAVEFORMATEX) == 18);
static_assert(sizeof(ADPCMWAVEFORMAT) == 18 + 32);

using LPWAVEFORMATEX = WAVEFORMATEX*;
using LPCWAVEFORMATEX = const WAVEFORMATEX*;

// WAVEHDR flags.
constexpr DWORD WHDR_DONE = 0x00000001;
constexpr DWORD WHDR_PREPARED = 0x00000002;
constexpr DWORD WHDR_BEGINLOOP = 0x00000004;
constexpr DWORD WHDR_ENDLOOP = 0x00000008;
constexpr DWORD WHDR_INQUEUE = 0x00000010;

struct WAVEHDR {
    LPSTR lpData = nullptr;
    DWORD dwBufferLength = 0;
    DWORD dwBytesRecorded = 0;
    DWORD_PTR dwUser = 0;
    DWORD dwFlags = 0;
    DWORD dwLoops = 0;
    WAVEHDR* lpNext = nullptr;
    DWORD_PTR reserved = 0;
};
using LPWAVEHDR = WAVEHDR*;

constexpr int MAXPNAMELEN = 32;

// WAVEOUTCAPS dwSupport bits.
constexpr DWORD WAVECAPS_PITCH = 0x0001;
constexpr DWORD WAVECAPS_PLAYBACKRATE = 0x0002;
constexpr DWORD WAVECAPS_VOLUME = 0x0004;
constexpr DWORD WAVECAPS_LRVOLUME = 0x0008;
constexpr DWORD WAVECAPS_SYNC = 0x0010;
constexpr DWORD WAVECAPS_SAMPLEACCURATE = 0x0020;

// WAVEOUTCAPS dwFormats bits: rate (11.025, 22.05, 44.1 kHz), channels, sample size.
constexpr DWORD WAVE_FORMAT_1M08 = 0x00000001;
constexpr DWORD WAVE_FORMAT_1S08 = 0x00000002;
constexpr DWORD WAVE_FORMAT_1M16 = 0x00000004;
constexpr DWORD WAVE_FORMAT_1S16 = 0x00000008;
constexpr DWORD WAVE_FORMAT_2M08 = 0x00000010;
constexpr DWORD WAVE_FORMAT_2S08 = 0x00000020;
constexpr DWORD WAVE_FORMAT_2M16 = 0x00000040;
constexpr DWORD WAVE_FORMAT_2S16 = 0x00000080;
constexpr DWORD WAVE_FORMAT_4M08 = 0x00000100;
constexpr DWORD WAVE_FORMAT_4S08 = 0x00000200;
constexpr DWORD WAVE_FORMAT_4M16 = 0x00000400;
constexpr DWORD WAVE_FORMAT_4S16 = 0x00000800;

struct WAVEOUTCAPSA {
    WORD wMid = 0;
    WORD wPid = 0;
    MMVERSION vDriverVersion = 0;
    CHAR szPname[MAXPNAMELEN] = {};
    DWORD dwFormats = 0;
    WORD wChannels = 0;
    WORD wReserved1 = 0;
    DWORD dwSupport = 0;
};
using WAVEOUTCAPS = WAVEOUTCAPSA;
using LPWAVEOUTCAPSA = WAVEOUTCAPSA*;

// 1 while an output is available, else 0.
UINT waveOutGetNumDevs();

// deviceId: 0, WAVE_MAPPER, or an open device's handle.
MMRESULT waveOutGetDevCapsA(UINT_PTR deviceId, LPWAVEOUTCAPSA caps, UINT capsSize);
inline MMRESULT waveOutGetDevCaps(UINT_PTR deviceId, LPWAVEOUTCAPSA caps, UINT capsSize) {
    return waveOutGetDevCapsA(deviceId, caps, capsSize);
}

// Opens device 0 or WAVE_MAPPER for PCM (8/16-bit, mono/stereo, any rate) or MS-ADPCM. With
// WAVE_FORMAT_QUERY only checks the format (`handle` may then be null). CALLBACK_WINDOW: the
// window (dwCallback) receives MM_WOM_OPEN now, MM_WOM_DONE per finished buffer (wParam the
// device, lParam the header) and MM_WOM_CLOSE at close. dwInstance is not used by windows.
MMRESULT waveOutOpen(LPHWAVEOUT handle, UINT deviceId, LPCWAVEFORMATEX format, DWORD_PTR callback,
                     DWORD_PTR instance, DWORD flags);
// Refused with WAVERR_STILLPLAYING while buffers are queued.
MMRESULT waveOutClose(HWAVEOUT device);
MMRESULT waveOutPrepareHeader(HWAVEOUT device, LPWAVEHDR header, UINT headerSize);
// Refused with WAVERR_STILLPLAYING for a header that is still queued.
MMRESULT waveOutUnprepareHeader(HWAVEOUT device, LPWAVEHDR header, UINT headerSize);
// Queues a prepared header. The data is taken at once; the header belongs to the device until
// it is marked WHDR_DONE.
MMRESULT waveOutWrite(HWAVEOUT device, LPWAVEHDR header, UINT headerSize);
// Writes while paused queue silently until waveOutRestart.
MMRESULT waveOutPause(HWAVEOUT device);
MMRESULT waveOutRestart(HWAVEOUT device);
// Stops playback, marks every queued header done and posts MM_WOM_DONE for each, in order.
MMRESULT waveOutReset(HWAVEOUT device);
// Left volume in the low 16 bits, right in the high 16 bits (0xFFFF full). The handle
// (HWAVEOUT)WAVE_MAPPER names the mapper, whose volume scales every device's.
MMRESULT waveOutSetVolume(HWAVEOUT device, DWORD volume);
MMRESULT waveOutGetVolume(HWAVEOUT device, DWORD* volume);

}  // namespace win
