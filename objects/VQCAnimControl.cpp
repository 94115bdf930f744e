/*
 * Runs one animation from a play/pause button and a rewind button, and draws both with a progress
 * meter. Clicks drive three actions (play, stop, seek) that are made and released together; while
 * the animation plays, OnTimer steps it until it stops running and OnPlayEnded then tidies up.
 * StartStepping and StopStepping are virtual, so the base class can use an engine timer and the
 * derived class the wave-done notice with the same click handling. Pictures must be loaded before
 * the buttons are placed, because the button rectangles take their size from them. m_Playing
 * chooses between the play and pause pictures, and a null m_Play means that there is no animation.
 */
#include "objects/VQCAnimControl.h"

#include <new>

#include "engine/VQCActionQueue.h"
#include "engine/VQCEngine.h"
#include "engine/VQCGraphic.h"
#include "engine/VQCHook.h"
#include "engine/VQCResource.h"
#include "foundation/VQCInStream.h"
#include "graphics/VQCOffscreenPort.h"
#include "platform/gdi/Gdi.h"

namespace {

constexpr std::uint32_t kStepPeriodMs = 100;

// Frees the bitmap and leaves an empty VQCDib in its place, so that a repeated LoadPictures or the
// destructor does not meet the old handle again.
void DeletePicture(VQCDib& picture) {
    if (!picture.IsNull()) win::DeleteObject(picture.GetHandle());
    picture = VQCDib();
}

VQCRect RectAt(const VQCPoint& at, const VQCDib& picture) {
    return VQCRect(at.x, at.y, at.x + picture.Width(), at.y + picture.Height());
}

}  // namespace

// LoadPictures uses the Picture value as the index here, so the order must match the enum: entry
// 4, "TVPseOut", is kPauseOut. A new picture needs its name at the same place in this list.
const char* const VQCAnimControlBase::kPictureNames[kPictureCount] = {
    "TVPlyOut", "TVPlyIn", "TVPlyGr", "TVPlyGrI", "TVPseOut", "TVPseIn",
    "TVRewOut", "TVRewIn", "TVRewGr", "TVRewGrI", "TVMeter",  "TVCtrl"};

// ---- VQCAnimControlBase ------------------------------------------------------------------

VQCAnimControlBase::VQCAnimControlBase() = default;

VQCAnimControlBase::~VQCAnimControlBase() {
    VQRemoveHooksOfTarget(this);
    if (VQCEngine* engine = VQGetEngine(); engine != nullptr && m_TimerIndex >= 0) engine->KillTimer(this, m_TimerIndex);
    for (VQCDib& picture : m_Pictures) DeletePicture(picture);
    if (m_Play && m_Play->IsFinished() == 0 && m_Play->IsRunning() != 0) m_Play->Finish();
    VQCEngine* engine = VQGetEngine();
    // The queue may still hold a pointer to the play action, which the unique_ptr destroys after
    // this body has run, so the queue has to drop it first.
    if (VQCActionQueue* queue = engine != nullptr ? engine->GetActionQueue() : nullptr; queue != nullptr && m_Play)
        queue->Forget(m_Play.get());
}

// Reads the fields in the fixed order of the stream. Flags, rectangle and cursor go through locals
// and are applied after the stream check; the name, the auto settings and the positions go
// straight into the members, even when a later read fails.
std::int16_t VQCAnimControlBase::Load(VQCInStream& stream, VQCGraphic* owner, VQCTypeId type) {
    if (VQCDisplayObject::Load(stream, owner, type) == 0) return 0;
    std::uint32_t flags = 0;
    VQCRect rect;
    stream >> flags >> rect >> m_Name;
    VQCStringBase cursor;
    VQReadStringRef(stream, cursor);
    stream >> m_AutoPlay >> m_AutoRewind >> m_PlayPosition >> m_RewindPosition >> m_MeterPosition;
    if (stream.fail()) return 0;
    // Clears whatever flags the object already has, so that exactly the flags from the stream
    // remain.
    ClearFlags(~0u);
    SetFlags(flags);
    SetRect(rect);
    SetCursorName(cursor.GetText() != nullptr ? cursor.GetText() : "");
    return 1;
}

bool VQCAnimControlBase::LoadPictures() {
    for (int i = 0; i < kPictureCount; ++i) {
        DeletePicture(m_Pictures[i]);
        m_Pictures[i] = VQCDib::LoadResource(kPictureNames[i], 1);
    }
    // The other five, all pressed pictures, may be missing without failing the load; OnOpen looks
    // at three of them to decide whether presses are shown.
    for (Picture needed : {kPlayOut, kPlayGrey, kPauseOut, kRewindOut, kRewindGrey, kMeter, kBackground})
        if (m_Pictures[needed].IsNull()) return false;
    return true;
}

// The rectangles are relative to the control's top left corner, as the points from Relative are.
// The play button's area comes from kPlayOut alone, so it stays the same while the pause or grey
// picture is shown.
void VQCAnimControlBase::PlaceButtons(const VQCPoint& play, const VQCPoint& rewind, const VQCPoint& meter) {
    m_PlayPosition = play;
    m_RewindPosition = rewind;
    m_MeterPosition = meter;
    m_PlayRect = RectAt(play, m_Pictures[kPlayOut]);
    m_RewindRect = RectAt(rewind, m_Pictures[kRewindOut]);
}

// Leaves the control without an animation. Stepping ends first, then a running play is finished
// and taken out of the queue, and only then are the actions destroyed; destroying them earlier
// would leave the queue with a dead pointer. It may be called when there are no actions.
void VQCAnimControlBase::ReleaseActions() {
    StopStepping();
    if (m_Play && m_Play->IsRunning() != 0) m_Play->Finish();
    VQCEngine* engine = VQGetEngine();
    VQCActionQueue* queue = engine != nullptr ? engine->GetActionQueue() : nullptr;
    // The play action is queued as it stands, not as a copy.
    if (m_Play && queue != nullptr) queue->Forget(m_Play.get());
    m_Seek.reset();
    m_Stop.reset();
    m_Play.reset();
    m_Playing = 0;
}

// The old actions go first, and the new ones are built in locals that move into the members once
// all three are ready. So m_Play, m_Stop and m_Seek are either all set or all null, and code that
// has checked m_Play may use the other two.
bool VQCAnimControlBase::MakeActions() {
    ReleaseActions();
    std::unique_ptr<VQCMoviePlayPicsAction> play(new (std::nothrow) VQCMoviePlayPicsAction);
    std::unique_ptr<VQCStopPicsAction> stop(new (std::nothrow) VQCStopPicsAction);
    std::unique_ptr<VQCSeekPicsAction> seek(new (std::nothrow) VQCSeekPicsAction);
    if (!play || !stop || !seek) return false;
    // The animation is opened at once, as the movie control's "Preload" does.
    const auto preload = static_cast<std::int16_t>(TestFlags(kObjPreload) != 0 ? 1 : 0);
    // A file that does not open leaves the control without an animation.
    if (play->SetAndAcquire(m_Name, -1, -1, 1, preload, 0, this, 0, 0) == 0 || play->GetResource() == nullptr ||
        play->GetResource()->IsLoaded() == 0)
        return false;
    if (stop->SetAndAcquire(m_Name, this) == 0 || seek->SetAndAcquire(m_Name, 0, this) == 0) return false;
    m_Play = std::move(play);
    m_Stop = std::move(stop);
    m_Seek = std::move(seek);
    return true;
}

void VQCAnimControlBase::Redraw() { RedrawInOwner(GetObjectRect()); }

// Turns a point in the owner's coordinates into one relative to the control: with the control at
// (100, 50), the point (125, 60) becomes (25, 10).
VQCPoint VQCAnimControlBase::Relative(const VQCPoint& point) {
    const VQCRect& rect = GetObjectRect();
    return VQCPoint(point.x - rect.left, point.y - rect.top);
}

// Takes note that the play action has started. The automatic play in OnOpen neither sets m_Playing
// nor starts the stepping itself, and relies on this hook for both. The flag is set before the
// redraw so that the pause picture appears.
void VQCAnimControlBase::OnHookBefore(VQCHook* hook, VQHookParam param) {
    if (hook == nullptr || hook->IsActionHook() == 0 || param == 0) return;
    m_Playing = 1;
    Redraw();
    StartStepping();
}

void VQCAnimControlBase::OnHookAfter(VQCHook* hook, VQHookParam param) {
    if (hook == nullptr || hook->IsActionHook() == 0 || param == 0) return;
    StopStepping();
}

std::int16_t VQCAnimControlBase::OnMediaReset() {
    m_Playing = 0;
    Redraw();
    return 1;
}

// An index below 0 means that no timer is held, so a second call while one runs does nothing. If
// SetTimer fails the index stays -1 and a later call tries again.
void VQCAnimControlBase::StartStepping() {
    if (VQCEngine* engine = VQGetEngine(); engine != nullptr && m_TimerIndex < 0) {
        std::int16_t index = -1;
        if (engine->SetTimer(this, &index, kStepPeriodMs) != 0) m_TimerIndex = index;
    }
}

void VQCAnimControlBase::StopStepping() {
    if (VQCEngine* engine = VQGetEngine(); engine != nullptr && m_TimerIndex >= 0) engine->KillTimer(this, m_TimerIndex);
    m_TimerIndex = -1;
}

void VQCAnimControlBase::OnTimer(const VQCMessageRecord& record) {
    if (!m_Play) return;
    m_Play->Step(record);
    // A step may have left the first frame, so the rewind button must no longer be drawn grey.
    m_AtStart = 0;
    if (m_Play->IsRunning() != 0) {
        Redraw();
        return;
    }
    OnPlayEnded();
}

// Needs the three actions to exist. The stepping stops before the play is finished, so no further
// step is asked for. With auto-rewind the seek comes after the stop, and m_AtStart then lets Draw
// show the grey rewind button.
void VQCAnimControlBase::OnPlayEnded() {
    StopStepping();
    m_Play->Finish();
    m_Stop->Execute();
    if (m_AutoRewind != 0) {
        m_Seek->Execute();
        m_AtStart = 1;
    }
    m_Playing = 0;
    Redraw();
}

int VQCAnimControlBase::MeterWidth() {
    const std::int32_t count = m_Play ? m_Play->GetLength() : 0;
    if (count <= 0) return 0;
    const std::int32_t frame = m_Play->GetPosition();
    // Multiplies before dividing, in 64 bits so that the product cannot overflow: a meter picture
    // 200 wide at frame 30 of 120 gives 200 * 30 / 120 = 50. Dividing first would give 0 for
    // frames before the last.
    return static_cast<int>(static_cast<std::int64_t>(m_Pictures[kMeter].Width()) * frame / count);
}

// Composes the whole control in an offscreen port and copies it to the target in one go, so
// half-drawn states do not show. Returns 1 when each drawing step and the copy succeeded; a failed
// button or meter does not stop the rest from being drawn.
std::int16_t VQCAnimControlBase::Draw(VQCPort* surface, const VQCRect&) {
    const VQCDib& background = m_Pictures[kBackground];
    if (background.IsNull()) return 0;
    const std::int32_t frame = m_Play ? m_Play->GetPosition() : 0;
    VQCOffscreenPort port(background.Width(), background.Height());
    if (port.HasBitmap() == 0) return 0;
    bool drew = DrawBitmap(&port, background, VQCRect(0, 0, background.Width(), background.Height()), VQCPoint(), 0) != 0;
    // Without an animation the play button is grey, pressed or not. With one, m_Playing chooses
    // pause or play and m_PlayPressed the pressed form.
    Picture play = kPlayGrey;
    if (m_Play && m_Playing != 0)
        play = m_PlayPressed != 0 ? kPauseIn : kPauseOut;
    else if (m_Play)
        play = m_PlayPressed != 0 ? kPlayIn : kPlayOut;
    // Grey needs both frame 0 and m_AtStart, so a seek that has not been noted in m_AtStart still
    // shows the normal button.
    const Picture rewind = frame < 1 && m_AtStart != 0 ? (m_RewindPressed != 0 ? kRewindGreyIn : kRewindGrey)
                                                       : (m_RewindPressed != 0 ? kRewindIn : kRewindOut);
    for (auto [which, at] : {std::pair{play, m_PlayPosition}, std::pair{rewind, m_RewindPosition}}) {
        const VQCDib& picture = m_Pictures[which];
        // The call stands before `&& drew` so that the picture is drawn even after an earlier
        // failure.
        drew = DrawBitmap(&port, picture, RectAt(at, picture), VQCPoint(), 0) != 0 && drew;
    }
    if (const int width = MeterWidth(); width > 0) {
        const VQCDib& meter = m_Pictures[kMeter];
        const VQCRect bar(m_MeterPosition.x, m_MeterPosition.y, m_MeterPosition.x + width,
                          m_MeterPosition.y + meter.Height());
        drew = DrawBitmap(&port, meter, bar, VQCPoint(), 0) != 0 && drew;
    }
    VQCPort* target = surface;
    if (target == nullptr) target = CreateSurface();
    if (target == nullptr) return 0;
    const VQCRect& rect = GetObjectRect();
    // The port has its origin at the control's corner, so the source starts at (0, 0) while the
    // target is the control's place in its owner.
    const VQCRect source(0, 0, rect.GetWidth(), rect.GetHeight());
    const std::int16_t copied = target->CopyFrom(&port, &source, &rect, 0);
    // Only a surface made here is deleted; one that was passed in stays with the caller.
    if (surface == nullptr) DeleteSurface(target);
    return drew && copied != 0 ? 1 : 0;
}

std::int16_t VQCAnimControlBase::OnMouseDown(const VQCPoint& point) {
    // Without pressed pictures nothing is marked, yet the click still works: OnClick tests the
    // button rectangles itself and does not need m_ButtonHeld.
    if (m_PressedPictures == 0 || !m_Play) return 1;
    m_CurrentFrame = m_Play->GetPosition();
    const VQCPoint at = Relative(point);
    if (m_PlayRect.Contains(at) != 0) {
        m_PlayPressed = 1;
        m_ButtonHeld = 1;
    } else if (m_RewindRect.Contains(at) != 0) {
        m_RewindPressed = 1;
        m_ButtonHeld = 1;
    }
    Redraw();
    return 1;
}

// Carries out the button under the point. Play pauses a running animation, resumes a paused one,
// does nothing at the last frame, and otherwise starts it from the queue. Rewind ends the play and
// seeks. Wherever the point lies, the pressed marks are cleared at the end. Start also calls this
// to play a new animation.
std::int16_t VQCAnimControlBase::OnClick(const VQCPoint& point, std::int16_t flag) {
    if (!m_Play) return VQCDisplayObject::OnClick(point, flag);
    m_CurrentFrame = m_Play->GetPosition();
    const std::int32_t count = m_Play->GetLength();
    const VQCPoint at = Relative(point);
    bool changed = m_ButtonHeld != 0;
    if (m_PlayRect.Contains(at) != 0) {
        // The test for a zero length keeps an animation without frames, at position 0 of 0, from
        // counting as finished.
        const bool atLast = count != 0 && m_CurrentFrame == count;
        changed = true;
        if (m_Play->IsRunning() != 0 && !atLast) {
            StopStepping();
            m_Stop->Execute();
            m_Playing = 0;
        } else if (m_Play->IsPaused() != 0) {
            StartStepping();
            m_Play->Resume();
            m_Playing = 1;
        } else if (atLast) {
            changed = m_ButtonHeld != 0;
        } else if (StopMedia(0, VQRes::ALL) == 0) {
            m_Play->SetFinished(0);
            m_Play->Enqueue(0);
            StartStepping();
            m_Playing = 1;
        }
    } else if (m_RewindRect.Contains(at) != 0) {
        if (m_Play->IsRunning() != 0 || m_Play->IsPaused() != 0 || m_CurrentFrame != 0) {
            StopStepping();
            m_Play->Finish();
            m_Seek->Execute();
            m_Playing = 0;
            // Reached when the animation is idle at frame 0. The first such click seeks and sets
            // m_AtStart; another one changes nothing.
            changed = true;
        } else if (m_AtStart == 0) {
            m_Seek->Execute();
            m_AtStart = 1;
            changed = true;
        }
    }
    // Must be read before the marks are cleared below: a press released away from both buttons
    // still needs a redraw to show them up again.
    if (m_ButtonHeld != 0 || m_PlayPressed != 0 || m_RewindPressed != 0) changed = true;
    m_ButtonHeld = m_PlayPressed = m_RewindPressed = 0;
    if (changed) Redraw();
    return 1;
}

// While its own animation runs, the control offers its cursor over either button. Otherwise it
// also holds back on a panel that closes when clicked, and while other media play unless the
// object is always active.
void VQCAnimControlBase::ChooseCursor(const VQCPoint& point) {
    VQCEngine* engine = VQGetEngine();
    if (engine == nullptr) return;
    const VQCPoint at = Relative(point);
    const bool overButton = m_PlayRect.Contains(at) != 0 || m_RewindRect.Contains(at) != 0;
    bool offer = false;
    if (m_Play && m_Play->IsRunning() != 0) {
        offer = overButton;
    } else if (m_Play) {
        VQCGraphic* panel = GetOwnerPanel();
        if (panel == nullptr || panel->GetPageCloseIfClicked() == 0)
            offer = overButton && (IsMediaPlaying() == 0 || TestFlags(kObjAlwaysActive) != 0);
    }
    engine->SetCursor(offer ? GetCursorName().GetText() : g_ArrowCursorName.GetText());
}

std::int16_t VQCAnimControlBase::SetObjectCursor(const VQCPoint& point) {
    if (!m_Play) return VQCDisplayObject::SetObjectCursor(point);
    ChooseCursor(point);
    return 1;
}

std::int16_t VQCAnimControlBase::OnOpen() {
    // The pictures must be loaded by now, since OnMouseDown relies on this result.
    m_PressedPictures = !m_Pictures[kPlayIn].IsNull() && !m_Pictures[kPauseIn].IsNull() &&
                                !m_Pictures[kRewindIn].IsNull()
                            ? 1
                            : 0;
    if (m_Play && m_AutoPlay != 0) {
        StopMedia(1, VQRes::ALL);
        // The listener is added before the action is queued, so that the start is not missed.
        m_Play->AddStartListener(this);
        m_Play->SetFinished(0);
        m_Play->Enqueue(0);
    }
    return 1;
}

// ---- VQCAnimControl ----------------------------------------------------------------------

VQCAnimControl::~VQCAnimControl() {
    // Named in full because virtual calls no longer reach this class once the base destructor
    // runs: that one handles the timer alone and would leave the engine's wave-done target set to
    // this object.
    VQCAnimControl::StopStepping();
}

// Takes the control's size from the background picture and sets fixed button and meter positions,
// which replace those read by Load. If a needed picture is missing the rectangle stays as it was
// and 0 is returned.
std::int16_t VQCAnimControl::Realize() {
    const bool complete = LoadPictures();
    if (complete) {
        VQCRect rect = GetObjectRect();
        rect.right = rect.left + m_Pictures[kBackground].Width();
        rect.bottom = rect.top + m_Pictures[kBackground].Height();
        SetRect(rect);
    }
    PlaceButtons(VQCPoint(20, 0), VQCPoint(77, 0), VQCPoint(1, 35));
    SetCursorName(g_HandCursorName.GetText());
    return complete ? 1 : 0;
}

std::int16_t VQCAnimControl::DescribeProperty(std::int32_t id, std::int32_t* nameId) {
    if (id != kPropFile) return VQCAnimControlBase::DescribeProperty(id, nameId);
    if (nameId != nullptr) *nameId = kPropFileName;
    return kPropertyString;
}

// A new file name starts playing at once, and an empty one removes the animation. An animation
// that cannot be opened still gives kPropertyOk; the control is then drawn with the grey play
// button.
std::int16_t VQCAnimControl::SetStringProperty(std::int32_t id, const VQCStringBase& value) {
    if (const std::int16_t kind = CheckPropertyType(id, kPropertyString); kind != kPropertyOk) return kind;
    if (id != kPropFile) return VQCAnimControlBase::SetStringProperty(id, value);
    m_Name = value;
    if (m_Name.IsEmpty() != 0) {
        ReleaseActions();
        Redraw();
    } else {
        Start();
    }
    return kPropertyOk;
}

void VQCAnimControl::Start() {
    if (!MakeActions()) {
        ReleaseActions();
        Redraw();
        return;
    }
    // MakeActions has just made a new play action, so the listener has to be added again for each
    // file.
    m_Play->AddStartListener(this);
    const VQCRect& rect = GetObjectRect();
    // The click falls on the top left corner of the play button: with the control at (100, 50) and
    // the button at (20, 0) it is (120, 50). So PlaceButtons must have run before.
    OnClick(VQCPoint(rect.left + m_PlayPosition.x, rect.top + m_PlayPosition.y), 0);
}

// Uses no timer, so m_TimerIndex stays -1 and the base destructor has none to end.
void VQCAnimControl::StartStepping() {
    if (VQCEngine* engine = VQGetEngine()) engine->SetWaveDoneTarget(this);
}

void VQCAnimControl::StopStepping() {
    if (VQCEngine* engine = VQGetEngine()) engine->ClearWaveDoneTarget(this);
}

void VQCAnimControl::OnTimer(const VQCMessageRecord& record) {
    if (!m_Play) return;
    m_Play->Step(record);
    // OnPlayEnded destroys the play action here, so m_Play must not be used after this call.
    if (m_Play->IsRunning() == 0) OnPlayEnded();
}

// The base part needs the actions, so it runs before they are released; the second redraw then
// shows the grey play button. The event comes last, when the state is settled, so a handler may
// set a new file.
void VQCAnimControl::OnPlayEnded() {
    VQCAnimControlBase::OnPlayEnded();
    ReleaseActions();
    Redraw();
    FireEvent(VQEvt::on_finish, GetTypeId().GetValue());
}

std::int16_t VQCAnimControl::SetObjectCursor(const VQCPoint& point) {
    VQCEngine* engine = VQGetEngine();
    if (!m_Play) {
        if (engine != nullptr) engine->SetCursor(g_ArrowCursorName.GetText());
    } else {
        ChooseCursor(point);
    }
    const VQCPoint at = Relative(point);
    // The pointer has slid off both buttons while a press was held: the press is dropped and the
    // capture given up.
    if (IsCaptured() != 0 && TestStateFlags(kObjStateDisabled) == 0 && m_PlayRect.Contains(at) == 0 &&
        m_RewindRect.Contains(at) == 0 && (m_PlayPressed != 0 || m_RewindPressed != 0 || m_ButtonHeld != 0)) {
        m_PlayPressed = m_RewindPressed = 0;
        m_ButtonHeld = 0;
        Redraw();
        if (VQCGraphic* panel = GetOwnerPanel()) panel->ClearCapturedObject();
    }
    return 1;
}
