// The standard display objects' part of start-up: their keyword classes and the Bitmap's
// picture for the see-through panel. The program's entry calls it after the type registry is
// numbered.
#pragma once

void VQRegisterObjectClasses();
