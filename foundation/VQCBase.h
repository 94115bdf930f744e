// Root of every class of the program: a virtual destructor only, so anything can be deleted
// through a VQCBase pointer.
#pragma once

class VQCBase {
public:
    VQCBase() = default;
    VQCBase(const VQCBase&) {}
    VQCBase& operator=(const VQCBase&) { return *this; }
    virtual ~VQCBase() = default;
};
