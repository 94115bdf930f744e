/*
 * Connects the object classes to the engine at start-up. Each object type is paired with a
 * function that makes an object of its class, and the picture query and the caret handler are
 * handed over as function pointers too, so that their callers need not know the classes behind
 * them. Objects of these types can be made through the registry once VQRegisterObjectClasses has
 * run.
 */
#include "objects/VQObjectsRegistration.h"

#include <new>

#include "engine/VQCCaret.h"
#include "engine/VQCTransparentPanel.h"
#include "engine/VQCTypeRegistry.h"
#include "objects/VQCAnimControl.h"
#include "objects/VQCAnimHotspot.h"
#include "objects/VQCBitmap.h"
#include "objects/VQCButton.h"
#include "objects/VQCCollage.h"
#include "objects/VQCCollageButton.h"
#include "objects/VQCEditBox.h"
#include "objects/VQCGroupCollage.h"
#include "objects/VQCLinearLayout.h"
#include "objects/VQCLocator.h"
#include "objects/VQCMovieControl.h"
#include "objects/VQCNonEditBox.h"
#include "objects/VQCParaText.h"
#include "objects/VQCStashedBitmap.h"
#include "objects/VQCTechHelp.h"
#include "objects/VQCWordBox.h"

namespace {

// The makers share one signature so that the registry can take any of them. The nothrow form of
// new gives null when the allocation fails, so a caller has to test the result; the object made
// belongs to the caller.
VQCDisplayObject* NewBitmap() { return new (std::nothrow) VQCBitmap; }
VQCDisplayObject* NewParaText() { return new (std::nothrow) VQCParaText; }
VQCDisplayObject* NewButton() { return new (std::nothrow) VQCButton; }
VQCDisplayObject* NewTechHelp() { return new (std::nothrow) VQCTechHelp; }
VQCDisplayObject* NewLocator() { return new (std::nothrow) VQCLocator; }
VQCDisplayObject* NewWordBox() { return new (std::nothrow) VQCWordBox; }
VQCDisplayObject* NewEditBox() { return new (std::nothrow) VQCEditBox; }
VQCDisplayObject* NewStashedBitmap() { return new (std::nothrow) VQCStashedBitmap; }
VQCDisplayObject* NewNonEditBox() { return new (std::nothrow) VQCNonEditBox; }
VQCDisplayObject* NewAnimHotspot() { return new (std::nothrow) VQCAnimHotspot; }
VQCDisplayObject* NewMovieControl() { return new (std::nothrow) VQCMovieControl; }
VQCDisplayObject* NewAnimControl() { return new (std::nothrow) VQCAnimControl; }
VQCDisplayObject* NewCollage() { return new (std::nothrow) VQCCollage; }
VQCDisplayObject* NewGroupCollage() { return new (std::nothrow) VQCGroupCollage; }
VQCDisplayObject* NewCollageButton() { return new (std::nothrow) VQCCollageButton; }

// Takes any display object, null included: what is not a VQCBitmap or derived from it gives a
// default VQCDib, which stands for no picture.
VQCDib PictureOf(VQCDisplayObject* object) {
    auto* bitmap = dynamic_cast<VQCBitmap*>(object);
    return bitmap != nullptr ? bitmap->GetBitmap() : VQCDib();
}

}  // namespace

void VQRegisterObjectClasses() {
    // Because the makers have the same type, a mismatched pair would still compile and would make
    // objects of the wrong class. A new class needs a maker above and a line here.
    VQCTypeRegistry::SetDisplayObjectClass(VQObj::Bitmap, NewBitmap);
    VQCTypeRegistry::SetDisplayObjectClass(VQObj::ParaText, NewParaText);
    VQCTypeRegistry::SetDisplayObjectClass(VQObj::Button, NewButton);
    VQCTypeRegistry::SetDisplayObjectClass(VQObj::TechHelp, NewTechHelp);
    VQCTypeRegistry::SetDisplayObjectClass(VQObj::Locator, NewLocator);
    VQCTypeRegistry::SetDisplayObjectClass(VQObj::WordBox, NewWordBox);
    VQCTypeRegistry::SetDisplayObjectClass(VQObj::EditBox, NewEditBox);
    VQCTypeRegistry::SetDisplayObjectClass(VQObj::StashedBitmap, NewStashedBitmap);
    VQCTypeRegistry::SetDisplayObjectClass(VQObj::NonEditBox, NewNonEditBox);
    VQCTypeRegistry::SetDisplayObjectClass(VQObj::AnimHotspot, NewAnimHotspot);
    VQCTypeRegistry::SetDisplayObjectClass(VQObj::MovieControl, NewMovieControl);
    VQCTypeRegistry::SetDisplayObjectClass(VQObj::AnimControl, NewAnimControl);
    VQCTypeRegistry::SetDisplayObjectClass(VQObj::Collage, NewCollage);
    VQCTypeRegistry::SetDisplayObjectClass(VQObj::GroupCollage, NewGroupCollage);
    VQCTypeRegistry::SetDisplayObjectClass(VQObj::CollageButton, NewCollageButton);
    VQLinkLinearLayout();
    // PictureOf is local to this source, so code elsewhere reaches it through this pointer.
    VQSetObjectPictureQuery(PictureOf);
    VQSetCaretLostHandler(VQEditBoxCaretLost);
}
