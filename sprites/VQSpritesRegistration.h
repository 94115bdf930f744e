// The scripts' and sprites' part of start-up: their keyword classes (the Command action, Sprite,
// ClipRect and SpritePanel). The program's entry calls it after the standard objects'; the
// script system's hooks are VQInstallScriptSystem's.
#pragma once

void VQRegisterSpriteClasses();
