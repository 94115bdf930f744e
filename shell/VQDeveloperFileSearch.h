// The developer mode's answer to a missing file: after the usual box the user may point at the
// file; a file of the same name is accepted, and once per run the folder found is offered as the
// data path. The developer mode (VQIsDeveloperMode) decides whether a missing file gets this.
#pragma once

// Tests: the data path may be offered again.
void VQResetDeveloperFileSearch();

// The box answer, as VQFileNotFound gives it (IDRETRY after a file was accepted).
int VQDeveloperFileNotFound(const char* name);
