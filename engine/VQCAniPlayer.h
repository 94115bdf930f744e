// The shared resource of an animation the title data names: a .ani file, a "WINPICS" resource or
// an archive member, played on the panel of the picture action's owner object and paced by its
// sound through the player.
#pragma once

#include <cstdint>

#include "engine/VQCResource.h"
#include "media/VQCAniStage.h"

class VQCEventObject;
class VQCMoviePlayPicsAction;
class VQCPort;
struct PICS;

class VQCAniPlayer : public VQCResource {
public:
    VQCAniPlayer();
    // Stops (closes the animation).
    ~VQCAniPlayer() override;

    // "&x": x.ani of the program's folder, else x as any other name; "@x": the WINPICS
    // resource x; others below the owner's folder or the data path. Opening failures show at
    // play (1042). Always 1.
    std::int16_t Load(VQCAction* owner) override;
    std::int16_t Play(VQCAction* owner) override;
    // Closes the animation (it is loaded again before its next use).
    std::int16_t Stop() override;
    // Flags 0 and 1 go back to the first frame: Stop, then Load for the current user.
    std::int16_t Rewind(std::int16_t flag) override;
    std::int16_t Advance(const VQCMessageRecord& record, VQCAction* owner) override;
    std::int16_t AttachPlayer(VQCPlayer* player) override;
    std::int16_t DetachPlayer(VQCPlayer* player) override;
    std::int32_t Length() override;
    std::int32_t Position() override;
    std::int16_t IsPlaying() override;
    std::int16_t IsPaused() override;
    std::int16_t IsAtStart() override;
    std::int16_t IsAtEnd() override;
    std::int16_t IsLoaded() override;

    // The animation stops where it is and can be resumed; 0 without an open animation.
    std::int16_t Pause();
    std::int16_t Resume();

    void SetPicsAction(VQCMoviePlayPicsAction* action) { m_PicsAction = action; }
    VQCMoviePlayPicsAction* GetPicsAction() const { return m_PicsAction; }
    PICS* GetPics() const { return m_Pics; }

private:
    // The panel of the owner's object, when the object is still open.
    VQCEventObject* StagePanel(VQCAction* owner);
    void Close();

    // The owner panel redraws what lies under transparent frames.
    class PanelStage : public VQCAniStage {
    public:
        std::int16_t RedrawStage(VQCPort* surface, const VQCRect& rect, std::int16_t flag) override;
        VQCEventObject* m_Panel = nullptr;
    };

    PICS* m_Pics = nullptr;
    std::int32_t m_FrameCount = 0;
    VQCMoviePlayPicsAction* m_PicsAction = nullptr;
    PanelStage m_Stage;
};
