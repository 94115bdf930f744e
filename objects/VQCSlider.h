// A tall picture shown through the object's rectangle and scrolled vertically by the value:
// the value picks the picture row shown at the object's top edge.
#pragma once

#include <cstdint>

#include "foundation/VQCString.h"
#include "graphics/VQCDib.h"
#include "objects/VQCRangeControl.h"

// Int properties of a slider.
constexpr std::int32_t kPropSliderValue = 91;
constexpr std::int32_t kPropSliderMaximum = 93;
constexpr std::int32_t kPropSliderMinimum = 95;

class VQCSlider : public VQCRangeControl {
public:
    VQCSlider();
    ~VQCSlider() override;

    std::int16_t GetIntProperty(std::int32_t id, std::int32_t* out) override;
    std::int16_t SetIntProperty(std::int32_t id, std::int32_t value) override;
    std::int16_t DescribeProperty(std::int32_t id, std::int32_t* nameId) override;
    // 1 when the picture is loaded.
    std::int16_t Realize() override;
    std::int16_t Unrealize() override;
    // The range-control record, then the picture name.
    std::int16_t Load(VQCInStream& stream, VQCGraphic* owner, VQCTypeId type) override;
    std::int16_t Draw(VQCPort* surface, const VQCRect& rect) override;
    std::int16_t ValueChanged() override;

    // Realizes when there is no picture.
    VQCDib GetPicture();
    const VQCStringBase& GetPictureName() const { return m_PictureName; }
    const VQCRect& GetPictureRect() const { return m_PictureRect; }

protected:
    // Loads the picture (reporting a missing file) and sets its rectangle; 1 with a picture.
    std::int16_t LoadSliderPicture();

    VQCStringBase m_PictureName;
    VQCDib m_Picture;
    VQCRect m_PictureRect;
    // The last load failed: drawing does not try (and report) again until the next realize.
    bool m_LoadFailed = false;
};
