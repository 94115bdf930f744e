/*
 * Lets a panel show the pages beneath it and passes on mouse releases that land on transparent
 * parts of its first child's picture. The picture comes from a query function installed through
 * VQSetObjectPictureQuery, and an empty VQCDib stands in until one is set. OnMouseUp tests the
 * picture first, then settles any mouse capture, and only then looks for a page below.
 */
#include "engine/VQCTransparentPanel.h"

#include "engine/VQCEngine.h"
#include "engine/VQCPage.h"

namespace {
VQObjectPictureQuery g_PictureQuery = nullptr;
}  // namespace

void VQSetObjectPictureQuery(VQObjectPictureQuery query) { g_PictureQuery = query; }

VQCDib VQGetObjectPicture(VQCDisplayObject* object) {
    return object != nullptr && g_PictureQuery != nullptr ? g_PictureQuery(object) : VQCDib();
}

VQCPage* VQFindPageBelow(VQCPage* page, const VQCPoint& point) {
    VQCEngine* engine = VQGetEngine();
    if (engine == nullptr || page == nullptr) return nullptr;
    const VQCPoint position = page->GetPagePosition();
    // Both positions are added to compare pages in shared coordinates: point (10, 20) on a page at
    // (100, 50) becomes (110, 70).
    const VQCPoint where(point.x + position.x, point.y + position.y);
    VQCPage* below = nullptr;
    VQCPageList& pages = engine->GetOpenPages();
    // Stops at `page` itself and keeps overwriting `below`, so the result is the last matching
    // page ahead of it in the list.
    for (VQCPage* p = pages.First(); p != nullptr && p != page; p = pages.Next(p)) {
        VQCSize size;
        p->GetPageSize(size);
        VQCRect area(0, 0, size.width, size.height);
        area.Offset(p->GetPagePosition());
        if (area.Contains(where) != 0) below = p;
    }
    return below;
}

void VQShowSeeThrough(VQCGraphic* panel) {
    if (VQCDisplayObject* first = panel->GetChildren().First()) first->SetTransparent();
    const VQCRect whole = panel->GetContentRect();
    panel->Redraw(nullptr, &whole, 1);
}

std::int16_t VQCTransparentPanel::Open() {
    // The first child is made transparent before the base class opens the panel.
    VQShowSeeThrough(this);
    return VQCPanel::Open();
}

std::int16_t VQCTransparentPanel::DrawBackground(VQCPort* surface, const VQCRect& rect, std::int16_t flag) {
    if (flag != 0) PaintPagesBelow(surface, rect);
    return 1;
}

std::int16_t VQCTransparentPanel::OnMouseUp(const VQCPoint& point) {
    VQCDisplayObject* first = GetChildren().First();
    const VQCPoint content = ClientToContent(point);
    VQCEngine* engine = VQGetEngine();
    VQCPage* page = GetPage();
    if (first == nullptr || engine == nullptr || page == nullptr ||
        first->IsTransparentAt(VQGetObjectPicture(first), content) == 0)
        return VQCPanel::OnMouseUp(point);
    if (VQCDisplayObject* captured = GetCapturedObject()) {
        // An object that owns its capture takes the click itself, and nothing reaches the page
        // below.
        if (captured->TestFlags(kObjOwnCapture) != 0) return captured->OnClick(content, 0);
        ClearCapturedObject();
        engine->ReleaseCapture();
    }
    VQCPage* below = VQFindPageBelow(page, point);
    if (below == nullptr) return 0;
    // The point is converted to the lower page's coordinates, and that page's own result is not
    // returned.
    below->OnMouseUp(page->MapPointTo(point, below));
    return 1;
}
