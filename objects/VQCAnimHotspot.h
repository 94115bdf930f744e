// The clickable rectangle of the keyword "AnimHotspot": plays an animation with its sound at a
// fixed position when clicked, when its page opens ("AutoPlay") or when sent its message value,
// stepping it on the wave-out completions and raising on_finish at its end. Play mode -2 loops
// the animation and makes a click only raise on_click.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/VQCDisplayObject.h"
#include "engine/VQCPicsActions.h"
#include "foundation/VQCPoint.h"
#include "foundation/VQCString.h"

class VQCResource;

class VQCAnimHotspot : public VQCDisplayObject {
public:
    static constexpr std::int32_t kLoopMode = -2;

    VQCAnimHotspot();
    ~VQCAnimHotspot() override;

    void OnTimer(const VQCMessageRecord& record) override;
    std::int16_t OnMessage(std::int32_t* value) override;
    // With "LoadOnDemand" the animation is closed again; 1.
    std::int16_t OnMediaReset() override;
    std::int16_t Realize() override { return 1; }
    std::int16_t Load(VQCInStream& stream, VQCGraphic* owner, VQCTypeId type) override;
    std::int16_t ResetFlags() override;
    std::int16_t OnMouseDown(const VQCPoint& point) override;
    std::int16_t OnClick(const VQCPoint& point, std::int16_t flag) override;
    std::int16_t OnOpen() override;
    void MoveBy(const VQCPoint& offset) override;
    std::int16_t GetTransparent() override { return m_Transparent; }
    void SetTransparent() override { m_Transparent = 1; }
    void ClearTransparent() override { m_Transparent = 0; }

    // Makes the actions once (on a child page without "PlayInChild" on a stand-in object of the
    // parent page's panel); later calls move the animation to the current position and open
    // it again when it was closed. 0 when the animation or the parent panel cannot be had.
    std::int16_t Prepare();

    VQCMoviePlayPicsAction* GetPlayAction() const { return m_Play.get(); }
    VQCDisplayObject* GetHost() const { return m_Host.get(); }
    const VQCPoint& GetPosition() const { return m_Position; }
    std::int32_t GetAnimationLength() const { return m_Length; }

private:
    VQCResource* Resource() const;
    // On a child page without "PlayInChild" the animation plays on the parent page's panel.
    bool PlaysOnParent();
    // Executes the play action; when the animation plays this object steps it and, with the
    // busy flag, the engine is busy until its end.
    bool StartPlaying();
    void EndPlayBusy();
    // Closes the animation file ("LoadOnDemand").
    void Unload();

    std::int32_t m_MessageValue = 0;
    std::int32_t m_Length = 0;
    std::int32_t m_ParentPanelId = 0;
    std::unique_ptr<VQCDisplayObject> m_Host;
    std::unique_ptr<VQCPicsAction> m_Play;
    std::unique_ptr<VQCStopPicsAction> m_Stop;
    VQCStringBase m_Name;
    std::int16_t m_Preparing = 1;
    std::int16_t m_Transparent = 0;
    std::int32_t m_PlayMode = 0;
    VQCPoint m_Position;
    VQCPoint m_LoadedPosition;
    std::int16_t m_BusyFlag = 0;
    // This object began the engine's busy state and has not ended it.
    bool m_Busy = false;
    // A rewind of our own is under way: its reset is not a release.
    bool m_Rewinding = false;
};
