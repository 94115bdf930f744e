// The program's cursor shapes as SDL colour cursors, scaled with the window. Each shape is made
// once and kept, since the program sets the cursor again on every mouse move.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/core/Host.h"

namespace win {

class SdlCursors {
public:
    SdlCursors() = default;
    SdlCursors(const SdlCursors&) = delete;
    SdlCursors& operator=(const SdlCursors&) = delete;
    ~SdlCursors();

    // Shows `image` at `scale` (null hides the cursor). False when SDL cannot make it; the
    // cursor shown before then stays.
    bool Set(const CursorImage* image, int scale);

    bool Visible() const { return m_visible; }
    std::size_t Made() const { return m_cursors.size(); }
    SDL_Cursor* Current() const { return m_current; }

private:
    using Key = std::tuple<int, int, int, int, int, std::vector<std::uint32_t>>;  // w, h, hot x, hot y, scale, pixels

    std::map<Key, SDL_Cursor*> m_cursors;
    SDL_Cursor* m_current = nullptr;
    bool m_visible = true;
};

}  // namespace win
