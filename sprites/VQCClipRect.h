// The display object of the keyword "ClipRect": an invisible area of a sprite panel that idle
// sprites from the title's sprite library are placed in, with the pause before one comes out.
// VQCClipRectList is the panel's list of them, which chooses the next idle sprite at random
// and times it from the panel's idle clock.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/VQCDisplayObject.h"
#include "foundation/VQCList.h"
#include "foundation/VQCPoint.h"

class VQCSprite;
class VQCSpriteLibrary;

class VQCClipRect : public VQCDisplayObject {
public:
    VQCClipRect() = default;
    ~VQCClipRect() override = default;

    std::int16_t Load(VQCInStream& stream, VQCGraphic* owner, VQCTypeId type) override;

    // Places every listed sprite in the area; ids the library does not have are dropped.
    std::int16_t PlaceSprites();
    // The realized library sprite of id `n` of this area, or null (the id is then dropped).
    VQCSprite* GetSprite(std::int32_t n);
    // The pause before a sprite of this area, in milliseconds.
    std::int32_t GetDelay() const;
    std::int32_t GetCount() const { return static_cast<std::int32_t>(m_Ids.size()); }
    const std::vector<std::int32_t>& GetIds() const { return m_Ids; }
    // The offset of id `n`; (0, 0) for an id the record gave none.
    VQCPoint GetOffset(std::int32_t n) const;
    std::int32_t GetBaseSeconds() const { return m_BaseSeconds; }
    std::int32_t GetRandomRange() const { return m_RandomRange; }

private:
    void DropId(std::int32_t n);

    std::vector<std::int32_t> m_Ids;
    std::vector<VQCPoint> m_Offsets;
    std::int32_t m_BaseSeconds = -1;
    std::int32_t m_RandomRange = 0;
};

class VQCClipRectList : public VQCTypedList<VQCClipRect> {
public:
    VQCClipRectList();
    ~VQCClipRectList() override;

    std::int16_t Add(VQCClipRect* clipRect);
    void Start();
    // The sprite to bring out after `elapsed` ms of quiet, or the one that is out (null: none).
    VQCSprite* GetIdleSprite(std::int32_t elapsed);
    void IdleSpriteDone();
    std::int32_t ChooseNext();

    std::int32_t GetTotal() const { return m_Total; }
    std::int32_t GetChosen() const { return m_Chosen; }
    std::int32_t GetDelay() const { return m_Delay; }
    VQCSprite* GetCurrent() const { return m_Current; }

private:
    // The clip rect that holds id `index` counted over all clip rects, and the id's index in it.
    VQCClipRect* Holder(std::int32_t index, std::int32_t* within);

    std::int32_t m_Total = -1;
    std::int32_t m_Chosen = -1;
    std::int32_t m_Delay = 0;
    VQCSprite* m_Current = nullptr;
};
