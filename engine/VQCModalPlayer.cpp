#include "engine/VQCModalPlayer.h"

#include <new>

#include "engine/VQCEngine.h"
#include "engine/VQCPicsActions.h"
#include "engine/VQCResource.h"
#include "platform/core/Clock.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/Window.h"

namespace {

// How long a sequence may take at most: generous frames, and a margin, so that a sequence
// whose completions stop coming (no sound device) still ends.
win::DWORD PlayLimitMs(std::int32_t frames) {
    const std::int64_t count = frames > 0 ? frames : 0;
    return static_cast<win::DWORD>(2000 + 250 * (count + 1));
}

}  // namespace

VQCModalPlayer::VQCModalPlayer() = default;
VQCModalPlayer::~VQCModalPlayer() {
    if (VQCEngine* engine = VQGetEngine()) engine->ClearWaveDoneTarget(this);
}

std::int16_t VQCModalPlayer::Prepare(const VQCStringBase& name, VQCEventObject* owner) {
    m_Action.reset(new (std::nothrow) VQCMoviePlayPicsAction);
    if (!m_Action) return 0;
    m_Action->SetOwnerRelative(0);
    if (m_Action->SetAndAcquire(name, -1, -1, 1, 0, 0, owner, 0, 0) == 0) return 0;
    // A sequence whose file cannot be opened is held but cannot play.
    return Playable() ? 1 : 0;
}

bool VQCModalPlayer::Playable() const {
    VQCResource* resource = m_Action ? m_Action->GetResource() : nullptr;
    return resource != nullptr && resource->IsLoaded() != 0;
}

std::int16_t VQCModalPlayer::RunModal() {
    if (!Playable()) return 0;
    if (m_Action->Execute() != 1) return 0;
    VQCEngine* engine = VQGetEngine();
    bool endBusy = false;
    if (engine != nullptr) {
        engine->SetWaveDoneTarget(this);
        if (engine->IsBusy() == 0) {
            engine->BeginBusy();
            endBusy = true;
        }
    }
    m_Playing = 1;
    win::HWND previous = win::SetCapture(VQGetMainWindow());
    const win::DWORD start = win::GetTickCount();
    const win::DWORD limit = PlayLimitMs(m_Action->GetLength());
    bool quit = false;
    int quitCode = 0;
    while (m_Playing == 1) {
        win::MSG msg{};
        if (win::PeekMessageA(&msg, nullptr, 0, 0, win::PM_REMOVE)) {
            if (msg.message == win::MM_WOM_DONE) {
                win::TranslateMessage(&msg);
                win::DispatchMessageA(&msg);
            } else if (msg.message == win::WM_PAINT) {
                // Lost like the rest, but the window must stop asking.
                win::ValidateRect(msg.hwnd, nullptr);
            } else if (msg.message == win::WM_QUIT) {
                quit = true;
                quitCode = static_cast<int>(msg.wParam);
            }
            continue;
        }
        // Completions stop when nothing plays any more; the sequence then ends here.
        VQCResource* resource = m_Action->GetResource();
        if (resource == nullptr || resource->IsPlaying() == 0 || win::GetTickCount() - start > limit) break;
        win::WaitMessage();
    }
    m_Playing = 0;
    if (engine != nullptr) engine->ClearWaveDoneTarget(this);
    if (previous != nullptr && win::IsWindow(previous)) win::SetCapture(previous);
    else win::ReleaseCapture();
    if (endBusy) engine->EndBusy();
    // The request to stop the program is not one of the messages the sequence may swallow.
    if (quit) win::PostQuitMessage(quitCode);
    return 1;
}

void VQCModalPlayer::OnTimer(const VQCMessageRecord& record) {
    if (!m_Action) {
        m_Playing = 0;
        return;
    }
    m_Action->Advance(record);
    VQCResource* resource = m_Action->GetResource();
    if (resource == nullptr) {
        m_Playing = 0;
        return;
    }
    if (resource->IsAtEnd() != 0) {
        if (VQCEngine* engine = VQGetEngine()) engine->ClearWaveDoneTarget(this);
        m_Playing = 0;
    }
}
