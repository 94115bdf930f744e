// The in-place animation of the keyword "MovieControl": a click starts it, pauses it while it
// plays and resumes it when paused; "AutoPlay" starts it when the page opens, a "SendMessage"
// of its message value clicks it, and it can close its own page when the animation ends.
#pragma once

#include <cstdint>

#include "engine/VQCClosePageAction.h"
#include "engine/VQCDisplayObject.h"
#include "engine/VQCPicsActions.h"
#include "foundation/VQCPoint.h"
#include "foundation/VQCString.h"

class VQCResource;

class VQCMovieControl : public VQCDisplayObject {
public:
    VQCMovieControl();
    ~VQCMovieControl() override;

    // The play action's start makes this control the wave-done target; its finish clears it.
    void OnHookBefore(VQCHook* hook, VQHookParam param) override;
    void OnHookAfter(VQCHook* hook, VQHookParam param) override;
    void OnTimer(const VQCMessageRecord& record) override;
    std::int16_t OnMessage(std::int32_t* value) override;
    // 0 when the animation cannot be had; the control then stays inert.
    std::int16_t Realize() override;
    // 0 when the base block or the record cannot be read.
    std::int16_t Load(VQCInStream& stream, VQCGraphic* owner, VQCTypeId type) override;
    std::int16_t OnClick(const VQCPoint& point, std::int16_t flag) override;
    std::int16_t OnOpen() override;

    VQCMoviePlayPicsAction& GetPlayAction() { return m_Play; }
    VQCResource* GetAnimation() const { return m_Resource; }
    std::int32_t GetResourceValue() const { return m_ResourceValue; }

private:
    VQCMoviePlayPicsAction m_Play;
    VQCStopPicsAction m_Stop;
    VQCClosePageAction m_Close;
    VQCResource* m_Resource = nullptr;
    VQCString m_Name;
    std::int32_t m_ResourceValue = 0;
    VQCPoint m_Position;
    std::int16_t m_CloseAtEnd = 0;
    std::int16_t m_ClicksIgnored = 0;
    std::int32_t m_MessageValue = 0;
};
