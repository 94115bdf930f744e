#include "platform/gdi/Surface.h"

#include <cstring>
#include <iterator>
#include <mutex>
#include <new>
#include <vector>

namespace win::gdi {

namespace {
// Larger than any surface the program makes (a printed page at 300 dpi is about 9 MB).
constexpr std::size_t kMaxSurfaceBytes = std::size_t{256} << 20;

// Released blocks of at least kCachedMin bytes, up to kCacheBytes in all, newest last.
constexpr std::size_t kCachedMin = std::size_t{64} << 10;
constexpr std::size_t kCacheBytes = std::size_t{16} << 20;

struct CachedBlock {
    std::uint8_t* data;
    std::size_t bytes;
};

struct BlockCache {
    std::mutex lock;
    std::vector<CachedBlock> blocks;
    std::size_t total = 0;
};

// Never destroyed: surfaces held by other static objects are released after it would be.
BlockCache& Cache() {
    static BlockCache& cache = *new BlockCache;
    return cache;
}

// Zeroed storage: a cached block of exactly that size, else a new one.
std::uint8_t* TakeBlock(std::size_t bytes) {
    if (bytes >= kCachedMin) {
        BlockCache& c = Cache();
        std::lock_guard<std::mutex> hold(c.lock);
        for (auto it = c.blocks.rbegin(); it != c.blocks.rend(); ++it) {
            if (it->bytes != bytes) continue;
            std::uint8_t* data = it->data;
            c.total -= bytes;
            c.blocks.erase(std::next(it).base());
            std::memset(data, 0, bytes);
            return data;
        }
    }
    return new (std::nothrow) std::uint8_t[bytes]();
}

}  // namespace

void SurfaceStorage::operator()(std::uint8_t* p) const {
    if (!p) return;
    if (bytes >= kCachedMin && bytes <= kCacheBytes) {
        BlockCache& c = Cache();
        std::lock_guard<std::mutex> hold(c.lock);
        // The oldest blocks make room for this one.
        while (!c.blocks.empty() && c.total + bytes > kCacheBytes) {
            c.total -= c.blocks.front().bytes;
            delete[] c.blocks.front().data;
            c.blocks.erase(c.blocks.begin());
        }
        c.blocks.push_back(CachedBlock{p, bytes});
        c.total += bytes;
        return;
    }
    delete[] p;
}

bool Surface::Allocate(int width, int height, int bitsPerPixel, int stride, bool topDown) {
    if (width <= 0 || height <= 0 || stride <= 0) return false;
    if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8) return false;
    std::size_t bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
    if (bytes / static_cast<std::size_t>(height) != static_cast<std::size_t>(stride) || bytes > kMaxSurfaceBytes)
        return false;
    std::unique_ptr<std::uint8_t[], SurfaceStorage> data(TakeBlock(bytes), SurfaceStorage{bytes});
    if (!data) return false;
    m_owned = std::move(data);
    m_bits = m_owned.get();
    m_width = width;
    m_height = height;
    m_bpp = bitsPerPixel;
    m_stride = stride;
    m_topDown = topDown;
    return true;
}

void Surface::View(const std::uint8_t* bits, int width, int height, int bitsPerPixel, int stride, bool topDown) {
    m_owned.reset();
    m_bits = bits;
    m_width = width;
    m_height = height;
    m_bpp = bitsPerPixel;
    m_stride = stride;
    m_topDown = topDown;
}

}  // namespace win::gdi
