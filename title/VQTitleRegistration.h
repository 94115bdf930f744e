// The title application's part of start-up: its keyword classes and its page-definition
// class. The program's entry calls it after the sprites'.
#pragma once

void VQRegisterTitleClasses();
