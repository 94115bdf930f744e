// The title's context object: made by start-up, owned by the engine. So far it carries only
// what start-up needs; the title's user data and navigation fill it in.
#pragma once

#include "engine/VQCTitleServices.h"
#include "foundation/VQCLanguage.h"

class VQCTitleContext : public VQCTitleServices {
public:
    // Start-up has set the language up by now; the case maps and sort weights follow it.
    VQCTitleContext() { VQApplyLanguageTables(); }
    std::int16_t Initialise() override { return 1; }
};
