/*
 * Carries a page reference and an open effect to the engine's OpenPage. Both values come from a
 * stream through Load or from a caller through Set; Post copies them into a new action of the same
 * type and queues it, while Execute uses them at once. The second class first makes the page below
 * the top one active and focused, then runs the same Execute.
 */
#include "engine/VQCOpenPageAction.h"

#include "engine/VQCEngine.h"
#include "engine/VQCPage.h"
#include "foundation/VQCErrors.h"
#include "foundation/VQCInStream.h"

void VQCOpenPageAction::CopyFrom(const VQCAction& source) {
    VQCAction::CopyFrom(source);
    if (const auto* other = dynamic_cast<const VQCOpenPageAction*>(&source)) {
        m_PageRef = other->m_PageRef;
        m_OpenEffect = other->m_OpenEffect;
    }
}

std::int16_t VQCOpenPageAction::Load(VQCInStream& stream, VQCEventObject*) {
    stream >> m_PageRef >> m_OpenEffect;
    return stream.fail() ? 0 : 1;
}

std::int16_t VQCOpenPageAction::Set(std::int32_t pageRef, std::int32_t openEffect) {
    m_PageRef = pageRef;
    m_OpenEffect = openEffect;
    return 1;
}

std::int16_t VQCOpenPageAction::Post() {
    // Nothing is queued when no action could be created.
    auto* copy = dynamic_cast<VQCOpenPageAction*>(CreateAction(GetType()));
    if (copy == nullptr) return 0;
    copy->Set(m_PageRef, m_OpenEffect);
    return QueueFreshCopy(copy);
}

std::int16_t VQCOpenPageAction::Execute() {
    VQCEngine* engine = VQGetEngine();
    if (engine == nullptr) return 1;
    engine->BeginBusy();
    // A refused open is not reported onwards: the error list is emptied and the answer is still 1.
    if (engine->OpenPage(m_PageRef, m_OpenEffect, 1) == 0) ClearErrorList();
    return 1;
}

std::int16_t VQCOpenPageAction::Describe(VQCString& text) {
    text = "m_PageName";
    text += ", ";
    text += GetOpenEffectName(m_OpenEffect);
    return 0;
}

std::int16_t VQCOpenPageAction::SetFromText(const VQCStringBase&) { return 5; }

std::int16_t VQCOpenAsChildOfPrevAction::Execute() {
    VQCEngine* engine = VQGetEngine();
    if (engine == nullptr) return 0;
    VQCPageList& pages = engine->GetOpenPages();
    VQCPage* top = pages.Last();
    VQCPage* below = top != nullptr ? pages.Prev(top) : nullptr;
    // At least two open pages are needed; otherwise the active page stays as it was.
    if (below == nullptr) return 0;
    engine->SetActivePage(below);
    engine->SetFocusPage(below);
    return VQCOpenPageAction::Execute();
}
