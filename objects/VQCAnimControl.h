// The television-style control of one animation: a play/pause button, a rewind button and a
// progress meter over a background. VQCAnimControlBase holds the behaviour and steps on a
// 100 ms engine timer; VQCAnimControl, the keyword "AnimControl", draws the "TV" bitmap
// resources, steps in time with the sound and takes its animation through the property "File".
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/VQCDisplayObject.h"
#include "engine/VQCPicsActions.h"
#include "foundation/VQCPoint.h"
#include "foundation/VQCRect.h"
#include "foundation/VQCString.h"
#include "graphics/VQCDib.h"

class VQCAnimControlBase : public VQCDisplayObject {
public:
    // The pictures, in the order of their resource names.
    enum Picture {
        kPlayOut, kPlayIn, kPlayGrey, kPlayGreyIn, kPauseOut, kPauseIn,
        kRewindOut, kRewindIn, kRewindGrey, kRewindGreyIn, kMeter, kBackground, kPictureCount
    };
    static const char* const kPictureNames[kPictureCount];

    VQCAnimControlBase();
    ~VQCAnimControlBase() override;

    void OnHookBefore(VQCHook* hook, VQHookParam param) override;
    void OnHookAfter(VQCHook* hook, VQHookParam param) override;
    void OnTimer(const VQCMessageRecord& record) override;
    // playing = 0 and a redraw.
    std::int16_t OnMediaReset() override;
    std::int16_t Realize() override = 0;
    std::int16_t Load(VQCInStream& stream, VQCGraphic* owner, VQCTypeId type) override;
    std::int16_t Draw(VQCPort* surface, const VQCRect& rect) override;
    std::int16_t OnMouseDown(const VQCPoint& point) override;
    std::int16_t OnClick(const VQCPoint& point, std::int16_t flag) override;
    std::int16_t SetObjectCursor(const VQCPoint& point) override;
    std::int16_t OnOpen() override;

    virtual void StartStepping();
    virtual void StopStepping();

    VQCMoviePlayPicsAction* GetPlayAction() const { return m_Play.get(); }
    std::int16_t IsPlaying() const { return m_Playing; }
    std::int16_t IsPlayPressed() const { return m_PlayPressed; }
    std::int16_t IsRewindPressed() const { return m_RewindPressed; }
    const VQCRect& GetPlayRect() const { return m_PlayRect; }
    const VQCRect& GetRewindRect() const { return m_RewindRect; }
    const VQCDib& GetPicture(Picture which) const { return m_Pictures[which]; }
    // The width of the meter's bar for the play action's frame.
    int MeterWidth();

protected:
    // The twelve pictures from the bitmap resources; whether the seven that are always drawn
    // are there.
    bool LoadPictures();
    // The fixed positions of the class and the button rectangles from them.
    void PlaceButtons(const VQCPoint& play, const VQCPoint& rewind, const VQCPoint& meter);
    // Makes the play, stop and seek actions for the current name; false (nothing kept) when
    // the animation cannot be had.
    bool MakeActions();
    void ReleaseActions();
    // Ends the play after its last frame; true when the play action is gone.
    virtual void OnPlayEnded();
    void Redraw();
    // The base's cursor rule: "Arrow" unless the object's cursor is offered over a button.
    void ChooseCursor(const VQCPoint& point);
    VQCPoint Relative(const VQCPoint& point);

    VQCPoint m_PlayPosition{15, 0};
    VQCPoint m_RewindPosition{0, 0};
    VQCPoint m_MeterPosition{4, 3};
    VQCRect m_PlayRect;
    VQCRect m_RewindRect;
    std::array<VQCDib, kPictureCount> m_Pictures{};
    std::unique_ptr<VQCMoviePlayPicsAction> m_Play;
    std::unique_ptr<VQCStopPicsAction> m_Stop;
    std::unique_ptr<VQCSeekPicsAction> m_Seek;
    VQCString m_Name;
    std::int16_t m_AutoPlay = 0;
    std::int16_t m_AutoRewind = 0;
    std::int16_t m_PressedPictures = 0;
    std::int16_t m_ButtonHeld = 0;
    std::int32_t m_CurrentFrame = 0;
    std::int16_t m_Playing = 0;
    std::int16_t m_AtStart = 1;
    std::int16_t m_PlayPressed = 0;
    std::int16_t m_RewindPressed = 0;
    std::int16_t m_TimerIndex = -1;
};

class VQCAnimControl : public VQCAnimControlBase {
public:
    static constexpr std::int32_t kPropFileName = 1323;

    ~VQCAnimControl() override;

    void OnTimer(const VQCMessageRecord& record) override;
    std::int16_t SetStringProperty(std::int32_t id, const VQCStringBase& value) override;
    std::int16_t DescribeProperty(std::int32_t id, std::int32_t* nameId) override;
    // 0 when a TV picture is missing.
    std::int16_t Realize() override;
    std::int16_t SetObjectCursor(const VQCPoint& point) override;
    void StartStepping() override;
    void StopStepping() override;

protected:
    void OnPlayEnded() override;

private:
    // Makes the actions for the name and plays the animation with a click on play.
    void Start();
};
