// The title's scroll bar of the keyword "ScrollBar": the engine's part-picture scroll bar with a
// sound on the press and one on the release (an empty name plays nothing).
#pragma once

#include <cstdint>

#include "foundation/VQCString.h"
#include "objects/VQCScrollBarBase.h"

class VQCScrollBar : public VQCScrollBarBase {
public:
    // The scroll-bar record, then the press and release sound names; the names are read only
    // when the scroll-bar record loaded.
    std::int16_t Load(VQCInStream& stream, VQCGraphic* owner, VQCTypeId type) override;
    // A press the bar accepts stops the media and plays the press sound.
    std::int16_t OnMouseDown(const VQCPoint& point) override;
    std::int16_t OnClick(const VQCPoint& point, std::int16_t flag) override;

    const VQCString& GetPressSound() const { return m_PressSound; }
    const VQCString& GetReleaseSound() const { return m_ReleaseSound; }

private:
    // Posts a PlayNavSound of `name` owned by the bar, stopping all media first when asked.
    void PlaySound(const VQCString& name, bool stopMedia);

    VQCString m_PressSound;
    VQCString m_ReleaseSound;
};
