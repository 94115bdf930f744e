// The title screens' part of start-up: their keyword classes (none built yet). The program's
// entry calls it last.
#pragma once

void VQRegisterScreenClasses();
