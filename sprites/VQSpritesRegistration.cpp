/*
 * Ties five type ids to functions that make the matching action, display object or panel, so that
 * the type registry can create them by id. It must run before the first of these ids is looked up.
 */
#include "sprites/VQSpritesRegistration.h"

#include <new>

#include "engine/VQCTypeId.h"
#include "engine/VQCTypeRegistry.h"
#include "sprites/VQCClipRect.h"
#include "sprites/VQCCommandAction.h"
#include "sprites/VQCSprite.h"
#include "sprites/VQCSpritePanel.h"
#include "sprites/VQCTransSpritePanel.h"

void VQRegisterSpriteClasses() {
    // The lambda names the base class as its return type, and with nothrow it returns null when
    // memory runs out.
    VQCTypeRegistry::SetActionClass(VQAct::Command, []() -> VQCAction* { return new (std::nothrow) VQCCommandAction; });
    VQCTypeRegistry::SetDisplayObjectClass(VQObj::Sprite,
                                           []() -> VQCDisplayObject* { return new (std::nothrow) VQCSprite; });
    VQCTypeRegistry::SetDisplayObjectClass(VQObj::ClipRect,
                                           []() -> VQCDisplayObject* { return new (std::nothrow) VQCClipRect; });
    VQCTypeRegistry::SetPanelClass(VQPnl::SpritePanel, []() -> VQCPanel* { return new (std::nothrow) VQCSpritePanel; });
    VQCTypeRegistry::SetPanelClass(VQPnl::TransSpritePanel,
                                   []() -> VQCPanel* { return new (std::nothrow) VQCTransSpritePanel; });
}
