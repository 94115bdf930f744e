// The base of the title context: the title's one sprite library, which clip rects reach
// through VQCEngine::GetTitleContext.
#pragma once

#include "engine/VQCTitleServices.h"
#include "sprites/VQCSpriteLibrary.h"

class VQCTitleContextBase : public VQCTitleServices {
public:
    VQCSpriteLibrary& GetSpriteLibrary() { return m_Library; }

private:
    VQCSpriteLibrary m_Library;
};

