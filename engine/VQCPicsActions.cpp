/*
 * Plays, rewinds, seeks and pauses shared animations for the event objects that own the actions.
 * An action takes a name from a record or a setter, acquires the animation under that name, and
 * Execute then plays it on the resource itself or through a new VQCPlayer. Finish and
 * OnResourceReset handle the end of a run: the preloading actions keep their animation, while the
 * on-demand ones can let it go. The owner has to be set before the animation is acquired, and
 * m_Resource can be null in each later step.
 */
#include "engine/VQCPicsActions.h"

#include <cstdio>
#include <new>

#include "engine/VQCAniPlayer.h"
#include "engine/VQCEngine.h"
#include "engine/VQCGraphic.h"
#include "engine/VQCPlayer.h"
#include "foundation/VQCInStream.h"

// ---- VQCMoviePlayPicsAction --------------------------------------------------------------

VQCMoviePlayPicsAction::VQCMoviePlayPicsAction() { SetResourceKind(VQRes::ANIMATION); }

// A source of another class still gets its base part copied. m_Redrawn belongs to a single run, so
// it is left alone.
void VQCMoviePlayPicsAction::CopyFrom(const VQCAction& source) {
    VQCMediaAction::CopyFrom(source);
    const auto* other = dynamic_cast<const VQCMoviePlayPicsAction*>(&source);
    if (other == nullptr) return;
    m_Play1 = other->m_Play1;
    m_Play2 = other->m_Play2;
    m_Play3 = other->m_Play3;
    m_InitValue = other->m_InitValue;
    m_Play4 = other->m_Play4;
    m_StopMode = other->m_StopMode;
    m_Transparent = other->m_Transparent;
    m_NoStage = other->m_NoStage;
    m_Origin = other->m_Origin;
}

std::int16_t VQCMoviePlayPicsAction::ReadRecord(VQCInStream& stream) {
    stream >> m_Name >> m_Play1 >> m_Play2 >> m_InitValue >> m_Play3 >> m_Play4 >> m_Transparent >> m_StopMode >>
        m_Origin;
    return stream.fail() ? 0 : 1;
}

std::int16_t VQCMoviePlayPicsAction::Load(VQCInStream& stream, VQCEventObject* owner) {
    if (ReadRecord(stream) == 0) return 0;
    // AcquireAnimation passes GetOwner() on, so the owner must be set first.
    SetOwner(owner);
    return AcquireAnimation();
}

VQCAniPlayer* VQCMoviePlayPicsAction::Animation() const { return dynamic_cast<VQCAniPlayer*>(m_Resource); }

std::int16_t VQCMoviePlayPicsAction::AcquireAnimation() {
    // A resource already held is kept and not acquired a second time, but SetPicsAction runs on
    // every call. Since animations are shared, this lets an action take the animation over again
    // before it plays.
    if (m_Resource == nullptr) m_Resource = AcquireResource(VQRes::ANIMATION, m_Name, GetOwner(), m_InitValue);
    if (VQCAniPlayer* animation = Animation()) animation->SetPicsAction(this);
    return m_Resource != nullptr ? 1 : 0;
}

std::int16_t VQCMoviePlayPicsAction::Set(const VQCStringBase& name, std::int16_t play1, std::int16_t play2,
                                         std::int16_t play3, std::int16_t initValue, std::int16_t play4,
                                         VQCEventObject* owner, std::int16_t x, std::int16_t y) {
    m_Name = name;
    m_Play1 = play1;
    m_Play2 = play2;
    m_Play3 = play3 == 0 || play3 == -1 ? 1 : play3;
    m_InitValue = initValue;
    m_Play4 = play4;
    m_Origin = VQCPoint(x, y);
    SetOwner(owner);
    return 1;
}

std::int16_t VQCMoviePlayPicsAction::SetAndAcquire(const VQCStringBase& name, std::int16_t play1, std::int16_t play2,
                                                   std::int16_t play3, std::int16_t initValue, std::int16_t play4,
                                                   VQCEventObject* owner, std::int16_t x, std::int16_t y) {
    Set(name, play1, play2, play3, initValue, play4, owner, x, y);
    return AcquireAnimation();
}

std::int16_t VQCMoviePlayPicsAction::GetPlayValue(int index) const {
    switch (index) {
        case 1: return m_Play1;
        case 2: return m_Play2;
        case 3: return m_Play3;
        case 4: return m_Play4;
        default: return 0;
    }
}

std::int16_t VQCMoviePlayPicsAction::Execute() {
    if (m_Resource == nullptr) return 1;
    // Clearing the mark lets the first reset after this run redraw the panel again.
    m_Redrawn = 0;
    return m_Resource->Play(this);
}

std::int16_t VQCMoviePlayPicsAction::Advance(const VQCMessageRecord& message) {
    return m_Resource != nullptr ? m_Resource->Advance(message, this) : 1;
}
std::int16_t VQCMoviePlayPicsAction::Step(const VQCMessageRecord& message) { return Advance(message); }


std::int16_t VQCMoviePlayPicsAction::Resume() {
    VQCAniPlayer* animation = Animation();
    return animation != nullptr ? animation->Resume() : 1;
}

std::int16_t VQCMoviePlayPicsAction::Rewind(std::int16_t flag) {
    return m_Resource != nullptr ? m_Resource->Rewind(flag) : 1;
}

std::int16_t VQCMoviePlayPicsAction::Finish() {
    if (m_Resource == nullptr) return 0;
    std::int16_t answer = 0;
    // With a stop mode the animation is only rewound; without one it is stopped and loaded afresh
    // for the next run. The action counts as finished either way, even when the answer is 0.
    if (m_StopMode != 0) {
        answer = m_Resource->Rewind(0);
    } else {
        m_Resource->Stop();
        answer = m_Resource->Load(this);
    }
    SetFinished(1);
    return answer;
}

void VQCMoviePlayPicsAction::RedrawOwnerPanel() {
    VQCEventObject* owner = GetOwner();
    // The action's owner sits inside the panel, so the panel is the owner's owner. The cast gives
    // null when that is no graphic, and then nothing is redrawn.
    auto* panel = dynamic_cast<VQCGraphic*>(owner != nullptr ? owner->GetOwner() : nullptr);
    if (panel != nullptr && panel->IsClosing() == 0) panel->Redraw(nullptr, nullptr, 1);
}

std::int16_t VQCMoviePlayPicsAction::OnResourceReset() {
    if (m_Resource == nullptr) return 0;
    VQCEventObject* owner = GetOwner();
    // Two resets in a row redraw the panel once: the first sets m_Redrawn and the second skips the
    // redraw. The owner hears of both through OnMediaReset.
    if (m_Redrawn == 0 && owner != nullptr) {
        RedrawOwnerPanel();
        m_Redrawn = 1;
    }
    if (owner != nullptr) owner->OnMediaReset();
    return 1;
}

std::int16_t VQCMoviePlayPicsAction::Describe(VQCString& text) {
    // Seven numbers of at most 11 characters, six commas between them, the leading comma and space
    // and the end mark come to 86 bytes, so 96 are enough. The values keep the record's order,
    // with the init value between play values 2 and 3.
    char values[96];
    std::snprintf(values, sizeof values, ", %d,%d,%d,%d,%d,%d,%d", m_Play1, m_Play2, m_InitValue, m_Play3, m_Play4,
                  m_Origin.x, m_Origin.y);
    text = m_Name;
    text += values;
    return 1;
}

std::int16_t VQCMoviePlayPicsAction::SetFromText(const VQCStringBase&) { return 5; }

// ---- players ------------------------------------------------------------------------------

std::int16_t VQCPicsAction::Execute() {
    if (m_Resource == nullptr) return 0;
    m_Redrawn = 0;
    // The nothrow form turns a lack of memory into the answer 0. SetPlayer comes before Start, so
    // the action already has its player while it starts.
    auto* player = new (std::nothrow) VQCPlayer;
    SetPlayer(player);
    return player != nullptr ? player->Start(this) : 0;
}

// These defaults count for an action filled in by Set, which touches neither field; ReadRecord
// overwrites both.
VQCPlayPreloadPicsAction::VQCPlayPreloadPicsAction() {
    m_StopMode = 0;
    m_Transparent = 1;
}

// Nothing is acquired here, so a missing animation does not fail the load but shows up as a 0 from
// Execute.
std::int16_t VQCOnDemandPicsAction::Load(VQCInStream& stream, VQCEventObject* owner) {
    if (ReadRecord(stream) == 0) return 0;
    SetOwner(owner);
    return 1;
}

std::int16_t VQCOnDemandPicsAction::Execute() {
    // An animation kept from an earlier run may have been unloaded since, so it is loaded again
    // before AcquireAnimation makes this action its controller.
    if (m_Resource != nullptr && m_Resource->IsLoaded() == 0) m_Resource->Load(this);
    if (AcquireAnimation() == 0) return 0;
    return VQCPicsAction::Execute();
}

std::int16_t VQCOnDemandPicsAction::Finish() {
    if (m_Resource != nullptr) {
        // With a stop mode the animation is rewound and may stay held for the next run; without
        // one it is let go at once.
        if (m_StopMode != 0) {
            // A reset told to this action may have let the animation go already.
            if (m_Resource->Rewind(0) != 0) ForgetIfReleased();
        } else {
            LetGo();
        }
    }
    SetFinished(1);
    return 1;
}

std::int16_t VQCOnDemandPicsAction::OnResourceReset() {
    VQCEngine* engine = VQGetEngine();
    VQCEventObject* owner = GetOwner();
    // The owner may be a panel or an object, so both lookups must fail before it counts as closed.
    // They come before RedrawOwnerPanel because that calls into the owner. On a 0 the animation is
    // not let go here.
    if (m_Resource == nullptr || engine == nullptr || owner == nullptr ||
        (engine->IsPanelOpen(owner) == 0 && engine->IsObjectOpen(owner) == 0))
        return 0;
    // The panel is redrawn while the animation is still held, and only then is it let go.
    RedrawOwnerPanel();
    return LetGo();
}

VQCPlayPicsAction::VQCPlayPicsAction() {
    m_StopMode = 0;
    m_Transparent = 1;
}

// ---- SEEKPICS, STOPPICS ---------------------------------------------------------------------

VQCSeekPicsAction::VQCSeekPicsAction() { SetResourceKind(VQRes::ANIMATION); }

void VQCSeekPicsAction::CopyFrom(const VQCAction& source) {
    VQCMediaAction::CopyFrom(source);
    if (const auto* other = dynamic_cast<const VQCSeekPicsAction*>(&source)) {
        m_Frame = other->m_Frame;
        m_One = other->m_One;
    }
}

std::int16_t VQCSeekPicsAction::Execute() { return m_Resource != nullptr ? m_Resource->Rewind(static_cast<std::int16_t>(m_Frame)) : 1; }

std::int16_t VQCSeekPicsAction::SetAndAcquire(const VQCStringBase& name, std::int32_t frame, VQCEventObject* owner) {
    m_Name = name;
    m_Frame = frame;
    SetOwner(owner);
    // Init value 1 is fixed here, where the playing actions pass the one from their record.
    if (m_Resource == nullptr) m_Resource = AcquireResource(VQRes::ANIMATION, m_Name, owner, 1);
    return m_Resource != nullptr ? 1 : 0;
}

VQCStopPicsAction::VQCStopPicsAction() { SetResourceKind(VQRes::WAVE); }

std::int16_t VQCStopPicsAction::Load(VQCInStream& stream, VQCEventObject* owner) {
    VQCStringBase name;
    // This name is a string reference, while ReadRecord reads its name directly, so the two record
    // layouts cannot share a reader.
    VQReadStringRef(stream, name);
    if (stream.fail()) return 0;
    return SetAndAcquire(name, owner);
}

std::int16_t VQCStopPicsAction::Execute() {
    // The cast gives null for a missing resource and for one of another class; both leave nothing
    // to pause and still answer 1.
    auto* animation = dynamic_cast<VQCAniPlayer*>(m_Resource);
    if (animation != nullptr) animation->Pause();
    return 1;
}

std::int16_t VQCStopPicsAction::SetAndAcquire(const VQCStringBase& name, VQCEventObject* owner) {
    m_Name = name;
    SetOwner(owner);
    if (m_Resource == nullptr) m_Resource = AcquireResource(VQRes::ANIMATION, m_Name, owner, GetReserved());
    return m_Resource != nullptr ? 1 : 0;
}
