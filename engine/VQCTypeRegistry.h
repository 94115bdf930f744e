// The type registry: numbers every keyword constant, holds the per-type tables (disabled
// action and display-object types, the four hook tables) and owns the factories that turn a
// type number into a new object of the keyword's class.
//
// The classes of the libraries above the engine are registered here by keyword number; a
// keyword whose class is not registered is built as the engine's stand-in for it.
#pragma once

#include <cstdint>

#include "engine/VQCHook.h"
#include "engine/VQCTypeId.h"

class VQCAction;
class VQCEventObject;

using VQActionCreator = VQCAction* (*)();
using VQObjectCreator = VQCEventObject* (*)();
using VQResourceCreator = VQCBase* (*)();

class VQCTypeRegistry {
public:
    static void Init();
    static void Shutdown();
    static bool IsInitialised();

    // Default-constructed objects of the keyword's class; null for NULL_, LAST_, a number
    // outside the table or a failed allocation.
    static VQCAction* CreateAction(VQCTypeId type);
    // A new action of the class of `type`, copied from `source` by that class's copy.
    static VQCAction* CopyAction(VQCTypeId type, const VQCAction& source);
    static VQCBase* CreateResource(VQCTypeId kind);
    static VQCEventObject* CreateDisplayObject(VQCTypeId type);
    static VQCEventObject* CreatePanel(VQCTypeId type);
    static VQCEventObject* CreatePage(VQCTypeId type);

    // Class registration by keyword number (after Init); a null creator restores the stand-in.
    static void SetActionClass(VQCTypeId type, VQActionCreator creator);
    static void SetDisplayObjectClass(VQCTypeId type, VQObjectCreator creator);
    static void SetPanelClass(VQCTypeId type, VQObjectCreator creator);
    static void SetPageClass(VQCTypeId type, VQObjectCreator creator);
    static void SetResourceClass(VQCTypeId kind, VQResourceCreator creator);

    // The hook list of a type in one of the four tables; null outside the table or before Init.
    static VQCHookList* GetHookList(VQHookTable table, VQCTypeId type);
    static std::int32_t GetHookListCount(VQHookTable table);
};

// The action-disable table: a disabled action type is not posted, queued or started.
void EnableActionType(VQCTypeId type);
void DisableActionType(VQCTypeId type);
std::int16_t IsActionTypeDisabled(VQCTypeId type);
// The display-object twin: hit testing and blending skip objects of a disabled type.
void EnableObjectType(VQCTypeId type);
void DisableObjectType(VQCTypeId type);
std::int16_t IsObjectTypeDisabled(VQCTypeId type);
