// The abstract base of the display objects that stand for an integer value within a range (the
// scroll bar, the picture slider, the technical-help text): minimum, maximum, value and page
// step, values to pixels and back with halves going up, line and page moves, and the link that
// takes range and value over from a partner on the same panel.
#pragma once

#include <cstdint>

#include "engine/VQCDisplayObject.h"

class VQCRangeControl : public VQCDisplayObject {
public:
    VQCRangeControl() = default;
    // Kills any engine timer of the object and unlinks it from its partners.
    ~VQCRangeControl() override;

    // Display-object operations. The record replaces the base block: object id, rectangle,
    // cursor name, link flag, partner id, minimum, maximum, start value.
    std::int16_t ResetFlags() override;
    std::int16_t Load(VQCInStream& stream, VQCGraphic* owner, VQCTypeId type) override;
    std::int16_t OnMouseDown(const VQCPoint& point) override;
    std::int16_t OnClick(const VQCPoint& point, std::int16_t flag) override;
    std::int16_t OnOpen() override;

    // The range control's own operations. SetRange does not clamp the value again.
    virtual void SetRange(std::int32_t minimum, std::int32_t maximum);
    virtual void SetRangeVirtual(std::int32_t minimum, std::int32_t maximum) { SetRange(minimum, maximum); }
    virtual void SetValue(std::int32_t value);
    virtual void SetValueVirtual(std::int32_t value) { SetValue(value); }
    virtual void Home() { SetValue(m_Minimum); }
    virtual void End() { SetValue(m_Maximum); }
    virtual void LineUp() { SetValue(Sum(m_Value, -1)); }
    virtual void LineDown() { SetValue(Sum(m_Value, 1)); }
    virtual void PageUp() { SetValue(Sum(m_Value, -static_cast<std::int64_t>(m_PageStep))); }
    virtual void PageDown() { SetValue(Sum(m_Value, m_PageStep)); }
    // Told after every SetValue; derived classes redraw here.
    virtual std::int16_t ValueChanged() { return 1; }
    virtual std::int32_t GetPageStep() { return m_PageStep; }

    void GetRange(std::int32_t* minimum, std::int32_t* maximum) const;
    std::int32_t GetValue() const { return m_Value; }
    // Takes the partner's range, page step and value (as the start value).
    void Link(VQCRangeControl* partner);
    // Both take the value itself, not its distance from the minimum.
    std::int32_t ValueToPixels(std::int32_t value) const;
    std::int32_t PixelsToValue(std::int32_t pixels) const;
    // The value kept within the range; the minimum wins when it is above the maximum.
    std::int32_t Clamp(std::int32_t value) const;

    std::int32_t GetMinimum() const { return m_Minimum; }
    std::int32_t GetMaximum() const { return m_Maximum; }
    std::int32_t GetSpan() const { return m_Span; }
    std::int32_t GetPixelLength() const { return m_PixelLength; }
    std::int32_t GetStartValue() const { return m_StartValue; }
    std::int16_t GetLinkFlag() const { return m_LinkFlag; }
    std::int32_t GetPartnerId() const { return m_PartnerId; }
    VQCRangeControl* GetLinkedPartner() const { return m_LinkedPartner; }
    VQCRangeControl* GetLinkedBy() const { return m_LinkedBy; }

protected:
    // a + b within the 32-bit range.
    static std::int32_t Sum(std::int64_t a, std::int64_t b);

    std::int16_t m_LinkFlag = 0;
    VQCRangeControl* m_LinkedPartner = nullptr;
    std::int32_t m_PartnerId = 0;
    VQCRangeControl* m_LinkedBy = nullptr;
    std::int32_t m_Minimum = 0;
    std::int32_t m_Maximum = 0;
    std::int32_t m_StartValue = 0;
    std::int32_t m_Value = 0;
    std::int32_t m_PageStep = 0;
    std::int32_t m_Span = 0;
    std::int32_t m_PixelLength = 0;
};
