// Registers the engine's media keyword classes (the picture, sound and random actions) and the
// two resource kinds with the type registry; start-up calls it after the registry is numbered.
#pragma once

void VQRegisterMediaClasses();
