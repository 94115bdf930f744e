// Fills the lower layers' upward hooks (foundation, graphics, picture loading, the data path
// written back by the shell) with the engine's answers. Each hook looks the engine up when it is called, so it stays valid across
// engines and answers as "no engine" while there is none.
#pragma once

void VQInstallEngineHooks();
