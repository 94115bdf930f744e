/*
 * Handles a panel's mouse release, opening and teardown, and the list that holds panels. A release
 * closes child pages before it may click the captured object, so one click does not both dismiss a
 * page and press something beneath it. Teardown marks the panel closing first, a mark the picture
 * actions test before they redraw a panel.
 */
#include "engine/VQCPanel.h"

#include "engine/VQCActionQueue.h"
#include "engine/VQCEngine.h"
#include "engine/VQCPage.h"

VQCPanel::~VQCPanel() {
    SetClosing();
    std::int16_t closed = 0;
    CloseChildPages(&closed, 1);
    VQCEngine* engine = VQGetEngine();
    VQCPage* focus = engine != nullptr ? engine->GetFocusPage() : nullptr;
    // The focus page is fetched after the child pages close and checked with IsPageOpen before it
    // is used.
    if (focus != nullptr && engine->IsPageOpen(focus) != 0 && focus->GetHwnd() != nullptr) focus->PaintCaption();
}

std::int16_t VQCPanel::OnMouseUp(const VQCPoint& point) {
    const VQCPoint content = ClientToContent(point);
    // The answer is kept here instead of returned early, so that EndBusy at the end matches
    // BeginBusy.
    std::int16_t result = 1;
    VQCEngine* engine = VQGetEngine();
    if (engine != nullptr) engine->BeginBusy();
    if (VQCDisplayObject* captured = GetCapturedObject()) {
        ClearCapturedObject();
        if (engine != nullptr) engine->ReleaseCapture();
        if (GetPageCloseIfClicked() != 0) StopMedia(0, VQRes::ALL);
        std::int16_t closed = 0;
        // A nonzero `closed` uses up the release. Otherwise an object with kObjOwnCapture is
        // clicked wherever the button comes up.
        if (CloseChildPages(&closed, 0) == 0) {
            result = 0;
        } else if (closed == 0) {
            // A release over the object clicks it; elsewhere it only stops the media.
            if (captured->TestFlags(kObjOwnCapture) != 0 || captured->HitTest(content) != 0)
                captured->OnClick(content, 0);
            else
                StopMedia(0, VQRes::ALL);
        }
    } else {
        std::int16_t closed = 0;
        if (CloseChildPages(&closed, 0) == 0) result = 0;
    }
    if (engine != nullptr) {
        VQCPage* focus = engine->GetFocusPage();
        if (focus != nullptr && engine->IsPageOpen(focus) != 0) focus->PaintCaption();
        engine->EndBusy();
    }
    return result;
}

std::int16_t VQCPanel::Open() {
    FireEvent(VQEvt::on_open, VQPnl::Display.GetValue());
    return OpenObjects();
}

std::int16_t VQCPanelList::Remove(VQCPanel* panel) {
    if (panel == nullptr) return 0;
    // Only an owning list prepares the panel, because RemoveItem then deletes it; a panel that
    // lives on keeps its capture.
    if (GetDeleteItems() != 0) {
        panel->SetClosing();
        if (panel->GetCapturedObject() != nullptr)
            if (VQCEngine* engine = VQGetEngine()) engine->ReleaseCapture();
    }
    return RemoveItem(panel);
}

void VQCPanelList::RemoveAll() {
    while (VQCPanel* panel = First()) Remove(panel);
}

VQCPanel* VQCPanelList::FindPanel(std::int32_t panelId) {
    for (VQCPanel* p = First(); p != nullptr; p = Next(p))
        if (p->GetPanelId() == panelId) return p;
    return nullptr;
}
