// The display object of the keyword "EditBox", the owner of the caret. So far only what the
// caret needs of it: whether the box holds the caret, and letting the caret go when it dies.
#pragma once

#include <cstdint>

#include "engine/VQCDisplayObject.h"

class VQCEditBox : public VQCDisplayObject {
public:
    ~VQCEditBox() override;

    // The caret went to another box.
    virtual void OnCaretLost();

    // -1 while the box does not hold the caret.
    std::int32_t m_CaretHolder = -1;
};

// What the caret calls on the box that had it before another one took it.
void VQEditBoxCaretLost(VQCDisplayObject* owner);
