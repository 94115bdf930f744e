// The title's stickers: per sticker the page the sticker book goes to after awarding it and the
// page opened instead when the user does not hold it. A sticker's number is its 0-based place.
#pragma once

#include <cstdint>

#include "foundation/VQCList.h"

class VQCInStream;

class VQCStickerCatalogueEntry : public VQCBase {
public:
    std::int32_t m_Page = 0;
    std::int32_t m_MissingPage = 0;
};

class VQCStickerCatalogue : public VQCTypedList<VQCStickerCatalogueEntry> {
public:
    // A count, then (page, missing page) pairs; 0 when the count is more than the stream holds.
    std::int16_t Load(VQCInStream& stream);
    // Page references of sticker i; 0 outside the catalogue.
    std::int32_t GetPage(std::int32_t i);
    std::int32_t GetMissingPage(std::int32_t i);
};
