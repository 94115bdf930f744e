/*
 * Runs one panel of a page: it builds the panel from its definition and a stream, draws its
 * display objects over a plain background and hands mouse and key input to them. m_Rect lies in
 * the page below its caption, while object rectangles and drawing use content coordinates, which
 * m_ScrollPos shifts against m_Rect. The object list is kept in Z order, so drawing walks it
 * forwards and hit testing walks it backwards. Loading clears the page pointer, so SetPage has to
 * follow it before anything can be drawn. Captured, rollover and focus objects are plain pointers
 * to objects the list owns, and must be cleared when such an object goes.
 */
#include "engine/VQCGraphic.h"

#include <memory>
#include <new>

#include "engine/VQCActionQueue.h"
#include "engine/VQCEngine.h"
#include "engine/VQCPage.h"
#include "engine/VQCPageDefinition.h"
#include "engine/VQCTemplateStore.h"
#include "engine/VQCTypeRegistry.h"
#include "foundation/VQCErrors.h"
#include "foundation/VQCInStream.h"
#include "foundation/VQMessageIds.h"
#include "graphics/VQCOffscreenPort.h"
#include "graphics/VQCPort.h"
#include "graphics/VQCSavedState.h"
#include "platform/core/Window.h"
#include "platform/gdi/Cursor.h"
#include "platform/gdi/Gdi.h"
#include "shell/VQSettings.h"

namespace {

// The smallest object record: type, ids, flags, cursor, visible, Z order, transparent, an
// empty binding count and the scope flag, without a rectangle.
constexpr std::uint32_t kMinObjectBytes = 32;
// The least size of one binding, handed to ReadCount: two of the six bytes are the 16-bit event
// type, the rest belongs to the action list record.
constexpr std::uint32_t kMinBindingBytes = 6;

// Relies on the slide codes being consecutive, with down first and left last; a code inserted
// between them would be treated as a slide too.
bool IsSlide(std::int32_t code) { return code >= kTransitionSlideDown && code <= kTransitionSlideLeft; }

// Place of the old picture in the double slate. For a 100 by 40 area sliding up, the slate is 100
// by 80 with the old picture at (0, 40) and the new one at (0, 0).
VQCPoint OutgoingOffset(std::int32_t code, const VQCRect& r) {
    if (code == kTransitionSlideUp) return VQCPoint(0, r.GetHeight());
    if (code == kTransitionSlideLeft) return VQCPoint(r.GetWidth(), 0);
    return VQCPoint(0, 0);
}

// Puts logical point `at` of the slate at device point `device`.
void PlaceSlate(VQCOffscreenPort& slate, const VQCPoint& at, const VQCPoint& device) {
    // The reset comes first because one slate is placed several times and offsets would otherwise
    // add up. With `at` (30, 20) and `device` (0, 40) the origin moves by (30, -20), which puts
    // the point at 30 - 30 = 0 and 20 + 20 = 40.
    slate.ResetOrigin();
    slate.OffsetOrigin(at.x - device.x, at.y - device.y);
}

// Hides the caret over a panel while it draws and shows it again on every way out.
class CaretHidden {
public:
    // A null engine turns both the hiding and the showing off; a null `rect` stands for no
    // particular part of the window.
    CaretHidden(VQCEngine* engine, win::HWND window, const VQCRect* rect) : m_Engine(engine) {
        if (m_Engine != nullptr) m_Engine->HideCaret(window, rect);
    }
    ~CaretHidden() {
        if (m_Engine != nullptr) m_Engine->ShowCaret();
    }
    // A copy would show the caret a second time for a single hide.
    CaretHidden(const CaretHidden&) = delete;
    CaretHidden& operator=(const CaretHidden&) = delete;

private:
    VQCEngine* m_Engine;
};

}  // namespace

// The counterpart of OutgoingOffset: for each slide code exactly one of the two moves its picture
// to the second half, so old and new never overlap in the slate.
VQCPoint SlideNewPictureOffset(std::int32_t code, const VQCRect& r) {
    if (code == kTransitionSlideDown) return VQCPoint(0, r.GetHeight());
    if (code == kTransitionSlideRight) return VQCPoint(r.GetWidth(), 0);
    return VQCPoint(0, 0);
}

VQCGraphic::VQCGraphic() = default;

VQCGraphic::~VQCGraphic() {
    // The objects go first, while this panel is whole; none reaches back into it.
    for (VQCDisplayObject* o = m_Objects.First(); o != nullptr; o = m_Objects.Next(o)) o->ForgetOwner();
    // Cleared before the objects are deleted, so that no pointer to a deleted object is left while
    // the list empties.
    m_Captured = m_Rollover = m_FocusObject = nullptr;
    m_Objects.RemoveAll();
    if (m_Page != nullptr) m_Page->ForgetPanel(this);
}

// --- event-object slots ---------------------------------------------------------------------

VQCStringObj VQCGraphic::GetFileName() {
    return m_Definition != nullptr ? m_Definition->GetFileName() : VQCStringObj();
}

win::HDC VQCGraphic::GetDC() {
    if (m_Page == nullptr) return nullptr;
    win::HDC dc = m_Page->GetDC();
    if (dc == nullptr) return nullptr;
    // The clip has to be set before the origin moves, because m_Rect is in page coordinates. With
    // left 100 and scroll 30 the origin then moves by -70, and content x 30 appears at page x 100.
    win::IntersectClipRect(dc, m_Rect.left, m_Rect.top, m_Rect.right, m_Rect.bottom);
    win::OffsetWindowOrgEx(dc, m_ScrollPos.x - m_Rect.left, m_ScrollPos.y - m_Rect.top, nullptr);
    return dc;
}

// The context came from the page, so it goes back the same way.
std::int16_t VQCGraphic::ReleaseDC(win::HDC dc) { return m_Page != nullptr ? m_Page->ReleaseDC(dc) : 0; }

VQCPort* VQCGraphic::CreateSurface() {
    if (m_Page == nullptr) return nullptr;
    VQCPort* surface = m_Page->CreateSurface();
    // The same shift as in GetDC, but without a clip: whoever draws on this surface has to limit
    // the drawing, as Redraw does with SetClipRect.
    if (surface != nullptr) surface->OffsetOrigin(m_ScrollPos.x - m_Rect.left, m_ScrollPos.y - m_Rect.top);
    return surface;
}

// The page takes back the surfaces made through it; without a page the surface is simply deleted
// here, so the caller must not use it afterwards in either case.
std::int16_t VQCGraphic::DeleteSurface(VQCPort* surface) {
    if (m_Page != nullptr) return m_Page->DeleteSurface(surface);
    delete surface;
    return 1;
}

// --- properties -----------------------------------------------------------------------------

std::int16_t VQCGraphic::GetIntProperty(std::int32_t id, std::int32_t* out) {
    if ((id < kPropLeft || id > kPropHeight) && id != kPropScrollWidth && id != kPropScrollHeight)
        return VQCEventObject::GetIntProperty(id, out);
    if (out == nullptr) return kPropertyBadValue;
    // The two scroll ids answer the scroll position, not the size of the content.
    if (id == kPropScrollWidth)
        *out = m_ScrollPos.x;
    else if (id == kPropScrollHeight)
        *out = m_ScrollPos.y;
    else
        *out = VQRectProperty(m_Rect, id);
    return kPropertyOk;
}

bool VQCGraphic::FitsBound(const VQCRect& rect) const {
    // The area that holds the panel: its page's size from the template, else the page window.
    if (m_Page == nullptr) return true;
    VQCSize area;
    if (m_Definition != nullptr)
        if (VQCTemplate* t = m_Definition->GetTemplate()) area = t->m_Size;
    // Only a size that is zero in both directions falls back to the window; a template with one
    // zero side is used as it stands.
    if (area.width == 0 && area.height == 0) {
        win::RECT client{};
        // Without a window or a client size there is no limit to test against, so the rectangle is
        // accepted.
        if (m_Page->GetHwnd() == nullptr || !win::GetClientRect(m_Page->GetHwnd(), &client)) return true;
        // The caption is taken off because m_Rect is counted from below it.
        area = VQCSize(client.right, client.bottom - m_Page->GetCaptionHeight());
    }
    // Edges may touch the limit: in an area 640 wide, a right edge of 640 fits and 641 does not.
    // Left and top are not tested here.
    return rect.right <= area.width && rect.bottom <= area.height;
}

std::int16_t VQCGraphic::SetIntProperty(std::int32_t id, std::int32_t value) {
    if (id == kPropScrollWidth || id == kPropScrollHeight) {
        const VQCPoint old = m_ScrollPos;
        if (id == kPropScrollWidth)
            m_ScrollPos.x = static_cast<std::int16_t>(value);
        else
            m_ScrollPos.y = static_cast<std::int16_t>(value);
        // Scrolling leaves m_Rect alone and only shifts the content within it, so nothing outside
        // needs repainting, and an unchanged position draws nothing.
        if (m_ScrollPos != old) Redraw(nullptr, nullptr, 1);
        return kPropertyOk;
    }
    if (id < kPropLeft || id > kPropHeight) return VQCEventObject::SetIntProperty(id, value);
    if (value < 0) return kPropertyOutside;
    // An unchanged value succeeds before the bound is tested, so setting a panel's present
    // position never fails for lack of room.
    if (value == VQRectProperty(m_Rect, id)) return kPropertyOk;
    const VQCRect moved = VQRectWithProperty(m_Rect, id, value);
    if (!FitsBound(moved)) return kPropertyOutside;
    // The old place is kept for the invalidation below, while m_Rect must already hold the new one
    // when Redraw works out its surface and clip.
    const VQCRect old = m_Rect;
    m_Rect = moved;
    // The panel draws its new place (in its own content coordinates); what it uncovers is the
    // page's to repaint.
    if (m_Page != nullptr && m_Page->GetHwnd() != nullptr) {
        // Moved down by the caption into client coordinates: a panel at top 10 under a caption of
        // 20 is invalidated from y 30.
        win::RECT uncovered{old.left, old.top + m_Page->GetCaptionHeight(), old.right,
                            old.bottom + m_Page->GetCaptionHeight()};
        win::InvalidateRect(m_Page->GetHwnd(), &uncovered, win::FALSE);
    }
    Redraw(nullptr, nullptr, 1);
    return kPropertyOk;
}

std::int16_t VQCGraphic::GetBoolProperty(std::int32_t id, std::int16_t* out) {
    if (id != kPropPageCloseIfClicked) return VQCEventObject::GetBoolProperty(id, out);
    if (out == nullptr) return kPropertyBadValue;
    *out = m_CloseIfClicked;
    return kPropertyOk;
}

std::int16_t VQCGraphic::SetBoolProperty(std::int32_t id, std::int16_t value) {
    if (id != kPropPageCloseIfClicked) return VQCEventObject::SetBoolProperty(id, value);
    // Only exactly 1 switches it on; other non-zero values, such as 2 or -1, switch it off.
    m_CloseIfClicked = value == 1 ? 1 : 0;
    return kPropertyOk;
}

std::int16_t VQCGraphic::GetStringProperty(std::int32_t id, VQCStringObj* out) {
    if (const std::int16_t kind = CheckPropertyType(id, kPropertyString); kind != kPropertyOk) return kind;
    if (id != kPropName) return VQCEventObject::GetStringProperty(id, out);
    if (out == nullptr) return kPropertyBadValue;
    *out = "m_Name";
    return kPropertyOk;
}

std::int16_t VQCGraphic::SetStringProperty(std::int32_t id, const VQCStringBase& value) {
    if (const std::int16_t kind = CheckPropertyType(id, kPropertyString); kind != kPropertyOk) return kind;
    if (id != kPropName) return VQCEventObject::SetStringProperty(id, value);
    // The name can be read but not set, so every value is refused.
    return kPropertyReadOnly;
}

std::int16_t VQCGraphic::DescribeProperty(std::int32_t id, std::int32_t* nameId) {
    std::int16_t kind = kPropertyNone;
    if ((id >= kPropLeft && id <= kPropHeight) || id == kPropScrollWidth || id == kPropScrollHeight)
        kind = kPropertyInt;
    else if (id == kPropPageCloseIfClicked)
        kind = kPropertyBool;
    else if (id == kPropName)
        kind = kPropertyString;
    // Ids that are not the panel's own are described by the base, which then also sets the name
    // id.
    if (kind == kPropertyNone) return VQCEventObject::DescribeProperty(id, nameId);
    if (nameId != nullptr) *nameId = kPropertyNameBase + id;
    return kind;
}

// --- building -------------------------------------------------------------------------------

std::int16_t VQCGraphic::TakeDefinition(std::int32_t panelId, VQCPageDefinition* definition) {
    m_PanelId = panelId;
    m_Definition = definition;
    // The panel belongs to no page until SetPage is called; until then it gets no device context
    // and no surface.
    m_Page = nullptr;
    m_Captured = nullptr;
    m_ScrollPos = VQCPoint();
    m_Extent = VQCSize();
    // Arms the transition, which Redraw runs once and then disarms.
    m_FirstRedraw = 1;
    VQCEngine* engine = VQGetEngine();
    VQCTemplateStore* store = engine != nullptr ? engine->GetTemplateStore() : nullptr;
    const VQCPanelDef* def =
        store != nullptr && definition != nullptr ? store->FindPanelDef(definition->GetTemplateId(), panelId, 1) : nullptr;
    // When the engine, the store or the panel definition is missing, type, rectangle and colour
    // keep their former values and the result is still 1.
    if (def != nullptr) {
        m_PanelType = def->m_PanelType;
        // The definition holds position and size, the rectangle holds edges: position (10, 20)
        // with size 300 by 200 becomes 10, 20, 310, 220.
        m_Rect.Set(def->m_Position.x, def->m_Position.y, def->m_Position.x + def->m_Size.width,
                   def->m_Position.y + def->m_Size.height);
        m_PageSpecific = def->m_DataFlag == 0 ? 1 : 0;
        m_Colour = def->m_Colour;
        // One zero side is enough to make Realize replace both sides by the extent of the content.
        m_GrowsToContent = def->m_Size.width == 0 || def->m_Size.height == 0 ? 1 : 0;
    }
    return 1;
}

// Sets the panel up from its definition alone, reading no objects, bindings or scope.
std::int16_t VQCGraphic::InitFromTemplate(std::int32_t panelId, VQCPageDefinition* definition) {
    return TakeDefinition(panelId, definition);
}

void VQCGraphic::GrowExtent(const VQCRect& rect) {
    // The extent is measured from the content origin and only grows here: right edges of 120 and
    // then 90 leave the width at 120.
    if (rect.right > m_Extent.width) m_Extent.width = rect.right;
    if (rect.bottom > m_Extent.height) m_Extent.height = rect.bottom;
}

std::int16_t VQCGraphic::Load(VQCInStream& stream, VQCPageDefinition* definition) {
    // The record holds the panel id, the counted objects, the counted bindings and the scope
    // block, in that order. A failure returns 0 and leaves what was already added in the panel.
    std::int32_t panelId = 0;
    stream >> panelId;
    if (stream.fail()) return 0;
    TakeDefinition(panelId, definition);
    std::uint32_t count = 0;
    if (!stream.ReadCount(count, kMinObjectBytes)) return 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::int16_t type = 0;
        ReadObjectType(stream, type);
        if (stream.fail()) return 0;
        VQCDisplayObject* object = CreateObject(VQCTypeId(type));
        if (object == nullptr) return 0;
        // The list owns the object only once InsertByZOrder has succeeded, so a failure in any of
        // these three tests has to delete it here.
        if (object->Load(stream, this, VQCTypeId(type)) == 0 || stream.fail() || m_Objects.InsertByZOrder(object) == 0) {
            delete object;
            return 0;
        }
        GrowExtent(object->GetObjectRect());
    }
    if (!stream.ReadCount(count, kMinBindingBytes)) return 0;
    for (std::uint32_t i = 0; i < count; ++i)
        if (VQLoadEventBinding(stream, this, GetBindings()) == 0) return 0;
    return LoadScope(stream);
}

std::int16_t VQCGraphic::Realize() {
    std::int16_t result = 1;
    for (VQCDisplayObject* o = m_Objects.First(); o != nullptr; o = m_Objects.Next(o)) {
        // The first failure stops the walk, but the panel is still sized below from the extent
        // reached so far.
        if (o->Realize() == 0) {
            result = 0;
            break;
        }
        // Measured again after Realize, so that a size an object takes on there counts as well.
        GrowExtent(o->GetObjectRect());
    }
    if (m_GrowsToContent != 0) {
        // Both edges are replaced even if only one side was zero: a panel defined as 300 by 0
        // whose content reaches 120 by 80 becomes 120 by 80.
        m_Rect.right = static_cast<std::int16_t>(m_Rect.left + m_Extent.width);
        m_Rect.bottom = static_cast<std::int16_t>(m_Rect.top + m_Extent.height);
    }
    return result;
}

std::int16_t VQCGraphic::Unrealize() {
    for (VQCDisplayObject* o = m_Objects.First(); o != nullptr; o = m_Objects.Next(o)) o->Unrealize();
    return 1;
}

VQCDisplayObject* VQCGraphic::CreateObject(VQCTypeId type) {
    VQCDisplayObject* object = VQCTypeRegistry::CreateDisplayObject(type);
    if (object == nullptr) OhNoItsAnError(kMsgNoObjectClass, static_cast<int>(type.GetValue()));
    return object;
}

void VQCGraphic::SetPage(VQCPage* page) {
    m_Page = page;
    // The definition follows the page, and a null page clears both; a definition meant to differ
    // has to be set afterwards.
    m_Definition = page != nullptr ? page->GetPageDefinition() : nullptr;
}

// Hands back the former definition so that a caller can restore it.
VQCPageDefinition* VQCGraphic::SetPageDefinition(VQCPageDefinition* definition) {
    VQCPageDefinition* previous = m_Definition;
    m_Definition = definition;
    return previous;
}

// --- child pages ----------------------------------------------------------------------------

std::int16_t VQCGraphic::CloseChildPages(std::int16_t* closed, std::int16_t all) {
    std::int16_t fewer = 0;
    if (m_Page != nullptr) {
        VQCEngine* engine = VQGetEngine();
        // Whether anything closed is judged by the number of open pages: 3 before and 2 after
        // gives 1. Without an engine `closed` is 0 even if pages did close.
        const std::int32_t before = engine != nullptr ? engine->GetOpenPageCount() : 0;
        m_Page->CloseChildPages(all);
        fewer = engine != nullptr && engine->GetOpenPageCount() < before ? 1 : 0;
    }
    if (closed != nullptr) *closed = fewer;
    return 1;
}

std::int16_t VQCGraphic::UpdateChildFlag() {
    // Overwrites whatever SetBoolProperty stored in the same flag.
    m_CloseIfClicked = m_Page != nullptr && m_Page->HasTransientChildPage() != 0 ? 1 : 0;
    return 1;
}

std::int16_t VQCGraphic::ClickActivates() { return 1; }

// --- drawing --------------------------------------------------------------------------------

VQCRect VQCGraphic::GetContentRect() const {
    // The visible part of the content: scroll 30 and a panel 200 wide give 30 to 230.
    return VQCRect(m_ScrollPos.x, m_ScrollPos.y, m_ScrollPos.x + m_Rect.GetWidth(), m_ScrollPos.y + m_Rect.GetHeight());
}

VQCPoint VQCGraphic::ClientToContent(const VQCPoint& client) const {
    const std::int32_t caption = m_Page != nullptr ? m_Page->GetCaptionHeight() : 0;
    // With client y 75, scroll 100, panel top 40 and caption 20 the content y is 75 + 100 - 40 -
    // 20 = 115.
    return VQCPoint(client.x + m_ScrollPos.x - m_Rect.left, client.y + m_ScrollPos.y - m_Rect.top - caption);
}

std::int16_t VQCGraphic::DrawContent(VQCPort* target, const VQCRect& r, std::int16_t flag) {
    // The order gives the layering: background first, objects by rising Z order, the overlay above
    // them all. Objects outside `r` are skipped, the others get only the part that overlaps it.
    DrawBackground(target, r, flag);
    for (VQCDisplayObject* o = m_Objects.First(); o != nullptr; o = m_Objects.Next(o)) {
        VQCRect part = o->GetObjectRect();
        part.IntersectWith(r);
        if (part.IsEmpty() == 0) o->Draw(target, part);
    }
    DrawOverlay(target, r);
    return 1;
}

std::int16_t VQCGraphic::Redraw(VQCPort* surface, const VQCRect* rect, std::int16_t flag) {
    // A non-zero `flag` asks for drawing through an off-screen slate; forced screen painting
    // overrides it.
    if (GetForceScreenPaint() != 0) flag = 0;
    VQCEngine* engine = VQGetEngine();
    // The caret's part of the window: the given rectangle in the page window's coordinates.
    VQCRect inWindow;
    if (rect != nullptr && m_Page != nullptr) {
        inWindow = *rect;
        inWindow.Offset(m_Rect.left - m_ScrollPos.x, m_Rect.top - m_ScrollPos.y + m_Page->GetCaptionHeight());
    }
    // It needs a name to live until the function returns; a temporary would show the caret again
    // at once. Declared before the surface and palette guards, it is also the last of them to end.
    const CaretHidden caret(m_Page != nullptr ? engine : nullptr, m_Page != nullptr ? m_Page->GetHwnd() : nullptr,
                            rect != nullptr ? &inWindow : nullptr);
    VQCRect r = rect != nullptr ? *rect : GetContentRect();
    r.IntersectWith(GetContentRect());
    if (r.IsEmpty() != 0) return 1;

    // Surfaces, palettes and the slate are put back or deleted on every way out.
    auto dropSurface = [this](VQCPort* p) { DeleteSurface(p); };
    // Holds only a surface created here; one passed in by the caller is never deleted.
    std::unique_ptr<VQCPort, decltype(dropSurface)> own(nullptr, dropSurface);
    if (surface == nullptr) {
        own.reset(CreateSurface());
        if (!own) return 1;
        surface = own.get();
    }
    // The guard for this palette is declared after `own`, so it ends first and puts the palette
    // back while the surface still exists.
    const win::HPALETTE previous = surface->SelectPalette(VQGetPalette(), 0);
    struct PaletteBack {
        VQCPort* port;
        win::HPALETTE palette;
        ~PaletteBack() {
            if (palette != nullptr) port->SelectPalette(palette, 0);
        }
    } paletteBack{surface, previous};

    // The dissolve image stands in for the whole content, so no object is drawn and the
    // first-redraw flag stays armed.
    if (m_DissolveWord == 1 && m_DissolveImage != nullptr) {
        surface->CopyFrom(m_DissolveImage, &r, &r, 0);
        return 1;
    }

    std::int32_t code = m_Transition;
    // A slide needs an old picture to push out; without one it becomes a plain copy, while other
    // effects keep their code.
    if (m_Outgoing != nullptr)
        m_Outgoing->SetPageDefinition(m_Definition);
    else if (IsSlide(code))
        code = kTransitionNone;
    const bool transitions = engine != nullptr && engine->GetNoTransitions() == 0 && m_FirstRedraw != 0;
    const bool slide = flag != 0 && transitions && IsSlide(code);

    std::unique_ptr<VQCOffscreenPort> slate;
    if (flag != 0) {
        bool doubled = slide;
        if (doubled) {
            const bool tall = code == kTransitionSlideDown || code == kTransitionSlideUp;
            // Room for both pictures side by side or one above the other: an area of 100 by 40
            // needs 100 by 80 for up and down, 200 by 40 for left and right.
            slate.reset(new (std::nothrow) VQCOffscreenPort(tall ? r.GetWidth() : 2 * r.GetWidth(),
                                                            tall ? 2 * r.GetHeight() : r.GetHeight()));
            if (!slate || slate->HasBitmap() == 0) {
                ErrorBoxOK(kMsgSlateBox, "Cannot Create Slate!");
                slate.reset();
                doubled = false;
            }
        }
        // Reached without a slate either because no slide is due or because the double one failed;
        // the single slate then still gives a drawing without flicker.
        if (!slate) slate.reset(new (std::nothrow) VQCOffscreenPort(r.GetWidth(), r.GetHeight()));
        if (!slate || slate->HasBitmap() == 0 || slate->GetHDC() == nullptr) {
            // With no usable slate the content is drawn straight onto the surface below, without a
            // transition.
            flag = 0;
            slate.reset();
        } else {
            slate->SelectPalette(VQGetPalette(), 0);
            if (doubled) {
                if (m_Outgoing != nullptr) {
                    // The old panel draws into its own half with flag 0, so it paints directly
                    // instead of building another slate. The origin is then moved for the new
                    // picture, which DrawContent adds later.
                    PlaceSlate(*slate, r.GetTopLeft(), OutgoingOffset(code, r));
                    m_Outgoing->Redraw(slate.get(), &r, 0);
                }
                PlaceSlate(*slate, r.GetTopLeft(), SlideNewPictureOffset(code, r));
            } else {
                // A slide without its double slate is a plain copy; other effects keep their code.
                if (IsSlide(code)) code = kTransitionNone;
                PlaceSlate(*slate, r.GetTopLeft(), VQCPoint(0, 0));
            }
        }
    }

    if (flag != 0) {
        DrawContent(slate.get(), r, flag);
        // Puts the top left of `r` back at the slate's corner, whichever half was drawn last,
        // before the transition reads from it.
        PlaceSlate(*slate, r.GetTopLeft(), VQCPoint(0, 0));
        RunTransition(surface, r, slate.get(), m_FirstRedraw != 0 ? code : kTransitionNone, 0);
        // Cleared only on this path, so a first redraw that had to go straight to the surface
        // leaves the transition for a later one.
        m_FirstRedraw = 0;
    } else {
        // Puts the surface's state back at the end of the block. Only a surface created here is
        // clipped; one from the caller keeps the clip it came with.
        VQCSavedState clip(*surface);
        if (own) surface->SetClipRect(r);
        DrawContent(surface, r, flag);
    }
    return 1;
}

std::int16_t VQCGraphic::DrawBackground(VQCPort* surface, const VQCRect& rect, std::int16_t) {
    if (surface == nullptr || surface->GetHDC() == nullptr) return 0;
    win::HBRUSH brush = win::CreateSolidBrush(m_Colour.GetPaletteRGB());
    if (brush == nullptr) return 0;
    win::RECT device{};
    // FillRect gets the raw device context, so the rectangle is first mapped through the surface's
    // own transform, which carries the scroll and slate offsets.
    surface->GetState().m_LogicalToDevice.MapRect(rect).ToRECT(device);
    win::FillRect(surface->GetHDC(), &device, brush);
    win::DeleteObject(brush);
    return 1;
}

std::int16_t VQCGraphic::DrawHook() { return 1; }
std::int16_t VQCGraphic::DrawOverlay(VQCPort*, const VQCRect&) { return 1; }

std::int16_t VQCGraphic::ScrollSurface(VQCPort* surface, int dx, int dy, const VQCRect& rect, VQCRect* uncovered) {
    return surface != nullptr ? surface->Scroll(dx, dy, rect, uncovered) : 0;
}

std::int16_t VQCGraphic::PaintPagesBelow(VQCPort* surface, const VQCRect& rect) {
    VQCEngine* engine = VQGetEngine();
    if (surface == nullptr || engine == nullptr || m_Page == nullptr || m_Page->GetHwnd() == nullptr) return 1;
    // Copied, because the loop sets new bounds for each page and the old ones are put back after
    // it.
    const VQCRect logical = surface->GetState().m_LogicalRect;
    const VQCRect device = surface->GetState().m_DeviceRect;
    // Content to page to screen coordinates.
    const int dx = m_Rect.left - m_ScrollPos.x;
    const int dy = m_Rect.top - m_ScrollPos.y + m_Page->GetCaptionHeight();
    VQCRect onScreen = rect;
    onScreen.Offset(dx, dy);
    onScreen.ClientToScreen(m_Page->GetHwnd());
    VQCRect logicalOnScreen = logical;
    logicalOnScreen.Offset(dx, dy);
    logicalOnScreen.ClientToScreen(m_Page->GetHwnd());
    VQCPageList& pages = engine->GetOpenPages();
    // Stops at this panel's own page, so only the pages before it in the list are painted, each
    // over the ones before.
    for (VQCPage* p = pages.First(); p != nullptr && p != m_Page; p = pages.Next(p)) {
        if (p->GetHwnd() == nullptr) continue;
        VQCRect part = onScreen;
        part.ScreenToClient(p->GetHwnd());
        VQCRect bounds = logicalOnScreen;
        bounds.ScreenToClient(p->GetHwnd());
        // The logical bounds move with the painted part while the device bounds stay, so each page
        // lands on the same pixels. Screen x 150 is 50 in a page whose client area starts at 100,
        // and 30 in one starting at 120.
        surface->SetBounds(device, bounds);
        p->PaintInto(surface, part, 0);
    }
    surface->SetBounds(device, logical);
    return 1;
}

// --- mouse and keys -------------------------------------------------------------------------

VQCDisplayObject* VQCGraphic::ObjectAt(const VQCPoint& contentPoint) {
    // Starts from the highest Z order, so of overlapping objects the topmost one that is hit
    // answers.
    for (VQCDisplayObject* o = m_Objects.Last(); o != nullptr; o = m_Objects.Prev(o))
        if (IsObjectTypeDisabled(o->GetTypeId()) == 0 && o->HitTest(contentPoint) != 0) return o;
    return nullptr;
}

void VQCGraphic::CaptureObject(VQCDisplayObject* object) {
    m_Captured = object;
    if (m_Page != nullptr) m_Page->SetCapture(this);
}

// Only drops the pointers; the object is neither deleted nor taken out of the list.
void VQCGraphic::ForgetObject(const VQCDisplayObject* object) {
    if (m_Captured == object) m_Captured = nullptr;
    if (m_Rollover == object) m_Rollover = nullptr;
    if (m_FocusObject == object) m_FocusObject = nullptr;
}

std::int16_t VQCGraphic::OnMouseDown(const VQCPoint& point) {
    const VQCPoint content = ClientToContent(point);
    VQCDisplayObject* object = ObjectAt(content);
    // While a transient child page is open, a press on a collage counts as a miss and is answered
    // with 0.
    if (object != nullptr && object->GetTypeId() == VQObj::Collage && m_Page != nullptr &&
        m_Page->HasTransientChildPage() != 0)
        object = nullptr;
    if (object == nullptr) return 0;
    // Captured before its handler runs; objects with kObjOwnCapture are left to arrange the
    // capture themselves.
    if (object->TestFlags(kObjOwnCapture) == 0) CaptureObject(object);
    object->OnMouseDown(content);
    return 1;
}

std::int16_t VQCGraphic::OnMouseUp(const VQCPoint& point) {
    const VQCPoint content = ClientToContent(point);
    // Such an object gets the click wherever the button is released, and its capture is left in
    // place.
    if (m_Captured != nullptr && m_Captured->TestFlags(kObjOwnCapture) != 0) return m_Captured->OnClick(content, 0);
    if (m_Captured != nullptr) {
        m_Captured = nullptr;
        if (VQCEngine* engine = VQGetEngine()) engine->ReleaseCapture();
    }
    // The click goes to the object under the release point, which need not be the one that was
    // pressed.
    if (m_Objects.IsEmpty() == 0)
        if (VQCDisplayObject* object = ObjectAt(content)) object->OnClick(content, 0);
    return 1;
}

std::int16_t VQCGraphic::OnDoubleClick(const VQCPoint& point) {
    const VQCPoint content = ClientToContent(point);
    if (VQCDisplayObject* object = ObjectAt(content)) object->OnDoubleClick(content);
    return 1;
}

std::int16_t VQCGraphic::OnMouseMove(const VQCPoint& point) {
    const VQCPoint content = ClientToContent(point);
    // During a capture no roll-on or roll-off is raised; the captured object only sets the cursor.
    if (m_Captured != nullptr) {
        m_Captured->SetObjectCursor(content);
        return 1;
    }
    VQCDisplayObject* object = ObjectAt(content);
    if (object == nullptr) {
        if (VQCEngine* engine = VQGetEngine()) engine->SetCursor(g_ArrowCursorName.GetText());
        return 1;
    }
    // Moves within one object raise nothing; on a change the old object is rolled off before the
    // new one is recorded and rolled on.
    if (object != m_Rollover) {
        if (m_Rollover != nullptr) m_Rollover->OnRollOff();
        m_Rollover = object;
        object->OnRollOn();
    }
    object->SetObjectCursor(content);
    return 1;
}

std::int16_t VQCGraphic::Open() { return OpenObjects(); }

std::int16_t VQCGraphic::OnKey(VQCKeyMessage& key) {
    // The focus object comes first, then the captured one; only when there is neither is the key
    // offered to every object.
    if (m_FocusObject != nullptr)
        m_FocusObject->OnKey(key);
    else if (m_Captured != nullptr)
        m_Captured->OnKey(key);
    else
        for (VQCDisplayObject* o = m_Objects.First(); o != nullptr; o = m_Objects.Next(o)) o->OnKey(key);
    return 1;
}

std::int16_t VQCGraphic::OnRollOn() { return 1; }

std::int16_t VQCGraphic::OnRollOff() {
    if (m_Rollover != nullptr) {
        VQCDisplayObject* object = m_Rollover;
        // Cleared before the call, so the handler already finds the panel without a rollover
        // object.
        m_Rollover = nullptr;
        object->OnRollOff();
    }
    return 1;
}

std::int16_t VQCGraphic::CanScroll() { return 0; }

// --- objects --------------------------------------------------------------------------------

VQCDisplayObject* VQCGraphic::FindObject(std::int32_t id) {
    // -1 is never looked up, even if an object carries it as its id. Of several objects with the
    // same id, the lowest in Z order is returned.
    if (id == -1) return nullptr;
    for (VQCDisplayObject* o = m_Objects.First(); o != nullptr; o = m_Objects.Next(o))
        if (o->GetId() == id) return o;
    return nullptr;
}

VQCDisplayObject* VQCGraphic::FindObjectByLink(std::int32_t linkId) {
    for (VQCDisplayObject* o = m_Objects.First(); o != nullptr; o = m_Objects.Next(o))
        if (o->GetLinkId() == linkId) return o;
    return nullptr;
}

std::int16_t VQCGraphic::OpenObjects() {
    for (VQCDisplayObject* o = m_Objects.First(); o != nullptr; o = m_Objects.Next(o)) {
        if (IsObjectTypeDisabled(o->GetTypeId()) != 0) continue;
        // The first refusal ends the walk: objects before it stay opened, those after it are not
        // asked.
        if (o->OnOpen() == 0) return 0;
    }
    return 1;
}

void VQCGraphic::MoveObjects() {
    // Each call hands over the whole scroll position, not the change since the last call.
    for (VQCDisplayObject* o = m_Objects.First(); o != nullptr; o = m_Objects.Next(o)) o->MoveBy(m_ScrollPos);
}

void VQCGraphic::ResortObject(VQCDisplayObject* object) {
    const std::int16_t owning = m_Objects.GetDeleteItems();
    // Deletion is switched off so that RemoveItem only unlinks the object, which is needed again
    // below; the list's former setting is then restored.
    m_Objects.SetDeleteItems(0);
    const std::int16_t removed = m_Objects.RemoveItem(object);
    m_Objects.SetDeleteItems(owning);
    // After a failed insertion nothing owns the object any more, so it is deleted. An object that
    // was not in the list is left untouched.
    if (removed != 0 && m_Objects.InsertByZOrder(object) == 0) delete object;
}

VQCPoint VQCGraphic::GetCursorPos() {
    win::POINT pt{};
    win::GetCursorPos(&pt);
    if (win::HWND under = win::WindowFromPoint(pt)) win::ScreenToClient(under, &pt);
    return ClientToContent(VQCPoint(pt.x, pt.y));
}
