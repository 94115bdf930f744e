// Stand-ins for the keyword classes whose libraries have not built them yet: actions without
// their parameters, display objects and panels. Records carry no length, so a stand-in cannot
// skip what it does not know: an object stand-in fails its load and a panel stand-in fails a
// page-data load (a panel made from its template alone works), each naming the keyword. Each is
// replaced by the real class of its keyword once that is registered with VQCTypeRegistry.
#pragma once

#include <cstdint>

#include "engine/VQCAction.h"
#include "engine/VQCDisplayObject.h"
#include "engine/VQCPanel.h"

// Every action keyword without a class. Its record is its type id only.
class VQCStandInAction : public VQCAction {
public:
    std::int16_t Execute() override { return 1; }
};

class VQCStandInDisplayObject : public VQCDisplayObject {
public:
    std::int16_t Load(VQCInStream& stream, VQCGraphic* owner, VQCTypeId type) override;
};

class VQCStandInPanel : public VQCPanel {
public:
    std::int16_t Load(VQCInStream& stream, VQCPageDefinition* definition) override;
};

// Reports on standard error that a keyword of `kind` ("display object", "panel") has no class.
void VQReportMissingClass(const char* kind, const char* keyword);
