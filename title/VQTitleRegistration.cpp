#include "title/VQTitleRegistration.h"

#include <new>

#include "engine/VQCTypeRegistry.h"
#include "title/VQCTitlePageDef.h"

namespace {
VQCPageDefinition* NewTitlePageDef() { return new (std::nothrow) VQCTitlePageDef; }
}  // namespace

void VQRegisterTitleClasses() { VQCTypeRegistry::SetPageDefinitionClass(NewTitlePageDef); }
