/*
 * Keeps one wave stream open for a named sound and turns the resource calls into stream calls.
 * Load picks the source by the first character of the name; Play starts the stream on the window
 * of the first open page, and Advance passes finished buffers back to it. The object can exist
 * without a stream, and Play, Pause and Resume then answer 0. Length and position are in bytes of
 * wave data.
 */
#include "engine/VQCWavePlayer.h"

#include <new>

#include "engine/VQCAction.h"
#include "engine/VQCEngine.h"
#include "engine/VQCPlayer.h"
#include "engine/VQMediaNames.h"
#include "foundation/VQCErrors.h"
#include "foundation/VQMessageIds.h"
#include "media/VQCResourceData.h"
#include "media/VQCWaveStream.h"

VQCWavePlayer::VQCWavePlayer() : VQCResource(VQRes::WAVE) {}

VQCWavePlayer::~VQCWavePlayer() {
    if (m_Stream != nullptr) WaveStreamStop(m_Stream);
    CloseStream();
}

void VQCWavePlayer::CloseStream() {
    WaveStreamClose(m_Stream);
    m_Stream = nullptr;
    // The stream was given a bare pointer to m_Data when it was opened, so it is closed before the
    // data is freed.
    m_Data.reset();
}

std::int16_t VQCWavePlayer::Load(VQCAction* owner) {
    CloseStream();
    const char* name = GetNameText() != nullptr ? GetNameText() : "";
    std::int16_t status = 0;
    VQCStringObj path;
    if (name[0] == '@') {
        m_Data.reset(new (std::nothrow) VQCWaveData(name + 1));
        if (m_Data) m_Stream = WaveStreamOpen(name, &status, GetInitValue(), m_Data.get());
    } else {
        if (name[0] != '&' || !VQFindInProgramFolder(name + 1, ".wav", path)) {
            // With the prefix gone the name is searched like any other: &ding without a ding.wav
            // in the program's folder becomes ding. GetNameText is called again below because name
            // was read before the change.
            if (name[0] == '&') DropNamePrefix();
            path = VQMediaPathFor(GetNameText(), ".wav", owner, true);
        }
        m_Stream = WaveStreamOpen(path.GetText(), &status, GetInitValue(), nullptr);
    }
    if (m_Stream == nullptr) {
        m_Data.reset();
        VQCStringObj shown = GetName();
        shown += ".wav";
        OhNoItsAnError(kMsgCannotFindFile, shown.GetText());
    }
    return 1;
}

std::int16_t VQCWavePlayer::Play(VQCAction*) {
    if (m_Stream == nullptr) return 0;
    if (IsAtStart() == 0) WaveStreamRewind(m_Stream, 0);
    VQCEngine* engine = VQGetEngine();
    VQCPage* page = engine != nullptr ? engine->GetFirstOpenPage() : nullptr;
    if (page == nullptr) return 1;
    // Only a sound read from a file shows the busy state, and only when it is not already on, so
    // that EndBusy below ends just what this call began.
    const bool busy = !m_Data && engine->IsBusy() == 0;
    if (busy) engine->BeginBusy();
    std::int16_t status = 0;
    const std::int16_t played = WaveStreamPlay(m_Stream, m_PlayValues[0], m_PlayValues[1], page->GetHwnd(), &status);
    if (busy) engine->EndBusy();
    return played != 0 ? 1 : 0;
}

std::int16_t VQCWavePlayer::Stop() {
    if (m_Stream != nullptr && WaveStreamStop(m_Stream) == 0) return 0;
    if (VQCEngine* engine = VQGetEngine()) engine->RefreshCursor();
    return 1;
}

std::int16_t VQCWavePlayer::Rewind(std::int16_t flag) {
    // A nonzero flag leaves both the stream and its users alone, yet the answer is still 1.
    if (m_Stream != nullptr && flag == 0) {
        WaveStreamRewind(m_Stream, 0);
        NotifyUsersReset();
    }
    return 1;
}

std::int16_t VQCWavePlayer::Advance(const VQCMessageRecord& record, VQCAction*) {
    if (m_Stream != nullptr) WaveStreamOnBufferDone(m_Stream, record.m_LParam);
    return 1;
}

std::int16_t VQCWavePlayer::AttachPlayer(VQCPlayer* player) { return AttachToEngine(player); }
std::int16_t VQCWavePlayer::DetachPlayer(VQCPlayer* player) { return DetachFromEngine(player); }

std::int32_t VQCWavePlayer::Length() { return static_cast<std::int32_t>(WaveStreamGetDataSize(m_Stream)); }
std::int32_t VQCWavePlayer::Position() { return static_cast<std::int32_t>(WaveStreamGetBytesPlayed(m_Stream)); }
std::int16_t VQCWavePlayer::IsPlaying() { return WaveStreamGetState(m_Stream) == kWaveStatePlaying ? 1 : 0; }
std::int16_t VQCWavePlayer::IsPaused() { return WaveStreamGetState(m_Stream) == kWaveStatePaused ? 1 : 0; }

std::int16_t VQCWavePlayer::IsAtStart() {
    if (m_Stream == nullptr) return 0;
    // A stream that has just started may have played 0 bytes too, so a playing one is ruled out
    // first; Play relies on this to rewind a running sound.
    return IsPlaying() == 0 && WaveStreamGetBytesPlayed(m_Stream) == 0 ? 1 : 0;
}

std::int16_t VQCWavePlayer::IsAtEnd() {
    if (m_Stream == nullptr) return 0;
    return WaveStreamGetBytesPlayed(m_Stream) >= WaveStreamGetDataSize(m_Stream) ? 1 : 0;
}

std::int16_t VQCWavePlayer::Pause() { return m_Stream != nullptr ? WaveStreamPause(m_Stream) : 0; }
std::int16_t VQCWavePlayer::Resume() { return m_Stream != nullptr ? WaveStreamResume(m_Stream) : 0; }

void VQCWavePlayer::SetPlayValues(std::int32_t first, std::int32_t second, std::int32_t third) {
    m_PlayValues[0] = first;
    m_PlayValues[1] = second;
    m_PlayValues[2] = third;
}
