#include "screens/VQScreensRegistration.h"

void VQRegisterScreenClasses() {}
