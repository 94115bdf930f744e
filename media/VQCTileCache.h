// A cache of fixed-size slots filled from chunks of a RIFF file, for pictures cut into tiles
// addressed by interleaved coordinates; and the "indx" chunk that lists such tiles.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/sound/Mmio.h"

struct VQCTileSlot {
    std::uint8_t* m_Data = nullptr;  // a locked movable block of the cache's slot size
    std::int16_t m_Priority = 0;
    std::int16_t m_State = -1;       // -1 empty, 1 loaded, 2 allocated but not loaded
    std::uint8_t m_Mark = 255;
};

class VQCTileCache {
public:
    static constexpr std::int16_t kEmpty = -1;
    static constexpr std::int16_t kLoaded = 1;
    static constexpr std::int16_t kAllocated = 2;

    // `slots` slots of `slotSize` bytes read from `file`; at most `blocks` blocks are allocated.
    VQCTileCache(std::int32_t slots, std::uint32_t slotSize, win::HMMIO file, std::int32_t blocks);
    VQCTileCache(const VQCTileCache&) = delete;
    VQCTileCache& operator=(const VQCTileCache&) = delete;
    ~VQCTileCache();

    // Reads the chunk at `fileOffset` into `slot`. A slot without a block gets a new one while
    // blocks may still be allocated, else the block of the used slot with the highest priority
    // (above `priority` whenever one is). 0 when there is no block or the read fails.
    std::int16_t Load(std::int32_t slot, std::uint32_t fileOffset, std::int16_t priority);
    // Releases every slot's block.
    void Free();

    std::int32_t GetSlotCount() const { return static_cast<std::int32_t>(m_Slots.size()); }
    const VQCTileSlot& GetSlot(std::int32_t i) const { return m_Slots[static_cast<std::size_t>(i)]; }
    std::int32_t GetBlocksLeft() const { return m_BlocksLeft; }

private:
    std::uint8_t* TakeBlock(std::int32_t slot, std::int16_t priority);

    std::vector<VQCTileSlot> m_Slots;
    std::uint32_t m_SlotSize = 0;
    win::HMMIO m_File = nullptr;
    std::int32_t m_BlocksLeft = 0;
};

// Bit i of x goes to bit 2i, bit i of y to bit 2i + 1.
std::uint32_t VQTileNumber(std::uint32_t x, std::uint32_t y);
// An "indx" chunk of the 4^n tiles of a 2^n x 2^n grid, row by row, each entry 12 bytes:
// {tile number, -1, 0}.
bool VQWriteTileIndex(win::HMMIO file, int n);
