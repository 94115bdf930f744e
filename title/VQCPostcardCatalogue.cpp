/*
 * Reads the postcard list from a binary stream and answers bounds-checked lookups on it. Load
 * makes one list entry per card but puts the board point and the value in two parallel vectors of
 * the same count, so index i has to mean the same card in all three. The getters then read either
 * the list or a vector.
 */
#include "title/VQCPostcardCatalogue.h"

#include <new>

#include "engine/VQCEngine.h"
#include "foundation/VQCInStream.h"

std::int16_t VQCPostcardCatalogue::AddEntry(VQCPostcardCatalogueEntry* entry) { return AddItem(entry); }

std::int16_t VQCPostcardCatalogue::Load(VQCInStream& stream) {
    std::uint32_t pictures = 0, limit = 0, count = 0;
    stream >> pictures;
    // Checked before an entry is read, because this count indexes the fixed m_Pictures array.
    if (stream.fail() || pictures > VQCPostcardCatalogueEntry::kMaxPictures) return 0;
    // An entry: the picture references, three page ids, an empty name, the flag, the board
    // point and the value.
    const std::uint32_t entryBytes = 4 * pictures + 12 + 2 + 2 + 8 + 4;
    stream >> count;
    stream >> limit;
    // The test uses the smallest size an entry can have and refuses an oversized count before the
    // vectors are sized from it. With 2 pictures an entry takes at least 36 bytes, so 100 entries
    // need 3600 left in the stream. The 64-bit product cannot wrap.
    if (stream.fail() || static_cast<std::uint64_t>(count) * entryBytes > static_cast<std::uint64_t>(stream.Remaining()))
        return 0;
    m_PicturesPerEntry = static_cast<std::int32_t>(pictures);
    m_EntryCount = static_cast<std::int32_t>(count);
    m_MailboxLimit = static_cast<std::int32_t>(limit);
    m_BoardPositions.assign(count, VQCPoint());
    m_Values.assign(count, 0);
    for (std::uint32_t i = 0; i < count; ++i) {
        auto* entry = new (std::nothrow) VQCPostcardCatalogueEntry;
        if (entry == nullptr) return 0;
        for (std::uint32_t j = 0; j < pictures; ++j) {
            VQCStringBase name;
            VQReadStringRef(stream, name);
            entry->m_Pictures[j] = name;
        }
        std::int32_t x = 0, y = 0;
        stream >> entry->m_FirstPageId >> entry->m_SecondPageId >> entry->m_ThirdPageId >> entry->m_Name >>
            entry->m_Flag >> x >> y >> m_Values[i];
        m_BoardPositions[i] = VQCPoint(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
        // Until AddEntry succeeds the entry belongs to this loop, so a short read or a refused add
        // has to free it here.
        if (stream.fail() || AddEntry(entry) == 0) {
            delete entry;
            return 0;
        }
    }
    return 1;
}

VQCStringObj VQCPostcardCatalogue::GetPictureName(std::int32_t i, std::int32_t j) {
    const VQCPostcardCatalogueEntry* e = ItemAt(i);
    // The bound is the array size, not m_PicturesPerEntry: with 3 pictures per entry, j = 3 or 4
    // reaches a slot Load never filled and gives an empty name.
    if (e == nullptr || j < 0 || j >= VQCPostcardCatalogueEntry::kMaxPictures) return VQCStringObj();
    return e->m_Pictures[j];
}

std::int32_t VQCPostcardCatalogue::GetFirstPageId(std::int32_t i) {
    const VQCPostcardCatalogueEntry* e = ItemAt(i);
    return e != nullptr ? e->m_FirstPageId : 0;
}

std::int32_t VQCPostcardCatalogue::GetSecondPageId(std::int32_t i) {
    const VQCPostcardCatalogueEntry* e = ItemAt(i);
    return e != nullptr ? e->m_SecondPageId : 0;
}

std::int32_t VQCPostcardCatalogue::GetThirdPageId(std::int32_t i) {
    const VQCPostcardCatalogueEntry* e = ItemAt(i);
    return e != nullptr ? e->m_ThirdPageId : 0;
}

VQCStringObj VQCPostcardCatalogue::GetName(std::int32_t i) {
    const VQCPostcardCatalogueEntry* e = ItemAt(i);
    return e != nullptr ? VQCStringObj(e->m_Name) : VQCStringObj();
}

std::int16_t VQCPostcardCatalogue::GetFlag(std::int32_t i) {
    const VQCPostcardCatalogueEntry* e = ItemAt(i);
    return e != nullptr ? e->m_Flag : 0;
}

VQCPoint VQCPostcardCatalogue::GetBoardPosition(std::int32_t i) const {
    return i >= 0 && static_cast<std::size_t>(i) < m_BoardPositions.size() ? m_BoardPositions[i] : VQCPoint();
}

std::int32_t VQCPostcardCatalogue::GetValue(std::int32_t i) const {
    return i >= 0 && static_cast<std::size_t>(i) < m_Values.size() ? m_Values[i] : 0;
}
