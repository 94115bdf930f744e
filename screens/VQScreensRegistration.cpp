#include "screens/VQScreensRegistration.h"

#include <new>

#include "engine/VQCTypeRegistry.h"
#include "screens/VQCHotspot.h"

namespace {

VQCDisplayObject* NewHotspot() { return new (std::nothrow) VQCHotspot; }

}  // namespace

void VQRegisterScreenClasses() {
    for (VQCTypeId type : {VQObj::Hotspot, VQObj::NoCloseHotspot, VQObj::NavBarHotspot})
        VQCTypeRegistry::SetDisplayObjectClass(type, NewHotspot);
}
