/*
 * Selects item 0 on opening; without a collage it still answers 1.
 */
#include "screens/VQCSetFirstGroupCollage.h"

#include "objects/VQCCollage.h"

std::int16_t VQCSetFirstGroupCollage::OnOpen() {
    if (VQCCollage* collage = GetCollage()) collage->Select(0, kSelectByProgram);
    return 1;
}
