/*
 * Joins a folder, the name and the extension as plain text.
 */
#include "media/VQMediaPath.h"

VQCStringObj VQBuildMediaPath(const char* name, const char* extension, const char* dataRoot, const char* ownerFolder,
                              bool backslashBelowData) {
    const char* safeName = name != nullptr ? name : "";
    VQCStringObj path;
    // With the root "C:\VQ", the name "\a" gives "C:\VQ\a": the name supplies the separator.
    if (backslashBelowData && safeName[0] == '\\') {
        path = dataRoot != nullptr ? dataRoot : "";
    } else if (ownerFolder != nullptr) {
        path = ownerFolder;
    } else {
        path = dataRoot != nullptr ? dataRoot : "";
        path += "\\";
    }
    path += safeName;
    if (extension != nullptr) path += extension;
    return path;
}
