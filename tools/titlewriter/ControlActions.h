// The records of the page and control actions (closing a page, waiting, quitting, sending a
// value to an object, the ambient volume, BLEND), as the engine reads them.
#pragma once

#include <cstdint>

#include "tools/titlewriter/TitleRecords.h"

namespace titlewriter {

ActionRecord ClosePageAction(std::int32_t pageRef);
ActionRecord WaitAction(std::int32_t seconds);
ActionRecord QuitAction();
ActionRecord SendMessageAction(std::int32_t linkId, std::int32_t value);
// `type` is SendMessageInt or SendMessageEx.
ActionRecord SendMessageIntAction(std::int16_t type, std::int32_t pageRef, std::int32_t panelId,
                                  std::int32_t objectId, std::int32_t value);
ActionRecord SetAmbientVolumeAction(std::int32_t left, std::int32_t right);
ActionRecord BlendAction(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom,
                         std::int32_t noTable, std::int32_t objectId);

}  // namespace titlewriter
