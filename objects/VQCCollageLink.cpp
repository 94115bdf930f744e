/*
 * Tells its group collage when it is destroyed, and swaps that group for another on request.
 */
#include "objects/VQCCollageLink.h"

#include "objects/VQCGroupCollage.h"

VQCCollageLink::~VQCCollageLink() {
    if (m_Group != nullptr) m_Group->Notify(VQCGroupCollage::kLinkGone, 0, 0, 0);
}

VQCGroupCollage* VQCCollageLink::SetGroup(VQCGroupCollage* group) {
    VQCGroupCollage* previous = m_Group;
    m_Group = group;
    return previous;
}
