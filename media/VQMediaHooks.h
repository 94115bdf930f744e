// What the media routines need from the layers above them; empty until the engine fills it.
#pragma once

#include <functional>

struct VQMediaHooks {
    // The start-up setting that reads pictures and animations from the archive.
    std::function<bool()> AnimationsFromArchive;
};

VQMediaHooks& VQGetMediaHooks();
