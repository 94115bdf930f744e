/*
 * Joins an SDL window, its events and its audio device to the platform layer. Create runs Init,
 * and from then on Poll and WaitUntil take SDL events and pass them through HandleEvent to the
 * layer's input functions. Present hands a frame to the presenter, lets Sync fit window and
 * viewport to the main window, then draws if something changed. The viewport is shared state:
 * drawing, mouse positions and the cursor's scale depend on it, so Sync has to set it first. Audio
 * runs apart from this, in a callback that SDL calls on its own thread.
 */
#include "platform/host/sdl/SdlHost.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/Input.h"
#include "platform/core/Messages.h"
#include "platform/core/Window.h"
#include "platform/gdi/Display.h"
#include "platform/host/sdl/SdlKeyMap.h"
#include "platform/resources/CodePage1252.h"
#include "platform/sound/SoundMixer.h"

namespace win {
namespace {

// Stands in the title bar as long as no main window has given a caption.
constexpr const char* kDefaultTitle = "qz32";
// Sample frames asked for in one callback; at 22050 Hz, 1024 frames last about 46 ms.
constexpr int kAudioFrames = 1024;

// SDL counts the starts of a subsystem, so the same set has to be given back once, by a failing
// Init or by the destructor. Audio is kept apart because StartAudio starts it on demand.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

// Ends the subsystems this host started; SDL itself only when nobody else still uses it.
void QuitSdl(Uint32 subsystems) {
    SDL_QuitSubSystem(subsystems);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

// Buttons other than these three give nullopt, and HandleEvent then drops the event.
std::optional<MouseButton> ButtonOf(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return MouseButton::Left;
        case SDL_BUTTON_RIGHT: return MouseButton::Right;
        case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
        default: return std::nullopt;
    }
}

// Length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
std::size_t SequenceLength(unsigned char lead) {
    // Tested from the highest lead byte down: 0xC3 gives 2, while a continuation byte such as 0xA9
    // falls through to 1.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// SDL takes a video driver that shows nothing (offscreen, dummy) when no display answers, for
// example under a stale DISPLAY. Unless SDL_VIDEODRIVER asked for it, there is no window to
// show: the reason, else "".
std::string UnaskedInvisibleDriver() {
    const char* current = SDL_GetCurrentVideoDriver();
    const std::string driver = current ? current : "";
    if (driver != "offscreen" && driver != "dummy") return {};
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    std::string list = asked ? asked : "";
    for (char& c : list) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::size_t start = 0;
    while (start <= list.size()) {
        // SDL_VIDEODRIVER may be a comma-separated list. With "x11,dummy" the passes compare "x11"
        // and then "dummy"; without a further comma, find gives npos and min turns it into the end
        // of the list.
        const std::size_t end = std::min(list.find(',', start), list.size());
        if (list.compare(start, end - start, driver) == 0) return {};
        start = end + 1;
    }
    const char* display = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    std::string where;
    if (display && *display) where += std::string(" DISPLAY=") + display;
    if (wayland && *wayland) where += std::string(" WAYLAND_DISPLAY=") + wayland;
    return "no display answers" + where + "; SDL would use its invisible " + driver + " video driver";
}

}  // namespace

SdlHost::SdlHost(const Options& options) : m_options(options) {}

std::unique_ptr<SdlHost> SdlHost::Create(const Options& options, std::string* error) {
    // The constructor is private, so make_unique cannot reach it. When Init fails, the destructor
    // still runs on the half-made host and relies on m_window being null.
    std::unique_ptr<SdlHost> host(new SdlHost(options));
    if (!host->Init(error)) return nullptr;
    return host;
}

bool SdlHost::Init(std::string* error) {
    // The window's close button and Alt+F4 go to the program, which decides; a click that
    // focuses the window is also a click, as on Windows.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Keeps mouse events coming while a button is held and the pointer leaves the window, so a
    // drag does not break off at the edge.
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Enlarged pixels keep hard edges instead of being blended. The hint has to stand before the
    // presenter makes its textures.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    // The driver is known only after video has started, so the check comes here and a refusal has
    // to give the subsystems back.
    if (const std::string fallback = UnaskedInvisibleDriver(); !fallback.empty()) {
        if (error) *error = fallback;
        QuitSdl(kSubsystems);
        return false;
    }
    const int w = std::max(ScreenWidth(), 1), h = std::max(ScreenHeight(), 1);
    const int scale = m_options.settings.scale;
    // Starts hidden; Sync shows the window once there is a main window to follow.
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (m_options.settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m_window = SDL_CreateWindow(kDefaultTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w * scale, h * scale, flags);
    if (!m_window) {
        if (error) *error = SDL_GetError();
        QuitSdl(kSubsystems);
        return false;
    }
    m_windowW = w * scale;
    m_windowH = h * scale;
    m_title = kDefaultTitle;
    m_presenter = std::make_unique<SdlPresenter>();
    if (!m_presenter->Init(m_window, error)) {
        // The presenter goes before the window it draws to. Clearing m_window tells the destructor
        // that SDL has been released already; otherwise it would be released twice.
        m_presenter.reset();
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
        QuitSdl(kSubsystems);
        return false;
    }
    m_cursors = std::make_unique<SdlCursors>();
    m_wakeEvent = SDL_RegisterEvents(1);
    // Shows the whole screen until the first Sync narrows the view to the main window.
    m_viewport.Set(ViewRect{0, 0, w, h}, m_windowW, m_windowH, scale);
    // Without this SDL sends no SDL_TEXTINPUT events, and OnText would get no typed characters.
    SDL_StartTextInput();
    return true;
}

SdlHost::~SdlHost() {
    // Audio stops first because its callback uses this object. Cursors and presenter follow while
    // the window and SDL's video still exist.
    StopAudio();
    m_cursors.reset();
    m_presenter.reset();
    if (!m_window) return;  // Init failed and has already let SDL go
    SDL_DestroyWindow(m_window);
    QuitSdl(kSubsystems | (m_audioInit ? SDL_INIT_AUDIO : 0));
}

// ---- following the main window ----

void SdlHost::Sync() {
    const int sw = std::max(ScreenWidth(), 1), sh = std::max(ScreenHeight(), 1);
    // The whole screen stays the source when there is no main window or its client area lies fully
    // off the screen.
    ViewRect source{0, 0, sw, sh};
    RECT client{};
    HWND main = nullptr;
    if (GetMainClientScreenRect(&client, &main)) {
        // The part of the client area that lies on the screen.
        const int left = std::max<int>(client.left, 0), top = std::max<int>(client.top, 0);
        const int right = std::min<int>(client.right, sw), bottom = std::min<int>(client.bottom, sh);
        // A client area from x = -10 to 310 on a 640-pixel screen gives left 0 and width 310; an
        // empty overlap would give a size of zero or less and is skipped.
        if (left < right && top < bottom) source = ViewRect{left, top, right - left, bottom - top};
        char text[512] = {};
        GetWindowTextA(main, text, static_cast<int>(sizeof text));
        m_caption = text;
    }

    int outW = 0, outH = 0, scale = m_options.settings.scale;
    if (m_options.settings.fullscreen) {
        // In fullscreen SDL decides the size, and the scale is fitted to it instead of taken from
        // the settings.
        SDL_GetWindowSize(m_window, &outW, &outH);
        scale = SdlViewport::FitScale(source.w, source.h, outW, outH);
    } else {
        outW = source.w * scale;
        outH = source.h * scale;
        // Resizes only on a real change: a 320x200 area at scale 2 asks for 640x400 once, not at
        // each Sync.
        if (outW != m_windowW || outH != m_windowH) {
            SDL_SetWindowSize(m_window, outW, outH);
            m_windowW = outW;
            m_windowH = outH;
        }
    }
    // Kept as a copy, since Set replaces the viewport's rectangle and the comparison below needs
    // the old one.
    const ViewRect before = m_viewport.Source();
    const int beforeScale = m_viewport.Scale();
    m_viewport.Set(source, outW, outH, scale);
    const ViewRect& after = m_viewport.Source();
    if (before.x != after.x || before.y != after.y || before.w != after.w || before.h != after.h ||
        beforeScale != scale)
        m_needsRender = true;
    // ApplyCursor reads the scale from the viewport, so this has to come after Set.
    if (scale != m_cursorScale) ApplyCursor();

    if (main && !m_shown) {
        SDL_ShowWindow(m_window);
        m_shown = true;
        m_needsRender = true;
    }
    UpdateTitle();
}

void SdlHost::UpdateTitle() {
    std::string title = m_caption.empty() ? std::string(kDefaultTitle) : Cp1252ToUtf8(m_caption);
    // The bytes are a dash in UTF-8. Caption and hint are converted from code page 1252 first,
    // since SDL takes UTF-8 titles.
    if (m_menu.IsOpen()) title += "  \xE2\x80\x94  " + Cp1252ToUtf8(m_menu.Hint());
    if (title != m_title) {
        SDL_SetWindowTitle(m_window, title.c_str());
        m_title = title;
    }
}

std::string SdlHost::WindowTitle() const { return SDL_GetWindowTitle(m_window); }

void SdlHost::RenderIfNeeded() {
    // Before the first picture the flag stays set, so the request is kept and met as soon as there
    // is something to draw.
    if (!m_needsRender || !m_presenter->HasPicture()) return;
    m_presenter->Render(m_viewport);
    m_needsRender = false;
}

void SdlHost::Present(const ScreenFrame& frame) {
    if (m_presenter->Update(frame)) m_needsRender = true;
    // Sync must run between Update and drawing: it may move the view, and it sets m_needsRender
    // when it does.
    Sync();
    RenderIfNeeded();
}

std::vector<std::uint32_t> SdlHost::ReadBack() { return m_presenter->ReadBack(m_viewport); }

// ---- input ----

void SdlHost::Poll() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
    // Drawn after the queue is empty, so several expose or resize events cost one redraw.
    RenderIfNeeded();
}

void SdlHost::WaitUntil(std::optional<std::uint32_t> deadline) {
    // Brings the window up to date before sleeping, since the wait may last long and nothing is
    // drawn during it.
    Sync();
    RenderIfNeeded();
    SDL_Event event;
    int got = 0;
    if (deadline) {
        // The signed difference survives the wrap of the 32-bit clock: deadline 5 with now at
        // 0xFFFFFFFB gives 10 ms. A deadline already reached returns without taking an event.
        const std::int32_t ms = static_cast<std::int32_t>(*deadline - NowMs());
        if (ms <= 0) return;
        got = SDL_WaitEventTimeout(&event, ms);
    } else {
        got = SDL_WaitEvent(&event);
    }
    // At most one event is handled here; the others stay queued for the next Poll or wait.
    if (got) HandleEvent(event);
}

void SdlHost::Wake() {
    // SDL_RegisterEvents gives -1 when no event numbers are left, and zero means Init has not
    // registered one. The event pushed below has no case in HandleEvent; its arrival alone ends
    // the wait.
    if (!m_wakeEvent || m_wakeEvent == static_cast<Uint32>(-1)) return;
    SDL_Event event{};
    event.type = m_wakeEvent;
    SDL_PushEvent(&event);
}

void SdlHost::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION: {
            int x = 0, y = 0;
            m_viewport.WindowToScreen(event.motion.x, event.motion.y, x, y);
            InputMouseMove(x, y);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const auto button = ButtonOf(event.button.button);
            if (!button) break;
            // A mouse button closes the menu but is not used up by it: the click still goes on to
            // the program.
            if (m_menu.IsOpen()) {
                m_menu.Close();
                UpdateTitle();
            }
            int x = 0, y = 0;
            m_viewport.WindowToScreen(event.button.x, event.button.y, x, y);
            InputMouseButton(*button, event.type == SDL_MOUSEBUTTONDOWN, x, y);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: OnKey(event.key); break;
        case SDL_TEXTINPUT: OnText(event.text.text, false); break;
        // Text still being composed in an input method; OnText sends it as interim characters.
        case SDL_TEXTEDITING: OnText(event.edit.text, true); break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED: InputAppActivate(true); break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // The menu closes before the program hears that it lost the focus, so it does
                    // not stay open in an inactive window.
                    if (m_menu.IsOpen()) {
                        m_menu.Close();
                        UpdateTitle();
                    }
                    InputAppActivate(false);
                    break;
                case SDL_WINDOWEVENT_CLOSE: InputCloseRequest(); break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                // Only marks the need to draw; RenderIfNeeded does it once from Poll or at the
                // next wait.
                case SDL_WINDOWEVENT_RESTORED: m_needsRender = true; break;
                default: break;
            }
            break;
        case SDL_QUIT: InputCloseRequest(); break;  // a signal to stop: close in order
        default: break;
    }
}

void SdlHost::OnKey(const SDL_KeyboardEvent& key) {
    const UINT vk = VirtualKeyOfSdlKey(key.keysym.sym, key.keysym.scancode, key.keysym.mod);
    // Keys without a virtual-key code are dropped, both press and release.
    if (!vk) return;
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    const bool ctrl = (key.keysym.mod & KMOD_CTRL) != 0;
    if (key.type == SDL_KEYUP) {
        // When the menu took the press, the program must not see a release without one. erase
        // returns 1 for such a key and forgets it.
        if (m_swallowed.erase(vk)) return;
        InputKey(vk, false);
        return;
    }
    RECT client{};
    HWND main = nullptr;
    GetMainClientScreenRect(&client, &main);
    const bool wasOpen = m_menu.IsOpen();
    if (m_menu.OnKeyDown(vk, alt, main)) {
        m_swallowed.insert(vk);
        // SDL sends the typed text as a separate event after the key press, so OnText has to be
        // told to drop it.
        m_dropText = true;
        // The title carries the menu's hint, so it is refreshed when the menu opens or closes and
        // while it stays open, where a key may have changed the hint.
        if (wasOpen != m_menu.IsOpen() || m_menu.IsOpen()) UpdateTitle();
        return;
    }
    // A key the menu took may produce no text at all; clearing the flag here keeps it from eating
    // the text of this later key.
    m_dropText = false;
    InputKey(vk, true, key.repeat != 0);
    // SDL's text events leave out control characters, so they are made here, after the key press
    // as in Windows' message order.
    if (const std::uint8_t ch = ControlCharOfKey(vk, ctrl, alt)) InputChar(ch);
}

void SdlHost::OnText(const char* utf8, bool interim) {
    // Interim text neither is dropped nor clears the flag; that waits for finished text.
    if (!interim && m_dropText) {
        m_dropText = false;
        return;
    }
    const std::size_t n = std::strlen(utf8);
    for (std::size_t i = 0; i < n;) {
        // Limited to the bytes left, so a sequence cut short at the end does not read past the
        // string. The bytes C3 A9 give length 2 and become the single byte E9.
        const std::size_t len = std::min(SequenceLength(static_cast<unsigned char>(utf8[i])), n - i);
        // A character the code page lacks cannot be typed into the title; the others still are.
        if (const auto bytes = Utf8ToCp1252(std::string_view(utf8 + i, len)); bytes && bytes->size() == 1) {
            const auto ch = static_cast<std::uint8_t>((*bytes)[0]);
            if (interim) {
                InputImeChar(ch);
            } else {
                InputChar(ch);
            }
        }
        i += len;
    }
}

// ---- cursor ----

void SdlHost::SetCursorImage(const CursorImage* image) {
    // Set for null too, which tells a program that hides the cursor from one that has not set any
    // yet.
    m_cursorSet = true;
    if (!image) {
        m_cursor.reset();
        m_cursorPixels.clear();
    } else {
        m_cursor = *image;
        const std::size_t count = image->pixels && image->width > 0 && image->height > 0
                                      ? static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height)
                                      : 0;
        m_cursorPixels.assign(image->pixels, image->pixels + count);
        // The copied struct still points at the caller's pixels; it is turned to our own copy,
        // because Sync may apply the cursor again long after this call. It must follow assign,
        // which can move the buffer.
        m_cursor->pixels = m_cursorPixels.data();
    }
    ApplyCursor();
}

void SdlHost::ApplyCursor() {
    // Recorded even when no cursor is set, or Sync would see a different scale and call this each
    // time.
    m_cursorScale = m_viewport.Scale();
    if (!m_cursorSet) return;  // SDL's own arrow until the program sets a cursor
    m_cursors->Set(m_cursor ? &*m_cursor : nullptr, m_cursorScale);
}

// ---- boxes and clipboard ----

int SdlHost::ShowMessageBox(const std::string& text, const std::string& caption, unsigned type) {
    // A window not shown yet is not offered as the box's parent.
    return ShowSdlMessageBox(m_shown ? m_window : nullptr, text, caption, type, m_options.boxRunner);
}

void SdlHost::SetClipboardText(const std::string& utf8) {
    if (SDL_SetClipboardText(utf8.c_str()) != 0) std::fprintf(stderr, "sdl: cannot set the clipboard: %s\n", SDL_GetError());
}

std::optional<std::string> SdlHost::GetClipboardText() {
    if (!SDL_HasClipboardText()) return std::nullopt;
    char* text = SDL_GetClipboardText();
    if (!text) return std::nullopt;
    // Copied before SDL_free, as SDL allocates the text and leaves freeing it to the caller.
    std::string out = text;
    SDL_free(text);
    return out;
}

// ---- audio ----

void SdlHost::AudioCallback(void* user, Uint8* stream, int len) {
    auto* host = static_cast<SdlHost*>(user);
    // Two channels of 16 bits make 4 bytes a frame, so a 4096-byte buffer asks the mixer for 1024
    // frames.
    const std::size_t frameBytes = sizeof(std::int16_t) * static_cast<std::size_t>(host->m_audioChannels);
    const std::size_t frames = static_cast<std::size_t>(len) / frameBytes;
    sound::MixerPull(reinterpret_cast<std::int16_t*>(stream), frames);
    const std::size_t used = frames * frameBytes;
    // Bytes beyond the last whole frame are set to zero, which is silence in signed 16-bit sound.
    if (used < static_cast<std::size_t>(len)) std::memset(stream + used, 0, static_cast<std::size_t>(len) - used);
}

bool SdlHost::StartAudio(const AudioSpec& spec) {
    // Closing the old device first means no callback is running while m_audioChannels changes
    // below. A refused format therefore also leaves the sound stopped.
    StopAudio();
    if (spec.channels < 1 || spec.channels > 2 || spec.rate <= 0) return false;
    // The subsystem is started once and survives StopAudio; m_audioInit tells the destructor to
    // give it back.
    if (!m_audioInit) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            std::fprintf(stderr, "sdl: no audio output (%s); SDL_AUDIODRIVER=dummy runs without sound\n", SDL_GetError());
            return false;
        }
        m_audioInit = true;
    }
    SDL_AudioSpec want{};
    want.freq = spec.rate;
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(spec.channels);
    want.samples = kAudioFrames;
    want.callback = &SdlHost::AudioCallback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Set before the device opens, since the callback works out its frame size from it.
    m_audioChannels = spec.channels;
    // SDL converts to what the device wants; the callback always gets the mixer's format.
    m_audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!m_audio) {
        std::fprintf(stderr, "sdl: no audio output (%s); SDL_AUDIODRIVER=dummy runs without sound\n", SDL_GetError());
        return false;
    }
    m_audioSpec = have;
    // SDL opens devices paused; the callback starts to run from here.
    SDL_PauseAudioDevice(m_audio, 0);
    return true;
}

void SdlHost::StopAudio() {
    if (m_audio) SDL_CloseAudioDevice(m_audio);  // waits for a callback in progress
    // Zero makes another call harmless, as when StartAudio or the destructor stops audio that is
    // not running.
    m_audio = 0;
    m_audioSpec.reset();
}

}  // namespace win
