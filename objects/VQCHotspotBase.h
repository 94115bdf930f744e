// The clickable area every hotspot of the title builds on: an invisible rectangle with the
// "hand" cursor that raises on_rollon, on_rolloff and on_click, and flashes a colour-mapped
// copy of the panel's background picture over itself while its on_click actions run.
#pragma once

#include <cstdint>

#include "engine/VQCDisplayObject.h"
#include "foundation/VQCString.h"
#include "platform/core/WinTypes.h"

constexpr std::int32_t kPropHighlight = 5;
constexpr std::int32_t kPropOnClick = 25;
// Callable properties (an event procedure) are described as kind 4.
constexpr std::int16_t kPropertyCallable = 4;

class VQCHotspotBase : public VQCDisplayObject {
public:
    // Highlight modes 1 to 4 name the engine's highlight tables; 0 draws no highlight.
    static constexpr std::int32_t kHighlightModes = 5;
    static const VQCConstString s_CursorName;  // "hand"

    VQCHotspotBase();
    ~VQCHotspotBase() override;

    // The end of the click flash.
    void OnTimer(const VQCMessageRecord& record) override;
    // The "SendMessage" operation: a click that passed every check, whatever the value.
    std::int16_t OnMessage(std::int32_t* value) override;
    std::int16_t GetIntProperty(std::int32_t id, std::int32_t* out) override;
    std::int16_t SetIntProperty(std::int32_t id, std::int32_t value) override;
    std::int16_t GetBoolProperty(std::int32_t id, std::int16_t* out) override;
    std::int16_t SetBoolProperty(std::int32_t id, std::int16_t value) override;
    std::int16_t GetStringProperty(std::int32_t id, VQCStringObj* out) override;
    std::int16_t SetStringProperty(std::int32_t id, const VQCStringBase& value) override;
    std::int16_t DescribeProperty(std::int32_t id, std::int32_t* nameId) override;
    std::int16_t Realize() override;
    std::int16_t Load(VQCInStream& stream, VQCGraphic* owner, VQCTypeId type) override;
    std::int16_t ResetFlags() override;
    std::int16_t Draw(VQCPort* surface, const VQCRect& rect) override;
    std::int16_t OnMouseDown(const VQCPoint& point) override;
    std::int16_t OnClick(const VQCPoint& point, std::int16_t flag) override;
    std::int16_t OnRollOn() override;
    std::int16_t OnRollOff() override;
    // The engine's highlight table of a mode (0 to 4); null for any other mode.
    virtual win::HGLOBAL GetHighlightTable(std::int32_t mode);

    // Draws (on) or removes (off) the highlight over the object's rectangle.
    void Highlight(std::int16_t on);
    // Stores a mode without a check; one outside 0 to 4 then behaves as 0.
    std::int16_t SetHighlightMode(std::int32_t mode);
    // The mode in effect: the stored one when it is 0 to 4, else 0.
    std::int32_t GetHighlightMode() const;
    std::int32_t GetSecondValue() const { return m_SecondValue; }
    // Whether the flash timer runs.
    bool IsFlashing() const { return m_Flashing; }

protected:
    // Owned by the hotspot once set; derived classes keep pictures of their own here.
    void SetSavedImage(win::HGLOBAL image);
    void SetSavedBitmap(win::HBITMAP bitmap);

private:
    // Whether `id` is one of the hotspot's own properties (5, 25).
    static bool IsOwnProperty(std::int32_t id) { return id == kPropHighlight || id == kPropOnClick; }
    // Highlight, on_click and, with a mode, the flash timer.
    void Flash();
    void StopFlash();

    std::int32_t m_HighlightMode = 0;
    win::HGLOBAL m_SavedImage = nullptr;
    win::HBITMAP m_SavedBitmap = nullptr;
    std::int32_t m_SecondValue = 0;
    bool m_Flashing = false;
};
