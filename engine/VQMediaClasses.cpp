/*
 * Gives the type registry a maker function for each picture, sound and random action and for the
 * wave and animation resources, so that an object can be made from its type id.
 */
#include "engine/VQMediaClasses.h"

#include <new>

#include "engine/VQCAniPlayer.h"
#include "engine/VQCPicsActions.h"
#include "engine/VQCRandomActions.h"
#include "engine/VQCTypeRegistry.h"
#include "engine/VQCWaveActions.h"
#include "engine/VQCWavePlayer.h"

namespace {

template <class T>
VQCAction* Make() {
    // A failed allocation comes back as null instead of an exception, so whoever calls the maker
    // has to test the result.
    return new (std::nothrow) T;
}

template <class T>
VQCBase* MakeResource() {
    return new (std::nothrow) T;
}

}  // namespace

void VQRegisterMediaClasses() {
    VQCTypeRegistry::SetActionClass(VQAct::MOVIEPLAYPICS, Make<VQCMoviePlayPicsAction>);
    VQCTypeRegistry::SetActionClass(VQAct::PLAYPRELOADPICS, Make<VQCPlayPreloadPicsAction>);
    VQCTypeRegistry::SetActionClass(VQAct::PLAYPICS, Make<VQCPlayPicsAction>);
    VQCTypeRegistry::SetActionClass(VQAct::SEEKPICS, Make<VQCSeekPicsAction>);
    VQCTypeRegistry::SetActionClass(VQAct::STOPPICS, Make<VQCStopPicsAction>);
    VQCTypeRegistry::SetActionClass(VQAct::PLAYWAVE, Make<VQCPlayWaveAction>);
    VQCTypeRegistry::SetActionClass(VQAct::PlayStickerNarration, Make<VQCPlayWaveAction>);
    VQCTypeRegistry::SetActionClass(VQAct::PlayNavSound, Make<VQCPlayNavSoundAction>);
    VQCTypeRegistry::SetActionClass(VQAct::PlayRandomPics, Make<VQCPlayRandomPicsAction>);
    VQCTypeRegistry::SetActionClass(VQAct::PlayRandomOffsetPics, Make<VQCPlayRandomOffsetPicsAction>);
    VQCTypeRegistry::SetActionClass(VQAct::PlayRandomWave, Make<VQCPlayRandomWaveAction>);
    // VQCWaveAction::Sound casts its resource to VQCWavePlayer, so a WAVE class not derived from
    // that would never be given the play values.
    VQCTypeRegistry::SetResourceClass(VQRes::WAVE, MakeResource<VQCWavePlayer>);
    VQCTypeRegistry::SetResourceClass(VQRes::ANIMATION, MakeResource<VQCAniPlayer>);
}
