/*
 * Makes SDL cursors from 32-bit pixel images and switches between them. Set looks the shape up by
 * its content and scale, builds and stores it on a miss, then makes it current and visible. The
 * map owns the cursors until the destructor frees them, so the object has to go while SDL's video
 * is still running.
 */
#include "platform/host/sdl/SdlCursors.h"

#include <algorithm>
#include <cstdio>

namespace win {

SdlCursors::~SdlCursors() {
    for (auto& [key, cursor] : m_cursors) SDL_FreeCursor(cursor);
}

bool SdlCursors::Set(const CursorImage* image, int scale) {
    if (!image || !image->pixels || image->width <= 0 || image->height <= 0) {
        // Hiding leaves m_current alone, so showing the same shape again needs just
        // SDL_ShowCursor.
        if (m_visible) SDL_ShowCursor(SDL_DISABLE);
        m_visible = false;
        return image == nullptr;
    }
    scale = std::max(scale, 1);
    const std::size_t count = static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height);
    // The key holds a copy of the pixels, not their address, so a caller may reuse one buffer for
    // different shapes.
    Key key{image->width, image->height, image->hotX, image->hotY, scale,
            std::vector<std::uint32_t>(image->pixels, image->pixels + count)};
    SDL_Cursor* cursor = nullptr;
    if (auto it = m_cursors.find(key); it != m_cursors.end()) {
        cursor = it->second;
    } else {
        const int w = image->width * scale, h = image->height * scale;
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface) {
            std::fprintf(stderr, "sdl: cannot make a cursor: %s\n", SDL_GetError());
            return false;
        }
        SDL_LockSurface(surface);
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                         static_cast<std::size_t>(y) * static_cast<std::size_t>(surface->pitch));
            // Whole-number division repeats source pixels: at scale 2, window rows 0 and 1 both
            // read source row 0.
            const std::uint32_t* src = image->pixels + static_cast<std::size_t>(y / scale) * static_cast<std::size_t>(image->width);
            for (int x = 0; x < w; ++x) row[x] = src[x / scale];
        }
        SDL_UnlockSurface(surface);
        // Clamped before scaling, so the hot spot stays inside the image: in a 32-pixel width at
        // scale 2, 40 becomes 31 and then 62.
        const int hotX = std::clamp(image->hotX, 0, image->width - 1) * scale;
        const int hotY = std::clamp(image->hotY, 0, image->height - 1) * scale;
        cursor = SDL_CreateColorCursor(surface, hotX, hotY);
        SDL_FreeSurface(surface);
        if (!cursor) {
            std::fprintf(stderr, "sdl: cannot make a cursor: %s\n", SDL_GetError());
            return false;
        }
        // Stored only once SDL has made the cursor, so a failed shape is tried again at the next
        // call.
        m_cursors.emplace(std::move(key), cursor);
    }
    if (cursor != m_current) SDL_SetCursor(cursor);
    m_current = cursor;
    if (!m_visible) SDL_ShowCursor(SDL_ENABLE);
    m_visible = true;
    return true;
}

}  // namespace win
