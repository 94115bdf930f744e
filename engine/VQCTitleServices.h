// What the engine asks of the title context: the title's own object, made by start-up and
// owned by the engine. The title's VQCTitleContext derives from it.
#pragma once

#include <cstdint>

#include "foundation/VQCObject.h"
#include "graphics/VQCDib.h"
#include "platform/core/WinTypes.h"

class VQCInStream;
class VQCPage;

class VQCTitleServices : public VQCObject {
public:
    // Called by the engine's start after the caret exists and before the main window is made;
    // installs the title's hooks.
    virtual std::int16_t Initialise() { return 1; }
    // Reads the title's part of the definition block, right after the template store.
    virtual std::int16_t Load(VQCInStream&) { return 1; }
    // Plays a closing popup's sound and waits for it; the title's page sounds come later, so
    // this returns at once.
    virtual void PlayCloseSoundAndWait(VQCPage*) {}
    // The options' first page snapshot (a copy of the holder: the options keep the bitmap),
    // and its release, which deletes it. Without options there is no snapshot.
    virtual VQCDib GetSnapshot1() { return VQCDib(); }
    virtual void ReleaseSnapshot1() {}

    // What SetAmbientVolume reads: whether the wave device can set its volume, and left and
    // right apart, and the wave-out device of the ambient sound (none until one plays).
    virtual std::int16_t CanSetVolume() { return 0; }
    virtual std::int16_t CanSetStereoVolume() { return 0; }
    virtual win::HWAVEOUT GetAmbientWaveOut() { return nullptr; }

    // The page history: records a page shown (1 when it was stored), and goes back one page
    // (1 when the page changed).
    virtual std::int16_t RecordHistory(std::int32_t) { return 0; }
    virtual std::int16_t GoBack() { return 0; }
};
