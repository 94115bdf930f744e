/*
 * Decides point by point whether the panel is there at all. A release is mapped from client to
 * content coordinates and tested against the child objects, then goes either to the base sprite
 * panel or through PassClickThrough to the page underneath.
 */
#include "sprites/VQCTransSpritePanel.h"

#include "engine/VQCEngine.h"
#include "engine/VQCPage.h"
#include "engine/VQCTransparentPanel.h"
#include "engine/VQCTypeId.h"

VQCTransSpritePanel::~VQCTransSpritePanel() { FireEvent(VQEvt::on_panelclose, VQPnl::Display.GetValue()); }

std::int16_t VQCTransSpritePanel::Open() {
    VQShowSeeThrough(this);
    return VQCSpritePanel::Open();
}

std::int16_t VQCTransSpritePanel::DrawBackground(VQCPort* surface, const VQCRect& rect, std::int16_t flag) {
    if (m_SeeThrough == 0) return VQCSpritePanel::DrawBackground(surface, rect, flag);
    PaintPagesBelow(surface, rect);
    return 1;
}

std::int16_t VQCTransSpritePanel::OnMouseUp(const VQCPoint& point) {
    if (IsSeeThroughAt(ClientToContent(point)) != 0) return PassClickThrough(point);
    return VQCSpritePanel::OnMouseUp(point);
}

std::int16_t VQCTransSpritePanel::IsSeeThroughAt(const VQCPoint& content) {
    VQCDisplayObjectList& objects = GetChildren();
    VQCDisplayObject* first = objects.First();
    if (first == nullptr) return 1;
    // This loop starts after the first object, which blocks only as a Bitmap that is opaque at the
    // point.
    for (VQCDisplayObject* o = objects.Next(first); o != nullptr; o = objects.Next(o))
        if (o->HitTest(content) != 0 && o->GetVisible() != 0) return 0;
    for (VQCDisplayObject* o = first; o != nullptr; o = objects.Next(o))
        if (o->GetTypeId() == VQObj::Bitmap && o->IsTransparentAt(VQGetObjectPicture(o), content) == 0) return 0;
    return 1;
}

std::int16_t VQCTransSpritePanel::PassClickThrough(const VQCPoint& point) {
    if (VQCDisplayObject* captured = GetCapturedObject()) {
        // An object with its own capture still gets the click; otherwise the capture is dropped
        // before the page below sees the release.
        if (captured->TestFlags(kObjOwnCapture) != 0) return captured->OnClick(ClientToContent(point), 0);
        ClearCapturedObject();
        if (VQCEngine* engine = VQGetEngine()) engine->ReleaseCapture();
    }
    VQCPage* page = GetPage();
    VQCPage* below = VQFindPageBelow(page, point);
    if (below == nullptr) return 0;
    // The page below expects the point in its own coordinates.
    below->OnMouseUp(page->MapPointTo(point, below));
    return 1;
}
