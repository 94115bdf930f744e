/*
 * Answers clicks on an invisible rectangle of a panel with an event and a highlight. OnClick and
 * OnMessage both lead to Flash, which highlights the area, fires on_click and starts an engine
 * timer. OnTimer polls until the event is idle, and StopFlash then restores the area. Highlight
 * takes its pixels from the panel's background picture each time, so restoring needs no copy of
 * the screen. The highlight mode and the rectangle can also be changed as properties.
 */
#include "objects/VQCHotspotBase.h"

#include <cstring>

#include "engine/VQCActionQueue.h"
#include "engine/VQCEngine.h"
#include "engine/VQCGraphic.h"
#include "foundation/VQCInStream.h"
#include "graphics/VQCOffscreenPort.h"
#include "graphics/VQRemapTables.h"
#include "objects/VQCBitmap.h"
#include "platform/files/GlobalMemory.h"
#include "platform/gdi/Gdi.h"

namespace {

// How often OnTimer checks whether the click's actions are over, not how long the flash lasts.
constexpr std::uint32_t kFlashPeriodMs = 100;

// The panel's background: its back-most "Bitmap".
VQCBitmap* BackgroundOf(VQCGraphic* panel) {
    if (panel == nullptr) return nullptr;
    VQCDisplayObjectList& objects = panel->GetChildren();
    for (VQCDisplayObject* o = objects.First(); o != nullptr; o = objects.Next(o))
        if (o->GetTypeId() == VQObj::Bitmap) return dynamic_cast<VQCBitmap*>(o);
    return nullptr;
}

// Mode 0 is valid too. It means no highlight, but Highlight still asks for its table when it
// restores the area.
bool ValidMode(std::int32_t mode) { return mode >= 0 && mode < VQCHotspotBase::kHighlightModes; }

}  // namespace

const VQCConstString VQCHotspotBase::s_CursorName("hand");

VQCHotspotBase::VQCHotspotBase() = default;

VQCHotspotBase::~VQCHotspotBase() {
    // Repeats until the engine answers 0, because a timer left behind would call OnTimer on a
    // deleted object.
    if (VQCEngine* engine = VQGetEngine())
        while (engine->KillTimer(this, -1) != 0) {
        }
    if (m_SavedImage != nullptr) win::GlobalFree(m_SavedImage);
    if (m_SavedBitmap != nullptr) win::DeleteObject(m_SavedBitmap);
}

// The hotspot owns the handle and frees the one it replaces. Without the comparison, setting the
// handle it already holds would free it and keep it stored.
void VQCHotspotBase::SetSavedImage(win::HGLOBAL image) {
    if (m_SavedImage != nullptr && m_SavedImage != image) win::GlobalFree(m_SavedImage);
    m_SavedImage = image;
}

void VQCHotspotBase::SetSavedBitmap(win::HBITMAP bitmap) {
    if (m_SavedBitmap != nullptr && m_SavedBitmap != bitmap) win::DeleteObject(m_SavedBitmap);
    m_SavedBitmap = bitmap;
}

// --- the flash ------------------------------------------------------------------------------

void VQCHotspotBase::Flash() {
    Highlight(1);
    FireEvent(VQEvt::on_click, GetTypeId().GetValue());
    // One timer however often the hotspot is clicked while it flashes: every click taking a
    // slot of its own would run the engine out of timers.
    if (GetHighlightMode() == 0 || m_Flashing) return;
    // The flag follows SetTimer's answer, so after a refused timer the next click tries again.
    if (VQCEngine* engine = VQGetEngine()) m_Flashing = engine->SetTimer(this, nullptr, kFlashPeriodMs) != 0;
}

// Clearing the flag is what lets the next click start a new timer.
void VQCHotspotBase::StopFlash() {
    if (VQCEngine* engine = VQGetEngine()) engine->KillTimer(this, -1);
    m_Flashing = false;
    Highlight(0);
}

// The highlight lasts as long as the actions of the click: if they take 250 ms, the ticks at 100
// and 200 ms change nothing and the next one ends the flash.
void VQCHotspotBase::OnTimer(const VQCMessageRecord&) {
    if (IsEventIdle(VQEvt::on_click) != 0) StopFlash();
}

// A message acts like a click, but without OnClick's test of the point and without stopping media.
std::int16_t VQCHotspotBase::OnMessage(std::int32_t*) {
    Flash();
    return 1;
}

void VQCHotspotBase::Highlight(std::int16_t on) {
    const std::int32_t mode = GetHighlightMode();
    if (mode == 0) return;
    VQCBitmap* background = BackgroundOf(GetOwnerPanel());
    if (background == nullptr) return;
    const VQCDib picture = background->GetBitmap();
    if (picture.IsNull()) return;

    // Only the part of the rectangle the picture covers; the picture lies at the panel's origin.
    VQCRect area = GetObjectRect();
    area.IntersectWith(VQCRect(0, 0, picture.Width(), picture.Height()));
    if (area.IsEmpty() != 0) return;
    // The same area in the copy's own coordinates: a hotspot from x 600 to 700 over a picture 640
    // wide gives an area from 600 to 640 and an origin rectangle from 0 to 40.
    const VQCRect origin(0, 0, area.GetWidth(), area.GetHeight());
    VQCOffscreenPort copy(area.GetWidth(), area.GetHeight());
    if (copy.HasBitmap() == 0) return;
    {
        // The inner block ends the life of the port attached to the picture as soon as its pixels
        // are copied, before the panel's surface is created.
        VQCOffscreenPort source;
        source.AttachDib(picture);
        if (source.HasBitmap() == 0) return;
        copy.CopyFrom(&source, &area, &origin, 0);
    }

    VQCPort* surface = CreateSurface();
    // When turning off, the table only has to exist and lock; its entries are not read, and the
    // plain background goes back over the area.
    if (win::HGLOBAL table = GetHighlightTable(on != 0 ? mode : 0); surface != nullptr && table != nullptr) {
        if (const auto* block = static_cast<const std::uint8_t*>(win::GlobalLock(table))) {
            if (on != 0) {
                std::int16_t entries[256];
                // The block must hold 512 bytes from the offset on, 256 entries of 2 bytes. They
                // are copied out because a pointer into raw bytes need not be aligned for 16-bit
                // reads.
                std::memcpy(entries, block + kRemapTableOffset, sizeof entries);
                copy.Remap(origin, entries);
                surface->SetClipRect(area);
            }
            surface->CopyFrom(&copy, &origin, &area, 0);
            win::GlobalUnlock(table);
        }
    }
    // Outside the table test, since a surface can have been created when there is no table.
    if (surface != nullptr) DeleteSurface(surface);
}

// Stores the mode unchecked, as Load does. GetHighlightMode turns a value out of range into 0, so
// the code that highlights reads the mode through it and not from the field.
std::int16_t VQCHotspotBase::SetHighlightMode(std::int32_t mode) {
    m_HighlightMode = mode;
    return 1;
}

std::int32_t VQCHotspotBase::GetHighlightMode() const { return ValidMode(m_HighlightMode) ? m_HighlightMode : 0; }

win::HGLOBAL VQCHotspotBase::GetHighlightTable(std::int32_t mode) {
    VQCEngine* engine = VQGetEngine();
    return engine != nullptr && ValidMode(mode) ? engine->GetHighlightTable(mode) : nullptr;
}

// --- properties -----------------------------------------------------------------------------

std::int16_t VQCHotspotBase::GetIntProperty(std::int32_t id, std::int32_t* out) {
    if (!IsOwnProperty(id)) return VQCDisplayObject::GetIntProperty(id, out);
    if (const std::int16_t kind = CheckPropertyType(id, kPropertyInt); kind != kPropertyOk) return kind;
    if (out == nullptr) return kPropertyBadValue;
    *out = GetHighlightMode();
    return kPropertyOk;
}

std::int16_t VQCHotspotBase::SetIntProperty(std::int32_t id, std::int32_t value) {
    // The rectangle's properties are handled here too, which relies on their ids lying together
    // from kPropLeft to kPropHeight.
    if (!IsOwnProperty(id) && (id < kPropLeft || id > kPropHeight)) return VQCDisplayObject::SetIntProperty(id, value);
    if (const std::int16_t kind = CheckPropertyType(id, kPropertyInt); kind != kPropertyOk) return kind;
    if (id == kPropHighlight) {
        if (!ValidMode(value)) return kPropertyBadValue;
        m_HighlightMode = value;
        return kPropertyOk;
    }
    // The hotspot draws nothing, so it moves without a redraw.
    VQCRect& rect = GetObjectRect();
    // Tested before the limits, so setting the present value succeeds even when the rectangle
    // already reaches outside the panel.
    if (value == VQRectProperty(rect, id)) return kPropertyOk;
    if (value < 0) return kPropertyOutside;
    VQCGraphic* owner = GetOwnerPanel();
    const bool horizontal = id == kPropLeft || id == kPropWidth;
    const std::int64_t limit = owner == nullptr ? 0x7FFF
                               : horizontal     ? owner->GetRect().GetWidth()
                                                : owner->GetRect().GetHeight();
    // The far edge after the change must stay within the panel. In a panel 640 wide a hotspot 100
    // wide may go to left 540, as the edge is 640, but not to 541. The sum is 64-bit because a
    // large value plus the width could overflow 32 bits.
    std::int64_t edge = value;
    if (id == kPropLeft) edge += rect.GetWidth();
    if (id == kPropTop) edge += rect.GetHeight();
    if (id == kPropWidth) edge += rect.left;
    if (id == kPropHeight) edge += rect.top;
    if (edge > limit) return kPropertyOutside;
    // `rect` refers to the object's own rectangle, so this assignment is the move itself.
    rect = VQRectWithProperty(rect, id, value);
    return kPropertyOk;
}

// The hotspot's own properties asked for as another kind.
std::int16_t VQCHotspotBase::GetBoolProperty(std::int32_t id, std::int16_t* out) {
    return IsOwnProperty(id) ? CheckPropertyType(id, kPropertyBool) : VQCDisplayObject::GetBoolProperty(id, out);
}

std::int16_t VQCHotspotBase::SetBoolProperty(std::int32_t id, std::int16_t value) {
    return IsOwnProperty(id) ? CheckPropertyType(id, kPropertyBool) : VQCDisplayObject::SetBoolProperty(id, value);
}

std::int16_t VQCHotspotBase::GetStringProperty(std::int32_t id, VQCStringObj* out) {
    return IsOwnProperty(id) ? CheckPropertyType(id, kPropertyString) : VQCDisplayObject::GetStringProperty(id, out);
}

std::int16_t VQCHotspotBase::SetStringProperty(std::int32_t id, const VQCStringBase& value) {
    return IsOwnProperty(id) ? CheckPropertyType(id, kPropertyString)
                             : VQCDisplayObject::SetStringProperty(id, value);
}

// `nameId` may be null when only the kind is wanted. Ids other than the two handled here go to the
// base class.
std::int16_t VQCHotspotBase::DescribeProperty(std::int32_t id, std::int32_t* nameId) {
    std::int16_t kind = kPropertyNone;
    if (id == kPropHighlight)
        kind = kPropertyInt;
    else if (id == kPropOnClick)
        kind = kPropertyCallable;
    else
        return VQCDisplayObject::DescribeProperty(id, nameId);
    if (nameId != nullptr) *nameId = kPropertyNameBase + id;
    return kind;
}

// --- the object's operations ----------------------------------------------------------------

std::int16_t VQCHotspotBase::Realize() { return 1; }

std::int16_t VQCHotspotBase::Load(VQCInStream& stream, VQCGraphic* owner, VQCTypeId type) {
    if (VQCDisplayObject::Load(stream, owner, type) == 0) return 0;
    stream >> m_HighlightMode >> m_SecondValue;
    return stream.fail() ? 0 : 1;
}

// The base class resets first, so the cursor, flag and mode set here are the ones that stay. The
// flag makes OnClick stop media, and setting null frees the saved handles.
std::int16_t VQCHotspotBase::ResetFlags() {
    VQCDisplayObject::ResetFlags();
    SetCursorName(s_CursorName.GetText());
    SetFlags(kObjResetResources);
    m_HighlightMode = 0;
    SetSavedImage(nullptr);
    SetSavedBitmap(nullptr);
    return 1;
}

std::int16_t VQCHotspotBase::Draw(VQCPort*, const VQCRect&) { return 1; }
std::int16_t VQCHotspotBase::OnMouseDown(const VQCPoint&) { return 1; }

std::int16_t VQCHotspotBase::OnClick(const VQCPoint& point, std::int16_t flag) {
    // Comes before the test of the point, so a click outside the rectangle stops media as well. If
    // something was stopped, the click is used up by that and does not flash, unless the object is
    // always active.
    const std::int16_t stopped = TestFlags(kObjResetResources) != 0 ? StopMedia(0, VQRes::ALL) : 0;
    if ((flag != 0 || stopped != 0) && TestFlags(kObjAlwaysActive) == 0) return 1;
    if (GetObjectRect().Contains(point) == 0) return 1;
    Flash();
    return 1;
}

std::int16_t VQCHotspotBase::OnRollOn() {
    FireEvent(VQEvt::on_rollon, GetTypeId().GetValue());
    return 1;
}

std::int16_t VQCHotspotBase::OnRollOff() {
    FireEvent(VQEvt::on_rolloff, GetTypeId().GetValue());
    return 1;
}
