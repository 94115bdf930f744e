/*
 * Builds the navigation panel entirely through the Display panel's own constructor.
 */
#include "title/VQCNavPanel.h"

VQCNavPanel::VQCNavPanel() = default;
