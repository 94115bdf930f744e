// BLEND tints the pixels of a Bitmap object of the owner's panel: it moves and resizes the
// object's own rectangle by its rectangle and remaps the pixels there through a table of the
// current palette (all but white to grey).
#pragma once

#include <array>
#include <cstdint>

#include "engine/VQCAction.h"
#include "foundation/VQCRect.h"

class VQCBlendAction : public VQCAction {
public:
    VQCBlendAction();

    void CopyFrom(const VQCAction& source) override;
    // The record: rectangle (4 x BE int16), no-table flag, object id (BE int32 each).
    std::int16_t Load(VQCInStream& stream, VQCEventObject* owner) override;
    // 0 without an owner's panel or its Bitmap object; 1 otherwise.
    std::int16_t Execute() override;
    // Queues a new BLEND with this one's rectangle, flag, object id and owner, past the
    // disable table.
    std::int16_t Post() override;

    void Set(const VQCRect& rect, std::int32_t noTable, std::int32_t objectId, VQCEventObject* owner);
    // Fills the table from the current palette unless the no-table flag is set.
    void BuildBlendTable();
    const VQCRect& GetRect() const { return m_Rect; }
    std::int32_t GetNoTable() const { return m_NoTable; }
    std::int32_t GetObjectId() const { return m_ObjectId; }
    const std::array<std::int16_t, 256>& GetTable() const { return m_Table; }
    // Whether the table was built and is fit to remap with.
    std::int16_t HasTable() const { return m_TableBuilt; }

private:
    VQCRect m_Rect;
    std::int32_t m_ObjectId = 0;
    std::int32_t m_NoTable = 0;
    std::array<std::int16_t, 256> m_Table{};
    std::int16_t m_TableBuilt = 0;
};
