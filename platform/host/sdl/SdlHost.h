// The SDL host: a native window showing the main window's client area (whole-number scale or
// fullscreen), SDL input delivered to the layer's input entry points, waiting in
// SDL_WaitEventTimeout up to the next deadline, SDL audio pulling from the platform mixer,
// native message boxes and the SDL clipboard.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Host.h"
#include "platform/host/sdl/SdlCursors.h"
#include "platform/host/sdl/SdlMessageBox.h"
#include "platform/host/sdl/SdlPresenter.h"
#include "platform/host/sdl/SdlSettings.h"
#include "platform/host/sdl/SdlSystemMenu.h"
#include "platform/host/sdl/SdlViewport.h"

namespace win {

class SdlHost final : public Host {
public:
    struct Options {
        SdlSettings settings;
        // Runs message boxes instead of SDL_ShowMessageBox (tests); empty for native boxes.
        SdlBoxRunner boxRunner;
    };

    // Starts SDL's video and makes the window (hidden until a top-level window shows). Null,
    // with the reason in `error`, when there is no display to use.
    static std::unique_ptr<SdlHost> Create(const Options& options, std::string* error = nullptr);
    ~SdlHost() override;

    // Host.
    const char* Name() const override { return "sdl"; }
    std::uint32_t NowMs() override { return SDL_GetTicks(); }
    void Poll() override;
    void WaitUntil(std::optional<std::uint32_t> deadline) override;
    void Present(const ScreenFrame& frame) override;
    int ShowMessageBox(const std::string& text, const std::string& caption, unsigned type) override;
    void SetClipboardText(const std::string& utf8) override;
    std::optional<std::string> GetClipboardText() override;
    bool StartAudio(const AudioSpec& spec) override;
    void StopAudio() override;
    bool PullsAudioInRealTime() const override { return true; }
    void Wake() override;
    void SetCursorImage(const CursorImage* image) override;

    // Delivers one SDL event as Poll does.
    void HandleEvent(const SDL_Event& event);

    SDL_Window* Window() const { return m_window; }
    const SdlViewport& Viewport() const { return m_viewport; }
    const SdlPresenter& Presenter() const { return *m_presenter; }
    const SdlCursors& Cursors() const { return *m_cursors; }
    const SdlSystemMenu& SystemMenu() const { return m_menu; }
    std::string WindowTitle() const;
    bool WindowShown() const { return m_shown; }
    bool AudioRunning() const { return m_audio != 0; }
    std::optional<SDL_AudioSpec> AudioObtained() const { return m_audioSpec; }
    // The picture as the renderer draws it now (0x00RRGGBB, Viewport().Dest() size).
    std::vector<std::uint32_t> ReadBack();

private:
    explicit SdlHost(const Options& options);
    bool Init(std::string* error);
    // Follows the main window: the area shown, the window's size and title.
    void Sync();
    void RenderIfNeeded();
    void UpdateTitle();
    void OnKey(const SDL_KeyboardEvent& key);
    void OnText(const char* utf8, bool interim);
    void ApplyCursor();
    static void AudioCallback(void* user, Uint8* stream, int len);

    Options m_options;
    SDL_Window* m_window = nullptr;
    std::unique_ptr<SdlPresenter> m_presenter;
    std::unique_ptr<SdlCursors> m_cursors;
    SdlViewport m_viewport;
    SdlSystemMenu m_menu;
    Uint32 m_wakeEvent = 0;
    bool m_shown = false;
    bool m_needsRender = false;
    int m_windowW = 0;
    int m_windowH = 0;
    std::string m_caption;        // the main window's caption, code page 1252
    std::string m_title;          // the title set on the window, UTF-8
    std::set<UINT> m_swallowed;   // keys the system menu took, whose releases it takes too
    bool m_dropText = false;      // the text of a key the menu took
    std::optional<CursorImage> m_cursor;
    std::vector<std::uint32_t> m_cursorPixels;
    int m_cursorScale = 0;
    bool m_cursorSet = false;
    SDL_AudioDeviceID m_audio = 0;
    std::optional<SDL_AudioSpec> m_audioSpec;
    int m_audioChannels = 2;
    bool m_audioInit = false;
};

}  // namespace win
