// The display object of the keyword "Bitmap": one named picture drawn at the object's place,
// shared with every other object that names it through VQCBitmapCache. Also the base of the
// title's picture objects.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/VQCDisplayObject.h"
#include "foundation/VQCString.h"
#include "graphics/VQCDib.h"

class VQCBitmapCacheEntry;

class VQCBitmap : public VQCDisplayObject {
public:
    VQCBitmap();
    ~VQCBitmap() override;

    std::int16_t GetBoolProperty(std::int32_t id, std::int16_t* out) override;
    std::int16_t SetBoolProperty(std::int32_t id, std::int16_t value) override;
    std::int16_t GetStringProperty(std::int32_t id, VQCStringObj* out) override;
    std::int16_t SetStringProperty(std::int32_t id, const VQCStringBase& value) override;
    std::int16_t DescribeProperty(std::int32_t id, std::int32_t* nameId) override;
    std::int16_t Realize() override;
    std::int16_t Unrealize() override;
    std::int16_t Load(VQCInStream& stream, VQCGraphic* owner, VQCTypeId type) override;
    std::int16_t Draw(VQCPort* surface, const VQCRect& rect) override;
    // The base's operation that gives an object another picture: SetFile.
    std::int16_t SetText(const VQCStringBase& text, std::int16_t flag) override;

    // Another picture by name; with `redraw` the owner redraws the new rectangle. 0 when the
    // picture cannot be had.
    std::int16_t SetFile(const VQCStringBase& name, std::int16_t redraw);
    // The picture (loaded on demand); the copy owns nothing. Null without a picture.
    VQCDib GetBitmap();
    const VQCStringBase& GetPictureName() const { return m_Name; }
    VQCBitmapCacheEntry* GetEntry() const { return m_Entry; }

private:
    VQCDib LoadByName();
    void Release();
    // Takes a name from outside the title's pool: interned while the engine reads text data,
    // else a copy of the object's own.
    void TakeName(const VQCStringBase& name);

    VQCBitmapCacheEntry* m_Entry = nullptr;
    VQCStringBase m_Name;
    std::unique_ptr<VQCStringObj> m_OwnName;
};
