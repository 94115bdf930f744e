// Finding the title's data: on a local or network disk, or on the CD-ROM.
#pragma once

#include <cstdint>

std::int16_t VQLocateDataPath();
std::int16_t VQLocateCD();
