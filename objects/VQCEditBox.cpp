#include "objects/VQCEditBox.h"

#include "engine/VQCCaret.h"
#include "engine/VQCEngine.h"

VQCEditBox::~VQCEditBox() {
    if (VQCEngine* engine = VQGetEngine())
        if (VQCCaret* caret = engine->GetCaret()) caret->ReleaseOwner(this);
}

void VQCEditBox::OnCaretLost() { m_CaretHolder = -1; }

void VQEditBoxCaretLost(VQCDisplayObject* owner) {
    if (auto* box = dynamic_cast<VQCEditBox*>(owner)) box->OnCaretLost();
}
