// The vertical scroll bar drawn from part pictures: up and down arrows, a thumb and a tiled
// track, each with a pressed variant. A press on an arrow or the track moves the value by a
// line or a page and repeats while the button is held, faster the longer it is held; the thumb
// can be dragged. One notify target is told 7 when the value changes and 8 when the bar goes.
#pragma once

#include <array>
#include <cstdint>

#include "foundation/VQCString.h"
#include "graphics/VQCDib.h"
#include "objects/VQCRangeControl.h"

class VQCScrollBarBase : public VQCRangeControl {
public:
    // Part pictures.
    enum Picture { kUpArrow, kDownArrow, kThumb, kTrack, kUpPressed, kDownPressed, kThumbDragged, kTrackPressed };
    static constexpr int kPictures = 8;
    // Zones of a press, top to bottom: up arrow, track above the thumb, thumb, track below it,
    // down arrow. Zone 3 is the whole track.
    enum Zone { kZoneNone = -1, kZoneUp = 0, kZoneDown = 1, kZoneThumb = 2, kZoneTrack = 3, kZoneAbove = 4,
                kZoneBelow = 5 };
    // Codes sent to the notify target.
    static constexpr std::int32_t kNotifyValue = 7;
    static constexpr std::int32_t kNotifyDestroyed = 8;
    static constexpr std::uint32_t kRepeatMs = 100;
    static constexpr std::int32_t kMaxStep = 4095;
    static constexpr std::int32_t kMaxTiming = 4680;

    VQCScrollBarBase();
    ~VQCScrollBarBase() override;

    void OnTimer(const VQCMessageRecord&) override { OnTick(); }
    // 0 when the loaded timing values are refused.
    std::int16_t Realize() override;
    // The range-control record, then eight part picture names, the two timing values, the line
    // step, the acceleration limit, live notify and the page step.
    std::int16_t Load(VQCInStream& stream, VQCGraphic* owner, VQCTypeId type) override;
    std::int16_t Draw(VQCPort* surface, const VQCRect& rect) override;
    std::int16_t OnMouseDown(const VQCPoint& point) override;
    std::int16_t OnClick(const VQCPoint& point, std::int16_t flag) override;
    std::int16_t SetObjectCursor(const VQCPoint& point) override;
    void SetRect(const VQCRect& rect) override;
    void SetRange(std::int32_t minimum, std::int32_t maximum) override;
    void SetValue(std::int32_t value) override;
    void LineUp() override { SetValue(Sum(m_Value, -static_cast<std::int64_t>(m_LineStep))); }
    void LineDown() override { SetValue(Sum(m_Value, m_LineStep)); }
    std::int16_t ValueChanged() override;

    // The auto-repeat, every 100 ms while an arrow or the track is held.
    virtual void OnTick();
    // Answers the previous target.
    virtual VQCDisplayObject* SetNotifyTarget(VQCDisplayObject* target);
    // Takes the pictures (owned from then on).
    virtual void SetParts(const std::array<VQCDib, kPictures>& pictures);
    // Only for pictures 1 to 7; 0 otherwise.
    virtual std::int16_t SetPart(int index, const VQCDib& picture);
    // Accepted (1) only when first >= second > 0 and 0 < line step <= limit <= 4680.
    virtual std::int16_t SetTiming(std::int32_t first, std::int32_t second, std::int32_t lineStep,
                                   std::int32_t limit);
    virtual std::int16_t GetLiveNotify() { return m_LiveNotify; }
    virtual void SetLiveNotify(std::int16_t on) { m_LiveNotify = on; }
    virtual void Enable() { m_Enabled = 1; }
    virtual void Disable() { m_Enabled = 0; }
    // Refused (0) below 1; else the smaller of n and the span.
    virtual std::int16_t SetPageStep(std::int32_t n);
    virtual std::int16_t SetPageStepVirtual(std::int32_t n) { return SetPageStep(n); }
    // The picture a zone is drawn with now; empty for none.
    virtual VQCDib GetPartPicture(int zone);
    // Places the parts in the object's rectangle and answers the bar width (-1 when no picture
    // gave one).
    virtual std::int32_t Layout();

    // Range, page step, and disabled for good when max is below 1.
    void Configure(std::int32_t minimum, std::int32_t maximum, std::int32_t page);

    // The rectangle of a zone (empty for none).
    VQCRect GetZoneRect(int zone) const;
    const VQCStringBase& GetPictureName(int index) const { return m_Names[static_cast<std::size_t>(index)]; }
    const VQCDib& GetPicture(int index) const { return m_Pictures[static_cast<std::size_t>(index)]; }
    std::int16_t IsEnabled() const { return m_Enabled; }
    std::int16_t IsDragging() const { return m_Dragging; }
    std::int16_t IsRepeating() const { return m_TimerRunning; }
    std::int32_t GetStep() const { return m_Step; }
    std::int32_t GetLineStep() const { return m_LineStep; }
    std::int32_t GetAccelerationLimit() const { return m_AccelerationLimit; }
    int GetPressedZone() const { return m_PressedZone; }
    VQCDisplayObject* GetNotifyTarget() const { return m_NotifyTarget; }

private:
    void NotifyTarget(std::int32_t code);
    void DeletePictures();
    void StopRepeat();
    // The track length after the layout or the range changed.
    void UpdateTrackLength();
    // The value of the linked range control follows the bar's.
    void UpdateLinked();
    // Draws the track picture down through `part`, starting with picture row `row`.
    void TileVertically(VQCPort* surface, const VQCDib& picture, const VQCRect& part, std::int32_t row);

    VQCRect m_UpRect;
    VQCRect m_DownRect;
    VQCRect m_ThumbRect;
    VQCRect m_TrackRect;
    VQCRect m_UpperTrack;
    VQCRect m_LowerTrack;
    std::array<VQCStringBase, kPictures> m_Names;
    std::array<VQCDib, kPictures> m_Pictures;
    std::int16_t m_TimerRunning = 0;
    std::int16_t m_Dragging = 0;
    int m_PressedZone = kZoneNone;
    std::int16_t m_Enabled = 1;
    VQCRect m_Dirty;
    std::int32_t m_AccelerationCountdown = 0;
    std::int32_t m_DelayCountdown = 0;
    std::int32_t m_Step = 0;
    VQCDisplayObject* m_NotifyTarget = nullptr;
    std::int32_t m_FirstTiming = 1;
    std::int32_t m_SecondTiming = 1;
    std::int32_t m_LineStep = 1;
    std::int32_t m_AccelerationLimit = 1;
    std::int16_t m_LiveNotify = 1;
};
