/*
 * Runs page closing and program quitting as actions, either at once through Execute or later
 * through Post, which hands a newly created action of the same type to QueueFreshCopy. Closing
 * looks the page up by its reference, detaches it from its definition's panels, the popup list and
 * its parent, picks the next active page, and closes the page last, because each earlier step
 * still uses the page pointer.
 */
#include "engine/VQCClosePageAction.h"

#include "engine/VQCEngine.h"
#include "engine/VQCPage.h"
#include "engine/VQCPageDefinition.h"
#include "engine/VQCPanel.h"
#include "foundation/VQCInStream.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Window.h"

void VQCClosePageAction::CopyFrom(const VQCAction& source) {
    VQCAction::CopyFrom(source);
    if (const auto* other = dynamic_cast<const VQCClosePageAction*>(&source)) {
        m_PageRef = other->m_PageRef;
        m_Value = other->m_Value;
    }
}

std::int16_t VQCClosePageAction::Load(VQCInStream& stream, VQCEventObject* owner) {
    SetOwner(owner);
    stream >> m_PageRef;
    return stream.fail() ? 0 : 1;
}

std::int16_t VQCClosePageAction::Post() {
    auto* copy = dynamic_cast<VQCClosePageAction*>(CreateAction(GetType()));
    if (copy == nullptr) return 0;
    copy->Set(m_PageRef);
    return QueueFreshCopy(copy);
}

std::int16_t VQCClosePageAction::Execute() {
    VQCEngine* engine = VQGetEngine();
    if (engine == nullptr) return 0;
    VQCPage* page = engine->FindOpenPage(m_PageRef);
    if (page == nullptr) return 0;
    if (page == engine->GetFirstOpenPage()) return 1;
    if (VQCPageDefinition* definition = page->GetPageDefinition()) definition->GetPanels().RemoveAll();
    VQCPage* parent = page->GetParentPage();
    page->ClearPersistent();
    engine->GetPopupPages().Remove(page);
    if (parent != nullptr) parent->RemoveChildPage(page);
    // A page without a parent, or recorded as its own parent, hands over to the first open page.
    // This is set before ClosePage so that the page being closed is not left as the active one.
    engine->SetActivePage(parent != nullptr && parent != page ? parent : engine->GetFirstOpenPage());
    engine->GetOpenPages().ClosePage(page);
    return 1;
}

std::int16_t VQCClosePageAction::Describe(VQCString& text) {
    text = "m_PageName";
    return 0;
}

std::int16_t VQCClosePageAction::SetFromText(const VQCStringBase&) { return 5; }

std::int16_t VQCQuitAction::Execute() {
    if (win::HWND window = VQGetMainWindow()) win::PostMessageA(window, win::WM_CLOSE, 0, 0);
    return 1;
}

std::int16_t VQCQuitAction::Post() { return QueueFreshCopy(CreateAction(GetType())); }
