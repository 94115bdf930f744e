/*
 * Keeps a texture copy of the 8-bit screen and draws it through a viewport. Init must succeed
 * first, as it picks the texture format that the colour table is built for. Update then converts
 * changed pixels into the texture, and Render or ReadBack draws from that texture without touching
 * the frame again. The texture size, the last palette and its converted table are kept between
 * updates so that unchanged parts need no work.
 */
#include "platform/host/sdl/SdlPresenter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace win {
namespace {

// A 32-bit packed format the texture can use without an alpha channel getting in the way.
bool UsableFormat(Uint32 format) {
    // The FOURCC test comes first because the other macros read bit fields that FOURCC formats do
    // not have.
    return !SDL_ISPIXELFORMAT_FOURCC(format) && SDL_ISPIXELFORMAT_PACKED(format) && SDL_BYTESPERPIXEL(format) == 4 &&
           SDL_PIXELTYPE(format) == SDL_PIXELTYPE_PACKED32;
}

SDL_Rect ToSdl(const ViewRect& r) { return SDL_Rect{r.x, r.y, r.w, r.h}; }

}  // namespace

// Each source byte indexes `lut`, so the table needs 256 entries. Source rows advance by
// frame.pitch and target rows by dstPitch, and either may be wider than the rect.
void ConvertIndexedRect(const ScreenFrame& frame, const ViewRect& rect, const std::uint32_t* lut, void* dst,
                        int dstPitch) {
    auto* out = static_cast<std::uint8_t*>(dst);
    for (int y = 0; y < rect.h; ++y) {
        const std::uint8_t* src = frame.pixels + static_cast<std::size_t>(rect.y + y) * static_cast<std::size_t>(frame.pitch) +
                                  static_cast<std::size_t>(rect.x);
        auto* row = reinterpret_cast<std::uint32_t*>(out + static_cast<std::size_t>(y) * static_cast<std::size_t>(dstPitch));
        for (int x = 0; x < rect.w; ++x) row[x] = lut[src[x]];
    }
}

SdlPresenter::~SdlPresenter() {
    // The texture goes before the renderer, since SDL_DestroyRenderer frees the textures that
    // still belong to it.
    if (m_texture) SDL_DestroyTexture(m_texture);
    if (m_pixelFormat) SDL_FreeFormat(m_pixelFormat);
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
}

bool SdlPresenter::Init(SDL_Window* window, std::string* error) {
    m_renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!m_renderer) m_renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!m_renderer) {
        if (error) *error = SDL_GetError();
        return false;
    }
    SDL_RendererInfo info{};
    // Stays in force when the renderer reports no usable format; SDL then converts on upload.
    m_format = SDL_PIXELFORMAT_ARGB8888;
    if (SDL_GetRendererInfo(m_renderer, &info) == 0) {
        for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
            if (UsableFormat(info.texture_formats[i])) {
                m_format = info.texture_formats[i];
                break;
            }
        }
    }
    m_pixelFormat = SDL_AllocFormat(m_format);
    if (!m_pixelFormat) {
        if (error) *error = SDL_GetError();
        return false;
    }
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    return true;
}

bool SdlPresenter::EnsureTexture(int width, int height) {
    if (m_texture && width == m_width && height == m_height) return true;
    // A texture cannot change its size, so a new screen size needs a new one, whose contents are
    // undefined until Update fills it.
    if (m_texture) SDL_DestroyTexture(m_texture);
    m_texture = SDL_CreateTexture(m_renderer, m_format, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!m_texture) {
        std::fprintf(stderr, "sdl: cannot make a %dx%d texture: %s\n", width, height, SDL_GetError());
        // Zero sizes keep ScreenWidth and ScreenHeight in step with the missing texture.
        m_width = m_height = 0;
        return false;
    }
    SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_NONE);
    m_width = width;
    m_height = height;
    return true;
}

bool SdlPresenter::Update(const ScreenFrame& frame) {
    if (!m_renderer || !frame.pixels || !frame.palette || frame.width <= 0 || frame.height <= 0 ||
        frame.pitch < frame.width)
        return false;
    // Must be worked out before EnsureTexture, which overwrites the stored size and would hide the
    // change.
    bool all = !m_texture || frame.width != m_width || frame.height != m_height;
    if (!EnsureTexture(frame.width, frame.height)) return false;
    // m_palette starts as all zeros, so without m_paletteKnown a first palette of pure black would
    // compare equal and m_lut would never be built.
    if (!m_paletteKnown || std::memcmp(m_palette.data(), frame.palette, sizeof(m_palette)) != 0) {
        std::memcpy(m_palette.data(), frame.palette, sizeof(m_palette));
        for (int i = 0; i < 256; ++i) {
            const std::uint32_t c = m_palette[static_cast<std::size_t>(i)];
            m_lut[static_cast<std::size_t>(i)] = SDL_MapRGBA(m_pixelFormat, static_cast<Uint8>(c >> 16),
                                                             static_cast<Uint8>(c >> 8), static_cast<Uint8>(c), 255);
        }
        m_paletteKnown = true;
        all = true;  // every pixel may show another colour now
    }
    ViewRect r{0, 0, frame.width, frame.height};
    if (!all) {
        // Right and bottom are clamped from left and top upwards, so an inverted or outside rect
        // becomes empty instead of negative. With a width of 640, a dirty range of 700 to 800
        // gives left 640, right 640 and width 0.
        const int left = std::clamp(frame.dirtyLeft, 0, frame.width);
        const int top = std::clamp(frame.dirtyTop, 0, frame.height);
        const int right = std::clamp(frame.dirtyRight, left, frame.width);
        const int bottom = std::clamp(frame.dirtyBottom, top, frame.height);
        r = ViewRect{left, top, right - left, bottom - top};
    }
    // Nothing changed, which still counts as success.
    if (r.w <= 0 || r.h <= 0) return true;
    const SDL_Rect lockRect = ToSdl(r);
    void* pixels = nullptr;
    int pitch = 0;
    // The locked memory is write-only and does not hold the old pixels, so every pixel of the rect
    // has to be written before unlocking.
    if (SDL_LockTexture(m_texture, &lockRect, &pixels, &pitch) != 0) {
        std::fprintf(stderr, "sdl: cannot lock the texture: %s\n", SDL_GetError());
        return false;
    }
    ConvertIndexedRect(frame, r, m_lut.data(), pixels, pitch);
    SDL_UnlockTexture(m_texture);
    m_converted += static_cast<std::uint64_t>(r.w) * static_cast<std::uint64_t>(r.h);
    return true;
}

// Expects a renderer; Render and ReadBack check for it first.
void SdlPresenter::Draw(const SdlViewport& view) {
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    if (!m_texture) return;
    // Only the part of the source that lies on the screen has pixels; the rest stays black.
    const ViewRect& s = view.Source();
    const int left = std::max(s.x, 0), top = std::max(s.y, 0);
    const int right = std::min(s.x + s.w, m_width), bottom = std::min(s.y + s.h, m_height);
    if (left >= right || top >= bottom) return;
    const int k = view.Scale();
    const SDL_Rect src{left, top, right - left, bottom - top};
    // What was cut off at the left or top moves the target by the same number of scaled pixels.
    // With s.x = -10 and k = 2, left is 0 and the picture starts 20 pixels into Dest().
    const SDL_Rect dst{view.Dest().x + (left - s.x) * k, view.Dest().y + (top - s.y) * k, src.w * k, src.h * k};
    SDL_RenderCopy(m_renderer, m_texture, &src, &dst);
}

void SdlPresenter::Render(const SdlViewport& view) {
    if (!m_renderer) return;
    Draw(view);
    SDL_RenderPresent(m_renderer);
    ++m_renders;
}

std::vector<std::uint32_t> SdlPresenter::ReadBack(const SdlViewport& view) {
    const ViewRect& d = view.Dest();
    std::vector<std::uint32_t> out;
    if (!m_renderer || d.w <= 0 || d.h <= 0) return out;
    // Draws afresh and reads before any present, because the back buffer is undefined after
    // SDL_RenderPresent.
    Draw(view);
    out.resize(static_cast<std::size_t>(d.w) * static_cast<std::size_t>(d.h));
    const SDL_Rect rect = ToSdl(d);
    if (SDL_RenderReadPixels(m_renderer, &rect, SDL_PIXELFORMAT_ARGB8888, out.data(), d.w * 4) != 0) {
        std::fprintf(stderr, "sdl: cannot read the picture back: %s\n", SDL_GetError());
        out.clear();
        return out;
    }
    // Drops the alpha byte so that values compare directly with 0x00RRGGBB colours.
    for (std::uint32_t& p : out) p &= 0x00FFFFFFu;
    return out;
}

}  // namespace win
