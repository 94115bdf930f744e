/*
 * Orders text keys in up to three steps: a key builder derives a second key from each item, a
 * nested policy may compare the derived keys, and a text comparator settles what is still equal.
 * The parts are counted objects held in handles and found by dynamic_cast, so a handle to an
 * unrelated type acts like an empty one. Derived keys are cached inside the keys, which is why
 * Compare takes them by non-const reference.
 */
#include "foundation/VQCSortPolicy.h"

#include <cstring>
#include <string>

namespace {

// A handle to a new heap object that its handles own.
VQCHandle Own(VQCRefCounted* object) {
    // Marked as owned before the first handle is made, since MakeHandle may share an object or
    // copy it depending on where it lives.
    object->SetOwned(1);
    VQCHandle handle;
    object->MakeHandle(handle);
    return handle;
}

const char* Text(const VQCSortKey& key) { return key.GetText().GetText() != nullptr ? key.GetText().GetText() : ""; }

}  // namespace

// A missing text compares as equal to anything. Upper and lower case differ here, unlike in the
// string classes' own operators.
int VQDefaultTextCompare(const char* a, const char* b) {
    if (a == nullptr || b == nullptr) return 0;
    return std::strcmp(a, b);
}

// ---- VQCSortKey ----

VQCSortKey::VQCSortKey(const VQCStringBase& text) : m_Text(text) {}

VQCSortKey::VQCSortKey(const char* text) : m_Text(text != nullptr ? text : "") {}

// The derived key is copied in depth, while the builder handle is shared. Keeping both together
// lets the copy reuse its derived key when the same builder asks again.
VQCSortKey::VQCSortKey(const VQCSortKey& other)
    : m_Text(other.m_Text),
      m_Derived(other.m_Derived ? std::make_unique<VQCSortKey>(*other.m_Derived) : nullptr),
      m_Builder(other.m_Builder),
      m_Extra(other.m_Extra) {}

VQCSortKey& VQCSortKey::operator=(const VQCSortKey& other) {
    if (this != &other) {
        m_Text = other.m_Text;
        m_Derived = other.m_Derived ? std::make_unique<VQCSortKey>(*other.m_Derived) : nullptr;
        m_Builder = other.m_Builder;
        m_Extra = other.m_Extra;
    }
    return *this;
}

void VQCSortKey::Derive(const VQCHandle& builder) {
    if (builder.Get() == nullptr || (m_Derived && m_Builder == builder)) return;
    // The old derived key goes first because the default builder copies the whole key; otherwise
    // the stale one would end up nested inside the new one.
    m_Derived.reset();
    m_Builder = builder;
    const auto* keyBuilder = dynamic_cast<const VQCKeyBuilder*>(builder.Get());
    if (keyBuilder != nullptr) m_Derived = keyBuilder->Build(*this);
}

// ---- function objects ----

int VQCTextComparator::Call(const VQCSortKey& a, const VQCSortKey& b) const {
    return m_Function != nullptr ? m_Function(Text(a), Text(b)) : VQDefaultTextCompare(Text(a), Text(b));
}

VQCRefCounted* VQCTextComparator::Clone() const {
    auto* copy = new VQCTextComparator(*this);
    copy->SetOwned(1);
    return copy;
}

std::unique_ptr<VQCSortKey> VQCKeyBuilder::Build(const VQCSortKey& key) const {
    if (m_Function != nullptr) return m_Function(key);
    return std::make_unique<VQCSortKey>(key);
}

VQCRefCounted* VQCKeyBuilder::Clone() const {
    auto* copy = new VQCKeyBuilder(*this);
    copy->SetOwned(1);
    return copy;
}

VQCTableKeyBuilder::VQCTableKeyBuilder(const std::uint8_t (&table)[256]) {
    std::memcpy(m_Table, table, sizeof m_Table);
}

std::unique_ptr<VQCSortKey> VQCTableKeyBuilder::Build(const VQCSortKey& key) const {
    std::string mapped;
    for (const char* p = Text(key); *p != '\0'; ++p) {
        // The cast to unsigned char keeps bytes from 128 up as indexes 128 to 255 instead of
        // negative ones.
        const std::uint8_t b = m_Table[static_cast<unsigned char>(*p)];
        // If the table maps 'A' to 1 and '-' to 0, "A-A" becomes the two bytes 1, 1, so the hyphen
        // has no effect on the order.
        if (b != 0) mapped += static_cast<char>(b);
    }
    return std::make_unique<VQCSortKey>(mapped.c_str());
}

VQCRefCounted* VQCTableKeyBuilder::Clone() const {
    auto* copy = new VQCTableKeyBuilder(*this);
    copy->SetOwned(1);
    return copy;
}

// ---- VQCSortPolicy ----

VQCSortPolicy::VQCSortPolicy(int (*compare)(const char*, const char*))
    : m_Comparator(Own(new VQCTextComparator(compare))) {}

VQCSortPolicy::VQCSortPolicy(VQCKeyBuilder& builder, int (*compare)(const char*, const char*))
    : m_Comparator(Own(new VQCTextComparator(compare))) {
    builder.MakeHandle(m_KeyBuilder);
}

VQCSortPolicy& VQCSortPolicy::operator=(const VQCSortPolicy& other) {
    m_KeyBuilder = other.m_KeyBuilder;
    m_Comparator = other.m_Comparator;
    m_Nested = other.m_Nested;
    return *this;
}

VQCRefCounted* VQCSortPolicy::Clone() const {
    auto* copy = new VQCSortPolicy(*this);
    copy->SetOwned(1);
    return copy;
}

void VQCSortPolicy::SetNested(VQCSortPolicy& nested) {
    // A policy nested in itself could make Compare call itself without end.
    if (&nested == this) return;
    nested.MakeHandle(m_Nested);
}

int VQCSortPolicy::Compare(VQCSortKey& a, VQCSortKey& b) {
    if (m_KeyBuilder.Get() != nullptr) {
        a.Derive(m_KeyBuilder);
        b.Derive(m_KeyBuilder);
    }
    // Both keys need a derived key, or the original texts are compared. One left by an earlier
    // policy counts too, even when this policy has no builder.
    const bool derived = a.GetDerived() != nullptr && b.GetDerived() != nullptr;
    if (auto* nested = dynamic_cast<VQCSortPolicy*>(m_Nested.Get()); nested != nullptr && derived) {
        // The nested policy may derive keys of its own from the derived keys.
        VQCSortKey da(*a.GetDerived());
        VQCSortKey db(*b.GetDerived());
        const int result = nested->Compare(da, db);
        // Only a tie goes on to this policy's own comparator, which then compares the derived
        // keys, not the original texts.
        if (result != 0) return result;
    }
    const auto* comparator = dynamic_cast<const VQCTextComparator*>(m_Comparator.Get());
    if (comparator == nullptr) return 0;
    return derived ? comparator->Call(*a.GetDerived(), *b.GetDerived()) : comparator->Call(a, b);
}
