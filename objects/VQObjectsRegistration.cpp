#include "objects/VQObjectsRegistration.h"

#include <new>

#include "engine/VQCTransparentPanel.h"
#include "engine/VQCTypeRegistry.h"
#include "objects/VQCBitmap.h"

namespace {

VQCDisplayObject* NewBitmap() { return new (std::nothrow) VQCBitmap; }

VQCDib PictureOf(VQCDisplayObject* object) {
    auto* bitmap = dynamic_cast<VQCBitmap*>(object);
    return bitmap != nullptr ? bitmap->GetBitmap() : VQCDib();
}

}  // namespace

void VQRegisterObjectClasses() {
    VQCTypeRegistry::SetDisplayObjectClass(VQObj::Bitmap, NewBitmap);
    VQSetObjectPictureQuery(PictureOf);
}
