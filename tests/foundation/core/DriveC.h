// Maps drive C: to a test's own folder.
#pragma once

#include <string>

#include "platform/files/Volumes.h"

inline void UseFolderAsDriveC(const std::string& folder) {
    win::Volume c;
    c.letter = 'C';
    c.type = 3;
    c.root = folder;
    win::VolumeTable::Get().SetVolumes({c}, 'C');
}
