/*
 * Loads pairs of page references in stream order and looks them up by that position, answering 0
 * where there is no entry.
 */
#include "title/VQCStickerCatalogue.h"

#include <new>

#include "foundation/VQCInStream.h"

std::int16_t VQCStickerCatalogue::Load(VQCInStream& stream) {
    std::uint32_t count = 0;
    // Eight bytes is one entry: two 32-bit page references.
    if (!stream.ReadCount(count, 8)) return 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        auto* entry = new (std::nothrow) VQCStickerCatalogueEntry;
        if (entry == nullptr) return 0;
        stream >> entry->m_Page >> entry->m_MissingPage;
        if (stream.fail() || AddItem(entry) == 0) {
            // The list has not taken the entry, so it is freed here.
            delete entry;
            return 0;
        }
    }
    return 1;
}

std::int32_t VQCStickerCatalogue::GetPage(std::int32_t i) {
    const VQCStickerCatalogueEntry* e = ItemAt(i);
    return e != nullptr ? e->m_Page : 0;
}

std::int32_t VQCStickerCatalogue::GetMissingPage(std::int32_t i) {
    const VQCStickerCatalogueEntry* e = ItemAt(i);
    return e != nullptr ? e->m_MissingPage : 0;
}
