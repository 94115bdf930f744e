/*
 * Hands the page reference to the engine's own load and returns its result unchanged.
 */
#include "title/VQCTitlePageDef.h"

std::int16_t VQCTitlePageDef::Load(std::int32_t pageRef) { return VQCPageDefinition::Load(pageRef); }
