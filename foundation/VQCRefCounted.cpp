/*
 * MakeHandle chooses the object a handle will hold, and Drop gives it up; they meet in the count
 * that AddRef raises and ReleaseAndTest lowers. Objects that are not owned skip the lowering.
 */
#include "foundation/VQCRefCounted.h"

bool VQCRefCounted::ReleaseAndTest() {
    if (!m_Owned) return false;
    return Release() <= 0;
}

void VQCRefCounted::MakeHandle(VQCHandle& out) {
    VQCRefCounted* target = this;
    if (m_Shareable) {
        // When the class offers no clone, the target is null and the handle ends up empty.
        if (!m_Owned) target = Clone();
        if (target == out.m_Object) return;
        out.Drop();
        if (target) target->AddRef();
    } else {
        if (target == out.m_Object) return;
        out.Drop();
    }
    out.m_Object = target;
}

VQCHandle::VQCHandle(VQCRefCounted* object) : m_Object(object) {
    if (m_Object) m_Object->AddRef();
}

VQCHandle::VQCHandle(const VQCHandle& other) : m_Object(other.m_Object) {
    if (m_Object) m_Object->AddRef();
}

VQCHandle& VQCHandle::operator=(const VQCHandle& other) {
    // On self-assignment, dropping first could delete the object before it is counted again.
    if (other.m_Object == m_Object) return *this;
    Drop();
    m_Object = other.m_Object;
    if (m_Object) m_Object->AddRef();
    return *this;
}

VQCHandle::~VQCHandle() { Drop(); }

// Lets the object go: owned objects are deleted with their last handle; objects that live
// elsewhere are not counted.
void VQCHandle::Drop() {
    VQCRefCounted* object = m_Object;
    m_Object = nullptr;
    if (object && object->ReleaseAndTest()) delete object;
}
