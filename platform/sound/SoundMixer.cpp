/*
 * Mixes the queued buffers of the open wave-out devices into one 16-bit stream and hands buffers
 * back once their data is consumed. Either the host's audio thread drives it through Pull, or the
 * virtual clock does through AdvanceLocked; both end in MixLocked. OutputAvailable must have
 * chosen an output before Open accepts a device. Write then queues a copy of the data, MixDevice
 * resamples it into a shared accumulator, and CompleteFinishedLocked returns the headers. One
 * mutex guards this state, and calls on a device catch up with the virtual clock before they act.
 */
#include "platform/sound/SoundMixer.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "platform/core/MessageQueue.h"
#include "platform/sound/Mci.h"

namespace win::sound {
namespace {

// Bounds the accumulator: a long catch-up on the virtual clock is mixed in pieces of this size.
constexpr std::size_t kChunkFrames = 1024;
// Larger than any real frame count, so a device with nothing to play drops out of the std::min
// searches below.
constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();

// 0 is silence; 0xFFFF passes the sample unchanged.
std::int32_t Gain(DWORD level) { return level == 0 ? 0 : static_cast<std::int32_t>(level) + 1; }

// A positive rate keeps the divisions in StepFor, AdvanceLocked and NextDeadline defined; the sign
// is tested before the cast to unsigned.
bool ValidSpec(const AudioSpec& spec) {
    return (spec.channels == 1 || spec.channels == 2) && spec.rate > 0 &&
           static_cast<std::uint32_t>(spec.rate) <= WaveFormatInfo::kMaxRate;
}

// Writes the low byte first whatever the machine's byte order; bits above the low 16 are dropped.
void PutLe16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void PutLe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    PutLe16(out, v & 0xFFFF);
    PutLe16(out, v >> 16);
}

// Copies exactly four characters without a terminator, so the tag must have at least four.
void PutTag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

SoundMixer& SoundMixer::Instance() {
    static SoundMixer mixer;
    return mixer;
}

// ---- output selection ----

bool SoundMixer::OutputAvailable() {
    std::unique_lock lock(m_mutex);
    Host* host = &GetHost();
    // An earlier choice, including a refusal, is kept while the host is the same. Open devices
    // also hold on to it, since their steps and queues belong to the running output.
    if (m_output != Output::Unknown && (host == m_host || !m_devices.empty())) return m_output != Output::None;
    // First use, or a new host with no device open: the old host may be gone, so it is not
    // asked to stop.
    m_host = host;
    // Copied because m_spec may not be read once the lock is released.
    const AudioSpec spec = m_spec;
    // While the lock is released, Open sees Unknown and answers MMSYSERR_NODRIVER.
    m_output = Output::Unknown;
    lock.unlock();  // a real-time host's audio thread may call MixerPull as soon as it starts
    const bool started = host->StartAudio(spec);
    const bool realTime = host->PullsAudioInRealTime();
    lock.lock();
    if (!started) {
        m_output = Output::None;
    } else if (realTime) {
        m_output = Output::RealTime;
    } else {
        m_output = Output::Virtual;
        // Output frame 0 is tied to the present time, so time before the start is not mixed.
        m_epoch = host->NowMs();
        m_frames = 0;
    }
    return m_output != Output::None;
}

// Uses up one forced result per call; with none left it answers MMSYSERR_NOERROR, which lets the
// open proceed.
MMRESULT SoundMixer::TakeForcedOpenResult() {
    std::lock_guard lock(m_mutex);
    if (m_forced.empty()) return MMSYSERR_NOERROR;
    const MMRESULT result = m_forced.front();
    m_forced.pop_front();
    return result;
}

// ---- devices ----

HWAVEOUT__* SoundMixer::FindLocked(HWAVEOUT device) {
    // The handle is compared but not dereferenced, so a value that matches no open device simply
    // yields null.
    for (auto& d : m_devices) {
        if (d.get() == device) return d.get();
    }
    return nullptr;
}

void SoundMixer::SetMapperVolume(DWORD volume) {
    std::lock_guard lock(m_mutex);
    // Audio due before this call is mixed at the old volume first.
    CatchUpLocked();
    m_mapperVolume = volume;
}

DWORD SoundMixer::GetMapperVolume() {
    std::lock_guard lock(m_mutex);
    return m_mapperVolume;
}

void SoundMixer::CatchUp() {
    std::lock_guard lock(m_mutex);
    CatchUpLocked();
}

bool SoundMixer::IsDevice(HWAVEOUT device) {
    std::lock_guard lock(m_mutex);
    return FindLocked(device) != nullptr;
}

std::uint64_t SoundMixer::StepFor(std::uint32_t sourceRate) const {
    // Source frames per output frame in 32.32 fixed point, rounded down. An 11025 Hz source on a
    // 22050 Hz output gives 0x80000000, half a frame per output frame.
    return (static_cast<std::uint64_t>(sourceRate) << 32) / static_cast<std::uint64_t>(m_spec.rate);
}

MMRESULT SoundMixer::Open(const WaveFormatInfo& format, HWND window, HWAVEOUT* handle) {
    std::lock_guard lock(m_mutex);
    if (m_output == Output::None || m_output == Output::Unknown) return MMSYSERR_NODRIVER;
    if (m_devices.size() >= kMaxDevices) return MMSYSERR_ALLOCATED;
    // Must precede the insertion: elapsed time is charged to the devices already open, or, with
    // none open, the epoch moves to now. Otherwise the new device would be mixed for time before
    // it existed.
    CatchUpLocked();
    auto device = std::make_unique<HWAVEOUT__>();
    device->format = format;
    device->window = window;
    device->step = StepFor(format.rate);
    HWAVEOUT__* raw = device.get();
    // The vector holds pointers, so the address used as the handle stays the same when the vector
    // grows.
    m_devices.push_back(std::move(device));
    // The first device on the virtual clock registers the mixer as a deadline source; Close and
    // ResetAll undo it.
    if (m_output == Output::Virtual && !m_sourceAdded) {
        AddDeadlineSource(this);
        m_sourceAdded = true;
    }
    *handle = raw;
    // The handle is stored before the message goes out, so the caller's variable is already filled
    // when the window hears of the device.
    PostLocked(window, MM_WOM_OPEN, reinterpret_cast<WPARAM>(raw), 0);
    return MMSYSERR_NOERROR;
}

template <typename Action>
MMRESULT SoundMixer::WithDevice(HWAVEOUT device, Action action) {
    std::lock_guard lock(m_mutex);
    HWAVEOUT__* d = FindLocked(device);
    if (!d) return MMSYSERR_INVALHANDLE;
    // What has played by now is done before the call acts.
    CatchUpLocked();
    // Catching up finishes buffers but removes no device, so d is still valid here.
    return action(*d);
}

MMRESULT SoundMixer::Close(HWAVEOUT device) {
    return WithDevice(device, [this](HWAVEOUT__& d) {
        // Buffers of a paused device count too; Reset empties the queue so that a close can
        // succeed.
        if (!d.queue.empty()) return WAVERR_STILLPLAYING;
        // Posted before the erase below, which destroys d and its window field.
        PostLocked(d.window, MM_WOM_CLOSE, reinterpret_cast<WPARAM>(&d), 0);
        std::erase_if(m_devices, [&d](const auto& p) { return p.get() == &d; });
        if (m_devices.empty() && m_sourceAdded) {
            RemoveDeadlineSource(this);
            m_sourceAdded = false;
        }
        return MMSYSERR_NOERROR;
    });
}

MMRESULT SoundMixer::Prepare(HWAVEOUT device, WAVEHDR* header) {
    // Nothing is locked or copied here: preparing just sets the flag that Write demands.
    return WithDevice(device, [header](HWAVEOUT__&) {
        if (header->dwFlags & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
        header->dwFlags |= WHDR_PREPARED;
        return MMSYSERR_NOERROR;
    });
}

MMRESULT SoundMixer::Unprepare(HWAVEOUT device, WAVEHDR* header) {
    return WithDevice(device, [header](HWAVEOUT__&) {
        // A queued header still belongs to the mixer, which will write its flags when it finishes.
        if (header->dwFlags & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
        header->dwFlags &= ~WHDR_PREPARED;
        return MMSYSERR_NOERROR;
    });
}

MMRESULT SoundMixer::Write(HWAVEOUT device, WAVEHDR* header) {
    return WithDevice(device, [&](HWAVEOUT__& d) {
        if (!(header->dwFlags & WHDR_PREPARED)) return WAVERR_UNPREPARED;
        if (header->dwFlags & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
        // A null pointer is accepted with length 0; such a buffer holds no frames and finishes
        // without being mixed.
        if (!header->lpData && header->dwBufferLength > 0) return MMSYSERR_INVALPARAM;
        // The bytes are taken now; they are converted when they are first mixed.
        HWAVEOUT__::Queued queued;
        queued.header = header;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(header->lpData);
        if (header->dwBufferLength > 0) queued.raw.assign(bytes, bytes + header->dwBufferLength);
        // Counted from the size alone, so deadlines are known before anything is converted.
        // MixDevice later makes the converted data match this count.
        queued.frames = d.format.FrameCount(header->dwBufferLength);
        // The caller must keep the header alive from here until WHDR_DONE is set, because
        // FinishLocked writes to it through the stored pointer.
        header->dwFlags = (header->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
        d.queue.push_back(std::move(queued));
        return MMSYSERR_NOERROR;
    });
}

MMRESULT SoundMixer::Pause(HWAVEOUT device, bool pause) {
    return WithDevice(device, [pause](HWAVEOUT__& d) {
        // WithDevice has already caught up, so time before this call was consumed under the
        // previous state.
        d.paused = pause;
        return MMSYSERR_NOERROR;
    });
}

MMRESULT SoundMixer::Reset(HWAVEOUT device) {
    return WithDevice(device, [this](HWAVEOUT__& d) {
        // Returns the buffers in write order, marked done even if they were not played.
        while (!d.queue.empty()) {
            WAVEHDR* header = d.queue.front().header;
            d.queue.pop_front();
            FinishLocked(d, header);
        }
        // The next buffer written must start at its first frame, not at the point where the
        // dropped one stopped.
        d.position = 0;
        return MMSYSERR_NOERROR;
    });
}

MMRESULT SoundMixer::SetVolume(HWAVEOUT device, DWORD volume) {
    return WithDevice(device, [volume](HWAVEOUT__& d) {
        // The low word is the left level and the high word the right; audio already due was mixed
        // at the old level.
        d.volume = volume;
        return MMSYSERR_NOERROR;
    });
}

MMRESULT SoundMixer::GetVolume(HWAVEOUT device, DWORD* volume) {
    return WithDevice(device, [volume](HWAVEOUT__& d) {
        *volume = d.volume;
        return MMSYSERR_NOERROR;
    });
}

// ---- completions ----

void SoundMixer::PostLocked(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A device opened without a window still gets its header flags updated, just no messages.
    if (!window) return;
    if (m_poster) {
        m_poster(window, message, wParam, lParam);
    } else {
        PostMessageFromAnyThread(window, message, wParam, lParam);
    }
}

void SoundMixer::FinishLocked(HWAVEOUT__& device, WAVEHDR* header) {
    // The flags change before the message is posted, so a receiver finds the header done and free
    // to write again.
    header->dwFlags = (header->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
    PostLocked(device.window, MM_WOM_DONE, reinterpret_cast<WPARAM>(&device), reinterpret_cast<LPARAM>(header));
}

void SoundMixer::CompleteFinishedLocked(HWAVEOUT__& device) {
    // Even an empty buffer stays queued while the device is paused.
    if (device.paused) return;
    while (!device.queue.empty()) {
        const std::uint64_t end = static_cast<std::uint64_t>(device.queue.front().frames) << 32;
        if (device.position < end) break;
        // The overshoot carries into the next buffer to keep the rate exact. With a step of 2 and
        // a 3-frame buffer, two output frames reach position 4, so the next buffer starts at its
        // frame 1.
        device.position -= end;
        // Read before pop_front, which destroys the entry.
        WAVEHDR* header = device.queue.front().header;
        device.queue.pop_front();
        FinishLocked(device, header);
    }
    // With nothing queued the overshoot is dropped, so a buffer written later starts at its first
    // frame.
    if (device.queue.empty()) device.position = 0;
}

std::uint64_t SoundMixer::FramesUntilHeadDone(const HWAVEOUT__& device) const {
    if (!device.Playing()) return kNever;
    const std::uint64_t end = static_cast<std::uint64_t>(device.queue.front().frames) << 32;
    if (device.position >= end) return 0;
    // Output frames until the position reaches the end, rounded up. A 100-frame buffer at half a
    // frame per step needs 200; 3 frames at a step of 2 need 2.
    return (end - device.position + device.step - 1) / device.step;
}

// ---- mixing ----

void SoundMixer::MixDevice(HWAVEOUT__& device, std::int32_t* acc, std::size_t frames) const {
    // Needs a non-empty queue and a position before the head's end; MixLocked sees to both by
    // completing finished buffers first.
    HWAVEOUT__::Queued& head = device.queue.front();
    if (!head.converted) {
        device.format.Decode(head.raw.data(), head.raw.size(), head.samples);
        // A damaged block converts to fewer frames than it counts: silence makes up the rest.
        head.samples.resize(static_cast<std::size_t>(head.frames) * static_cast<std::size_t>(device.format.channels));
        // Assigning a new vector releases the storage, which clear() would keep.
        head.raw = std::vector<std::uint8_t>();
        head.converted = true;
    }
    const int sourceChannels = device.format.channels;
    const bool stereoOut = m_spec.channels == 2;
    const std::int16_t* samples = head.samples.data();
    const std::uint64_t count = head.frames;
    const auto gain = [](DWORD device, DWORD mapper) {
        // Full level on both sides gives 65536, meaning unity. The product of two full gains is
        // 2^32, hence the 64-bit arithmetic. Device level 0x7FFF under a full mapper gives 32768,
        // half volume.
        return static_cast<std::int32_t>((static_cast<std::int64_t>(Gain(device)) * Gain(mapper)) >> 16);
    };
    const std::int32_t gainLeft = gain(device.volume & 0xFFFF, m_mapperVolume & 0xFFFF);
    const std::int32_t gainRight = gain(device.volume >> 16, m_mapperVolume >> 16);
    std::uint64_t position = device.position;
    const std::uint64_t step = device.step;
    // Callers stop at the head's end, so every index read here is inside the buffer.
    for (std::size_t k = 0; k < frames; ++k, position += step) {
        const std::uint64_t index = position >> 32;
        const std::int16_t* frame = samples + index * sourceChannels;
        std::int32_t left = frame[0];
        // A mono source feeds both sides.
        std::int32_t right = sourceChannels == 2 ? frame[1] : left;
        // The top 15 bits of the fractional part: halfway between two frames is 16384. Fifteen
        // bits keep the product below in 32 bits, since 65535 * 32767 is less than 2^31.
        const std::int32_t fraction = static_cast<std::int32_t>(static_cast<std::uint32_t>(position) >> 17);
        // The buffer's last frame has no successor here, so it is held rather than blended with
        // the next buffer.
        if (fraction != 0 && index + 1 < count) {
            const std::int16_t* next = frame + sourceChannels;
            const std::int32_t nextLeft = next[0];
            const std::int32_t nextRight = sourceChannels == 2 ? next[1] : nextLeft;
            left += ((nextLeft - left) * fraction) >> 15;
            right += ((nextRight - right) * fraction) >> 15;
        }
        // Unity gain times -32768 is exactly -2^31, the lowest value that still fits.
        left = (left * gainLeft) >> 16;
        right = (right * gainRight) >> 16;
        if (stereoOut) {
            // Sums stay unclamped in 32 bits; kMaxDevices full-scale devices reach about 2^20.
            acc[2 * k] += left;
            acc[2 * k + 1] += right;
        } else {
            // Mono output averages the sides: 1000 and 2000 give 1500.
            acc[k] += (left + right) >> 1;
        }
    }
    // Stored so that CompleteFinishedLocked can tell whether the head has ended.
    device.position = position;
}

void SoundMixer::MixLocked(std::int16_t* out, std::size_t frames) {
    const std::size_t channels = static_cast<std::size_t>(m_spec.channels);
    const bool capture = m_output == Output::Virtual;
    std::size_t produced = 0;
    while (produced < frames) {
        const std::size_t chunk = std::min(frames - produced, kChunkFrames);
        // Starting from zeros makes the output silence wherever no device plays.
        m_accum.assign(chunk * channels, 0);
        // Clears empty buffers off the heads, so that the first segment starts on a buffer with
        // frames left.
        for (auto& d : m_devices) CompleteFinishedLocked(*d);
        std::size_t done = 0;
        while (done < chunk) {
            // Mix up to the next buffer end of any device, so that completions of different
            // devices are reported in the order they happen.
            std::uint64_t segment = chunk - done;
            for (auto& d : m_devices) segment = std::min(segment, FramesUntilHeadDone(*d));
            // Guarantees progress: a segment of 0 would loop forever.
            segment = std::max<std::uint64_t>(segment, 1);
            for (auto& d : m_devices) {
                if (d->Playing()) MixDevice(*d, m_accum.data() + done * channels, static_cast<std::size_t>(segment));
            }
            done += static_cast<std::size_t>(segment);
            for (auto& d : m_devices) CompleteFinishedLocked(*d);
        }
        // The virtual clock passes null: buffers are consumed and captured, but nothing is written
        // out.
        std::int16_t* dst = out ? out + produced * channels : nullptr;
        // Samples, not frames, that the capture can still take; the rest of the output is dropped.
        const std::size_t room = capture && m_capture.size() < m_captureLimit * channels
                                     ? std::min(chunk * channels, m_captureLimit * channels - m_capture.size())
                                     : 0;
        for (std::size_t i = 0; i < chunk * channels; ++i) {
            // Clamping waits until all devices are summed, so opposite peaks can cancel first.
            // 30000 plus 10000 becomes 32767 instead of wrapping.
            const auto sample = static_cast<std::int16_t>(std::clamp<std::int32_t>(m_accum[i], -32768, 32767));
            if (dst) dst[i] = sample;
            if (i < room) m_capture.push_back(sample);
        }
        produced += chunk;
    }
}

std::size_t SoundMixer::Pull(std::int16_t* out, std::size_t frames) {
    std::lock_guard lock(m_mutex);
    // A null buffer consumes nothing, so the devices do not move on.
    if (!out) return 0;
    MixLocked(out, frames);
    return frames;
}

// ---- the virtual clock ----

void SoundMixer::CatchUpLocked() {
    // On a real-time output Pull alone consumes data, so there is nothing to catch up.
    if (m_output == Output::Virtual) AdvanceLocked(GetHost().NowMs());
}

void SoundMixer::AdvanceLocked(std::uint32_t now) {
    if (m_output != Output::Virtual) return;
    if (m_devices.empty()) {
        // Idle time is skipped, not mixed: the next device starts from an epoch of now.
        m_epoch = now;
        m_frames = 0;
        return;
    }
    // Runs before the clock is looked at, so an empty buffer finishes even when no time has
    // passed.
    for (auto& d : m_devices) CompleteFinishedLocked(*d);
    // Unsigned subtraction survives the wrap of the 32-bit clock: now 5 and epoch 0xFFFFFFFB give
    // 10 ms.
    const std::uint32_t elapsed = now - m_epoch;
    if (static_cast<std::int32_t>(elapsed) < 0) return;  // the clock went back: wait for it
    const std::uint64_t rate = static_cast<std::uint64_t>(m_spec.rate);
    // Counted from the epoch so that rounding does not add up: at 22050 Hz, 10 ms give 220 frames
    // and 20 ms give 441.
    const std::uint64_t target = static_cast<std::uint64_t>(elapsed) * rate / 1000;
    if (target > m_frames) {
        MixLocked(nullptr, static_cast<std::size_t>(target - m_frames));
        m_frames = target;
    }
    // Keep the epoch close to now: `rate` frames are exactly one second.
    while (m_frames >= rate) {
        // After 1500 ms at 22050 Hz, 33075 frames become 11025 and the epoch moves on 1000 ms,
        // which leaves the same instant. A near epoch also keeps the signed test above meaningful.
        m_frames -= rate;
        m_epoch += 1000;
    }
}

std::optional<std::uint32_t> SoundMixer::NextDeadline(std::uint32_t now) {
    std::lock_guard lock(m_mutex);
    if (m_output != Output::Virtual || m_devices.empty()) return std::nullopt;
    std::uint64_t frames = kNever;
    for (auto& d : m_devices) frames = std::min(frames, FramesUntilHeadDone(*d));
    if (frames == kNever) return std::nullopt;
    const std::uint64_t rate = static_cast<std::uint64_t>(m_spec.rate);
    // Rounded up so that AdvanceLocked, which rounds down, has reached the frame by then. 220
    // frames at 22050 Hz take 9.98 ms, so the deadline is 10 ms, and 10 ms give 220 frames.
    const std::uint64_t ms = ((m_frames + frames) * 1000 + rate - 1) / rate;
    const std::uint32_t deadline = m_epoch + static_cast<std::uint32_t>(ms);
    // The signed difference orders the times across the clock's wrap; an overdue deadline is
    // reported as now.
    if (static_cast<std::int32_t>(deadline - now) < 0) return now;
    return deadline;
}

void SoundMixer::Advance(std::uint32_t now) {
    std::lock_guard lock(m_mutex);
    AdvanceLocked(now);
}

// ---- format, capture, reset ----

AudioSpec SoundMixer::Format() {
    std::lock_guard lock(m_mutex);
    return m_spec;
}

bool SoundMixer::SetFormat(const AudioSpec& spec) {
    std::lock_guard lock(m_mutex);
    // An open device's step was computed from the current rate, so the rate must not change under
    // it.
    if (!ValidSpec(spec) || !m_devices.empty() || m_output == Output::RealTime) return false;
    m_spec = spec;
    // The captured samples are in the old format and would be misread under the new one.
    m_capture.clear();
    // The next device announces the new format to the host again.
    if (m_output == Output::Virtual) m_output = Output::Unknown;
    return true;
}

std::vector<std::int16_t> SoundMixer::Captured() {
    std::lock_guard lock(m_mutex);
    // Returns a copy made under the lock, so mixing can go on while the caller uses it.
    return m_capture;
}

void SoundMixer::ClearCapture() {
    std::lock_guard lock(m_mutex);
    m_capture.clear();
}

void SoundMixer::SetCaptureLimit(std::size_t maxFrames) {
    std::lock_guard lock(m_mutex);
    m_captureLimit = maxFrames;
    const std::size_t maxSamples = maxFrames * static_cast<std::size_t>(m_spec.channels);
    // Lowering the limit keeps the earliest output and drops the latest.
    if (m_capture.size() > maxSamples) m_capture.resize(maxSamples);
}

void SoundMixer::ForceOpenResults(std::vector<MMRESULT> results) {
    std::lock_guard lock(m_mutex);
    // Replaces results that have not been taken yet; an empty list ends the forcing.
    m_forced.assign(results.begin(), results.end());
}

void SoundMixer::SetPoster(CompletionPoster poster) {
    std::lock_guard lock(m_mutex);
    m_poster = std::move(poster);
}

void SoundMixer::ResetAll() {
    Output previous;
    Host* host;
    {
        std::lock_guard lock(m_mutex);
        m_devices.clear();
        if (m_sourceAdded) RemoveDeadlineSource(this);
        m_sourceAdded = false;
        // Remembered for the StopAudio decision below, which is made after the lock is released.
        previous = m_output;
        host = m_host;
        m_output = Output::Unknown;
        m_host = nullptr;
        m_spec = AudioSpec{22050, 2};
        m_epoch = 0;
        m_frames = 0;
        m_capture.clear();
        m_captureLimit = kDefaultCaptureFrames;
        m_forced.clear();
        m_poster = nullptr;
        m_mapperVolume = 0xFFFFFFFF;
    }
    ResetMciDevices();
    // Stopping waits for the audio callback, which takes the lock: call it unlocked, and only
    // on the host that was started (a replaced host no longer exists).
    const bool started = previous == Output::RealTime || previous == Output::Virtual;
    if (started && host == &GetHost()) host->StopAudio();
}

// ---- free functions ----

std::size_t MixerPull(std::int16_t* out, std::size_t frames) { return SoundMixer::Instance().Pull(out, frames); }
AudioSpec MixerFormat() { return SoundMixer::Instance().Format(); }
bool SetMixerFormat(const AudioSpec& spec) { return SoundMixer::Instance().SetFormat(spec); }
std::vector<std::int16_t> CapturedAudio() { return SoundMixer::Instance().Captured(); }
void ClearCapturedAudio() { SoundMixer::Instance().ClearCapture(); }
void SetCaptureLimit(std::size_t maxFrames) { SoundMixer::Instance().SetCaptureLimit(maxFrames); }
void ResetSound() { SoundMixer::Instance().ResetAll(); }
void ForceWaveOutOpenResults(std::vector<MMRESULT> results) { SoundMixer::Instance().ForceOpenResults(std::move(results)); }
void SetCompletionPoster(CompletionPoster poster) { SoundMixer::Instance().SetPoster(std::move(poster)); }

bool WriteCapturedWav(const std::string& path) {
    const AudioSpec spec = MixerFormat();
    const std::vector<std::int16_t> samples = CapturedAudio();
    const std::uint64_t dataBytes = static_cast<std::uint64_t>(samples.size()) * 2;
    // The RIFF size field has 32 bits and counts the 36 header bytes after it plus the data.
    if (dataBytes > 0xFFFFFFFFull - 36) return false;
    const auto channels = static_cast<std::uint32_t>(spec.channels);
    const auto rate = static_cast<std::uint32_t>(spec.rate);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(44 + static_cast<std::size_t>(dataBytes));
    PutTag(bytes, "RIFF");
    PutLe32(bytes, static_cast<std::uint32_t>(36 + dataBytes));
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    PutLe32(bytes, 16);
    PutLe16(bytes, WAVE_FORMAT_PCM);
    PutLe16(bytes, channels);
    PutLe32(bytes, rate);
    // Bytes per second: 22050 Hz stereo gives 22050 * 2 * 2 = 88200.
    PutLe32(bytes, rate * channels * 2);
    PutLe16(bytes, channels * 2);
    PutLe16(bytes, 16);
    PutTag(bytes, "data");
    PutLe32(bytes, static_cast<std::uint32_t>(dataBytes));
    for (std::int16_t s : samples) PutLe16(bytes, static_cast<std::uint16_t>(s));

    // Binary mode, because text mode on some platforms would alter newline bytes among the
    // samples.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closed whether or not the write succeeded. Closing flushes buffered data, so its failure
    // also counts as a failed write.
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}

}  // namespace win::sound
