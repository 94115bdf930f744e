// The panel of the keyword "NavPanel": a Display panel with the Display panel's record that
// adds nothing of its own.
#pragma once

#include "title/VQCDisplayPanel.h"

class VQCNavPanel : public VQCDisplayPanel {
public:
    VQCNavPanel();
};
