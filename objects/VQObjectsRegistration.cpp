#include "objects/VQObjectsRegistration.h"

#include <new>

#include "engine/VQCCaret.h"
#include "engine/VQCTransparentPanel.h"
#include "engine/VQCTypeRegistry.h"
#include "objects/VQCBitmap.h"
#include "objects/VQCButton.h"
#include "objects/VQCEditBox.h"
#include "objects/VQCParaText.h"

namespace {

VQCDisplayObject* NewBitmap() { return new (std::nothrow) VQCBitmap; }
VQCDisplayObject* NewParaText() { return new (std::nothrow) VQCParaText; }
VQCDisplayObject* NewButton() { return new (std::nothrow) VQCButton; }

VQCDib PictureOf(VQCDisplayObject* object) {
    auto* bitmap = dynamic_cast<VQCBitmap*>(object);
    return bitmap != nullptr ? bitmap->GetBitmap() : VQCDib();
}

}  // namespace

void VQRegisterObjectClasses() {
    VQCTypeRegistry::SetDisplayObjectClass(VQObj::Bitmap, NewBitmap);
    VQCTypeRegistry::SetDisplayObjectClass(VQObj::ParaText, NewParaText);
    VQCTypeRegistry::SetDisplayObjectClass(VQObj::Button, NewButton);
    VQSetObjectPictureQuery(PictureOf);
    VQSetCaretLostHandler(VQEditBoxCaretLost);
}
