/*
 * Fills cache slots with chunk data read from a RIFF file, and writes the chunk that lists the
 * tiles. Load finds the slot a memory block, from a limited allocation budget or from another
 * slot, then seeks, descends and reads into it; a block belongs to one slot at a time. The file
 * handle is used but not closed here, and the tile index functions share no state with the cache.
 */
#include "media/VQCTileCache.h"

#include <algorithm>
#include <cstring>

#include "media/VQRiffChunks.h"
#include "platform/files/GlobalMemory.h"

namespace {

std::uint8_t* NewBlock(std::uint32_t size) {
    win::HGLOBAL block = win::GlobalAlloc(win::GMEM_MOVEABLE, size);
    if (block == nullptr) return nullptr;
    auto* p = static_cast<std::uint8_t*>(win::GlobalLock(block));
    if (p == nullptr) win::GlobalFree(block);
    return p;
}

void FreeBlock(std::uint8_t* p) {
    if (p == nullptr) return;
    win::HGLOBAL block = win::GlobalHandle(p);
    win::GlobalUnlock(block);
    win::GlobalFree(block);
}

}  // namespace

VQCTileCache::VQCTileCache(std::int32_t slots, std::uint32_t slotSize, win::HMMIO file, std::int32_t blocks)
    : m_Slots(static_cast<std::size_t>(std::max(slots, 0))), m_SlotSize(slotSize), m_File(file), m_BlocksLeft(blocks) {}

VQCTileCache::~VQCTileCache() { Free(); }

void VQCTileCache::Free() {
    for (VQCTileSlot& s : m_Slots) {
        FreeBlock(s.m_Data);
        s = VQCTileSlot{};
    }
}

std::uint8_t* VQCTileCache::TakeBlock(std::int32_t slot, std::int16_t) {
    if (m_BlocksLeft > 0) {
        // A failed allocation leaves the budget alone and falls through to taking another slot's
        // block.
        if (std::uint8_t* fresh = NewBlock(m_SlotSize)) {
            --m_BlocksLeft;
            return fresh;
        }
    }
    // The used slot of the highest priority: above the one asked for when there is one.
    std::int32_t victim = -1;
    for (std::int32_t i = 0; i < GetSlotCount(); ++i) {
        const VQCTileSlot& s = m_Slots[static_cast<std::size_t>(i)];
        if (i == slot || s.m_Data == nullptr) continue;
        // The strict comparison keeps the lowest index on a tie: priorities 4, 9, 9 give slot 1.
        if (victim < 0 || s.m_Priority > m_Slots[static_cast<std::size_t>(victim)].m_Priority) victim = i;
    }
    if (victim < 0) return nullptr;
    VQCTileSlot& from = m_Slots[static_cast<std::size_t>(victim)];
    std::uint8_t* block = from.m_Data;
    // The old owner is emptied, or two slots would later free the same block.
    from = VQCTileSlot{};
    return block;
}

std::int16_t VQCTileCache::Load(std::int32_t slot, std::uint32_t fileOffset, std::int16_t priority) {
    if (slot < 0 || slot >= GetSlotCount() || m_File == nullptr) return 0;
    VQCTileSlot& s = m_Slots[static_cast<std::size_t>(slot)];
    if (s.m_Data == nullptr) {
        s.m_Data = TakeBlock(slot, priority);
        if (s.m_Data == nullptr) return 0;
        s.m_State = kAllocated;
    }
    win::MMCKINFO chunk{};
    if (win::mmioSeek(m_File, static_cast<win::LONG>(fileOffset), SEEK_SET) != static_cast<win::LONG>(fileOffset) ||
        win::mmioDescend(m_File, &chunk, nullptr, 0) != win::MMSYSERR_NOERROR)
        return 0;
    // A chunk larger than the slot is cut to the slot size; a shorter one leaves the tail of the
    // block as it was.
    const auto n = static_cast<win::LONG>(std::min(chunk.cksize, m_SlotSize));
    if (win::mmioRead(m_File, reinterpret_cast<char*>(s.m_Data), n) != n) return 0;
    s.m_Priority = priority;
    s.m_State = kLoaded;
    return 1;
}

std::uint32_t VQTileNumber(std::uint32_t x, std::uint32_t y) {
    std::uint32_t n = 0;
    for (int i = 0; i < 16; ++i) {
        // For x = 3 and y = 1, x gives bits 0 and 2 and y gives bit 1, so the number is 5 | 2 = 7.
        n |= ((x >> i) & 1u) << (2 * i);
        n |= ((y >> i) & 1u) << (2 * i + 1);
    }
    return n;
}

bool VQWriteTileIndex(win::HMMIO file, int n) {
    // At n = 12 the table has 4096 x 4096 entries of 12 bytes, 201326592 bytes, which fits the
    // 32-bit chunk size.
    if (n < 0 || n > 12) return false;
    const std::uint32_t side = 1u << n;
    std::vector<std::uint8_t> entries;
    entries.reserve(static_cast<std::size_t>(side) * side * 12);
    auto put = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) entries.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    for (std::uint32_t y = 0; y < side; ++y)
        for (std::uint32_t x = 0; x < side; ++x) {
            put(VQTileNumber(x, y));
            put(0xFFFFFFFFu);
            put(0);
        }
    return RiffWriteChunk(file, win::mmioFOURCC('i', 'n', 'd', 'x'), entries.data(),
                          static_cast<std::uint32_t>(entries.size()));
}
