/*
 * Keeps an integer between a minimum and a maximum and converts it to and from pixels by the ratio
 * of pixel length to span. Load fills the range and start value, OnOpen may link to a partner and
 * then applies the start value, and later moves go through the virtual SetValue, which clamps and
 * calls ValueChanged. SetRange derives the span; the pixel length is left to derived classes.
 */
#include "objects/VQCRangeControl.h"

#include <limits>

#include "engine/VQCActionQueue.h"
#include "engine/VQCEngine.h"
#include "engine/VQCGraphic.h"
#include "foundation/VQCInStream.h"

VQCRangeControl::~VQCRangeControl() {
    if (VQCEngine* engine = VQGetEngine())
        while (engine->KillTimer(this, -1) != 0) {
        }
    // The links are not owned: neither side may reach a control that has gone.
    if (m_LinkedPartner != nullptr && m_LinkedPartner->m_LinkedBy == this) m_LinkedPartner->m_LinkedBy = nullptr;
    if (m_LinkedBy != nullptr && m_LinkedBy->m_LinkedPartner == this) m_LinkedBy->m_LinkedPartner = nullptr;
}

namespace {

template <class T>
std::int32_t Saturate(T value) {
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// (2 * a * b / c + 1) >> 1, so that halves go up, without overflow; 0 for a divisor of 0.
std::int32_t ScaleRounded(std::int32_t a, std::int32_t b, std::int32_t c) {
    if (c == 0) return 0;
    // With both factors at the 32-bit minimum the doubled product is 2^63, one more than a signed
    // 64-bit integer holds. For 3 * 5 / 2 the steps give 30, 15, 16 and 8; for -3 * 5 / 2 they
    // give -30, -15, -14 and -7.
    const __int128 product = 2 * static_cast<__int128>(a) * b;
    return Saturate((product / c + 1) >> 1);
}

}  // namespace

std::int32_t VQCRangeControl::Sum(std::int64_t a, std::int64_t b) { return Saturate(a + b); }

std::int16_t VQCRangeControl::ResetFlags() {
    VQCDisplayObject::ResetFlags();
    SetFlags(kObjResetResources);
    return 1;
}

std::int16_t VQCRangeControl::Load(VQCInStream& stream, VQCGraphic* owner, VQCTypeId type) {
    if (Init(owner, type) == 0 || ResetFlags() == 0) return 0;
    std::int32_t id = 0;
    VQCRect rect;
    VQCStringBase cursor;
    stream >> id >> rect;
    VQReadStringRef(stream, cursor);
    stream >> m_LinkFlag >> m_PartnerId >> m_Minimum >> m_Maximum >> m_StartValue;
    if (stream.fail()) return 0;
    SetId(id);
    GetObjectRect() = rect;
    SetCursorName(cursor.GetText());
    // Clamp reads the two limits, not the span, so it can run before SetRange. SetRange is
    // virtual: the scroll bar's override runs from here, before its own part of the record is
    // read.
    m_Value = Clamp(m_StartValue);
    SetRange(m_Minimum, m_Maximum);
    return 1;
}

std::int16_t VQCRangeControl::OnMouseDown(const VQCPoint&) { return 1; }

std::int16_t VQCRangeControl::OnClick(const VQCPoint&, std::int16_t) {
    if (TestFlags(kObjResetResources) != 0) StopMedia(0, VQRes::ALL);
    return 1;
}

std::int16_t VQCRangeControl::OnOpen() {
    // A control that already has a value keeps it across re-opening.
    if (m_Value != 0) m_StartValue = m_Value;
    // Link zeroes the value and puts the partner's value in the start value, so a linked control
    // opens at its partner's value.
    if (m_LinkFlag != 0)
        if (VQCGraphic* owner = GetOwnerPanel())
            if (auto* partner = dynamic_cast<VQCRangeControl*>(owner->FindObject(m_PartnerId)))
                if (partner != this) Link(partner);
    SetValue(m_StartValue);
    return 1;
}

void VQCRangeControl::SetRange(std::int32_t minimum, std::int32_t maximum) {
    m_Minimum = minimum;
    m_Maximum = maximum;
    // Equal limits give a span of 1, which keeps the divisor in ValueToPixels from being zero.
    m_Span = minimum == maximum ? 1 : Sum(maximum, -static_cast<std::int64_t>(minimum));
}

void VQCRangeControl::SetValue(std::int32_t value) {
    m_Value = Clamp(value);
    ValueChanged();
}

void VQCRangeControl::GetRange(std::int32_t* minimum, std::int32_t* maximum) const {
    if (minimum != nullptr) *minimum = m_Minimum;
    if (maximum != nullptr) *maximum = m_Maximum;
}

void VQCRangeControl::Link(VQCRangeControl* partner) {
    if (partner == nullptr) return;
    // The old partner may have been linked by another control since, so its back link is cleared
    // only while it still names this one.
    if (m_LinkedPartner != nullptr && m_LinkedPartner != partner && m_LinkedPartner->m_LinkedBy == this)
        m_LinkedPartner->m_LinkedBy = nullptr;
    m_LinkedPartner = partner;
    partner->m_LinkedBy = this;
    SetRangeVirtual(partner->m_Minimum, partner->m_Maximum);
    m_PageStep = partner->m_PageStep;
    m_Value = 0;
    m_StartValue = partner->m_Value;
}

std::int32_t VQCRangeControl::Clamp(std::int32_t value) const {
    // For a range of 10 to 20, 5 gives 10 and 25 gives 20; 20 itself fails this test and is
    // answered by the next.
    if (value < m_Maximum && value >= m_Minimum) return value;
    if (value >= m_Maximum && m_Maximum >= m_Minimum) return m_Maximum;
    return m_Minimum;
}

// With a span of 100 and a pixel length of 50, value 25 gives 13 pixels, and 13 pixels give 26
// back, so a round trip can shift the value.
std::int32_t VQCRangeControl::ValueToPixels(std::int32_t value) const {
    return ScaleRounded(value, m_PixelLength, m_Span);
}

std::int32_t VQCRangeControl::PixelsToValue(std::int32_t pixels) const {
    return ScaleRounded(pixels, m_Span, m_PixelLength);
}
