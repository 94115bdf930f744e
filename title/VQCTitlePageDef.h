// The page definition the engine makes for the title: so far the engine's own load; the
// title's extension record and places mode come with the title's navigation.
#pragma once

#include "engine/VQCPageDefinition.h"

class VQCTitlePageDef : public VQCPageDefinition {
public:
    std::int16_t Load(std::int32_t pageRef) override;
};
