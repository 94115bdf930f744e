/*
 * Keeps a queue of copied actions whose front entry is the one being played. Adding to an empty
 * queue starts playback; later entries wait until OnTimer finds the front resource finished and
 * calls StartFirst again. The busy flags are file-wide, one for waves and one for other kinds, so
 * players of one kind write the same flag.
 */
#include "engine/VQCSequencePlayer.h"

#include "engine/VQCAction.h"
#include "engine/VQCEngine.h"
#include "engine/VQCResource.h"
#include "engine/VQCWaveActions.h"
#include "engine/VQCWavePlayer.h"

namespace {

std::int16_t g_WaveBusy = 0;
std::int16_t g_PicsBusy = 0;

std::int16_t& BusyFlag(VQCTypeId kind) { return kind == VQRes::WAVE ? g_WaveBusy : g_PicsBusy; }

VQCResource* ResourceOf(VQCAction& action) { return dynamic_cast<VQCResource*>(action.GetResource()); }

}  // namespace

VQCSequencePlayer::VQCSequencePlayer(VQCTypeId kind) : m_Kind(kind) {}

VQCSequencePlayer::~VQCSequencePlayer() {
    if (VQCEngine* engine = VQGetEngine()) engine->ClearWaveDoneTarget(this);
    if (!m_Actions.empty()) BusyFlag(m_Kind) = 0;
}

std::int16_t VQCSequencePlayer::Add(const VQCAction& action) {
    VQCAction* copy = CloneAction(action);
    if (copy == nullptr) return 0;
    m_Actions.emplace_back(copy);
    BusyFlag(m_Kind) = 1;
    if (m_Actions.size() == 1) StartFirst();
    return 1;
}

void VQCSequencePlayer::StartFirst() {
    VQCEngine* engine = VQGetEngine();
    while (!m_Actions.empty()) {
        VQCAction& first = *m_Actions.front();
        VQCResource* resource = ResourceOf(first);
        if (resource != nullptr) {
            if (auto* wave = dynamic_cast<VQCWaveAction*>(&first))
                if (auto* sound = dynamic_cast<VQCWavePlayer*>(resource))
                    sound->SetPlayValues(wave->GetPlayValue(1), wave->GetPlayValue(2), wave->GetPlayValue(3));
            // The target is set before Play, so this player is already in place when playback
            // begins.
            if (engine != nullptr) engine->SetWaveDoneTarget(this);
            // Nonzero keeps the action at the front for OnTimer to advance; zero lets the loop
            // drop it and try the next.
            if (resource->Play(&first) != 0) return;
        }
        m_Actions.erase(m_Actions.begin());  // nothing to play: on to the next
    }
    BusyFlag(m_Kind) = 0;
    if (engine != nullptr) {
        engine->ClearWaveDoneTarget(this);
        engine->RefreshCursor();
    }
}

void VQCSequencePlayer::OnTimer(const VQCMessageRecord& record) {
    if (m_InCompletion || m_Actions.empty()) return;
    // Turns away nested calls, which could erase the action that `first` still refers to.
    m_InCompletion = true;
    VQCAction& first = *m_Actions.front();
    VQCResource* resource = ResourceOf(first);
    const bool going = resource != nullptr && resource->Advance(record, &first) != 0;
    if (!going || (resource->IsAtEnd() != 0 && resource->IsPlaying() == 0)) {
        if (resource != nullptr) resource->NotifyUsersDone();
        auto* wave = dynamic_cast<VQCWaveAction*>(&first);
        // A wave whose first play value is -1 stays at the front, so StartFirst plays it again and
        // later actions keep waiting.
        if (wave == nullptr || wave->GetPlayValue(1) != -1 || resource == nullptr) m_Actions.erase(m_Actions.begin());
        StartFirst();
    }
    m_InCompletion = false;
}

std::int16_t IsSequenceBusy(VQCTypeId kind) { return BusyFlag(kind); }
