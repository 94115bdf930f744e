// SetAmbientVolume sets the volume of the ambient sound's wave-out device, through what the
// title context knows of the device.
#pragma once

#include <cstdint>

#include "engine/VQCAction.h"

class VQCSetAmbientVolumeAction : public VQCAction {
public:
    void CopyFrom(const VQCAction& source) override;
    // The record: left volume, right volume (BE int32 each).
    std::int16_t Load(VQCInStream& stream, VQCEventObject* owner) override;
    // Left and right apart on a stereo device; the midpoint of the two, with 0 for the second
    // channel, on a mono one; nothing without a device. Always 1.
    std::int16_t Execute() override;

    void Set(std::int32_t left, std::int32_t right) {
        m_Left = left;
        m_Right = right;
    }

private:
    std::int32_t m_Left = 0;
    std::int32_t m_Right = 0;
};
