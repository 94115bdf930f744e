#include "shell/main/VQSetUpLibraries.h"

#include "engine/VQMediaClasses.h"
#include "objects/VQObjectsRegistration.h"
#include "screens/VQScreensRegistration.h"
#include "shell/VQDataLocation.h"
#include "shell/VQFileAccess.h"
#include "sprites/VQScriptSystem.h"
#include "sprites/VQSpritesRegistration.h"
#include "title/VQTitleRegistration.h"

void VQSetUpLibraries() {
    // Keyword classes, library by library.
    VQRegisterMediaClasses();
    VQRegisterObjectClasses();
    VQRegisterSpriteClasses();
    VQRegisterTitleClasses();
    VQRegisterScreenClasses();

    // Hooks, library by library. The engine fills its own when it is made: they answer from
    // the engine that exists at the time.
    VQInstallFileAccessHooks();      // shell: quitting, the retrying open, the file chooser
    VQInstallDataLocationHooks();    // shell: the CD-ROM steps of a failed open, the archive's data path
    VQInstallScriptSystem();         // sprites: script scopes, the title's script globals
}
