// The type registry: numbers every keyword constant, holds the per-type tables (disabled
// action and display-object types, the four hook tables) and owns the factories that turn a
// type number into a new object of the keyword's class.
//
// The engine's own keyword classes are there from Init on. Each library above the engine
// registers its classes by keyword number from its one registration function, which start-up
// runs right after Init (VQSetUpLibraries); a keyword nobody registered is built as the
// engine's stand-in for it.
#pragma once

#include <cstdint>

#include "engine/VQCHook.h"
#include "engine/VQCTypeId.h"

class VQCAction;
class VQCDisplayObject;
class VQCPage;
class VQCPageDefinition;
class VQCPanel;

using VQActionCreator = VQCAction* (*)();
using VQDisplayObjectCreator = VQCDisplayObject* (*)();
using VQPanelCreator = VQCPanel* (*)();
using VQPageCreator = VQCPage* (*)();
using VQPageDefinitionCreator = VQCPageDefinition* (*)();
using VQResourceCreator = VQCBase* (*)();

class VQCTypeRegistry {
public:
    // Numbers the tables and makes the per-type tables; the engine's own classes are in place.
    static void Init();
    // Releases the tables and forgets every registered class.
    static void Shutdown();
    static bool IsInitialised();

    // Default-constructed objects of the keyword's class; null for NULL_, LAST_, a number
    // outside the table or a failed allocation.
    static VQCAction* CreateAction(VQCTypeId type);
    // A new action of the class of `type`, copied from `source` by that class's copy.
    static VQCAction* CopyAction(VQCTypeId type, const VQCAction& source);
    static VQCBase* CreateResource(VQCTypeId kind);
    static VQCDisplayObject* CreateDisplayObject(VQCTypeId type);
    static VQCPanel* CreatePanel(VQCTypeId type);
    static VQCPage* CreatePage(VQCTypeId type);
    // The title's page-definition class when one is registered, else the engine's.
    static VQCPageDefinition* CreatePageDefinition();

    // Class registration by keyword number. Refused (false, with a line on standard error)
    // before Init, when the keyword tables are not numbered yet, and for a number outside the
    // table. A null creator puts the engine's own class (or stand-in) back.
    static bool SetActionClass(VQCTypeId type, VQActionCreator creator);
    static bool SetDisplayObjectClass(VQCTypeId type, VQDisplayObjectCreator creator);
    static bool SetPanelClass(VQCTypeId type, VQPanelCreator creator);
    static bool SetPageClass(VQCTypeId type, VQPageCreator creator);
    static bool SetResourceClass(VQCTypeId kind, VQResourceCreator creator);
    static bool SetPageDefinitionClass(VQPageDefinitionCreator creator);

    // The hook list of a type in one of the four tables; null outside the table or before Init.
    static VQCHookList* GetHookList(VQHookTable table, VQCTypeId type);
    static std::int32_t GetHookListCount(VQHookTable table);
};

// The keyword of a type number in its table ("" outside it).
const char* VQKeywordName(VQKeywordKind kind, VQCTypeId type);

// The action-disable table: a disabled action type is not posted, queued or started.
void EnableActionType(VQCTypeId type);
void DisableActionType(VQCTypeId type);
std::int16_t IsActionTypeDisabled(VQCTypeId type);
// The display-object twin: hit testing and blending skip objects of a disabled type.
void EnableObjectType(VQCTypeId type);
void DisableObjectType(VQCTypeId type);
std::int16_t IsObjectTypeDisabled(VQCTypeId type);
