// Placeholder until data location exists: the data is taken to be where the settings say.
#include "shell/VQDataLocation.h"

std::int16_t VQLocateDataPath() { return 1; }
std::int16_t VQLocateCD() { return 1; }
