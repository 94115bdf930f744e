#include "sprites/VQSpritesRegistration.h"

void VQRegisterSpriteClasses() {}
