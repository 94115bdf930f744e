/*
 * Keeps ordering callbacks copyable by value although their holders are linked by pointer. A
 * holder is either one of three function-local statics or a heap copy with a single owner. Owners
 * take a pointer through Share and give it up through Discard, which tell the two kinds apart by
 * address. Copying follows the chain of links until it meets null or a shared holder.
 */
#include "foundation/VQCCallbackHolder.h"

namespace {
int ReturnLess() { return -1; }
int ReturnEqual() { return 0; }
int ReturnGreater() { return 1; }
}  // namespace

// Leaves the link null. The public constructor calls Equal(), which would re-enter the
// initialisation of that static while it is being built.
VQCCallbackHolder::VQCCallbackHolder(Function function, SharedTag) : m_Function(function) {}

VQCCallbackHolder::VQCCallbackHolder(Function function) : m_Function(function), m_Link(&Equal()) {}

VQCCallbackHolder::VQCCallbackHolder(const VQCCallbackHolder& other)
    : m_Function(other.m_Function), m_Link(Share(other.m_Link)) {}

VQCCallbackHolder& VQCCallbackHolder::operator=(const VQCCallbackHolder& other) {
    if (this != &other) {
        // Copied before the old link is discarded, so if the allocation throws, this holder is
        // unchanged.
        const VQCCallbackHolder* link = Share(other.m_Link);
        Discard(m_Link);
        m_Function = other.m_Function;
        m_Link = link;
    }
    return *this;
}

VQCCallbackHolder::~VQCCallbackHolder() { Discard(m_Link); }

void VQCCallbackHolder::SetLink(const VQCCallbackHolder* link) {
    // Copying first allows a link taken from this holder's own chain, which Discard is about to
    // delete.
    const VQCCallbackHolder* copy = Share(link);
    Discard(m_Link);
    m_Link = copy;
}

const VQCCallbackHolder& VQCCallbackHolder::Less() {
    static const VQCCallbackHolder holder(ReturnLess, SharedTag{});
    return holder;
}

const VQCCallbackHolder& VQCCallbackHolder::Equal() {
    static const VQCCallbackHolder holder(ReturnEqual, SharedTag{});
    return holder;
}

const VQCCallbackHolder& VQCCallbackHolder::Greater() {
    static const VQCCallbackHolder holder(ReturnGreater, SharedTag{});
    return holder;
}

bool VQCCallbackHolder::IsShared() const { return this == &Less() || this == &Equal() || this == &Greater(); }

const VQCCallbackHolder* VQCCallbackHolder::Share(const VQCCallbackHolder* holder) {
    if (holder == nullptr || holder->IsShared()) return holder;
    // The copy constructor calls Share for the next link, so A linked to B linked to Equal()
    // yields new A and B that both end at the same Equal().
    return new VQCCallbackHolder(*holder);
}

void VQCCallbackHolder::Discard(const VQCCallbackHolder* holder) {
    if (holder != nullptr && !holder->IsShared()) delete holder;
}

// A shared holder is kept by address and any other is copied, so the caller's own holder may go
// away afterwards.
VQCCallbackPair::VQCCallbackPair(int value, const VQCCallbackHolder& holder)
    : m_Value(value), m_Holder(VQCCallbackHolder::Share(&holder)) {}

VQCCallbackPair::VQCCallbackPair(const VQCCallbackPair& other)
    : m_Value(other.m_Value), m_Holder(VQCCallbackHolder::Share(other.m_Holder)) {}

VQCCallbackPair& VQCCallbackPair::operator=(const VQCCallbackPair& other) {
    if (this != &other) {
        const VQCCallbackHolder* holder = VQCCallbackHolder::Share(other.m_Holder);
        VQCCallbackHolder::Discard(m_Holder);
        m_Holder = holder;
        m_Value = other.m_Value;
    }
    return *this;
}

VQCCallbackPair::~VQCCallbackPair() { VQCCallbackHolder::Discard(m_Holder); }

VQCCallbackTriple::VQCCallbackTriple(int a, int b, int c, const VQCCallbackHolder& holder)
    : m_Values{a, b, c}, m_Holder(VQCCallbackHolder::Share(&holder)) {}

VQCCallbackTriple::VQCCallbackTriple(const VQCCallbackTriple& other)
    : m_Values{other.m_Values[0], other.m_Values[1], other.m_Values[2]},
      m_Holder(VQCCallbackHolder::Share(other.m_Holder)) {}

VQCCallbackTriple& VQCCallbackTriple::operator=(const VQCCallbackTriple& other) {
    if (this != &other) {
        const VQCCallbackHolder* holder = VQCCallbackHolder::Share(other.m_Holder);
        VQCCallbackHolder::Discard(m_Holder);
        m_Holder = holder;
        for (int i = 0; i < 3; ++i) m_Values[i] = other.m_Values[i];
    }
    return *this;
}

VQCCallbackTriple::~VQCCallbackTriple() { VQCCallbackHolder::Discard(m_Holder); }

// A result of 0 does not tell a missing function from one that returned 0.
int VQInvokeCallback(const VQCStoredCallback1& callback, int a) {
    return callback.m_Function != nullptr ? callback.m_Function(a, callback.m_UserData) : 0;
}

int VQInvokeCallback(const VQCStoredCallback2& callback, int a, int b) {
    return callback.m_Function != nullptr ? callback.m_Function(a, b, callback.m_UserData) : 0;
}
