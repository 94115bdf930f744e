/*
 * Shows a PICS animation on the panel that holds the object of the playing action. Load turns the
 * stored name into a path and opens it, Play draws through a temporary surface of the panel, and
 * Advance draws again on each call from the same action. The calls share m_Pics: it is null after
 * Stop and after an open that failed, so Load has to come before the next Play. Pause and Resume
 * keep the handle, while Rewind closes and reopens it.
 */
#include "engine/VQCAniPlayer.h"

#include "engine/VQCAction.h"
#include "engine/VQCEngine.h"
#include "engine/VQCGraphic.h"
#include "engine/VQCPicsActions.h"
#include "engine/VQCPlayer.h"
#include "engine/VQMediaNames.h"
#include "foundation/VQCErrors.h"
#include "foundation/VQMessageIds.h"
#include "media/VQPics.h"

namespace {


// Null for an action of another kind; callers then use origin (0, 0), no transparency and the
// stage.
VQCMoviePlayPicsAction* PicsActionOf(VQCAction* owner) { return dynamic_cast<VQCMoviePlayPicsAction*>(owner); }

}  // namespace

VQCAniPlayer::VQCAniPlayer() : VQCResource(VQRes::ANIMATION) {}

VQCAniPlayer::~VQCAniPlayer() { Close(); }

void VQCAniPlayer::Close() {
    PICS_Close(m_Pics);
    m_Pics = nullptr;
}

// PICS calls back here while it draws, so Play and Advance set m_Panel just before they call it.
// Answers 0 when the panel is not a graphic.
std::int16_t VQCAniPlayer::PanelStage::RedrawStage(VQCPort* surface, const VQCRect& rect, std::int16_t flag) {
    auto* panel = dynamic_cast<VQCGraphic*>(m_Panel);
    return panel != nullptr ? panel->Redraw(surface, &rect, flag) : 0;
}

std::int16_t VQCAniPlayer::Load(VQCAction* owner) {
    Close();
    const char* name = GetNameText() != nullptr ? GetNameText() : "";
    VQCStringObj path;
    std::int16_t kind = kPicsFromFile;
    // "@intro" gives the path "intro" and the resource kind; the other names keep the file kind.
    if (name[0] == '@') {
        path = name + 1;
        kind = kPicsFromResource;
    } else if (name[0] != '&' || !VQFindInProgramFolder(name + 1, ".ani", path)) {
        // Reached with '&' when the program's folder has no such file. The name is fetched again
        // below because the prefix has just been dropped from it.
        if (name[0] == '&') DropNamePrefix();
        path = VQMediaPathFor(GetNameText(), ".ani", owner, false);
    }
    std::int32_t x = 0, y = 0;
    if (VQCMoviePlayPicsAction* pics = PicsActionOf(owner)) {
        x = pics->GetOrigin().x;
        y = pics->GetOrigin().y;
    }
    std::int16_t status = 0;
    // Only the low 16 bits count: 0x00030002 gives 2.
    const auto preload = static_cast<std::int16_t>(GetInitValue() & 0xFFFF);
    m_Pics = PICS_Open(path.GetText(), VQGetMainWindow(), VQGetPalette(), &status, preload, kind, x, y);
    // The count is not reset by Close, so Length still answers after Stop.
    if (m_Pics != nullptr) m_FrameCount = static_cast<std::int32_t>(PICS_GetFrameCount(m_Pics));
    return 1;
}

VQCEventObject* VQCAniPlayer::StagePanel(VQCAction* owner) {
    VQCEventObject* object = owner != nullptr ? owner->GetOwner() : nullptr;
    VQCEngine* engine = VQGetEngine();
    if (object == nullptr || engine == nullptr) return nullptr;
    // The engine is asked about the bare pointer before the object is used, since the object may
    // be gone by now. If it is not open in any of the three roles, the action forgets it.
    if (engine->IsObjectOpen(object) == 0 && engine->IsPanelOpen(object) == 0 && engine->IsPageOpen(object) == 0) {
        owner->ClearOwner();
        return nullptr;
    }
    return object->GetOwner();
}

std::int16_t VQCAniPlayer::Play(VQCAction* owner) {
    SetCurrentUser(owner);
    if (m_Pics == nullptr) {
        ErrorBoxOK(kMsgAnimationNotReady);
        return 0;
    }
    VQCEventObject* panel = StagePanel(owner);
    // With nowhere to draw, the play counts as done and no error is shown.
    if (panel == nullptr) return 1;
    VQCPort* surface = panel->CreateSurface();
    if (surface == nullptr) {
        ErrorBoxOK(kMsgLowMemory);
        return 0;
    }
    VQCMoviePlayPicsAction* pics = PicsActionOf(owner);
    const VQCPoint origin = pics != nullptr ? pics->GetOrigin() : VQCPoint();
    m_Stage.m_Panel = panel;
    const std::int16_t status = PICS_Play(m_Pics, surface, &m_Stage, 0, pics != nullptr ? pics->GetTransparent() : 0,
                                          pics != nullptr ? pics->GetNoStage() : 0, origin.x, origin.y);
    // Released before the status is examined, so failed plays give the surface back too.
    panel->DeleteSurface(surface);
    VQCEngine* engine = VQGetEngine();
    switch (status) {
        case kPicsFailed:
        case kPicsShortRead:
        case kPicsNoMemory:
        case kPicsBadChunk:
            // The busy state ends before the message box waits for the user. A refused device,
            // below, ends it too but shows no message.
            if (engine != nullptr) engine->EndBusy();
            ErrorBoxOK(kMsgAnimationReadError);
            return 0;
        case kPicsDeviceRefused:
            if (engine != nullptr) engine->EndBusy();
            return 0;
        default:
            return 1;
    }
}

std::int16_t VQCAniPlayer::Advance(const VQCMessageRecord&, VQCAction* owner) {
    // Only the action last given to Play may move the animation on; a call for an earlier user is
    // ignored.
    if (owner == nullptr || owner != GetCurrentUser()) return 0;
    VQCEventObject* object = owner->GetOwner();
    VQCEventObject* panel = object != nullptr ? object->GetOwner() : nullptr;
    if (panel == nullptr) return 0;
    VQCPort* surface = panel->CreateSurface();
    if (surface == nullptr) return 0;
    VQCMoviePlayPicsAction* pics = PicsActionOf(owner);
    const VQCPoint origin = pics != nullptr ? pics->GetOrigin() : VQCPoint();
    m_Stage.m_Panel = panel;
    const std::int16_t status = PICS_Advance(m_Pics, surface, origin.x, origin.y);
    panel->DeleteSurface(surface);
    return status == kPicsOk ? 1 : 0;
}

std::int16_t VQCAniPlayer::Stop() {
    Close();
    if (VQCEngine* engine = VQGetEngine()) engine->RefreshCursor();
    return 1;
}

// Load answers 1 even when the open failed, so the test of m_Pics is what detects that. Users are
// told of the reset only after a successful reopen; flags other than 0 and 1 change nothing and
// answer 1.
std::int16_t VQCAniPlayer::Rewind(std::int16_t flag) {
    VQCAction* user = GetCurrentUser();
    if (user == nullptr) return 0;
    if (flag != 0 && flag != 1) return 1;
    const std::int16_t stopped = Stop();
    const std::int16_t loaded = Load(user);
    if (stopped == 0 || loaded == 0 || m_Pics == nullptr) return 0;
    NotifyUsersReset();
    return 1;
}

std::int16_t VQCAniPlayer::AttachPlayer(VQCPlayer* player) { return AttachToEngine(player); }
std::int16_t VQCAniPlayer::DetachPlayer(VQCPlayer* player) { return DetachFromEngine(player); }

std::int32_t VQCAniPlayer::Length() { return m_FrameCount; }
std::int32_t VQCAniPlayer::Position() { return static_cast<std::int32_t>(PICS_GetFramesDrawn(m_Pics)); }
std::int16_t VQCAniPlayer::IsPlaying() { return PICS_GetState(m_Pics) == kPicsPlaying ? 1 : 0; }
std::int16_t VQCAniPlayer::IsPaused() { return PICS_GetState(m_Pics) == kPicsStopped ? 1 : 0; }
// A closed animation counts as both at its start and at its end, so test IsLoaded to tell the
// cases apart.
std::int16_t VQCAniPlayer::IsAtStart() { return m_Pics == nullptr || PICS_GetState(m_Pics) == kPicsReady ? 1 : 0; }
std::int16_t VQCAniPlayer::IsAtEnd() { return m_Pics == nullptr || PICS_GetState(m_Pics) == kPicsDone ? 1 : 0; }
std::int16_t VQCAniPlayer::IsLoaded() { return m_Pics != nullptr ? 1 : 0; }

std::int16_t VQCAniPlayer::Pause() { return m_Pics != nullptr && PICS_Stop(m_Pics) == kPicsOk ? 1 : 0; }
std::int16_t VQCAniPlayer::Resume() { return m_Pics != nullptr && ResumePICS(m_Pics) == kPicsOk ? 1 : 0; }
