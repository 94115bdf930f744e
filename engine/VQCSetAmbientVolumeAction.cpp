/*
 * Loads a left and a right volume and, when executed, applies them to the ambient wave-out device
 * if the title context has one and allows volume changes.
 */
#include "engine/VQCSetAmbientVolumeAction.h"

#include <algorithm>

#include "engine/VQCEngine.h"
#include "foundation/VQCInStream.h"
#include "media/VQCWaveStream.h"

void VQCSetAmbientVolumeAction::CopyFrom(const VQCAction& source) {
    VQCAction::CopyFrom(source);
    // A source of another type leaves both volumes unchanged.
    if (const auto* other = dynamic_cast<const VQCSetAmbientVolumeAction*>(&source)) Set(other->m_Left, other->m_Right);
}

std::int16_t VQCSetAmbientVolumeAction::Load(VQCInStream& stream, VQCEventObject* owner) {
    SetOwner(owner);
    stream >> m_Left >> m_Right;
    return stream.fail() ? 0 : 1;
}

std::int16_t VQCSetAmbientVolumeAction::Execute() {
    VQCEngine* engine = VQGetEngine();
    VQCTitleServices* context = engine != nullptr ? engine->GetTitleContext() : nullptr;
    if (context == nullptr || context->CanSetVolume() == 0) return 1;
    win::HWAVEOUT device = context->GetAmbientWaveOut();
    if (device == nullptr) return 1;
    if (context->CanSetStereoVolume() != 0) {
        WaveSetVolume(device, static_cast<std::uint16_t>(m_Left), static_cast<std::uint16_t>(m_Right));
    } else {
        // The 64-bit type keeps the difference from overflowing when the two int32 values lie far
        // apart. For 20000 and 40001 the midpoint is 20000 + 20001 / 2 = 30000.
        const std::int64_t low = std::min(m_Left, m_Right);
        const std::int64_t high = std::max(m_Left, m_Right);
        WaveSetVolume(device, static_cast<std::uint16_t>(low + (high - low) / 2), 0);
    }
    return 1;
}
