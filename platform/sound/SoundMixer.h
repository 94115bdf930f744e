// The mixer behind every wave-out device: it owns the open devices, consumes their buffers at
// each format's rate, mixes them (volume per device, conversion to the output's rate and
// channels, 16-bit) and reports finished buffers in write order.
//
// The host is started with StartAudio(MixerFormat()) when the first device is used (a host
// that refuses has no wave-out device). Then one of two ways of running:
//  - a real-time host (Host::PullsAudioInRealTime) calls MixerPull from its audio thread;
//  - otherwise (headless) the mixer is a deadline source of the queue and consumes data on the
//    virtual clock: completions are posted at the virtual times the data takes to play, and
//    the mixed output is kept (CapturedAudio, WriteCapturedWav).
// Lock order: the mixer's lock, then the queue's thread-safe entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Deadlines.h"
#include "platform/core/Host.h"
#include "platform/sound/WaveOutDevice.h"

namespace win::sound {

// Fills `frames` interleaved frames of MixerFormat() and consumes that much of every playing
// device. Thread-safe; the real-time host's audio callback calls it. Returns `frames`.
std::size_t MixerPull(std::int16_t* out, std::size_t frames);

// The output format (22050 Hz stereo unless set). Setting it is refused while a device is
// open or a real-time output runs, and for channels other than 1 and 2 or a rate out of range.
AudioSpec MixerFormat();
bool SetMixerFormat(const AudioSpec& spec);

// Mixed output kept on the virtual clock (interleaved MixerFormat() samples), at most
// `maxFrames` frames; later output is dropped.
std::vector<std::int16_t> CapturedAudio();
void ClearCapturedAudio();
void SetCaptureLimit(std::size_t maxFrames);
// Writes the captured output as a 16-bit PCM .wav file (a host path). False on failure.
bool WriteCapturedWav(const std::string& path);

// Closes every device without messages, stops a real-time output and clears the capture, the
// forced results and the poster: the state of a fresh process.
void ResetSound();

// Tests: answer the next waveOutOpen calls (queries included) with these results in turn;
// MMSYSERR_NOERROR lets that call proceed normally.
void ForceWaveOutOpenResults(std::vector<MMRESULT> results);

// Tests: where completion messages go (default: the queue's thread-safe entry). Called under
// the mixer's lock; it must not call back into the sound layer.
using CompletionPoster = std::function<void(HWND, UINT, WPARAM, LPARAM)>;
void SetCompletionPoster(CompletionPoster poster);

class SoundMixer final : public DeadlineSource {
public:
    static SoundMixer& Instance();

    static constexpr std::size_t kMaxDevices = 32;
    static constexpr std::size_t kDefaultCaptureFrames = 22050 * 60 * 10;

    // DeadlineSource (virtual clock only): the time the next queued buffer finishes.
    std::optional<std::uint32_t> NextDeadline(std::uint32_t now) override;
    void Advance(std::uint32_t now) override;

    // The device calls behind the waveOut functions (already checked for null arguments).
    bool OutputAvailable();
    MMRESULT TakeForcedOpenResult();
    MMRESULT Open(const WaveFormatInfo& format, HWND window, HWAVEOUT* handle);
    MMRESULT Close(HWAVEOUT device);
    MMRESULT Prepare(HWAVEOUT device, WAVEHDR* header);
    MMRESULT Unprepare(HWAVEOUT device, WAVEHDR* header);
    MMRESULT Write(HWAVEOUT device, WAVEHDR* header);
    MMRESULT Pause(HWAVEOUT device, bool pause);
    MMRESULT Reset(HWAVEOUT device);
    MMRESULT SetVolume(HWAVEOUT device, DWORD volume);
    MMRESULT GetVolume(HWAVEOUT device, DWORD* volume);
    // The volume of the wave mapper: it scales every device's (left in the low word).
    void SetMapperVolume(DWORD volume);
    DWORD GetMapperVolume();
    bool IsDevice(HWAVEOUT device);
    // Marks done what has played by now on the virtual clock.
    void CatchUp();

    std::size_t Pull(std::int16_t* out, std::size_t frames);
    AudioSpec Format();
    bool SetFormat(const AudioSpec& spec);
    std::vector<std::int16_t> Captured();
    void ClearCapture();
    void SetCaptureLimit(std::size_t maxFrames);
    void ResetAll();
    void ForceOpenResults(std::vector<MMRESULT> results);
    void SetPoster(CompletionPoster poster);

private:
    enum class Output { Unknown, Virtual, RealTime, None };

    SoundMixer() = default;

    // Runs action(device) under the lock after catching up with the clock; INVALHANDLE for
    // a handle that is not open.
    template <typename Action>
    MMRESULT WithDevice(HWAVEOUT device, Action action);

    // All below run under m_mutex.
    void EnsureOutputLocked();
    HWAVEOUT__* FindLocked(HWAVEOUT device);
    void CatchUpLocked();
    void AdvanceLocked(std::uint32_t now);
    void MixLocked(std::int16_t* out, std::size_t frames);
    void MixDevice(HWAVEOUT__& device, std::int32_t* acc, std::size_t frames) const;
    std::uint64_t FramesUntilHeadDone(const HWAVEOUT__& device) const;
    void CompleteFinishedLocked(HWAVEOUT__& device);
    void FinishLocked(HWAVEOUT__& device, WAVEHDR* header);
    void PostLocked(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    std::uint64_t StepFor(std::uint32_t sourceRate) const;

    std::mutex m_mutex;
    std::vector<std::unique_ptr<HWAVEOUT__>> m_devices;  // in open order
    AudioSpec m_spec{22050, 2};
    Output m_output = Output::Unknown;
    Host* m_host = nullptr;           // the host the output was chosen for
    bool m_sourceAdded = false;       // registered as a deadline source
    std::uint32_t m_epoch = 0;        // virtual clock: time of output frame 0
    std::uint64_t m_frames = 0;       // output frames mixed since m_epoch
    std::vector<std::int32_t> m_accum;
    std::vector<std::int16_t> m_capture;
    std::size_t m_captureLimit = kDefaultCaptureFrames;
    std::deque<MMRESULT> m_forced;
    CompletionPoster m_poster;
    DWORD m_mapperVolume = 0xFFFFFFFF;
};

}  // namespace win::sound
