/*
 * Plays a named animation inside a page by way of three actions it owns: play, stop and close
 * page. Realize binds them to the animation, and OnOpen, OnClick and OnMessage start or change the
 * playback. OnTimer steps the play action and, once it no longer runs, winds everything up. While
 * the animation plays, the control is the engine's wave-done target, which it must give up before
 * it is destroyed.
 */
#include "objects/VQCMovieControl.h"

#include "engine/VQCActionQueue.h"
#include "engine/VQCAniPlayer.h"
#include "engine/VQCEngine.h"
#include "engine/VQCGraphic.h"
#include "engine/VQCHook.h"
#include "engine/VQCPage.h"
#include "engine/VQCResource.h"
#include "foundation/VQCInStream.h"

VQCMovieControl::VQCMovieControl() {
    SetCursorName("Normal");
    m_Close.SetType(VQAct::ClosePage);
}

VQCMovieControl::~VQCMovieControl() {
    // Hooks, the wave-done target and the queue could each still lead to this control or its play
    // action, so all are cleared here.
    VQRemoveHooksOfTarget(this);
    if (VQCEngine* engine = VQGetEngine()) {
        engine->ClearWaveDoneTarget(this);
        // The play action is queued as it stands, not as a copy.
        if (VQCActionQueue* queue = engine->GetActionQueue()) queue->Forget(&m_Play);
    }
}

std::int16_t VQCMovieControl::Load(VQCInStream& stream, VQCGraphic* owner, VQCTypeId type) {
    if (VQCDisplayObject::Load(stream, owner, type) == 0) return 0;
    stream >> m_Name >> m_Position >> m_MessageValue >> m_CloseAtEnd >> m_ClicksIgnored;
    return stream.fail() ? 0 : 1;
}

std::int16_t VQCMovieControl::Realize() {
    const auto preload = static_cast<std::int16_t>(TestFlags(kObjPreload) != 0 ? 1 : 0);
    // Guards against a second Realize, which would otherwise acquire again and add the start
    // listener twice.
    if (m_Resource == nullptr) {
        if (m_Play.SetAndAcquire(m_Name, -1, -1, 1, preload, 1, this, static_cast<std::int16_t>(m_Position.x),
                                 static_cast<std::int16_t>(m_Position.y)) == 0)
            return 0;
        m_Play.AddStartListener(this);
        m_Play.SetStopMode(0);
        if (m_Stop.SetAndAcquire(m_Name, this) == 0) return 0;
    }
    if (m_CloseAtEnd != 0) {
        VQCGraphic* panel = GetOwnerPanel();
        if (VQCPage* page = panel != nullptr ? panel->GetPage() : nullptr) m_Close.Set(page->GetPageRef());
    }
    m_Resource = m_Play.GetResource();
    if (m_Resource == nullptr) return 0;
    // A value of 0 keeps OnOpen and OnClick from starting anything.
    m_ResourceValue = m_Resource->GetInitValue();
    return 1;
}

void VQCMovieControl::OnHookBefore(VQCHook* hook, VQHookParam param) {
    if (hook == nullptr || hook->IsActionHook() == 0 || param == 0) return;
    if (VQCEngine* engine = VQGetEngine()) engine->SetWaveDoneTarget(this);
}

void VQCMovieControl::OnHookAfter(VQCHook* hook, VQHookParam param) {
    if (hook == nullptr || hook->IsActionHook() == 0 || param == 0) return;
    if (VQCEngine* engine = VQGetEngine()) engine->ClearWaveDoneTarget(nullptr);
}

std::int16_t VQCMovieControl::OnMessage(std::int32_t* value) {
    if (value == nullptr || *value != m_MessageValue) return 1;
    // A message works even where mouse clicks are ignored, so the setting is lifted for this one
    // call and then put back.
    const std::int16_t ignored = m_ClicksIgnored;
    m_ClicksIgnored = 0;
    OnClick(GetObjectRect().GetTopLeft(), 0);
    m_ClicksIgnored = ignored;
    return 1;
}

std::int16_t VQCMovieControl::OnOpen() {
    VQCEngine* engine = VQGetEngine();
    if (m_ResourceValue != 0 && TestFlags(kObjAutoPlay) != 0 && m_Play.Enqueue(0) == 0) return 1;
    if (engine != nullptr) {
        engine->EndBusy();
        engine->SetCursor(g_ArrowCursorName.GetText());
    }
    return 1;
}

std::int16_t VQCMovieControl::OnClick(const VQCPoint&, std::int16_t flag) {
    if (m_ClicksIgnored != 0) return 1;
    // A click with a nonzero flag counts only for an object that is always active.
    if (flag != 0 && TestFlags(kObjAlwaysActive) == 0) return 1;
    if (m_ResourceValue == 0 || m_Resource == nullptr) return 1;
    VQCEngine* engine = VQGetEngine();
    if (engine == nullptr) return 0;
    auto* animation = dynamic_cast<VQCAniPlayer*>(m_Resource);
    if (m_Resource->IsPlaying() != 0) {
        engine->ClearWaveDoneTarget(nullptr);
        if (m_Stop.Execute() == 0) return 0;
    } else if (m_Resource->IsPaused() != 0) {
        // Only an animation player can be resumed; a paused resource of another type gives 0.
        if (animation == nullptr || animation->Resume() == 0) return 0;
        engine->SetWaveDoneTarget(this);
    } else if (StopMedia(0, VQRes::ALL) == 0) {
        // Clears the finished mark of an earlier run before the same action object is queued
        // again.
        m_Play.SetFinished(0);
        if (m_Play.Enqueue(0) == 0) return 0;
    }
    engine->EndBusy();
    engine->SetCursor(g_ArrowCursorName.GetText());
    return 1;
}

void VQCMovieControl::OnTimer(const VQCMessageRecord& record) {
    m_Play.Step(record);
    // The steps below wait until the play action has stopped running; the rewind comes after the
    // stop, and closing the page comes last.
    if (m_Play.IsRunning() != 0) return;
    if (VQCEngine* engine = VQGetEngine()) engine->ClearWaveDoneTarget(nullptr);
    m_Play.Finish();
    m_Stop.Execute();
    if (TestFlags(kObjAutoRewind) != 0 && m_Resource != nullptr) m_Resource->Rewind(0);
    // Closing the page deletes this control: a copy of the close action runs from the queue,
    // after this message.
    if (m_CloseAtEnd != 0) m_Close.Post();
}
