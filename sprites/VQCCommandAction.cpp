/*
 * Runs a script procedure as an action, either at once through Execute or later through Post,
 * which hands the engine's queue a separate copy. The copy carries the body, the base fields and
 * the listeners.
 */
#include "sprites/VQCCommandAction.h"

#include <memory>
#include <new>

#include "engine/VQCEngine.h"
#include "engine/VQCTypeId.h"
#include "sprites/VQScriptObjects.h"

VQCCommandAction::VQCCommandAction() { SetType(VQAct::Command); }

void VQCCommandAction::CopyFrom(const VQCAction& source) {
    CopyBaseFields(source);
    // A source of another action class gives its base fields only, and the body stays as it was.
    if (const auto* command = dynamic_cast<const VQCCommandAction*>(&source)) m_Body.CopyFrom(command->m_Body);
}

std::int16_t VQCCommandAction::Load(VQCInStream& stream, VQCEventObject* owner) {
    SetOwner(owner);
    return m_Body.Load(stream, owner);
}

std::int16_t VQCCommandAction::Execute() {
    VQCEventObject* owner = GetOwner();
    if (owner == nullptr) return 0;
    if (m_Body.Run(owner) == 0) return 0;
    // Sprite panels redraw here what the script changed on their sprites.
    VQScriptRedrawSpritePanels();
    return 1;
}

std::int16_t VQCCommandAction::Post() {
    std::unique_ptr<VQCCommandAction> copy(new (std::nothrow) VQCCommandAction);
    if (!copy) return 0;
    copy->CopyFrom(*this);
    copy->CopyListeners(*this);
    copy->SetOwnedByQueue(1);
    VQCEngine* engine = VQGetEngine();
    if (engine == nullptr || engine->QueueAction(copy.get()) == 0) return 0;
    // Ownership passes to the queue only once it has accepted the copy; on the failure returns
    // above, the copy is deleted here.
    copy.release();
    engine->ScheduleActions();
    return 1;
}

std::int16_t VQCCommandAction::Describe(VQCString& text) {
    text += "not yet possible";
    return 0;
}

std::int16_t VQCCommandAction::SetFromText(const VQCStringBase&) { return 5; }
