// The script system's place in the engine: its scope class for the scope blocks of the title
// data, its reader of the title's script globals, and the title's two scopes (system and
// global), which lead the scope list from start-up on. Installed by the program's entry.
#pragma once

#include <cstdint>

class VQCInStream;

void VQInstallScriptSystem();
// The script globals of the definition block: the variables of scopes 0 and 1, the functions
// of scope 1 and the built-in table. A title read after the previous one's scopes were removed
// gets new scopes and an empty built-in table first.
std::int16_t VQReadScriptGlobalsRecord(VQCInStream& stream);
// Makes sure the title's two scopes lead the scope list; 0 when they cannot be made.
std::int16_t VQEnsureProjectScopes();
