/*
 * Shows a window onto a taller picture and scrolls the picture with the value. Realize loads the
 * picture and derives the pixel length and page step from its height; Draw and GetPicture call it
 * when no picture is present. Value changes redraw the object through its panel, and the property
 * methods expose value, minimum and maximum while passing other ids to the base.
 */
#include "objects/VQCSlider.h"

#include "engine/VQCEngine.h"
#include "engine/VQCGraphic.h"
#include "foundation/VQCInStream.h"
#include "graphics/VQPictureSection.h"

namespace {

// The string ids of the properties' names.
constexpr std::int32_t kScrollPositionTopName = 10383;
constexpr std::int32_t kDisabledName = 1307;

bool IsSliderProperty(std::int32_t id) {
    return id == kPropSliderValue || id == kPropSliderMaximum || id == kPropSliderMinimum;
}

}  // namespace

// Starts both conversions at one pixel per unit, with no zero divisor.
VQCSlider::VQCSlider() {
    m_Span = 1;
    m_PixelLength = 1;
}

VQCSlider::~VQCSlider() { VQCSlider::Unrealize(); }

std::int16_t VQCSlider::DescribeProperty(std::int32_t id, std::int32_t* nameId) {
    if (!IsSliderProperty(id)) return VQCRangeControl::DescribeProperty(id, nameId);
    if (nameId != nullptr) *nameId = id == kPropSliderValue ? kScrollPositionTopName : kDisabledName;
    return kPropertyInt;
}

std::int16_t VQCSlider::GetIntProperty(std::int32_t id, std::int32_t* out) {
    if (!IsSliderProperty(id)) return VQCRangeControl::GetIntProperty(id, out);
    if (const std::int16_t kind = CheckPropertyType(id, kPropertyInt); kind != kPropertyOk) return kind;
    // The type check comes first, so its answer takes precedence over that for a null pointer.
    if (out == nullptr) return kPropertyBadValue;
    *out = id == kPropSliderValue ? m_Value : id == kPropSliderMaximum ? m_Maximum : m_Minimum;
    return kPropertyOk;
}

std::int16_t VQCSlider::SetIntProperty(std::int32_t id, std::int32_t value) {
    if (!IsSliderProperty(id)) return VQCRangeControl::SetIntProperty(id, value);
    if (const std::int16_t kind = CheckPropertyType(id, kPropertyInt); kind != kPropertyOk) return kind;
    // A new value is clamped and redrawn; a new limit goes in with the other limit unchanged.
    if (id == kPropSliderValue)
        SetValueVirtual(value);
    else if (id == kPropSliderMaximum)
        SetRangeVirtual(m_Minimum, value);
    else
        SetRangeVirtual(value, m_Maximum);
    return kPropertyOk;
}

std::int16_t VQCSlider::LoadSliderPicture() {
    Unrealize();
    m_Picture = LoadImageFile(m_PictureName.GetText(), 0, 1);
    // Recorded so that Draw does not try the load again at each repaint; Unrealize clears it.
    m_LoadFailed = m_Picture.IsNull();
    if (m_Picture.IsNull()) return 0;
    m_PictureRect = VQCRect(0, 0, m_Picture.Width(), m_Picture.Height());
    return 1;
}

std::int16_t VQCSlider::Realize() {
    if (LoadSliderPicture() == 0) return 0;
    // Counts the rows hidden by the window: a picture of 500 in an object of 100 gives 400.
    m_PixelLength = m_Picture.Height() - GetObjectRect().GetHeight();
    if (m_Span == 0 || m_PixelLength == 0) m_Span = m_PixelLength = 1;
    // Needs the pixel length set above. With a span of 100 and a length of 400, a window of 100
    // rows gives a page of 25.
    m_PageStep = PixelsToValue(GetObjectRect().GetHeight());
    return 1;
}

std::int16_t VQCSlider::Unrealize() {
    VQDeletePictureSection(m_Picture);
    m_Picture = VQCDib();
    m_LoadFailed = false;
    return 1;
}

std::int16_t VQCSlider::Load(VQCInStream& stream, VQCGraphic* owner, VQCTypeId type) {
    if (VQCRangeControl::Load(stream, owner, type) == 0) return 0;
    VQReadStringRef(stream, m_PictureName);
    return stream.fail() ? 0 : 1;
}

std::int16_t VQCSlider::Draw(VQCPort* surface, const VQCRect& rect) {
    if (m_Picture.IsNull() && (m_LoadFailed || VQCSlider::Realize() == 0)) return 0;
    const VQCRect& object = GetObjectRect();
    VQCRect place = rect;
    place.IntersectWith(object);
    // An area outside the object needs no drawing and counts as success.
    if (place.IsEmpty() != 0) return 1;
    // The picture's row ValueToPixels(value) is shown at the object's top edge.
    const VQCPoint source(place.left - object.left, place.top - object.top + ValueToPixels(m_Value));
    // With a span of 100 and a length of 400, value 50 puts row 200 at the top, so an area
    // starting 30 rows down begins at row 230.
    return DrawBitmap(surface, m_Picture, place, source, 0);
}

std::int16_t VQCSlider::ValueChanged() {
    VQCGraphic* owner = GetOwnerPanel();
    // Each visible row shifts with the value, so the whole object is redrawn.
    return owner != nullptr ? owner->Redraw(nullptr, &GetObjectRect(), 1) : 0;
}

VQCDib VQCSlider::GetPicture() {
    // The result is still null if loading fails. The slider keeps ownership, and Unrealize
    // releases the section.
    if (m_Picture.IsNull()) Realize();
    return m_Picture;
}
