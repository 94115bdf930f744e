#include "objects/VQObjectsRegistration.h"

#include <new>

#include "engine/VQCCaret.h"
#include "engine/VQCTransparentPanel.h"
#include "engine/VQCTypeRegistry.h"
#include "objects/VQCBitmap.h"
#include "objects/VQCButton.h"
#include "objects/VQCEditBox.h"
#include "objects/VQCLocator.h"
#include "objects/VQCParaText.h"
#include "objects/VQCTechHelp.h"

namespace {

VQCDisplayObject* NewBitmap() { return new (std::nothrow) VQCBitmap; }
VQCDisplayObject* NewParaText() { return new (std::nothrow) VQCParaText; }
VQCDisplayObject* NewButton() { return new (std::nothrow) VQCButton; }
VQCDisplayObject* NewTechHelp() { return new (std::nothrow) VQCTechHelp; }
VQCDisplayObject* NewLocator() { return new (std::nothrow) VQCLocator; }

VQCDib PictureOf(VQCDisplayObject* object) {
    auto* bitmap = dynamic_cast<VQCBitmap*>(object);
    return bitmap != nullptr ? bitmap->GetBitmap() : VQCDib();
}

}  // namespace

void VQRegisterObjectClasses() {
    VQCTypeRegistry::SetDisplayObjectClass(VQObj::Bitmap, NewBitmap);
    VQCTypeRegistry::SetDisplayObjectClass(VQObj::ParaText, NewParaText);
    VQCTypeRegistry::SetDisplayObjectClass(VQObj::Button, NewButton);
    VQCTypeRegistry::SetDisplayObjectClass(VQObj::TechHelp, NewTechHelp);
    VQCTypeRegistry::SetDisplayObjectClass(VQObj::Locator, NewLocator);
    VQSetObjectPictureQuery(PictureOf);
    VQSetCaretLostHandler(VQEditBoxCaretLost);
}
