/*
 * Connects keyword types with factory functions in the type registry, so that objects for those
 * keywords are made from this folder's classes. The factories return null instead of throwing when
 * memory runs out.
 */
#include "screens/VQScreensRegistration.h"

#include <new>

#include "engine/VQCTypeRegistry.h"
#include "screens/VQCHotspot.h"
#include "screens/VQCScrollBar.h"
#include "screens/VQCSetFirstGroupCollage.h"

namespace {

VQCDisplayObject* NewHotspot() { return new (std::nothrow) VQCHotspot; }
VQCDisplayObject* NewScrollBar() { return new (std::nothrow) VQCScrollBar; }
VQCDisplayObject* NewSetFirstGroupCollage() { return new (std::nothrow) VQCSetFirstGroupCollage; }

}  // namespace

void VQRegisterScreenClasses() {
    // One class serves three keywords; VQCHotspot tells them apart at run time through GetTypeId.
    for (VQCTypeId type : {VQObj::Hotspot, VQObj::NoCloseHotspot, VQObj::NavBarHotspot})
        VQCTypeRegistry::SetDisplayObjectClass(type, NewHotspot);
    VQCTypeRegistry::SetDisplayObjectClass(VQObj::ScrollBar, NewScrollBar);
    VQCTypeRegistry::SetDisplayObjectClass(VQObj::SetFirstGroupCollage, NewSetFirstGroupCollage);
}
