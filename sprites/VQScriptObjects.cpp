/*
 * Gives the script system access to pages, panels and display objects that it holds only as
 * VQCEventObject pointers. Functions that take such a pointer narrow it with dynamic_cast, which
 * yields null both for a null pointer and for an object of another class, so one test covers both
 * and leads to null, -1, 0 or an empty value. Lookups run from page reference to page, panel and
 * object. Property stores go through AsSprite, so only sprites can be changed.
 */
#include "sprites/VQScriptObjects.h"

#include "engine/VQCDisplayObject.h"
#include "engine/VQCEngine.h"
#include "engine/VQCEventObject.h"
#include "engine/VQCGraphic.h"
#include "engine/VQCPage.h"
#include "engine/VQCPanel.h"
#include "engine/VQCPageDefinition.h"
#include "engine/VQCTypeId.h"
#include "sprites/VQCSprite.h"
#include "sprites/VQCSpritePanel.h"

VQCEventObject* VQScriptFindOpenPage(std::int32_t pageRef) {
    VQCEngine* engine = VQGetEngine();
    return engine != nullptr ? engine->FindOpenPage(pageRef) : nullptr;
}

std::int32_t VQScriptPageRefOf(VQCEventObject* page) {
    auto* window = dynamic_cast<VQCPage*>(page);
    return window != nullptr ? window->GetPageRef() : -1;
}

VQCEventObject* VQScriptFindPanel(VQCEventObject* page, std::int32_t panelId) {
    auto* window = dynamic_cast<VQCPage*>(page);
    return window != nullptr ? window->FindPanel(panelId) : nullptr;
}

VQCEventObject* VQScriptPageOfPanel(VQCEventObject* panel) {
    auto* graphic = dynamic_cast<VQCGraphic*>(panel);
    return graphic != nullptr ? graphic->GetPage() : nullptr;
}

std::int32_t VQScriptPanelIdOf(VQCEventObject* panel) {
    auto* graphic = dynamic_cast<VQCGraphic*>(panel);
    return graphic != nullptr ? graphic->GetPanelId() : -1;
}

VQCEventObject* VQScriptFindObject(VQCEventObject* panel, std::int32_t id) {
    auto* graphic = dynamic_cast<VQCGraphic*>(panel);
    return graphic != nullptr ? graphic->FindObject(id) : nullptr;
}

namespace {

VQCSprite* AsSprite(VQCEventObject* object) {
    auto* displayObject = dynamic_cast<VQCDisplayObject*>(object);
    // The type id is tested as well as the class, so an object whose class derives from VQCSprite
    // but which carries another type id is not taken for a sprite.
    if (displayObject == nullptr || displayObject->GetTypeId() != VQObj::Sprite) return nullptr;
    return dynamic_cast<VQCSprite*>(displayObject);
}

}  // namespace

VQCPoint VQScriptObjectPoint(VQCEventObject* object, std::int32_t propertyId) {
    VQCSprite* sprite = AsSprite(object);
    if (sprite == nullptr) return VQCPoint();
    if (propertyId == kSpPosition) return sprite->GetPosition();
    if (propertyId == kSpHotPoint) return sprite->GetHotPoint();
    return VQCPoint();
}

VQCRect VQScriptObjectRect(VQCEventObject* object, std::int32_t propertyId) {
    if (VQCSprite* sprite = AsSprite(object)) {
        if (propertyId == kSpClipTo) return sprite->GetClipTo();
        // Boundary reads back the sprite's object rectangle, while a store to the same property
        // goes to SetBoundary.
        if (propertyId == kSpBoundary) return sprite->GetObjectRect();
        return VQCRect();
    }
    // The property id plays no part for other display objects: whichever is asked for, the answer
    // is the object's rectangle.
    auto* displayObject = dynamic_cast<VQCDisplayObject*>(object);
    return displayObject != nullptr ? displayObject->GetObjectRect() : VQCRect();
}

std::int16_t VQScriptSetObjectPoint(VQCEventObject* object, std::int32_t propertyId, const VQCPoint& point) {
    VQCSprite* sprite = AsSprite(object);
    if (sprite == nullptr) return 0;
    switch (propertyId) {
        case kSpPosition: sprite->MoveTo(point); return 1;
        case kSpLoadFrames:
            // x is the first frame and y the last, counted from 1. With 10 frames, (3, 10) is
            // loaded, while (0, 5) and (3, 11) are refused. Once the range is accepted the answer
            // is 1, whatever LoadFrames returns; kSpLoadFramesNow below reports that result
            // instead.
            if (point.x < 1 || point.y > sprite->GetFrameCount()) return 0;
            sprite->LoadFrames(point.x, point.y);
            return 1;
        case kSpLoadFramesNow: return sprite->LoadFrames(point.x, point.y) != 0 ? 1 : 0;
        case kSpUnloadFrames: return sprite->UnloadFrames(point.x, point.y) != 0 ? 1 : 0;
        case kSpStartPosition: sprite->SetStartPosition(point); return 1;
        // A sprite property without a case here stores nothing and still answers 1; 0 is kept for
        // a non-sprite or a refused frame range.
        default: return 1;
    }
}

std::int16_t VQScriptSetObjectRect(VQCEventObject* object, std::int32_t propertyId, const VQCRect& rect) {
    VQCSprite* sprite = AsSprite(object);
    if (sprite == nullptr) return 0;
    if (propertyId == kSpBoundary) sprite->SetBoundary(rect);
    if (propertyId == kSpClipTo) sprite->SetClipTo(rect);
    return 1;
}

void VQScriptRedrawSpritePanels() {
    VQCEngine* engine = VQGetEngine();
    if (engine == nullptr) return;
    VQCPageList& pages = engine->GetOpenPages();
    for (VQCPage* page = pages.First(); page != nullptr; page = pages.Next(page)) {
        VQCPageDefinition* definition = page->GetPageDefinition();
        if (definition == nullptr) continue;
        VQCPanelList& panels = definition->GetPanels();
        // The type id decides, so a panel registered under another id is passed over even when its
        // class derives from VQCSpritePanel.
        for (VQCPanel* panel = panels.First(); panel != nullptr; panel = panels.Next(panel))
            if (panel->GetTypeId() == VQPnl::SpritePanel)
                if (auto* sprites = dynamic_cast<VQCSpritePanel*>(panel)) sprites->RedrawSprites();
    }
}

std::int16_t VQScriptHitTest(VQCEventObject* object, const VQCPoint& point) {
    auto* displayObject = dynamic_cast<VQCDisplayObject*>(object);
    return displayObject != nullptr ? displayObject->HitTest(point) : 0;
}

void VQScriptReleaseCapture() {
    if (VQCEngine* engine = VQGetEngine()) engine->ReleaseCapture();
}
