// A named set of template sprites, looked up by object id, that clip rects take idle sprites
// from; the title context owns the title's one library (VQCTitleContextBase).
#pragma once

#include <cstdint>

#include "foundation/VQCBase.h"
#include "foundation/VQCPoint.h"
#include "foundation/VQCString.h"
#include "sprites/VQCSpriteList.h"

class VQCClipRect;
class VQCSprite;

class VQCSpriteLibrary : public VQCBase {
public:
    VQCSpriteLibrary() = default;
    ~VQCSpriteLibrary() override = default;

    // The first sprite with that object id; realized, with frame names relative to the
    // library's name, when a clip rect is given. Null when there is none or it cannot be realized.
    VQCSprite* GetSprite(std::int32_t id, VQCClipRect* clipRect);
    // Gives the sprite to the clip rect's panel and places it in the area by its placement
    // bits; 0 when the library has no such sprite.
    std::int16_t PlaceSprite(std::int32_t id, VQCClipRect* clipRect, const VQCPoint& offset);

    void SetName(const VQCStringBase& name) { m_Name = name; }
    const VQCStringBase& GetName() const { return m_Name; }
    // Owned: deleted with the library.
    VQCSpriteList& GetSprites() { return m_Sprites; }

private:
    VQCStringBase m_Name;
    VQCSpriteList m_Sprites;
};

// The sprite library of the engine's title context; null when it has none.
VQCSpriteLibrary* VQGetSpriteLibrary();
