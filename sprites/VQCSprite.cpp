/*
 * Plays an animated sprite: it steps through numbered bitmap frames, moves by speed or along path
 * points, and reacts to its boundary and to other sprites. Load reads the record and keeps a copy
 * of the start values, Realize builds the frame table and loads pictures, and Start sets the
 * clocks and the running flag that Tick needs. Tick drives NextFrame and MoveTo, which recompute
 * the rectangle, report the areas through m_StageLink and fire script handlers. Both Stop and the
 * end of the animation go through Reset, which puts the start values back.
 */
#include "sprites/VQCSprite.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "engine/VQCEngine.h"
#include "engine/VQCGraphic.h"
#include "engine/VQCTypeId.h"
#include "foundation/VQCErrors.h"
#include "foundation/VQCInStream.h"
#include "foundation/VQCMemory.h"
#include "foundation/VQMessageIds.h"
#include "graphics/VQCShapeMask.h"
#include "objects/VQCBitmap.h"
#include "platform/core/Clock.h"
#include "sprites/VQCSpriteList.h"
#include "sprites/VQCSpritePanel.h"

namespace {

// Frame file names carry four digits, so no more frames than that have names of their own.
constexpr std::int32_t kMaxFrames = 10000;
// The floor for GetMoveInterval. Speeds above 40 no longer shorten the interval (1000 / 40 = 25),
// but no distance is lost, because Tick computes each step from the elapsed time.
constexpr std::int32_t kMinMoveIntervalMs = 25;
// The smallest procedure record: event kind, name, region, parameter, flags and empty lists.
constexpr std::uint32_t kMinProcedureBytes = 4;

// The signed difference keeps the comparison right when the millisecond counter wraps. With at =
// 0xFFFFFFF0 and now = 0x10 the difference is 32, so the time is due. It holds while the two times
// are less than 2^31 ms apart.
bool Due(win::DWORD now, win::DWORD at) { return static_cast<std::int32_t>(now - at) >= 0; }

// Rectangles meet when they overlap or touch.
bool Meet(const VQCRect& a, const VQCRect& b) { return a.Intersects(b) != 0; }

// elapsed * speed / 1000 with a wide intermediate, truncated toward zero, kept to 32 bits.
std::int32_t Distance(win::DWORD elapsed, std::int32_t speed) {
    // 30 ms at speed 100 gives 3; 25 ms at speed -50 gives -1250 / 1000 = -1. The lost fraction is
    // why Tick restarts an axis clock only after a nonzero step.
    const std::int64_t d = static_cast<std::int64_t>(elapsed) * speed / 1000;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(d)));
}

// Keeps the low 32 bits of a 64-bit result. Callers widen before they add or negate, so the
// extreme values wrap around instead of overflowing a signed int.
std::int32_t Wrap(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v))); }

}  // namespace

VQCSprite::VQCSprite() { SetCursorName("Arrow"); }

// The stage link is dropped first, so nothing done during teardown can report to it. Without an
// owner panel the frames may still hold the one BuildFrameTable gave them, so they must forget it
// before they are destroyed.
VQCSprite::~VQCSprite() {
    m_StageLink = nullptr;
    Unrealize();
    if (GetOwnerPanel() == nullptr) ForgetPanel();
}

// Cuts the ties to the panel for the sprite and for each frame, as the frames were given the panel
// separately. Pictures stay loaded.
void VQCSprite::ForgetPanel() {
    ForgetOwner();
    m_StageLink = nullptr;
    for (auto& frame : m_Frames) frame->ForgetOwner();
}

// --- loading --------------------------------------------------------------------------------

std::int16_t VQCSprite::Load(VQCInStream& s, VQCGraphic* owner, VQCTypeId type) {
    if (VQCDisplayObject::Load(s, owner, type) == 0) return 0;
    VQCString base;
    s >> m_FrameCount >> base >> m_LoadFirst >> m_LoadLast >> m_StartPosition >> m_ClipTo >> m_Spare >> m_Boundary;
    // 10000 frames is the most that GetFrameFileName can tell apart: 1 to 9999 keep their number
    // and 10000 becomes 0000.
    if (s.fail() || m_FrameCount < 0 || m_FrameCount > kMaxFrames) return 0;
    m_BaseName = base;
    // Only the loaded flags are sized here. m_Frames is built later by BuildFrameTable, and until
    // then CheckFrameIndex refuses each index.
    m_Loaded.assign(static_cast<std::size_t>(m_FrameCount), 0);
    m_X = m_StartPosition.x;
    m_Y = m_StartPosition.y;
    m_PathOrigin = m_StartPosition;
    std::int32_t spriteFlags = 0;
    s >> m_StartFrame >> m_MsPerFrame >> spriteFlags >> m_FileType >> m_PathType >> m_LinkType >> m_AtEnd >>
        m_AtBoundary >> m_WhenHit >> m_State >> m_Anchor >> m_SpeedX >> m_SpeedY >> m_Loops >> m_Placement >> m_HotPoint;
    if (s.fail()) return 0;
    m_CurrentFrame = m_StartFrame;
    m_SpriteFlags = 0;
    SetSpriteFlag(spriteFlags, 1);
    // These copies are what Reset restores, so a field that changes while the sprite runs needs
    // one here and a line there.
    m_StartMsPerFrame = m_MsPerFrame;
    m_StartSpriteFlags = m_SpriteFlags;
    m_StartPathType = m_PathType;
    m_StartLinkType = m_LinkType;
    m_StartAtEnd = m_AtEnd;
    m_StartAtBoundary = m_AtBoundary;
    m_StartWhenHit = m_WhenHit;
    m_StartState = m_State;
    m_StartSpeedX = m_SpeedX;
    m_StartSpeedY = m_SpeedY;
    m_StartLoops = m_Loops;
    std::int16_t polyFlag = 0;
    s >> polyFlag;
    if (s.fail()) return 0;
    if (polyFlag != 0) {
        std::unique_ptr<VQCShapeMask> mask(new (std::nothrow) VQCShapeMask);
        if (!mask) return 0;
        // The mask is read in full even if it is then dropped, because the path points follow it
        // in the stream.
        s >> *mask;
        if (s.fail()) return 0;
        // A mask without its run table gives no poly boundary.
        if (mask->m_RunCount != 0 && mask->m_Runs.size() == mask->m_RunCount) m_Poly = std::move(mask);
    }
    m_StartZOrder = GetZOrder();
    std::uint32_t count = 0;
    if (!s.ReadCount(count, 4)) return 0;
    // The number of points is independent of the frame count. One point more than there are frames
    // has a meaning of its own, see ShowCurrentFrame.
    m_PathPoints.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        VQCPoint p;
        s >> p;
        m_PathPoints.push_back(p);
    }
    if (s.fail() || !s.ReadCount(count, kMinProcedureBytes)) return 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<VQCScriptProcedure> procedure(new (std::nothrow) VQCScriptProcedure);
        if (!procedure || procedure->Load(s, this) == 0 || s.fail()) return 0;
        m_Handlers.Add(std::move(procedure));
    }
    return 1;
}

// The frame number is 1-based. File type 1 with base name "walk" and frame 12 gives "~walk0012".
// The remainder by 10000 keeps the number to four digits, which fit the buffer with their
// terminator.
VQCStringObj VQCSprite::GetFrameFileName(std::int32_t frame) const {
    VQCStringObj name(m_FileType == 1 ? "~" : m_FileType == 2 ? "@" : "");
    name += m_BaseName;
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04u", static_cast<unsigned>(static_cast<std::uint32_t>(frame) % 10000u));
    name += digits;
    return name;
}

std::int16_t VQCSprite::BuildFrameTable() {
    const auto n = static_cast<std::size_t>(m_FrameCount);
    // If an allocation fails halfway, m_Frames stays shorter than n, so the next call sees the
    // difference and builds the table again.
    if (m_Frames.size() != n) {
        // A new frame count: the tables are rebuilt to exactly N and the current picture, which
        // pointed into the old table, is given up.
        m_CurrentPicture = nullptr;
        m_Frames.clear();
        m_Loaded.assign(n, 0);
        m_Frames.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            std::unique_ptr<VQCBitmap> frame(new (std::nothrow) VQCBitmap);
            if (!frame) return 0;
            m_Frames.push_back(std::move(frame));
        }
    }
    // Runs also when the table was kept, so that the frames follow the sprite's present owner
    // panel.
    for (auto& frame : m_Frames) frame->Init(GetOwnerPanel(), VQObj::Bitmap);
    return 1;
}

std::int16_t VQCSprite::LoadFramePicture(VQCBitmap& bitmap, const VQCStringBase& name) {
    return bitmap.SetFile(name, 0);
}

// Takes 1-based, inclusive frame numbers. A first below 1 means the first frame, and a last below
// 1 or past the end means the last: with 12 frames, (3, 0) covers indexes 2 to 11 and (0, 0)
// covers them all. An empty table loads nothing and answers 1.
std::int16_t VQCSprite::LoadFrames(std::int32_t first, std::int32_t last) {
    const std::int32_t n = static_cast<std::int32_t>(m_Frames.size());
    std::int32_t f = first - 1;
    std::int32_t l = last - 1;
    if (f < 0) f = 0;
    if (l < 0 || l >= n) l = n - 1;
    VQCEngine* engine = IsIdler() == 0 ? VQGetEngine() : nullptr;
    // BeginBusy needs its EndBusy, which is why a failure leaves the loop by break and not by
    // return.
    if (engine != nullptr) engine->BeginBusy();
    bool retried = false;
    std::int16_t result = 1;
    for (std::int32_t i = f; i <= l && result != 0; ++i) {
        if (m_Loaded[static_cast<std::size_t>(i)] != 0) continue;
        const VQCStringObj name = GetFrameFileName(i + 1);
        if (LoadFramePicture(*m_Frames[static_cast<std::size_t>(i)], name) == 0) {
            bool loaded = false;
            // Frames are given up once per call at most. After that the frames outside the range
            // are already unloaded, so a second failure ends the load. Frames loaded before it
            // stay loaded and flagged.
            if (!retried) {
                // Memory first goes to the frames outside the range, then the frame is tried again.
                retried = true;
                for (std::int32_t j = 0; j < n; ++j)
                    if ((j < f || j > l) && m_Loaded[static_cast<std::size_t>(j)] != 0) {
                        m_Frames[static_cast<std::size_t>(j)]->Unrealize();
                        m_Loaded[static_cast<std::size_t>(j)] = 0;
                    }
                loaded = LoadFramePicture(*m_Frames[static_cast<std::size_t>(i)], name) != 0;
            }
            if (!loaded) {
                OhNoItsAnError(kMsgBitmapNoMemory, name.GetText(), static_cast<int>(VQGetAvailableMemoryKB()));
                result = 0;
                break;
            }
        }
        m_Loaded[static_cast<std::size_t>(i)] = 1;
    }
    if (engine != nullptr) engine->EndBusy();
    return result;
}

// Reads its range as LoadFrames does, so (0, 0) unloads every frame. The bitmap objects stay in
// the table, and ShowCurrentFrame or Draw loads a picture again when it is needed.
std::int16_t VQCSprite::UnloadFrames(std::int32_t first, std::int32_t last) {
    const std::int32_t n = static_cast<std::int32_t>(m_Frames.size());
    std::int32_t f = first - 1;
    std::int32_t l = last - 1;
    if (f < 0) f = 0;
    if (l < 0 || l >= n) l = n - 1;
    for (std::int32_t i = f; i <= l; ++i)
        if (m_Loaded[static_cast<std::size_t>(i)] != 0) {
            m_Frames[static_cast<std::size_t>(i)]->Unrealize();
            m_Loaded[static_cast<std::size_t>(i)] = 0;
        }
    return 1;
}

// Takes 0-based indexes, unlike LoadFrames and UnloadFrames, and changes only the flags. The
// caller must see to it that the pictures match them.
void VQCSprite::SetFramesLoaded(std::int32_t first, std::int32_t last, std::int16_t value) {
    const std::int32_t n = static_cast<std::int32_t>(m_Loaded.size());
    if (last > n - 1) last = n - 1;
    if (first < 0) first = 0;
    for (std::int32_t i = first; i <= last; ++i) m_Loaded[static_cast<std::size_t>(i)] = value;
}

std::int16_t VQCSprite::Realize() {
    m_StartZOrder = GetZOrder();
    // Unloading first makes LoadFrames read each picture in the range again, since it skips frames
    // that are flagged as loaded.
    Unrealize();
    if (BuildFrameTable() == 0) return 0;
    if (LoadFrames(m_LoadFirst, m_LoadLast) == 0) return 0;
    // The origin must be reset before the frame is shown, because a path of type 2 takes the
    // sprite's position from it. A current frame outside the loaded range is not shown here, as
    // showing it would load it.
    m_PathOrigin = m_StartPosition;
    if (IsFrameLoaded(m_CurrentFrame) != 0) ShowCurrentFrame();
    if (VQCGraphic* owner = GetOwnerPanel()) {
        // An empty rectangle stands for the whole owner. The result is stored in the member, so a
        // later Realize keeps it and does not ask the owner again.
        if (m_ClipTo.IsEmpty() != 0) m_ClipTo = owner->GetRect();
        if (m_Boundary.IsEmpty() != 0) m_Boundary = owner->GetRect();
    }
    return 1;
}

// Frees the pictures but keeps the bitmap objects, so m_CurrentPicture still points at an existing
// object afterwards.
std::int16_t VQCSprite::Unrealize() {
    const std::int32_t n = static_cast<std::int32_t>(m_Frames.size());
    for (std::int32_t i = 0; i < n; ++i)
        if (m_Loaded[static_cast<std::size_t>(i)] != 0) {
            m_Frames[static_cast<std::size_t>(i)]->Unrealize();
            m_Loaded[static_cast<std::size_t>(i)] = 0;
        }
    return 1;
}

// --- running --------------------------------------------------------------------------------

void VQCSprite::Report(std::int32_t how, const VQCRect& old, const VQCRect& now) {
    if (m_StageLink != nullptr) m_StageLink->Notify(this, how, old, now);
}

void VQCSprite::RedrawPanelNow() {
    // The cast gives null for a missing owner or one that is not a sprite panel, and then nothing
    // is redrawn.
    if (auto* panel = dynamic_cast<VQCSpritePanel*>(GetOwnerPanel())) panel->RedrawSprites();
}

std::int16_t VQCSprite::Fire(std::int32_t kind, std::int32_t side, VQCSprite* other) {
    return m_Handlers.Fire(kind, this, side, other);
}

std::int16_t VQCSprite::FireEvent(std::int32_t kind) {
    Fire(kind);
    return 1;
}

// Tests against the table really built, not against m_FrameCount, so no index is valid before
// BuildFrameTable.
std::int16_t VQCSprite::CheckFrameIndex() const {
    return m_CurrentFrame >= 0 && m_CurrentFrame < static_cast<std::int32_t>(m_Frames.size()) ? 1 : 0;
}

// Begins from the start position but with the current frame as it is. The clocks are set so that
// the first frame change comes one full period later. The rectangle is computed before the start
// event, so handlers find the sprite in place, and the report afterwards uses the rectangle they
// leave.
std::int16_t VQCSprite::Start(win::DWORD now) {
    if ((m_State & kSpriteEnabled) == 0) return 0;
    m_State &= ~kSpriteFinished;
    m_X = m_StartPosition.x;
    m_Y = m_StartPosition.y;
    // With a path of type 2 the current frame's point is added to the start position. m_PathOrigin
    // stays at the bare start position, because points are offsets from the origin and not from
    // each other.
    if (m_PathType == 2 && m_CurrentFrame >= 0 && m_CurrentFrame < static_cast<std::int32_t>(m_PathPoints.size())) {
        m_X += m_PathPoints[static_cast<std::size_t>(m_CurrentFrame)].x;
        m_Y += m_PathPoints[static_cast<std::size_t>(m_CurrentFrame)].y;
    }
    m_LoopCounter = 1;
    m_PathOrigin = m_StartPosition;
    SetVisible((m_State & kSpriteVisible) != 0 ? 1 : 0);
    m_State |= kSpriteRunning;
    m_StartTime = m_TickTime = now;
    if (m_MsPerFrame != 0) m_NextFrameTime = now + static_cast<win::DWORD>(m_MsPerFrame);
    if ((m_SpriteFlags & kSpritePathed) != 0 && m_PathType == 1) {
        m_MotionXTime = m_MotionYTime = now;
        m_NextMoveTime = now + static_cast<win::DWORD>(GetMoveInterval());
    }
    SetRectFromFrame(m_CurrentPicture);
    Fire(kSpriteEventStart);
    const VQCRect r = GetObjectRect();
    Report(kReportNew, r, r);
    return 1;
}

void VQCSprite::Stop() {
    // The rectangle is saved first because the handlers and Reset can both change it, and the
    // report must name the area the sprite covered.
    const VQCRect kept = GetObjectRect();
    Fire(kSpriteEventStopped);
    SetVisible((m_State & kSpriteVisible) != 0 ? 1 : 0);
    Report(kReportNew, kept, kept);
    Reset();
    // Must come after Reset, which overwrites m_State as a whole with its start value.
    m_State &= ~kSpriteRunning;
    m_State |= kSpriteFinished;
}

// Restores the changeable settings, then shows the start frame. Position and origin are set before
// ShowCurrentFrame, which computes the rectangle from them. Motion times of 0 mark clocks that
// have not started; Tick fills them in.
void VQCSprite::Reset() {
    m_MsPerFrame = m_StartMsPerFrame;
    m_SpriteFlags = m_StartSpriteFlags;
    m_State = m_StartState;
    m_SpeedX = m_StartSpeedX;
    m_SpeedY = m_StartSpeedY;
    m_Loops = m_StartLoops;
    m_PathType = m_StartPathType;
    m_LinkType = m_StartLinkType;
    m_AtEnd = m_StartAtEnd;
    m_AtBoundary = m_StartAtBoundary;
    m_WhenHit = m_StartWhenHit;
    m_X = m_StartPosition.x;
    m_Y = m_StartPosition.y;
    m_PathOrigin = m_StartPosition;
    m_MotionXTime = m_MotionYTime = 0;
    m_CurrentFrame = m_StartFrame;
    ShowCurrentFrame();
}

// Answers 1 when a frame or the position was stepped, 0 when nothing was due, the sprite is not
// live or it has just finished. A live sprite gets its time event even on a tick where nothing was
// due.
std::int16_t VQCSprite::Tick(win::DWORD now) {
    const std::int32_t live = kSpriteEnabled | kSpriteRunning | kSpriteActive;
    if ((m_State & live) != live) return 0;
    m_TickTime = now;
    std::int16_t changed = 0;
    if ((m_SpriteFlags & kSpriteFramed) != 0 && m_MsPerFrame != 0 && Due(now, m_NextFrameTime)) {
        // The animation has run out. This ends the sprite as Stop does but without the stopped
        // event. The area is reported before Reset moves the rectangle.
        if (NextFrame() == 0) {
            const VQCRect r = GetObjectRect();
            Report(kReportNew, r, r);
            Reset();
            m_State &= ~kSpriteRunning;
            m_State |= kSpriteFinished;
            return 0;
        }
        // Counted from now and not from the missed time, so a late tick advances one frame only:
        // at 100 ms per frame, a tick 250 ms late does not skip ahead.
        m_NextFrameTime = now + static_cast<win::DWORD>(m_MsPerFrame);
        changed = 1;
    }
    if ((m_SpriteFlags & kSpritePathed) != 0 && m_PathType == 1 && Due(now, m_NextMoveTime)) {
        if (m_MotionXTime == 0) m_MotionXTime = now;
        if (m_MotionYTime == 0) m_MotionYTime = now;
        // Each axis has its own clock, restarted only when that axis moved. At speed 10 a 25 ms
        // tick gives 250 / 1000 = 0 and the clock runs on, until 100 ms give 1. Restarting it each
        // time would hold a slow sprite still.
        const std::int32_t dx = Distance(now - m_MotionXTime, m_SpeedX);
        const std::int32_t dy = Distance(now - m_MotionYTime, m_SpeedY);
        // A step of exactly one pixel on both axes is held back. Clocks and next move time stay as
        // they are, so the next tick measures a longer time.
        if (!(dx == 1 && dy == 1)) {
            MoveTo(Wrap(static_cast<std::int64_t>(m_X) + dx), Wrap(static_cast<std::int64_t>(m_Y) + dy), 1);
            if (dx != 0) m_MotionXTime = now;
            if (dy != 0) m_MotionYTime = now;
            m_NextMoveTime = now + static_cast<win::DWORD>(GetMoveInterval());
            // MoveTo can stop the sprite at its boundary. No time event must follow the stopped
            // event, so the tick ends here.
            if ((m_State & kSpriteFinished) != 0) return 0;
            changed = 1;
        }
    }
    Fire(kSpriteEventTime);
    return changed;
}

// The time in which the faster axis covers one pixel, but at least 25 ms. Speeds 20 and 5 give 50
// and 200, so 50. An axis at rest counts as 1 and brings the result down to the floor, and the
// test for zero also avoids a division by zero.
std::int32_t VQCSprite::GetMoveInterval() const {
    const std::int32_t a = m_SpeedX != 0 ? std::abs(1000 / m_SpeedX) : 1;
    const std::int32_t b = m_SpeedY != 0 ? std::abs(1000 / m_SpeedY) : 1;
    const std::int32_t m = a < b ? a : b;
    return m >= kMinMoveIntervalMs ? m : kMinMoveIntervalMs;
}

// Answers 0 only when the animation is over; a sprite with nothing to step answers 1, so Tick does
// not finish it. At an end m_AtEnd decides: 1 wraps round, 2 turns back, 3 holds the frame by
// clearing the framed flag, and other values finish.
std::int16_t VQCSprite::NextFrame() {
    if ((m_State & kSpriteActive) == 0 || (m_SpriteFlags & kSpriteFramed) == 0 || m_MsPerFrame == 0) return 1;
    const std::int32_t last = m_FrameCount - 1;
    if ((m_State & kSpriteForward) != 0) {
        if (m_CurrentFrame < last) {
            ++m_CurrentFrame;
        } else {
            switch (m_AtEnd) {
                case 1:
                    if (LoopDone() == 0) return 0;
                    m_CurrentFrame = 0;
                    break;
                // The turn returns without showing a frame, so the end frame stays for one more
                // period. Each turn counts as a loop, so going there and back uses two.
                case 2: m_State &= ~kSpriteForward; return LoopDone();
                case 3: m_SpriteFlags &= ~kSpriteFramed; return 1;
                default: return 0;
            }
        }
    } else {
        if (m_CurrentFrame > 0) {
            --m_CurrentFrame;
        } else {
            switch (m_AtEnd) {
                case 1:
                    if (LoopDone() == 0) return 0;
                    m_CurrentFrame = last;
                    break;
                case 2: m_State |= kSpriteForward; return LoopDone();
                case 3:
                    m_CurrentFrame = 0;
                    m_SpriteFlags &= ~kSpriteFramed;
                    return 1;
                default: return 0;
            }
        }
    }
    ShowFrame();
    return 1;
}

// Counts down and answers 0 when no loops are left. Starting from 3, the first two ends fire the
// event and the third finishes without it. Starting from 0 the count goes to -1 and on down, which
// in practice never ends.
std::int16_t VQCSprite::LoopDone() {
    m_Loops = Wrap(static_cast<std::int64_t>(m_Loops) - 1);
    if (m_Loops == 0) return 0;
    ++m_LoopCounter;
    Fire(kSpriteEventLoopDone);
    return 1;
}

// The rectangle and the report are brought up to date before handlers run. If a handler is due for
// this frame, the panel is redrawn first. m_CurrentFrame is read again after the frame event, so a
// jump made in that handler decides whether the last-frame event fires.
void VQCSprite::ShowFrame() {
    if ((m_State & kSpriteActive) == 0) return;
    const VQCRect old = GetObjectRect();
    ShowCurrentFrame();
    const VQCRect now = GetObjectRect();
    Report(old == now ? kReportNew : kReportBoth, old, now);
    if (m_Handlers.RunsForFrame(m_CurrentFrame, m_FrameCount) != 0) RedrawPanelNow();
    Fire(kSpriteEventFrame);
    if (m_CurrentFrame == m_FrameCount - 1) Fire(kSpriteEventLastFrame);
}

// Selects the picture and places the sprite. An index outside the table gives no picture and an
// empty rectangle. A frame not yet loaded is fetched here; the + 1 converts the index to the
// 1-based numbers LoadFrames takes.
void VQCSprite::ShowCurrentFrame() {
    if (CheckFrameIndex() == 0) {
        m_CurrentPicture = nullptr;
        SetRectFromFrame(nullptr);
        return;
    }
    const auto i = static_cast<std::size_t>(m_CurrentFrame);
    if (m_Loaded[i] == 0) LoadFrames(m_CurrentFrame + 1, m_CurrentFrame + 1);
    m_CurrentPicture = m_Frames[i].get();
    if (m_PathType == 2) {
        // A frame the record gave no path point stands at the path origin.
        const VQCPoint step = i < m_PathPoints.size() ? m_PathPoints[i] : VQCPoint();
        m_X = m_PathOrigin.x + step.x;
        m_Y = m_PathOrigin.y + step.y;
        // On the last frame of a wrapping animation the origin moves on for the next pass. From
        // origin (100, 50), an extra point (30, 0) gives (130, 50); without one, a last step of
        // (20, 0) makes (120, 50) the new origin. Each call on that frame moves the origin, so it
        // must not be repeated needlessly.
        if (m_AtEnd == 1 && m_CurrentFrame == m_FrameCount - 1) {
            if (m_PathPoints.size() == static_cast<std::size_t>(m_FrameCount) + 1) {
                const VQCPoint& extra = m_PathPoints[static_cast<std::size_t>(m_FrameCount)];
                m_PathOrigin = VQCPoint(m_PathOrigin.x + extra.x, m_PathOrigin.y + extra.y);
            } else {
                m_PathOrigin = VQCPoint(m_X, m_Y);
            }
        }
    }
    SetRectFromFrame(m_CurrentPicture);
}

// The anchor bits say which corner m_X and m_Y name. At m_X = 100 with a width of 40 the rectangle
// runs from 100 to 140 with kAnchorLeft and from 60 to 100 without it. Edges are stored in 16
// bits.
void VQCSprite::SetRectFromFrame(VQCBitmap* picture) {
    VQCRect& r = GetObjectRect();
    if (picture == nullptr) {
        r.SetEmpty();
        return;
    }
    const std::int32_t w = picture->GetObjectRect().GetWidth();
    const std::int32_t h = picture->GetObjectRect().GetHeight();
    const std::int32_t left = (m_Anchor & kAnchorLeft) != 0 ? m_X : m_X - w;
    const std::int32_t top = (m_Anchor & kAnchorTop) != 0 ? m_Y : m_Y - h;
    r.left = static_cast<std::int16_t>(left);
    r.right = static_cast<std::int16_t>(left + w);
    r.top = static_cast<std::int16_t>(top);
    r.bottom = static_cast<std::int16_t>(top + h);
}

// Places the sprite first and then corrects it. The branches work on left and top, the wanted
// corner, which is turned back into m_X and m_Y at the end. A position that a boundary handler
// sets is therefore overwritten, while speeds it sets remain.
void VQCSprite::MoveTo(std::int32_t x, std::int32_t y, std::int16_t regionFlag) {
    const std::int32_t live = kSpriteEnabled | kSpriteRunning | kSpriteActive;
    if ((m_State & live) != live) return;
    const VQCRect old = GetObjectRect();
    m_X = x;
    m_Y = y;
    SetRectFromFrame(m_CurrentPicture);
    const VQCRect r = GetObjectRect();
    const VQCRect& b = m_Boundary;
    const std::int32_t w = r.GetWidth();
    const std::int32_t h = r.GetHeight();
    std::int32_t left = r.left;
    std::int32_t top = r.top;
    if (!Meet(r, b)) {
        switch (m_AtBoundary) {
            case 4: Stop(); return;
            case 5:
                if ((m_SpriteFlags & kSpritePathed) != 0 && (m_State & kSpriteCaptured) == 0 &&
                    (m_SpeedX != 0 || m_SpeedY != 0)) {
                    // Wraps to the far side with 2 pixels still inside, so the next move meets the
                    // boundary again. For a boundary from 0 to 640 and a width of 32, leaving on
                    // the right gives left = -30, and leaving on the left gives 638.
                    if (left > b.right)
                        left = b.left + 2 - w;
                    else if (left + w < b.left)
                        left = b.right - 2;
                    if (top > b.bottom)
                        top = b.top + 2 - h;
                    else if (top + h < b.top)
                        top = b.bottom - 2;
                }
                break;
            case 2:
            case 3:
                if (r.left < b.left)
                    left = b.left;
                else if (r.right > b.right)
                    left = b.right - w;
                if (r.top < b.top)
                    top = b.top;
                else if (r.bottom > b.bottom)
                    top = b.bottom - h;
                // Only the axis that had to be pulled back changes direction. This branch fires no
                // boundary event.
                if (m_AtBoundary == 2) {
                    if (left != r.left) m_SpeedX = Wrap(-static_cast<std::int64_t>(m_SpeedX));
                    if (top != r.top) m_SpeedY = Wrap(-static_cast<std::int64_t>(m_SpeedY));
                }
                break;
            default: break;
        }
    } else if ((m_State & kSpriteCaptured) != 0) {
        Fire(kSpriteEventHitBoundary, m_SideMask);
    } else if (m_Poly && HasHotPoint()) {
        if (m_AtBoundary == 2 || m_AtBoundary == 3) {
            const VQCPoint hp(r.left + m_HotPoint.x, r.top + m_HotPoint.y);
            const VQCPoint op(old.left + m_HotPoint.x, old.top + m_HotPoint.y);
            // The hot point, not the rectangle, is held inside the mask. The sides follow from
            // where the old way in lies: with hp (90, 40) and p (100, 40) the left side is set.
            // They are stored before the event and cleared after it, so each hit starts with an
            // empty mask.
            if (m_Poly->Contains(hp) == 0) {
                const VQCPoint p = m_Poly->FirstPointInside(hp, op);
                m_SideMask |= EntrySides(hp, p);
                left = p.x - m_HotPoint.x;
                top = p.y - m_HotPoint.y;
                if (m_AtBoundary == 2) {
                    if ((m_SideMask & (kSideLeft | kSideRight)) != 0) m_SpeedX = Wrap(-static_cast<std::int64_t>(m_SpeedX));
                    if ((m_SideMask & (kSideTop | kSideBottom)) != 0) m_SpeedY = Wrap(-static_cast<std::int64_t>(m_SpeedY));
                }
                Fire(kSpriteEventHitBoundary, m_SideMask);
                m_SideMask = 0;
            }
        }
    } else {
        // One side at most is handled in a move, tested in the order left, top, right, bottom. At
        // a corner the other side is left for a later move.
        std::int32_t side = 0;
        if (r.left < b.left)
            side = kSideLeft;
        else if (r.top < b.top)
            side = kSideTop;
        else if (r.right > b.right)
            side = kSideRight;
        else if (r.bottom > b.bottom)
            side = kSideBottom;
        if (side != 0) {
            Fire(kSpriteEventHitBoundary, side);
            if (m_AtBoundary == 2 || m_AtBoundary == 3) {
                const bool horizontal = side == kSideLeft || side == kSideRight;
                if (m_AtBoundary == 2) {
                    if (horizontal)
                        m_SpeedX = Wrap(-static_cast<std::int64_t>(m_SpeedX));
                    else
                        m_SpeedY = Wrap(-static_cast<std::int64_t>(m_SpeedY));
                }
                // Sets the sprite flush with the side it crossed: with b.right = 640 and a width
                // of 32, a right edge at 645 brings left back to 608.
                if (side == kSideLeft) left = b.left;
                if (side == kSideTop) top = b.top;
                if (side == kSideRight) left = b.right - w;
                if (side == kSideBottom) top = b.bottom - h;
            }
        }
    }
    // Reverses the anchor step of SetRectFromFrame. The two agree only if kAnchorAddWidth is set
    // exactly where kAnchorLeft is clear, and kAnchorAddHeight where kAnchorTop is clear;
    // otherwise the sprite shifts by its own size.
    m_X = left + ((m_Anchor & kAnchorAddWidth) != 0 ? w : 0);
    m_Y = top + ((m_Anchor & kAnchorAddHeight) != 0 ? h : 0);
    SetRectFromFrame(m_CurrentPicture);
    if (regionFlag != 0) {
        Fire(kSpriteEventEnterRegion);
        Fire(kSpriteEventExitRegion);
    }
    // The rectangle is read afresh because the handlers just fired may have changed it.
    Report(kReportBoth, old, GetObjectRect());
}

// Takes a 1-based number. A wrapping animation allows one step past either end: with 8 frames, n =
// 9 from the last frame shows the first, and n = 0 from the first shows the last. Other numbers
// out of range answer 0 and change nothing.
std::int16_t VQCSprite::GoToFrame(std::int32_t n) {
    std::int32_t i = n - 1;
    if (m_AtEnd == 1) {
        if (i == -1 && m_CurrentFrame == 0)
            i = m_FrameCount - 1;
        else if (i == m_CurrentFrame + 1 && m_CurrentFrame == m_FrameCount - 1)
            i = 0;
    }
    if (i < 0 || i >= m_FrameCount) return 0;
    m_CurrentFrame = i;
    ShowFrame();
    return 1;
}

void VQCSprite::Enable() { m_State |= kSpriteEnabled; }

void VQCSprite::Disable() {
    if ((m_State & kSpriteRunning) != 0) Stop();
    // Cleared after Stop, because the Reset inside it restores the start state, in which the
    // enabled flag may be set.
    m_State &= ~kSpriteEnabled;
}

// Answers 1 when there is nothing to draw, so a hidden or missing picture does not count as a
// failure. A finished sprite is drawn only if it holds its last frame.
std::int16_t VQCSprite::Draw(VQCPort* surface, const VQCRect& rect) {
    const std::int32_t shown = kSpriteEnabled | kSpriteRunning | kSpriteVisible;
    if ((m_State & shown) != shown || GetVisible() == 0) return 1;
    if ((m_State & kSpriteFinished) != 0 && m_AtEnd != 3) return 1;
    if (CheckFrameIndex() == 0) return 1;
    if (IsFrameLoaded(m_CurrentFrame) == 0) LoadFrames(m_CurrentFrame + 1, m_CurrentFrame + 1);
    if (IsFrameLoaded(m_CurrentFrame) == 0 || m_CurrentPicture == nullptr) return 1;
    const VQCRect& r = GetObjectRect();
    VQCRect area = rect;
    area.IntersectWith(r);
    if (m_ClipTo.IsEmpty() == 0) area.IntersectWith(m_ClipTo);
    if (area.IsEmpty() != 0) return 1;
    const VQCDib picture = m_CurrentPicture->GetBitmap();
    if (picture.IsNull()) return 1;
    // The offset picks the part of the picture that belongs to the clipped area: with the sprite
    // at left 100 and the area starting at 120, drawing begins 20 pixels into the picture.
    return DrawBitmap(surface, picture, area, VQCPoint(area.left - r.left, area.top - r.top), IsTransparent());
}

// Names the sides on which the outside point lies, seen from the entry point. (90, 40) against
// (100, 60) gives left and top together; equal coordinates add nothing.
std::int32_t VQCSprite::EntrySides(const VQCPoint& outside, const VQCPoint& entry) {
    std::int32_t sides = 0;
    if (outside.x < entry.x)
        sides |= kSideLeft;
    else if (outside.x > entry.x)
        sides |= kSideRight;
    if (outside.y < entry.y)
        sides |= kSideTop;
    else if (outside.y > entry.y)
        sides |= kSideBottom;
    return sides;
}

// --- collisions -----------------------------------------------------------------------------

std::int16_t VQCSprite::CanCollide(VQCSprite* other) {
    // m_WhenHit is read for this sprite only, so the answer can differ when the two sprites swap
    // roles.
    if (other == nullptr || other == this || m_WhenHit == 1) return 0;
    if (GetZOrder() != other->GetZOrder()) return 0;
    return Meet(GetObjectRect(), other->GetObjectRect()) ? 1 : 0;
}

std::int16_t VQCSprite::OnCollision(VQCSprite* other) {
    if (other == nullptr) return 1;
    // A captured or inactive sprite keeps its speed but still counts as an obstacle for the other
    // one. If the other may not be changed, its speeds stay 0 here and no branch below touches it.
    const bool mine = (m_State & kSpriteActive) != 0 && (m_State & kSpriteCaptured) == 0;
    const std::int32_t os = other->GetState();
    const bool theirs = (os & kSpriteActive) != 0 && (os & kSpriteEnabled) != 0 && (os & kSpriteCaptured) == 0;
    std::int32_t vx = 0;
    std::int32_t vy = 0;
    if (theirs) other->GetSpeeds(&vx, &vy);
    const win::DWORD now = win::GetTickCount();
    const VQCRect r = GetObjectRect();
    const VQCRect o = other->GetObjectRect();
    std::int32_t side = 0;
    std::int32_t depth = 0;
    if (o.right >= r.left && o.left < r.left) {
        side = kSideLeft;
        depth = o.right - r.left;
    } else if (r.right >= o.left && r.left < o.left) {
        side = kSideRight;
        depth = r.right - o.left;
    }
    // The side with the smaller overlap wins, and a tie stays horizontal. If the sprite spans x
    // 100 to 140 and the other 130 to 170, the side is right with depth 10; an overlap of 4 at the
    // top then changes it to top.
    if (o.bottom >= r.top && o.top < r.top && o.bottom - r.top < depth)
        side = kSideTop;
    else if (r.bottom >= o.top && r.top < o.top && r.bottom - o.top < depth)
        side = kSideBottom;
    // Speeds are only turned to point away from the contact, never blindly reversed, so a pair
    // handled twice does not turn back into each other. The motion clock restarts even without a
    // turn, so time from before the hit adds no distance.
    switch (side) {
        case kSideLeft:
            if (mine) {
                if (m_SpeedX < 0) m_SpeedX = Wrap(-static_cast<std::int64_t>(m_SpeedX));
                m_MotionXTime = now;
            }
            if (theirs && vx > 0) other->SetSpeedX(-vx);
            break;
        case kSideTop:
            if (mine) {
                if (m_SpeedY < 0) m_SpeedY = Wrap(-static_cast<std::int64_t>(m_SpeedY));
                m_MotionYTime = now;
            }
            if (theirs && vy > 0) other->SetSpeedY(-vy);
            break;
        case kSideRight:
            if (mine) {
                // A positive speed can be negated directly. Negative ones go through Wrap, since
                // the lowest int32 has no positive counterpart.
                if (m_SpeedX > 0) m_SpeedX = -m_SpeedX;
                m_MotionXTime = now;
            }
            if (theirs && vx < 0) other->SetSpeedX(Wrap(-static_cast<std::int64_t>(vx)));
            break;
        case kSideBottom:
            if (mine) {
                if (m_SpeedY > 0) m_SpeedY = -m_SpeedY;
                m_MotionYTime = now;
            }
            if (theirs && vy < 0) other->SetSpeedY(Wrap(-static_cast<std::int64_t>(vy)));
            break;
        default: break;
    }
    // Fired after the speeds are set, so a handler sees the result and has the last word. It fires
    // even when no side was found, with side 0.
    Fire(kSpriteEventCollision, side, other);
    return 1;
}
