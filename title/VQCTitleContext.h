// The title's context object: made by start-up, owned by the engine. So far it carries only
// what start-up needs; the title's user data and navigation fill it in.
#pragma once

#include "engine/VQCTitleServices.h"

class VQCTitleContext : public VQCTitleServices {
public:
    VQCTitleContext() = default;
    std::int16_t Initialise() override { return 1; }
};
