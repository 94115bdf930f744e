/*
 * Runs a vertical scroll bar from layout to mouse handling and drawing. Load reads the record,
 * Realize checks the timing and loads the pictures, and Layout places the parts whose rectangles
 * serve both hit testing and drawing. OnMouseDown starts either a thumb drag, followed in
 * SetObjectCursor, or a timed repeat, carried on by OnTick; OnClick ends both. Moves go through
 * SetValue, which clamps, notifies, shifts the thumb and requests a redraw of the area gathered in
 * m_Dirty, which Draw empties.
 */
#include "objects/VQCScrollBarBase.h"

#include <algorithm>

#include "engine/VQCEngine.h"
#include "engine/VQCGraphic.h"
#include "foundation/VQCInStream.h"
#include "graphics/VQPictureSection.h"

// The base leaves the page step at 0, with which a page move would change nothing.
VQCScrollBarBase::VQCScrollBarBase() { m_PageStep = 1; }

VQCScrollBarBase::~VQCScrollBarBase() {
    StopRepeat();
    // The target is told while the pointer to it is still set; the base destructor then removes
    // any other timers and the links.
    NotifyTarget(kNotifyDestroyed);
    m_NotifyTarget = nullptr;
    DeletePictures();
}

void VQCScrollBarBase::NotifyTarget(std::int32_t code) {
    if (m_NotifyTarget != nullptr) m_NotifyTarget->Notify(code, 0, 0, 0);
}

void VQCScrollBarBase::DeletePictures() {
    for (VQCDib& picture : m_Pictures) {
        VQDeletePictureSection(picture);
        // The slot is emptied once its section is released, so a later call from Realize or the
        // destructor does not meet the old picture again.
        picture = VQCDib();
    }
}

void VQCScrollBarBase::StopRepeat() {
    // m_TimerRunning holds what SetTimer answered, so a bar that is not repeating never reaches
    // the engine here.
    if (m_TimerRunning == 0) return;
    if (VQCEngine* engine = VQGetEngine()) engine->KillTimer(this, -1);
    m_TimerRunning = 0;
}

// --- loading and layout ---------------------------------------------------------------------

std::int16_t VQCScrollBarBase::Load(VQCInStream& stream, VQCGraphic* owner, VQCTypeId type) {
    const std::int16_t result = VQCRangeControl::Load(stream, owner, type);
    if (result == 0) return 0;
    // The names come in the order of the Picture enumeration, because Realize uses the same index
    // for name and picture.
    for (VQCStringBase& name : m_Names) VQReadStringRef(stream, name);
    std::int32_t page = 0;
    stream >> m_FirstTiming >> m_SecondTiming >> m_LineStep >> m_AccelerationLimit >> m_LiveNotify >> page;
    if (stream.fail()) return 0;
    m_PageStep = page;
    return result;
}

std::int16_t VQCScrollBarBase::Realize() {
    // The loaded values are passed through SetTiming only to be checked. This comes before
    // DeletePictures, so a refusal leaves the present pictures in place.
    if (SetTiming(m_FirstTiming, m_SecondTiming, m_LineStep, m_AccelerationLimit) == 0) return 0;
    DeletePictures();
    for (std::size_t i = 0; i < m_Pictures.size(); ++i) {
        const char* name = m_Names[i].GetText();
        // A part without a name keeps a null picture, and Layout has a fallback for each such
        // part.
        if (name == nullptr || *name == '\0') continue;
        // A leading '@' marks a resource: "@ARROW" loads the resource ARROW, while other names are
        // loaded as image files.
        m_Pictures[i] = name[0] == '@' ? VQCDib::LoadResource(name + 1) : LoadImageFile(name, 0, 1);
    }
    Layout();
    UpdateTrackLength();
    SetFlags(kObjOwnCapture);
    return 1;
}

// The arrows take the two ends, the track what lies between, and the thumb starts at the track's
// top until SetValue moves it. In a rectangle from 0 to 200 with arrows 16 high and a thumb 20
// high, the track is 16 to 184, the thumb 16 to 36, the upper track empty and the lower track 36
// to 184.
std::int32_t VQCScrollBarBase::Layout() {
    VQCRect& r = GetObjectRect();
    const VQCDib& up = m_Pictures[kUpArrow];
    const VQCDib& down = m_Pictures[kDownArrow];
    const VQCDib& thumb = m_Pictures[kThumb];
    const VQCDib& track = m_Pictures[kTrack];
    // The bar's width comes from the first picture present, in the order up arrow, down arrow,
    // track, thumb. While it is still -1, parts keep the width of the object's rectangle.
    std::int32_t w = -1;
    auto width = [&](VQCRect& part) {
        if (w >= 0) part.right = static_cast<std::int16_t>(part.left + w);
    };

    m_UpRect = r;
    if (!up.IsNull()) {
        m_UpRect.bottom = static_cast<std::int16_t>(r.top + up.Height());
        w = up.Width();
    } else {
        // A missing arrow gets no height, so the track reaches the object's edge on that side.
        m_UpRect.bottom = r.top;
    }
    width(m_UpRect);

    m_DownRect = r;
    if (!down.IsNull()) {
        m_DownRect.top = static_cast<std::int16_t>(r.bottom - down.Height());
        if (w < 0) w = down.Width();
    } else {
        m_DownRect.top = r.bottom;
    }
    width(m_DownRect);

    m_TrackRect = r;
    m_TrackRect.top = m_UpRect.bottom;
    m_TrackRect.bottom = m_DownRect.top;
    if (w < 0 && !track.IsNull()) w = track.Width();
    width(m_TrackRect);

    m_ThumbRect = m_TrackRect;
    if (!thumb.IsNull()) {
        m_ThumbRect.bottom = static_cast<std::int16_t>(m_TrackRect.top + thumb.Height());
        if (w < 0) w = thumb.Width();
    } else {
        // Without a picture the thumb is square.
        m_ThumbRect.bottom = static_cast<std::int16_t>(m_TrackRect.top + m_TrackRect.GetWidth());
    }
    width(m_ThumbRect);

    m_UpperTrack = m_TrackRect;
    m_UpperTrack.bottom = m_ThumbRect.top;
    m_LowerTrack = m_TrackRect;
    m_LowerTrack.top = m_ThumbRect.bottom;

    // The object's own rectangle takes the picture width too, so hit tests and redraws match what
    // is drawn.
    if (w >= 0 && r.GetWidth() != w) r.right = static_cast<std::int16_t>(r.left + w);
    return w;
}

void VQCScrollBarBase::UpdateTrackLength() {
    // Counts the rows where the thumb's top can stand: a track of 168 and a thumb of 20 give 149.
    // It must run after Layout, which sets both heights.
    m_PixelLength = m_TrackRect.GetHeight() - m_ThumbRect.GetHeight() + 1;
    // With a zero in either field both conversions would answer 0 for any input; with 1 in both, a
    // value and its pixels are equal.
    if (m_PixelLength == 0 || m_Span == 0) m_PixelLength = m_Span = 1;
}

void VQCScrollBarBase::SetRect(const VQCRect& rect) {
    // The base takes the new rectangle first, because Layout works from the object's rectangle.
    VQCRangeControl::SetRect(rect);
    Layout();
    UpdateTrackLength();
}

void VQCScrollBarBase::SetRange(std::int32_t minimum, std::int32_t maximum) {
    VQCRangeControl::SetRange(minimum, maximum);
    UpdateTrackLength();
}

void VQCScrollBarBase::SetParts(const std::array<VQCDib, kPictures>& pictures) {
    for (std::size_t i = 0; i < m_Pictures.size(); ++i)
        if (m_Pictures[i] != pictures[i]) {
            // A slot that already holds the same picture is skipped, since releasing it would
            // destroy the picture being handed in.
            VQDeletePictureSection(m_Pictures[i]);
            m_Pictures[i] = pictures[i];
        }
    Layout();
}

std::int16_t VQCScrollBarBase::SetPart(int index, const VQCDib& picture) {
    if (index < 1 || index >= kPictures) return 0;
    VQCDib& slot = m_Pictures[static_cast<std::size_t>(index)];
    if (slot != picture) {
        VQDeletePictureSection(slot);
        slot = picture;
    }
    Layout();
    return 1;
}

std::int16_t VQCScrollBarBase::SetTiming(std::int32_t first, std::int32_t second, std::int32_t lineStep,
                                         std::int32_t limit) {
    // All four values are checked before any is stored, so a refused call leaves the old timing
    // whole.
    if (!(first >= second && second > 0 && lineStep > 0 && lineStep <= limit && limit <= kMaxTiming)) return 0;
    m_FirstTiming = first;
    m_SecondTiming = second;
    m_LineStep = lineStep;
    m_AccelerationLimit = limit;
    return 1;
}

std::int16_t VQCScrollBarBase::SetPageStep(std::int32_t n) {
    if (n < 1) return 0;
    // With a span of 100, a request for 250 is cut to 100. The range must therefore be set first,
    // as Configure does.
    m_PageStep = std::min(n, m_Span);
    return 1;
}

void VQCScrollBarBase::Configure(std::int32_t minimum, std::int32_t maximum, std::int32_t page) {
    SetRange(minimum, maximum);
    SetPageStep(page);
    if (maximum < 1) Disable();
}

VQCDisplayObject* VQCScrollBarBase::SetNotifyTarget(VQCDisplayObject* target) {
    VQCDisplayObject* previous = m_NotifyTarget;
    m_NotifyTarget = target;
    return previous;
}

// --- value ----------------------------------------------------------------------------------

void VQCScrollBarBase::SetValue(std::int32_t value) {
    // The value is stored and reported even when the bar is disabled; only the thumb and the
    // redraw are left out then.
    m_Value = Clamp(value);
    // During a drag this stays silent: SetObjectCursor reports the moves if live notify is on, and
    // OnClick reports the final value.
    if (m_Dragging == 0) NotifyTarget(kNotifyValue);
    if (m_Enabled == 0) return;
    // The height is taken before the top moves, because the new bottom is built from it. With the
    // track's top at 16, a span of 100, a pixel length of 149 and a thumb of 20, value 50 gives 75
    // pixels, so the thumb runs from 91 to 111.
    const std::int32_t thumbHeight = m_ThumbRect.GetHeight();
    m_ThumbRect.top = static_cast<std::int16_t>(m_TrackRect.top + ValueToPixels(m_Value));
    m_ThumbRect.bottom = static_cast<std::int16_t>(m_ThumbRect.top + thumbHeight);
    m_UpperTrack.bottom = m_ThumbRect.top;
    m_LowerTrack.top = m_ThumbRect.bottom;
    // The whole track covers the thumb's old and new places. The union keeps an arrow marked by
    // OnMouseDown in the area to be redrawn.
    m_Dirty.UnionWith(m_TrackRect);
    ValueChanged();
}

std::int16_t VQCScrollBarBase::ValueChanged() {
    VQCGraphic* owner = GetOwnerPanel();
    if (owner == nullptr) return 0;
    // With nothing marked, the whole object is redrawn.
    const VQCRect area = m_Dirty.IsEmpty() != 0 ? GetObjectRect() : m_Dirty;
    return owner->Redraw(nullptr, &area, 1);
}

void VQCScrollBarBase::UpdateLinked() {
    // The bar's SetValue does not call UpdateLinked, so two bars linked to each other do not pass
    // the value back and forth here.
    if (m_LinkedPartner != nullptr) m_LinkedPartner->SetValue(m_Value);
}

// --- mouse ----------------------------------------------------------------------------------

VQCRect VQCScrollBarBase::GetZoneRect(int zone) const {
    switch (zone) {
        case kZoneUp: return m_UpRect;
        case kZoneDown: return m_DownRect;
        case kZoneThumb: return m_ThumbRect;
        case kZoneTrack: return m_TrackRect;
        case kZoneAbove: return m_UpperTrack;
        case kZoneBelow: return m_LowerTrack;
        default: return VQCRect();
    }
}

std::int16_t VQCScrollBarBase::OnMouseDown(const VQCPoint& point) {
    if (m_Enabled == 0) return 0;
    if (GetObjectRect().Contains(point) == 0) return 0;
    // The tests go from top to bottom and each relies on the earlier ones having failed, so what
    // is left over is the down arrow. With the up arrow ending at 16 and the thumb at 91 to 111, y
    // = 50 is the track above the thumb and steps back by a page.
    int zone = kZoneDown;
    if (point.y < m_UpRect.bottom) {
        zone = kZoneUp;
        m_Step = -m_LineStep;
    } else if (point.y < m_ThumbRect.top) {
        zone = kZoneAbove;
        m_Step = -m_PageStep;
    } else if (point.y < m_ThumbRect.bottom) {
        zone = kZoneThumb;
    } else if (point.y < m_TrackRect.bottom) {
        zone = kZoneBelow;
        m_Step = m_PageStep;
    } else {
        m_Step = m_LineStep;
    }
    m_PressedZone = zone;
    VQCGraphic* owner = GetOwnerPanel();

    if (zone == kZoneThumb) {
        // A drag needs no timer. The capture and m_Dragging are set before the redraw, so the
        // thumb is drawn with its dragged picture.
        if (m_Dragging == 0 && owner != nullptr) {
            owner->CaptureObject(this);
            m_Dragging = 1;
            m_Dirty = m_ThumbRect;
            ValueChanged();
        }
        return 1;
    }

    if (owner != nullptr) owner->CaptureObject(this);
    m_Dirty = GetZoneRect(zone);
    if (m_TimerRunning == 0) {
        // The third tick is the first to repeat, about 300 ms after the press. The acceleration
        // count falls only on repeating ticks, so the step first grows on the twelfth.
        m_AccelerationCountdown = 10;
        m_DelayCountdown = 3;
        if (VQCEngine* engine = VQGetEngine()) m_TimerRunning = engine->SetTimer(this, nullptr, kRepeatMs);
    }
    // This comes after the timer has started, because GetPartPicture takes a running timer as the
    // sign that the zone is held.
    ValueChanged();
    switch (zone) {
        case kZoneUp: LineUp(); break;
        case kZoneDown: LineDown(); break;
        case kZoneAbove: PageUp(); break;
        default: PageDown(); break;
    }
    // The linked control takes the bar's new value rather than making the same move itself: a
    // control that is also the notify target has taken it already, and one with another line
    // or page step would drift from the bar.
    UpdateLinked();
    return 1;
}

void VQCScrollBarBase::OnTick() {
    if (--m_DelayCountdown > 0) return;
    // A limit of 1 turns acceleration off.
    if (m_AccelerationLimit > 1 && --m_AccelerationCountdown <= 0) {
        m_AccelerationCountdown = 10;
        // The step grows by about three quarters: 1, 2, 3, 5, 9, and the same below zero. Without
        // the added 1, a step of 1 would stay at 7 / 4 = 1. The 64-bit product leaves room for
        // large page steps.
        const std::int64_t grown = m_Step > 0 ? (static_cast<std::int64_t>(m_Step) * 7 + 1) / 4
                                              : (static_cast<std::int64_t>(m_Step) * 7 - 1) / 4;
        m_Step = static_cast<std::int32_t>(std::clamp<std::int64_t>(grown, -kMaxStep, kMaxStep));
    }
    m_DelayCountdown = 1;
    VQCGraphic* owner = GetOwnerPanel();
    const VQCPoint pointer = owner != nullptr ? owner->GetCursorPos() : VQCPoint();
    // The zone is measured afresh on each tick. As paging brings the thumb closer, the held part
    // of the track shrinks, and the repeat ends when the thumb reaches the pointer.
    if (owner != nullptr && m_PressedZone != kZoneNone && GetZoneRect(m_PressedZone).Contains(pointer) != 0) {
        SetValue(Sum(m_Value, m_Step));
        UpdateLinked();
        return;
    }
    // Leaving the zone ends the press just as a release does; only a new press starts the timer
    // again.
    OnClick(pointer, 0);
}

std::int16_t VQCScrollBarBase::OnClick(const VQCPoint&, std::int16_t) {
    VQCEngine* engine = VQGetEngine();
    if (m_Enabled == 0) {
        if (engine != nullptr) engine->SetCursor(g_ArrowCursorName.GetText());
        return 1;
    }
    if (engine != nullptr) engine->ReleaseCapture();
    // The repeat and the drag end before the redraw below, so the part returns to its normal
    // picture.
    StopRepeat();
    if (m_Dragging != 0) {
        m_Dragging = 0;
        NotifyTarget(kNotifyValue);
    }
    m_Dirty = GetZoneRect(m_PressedZone);
    ValueChanged();
    return 1;
}

std::int16_t VQCScrollBarBase::SetObjectCursor(const VQCPoint& point) {
    VQCEngine* engine = VQGetEngine();
    if (m_Enabled == 0 || GetVisible() == 0) {
        if (engine != nullptr) engine->SetCursor(g_ArrowCursorName.GetText());
        return 1;
    }
    if (engine != nullptr)
        engine->SetCursor(TestStateFlags(kObjStateDisabled) != 0 ? g_ArrowCursorName.GetText()
                                                                  : GetCursorName().GetText());
    // Below this line the call acts as the drag's move handler. With the track's top at 16, a
    // thumb of 20, a span of 100 and a pixel length of 149, a pointer at y = 101 gives 75 pixels
    // and value 50.
    if (m_Dragging == 0) return 0;
    // The thumb's centre follows the pointer.
    SetValue(PixelsToValue(point.y - m_TrackRect.top - m_ThumbRect.GetHeight() / 2));
    if (m_LiveNotify != 0) NotifyTarget(kNotifyValue);
    UpdateLinked();
    return 1;
}

// --- drawing --------------------------------------------------------------------------------

VQCDib VQCScrollBarBase::GetPartPicture(int zone) {
    // The pressed variant is optional: without one, the normal picture is used while the part is
    // held.
    auto pick = [this](Picture pressed, Picture normal, bool active) {
        const VQCDib& alternative = m_Pictures[pressed];
        return active && !alternative.IsNull() ? alternative : m_Pictures[normal];
    };
    const bool repeating = m_TimerRunning != 0 && m_PressedZone == zone;
    switch (zone) {
        case kZoneUp: return pick(kUpPressed, kUpArrow, repeating);
        case kZoneDown: return pick(kDownPressed, kDownArrow, repeating);
        case kZoneThumb: return pick(kThumbDragged, kThumb, m_Dragging != 0);
        case kZoneAbove:
        case kZoneBelow: return pick(kTrackPressed, kTrack, repeating);
        default: return VQCDib();
    }
}

void VQCScrollBarBase::TileVertically(VQCPort* surface, const VQCDib& picture, const VQCRect& part,
                                      std::int32_t row) {
    const std::int32_t height = picture.Height();
    const std::int32_t width = std::min(part.GetWidth(), picture.Width());
    // A height of 0 would divide by zero below and leave the loop without progress.
    if (height <= 0 || width <= 0) return;
    // Brings the row into the picture: for a height of 8, row 13 becomes 5 and row -3 becomes 5.
    row %= height;
    if (row < 0) row += height;
    for (std::int32_t y = part.top; y < part.bottom;) {
        // The first band may start inside the picture, later ones start at row 0. A height of 8,
        // row 5 and a part from 100 to 112 give bands of 3, 8 and 1 rows.
        const std::int32_t band = std::min(height - row, static_cast<std::int32_t>(part.bottom) - y);
        DrawBitmap(surface, picture, VQCRect(part.left, y, part.left + width, y + band), VQCPoint(0, row), 0);
        y += band;
        row = 0;
    }
}

std::int16_t VQCScrollBarBase::Draw(VQCPort* surface, const VQCRect& rect) {
    if (GetVisible() == 0) return 0;
    for (int zone : {kZoneUp, kZoneAbove, kZoneThumb, kZoneBelow, kZoneDown}) {
        const VQCRect part = GetZoneRect(zone);
        if (part.IsEmpty() != 0 || part.Intersects(rect) == 0) continue;
        const VQCDib picture = GetPartPicture(zone);
        if (picture.IsNull()) continue;
        if (zone == kZoneAbove) {
            TileVertically(surface, picture, part, 0);
        } else if (zone == kZoneBelow) {
            // The lower track goes on where the upper one left off, without a seam.
            TileVertically(surface, picture, part, part.top - m_TrackRect.top);
        } else {
            const VQCRect place(part.left, part.top, part.left + std::min(part.GetWidth(), picture.Width()),
                                part.top + std::min(part.GetHeight(), picture.Height()));
            DrawBitmap(surface, picture, place, VQCPoint(0, 0), 0);
        }
    }
    // Cleared only after painting, so areas marked by several changes add up until they are drawn.
    m_Dirty.SetEmpty();
    return 1;
}
