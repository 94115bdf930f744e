/*
 * Looks up template sprites by id and prepares them for a clip rect. PlaceSprite gives a sprite
 * its panel, start place and limits, while GetSprite with a clip rect realizes it for use. Both
 * work on the library's own sprite, not on a copy, so whatever they set stays with it.
 */
#include "sprites/VQCSpriteLibrary.h"

#include "engine/VQCEngine.h"
#include "engine/VQCGraphic.h"
#include "engine/VQCPageDefinition.h"
#include "engine/VQCTypeId.h"
#include "sprites/VQCClipRect.h"
#include "sprites/VQCSprite.h"
#include "sprites/VQCTitleContextBase.h"

VQCSprite* VQCSpriteLibrary::GetSprite(std::int32_t id, VQCClipRect* clipRect) {
    VQCSprite* sprite = nullptr;
    for (VQCSprite* s = m_Sprites.First(); s != nullptr && sprite == nullptr; s = m_Sprites.Next(s))
        if (s->GetId() == id) sprite = s;
    if (sprite == nullptr || clipRect == nullptr) return sprite;
    // Frame names are found relative to the library's name while the sprite is realized.
    VQCGraphic* panel = clipRect->GetOwnerPanel();
    VQCPageDefinition* definition = panel != nullptr ? panel->GetPageDefinition() : nullptr;
    VQCStringBase kept;
    if (definition != nullptr) {
        // The definition's name is only borrowed: it is put back below whether or not Realize
        // succeeds.
        kept = definition->GetName();
        definition->SetName(m_Name);
    }
    const std::int16_t realized = sprite->Realize();
    if (definition != nullptr) definition->SetName(kept);
    return realized != 0 ? sprite : nullptr;
}

std::int16_t VQCSpriteLibrary::PlaceSprite(std::int32_t id, VQCClipRect* clipRect, const VQCPoint& offset) {
    VQCSprite* s = GetSprite(id, nullptr);
    if (s == nullptr || clipRect == nullptr) return 0;
    const VQCRect a = clipRect->GetObjectRect();
    // Init comes first because SetClipTo and SetBoundary cut their rectangles to the owner panel.
    s->Init(clipRect->GetOwnerPanel(), VQObj::Sprite);
    VQCPoint p(a.left + offset.x, a.top + offset.y);
    const VQCRect& r = s->GetObjectRect();
    const std::int32_t placement = s->GetPlacement();
    // A placement bit puts the sprite just outside the area and drops the offset on that axis:
    // with area left 100 and sprite width 40, bit 0x1 gives x 60.
    if ((placement & 0x1) != 0)
        p.x = static_cast<std::int16_t>(a.left - r.GetWidth());
    else if ((placement & 0x2) != 0)
        p.x = a.right;
    if ((placement & 0x4) != 0)
        p.y = static_cast<std::int16_t>(a.top - r.GetHeight());
    else if ((placement & 0x8) != 0)
        p.y = a.bottom;
    s->SetStartPosition(p);
    s->SetClipTo(a);
    s->SetBoundary(a);
    return 1;
}

VQCSpriteLibrary* VQGetSpriteLibrary() {
    VQCEngine* engine = VQGetEngine();
    auto* context = engine != nullptr ? dynamic_cast<VQCTitleContextBase*>(engine->GetTitleContext()) : nullptr;
    return context != nullptr ? &context->GetSpriteLibrary() : nullptr;
}
