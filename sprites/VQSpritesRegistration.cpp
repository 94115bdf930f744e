#include "sprites/VQSpritesRegistration.h"

#include <new>

#include "engine/VQCTypeId.h"
#include "engine/VQCTypeRegistry.h"
#include "sprites/VQCCommandAction.h"

void VQRegisterSpriteClasses() {
    VQCTypeRegistry::SetActionClass(VQAct::Command, []() -> VQCAction* { return new (std::nothrow) VQCCommandAction; });
}
