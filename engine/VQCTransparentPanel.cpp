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

std::int16_t VQCTransparentPanel::Open() {
    if (VQCDisplayObject* first = GetChildren().First()) first->SetTransparent();
    const VQCRect whole = GetContentRect();
    Redraw(nullptr, &whole, 1);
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
        if (captured->TestFlags(kObjOwnCapture) != 0) return captured->OnClick(content, 0);
        ClearCapturedObject();
        engine->ReleaseCapture();
    }
    // The topmost page beneath whose area holds the point.
    const VQCPoint position = page->GetPagePosition();
    const VQCPoint where(point.x + position.x, point.y + position.y);
    VQCPage* below = nullptr;
    VQCPageList& pages = engine->GetOpenPages();
    for (VQCPage* p = pages.First(); p != nullptr && p != page; p = pages.Next(p)) {
        VQCSize size;
        p->GetPageSize(size);
        VQCRect area(0, 0, size.width, size.height);
        area.Offset(p->GetPagePosition());
        if (area.Contains(where) != 0) below = p;
    }
    if (below == nullptr) return 0;
    below->OnMouseUp(page->MapPointTo(point, below));
    return 1;
}
