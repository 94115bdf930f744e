// The scripts' and sprites' part of start-up: their keyword classes (none built yet). The
// program's entry calls it after the standard objects'.
#pragma once

void VQRegisterSpriteClasses();
