// The display object of the keyword "WordBox": the display-object base alone, loaded, drawn,
// clicked and realized as the base does.
#pragma once

#include "engine/VQCDisplayObject.h"

class VQCWordBox : public VQCDisplayObject {};
