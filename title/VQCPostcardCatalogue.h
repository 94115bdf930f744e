// The title's fixed list of postcards a child can send: per card its pictures, its three
// pages, its name, a flag, where a received copy is pinned on the noticeboard and the value a
// received copy takes. Read from the title context's block; cards are looked up by 0-based
// index.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/VQCList.h"
#include "foundation/VQCPoint.h"
#include "foundation/VQCString.h"

class VQCInStream;

class VQCPostcardCatalogueEntry : public VQCBase {
public:
    static constexpr std::int32_t kMaxPictures = 5;

    VQCStringObj m_Pictures[kMaxPictures];
    std::int32_t m_FirstPageId = 0;
    std::int32_t m_SecondPageId = 0;
    std::int32_t m_ThirdPageId = 0;
    VQCStringObj m_Name;
    std::int16_t m_Flag = 0;
};

class VQCPostcardCatalogue : public VQCTypedList<VQCPostcardCatalogueEntry> {
public:
    // Pictures per entry, entry count and mailbox limit, then the entries. 0 when more than
    // five pictures an entry are asked for, the entries are more than the stream holds, or a
    // record is cut short.
    std::int16_t Load(VQCInStream& stream);
    std::int16_t AddEntry(VQCPostcardCatalogueEntry* entry);

    // Lookups of entry i; an index outside the catalogue answers empty values.
    VQCStringObj GetPictureName(std::int32_t i, std::int32_t j);
    std::int32_t GetFirstPageId(std::int32_t i);
    std::int32_t GetSecondPageId(std::int32_t i);
    std::int32_t GetThirdPageId(std::int32_t i);
    VQCStringObj GetName(std::int32_t i);
    std::int16_t GetFlag(std::int32_t i);
    VQCPoint GetBoardPosition(std::int32_t i) const;
    std::int32_t GetValue(std::int32_t i) const;

    std::int32_t GetPicturesPerEntry() const { return m_PicturesPerEntry; }
    std::int32_t GetEntryCount() const { return m_EntryCount; }
    std::int32_t GetMailboxLimit() const { return m_MailboxLimit; }

private:
    std::int32_t m_PicturesPerEntry = 0;
    std::int32_t m_EntryCount = 0;
    std::int32_t m_MailboxLimit = 0;
    std::vector<VQCPoint> m_BoardPositions;
    std::vector<std::int32_t> m_Values;
};
