/*
 * Builds the paths of media files from the names that actions carry, choosing between the
 * program's folder, the owner's folder and the data path.
 */
#include "engine/VQMediaNames.h"

#include "engine/VQCAction.h"
#include "engine/VQCEngine.h"
#include "engine/VQCEventObject.h"
#include "engine/VQCTemplateStore.h"
#include "media/VQMediaPath.h"
#include "shell/VQFileAccess.h"
#include "shell/VQSettings.h"

bool VQFindInProgramFolder(const char* rest, const char* extension, VQCStringObj& path) {
    VQCStringObj candidate = VQGetProgramPath();
    candidate += rest != nullptr ? rest : "";
    candidate += extension;
    if (VQFileExists(candidate.GetText()) == 0) return false;
    // The caller's path is written only on success, so after a false it is unchanged and another
    // search can fill it.
    path = candidate;
    return true;
}

VQCStringObj VQMediaDataRoot() {
    if (VQCEngine* engine = VQGetEngine())
        if (VQCTemplateStore* store = engine->GetTemplateStore()) return store->GetDataPath();
    return GetDataPath();
}

VQCStringObj VQMediaPathFor(const char* name, const char* extension, VQCAction* owner, bool backslashBelowData) {
    VQCStringObj folder;
    bool hasFolder = false;
    if (owner != nullptr && owner->IsOwnerRelative() != 0 && owner->GetOwner() != nullptr) {
        folder = owner->GetOwner()->GetFileName();
        hasFolder = true;
    }
    const VQCStringObj root = VQMediaDataRoot();
    // Null says that there is no owner folder, while an owner without a file name gives an empty
    // one; the two cases are kept apart.
    return VQBuildMediaPath(name, extension, root.GetText(), hasFolder ? (folder.GetText() ? folder.GetText() : "") : nullptr,
                            backslashBelowData);
}
