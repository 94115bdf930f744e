/*
 * Provides the base behaviour of an object shown inside an owning graphic. Load reads its record;
 * after that its rectangle, flags and names are reached through numbered properties, and ids not
 * handled here go on to VQCEventObject. Changes that affect the picture ask the owner to redraw,
 * and the owner also supplies device contexts and surfaces, so most methods first check that there
 * is one. Picture helpers turn a name into a file, resource or data member and draw it relative to
 * the object's rectangle. The list keeps objects in ascending z-order.
 */
#include "engine/VQCDisplayObject.h"

#include "engine/VQCActionQueue.h"
#include "engine/VQCEngine.h"
#include "engine/VQCGraphic.h"
#include "engine/VQCPage.h"
#include "engine/VQCPageDefinition.h"
#include "engine/VQCTemplateStore.h"
#include "engine/VQCTypeRegistry.h"
#include "foundation/VQCErrors.h"
#include "foundation/VQCInStream.h"
#include "foundation/VQCMemory.h"
#include "graphics/VQCShapeMask.h"
#include "graphics/VQPictureLoad.h"
#include "platform/gdi/Gdi.h"
#include "shell/VQFileAccess.h"
#include "shell/VQSettings.h"

namespace {

constexpr std::int32_t kZOrderLimit = 30000;
// The smallest binding record: its event type and an empty action count.
constexpr std::uint32_t kMinBindingBytes = 6;

// The flag bit behind a boolean property: state flags for 8 to 10, flags for 11 to 21.
struct FlagProperty {
    bool state;
    std::uint32_t bit;
};

// The property id gives the bit by its distance from the start of its range: 8 is bit 0 and 10 is
// bit 2 of the state flags, while 11 is bit 0 and 21 is bit 10 of the flags. When the result is
// false, out is left as it was.
bool FlagOf(std::int32_t id, FlagProperty& out) {
    if (id >= 8 && id <= 10) {
        out = {true, 1u << (id - 8)};
        return true;
    }
    if (id >= 11 && id <= 21) {
        out = {false, 1u << (id - 11)};
        return true;
    }
    return false;
}

VQCStringObj DataPath() {
    VQCEngine* engine = VQGetEngine();
    VQCTemplateStore* store = engine != nullptr ? engine->GetTemplateStore() : nullptr;
    return store != nullptr ? store->GetDataPath() : VQCStringObj();
}

VQCRect Union(const VQCRect& a, const VQCRect& b) {
    VQCRect u = a;
    u.UnionWith(b);
    return u;
}

}  // namespace

VQCDisplayObject::VQCDisplayObject() = default;

VQCDisplayObject::~VQCDisplayObject() {
    if (m_Owner != nullptr) m_Owner->ForgetObject(this);
}

// --- event-object slots ---------------------------------------------------------------------

VQCStringObj VQCDisplayObject::GetFileName() {
    if (m_Owner != nullptr && m_Owner->IsPageSpecific() != 0)
        if (VQCPageDefinition* definition = m_Owner->GetPageDefinition()) return definition->GetFileName();
    // Also reached when the owner is page-specific but has no definition; the result is then the
    // data folder with a closing backslash, not a file.
    VQCStringObj path = DataPath();
    path += "\\";
    return path;
}

win::HDC VQCDisplayObject::GetDC() {
    // A closing owner hands out no new device context or surface, so callers must expect null.
    // ReleaseDC and DeleteSurface do not test for closing, which lets something obtained earlier
    // still be given back.
    if (m_Owner == nullptr || m_Owner->IsClosing() != 0) return nullptr;
    return m_Owner->GetDC();
}

std::int16_t VQCDisplayObject::ReleaseDC(win::HDC dc) { return m_Owner != nullptr ? m_Owner->ReleaseDC(dc) : 0; }

VQCPort* VQCDisplayObject::CreateSurface() {
    if (m_Owner == nullptr || m_Owner->IsClosing() != 0) return nullptr;
    return m_Owner->CreateSurface();
}

std::int16_t VQCDisplayObject::DeleteSurface(VQCPort* surface) {
    return m_Owner != nullptr ? m_Owner->DeleteSurface(surface) : 0;
}

VQCEventObject* VQCDisplayObject::GetOwner() { return m_Owner; }

// --- properties -----------------------------------------------------------------------------

std::int16_t VQCDisplayObject::GetIntProperty(std::int32_t id, std::int32_t* out) {
    switch (id) {
    case kPropLeft:
    case kPropTop:
    case kPropWidth:
    case kPropHeight:
    case kPropZOrder:
        break;
    default:
        return VQCEventObject::GetIntProperty(id, out);
    }
    if (out == nullptr) return kPropertyBadValue;
    *out = id == kPropZOrder ? m_ZOrder : VQRectProperty(m_Rect, id);
    return kPropertyOk;
}

std::int16_t VQCDisplayObject::SetIntProperty(std::int32_t id, std::int32_t value) {
    if (id == kPropZOrder) {
        if (value < -kZOrderLimit || value > kZOrderLimit) return kPropertyBadValue;
        m_ZOrder = value;
        // The owner's order depends on the z-order, so it has to place the object anew after the
        // value changes.
        if (m_Owner != nullptr) m_Owner->ResortObject(this);
        return kPropertyOk;
    }
    if (id < kPropLeft || id > kPropHeight) return VQCEventObject::SetIntProperty(id, value);
    // Tested before the limits, so writing back the present value succeeds without a redraw even
    // where the rectangle would not pass the checks below.
    if (value == VQRectProperty(m_Rect, id)) return kPropertyOk;
    if (value < 0) return kPropertyOutside;
    const VQCRect moved = VQRectWithProperty(m_Rect, id, value);
    if (!FitsOwner(moved)) return kPropertyOutside;
    const VQCRect old = m_Rect;
    m_Rect = moved;
    // Both places need painting: the old one to uncover what lies behind, the new one to show the
    // object. Moving left from 10 to 50 at width 20 changes the span 10 to 30 into 50 to 70, and
    // the redraw covers 10 to 70.
    RedrawInOwner(Union(old, moved));
    return kPropertyOk;
}

std::int16_t VQCDisplayObject::GetBoolProperty(std::int32_t id, std::int16_t* out) {
    FlagProperty flag{};
    const bool known = FlagOf(id, flag) || id == kPropTransparent || id == kPropPolyRegion || id == kPropVisible;
    if (!known) return VQCEventObject::GetBoolProperty(id, out);
    if (out == nullptr) return kPropertyBadValue;
    if (id == kPropTransparent)
        *out = m_Transparent;
    else if (id == kPropVisible)
        *out = m_Visible;
    else if (id == kPropPolyRegion)
        *out = (m_Flags & kObjPolyRegion) != 0 ? 1 : 0;
    else
        *out = ((flag.state ? m_StateFlags : m_Flags) & flag.bit) != 0 ? 1 : 0;
    return kPropertyOk;
}

std::int16_t VQCDisplayObject::SetBoolProperty(std::int32_t id, std::int16_t value) {
    FlagProperty flag{};
    if (FlagOf(id, flag)) {
        std::uint32_t& word = flag.state ? m_StateFlags : m_Flags;
        // Only exactly 1 sets the bit; another nonzero value clears it, just as 0 does. The
        // transparent and visible properties below store the value as given instead.
        if (value == 1)
            word |= flag.bit;
        else
            word &= ~flag.bit;
        return kPropertyOk;
    }
    switch (id) {
    case kPropPolyRegion:
        // The flag can be switched on only while a mask is held. Without one, a request to set it
        // clears it and still reports success.
        if (value == 1 && m_Mask)
            m_Flags |= kObjPolyRegion;
        else
            m_Flags &= ~kObjPolyRegion;
        return kPropertyOk;
    case kPropTransparent:
        m_Transparent = value;
        RedrawInOwner(m_Rect);
        return kPropertyOk;
    case kPropVisible:
        m_Visible = value;
        RedrawInOwner(m_Rect);
        return kPropertyOk;
    default:
        return VQCEventObject::SetBoolProperty(id, value);
    }
}

std::int16_t VQCDisplayObject::GetStringProperty(std::int32_t id, VQCStringObj* out) {
    if (const std::int16_t kind = CheckPropertyType(id, kPropertyString); kind != kPropertyOk) return kind;
    if (id != kPropName && id != kPropCursor) return VQCEventObject::GetStringProperty(id, out);
    if (out == nullptr) return kPropertyBadValue;
    *out = id == kPropName ? VQCStringObj("m_Name") : m_CursorName;
    return kPropertyOk;
}

std::int16_t VQCDisplayObject::SetStringProperty(std::int32_t id, const VQCStringBase& value) {
    if (const std::int16_t kind = CheckPropertyType(id, kPropertyString); kind != kPropertyOk) return kind;
    if (id != kPropName && id != kPropCursor) return VQCEventObject::SetStringProperty(id, value);
    if (id == kPropName) return kPropertyReadOnly;
    VQCEngine* engine = VQGetEngine();
    // A cursor name that the cursor manager does not list leaves the present name in place, and
    // the caller still gets kPropertyOk.
    if (engine != nullptr && value.GetText() != nullptr && engine->GetCursorManager().Find(value.GetText()) != nullptr)
        m_CursorName = value;
    return kPropertyOk;
}

std::int16_t VQCDisplayObject::DescribeProperty(std::int32_t id, std::int32_t* nameId) {
    std::int16_t kind = kPropertyNone;
    FlagProperty flag{};
    if (id >= kPropLeft && id <= kPropHeight)
        kind = kPropertyInt;
    else if (FlagOf(id, flag))
        kind = kPropertyBool;
    else if (id == kPropName || id == kPropCursor)
        kind = kPropertyString;
    else if (id == kPropZOrder)
        kind = kPropertyInt;
    else if (id == kPropVisible)
        kind = kPropertyBool;
    if (kind == kPropertyNone) return VQCEventObject::DescribeProperty(id, nameId);
    if (nameId != nullptr) *nameId = kPropertyNameBase + id;
    return kind;
}

// --- the object's operations ----------------------------------------------------------------

std::int16_t VQCDisplayObject::Load(VQCInStream& stream, VQCGraphic* owner, VQCTypeId type) {
    if (Init(owner, type) == 0 || ResetFlags() == 0) return 0;
    // The flags come early in the record because they decide which of the later parts are there.
    // The reads must keep this order, as the stream has no markers here to find its place again.
    stream >> m_Id >> m_LinkId >> m_Flags;
    // With this flag set the record holds no rectangle, so nothing may be read for it and m_Rect
    // keeps its value.
    if ((m_Flags & kObjNoRectScrunge) == 0) {
        stream >> m_Rect;
        // MoveBy later works out each position from this copy.
        if ((m_Flags & kObjFixedPosition) != 0) m_HomeRect = m_Rect;
    }
    VQCStringBase cursor;
    VQReadStringRef(stream, cursor);
    m_CursorName = cursor;
    stream >> m_Visible >> m_ZOrder;
    if ((m_Flags & kObjPolyRegion) != 0) {
        std::unique_ptr<VQCShapeMask> mask(new (std::nothrow) VQCShapeMask);
        if (!mask) return 0;
        // The mask must be read even if it turns out empty, to bring the stream to the next field.
        // An empty mask is then dropped, and HitTest accepts the whole rectangle.
        stream >> *mask;
        if (mask->m_RunCount != 0) m_Mask = std::move(mask);
    }
    stream >> m_Transparent;
    // Checked before the binding count, so that a failed read does not lead into the loop.
    if (stream.fail()) return 0;
    std::uint32_t count = 0;
    if (!stream.ReadCount(count, kMinBindingBytes)) return 0;
    for (std::uint32_t i = 0; i < count; ++i)
        if (VQLoadEventBinding(stream, this, GetBindings()) == 0) return 0;
    return stream.fail() ? 0 : LoadScope(stream);
}

std::int16_t VQCDisplayObject::ResetFlags() {
    m_Flags = 0;
    m_StateFlags = 0;
    return 1;
}

VQCRect& VQCDisplayObject::GetObjectRect() { return m_Rect; }

// For a fixed-position object this is the place before any MoveBy offset, so it stays the same
// while m_Rect shifts.
VQCRect VQCDisplayObject::GetPlacementRect() { return (m_Flags & kObjFixedPosition) != 0 ? m_HomeRect : m_Rect; }

std::int16_t VQCDisplayObject::HitTest(const VQCPoint& point) {
    if (m_Rect.Contains(point) == 0) return 0;
    if ((m_StateFlags & kObjStateDisabled) != 0) return 0;
    // The mask gets the point unchanged, not made relative to m_Rect. It comes last, so it is
    // asked only about points inside the rectangle of an enabled object.
    if (m_Mask) return m_Mask->Contains(point);
    return 1;
}

std::int16_t VQCDisplayObject::Draw(VQCPort*, const VQCRect&) { return 1; }
std::int16_t VQCDisplayObject::OnMouseDown(const VQCPoint&) { return 1; }

std::int16_t VQCDisplayObject::OnClick(const VQCPoint&, std::int16_t) {
    StopMedia(0, VQRes::ALL);
    return 1;
}

std::int16_t VQCDisplayObject::OnDoubleClick(const VQCPoint&) { return 1; }

std::int16_t VQCDisplayObject::SetObjectCursor(const VQCPoint&) {
    VQCEngine* engine = VQGetEngine();
    if (engine == nullptr) return 1;
    const char* name = g_ArrowCursorName.GetText();
    const bool closes = m_Owner != nullptr && m_Owner->GetPageCloseIfClicked() != 0;
    // The object's own cursor needs two things: the page does not close on a click, and either no
    // media is playing or the object is flagged as always active. In the other cases the arrow
    // stays.
    if (!closes && (IsMediaPlaying() == 0 || (m_Flags & kObjAlwaysActive) != 0)) name = m_CursorName.GetText();
    engine->SetCursor(name);
    return 1;
}

std::int16_t VQCDisplayObject::OnRollOn() { return 1; }
std::int16_t VQCDisplayObject::OnRollOff() { return 1; }
std::int16_t VQCDisplayObject::OnOpen() { return 1; }
void VQCDisplayObject::SetId(std::int32_t id) { m_Id = id; }
void VQCDisplayObject::SetLinkId(std::int32_t id) { m_LinkId = id; }

void VQCDisplayObject::MoveBy(const VQCPoint& offset) {
    // Only objects with a home rectangle move. The offset counts from there and does not add up:
    // an offset of 10 followed by one of 20 leaves the object 20 from home, not 30.
    if ((m_Flags & kObjFixedPosition) == 0) return;
    m_Rect = m_HomeRect;
    m_Rect.Offset(offset);
}

void VQCDisplayObject::SetRect(const VQCRect& rect) { m_Rect = rect; }
std::int16_t VQCDisplayObject::IsSprite() { return 0; }
std::int16_t VQCDisplayObject::GetTransparent() { return m_Transparent; }
std::uint32_t VQCDisplayObject::GetStateFlags() { return m_StateFlags; }
// Bits are added to those already set, so passing 0 changes nothing; removing bits takes
// ClearStateFlags. TestStateFlags answers 1 as soon as one of the given bits is set. The three
// flag methods below follow the same rules.
void VQCDisplayObject::SetStateFlags(std::uint32_t bits) { m_StateFlags |= bits; }
void VQCDisplayObject::ClearStateFlags(std::uint32_t bits) { m_StateFlags &= ~bits; }
std::int16_t VQCDisplayObject::TestStateFlags(std::uint32_t bits) { return (m_StateFlags & bits) != 0 ? 1 : 0; }
std::uint32_t VQCDisplayObject::GetFlags() { return m_Flags; }
void VQCDisplayObject::SetFlags(std::uint32_t bits) { m_Flags |= bits; }
void VQCDisplayObject::ClearFlags(std::uint32_t bits) { m_Flags &= ~bits; }
std::int16_t VQCDisplayObject::TestFlags(std::uint32_t bits) { return (m_Flags & bits) != 0 ? 1 : 0; }
std::int16_t VQCDisplayObject::OnKey(VQCKeyMessage&) { return 1; }
VQCDisplayObject* VQCDisplayObject::GainFocus() { return nullptr; }
VQCDisplayObject* VQCDisplayObject::LoseFocus() { return nullptr; }
std::int16_t VQCDisplayObject::Notify(std::int32_t, std::int32_t, std::int32_t, std::int32_t) { return 0; }

void VQCDisplayObject::AddEventBinding(VQCEventBinding* binding) {
    if (binding == nullptr) return;
    VQCEventBindingList& bindings = GetBindings();
    for (VQCEventBinding* b = bindings.First(); b != nullptr;) {
        // Fetched before the removal, because the walk could not go on from an item that has left
        // the list.
        VQCEventBinding* next = bindings.Next(b);
        if (b->GetEventType() == binding->GetEventType()) bindings.RemoveItem(b);
        b = next;
    }
    // The object takes over the binding: it ends up in the list or is deleted here, so the caller
    // must not delete it. Earlier bindings of the same event type are already gone by now, which
    // leaves one per type.
    if (bindings.Add(binding) == 0) delete binding;
}

std::int16_t VQCDisplayObject::SetText(const VQCStringBase&, std::int16_t) { return 0; }
const VQCStringBase* VQCDisplayObject::GetText() { return nullptr; }
const VQCRect* VQCDisplayObject::GetAnchorRect() { return nullptr; }
void VQCDisplayObject::SetTransparent() { m_Transparent = 1; }
void VQCDisplayObject::ClearTransparent() { m_Transparent = 0; }

const VQCStringObj& VQCDisplayObject::GetDefaultName() {
    static const VQCStringObj* const name = new VQCStringObj();  // kept until the program ends
    return *name;
}

std::int16_t VQCDisplayObject::OnGroupPoint(const VQCPoint&) { return 1; }
std::int16_t VQCDisplayObject::IsGroupActive() { return 0; }
void VQCDisplayObject::SetGroupState(std::int16_t) {}

// --- non-virtual operations -----------------------------------------------------------------

std::int16_t VQCDisplayObject::Init(VQCGraphic* owner, VQCTypeId type) {
    m_Owner = owner;
    m_Type = type;
    return 1;
}

void VQCDisplayObject::KeepOriginalRect() {
    // Makes the present rectangle the starting point for MoveBy, which ignores the object until
    // this flag is set.
    m_Flags |= kObjFixedPosition;
    m_HomeRect = m_Rect;
}

std::int16_t VQCDisplayObject::IsCaptured() {
    return m_Owner != nullptr && m_Owner->GetCapturedObject() == this ? 1 : 0;
}

bool VQCDisplayObject::FitsOwner(const VQCRect& rect) {
    if (m_Owner == nullptr) return true;
    const VQCRect& area = m_Owner->GetRect();
    // Coordinates count from the owner's top left corner, so only the owner's size matters. An
    // edge equal to the size still fits: in an owner 640 wide, right may be 640 but not 641. Left
    // and top are not tested here; SetIntProperty refuses negative values before it calls.
    return rect.right <= area.GetWidth() && rect.bottom <= area.GetHeight();
}

void VQCDisplayObject::RedrawInOwner(const VQCRect& rect) {
    if (m_Owner != nullptr) m_Owner->Redraw(nullptr, &rect, 1);
}

// --- pictures -------------------------------------------------------------------------------

VQCStringObj VQCDisplayObject::GetLocalizedFileName(const char* name, std::int16_t absolute) {
    // An absolute name is returned as given, without folder or extension.
    if (absolute != 0) return VQCStringObj(name);
    VQCStringObj path = DataPath();
    VQCPageDefinition* definition = m_Owner != nullptr ? m_Owner->GetPageDefinition() : nullptr;
    // Page-specific pictures get the definition's name between data path and file name, joined as
    // it stands with no separator added here.
    if (m_Owner != nullptr && m_Owner->IsPageSpecific() != 0 && definition != nullptr)
        path += definition->GetName();
    else
        path += "\\";
    path += name;
    return path;
}

VQCStringObj VQCDisplayObject::FindImageFile(const char* name, std::int16_t absolute, std::int16_t* found,
                                             std::int16_t pngFirst) {
    const VQCStringObj base = GetLocalizedFileName(name, absolute);
    const char* first = pngFirst != 0 ? g_PngExtension.GetText() : g_DibExtension.GetText();
    const char* second = pngFirst != 0 ? g_DibExtension.GetText() : g_PngExtension.GetText();
    VQCStringObj path = base;
    path += first;
    if (found != nullptr) *found = 1;
    if (VQFileExists(path.GetText()) != 0) return path;
    VQCStringObj other = base;
    other += second;
    if (VQFileExists(other.GetText()) != 0) return other;
    if (found != nullptr) *found = 0;
    // With neither file present, the path with the preferred extension is returned, so a caller
    // can still name it in a message. Callers must look at found, not at the path, to learn
    // whether a file exists.
    return path;
}

VQCDib VQCDisplayObject::LoadImageFile(const char* name, std::int16_t absolute, std::int16_t report) {
    std::int16_t found = 0;
    const VQCStringObj path = FindImageFile(name, absolute, &found, 0);
    VQCDib dib;
    // When nothing was found, loading is tried only if errors are to be reported; a silent call
    // returns a null picture at once.
    if (found != 0 || report != 0) dib = LoadPicture(path.GetText(), 1);
    if (dib.IsNull() && report != 0) ErrorBoxOK(kMsgBitmapNoMemory, path.GetText(), VQGetAvailableMemoryKB());
    return dib;
}

VQCDib VQCDisplayObject::LoadBitmap(const char* name) {
    if (name == nullptr || *name == '\0') return VQCDib();
    // The first character picks the source: '@' takes the rest of the name as a resource. '~'
    // looks in the sprite data, PNG extension first, when munged sprites are in use. A '~' name
    // not found there goes on to the file search below with the '~' still in it.
    if (name[0] == '@') return VQCDib::LoadResource(name + 1);
    if (name[0] == '~' && GetMungedSprites() != 0) {
        const VQCStringObj base = GetLocalizedFileName(name + 1, 0);
        for (const VQCConstString* extension : {&g_PngExtension, &g_DibExtension}) {
            VQCStringObj member = base;
            member += *extension;
            VQCDib dib = LoadImageFromData(member.GetText());
            if (!dib.IsNull()) return dib;
        }
    }
    return LoadImageFile(name, 0, 1);
}

std::int16_t VQCDisplayObject::DrawImage(VQCPort* surface, const VQCRect* rect, const VQCDib& bitmap,
                                         std::int16_t flag) {
    if (bitmap.IsNull()) return 0;
    const VQCRect place = rect != nullptr ? *rect : m_Rect;
    // The part of the bitmap to draw starts as far in as the requested rectangle lies inside the
    // object. With the object at left 100 and a rectangle at left 120, drawing starts at bitmap
    // column 20. Without a rectangle the start is 0, 0.
    const VQCPoint source(place.left - m_Rect.left, place.top - m_Rect.top);
    return DrawBitmap(surface, bitmap, place, source, flag);
}

std::int16_t VQCDisplayObject::IsTransparentAt(const VQCDib& bitmap, const VQCPoint& point) {
    const std::uint8_t* bits = bitmap.GetBitsPointer();
    // Without pixel data the point counts as opaque, whereas a point outside the picture counts as
    // transparent further down.
    if (bits == nullptr) return 0;
    VQCEngine* engine = VQGetEngine();
    VQCTemplateStore* store = engine != nullptr ? engine->GetTemplateStore() : nullptr;
    const std::int32_t key = store != nullptr ? store->GetTransparentIndex() : 255;
    // One less than the point's distance from the corner, as the title's pictures expect.
    const std::int32_t x = point.x - m_Rect.left - 1;
    const std::int32_t y = point.y - m_Rect.top - 1;
    const std::int32_t width = bitmap.Width();
    const std::int32_t height = bitmap.Height();
    if (x < 0 || y < 0 || x >= width || y >= height) return 1;
    // Rows are padded to a multiple of four bytes, at one byte per pixel: a width of 10 gives (10
    // + 3) & ~3 = 12.
    const std::int32_t stride = (width + 3) & ~3;
    // A bottom-up picture stores its lowest line first, so in a height of 50 the top line, y = 0,
    // is row 49.
    const std::int32_t row = bitmap.IsTopDown() != 0 ? y : height - 1 - y;
    return bits[static_cast<std::size_t>(row) * static_cast<std::size_t>(stride) + static_cast<std::size_t>(x)] == key
               ? 1
               : 0;
}

// --- the list -------------------------------------------------------------------------------

std::int16_t VQCDisplayObjectList::InsertByZOrder(VQCDisplayObject* object) {
    if (object == nullptr) return 0;
    std::int32_t z = 0;
    object->GetIntProperty(kPropZOrder, &z);
    for (VQCDisplayObject* o = First(); o != nullptr; o = Next(o)) {
        std::int32_t other = 0;
        if (o->GetIntProperty(kPropZOrder, &other) != kPropertyOk) other = 0;
        // Strictly greater, so an object goes behind those of equal z-order already in the list.
        // With 1, 3, 3 in the list, a new 2 goes before the first 3, and a new 3 is appended.
        if (other > z) return InsertItemBefore(o, object);
    }
    return AddItem(object);
}

std::int32_t VQRectProperty(const VQCRect& rect, std::int32_t id) {
    switch (id) {
    case kPropLeft: return rect.left;
    case kPropTop: return rect.top;
    case kPropWidth: return rect.GetWidth();
    case kPropHeight: return rect.GetHeight();
    default: return 0;
    }
}

VQCRect VQRectWithProperty(const VQCRect& rect, std::int32_t id, std::int32_t value) {
    // Left and top move the rectangle and keep its size; width and height keep the top left corner
    // and shift the far edge. For a span of 10 to 30, left = 50 gives 50 to 70, and width = 40
    // gives 10 to 50.
    VQCRect moved = rect;
    switch (id) {
    case kPropLeft: moved.Set(value, rect.top, value + rect.GetWidth(), rect.bottom); break;
    case kPropTop: moved.Set(rect.left, value, rect.right, value + rect.GetHeight()); break;
    case kPropWidth: moved.right = static_cast<std::int16_t>(rect.left + value); break;
    case kPropHeight: moved.bottom = static_cast<std::int16_t>(rect.top + value); break;
    default: break;
    }
    return moved;
}

void DrawFrameRect(win::HDC dc, int left, int top, int right, int bottom) {
    if (dc == nullptr) return;
    // LineTo leaves out its end pixel, but the next line starts on it, so the four lines close the
    // frame. Right and bottom are therefore drawn on, not excluded as in a RECT. The pen is the
    // one selected in dc, and the current position ends at left, top.
    win::MoveToEx(dc, left, top, nullptr);
    win::LineTo(dc, right, top);
    win::LineTo(dc, right, bottom);
    win::LineTo(dc, left, bottom);
    win::LineTo(dc, left, top);
}
