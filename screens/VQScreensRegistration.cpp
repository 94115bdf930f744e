#include "screens/VQScreensRegistration.h"

#include <new>

#include "engine/VQCTypeRegistry.h"
#include "screens/VQCHotspot.h"
#include "screens/VQCScrollBar.h"

namespace {

VQCDisplayObject* NewHotspot() { return new (std::nothrow) VQCHotspot; }
VQCDisplayObject* NewScrollBar() { return new (std::nothrow) VQCScrollBar; }

}  // namespace

void VQRegisterScreenClasses() {
    for (VQCTypeId type : {VQObj::Hotspot, VQObj::NoCloseHotspot, VQObj::NavBarHotspot})
        VQCTypeRegistry::SetDisplayObjectClass(type, NewHotspot);
    VQCTypeRegistry::SetDisplayObjectClass(VQObj::ScrollBar, NewScrollBar);
}
