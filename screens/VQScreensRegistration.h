// The title screens' part of start-up: their keyword classes. The program's entry calls it
// last.
#pragma once

void VQRegisterScreenClasses();
