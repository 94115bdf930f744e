// The process-wide list of shared sounds and animations: at most one resource per kind and
// name (names compared without regard to case). Removing a resource deletes it. Actions acquire
// resources here (VQCAction::AcquireResource) and let them go (VQCAction::ReleaseResource).
#pragma once

#include <cstdint>

#include "engine/VQCResource.h"
#include "foundation/VQCList.h"

class VQCResourceRegistry : public VQCTypedList<VQCResource> {
public:
    VQCResourceRegistry() { SetDeleteItems(1); }
    ~VQCResourceRegistry() override;

    std::int16_t Add(VQCResource* resource) { return AddItem(resource); }
    // The first resource of that kind whose name equals `name` ignoring case, or null.
    VQCResource* Find(VQCTypeId kind, const VQCStringBase& name);
    std::int16_t Contains(const VQCResource* resource) const;
    // Takes a resource out of the list; it is deleted now, or, while users are being told of a
    // reset or an end, as soon as that is over.
    void Drop(VQCResource* resource);
    // Deletes the resources dropped while a notification was under way.
    void DeleteDropped();
    // Deletes every resource (while the platform still exists: their media close).
    void Clear();
};

// The one registry of the process.
VQCResourceRegistry& GetResourceRegistry();

// Stops what plays by StopMedia's rules: a playing resource is stopped and, while it has users,
// rewound; another is rewound when `rewindFlag` is set or when it is neither at its start nor
// at its end. With `rewind` false playing resources are only stopped. 1 when one was playing.
std::int16_t StopRegisteredMedia(std::int16_t rewindFlag, bool rewind);
