/*
 * Gives two kinds of page their window and position. A base page borrows the main window and only
 * realises its panels, while a child page makes a window of its own inside the page that was
 * active at Init. Init must therefore come before CreateWindow, which uses the window or owner
 * page stored there. The child's place is the sum of an optional anchor panel position and the
 * position kept in its definition.
 */
#include "engine/VQCBasePage.h"

#include "engine/VQCEngine.h"
#include "engine/VQCPageDefinition.h"
#include "engine/VQCTemplateStore.h"
#include "platform/core/Window.h"
#include "shell/VQCWindow.h"
#include "shell/VQCZoomBox.h"
#include "shell/VQWindowClasses.h"

// --- base page ------------------------------------------------------------------------------

VQCBasePage::~VQCBasePage() = default;

std::int16_t VQCBasePage::Init(VQCPageDefinition* definition) {
    TakeDefinition(definition);
    SetHwnd(VQGetMainWindow());
    if (VQCTemplate* t = definition != nullptr ? definition->GetTemplate() : nullptr)
        SetTemplateWords(t->m_PageWords[4], t->m_PageWords[5]);
    return 1;
}

// The position is zeroed because callers add it to this rectangle; anything left in it would shift
// the main window.
void VQCBasePage::GetInitialRect(const VQCSize&, VQCRect& out) {
    VQGetPageScreenRect(out);
    if (VQCPageDefinition* definition = GetPageDefinition()) definition->SetPosition(VQCPoint(0, 0));
}

// No window is created here: the main window was taken over in Init.
std::int16_t VQCBasePage::CreateWindow() {
    SetWindowFailed(0);
    return RealizePanels();
}

std::int16_t VQCBasePage::Refresh() { return RefreshAfterFirstPaint(); }

std::int16_t VQCBasePage::Open() { return OpenWithEvent(VQPg::BASE_PAGE); }

// --- child page -----------------------------------------------------------------------------

VQCChildPage::~VQCChildPage() {
    // The page's own window goes first, then the owner page becomes active again. The owner is a
    // plain pointer, so the engine confirms that it is still open before it is activated.
    DestroyOwnWindow();
    if (VQCEngine* engine = VQGetEngine())
        if (m_OwnerPage != nullptr && engine->IsPageOpen(m_OwnerPage) != 0) engine->SetActivePage(m_OwnerPage);
}

std::int16_t VQCChildPage::Init(VQCPageDefinition* definition) {
    TakeDefinition(definition);
    if (VQCTemplate* t = definition != nullptr ? definition->GetTemplate() : nullptr)
        SetTemplateWords(t->m_PageWords[4], 0);
    VQCEngine* engine = VQGetEngine();
    m_OwnerPage = engine != nullptr ? engine->GetActivePage() : nullptr;
    return 1;
}

// Leaves the size in `out` at zero and stores the caption-adjusted position in the definition. It
// starts from the template's values, so repeated calls do not add the caption twice.
void VQCChildPage::GetInitialRect(const VQCSize&, VQCRect& out) {
    VQCPoint origin;
    VQCPageDefinition* definition = GetPageDefinition();
    VQCTemplate* t = definition != nullptr ? definition->GetTemplate() : nullptr;
    VQCEngine* engine = VQGetEngine();
    if (t != nullptr && t->m_AnchorFlag != 0 && engine != nullptr && engine->GetTemplateStore() != nullptr) {
        if (const VQCPanelDef* anchor =
                engine->GetTemplateStore()->FindPanelDef(t->m_AnchorTemplateId, t->m_AnchorPanelId, 1))
            origin = anchor->m_Position;
    }
    if (t != nullptr && t->m_PositionFlag != 0) {
        const std::int32_t caption = m_OwnerPage != nullptr ? m_OwnerPage->GetCaptionHeight() : 0;
        definition->SetPosition(VQCPoint(t->m_Position.x, t->m_Position.y + caption));
    }
    out.Set(origin.x, origin.y, 0, 0);
}

std::int16_t VQCChildPage::CreateWindow() {
    SetWindowFailed(0);
    // Panels come first, so a panel that fails leaves no window behind.
    if (RealizePanels() == 0) return 0;
    VQCSize size;
    GetPageSize(size);
    VQCRect origin;
    GetInitialRect(size, origin);
    // Read after GetInitialRect, which may have just set it. With an anchor at (100, 50), a
    // template position of (10, 5) and a caption of 20, the window lands at (110, 75).
    const VQCPoint at = GetPageDefinition()->GetPosition();
    VQCWindowCreateParams params;
    params.m_Title = "";
    params.m_X = at.x + origin.left;
    params.m_Y = at.y + origin.top;
    params.m_Width = size.width;
    params.m_Height = size.height;
    params.m_Style = static_cast<std::int32_t>(win::WS_CHILD | win::WS_VISIBLE);
    params.m_Parent = m_OwnerPage != nullptr ? m_OwnerPage->GetHwnd() : VQGetMainWindow();
    SetHwnd(VQCreateWindowOfClass(kVQKestoClass, params));
    if (GetHwnd() == nullptr) SetWindowFailed(1);
    return GetHwnd() != nullptr ? 1 : 0;
}

std::int16_t VQCChildPage::Refresh() { return RefreshAfterFirstPaint(); }

std::int16_t VQCChildPage::Open() { return OpenWithEvent(VQPg::CHILD_PAGE); }
