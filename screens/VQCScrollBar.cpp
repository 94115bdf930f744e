/*
 * Adds sounds to a scroll bar's press and release. Load reads the two sound names, and the mouse
 * overrides let the base class act first, so a press or click it answers with 0 stays silent.
 */
#include "screens/VQCScrollBar.h"

#include <memory>

#include "engine/VQCActionQueue.h"
#include "engine/VQCTypeRegistry.h"
#include "engine/VQCWaveActions.h"
#include "foundation/VQCInStream.h"

std::int16_t VQCScrollBar::Load(VQCInStream& stream, VQCGraphic* owner, VQCTypeId type) {
    if (VQCScrollBarBase::Load(stream, owner, type) == 0) return 0;
    stream >> m_PressSound >> m_ReleaseSound;
    return stream.fail() ? 0 : 1;
}

void VQCScrollBar::PlaySound(const VQCString& name, bool stopMedia) {
    // The registry decides the action's class; if it yields nothing or no wave action, the method
    // returns before media is stopped.
    std::unique_ptr<VQCAction> action(VQCTypeRegistry::CreateAction(VQAct::PlayNavSound));
    auto* sound = dynamic_cast<VQCWaveAction*>(action.get());
    if (sound == nullptr) return;
    sound->PlayNamedSound(name, -1, -1, 1, 0, 1, this);
    // The stop comes before the post, and a release skips it.
    if (stopMedia) StopMedia(0, VQRes::ALL);
    sound->Post();
}

std::int16_t VQCScrollBar::OnMouseDown(const VQCPoint& point) {
    if (VQCScrollBarBase::OnMouseDown(point) == 0) return 0;
    if (m_PressSound.IsEmpty() == 0) PlaySound(m_PressSound, true);
    return 1;
}

std::int16_t VQCScrollBar::OnClick(const VQCPoint& point, std::int16_t flag) {
    if (VQCScrollBarBase::OnClick(point, flag) == 0) return 0;
    if (m_ReleaseSound.IsEmpty() == 0) PlaySound(m_ReleaseSound, false);
    return 1;
}
