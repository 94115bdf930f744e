// The standard display objects' part of start-up: their keyword classes, the Bitmap's picture
// for the see-through panel and the edit boxes' side of the caret. The program's entry calls it
// after the type registry is numbered.
#pragma once

void VQRegisterObjectClasses();
