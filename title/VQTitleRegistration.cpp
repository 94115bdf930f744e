/*
 * Gives the engine's type registry one factory for the title's page definition and one for each of
 * two panel types.
 */
#include "title/VQTitleRegistration.h"

#include <new>

#include "engine/VQCTypeRegistry.h"
#include "title/VQCDisplayPanel.h"
#include "title/VQCNavPanel.h"
#include "title/VQCTitlePageDef.h"

namespace {
// The factories return null when memory runs out, because nothrow new does not throw.
VQCPageDefinition* NewTitlePageDef() { return new (std::nothrow) VQCTitlePageDef; }
VQCPanel* NewDisplayPanel() { return new (std::nothrow) VQCDisplayPanel; }
VQCPanel* NewNavPanel() { return new (std::nothrow) VQCNavPanel; }
}  // namespace

void VQRegisterTitleClasses() {
    VQCTypeRegistry::SetPageDefinitionClass(NewTitlePageDef);
    VQCTypeRegistry::SetPanelClass(VQPnl::Display, NewDisplayPanel);
    VQCTypeRegistry::SetPanelClass(VQPnl::NavPanel, NewNavPanel);
}
