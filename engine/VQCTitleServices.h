// What the engine asks of the title context: the title's own object, made by start-up and
// owned by the engine.
#pragma once

#include <cstdint>

#include "foundation/VQCObject.h"

class VQCTitleServices : public VQCObject {
public:
    // Called by the engine's start after the caret exists and before the main window is made.
    virtual std::int16_t Initialise() { return 1; }
};
