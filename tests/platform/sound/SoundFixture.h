// A host with a settable clock for the sound tests, and a fixture that installs it, resets the
// sound layer and records every completion message with the time it was posted.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Host.h"
#include "platform/sound/SoundMixer.h"
#include "platform/sound/WaveFormat.h"
#include "platform/sound/WaveOut.h"

namespace soundtest {

class ClockHost final : public win::Host {
public:
    const char* Name() const override { return "sound-test"; }
    std::uint32_t NowMs() override { return now; }
    void Poll() override {}
    void WaitUntil(std::optional<std::uint32_t> deadline) override {
        if (deadline && static_cast<std::int32_t>(*deadline - now) > 0) now = *deadline;
    }
    int ShowMessageBox(const std::string&, const std::string&, unsigned) override { return 1; }
    bool StartAudio(const win::AudioSpec& s) override {
        ++starts;
        spec = s;
        return startSucceeds;
    }
    void StopAudio() override { ++stops; }
    bool PullsAudioInRealTime() const override { return realTime; }

    std::uint32_t now = 100000;
    bool realTime = false;
    bool startSucceeds = true;
    int starts = 0;
    int stops = 0;
    win::AudioSpec spec;
};

struct Posted {
    win::HWND window;
    win::UINT message;
    win::WPARAM wParam;
    win::LPARAM lParam;
    std::uint32_t time;
};

inline win::HWND FakeWindow() { return reinterpret_cast<win::HWND>(std::uintptr_t{0x5150}); }

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto host = std::make_unique<ClockHost>();
        m_host = host.get();
        win::SetHost(std::move(host));
        win::sound::ResetSound();
        InstallPoster();
    }
    void TearDown() override {
        win::sound::ResetSound();
        win::SetHost(nullptr);
    }

    void InstallPoster() {
        win::sound::SetCompletionPoster([this](win::HWND w, win::UINT m, win::WPARAM wp, win::LPARAM lp) {
            m_posted.push_back({w, m, wp, lp, m_host->now});
        });
    }

    // What the queue does on the virtual clock: wait for each deadline up to `until`, advancing
    // the mixer at each, then advance to `until`.
    void RunUntil(std::uint32_t until) {
        auto& mixer = win::sound::SoundMixer::Instance();
        for (;;) {
            const auto deadline = mixer.NextDeadline(m_host->now);
            if (!deadline || static_cast<std::int32_t>(*deadline - until) > 0) break;
            m_host->now = *deadline;
            mixer.Advance(m_host->now);
            if (*deadline == until) break;
        }
        m_host->now = until;
        mixer.Advance(until);
    }

    std::vector<Posted> Done() const {
        std::vector<Posted> out;
        for (const auto& p : m_posted) {
            if (p.message == win::MM_WOM_DONE) out.push_back(p);
        }
        return out;
    }

    ClockHost* m_host = nullptr;
    std::vector<Posted> m_posted;
};

inline win::WAVEFORMATEX PcmFormat(int channels, std::uint32_t rate, int bits) {
    win::WAVEFORMATEX f{};
    f.wFormatTag = win::WAVE_FORMAT_PCM;
    f.nChannels = static_cast<win::WORD>(channels);
    f.nSamplesPerSec = rate;
    f.nBlockAlign = static_cast<win::WORD>(channels * bits / 8);
    f.nAvgBytesPerSec = rate * f.nBlockAlign;
    f.wBitsPerSample = static_cast<win::WORD>(bits);
    return f;
}

// The start-up probe's MS-ADPCM format: 76 samples per block is what the probe asks for.
inline win::ADPCMWAVEFORMAT ProbeAdpcmFormat() { return win::sound::MsAdpcmFormat(1, 22050, 11025, 512, 76); }

// A buffer with its header; the header points into the buffer.
struct Buffer {
    std::vector<char> data;
    win::WAVEHDR header{};

    explicit Buffer(std::vector<char> bytes) : data(std::move(bytes)) {
        header.lpData = data.data();
        header.dwBufferLength = static_cast<win::DWORD>(data.size());
    }
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
};

// 16-bit mono or stereo PCM frames all holding `value`.
inline std::vector<char> Constant16(std::size_t frames, int channels, std::int16_t value) {
    std::vector<char> out(frames * static_cast<std::size_t>(channels) * 2);
    const auto bits = static_cast<std::uint16_t>(value);
    for (std::size_t i = 0; i < out.size(); i += 2) {
        out[i] = static_cast<char>(bits & 0xFF);
        out[i + 1] = static_cast<char>(bits >> 8);
    }
    return out;
}

}  // namespace soundtest
