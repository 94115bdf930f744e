// VQCSprite: the property tables, the flag setters and the mouse (hit test, press, drag,
// release and throw).
#include <cstring>

#include "engine/VQCEngine.h"
#include "engine/VQCGraphic.h"
#include "engine/VQCTypeRegistry.h"
#include "foundation/VQTextConversions.h"
#include "graphics/VQCShapeMask.h"
#include "objects/VQCBitmap.h"
#include "platform/core/Clock.h"
#include "sprites/VQCSprite.h"

namespace {

constexpr std::int16_t kPropertyEvent = 4;

// One row of the table DescribeProperty searches by id; kind is its result and nameId goes out
// through its pointer.
struct PropertyName {
    std::int32_t id;
    std::int16_t kind;
    std::int32_t nameId;
};

// The sprite's own properties and the base properties it answers itself.
constexpr PropertyName kProperties[] = {
    {kPropLeft, kPropertyInt, 1300},
    {kPropTop, kPropertyInt, 1301},
    {kPropWidth, kPropertyInt, 1302},
    {kPropHeight, kPropertyInt, 1303},
    {kPropZOrder, kPropertyInt, 1328},
    {kSpStartFrame, kPropertyInt, 10380},
    {kSpFrameCount, kPropertyInt, 10327},
    {kSpFrameRate, kPropertyInt, 10328},
    {kSpPathType, kPropertyInt, 10329},
    {kSpLinkType, kPropertyInt, 10330},
    {kSpAtEnd, kPropertyInt, 10331},
    {kSpAtBoundary, kPropertyInt, 10332},
    {kSpWhenHit, kPropertyInt, 10333},
    {kSpRight, kPropertyInt, 10384},
    {kSpSpeedX, kPropertyInt, 10335},
    {kSpSpeedY, kPropertyInt, 10336},
    {kSpLoops, kPropertyInt, 10337},
    {kSpStartFrameRate, kPropertyInt, 10338},
    {kSpStartPathType, kPropertyInt, 10339},
    {kSpStartLinkType, kPropertyInt, 10340},
    {kSpStartAtEnd, kPropertyInt, 10341},
    {kSpStartAtBoundary, kPropertyInt, 10342},
    {kSpStartWhenHit, kPropertyInt, 10343},
    {kSpStartZOrder, kPropertyInt, 10344},
    {kSpStartSpeedX, kPropertyInt, 10345},
    {kSpStartSpeedY, kPropertyInt, 10346},
    {kSpStartLoops, kPropertyInt, 10347},
    {kSpCurrentFrame, kPropertyInt, 10374},
    {kSpRunningTime, kPropertyInt, 10378},
    {kSpBottom, kPropertyInt, 10385},
    {kSpFileType, kPropertyInt, 10391},
    {kSpMsPerFrame, kPropertyInt, 10392},
    {kPropTransparent, kPropertyBool, 1325},
    {kPropVisible, kPropertyBool, 1329},
    {kSpMouseInteractive, kPropertyBool, 10381},
    {kSpPathed, kPropertyBool, 10353},
    {kSpDraggable, kPropertyBool, 10354},
    {kSpLinked, kPropertyBool, 10355},
    {kSpFramed, kPropertyBool, 10356},
    {kSpIdler, kPropertyBool, 10357},
    {kSpThrow, kPropertyBool, 10358},
    {kSpForward, kPropertyBool, 10360},
    {kSpCaptured, kPropertyBool, 10375},
    {kSpActive, kPropertyBool, 10376},
    {kSpEnabled, kPropertyBool, 10377},
    {kPropFile, kPropertyString, 1323},
    {kSpPosition, kPropertyString, 10348},
    {kSpLoadFrames, kPropertyString, 10349},
    {kSpBoundary, kPropertyString, 10350},
    {kSpClipTo, kPropertyString, 10351},
    {kSpPoints, kPropertyString, 10352},
    {kSpStartPosition, kPropertyString, 10386},
    {kSpHotPoint, kPropertyString, 10389},
    {kSpOnClick, kPropertyEvent, 1324},
};

// The bool properties: which word and bit each is.
struct FlagProperty {
    std::int32_t id;
    // True means the bit lies in m_State, false that it lies in m_SpriteFlags.
    bool state;
    std::int32_t bit;
};

constexpr FlagProperty kFlags[] = {
    {kPropTransparent, false, kSpriteTransparent}, {kPropVisible, true, kSpriteVisible},
    {kSpRunning, true, kSpriteRunning},            {kSpMouseInteractive, false, kSpriteMouseInteractive},
    {kSpPathed, false, kSpritePathed},             {kSpDraggable, false, kSpriteDraggable},
    {kSpLinked, false, kSpriteLinked},             {kSpFramed, false, kSpriteFramed},
    {kSpIdler, false, kSpriteIdler},               {kSpThrow, false, kSpriteThrow},
    {kSpForward, true, kSpriteForward},            {kSpCaptured, true, kSpriteCaptured},
    {kSpActive, true, kSpriteActive},              {kSpEnabled, true, kSpriteEnabled},
};

// Null tells the bool getter and setter to pass the id on to the base class.
const FlagProperty* FindFlag(std::int32_t id) {
    for (const FlagProperty& f : kFlags)
        if (f.id == id) return &f;
    return nullptr;
}

// Rates above 40 count as 40, so no positive rate gives less than 25 ms; 0 stays 0 and avoids the
// division. Callers refuse negative rates.
std::int32_t RateToMs(std::int32_t rate) { return rate == 0 ? 0 : 1000 / (rate > 40 ? 40 : rate); }
// Both divisions cut off the remainder, so a rate may not come back as it was set: 30 gives 33 ms
// and 30 again, but 36 gives 27 ms and then 37.
std::int32_t MsToRate(std::int32_t ms) { return ms != 0 ? 1000 / ms : 0; }

// Dragging relies on this pair: the sprite's position is the pointer minus m_GrabOffset, and the
// pointer is the position plus it.
VQCPoint Minus(const VQCPoint& a, const VQCPoint& b) { return VQCPoint(a.x - b.x, a.y - b.y); }
VQCPoint Plus(const VQCPoint& a, const VQCPoint& b) { return VQCPoint(a.x + b.x, a.y + b.y); }

}  // namespace

std::int16_t VQCSprite::DescribeProperty(std::int32_t id, std::int32_t* nameId) {
    // Event ids have no table rows: their name numbers run in step with the ids, so the third
    // event gets 10363.
    if (id >= kSpFirstEvent && id <= kSpLastEvent) {
        if (nameId != nullptr) *nameId = 10361 + (id - kSpFirstEvent);
        return kPropertyEvent;
    }
    for (const PropertyName& p : kProperties)
        if (p.id == id) {
            if (nameId != nullptr) *nameId = p.nameId;
            return p.kind;
        }
    return VQCDisplayObject::DescribeProperty(id, nameId);
}

// Maps an id to the member that holds it, so the integer getter and setter share one list. Only
// fields that need no conversion, range check or side effect belong here, because the setter
// stores any value in them unchecked. Null sends the caller on to its own switch.
std::int32_t VQCSprite::*VQCSprite::PlainField(std::int32_t id) {
    switch (id) {
        case kSpPathType: return &VQCSprite::m_PathType;
        case kSpLinkType: return &VQCSprite::m_LinkType;
        case kSpAtEnd: return &VQCSprite::m_AtEnd;
        case kSpAtBoundary: return &VQCSprite::m_AtBoundary;
        case kSpWhenHit: return &VQCSprite::m_WhenHit;
        case kSpSpeedX: return &VQCSprite::m_SpeedX;
        case kSpSpeedY: return &VQCSprite::m_SpeedY;
        case kSpLoops: return &VQCSprite::m_Loops;
        case kSpStartPathType: return &VQCSprite::m_StartPathType;
        case kSpStartLinkType: return &VQCSprite::m_StartLinkType;
        case kSpStartAtEnd: return &VQCSprite::m_StartAtEnd;
        case kSpStartAtBoundary: return &VQCSprite::m_StartAtBoundary;
        case kSpStartWhenHit: return &VQCSprite::m_StartWhenHit;
        case kSpStartZOrder: return &VQCSprite::m_StartZOrder;
        case kSpStartSpeedX: return &VQCSprite::m_StartSpeedX;
        case kSpStartSpeedY: return &VQCSprite::m_StartSpeedY;
        case kSpStartLoops: return &VQCSprite::m_StartLoops;
        default: return nullptr;
    }
}

// --- integers -------------------------------------------------------------------------------

std::int16_t VQCSprite::GetIntProperty(std::int32_t id, std::int32_t* out) {
    // An id that is not an integer property ends here with the checker's own result code.
    if (const std::int16_t kind = CheckPropertyType(id, kPropertyInt); kind != kPropertyOk) return kind;
    if (out == nullptr) return kPropertyBadValue;
    if (std::int32_t VQCSprite::*field = PlainField(id)) {
        *out = this->*field;
        return kPropertyOk;
    }
    const VQCRect& r = GetObjectRect();
    switch (id) {
        // Frames are stored from 0 but given out from 1; the setter takes the 1 off again.
        case kSpStartFrame: *out = m_StartFrame + 1; break;
        case kSpFrameCount: *out = m_FrameCount; break;
        case kSpFrameRate: *out = GetFrameRate(); break;
        case kSpRight: *out = r.right; break;
        case kSpStartFrameRate: *out = MsToRate(m_StartMsPerFrame); break;
        case kSpCurrentFrame: *out = GetFrameNumber(); break;
        // The unsigned subtraction stays right when the tick counter wraps between start and now.
        case kSpRunningTime: *out = static_cast<std::int32_t>(win::GetTickCount() - m_StartTime); break;
        case kSpBottom: *out = r.bottom; break;
        case kSpFileType: *out = m_FileType; break;
        case kSpMsPerFrame: *out = m_MsPerFrame; break;
        default: return VQCDisplayObject::GetIntProperty(id, out);
    }
    return kPropertyOk;
}

std::int16_t VQCSprite::SetFrameRate(std::int32_t rate) {
    if (rate < 0) return kPropertyBadValue;
    // A rate of 0 is accepted and stores 0 ms.
    m_MsPerFrame = RateToMs(rate);
    return kPropertyOk;
}

std::int16_t VQCSprite::SetIntProperty(std::int32_t id, std::int32_t value) {
    if (const std::int16_t kind = CheckPropertyType(id, kPropertyInt); kind != kPropertyOk) return kind;
    if (std::int32_t VQCSprite::*field = PlainField(id)) {
        this->*field = value;
        return kPropertyOk;
    }
    const VQCRect r = GetObjectRect();
    const std::int32_t w = r.GetWidth();
    const std::int32_t h = r.GetHeight();
    switch (id) {
        case kPropLeft:
            // m_X is the anchored edge, not always the left one. For a right-anchored sprite 30
            // wide, a left of 10 means moving m_X to 40; with a left anchor it is simply 10. Top
            // works the same way with the height.
            if (value != r.left) MoveTo(value + ((m_Anchor & kAnchorLeft) != 0 ? 0 : w), m_Y, 1);
            break;
        case kPropTop:
            if (value != r.top) MoveTo(m_X, value + ((m_Anchor & kAnchorTop) != 0 ? 0 : h), 1);
            break;
        case kSpRight:
            // The reverse case: a left-anchored sprite 30 wide gets its right edge at 100 by
            // moving m_X to 70.
            if (value != r.right) MoveTo(value - ((m_Anchor & kAnchorLeft) != 0 ? w : 0), m_Y, 1);
            break;
        case kSpBottom:
            if (value != r.bottom) MoveTo(m_X, value - ((m_Anchor & kAnchorTop) != 0 ? h : 0), 1);
            break;
        case kSpStartFrame:
            // The value counts from 1, so an empty sprite with no frames accepts none.
            if (value < 1 || value > m_FrameCount) return kPropertyBadValue;
            m_StartFrame = value - 1;
            break;
        case kSpFrameCount:
            if (value < 0 || value > 10000) return kPropertyBadValue;
            // An unchanged count skips Realize. Otherwise the frame indexes are pulled in first:
            // with current frame 7 and a new count of 5 it becomes 4, and a count of 0 gives 0.
            if (value != m_FrameCount) {
                m_FrameCount = value;
                // The frames shown must stay inside the new table.
                if (m_CurrentFrame >= m_FrameCount) m_CurrentFrame = m_FrameCount > 0 ? m_FrameCount - 1 : 0;
                if (m_StartFrame >= m_FrameCount) m_StartFrame = m_FrameCount > 0 ? m_FrameCount - 1 : 0;
                if (Realize() == 0) return kPropertyBadValue;
            }
            break;
        case kSpFrameRate: return SetFrameRate(value);
        case kSpStartFrameRate:
            if (value < 0) return kPropertyBadValue;
            m_StartMsPerFrame = RateToMs(value);
            break;
        case kSpCurrentFrame: GoToFrame(value); break;
        case kSpRunningTime:
        case kSpFileType: return kPropertyNotSettable;
        // Too small a value is raised to 25 rather than refused, the same floor that a rate of 40
        // gives.
        case kSpMsPerFrame: m_MsPerFrame = value < 25 ? 25 : value; break;
        default: return VQCDisplayObject::SetIntProperty(id, value);
    }
    return kPropertyOk;
}

// --- bools ----------------------------------------------------------------------------------

std::int16_t VQCSprite::GetBoolProperty(std::int32_t id, std::int16_t* out) {
    const FlagProperty* f = FindFlag(id);
    if (f == nullptr) return VQCDisplayObject::GetBoolProperty(id, out);
    if (out == nullptr) return kPropertyBadValue;
    *out = ((f->state ? m_State : m_SpriteFlags) & f->bit) != 0 ? 1 : 0;
    return kPropertyOk;
}

std::int16_t VQCSprite::SetBoolProperty(std::int32_t id, std::int16_t value) {
    const FlagProperty* f = FindFlag(id);
    if (f == nullptr) return VQCDisplayObject::SetBoolProperty(id, value);
    // Any nonzero value counts as on. The bit is changed through the flag setters, not directly,
    // because they also start, stop, capture or report.
    const std::int16_t on = value != 0 ? 1 : 0;
    if (f->state)
        SetStateFlag(f->bit, on);
    else
        SetSpriteFlag(f->bit, on);
    if (id == kPropVisible) SetVisible(on);
    // Each of these can change how the sprite looks, so its rectangle is reported for redrawing.
    // Visible is not listed because SetStateFlag reports that change itself.
    if (id == kPropTransparent || id == kSpActive || id == kSpEnabled) {
        const VQCRect r = GetObjectRect();
        Report(kReportNew, r, r);
    }
    return kPropertyOk;
}

std::int16_t VQCSprite::SetSpriteFlag(std::int32_t bits, std::int16_t on) {
    const std::int32_t old = m_SpriteFlags;
    if (on != 0)
        m_SpriteFlags |= bits;
    else
        m_SpriteFlags &= ~bits;
    // Turning Pathed on clears both motion times, even when it was on already, so times from an
    // earlier motion are not carried over.
    if (on != 0 && (bits & kSpritePathed) != 0) m_MotionXTime = m_MotionYTime = 0;
    // The object's own-capture flag follows Draggable and is touched only when that bit really
    // changes.
    if (((old ^ m_SpriteFlags) & kSpriteDraggable) != 0) {
        if (on != 0)
            SetFlags(kObjOwnCapture);
        else
            ClearFlags(kObjOwnCapture);
    }
    return 1;
}

std::int16_t VQCSprite::SetStateFlag(std::int32_t bits, std::int16_t on) {
    const std::int32_t old = m_State;
    if (on != 0)
        m_State |= bits;
    else
        m_State &= ~bits;
    // Worked out once, before Start and Stop below can alter m_State, so the later tests still see
    // what this call changed. Setting a bit that is already set has no side effects here.
    const std::int32_t changed = old ^ m_State;
    if ((changed & kSpriteVisible) != 0) {
        const VQCRect r = GetObjectRect();
        Report(kReportNew, r, r);
    }
    if ((changed & kSpriteEnabled) != 0) {
        if (on != 0) {
            // Enabling a sprite also starts it, and disabling stops it; callers need no separate
            // call.
            Start(win::GetTickCount());
        } else {
            Stop();
            // The reset may bring Enabled back from the start state: a disabled sprite stays so.
            m_State &= ~kSpriteEnabled;
        }
    }
    if ((changed & kSpriteCaptured) != 0) {
        // Without an owner panel only the bit changes.
        if (VQCGraphic* owner = GetOwnerPanel()) {
            if (on != 0) {
                owner->CaptureObject(this);
                // Keeps the distance from sprite to pointer, so the sprite does not jump when the
                // drag begins: a cursor at 120, 80 and a position of 100, 70 give 20, 10.
                m_GrabOffset = Minus(owner->GetCursorPos(), GetPosition());
            } else {
                owner->ClearCapturedObject();
            }
        }
    }
    return 1;
}

// --- text -----------------------------------------------------------------------------------

std::int16_t VQCSprite::GetStringProperty(std::int32_t id, VQCStringObj* out) {
    if (const std::int16_t kind = CheckPropertyType(id, kPropertyString); kind != kPropertyOk) return kind;
    if (out == nullptr) return kPropertyBadValue;
    switch (id) {
        case kPropFile: *out = m_BaseName; break;
        case kSpPosition: *out = PointToText(m_X, m_Y); break;
        case kSpLoadFrames: *out = PointToText(m_LoadFirst, m_LoadLast); break;
        case kSpBoundary: *out = RectToText(m_Boundary); break;
        case kSpClipTo: *out = RectToText(m_ClipTo); break;
        // Writes the form ParsePathPoints reads. The separator after the last point does no harm,
        // since semicolons are read as blanks.
        case kSpPoints: {
            VQCStringObj text("");
            for (const VQCPoint& p : m_PathPoints) {
                text += PointToText(p);
                text += "; ";
            }
            *out = text;
            break;
        }
        case kSpStartPosition: *out = PointToText(m_StartPosition); break;
        case kSpHotPoint: *out = PointToText(m_HotPoint); break;
        default: return VQCDisplayObject::GetStringProperty(id, out);
    }
    return kPropertyOk;
}

// Appends the points to m_PathPoints and returns how many it added: "10, 20; 30, 40" gives 2. Null
// text is read as empty and gives 0. Where an x is due, the end of the text or a token that is not
// an integer ends the list.
std::int32_t VQCSprite::ParsePathPoints(const VQCStringBase& text) {
    // The path is written as "x, y; " pairs: the semicolons part pairs like blanks.
    VQCString rest(text.GetText() != nullptr ? text.GetText() : "");
    for (std::int32_t i = 0; i < rest.GetLength(); ++i)
        if (rest.GetText()[i] == ';') rest.SetAt(i, ' ');
    std::int32_t added = 0;
    VQCString token;
    while (NextToken(token, rest) != 0 && IsIntegerText(token)) {
        const std::int32_t x = std::atoi(token.GetText());
        // An x without a valid y makes the whole result 0, whatever was read before it.
        if (NextToken(token, rest) == 0 || !IsIntegerText(token)) return 0;
        m_PathPoints.emplace_back(x, std::atoi(token.GetText()));
        ++added;
    }
    return added;
}

std::int16_t VQCSprite::SetStringProperty(std::int32_t id, const VQCStringBase& value) {
    if (const std::int16_t kind = CheckPropertyType(id, kPropertyString); kind != kPropertyOk) return kind;
    switch (id) {
        case kPropFile: m_BaseName = value; return kPropertyReadOnly;
        case kSpPosition: MoveTo(TextToPoint(value)); break;
        case kSpLoadFrames: {
            const VQCPoint p = TextToPoint(value);
            m_LoadFirst = p.x;
            m_LoadLast = p.y;
            break;
        }
        // Rectangles given as text are stored as they are, without the cut to the panel that
        // SetBoundary and SetClipTo make.
        case kSpBoundary: m_Boundary = TextToRect(value); break;
        case kSpClipTo: m_ClipTo = TextToRect(value); break;
        case kSpPoints:
            // The path needs one point for each frame.
            if (ParsePathPoints(value) != m_FrameCount) return kPropertyBadValue;
            break;
        case kSpStartPosition: m_StartPosition = TextToPoint(value); break;
        case kSpHotPoint: {
            const VQCPoint p = TextToPoint(value);
            const bool inside = m_Poly ? m_Poly->Contains(p) != 0 : m_Boundary.Contains(p) != 0;
            if (!inside) return kPropertyBadValue;
            m_HotPoint = p;
            break;
        }
        default: return VQCDisplayObject::SetStringProperty(id, value);
    }
    return kPropertyOk;
}

void VQCSprite::SetStartPosition(const VQCPoint& point) {
    m_StartPosition = point;
    // A sprite that is not enabled moves to the new start at once, with its path origin and
    // rectangle. An enabled one keeps its place, and only the stored start position changes.
    if ((m_State & kSpriteEnabled) == 0) {
        m_X = point.x;
        m_Y = point.y;
        m_PathOrigin = point;
        SetRectFromFrame(m_CurrentPicture);
    }
}

namespace {

// A rectangle the panel does not contain is cut to it; an empty result changes nothing.
bool CutToPanel(VQCGraphic* owner, VQCRect rect, VQCRect& into) {
    // The rectangle came in by value, so the caller's stays whole. In a 640 by 480 panel, 600,
    // 400, 700, 500 is cut to 600, 400, 640, 480; without an owner nothing is cut.
    if (owner != nullptr && owner->GetRect().Contains(rect) == 0) rect.IntersectWith(owner->GetRect());
    // A rectangle wholly outside the panel ends up empty here, and the old limit stays in force.
    if (rect.IsEmpty() != 0) return false;
    into = rect;
    return true;
}

}  // namespace

// The result is 1 even when the old boundary was kept.
std::int16_t VQCSprite::SetBoundary(const VQCRect& rect) {
    CutToPanel(GetOwnerPanel(), rect, m_Boundary);
    return 1;
}

std::int16_t VQCSprite::SetClipTo(const VQCRect& rect) {
    CutToPanel(GetOwnerPanel(), rect, m_ClipTo);
    return 1;
}

// --- the mouse ------------------------------------------------------------------------------

std::int16_t VQCSprite::HitTest(const VQCPoint& point) {
    // Both state bits must be set: being enabled but not active, or the reverse, is not enough to
    // be hit.
    const std::int32_t needed = kSpriteEnabled | kSpriteActive;
    if ((m_State & needed) != needed || (m_SpriteFlags & kSpriteMouseInteractive) == 0) return 0;
    const std::int16_t h = VQCDisplayObject::HitTest(point);
    if (m_CurrentPicture == nullptr) return 1;
    // A captured sprite skips the pixel test below, so a transparent spot under the pointer makes
    // no difference during a drag.
    if ((m_State & kSpriteCaptured) != 0) return h;
    if (h == 0) return 0;
    if (IsTransparent() != 0) {
        // Without a loaded frame there are no pixels to look at, so the base class's answer
        // stands.
        if (IsFrameLoaded(m_CurrentFrame) == 0) return h;
        return IsTransparentAt(m_CurrentPicture->GetBitmap(), point) == 0 ? 1 : 0;
    }
    return h;
}

// Walks the panel's children backwards from this sprite and returns the first that is hit, which
// is the nearest one behind it. Types that are disabled are passed over. Null when there is no
// panel or nothing is hit.
VQCDisplayObject* VQCSprite::FindObjectBehind(const VQCPoint& point) {
    VQCGraphic* owner = GetOwnerPanel();
    if (owner == nullptr) return nullptr;
    VQCDisplayObjectList& objects = owner->GetChildren();
    for (VQCDisplayObject* o = objects.Prev(this); o != nullptr; o = objects.Prev(o))
        if (IsObjectTypeDisabled(o->GetTypeId()) == 0 && o->HitTest(point) != 0) return o;
    return nullptr;
}

std::int16_t VQCSprite::OnMouseDown(const VQCPoint& point) {
    if ((m_State & kSpriteActive) == 0 || (m_State & kSpriteRunning) == 0) return 0;
    if ((m_SpriteFlags & kSpriteDraggable) != 0) {
        // Whatever lies behind the sprite at the press is the first drop target, so the drag sends
        // no roll-on for it until another object has been met.
        m_DropTarget = FindObjectBehind(point);
        m_PressPoint = m_LastDragPoint = point;
        SetStateFlag(kSpriteCaptured, 1);
        // Replaces the offset SetStateFlag took from the panel's cursor position with one measured
        // from the press itself.
        m_GrabOffset = Minus(point, GetPosition());
        // ConstrainDrag needs an earlier place of the tracked point to start from: the hot point
        // if there is one, else the position.
        m_LastDragPoint = HasHotPoint() ? Plus(GetPosition(), m_HotPoint) : GetPosition();
    }
    Fire(kSpriteEventButtonDown);
    return 1;
}

// Changes the pointer, not the position, so that the caller's subtraction of m_GrabOffset lands on
// the edge. With right edge 100, width 20 and grab offset 5, a position of 90 reaches 110, so the
// pointer becomes 85 and the sprite goes to 80. A sprite past a corner records two sides, such as
// left and top as 0x3.
void VQCSprite::ClampToBoundary(VQCPoint& point, const VQCPoint& q, bool withSize) {
    const VQCRect& r = GetObjectRect();
    const std::int32_t w = withSize ? r.GetWidth() : 0;
    const std::int32_t h = withSize ? r.GetHeight() : 0;
    const VQCRect& b = m_Boundary;
    if (q.x < b.left) {
        point.x = static_cast<std::int16_t>(b.left + m_GrabOffset.x);
        m_SideMask = kSideLeft;
    } else if (q.x + w > b.right) {
        point.x = static_cast<std::int16_t>(b.right + m_GrabOffset.x - w);
        m_SideMask = kSideRight;
    }
    if (q.y < b.top) {
        point.y = static_cast<std::int16_t>(b.top + m_GrabOffset.y);
        m_SideMask |= kSideTop;
    } else if (q.y + h > b.bottom) {
        point.y = static_cast<std::int16_t>(b.bottom + m_GrabOffset.y - h);
        m_SideMask |= kSideBottom;
    }
}

void VQCSprite::ConstrainDrag(VQCPoint& point) {
    // Where the sprite would go if nothing held it back.
    const VQCPoint q = Minus(point, m_GrabOffset);
    if (!HasHotPoint()) {
        ClampToBoundary(point, q, true);
        return;
    }
    // With a hot point only that point has to stay inside; the sprite's edges may pass the limit.
    const VQCPoint hp = Plus(q, m_HotPoint);
    if (m_Poly) {
        if (m_Poly->Contains(hp) != 0) {
            m_LastDragPoint = hp;
            return;
        }
        // The search goes from the wanted place towards the last accepted one. The result becomes
        // the new accepted place and is turned back into a pointer position below.
        const VQCPoint p = m_Poly->FirstPointInside(hp, m_LastDragPoint);
        m_SideMask |= EntrySides(hp, p);
        m_LastDragPoint = p;
        point = Minus(Plus(p, m_GrabOffset), m_HotPoint);
        return;
    }
    if (m_Boundary.Contains(hp) != 0) {
        m_LastDragPoint = hp;
        return;
    }
    // The pointer that puts the hot point on the Boundary's edge: the clamp measured on the
    // hot point, without the size.
    VQCPoint pointer = Plus(hp, m_GrabOffset);
    // Passing the hot point as the position and no size makes the clamp treat it as a single
    // point. Afterwards the grab offset comes off again to give the point on the edge.
    ClampToBoundary(pointer, hp, false);
    const VQCPoint edge = Minus(pointer, m_GrabOffset);
    m_LastDragPoint = edge;
    point = Minus(Plus(edge, m_GrabOffset), m_HotPoint);
}

std::int16_t VQCSprite::SetObjectCursor(const VQCPoint& point) {
    if ((m_State & kSpriteActive) == 0 || (m_State & kSpriteRunning) == 0) return 1;
    // While captured, this call carries the whole drag step: limit the pointer, move, run the
    // handler, tick, redraw, then see what lies behind.
    if ((m_State & kSpriteCaptured) != 0) {
        VQCPoint p = point;
        ConstrainDrag(p);
        // A copy, because the move and the handler can change the object's rectangle.
        const VQCRect kept = GetObjectRect();
        MoveTo(Minus(p, m_GrabOffset));
        // The sides found by ConstrainDrag hold during the move and are cleared before the handler
        // runs.
        m_SideMask = 0;
        Fire(kSpriteEventMouseMove);
        const VQCRect& now = GetObjectRect();
        if (now.GetWidth() != kept.GetWidth() || now.GetHeight() != kept.GetHeight()) {
            // If the handler changed the sprite's size, the old offset no longer fits, so the
            // sprite is centred on the pointer: a size of 40 by 20 gives an offset of 20, 10.
            m_GrabOffset = VQCPoint(now.GetWidth() / 2, now.GetHeight() / 2);
            MoveTo(Minus(p, m_GrabOffset));
        }
        // The sprite is ticked and drawn within the mouse message, so it keeps up with the pointer
        // without waiting for an idle pass.
        Tick(win::GetTickCount());
        RedrawPanelNow();
        VQCDisplayObject* target = FindObjectBehind(point);
        // Roll events go out only when a different object is found, the old target's roll-off
        // before the new one's roll-on.
        if (target != nullptr && target != m_DropTarget) {
            if (m_DropTarget != nullptr) m_DropTarget->OnRollOff();
            m_DropTarget = target;
            target->OnRollOn();
        }
    }
    VQCDisplayObject::SetObjectCursor(point);
    return 1;
}

std::int16_t VQCSprite::OnClick(const VQCPoint& point, std::int16_t flag) {
    if ((m_State & kSpriteActive) == 0 || (m_State & kSpriteRunning) == 0) return 0;
    if ((m_State & kSpriteCaptured) != 0) {
        // Capture ends before the button-up procedures run, so they see a sprite that is no longer
        // held.
        SetStateFlag(kSpriteCaptured, 0);
        if (VQCEngine* engine = VQGetEngine()) engine->ReleaseCapture();
        Fire(kSpriteEventButtonUp);
        if ((m_SpriteFlags & kSpritePathed) != 0 && (m_SpriteFlags & kSpriteThrow) != 0) {
            // The throw's speed is the whole way from press to release: pressed at 100, 100 and
            // let go at 130, 90, it is 30 across and -10 down. This comes after the button-up
            // procedures, so it replaces any speed they set.
            m_SpeedX = point.x - m_PressPoint.x;
            m_SpeedY = point.y - m_PressPoint.y;
            // The throw's speed counts from the release, not from the last pixel step.
            m_MotionXTime = m_MotionYTime = win::GetTickCount();
        }
        // The last drop target was told of the pointer during the drag, so the panel takes it over
        // as its rollover object.
        if (VQCGraphic* owner = GetOwnerPanel()) owner->SetRolloverObject(m_DropTarget);
        return 1;
    }
    // Without a drag, the base class gets the click only when no button-up procedure ran.
    if (Fire(kSpriteEventButtonUp) != 0) return 1;
    return VQCDisplayObject::OnClick(point, flag);
}

std::int16_t VQCSprite::OnRollOn() {
    Fire(kSpriteEventRollOn);
    return 1;
}

std::int16_t VQCSprite::OnRollOff() {
    Fire(kSpriteEventRollOff);
    return 1;
}
