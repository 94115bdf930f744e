// The display object of the keyword "Sprite": a frame animation that can move by speed or
// along path points, is held to a boundary, can be dragged and thrown, collides with the other
// sprites of its panel and runs script procedures when its events happen. Its frames are
// Bitmap objects loaded lazily by name; it reports the rectangles it changes to its panel
// through a stage link.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/VQCDisplayObject.h"
#include "foundation/VQCPoint.h"
#include "foundation/VQCRect.h"
#include "foundation/VQCString.h"
#include "platform/core/WinTypes.h"
#include "sprites/VQCSpriteHandlerList.h"

class VQCBitmap;
class VQCShapeMask;
class VQCSpriteStageLink;

// Sprite flags.
constexpr std::int32_t kSpriteTransparent = 0x1;
// Sprite flags and state flags reuse the same numbers: 0x20 is kSpriteIdler here and
// kSpriteCaptured in the state word. Both are plain integers, so the compiler does not notice a
// bit tested against the wrong word.
constexpr std::int32_t kSpritePathed = 0x2;
constexpr std::int32_t kSpriteLinked = 0x4;
constexpr std::int32_t kSpriteFramed = 0x8;
constexpr std::int32_t kSpriteDraggable = 0x10;
constexpr std::int32_t kSpriteIdler = 0x20;
constexpr std::int32_t kSpriteThrow = 0x40;
constexpr std::int32_t kSpriteMouseInteractive = 0x80;
// State flags.
constexpr std::int32_t kSpriteEnabled = 0x1;
constexpr std::int32_t kSpriteActive = 0x2;
constexpr std::int32_t kSpriteRunning = 0x4;
constexpr std::int32_t kSpriteFinished = 0x8;
constexpr std::int32_t kSpriteVisible = 0x10;
// While this bit is set, region procedures test the pointer position, worked out from the grab
// offset, instead of the hot point or the rectangle's overlap.
constexpr std::int32_t kSpriteCaptured = 0x20;
constexpr std::int32_t kSpriteForward = 0x40;
// Anchor bits.
constexpr std::int32_t kAnchorLeft = 0x1;
constexpr std::int32_t kAnchorTop = 0x2;
constexpr std::int32_t kAnchorAddWidth = 0x4;
constexpr std::int32_t kAnchorAddHeight = 0x8;
// Ways of reporting rectangles to the stage link.
constexpr std::int32_t kReportOld = 1;
// A value of its own, not the union of the other two: kReportOld | kReportNew is 5.
constexpr std::int32_t kReportBoth = 2;
constexpr std::int32_t kReportNew = 4;
// The answer of a property the sprite only reports.
constexpr std::int16_t kPropertyNotSettable = 4;

// Sprite property ids beyond the display object's.
enum : std::int32_t {
    // These ids go through the same property methods as the display object's, so they must not
    // collide with them. Gaps such as 71 mean they cannot serve as a dense index.
    kSpOnClick = 25,
    kSpStartFrame = 35,
    kSpFrameCount = 36,
    kSpFrameRate = 37,
    kSpPathType = 38,
    kSpLinkType = 39,
    kSpAtEnd = 40,
    kSpAtBoundary = 41,
    kSpWhenHit = 42,
    kSpRight = 43,
    kSpSpeedX = 44,
    kSpSpeedY = 45,
    kSpLoops = 46,
    kSpStartFrameRate = 47,
    kSpStartPathType = 48,
    kSpStartLinkType = 49,
    kSpStartAtEnd = 50,
    kSpStartAtBoundary = 51,
    kSpStartWhenHit = 52,
    kSpStartZOrder = 53,
    kSpStartSpeedX = 54,
    kSpStartSpeedY = 55,
    kSpStartLoops = 56,
    kSpPosition = 57,
    kSpLoadFrames = 58,
    kSpRunning = 59,
    kSpMouseInteractive = 60,
    kSpCurrentFrame = 61,
    kSpBoundary = 62,
    kSpClipTo = 63,
    kSpPoints = 64,
    kSpPathed = 65,
    kSpDraggable = 66,
    kSpLinked = 67,
    kSpFramed = 68,
    kSpIdler = 69,
    kSpThrow = 70,
    kSpForward = 72,
    kSpCaptured = 73,
    kSpActive = 74,
    kSpEnabled = 75,
    kSpRunningTime = 76,
    kSpFirstEvent = 77,
    kSpLastEvent = 89,
    kSpLoadFramesNow = 96,
    kSpUnloadFrames = 97,
    kSpStartPosition = 98,
    kSpBottom = 101,
    kSpHotPoint = 105,
    kSpFileType = 107,
    kSpMsPerFrame = 108,
};

// Settings such as speed, loops and flags exist twice, as a live field and as an m_Start copy; the
// inline speed setters write only the live one. Frame numbers from GetFrameNumber count from 1,
// while m_CurrentFrame and the loaded table count from 0. The sprite owns its frames, boundary
// shape and handler list, but holds the stage link and drop target as raw pointers, which must not
// be used after those objects are gone.
class VQCSprite : public VQCDisplayObject {
public:
    VQCSprite();
    // Defined out of line because the unique_ptr members hold VQCBitmap and VQCShapeMask, which
    // are only forward declared here; deleting them needs the complete types.
    ~VQCSprite() override;

    std::int16_t GetIntProperty(std::int32_t id, std::int32_t* out) override;
    std::int16_t SetIntProperty(std::int32_t id, std::int32_t value) override;
    std::int16_t GetBoolProperty(std::int32_t id, std::int16_t* out) override;
    std::int16_t SetBoolProperty(std::int32_t id, std::int16_t value) override;
    std::int16_t GetStringProperty(std::int32_t id, VQCStringObj* out) override;
    std::int16_t SetStringProperty(std::int32_t id, const VQCStringBase& value) override;
    std::int16_t DescribeProperty(std::int32_t id, std::int32_t* nameId) override;
    std::int16_t Realize() override;
    std::int16_t Unrealize() override;
    std::int16_t Load(VQCInStream& stream, VQCGraphic* owner, VQCTypeId type) override;
    std::int16_t HitTest(const VQCPoint& point) override;
    std::int16_t Draw(VQCPort* surface, const VQCRect& rect) override;
    std::int16_t OnMouseDown(const VQCPoint& point) override;
    std::int16_t OnClick(const VQCPoint& point, std::int16_t flag) override;
    std::int16_t SetObjectCursor(const VQCPoint& point) override;
    std::int16_t OnRollOn() override;
    std::int16_t OnRollOff() override;
    std::int16_t IsSprite() override { return 1; }
    std::int16_t GetTransparent() override { return IsTransparent(); }
    virtual std::int16_t CanCollide(VQCSprite* other);
    virtual std::int16_t OnCollision(VQCSprite* other);

    // Loading (frame numbers from 1; (0, 0), (0, -1) and (1, N) mean every frame).
    VQCStringObj GetFrameFileName(std::int32_t frame) const;
    // Counting from 1 here and from 0 in the loaded table means that frames 3 to 5 are entries 2
    // to 4.
    std::int16_t LoadFrames(std::int32_t first, std::int32_t last);
    std::int16_t UnloadFrames(std::int32_t first, std::int32_t last);
    // 0-based, clamped into the table.
    void SetFramesLoaded(std::int32_t first, std::int32_t last, std::int16_t value);

    // Running.
    std::int16_t Start(win::DWORD now);
    void Stop();
    void Reset();
    std::int16_t Tick(win::DWORD now);
    std::int16_t NextFrame();
    std::int16_t LoopDone();
    void ShowFrame();
    void ShowCurrentFrame();
    void SetRectFromFrame(VQCBitmap* picture);
    std::int32_t GetMoveInterval() const;
    void MoveTo(std::int32_t x, std::int32_t y, std::int16_t regionFlag);
    void MoveTo(const VQCPoint& point) { MoveTo(point.x, point.y, 1); }
    std::int16_t GoToFrame(std::int32_t n);
    std::int16_t IsTransparent() const { return (m_SpriteFlags & kSpriteTransparent) != 0 ? 1 : 0; }
    void Enable();
    void Disable();
    VQCRect GetRect() { return GetObjectRect(); }

    // Properties and the mouse.
    std::int16_t SetSpriteFlag(std::int32_t bits, std::int16_t on);
    std::int16_t SetStateFlag(std::int32_t bits, std::int16_t on);
    void SetStartPosition(const VQCPoint& point);
    std::int16_t SetBoundary(const VQCRect& rect);
    std::int16_t SetClipTo(const VQCRect& rect);
    std::int32_t ParsePathPoints(const VQCStringBase& text);
    // Integer division: 40 ms gives 25, 30 ms gives 33 and anything above 1000 ms gives 0. A 0 can
    // therefore mean no interval or a very slow one; GetMsPerFrame tells them apart.
    std::int32_t GetFrameRate() const { return m_MsPerFrame != 0 ? 1000 / m_MsPerFrame : 0; }
    std::int16_t SetFrameRate(std::int32_t rate);
    void SetSpeedX(std::int32_t v) { m_SpeedX = v; }
    void SetSpeedY(std::int32_t v) { m_SpeedY = v; }
    // Both pointers are written without a check, so neither may be null.
    void GetSpeeds(std::int32_t* x, std::int32_t* y) const {
        *x = m_SpeedX;
        *y = m_SpeedY;
    }
    void ConstrainDrag(VQCPoint& point);
    void ClampToBoundary(VQCPoint& point, const VQCPoint& q, bool withSize);
    std::int16_t FireEvent(std::int32_t kind);
    // The defaults suit events without a side. In the handler list a collision or boundary
    // procedure passes only when its flags share a bit with the side, so with side 0 none of them
    // runs.
    std::int16_t Fire(std::int32_t kind, std::int32_t side = 0, VQCSprite* other = nullptr);

    // Accessors.
    VQCPoint GetPosition() const { return VQCPoint(m_X, m_Y); }
    // Index 0 reads as 1, the numbering that a frame procedure's parameter is compared with.
    std::int32_t GetFrameNumber() const { return m_CurrentFrame + 1; }
    std::int32_t GetFrameCount() const { return m_FrameCount; }
    std::int16_t IsIdler() const { return (m_SpriteFlags & kSpriteIdler) != 0 ? 1 : 0; }
    // All the given bits must be set, not just one of them: with state 0x52, the mask 0x12 gives 1
    // but 0x03 gives 0. An empty mask gives 1.
    std::int16_t TestState(std::int32_t bits) const { return (m_State & bits) == bits ? 1 : 0; }
    std::int32_t GetSpriteFlags() const { return m_SpriteFlags; }
    std::int32_t GetState() const { return m_State; }
    std::int32_t GetAnchor() const { return m_Anchor; }
    std::int32_t GetPlacement() const { return m_Placement; }
    std::int32_t GetWhenHit() const { return m_WhenHit; }
    std::int32_t GetSideMask() const { return m_SideMask; }
    // Measured from the top left corner of the object's rectangle; region tests add that corner to
    // it.
    const VQCPoint& GetHotPoint() const { return m_HotPoint; }
    // Only the pair (-1, -1) means no hot point; (-1, 5) still counts as one.
    bool HasHotPoint() const { return !(m_HotPoint.x == -1 && m_HotPoint.y == -1); }
    // Distance from the rectangle's top left corner to the pointer: a corner at (100, 50) and an
    // offset of (12, 8) put the pointer at (112, 58).
    const VQCPoint& GetGrabOffset() const { return m_GrabOffset; }
    const VQCRect& GetBoundary() const { return m_Boundary; }
    const VQCRect& GetClipTo() const { return m_ClipTo; }
    // Null when there is no shape. The sprite keeps ownership, so the pointer is good only as long
    // as m_Poly holds that shape.
    const VQCShapeMask* GetPolyBoundary() const { return m_Poly.get(); }
    win::DWORD GetStartTime() const { return m_StartTime; }
    // The time of the tick in progress (the time event measures the running time by it).
    win::DWORD GetTickTime() const { return m_TickTime; }
    std::int32_t GetLoopCounter() const { return m_LoopCounter; }
    std::int32_t GetMsPerFrame() const { return m_MsPerFrame; }
    const std::vector<VQCPoint>& GetPathPoints() const { return m_PathPoints; }
    VQCBitmap* GetCurrentPicture() const { return m_CurrentPicture; }
    // Takes a 0-based index, so pass GetFrameNumber() - 1 for the current frame. The bounds come
    // from m_Loaded itself, not m_FrameCount, so every index answers 0 while that table is empty.
    std::int16_t IsFrameLoaded(std::int32_t i) const {
        return i >= 0 && i < static_cast<std::int32_t>(m_Loaded.size()) ? m_Loaded[static_cast<std::size_t>(i)] : 0;
    }
    VQCDisplayObject* GetDropTarget() const { return m_DropTarget; }
    // Not const, because a collision in one sprite fires the procedures of the other through this
    // reference.
    VQCSpriteHandlerList& GetHandlers() { return m_Handlers; }
    void SetStageLink(VQCSpriteStageLink* link) { m_StageLink = link; }
    // The panel goes before the sprite: neither the sprite nor its frames reach it again.
    void ForgetPanel();
    VQCSpriteStageLink* GetStageLink() const { return m_StageLink; }

protected:
    // Gives frame picture `bitmap` the picture `name`; 0 when it cannot be had. Tests replace it.
    virtual std::int16_t LoadFramePicture(VQCBitmap& bitmap, const VQCStringBase& name);

private:
    // The sides of the boundary crossed from `entry` (inside the shape) out to `outside`.
    static std::int32_t EntrySides(const VQCPoint& outside, const VQCPoint& entry);
    // The member behind an integer property that is a plain field, or null.
    static std::int32_t VQCSprite::*PlainField(std::int32_t id);
    std::int16_t BuildFrameTable();
    // The first argument is one of the kReport values. The two rectangles have the same type, so
    // swapping old and new compiles without a warning.
    void Report(std::int32_t how, const VQCRect& old, const VQCRect& now);
    void RedrawPanelNow();
    VQCDisplayObject* FindObjectBehind(const VQCPoint& point);
    std::int16_t CheckFrameIndex() const;

    std::int32_t m_FrameCount = 0;
    VQCStringObj m_BaseName;
    VQCPoint m_StartPosition;
    VQCRect m_Boundary;
    VQCRect m_ClipTo;
    VQCRect m_Spare;
    // Together with m_LoadLast this starts as (0, -1), one of the forms that mean every frame.
    std::int16_t m_LoadFirst = 0;
    std::int16_t m_LoadLast = -1;
    // Owns the pictures. m_CurrentPicture is a bare pointer, so removing a frame it points at must
    // also reset it.
    std::vector<std::unique_ptr<VQCBitmap>> m_Frames;
    VQCBitmap* m_CurrentPicture = nullptr;
    std::int32_t m_X = 0;
    std::int32_t m_Y = 0;
    std::vector<VQCPoint> m_PathPoints;
    std::int32_t m_StartFrame = 0;
    std::int32_t m_MsPerFrame = 0;
    std::int32_t m_SpriteFlags = kSpriteMouseInteractive;
    std::int32_t m_FileType = 0;
    std::int32_t m_PathType = 0;
    std::int32_t m_LinkType = 0;
    std::int32_t m_AtEnd = 4;
    std::int32_t m_AtBoundary = 1;
    std::int32_t m_WhenHit = 2;
    // This default comes to 0x52: active, visible and forward, with the enabled and running bits
    // clear.
    std::int32_t m_State = kSpriteActive | kSpriteVisible | kSpriteForward;
    std::int32_t m_Anchor = kAnchorLeft | kAnchorTop;
    std::int32_t m_SpeedX = 0;
    std::int32_t m_SpeedY = 0;
    std::int32_t m_Loops = 1;
    std::int32_t m_Placement = 0;
    VQCPoint m_HotPoint{-1, -1};
    VQCSpriteHandlerList m_Handlers;
    // Start copies.
    std::int32_t m_StartMsPerFrame = 0;
    // The defaults in this block repeat those of the live fields. Change them in pairs, or a new
    // sprite would differ from its own start values.
    std::int32_t m_StartSpriteFlags = kSpriteMouseInteractive;
    std::int32_t m_StartState = kSpriteActive | kSpriteVisible | kSpriteForward;
    std::int32_t m_StartSpeedX = 0;
    std::int32_t m_StartSpeedY = 0;
    std::int32_t m_StartZOrder = 0;
    std::int32_t m_StartLoops = 1;
    std::int32_t m_StartPathType = 0;
    std::int32_t m_StartLinkType = 0;
    std::int32_t m_StartAtEnd = 4;
    std::int32_t m_StartAtBoundary = 1;
    std::int32_t m_StartWhenHit = 2;
    std::unique_ptr<VQCShapeMask> m_Poly;
    std::int32_t m_CurrentFrame = 0;
    // Running time is m_TickTime - m_StartTime in unsigned milliseconds, so it survives the
    // counter wrapping: a start at 0xFFFFFF00 and a tick at 0x00000100 are 512 ms apart.
    win::DWORD m_StartTime = 0;
    win::DWORD m_TickTime = 0;
    win::DWORD m_MotionXTime = 0;
    win::DWORD m_MotionYTime = 0;
    win::DWORD m_NextMoveTime = 0;
    win::DWORD m_NextFrameTime = 0;
    VQCPoint m_LastDragPoint;
    VQCPoint m_PressPoint;
    std::int32_t m_SideMask = 0;
    VQCPoint m_GrabOffset;
    std::vector<std::int16_t> m_Loaded;
    VQCPoint m_PathOrigin;
    // Starts at 1, not 0; loop-done procedures are matched against this value.
    std::int32_t m_LoopCounter = 1;
    VQCDisplayObject* m_DropTarget = nullptr;
    VQCSpriteStageLink* m_StageLink = nullptr;
};
