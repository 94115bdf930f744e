/*
 * Delivers a stored number to one display object and passes back that object's answer. The target
 * is looked up afresh at each execution, so the actions hold ids rather than pointers and a target
 * that is not there simply yields 1. One action searches by link id, near its owner or else
 * through the open pages; the other two share FindTarget and differ in which message method they
 * call and in when they run.
 */
#include "engine/VQCSendMessageActions.h"

#include "engine/VQCDisplayObject.h"
#include "engine/VQCEngine.h"
#include "engine/VQCGraphic.h"
#include "engine/VQCPage.h"
#include "engine/VQCPageDefinition.h"
#include "engine/VQCPanel.h"
#include "foundation/VQCInStream.h"

void VQCSendMessageAction::CopyFrom(const VQCAction& source) {
    VQCAction::CopyFrom(source);
    // A source of another class passes on its base part only; link id and value then stay as they
    // were.
    if (const auto* other = dynamic_cast<const VQCSendMessageAction*>(&source)) Set(other->m_LinkId, other->m_Value);
}

std::int16_t VQCSendMessageAction::Load(VQCInStream& stream, VQCEventObject* owner) {
    SetOwner(owner);
    stream >> m_LinkId >> m_Value;
    return stream.fail() ? 0 : 1;
}

std::int16_t VQCSendMessageAction::Post() { return Execute(); }

std::int16_t VQCSendMessageAction::Execute() {
    if (VQCEventObject* owner = GetOwner()) {
        VQCEventObject* holder = owner->GetOwner();
        // The owner's own owner is searched if it has one, else the owner itself; if that object
        // is not a VQCGraphic, nothing is delivered.
        auto* panel = dynamic_cast<VQCGraphic*>(holder != nullptr ? holder : owner);
        if (panel == nullptr) return 1;
        VQCDisplayObjectList& objects = panel->GetChildren();
        // The first child with the link id takes the message. An action with an owner does not go
        // on to the open pages when no child matches.
        for (VQCDisplayObject* o = objects.First(); o != nullptr; o = objects.Next(o))
            if (o->GetLinkId() == m_LinkId) return o->OnMessage(&m_Value);
        return 1;
    }
    VQCEngine* engine = VQGetEngine();
    if (engine == nullptr) return 1;
    VQCPageList& pages = engine->GetOpenPages();
    for (VQCPage* p = pages.First(); p != nullptr; p = pages.Next(p)) {
        VQCPageDefinition* definition = p->GetPageDefinition();
        if (definition == nullptr) continue;
        VQCPanelList& panels = definition->GetPanels();
        // Pages and their panels are tried in list order, and the first match ends the search, so
        // a link id used on two open pages reaches only the earlier one.
        for (VQCPanel* q = panels.First(); q != nullptr; q = panels.Next(q))
            if (VQCDisplayObject* o = q->FindObjectByLink(m_LinkId)) return o->OnMessage(&m_Value);
    }
    return 1;
}

std::int16_t VQCSendMessageAction::Describe(VQCString& text) {
    text = "m_Objectname";
    return 0;
}

void VQCSendMessageIntAction::CopyFrom(const VQCAction& source) {
    VQCAction::CopyFrom(source);
    if (const auto* other = dynamic_cast<const VQCSendMessageIntAction*>(&source))
        Set(other->m_PageRef, other->m_PanelId, other->m_ObjectId, other->m_Value);
}

std::int16_t VQCSendMessageIntAction::Load(VQCInStream& stream, VQCEventObject* owner) {
    SetOwner(owner);
    // This is the record's order, not the order in which the fields are declared; changing it
    // would put the ids in the wrong fields.
    stream >> m_PageRef >> m_PanelId >> m_ObjectId >> m_Value;
    return stream.fail() ? 0 : 1;
}

void VQCSendMessageIntAction::Set(std::int32_t pageRef, std::int32_t panelId, std::int32_t objectId,
                                  std::int32_t value) {
    m_PageRef = pageRef;
    m_PanelId = panelId;
    m_ObjectId = objectId;
    m_Value = value;
}

VQCObject* VQCSendMessageIntAction::FindTarget() const {
    VQCEngine* engine = VQGetEngine();
    // Null is carried through each step, so a page that is not open and an unknown panel or object
    // id end alike, and both Execute methods then answer 1.
    VQCPage* page = engine != nullptr ? engine->FindOpenPage(m_PageRef) : nullptr;
    VQCPanel* panel = page != nullptr ? page->FindPanel(m_PanelId) : nullptr;
    return panel != nullptr ? panel->FindObject(m_ObjectId) : nullptr;
}

std::int16_t VQCSendMessageIntAction::Execute() {
    VQCObject* target = FindTarget();
    return target != nullptr ? target->OnMessageInt(m_Value) : 1;
}

std::int16_t VQCSendMessageExAction::Execute() {
    VQCObject* target = FindTarget();
    // The target gets the address of a local copy, so nothing written through it can change the
    // value for the next run.
    std::int32_t value = GetValue();
    return target != nullptr ? target->OnMessage(&value) : 1;
}

// The target has handled the value before Post returns, and its answer becomes the answer of Post.
std::int16_t VQCSendMessageExAction::Post() { return Execute(); }
