// Shows the 8-bit screen in the host window: a streaming texture of the whole screen in the
// renderer's own pixel format, refreshed only where the screen changed (all of it when the
// palette changed), drawn scaled at the viewport.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Host.h"
#include "platform/host/sdl/SdlViewport.h"

namespace win {

// Converts `rect` of the frame (clipped by the caller to the frame) through `lut` into 32-bit
// pixels; `dst` is the rect's top-left pixel, `dstPitch` bytes apart from row to row.
void ConvertIndexedRect(const ScreenFrame& frame, const ViewRect& rect, const std::uint32_t* lut, void* dst,
                        int dstPitch);

class SdlPresenter {
public:
    SdlPresenter() = default;
    SdlPresenter(const SdlPresenter&) = delete;
    SdlPresenter& operator=(const SdlPresenter&) = delete;
    ~SdlPresenter();

    // Makes the renderer of the window (accelerated when there is one, else software).
    bool Init(SDL_Window* window, std::string* error);

    // Takes the changed part of the frame into the texture; false for a frame it cannot use.
    bool Update(const ScreenFrame& frame);
    // Draws the viewport's part of the screen into the window and shows it.
    void Render(const SdlViewport& view);
    // What the renderer draws for `view`, as 0x00RRGGBB values, Dest() size, row after row.
    std::vector<std::uint32_t> ReadBack(const SdlViewport& view);

    bool HasPicture() const { return m_texture != nullptr; }
    int ScreenWidth() const { return m_width; }
    int ScreenHeight() const { return m_height; }
    Uint32 TextureFormat() const { return m_format; }
    // Screen pixels converted so far, and frames shown.
    std::uint64_t ConvertedPixels() const { return m_converted; }
    std::uint64_t Renders() const { return m_renders; }

private:
    bool EnsureTexture(int width, int height);
    void Draw(const SdlViewport& view);

    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    SDL_PixelFormat* m_pixelFormat = nullptr;
    Uint32 m_format = SDL_PIXELFORMAT_ARGB8888;
    int m_width = 0;
    int m_height = 0;
    std::array<std::uint32_t, 256> m_palette{};  // 0x00RRGGBB of the frame last taken
    std::array<std::uint32_t, 256> m_lut{};      // the same in the texture's format
    bool m_paletteKnown = false;
    std::uint64_t m_converted = 0;
    std::uint64_t m_renders = 0;
};

}  // namespace win
