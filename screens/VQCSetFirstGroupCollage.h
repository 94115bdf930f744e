// The title's group collage of the keyword "SetFirstGroupCollage": selects the first item of
// its collage when it opens.
#pragma once

#include <cstdint>

#include "objects/VQCGroupCollage.h"

class VQCSetFirstGroupCollage : public VQCGroupCollage {
public:
    std::int16_t OnOpen() override;
};
