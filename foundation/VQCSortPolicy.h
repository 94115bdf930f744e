// Comparison policies for sorted containers: a shared policy that can derive a key from each
// item, compare derived keys through a nested policy, and finally compare with a comparator.
// Policies and their function objects are shared through counting handles.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/VQCRefCounted.h"
#include "foundation/VQCString.h"

class VQCKeyBuilder;

// An item's text with the key derived from it by the last key builder that saw it.
class VQCSortKey {
public:
    VQCSortKey() = default;
    explicit VQCSortKey(const VQCStringBase& text);
    explicit VQCSortKey(const char* text);
    VQCSortKey(const VQCSortKey& other);
    VQCSortKey& operator=(const VQCSortKey& other);
    ~VQCSortKey() = default;

    const VQCStringObj& GetText() const { return m_Text; }
    const VQCSortKey* GetDerived() const { return m_Derived.get(); }
    // Makes the derived key with `builder`, unless that builder made the current one.
    void Derive(const VQCHandle& builder);

private:
    VQCStringObj m_Text;
    std::unique_ptr<VQCSortKey> m_Derived;
    VQCHandle m_Builder;  // the builder that made m_Derived
    VQCHandle m_Extra;    // carried over by copies
};

// Base of the policy's function objects.
class VQCSortFunction : public VQCRefCounted {
public:
    VQCRefCounted* QuerySortFunction() override { return this; }
};

// Compares two keys' texts with a plain function; the data pointer is kept, not passed on.
class VQCTextComparator : public VQCSortFunction {
public:
    using Function = int (*)(const char*, const char*);
    explicit VQCTextComparator(Function function = nullptr, void* data = nullptr)
        : m_Function(function), m_Data(data) {}

    int Call(const VQCSortKey& a, const VQCSortKey& b) const;
    VQCRefCounted* Clone() const override;

private:
    Function m_Function;
    [[maybe_unused]] void* m_Data;
};

// Makes a derived key from a key; by default a copy of the key with its derived key.
class VQCKeyBuilder : public VQCSortFunction {
public:
    using Function = std::unique_ptr<VQCSortKey> (*)(const VQCSortKey&);
    explicit VQCKeyBuilder(Function function = nullptr) : m_Function(function) {}

    virtual std::unique_ptr<VQCSortKey> Build(const VQCSortKey& key) const;
    VQCRefCounted* Clone() const override;

private:
    Function m_Function;
};

// A key builder that maps every byte of the text through a 256-entry table, dropping the
// bytes that map to 0.
class VQCTableKeyBuilder : public VQCKeyBuilder {
public:
    explicit VQCTableKeyBuilder(const std::uint8_t (&table)[256]);

    std::unique_ptr<VQCSortKey> Build(const VQCSortKey& key) const override;
    VQCRefCounted* Clone() const override;

private:
    std::uint8_t m_Table[256] = {};
};

class VQCSortPolicy : public VQCRefCounted {
public:
    // The comparator part is a text comparator around `compare`; no key builder, no nesting.
    explicit VQCSortPolicy(int (*compare)(const char*, const char*) = nullptr);
    // A policy that derives keys with `builder` (shared, or copied when it lives elsewhere).
    VQCSortPolicy(VQCKeyBuilder& builder, int (*compare)(const char*, const char*));
    VQCSortPolicy(const VQCSortPolicy& other) = default;
    // Shares the other policy's key builder, comparator and nested policy.
    VQCSortPolicy& operator=(const VQCSortPolicy& other);
    ~VQCSortPolicy() override = default;

    VQCRefCounted* QuerySortPart() override { return this; }
    VQCRefCounted* Clone() const override;

    // Compares derived keys with `nested` first (shared, or copied when it lives elsewhere).
    void SetNested(VQCSortPolicy& nested);

    // Less than 0 when a sorts before b. Gives each key its derived key first.
    int Compare(VQCSortKey& a, VQCSortKey& b);

    const VQCHandle& GetComparator() const { return m_Comparator; }

private:
    VQCHandle m_KeyBuilder;
    VQCHandle m_Comparator;
    VQCHandle m_Nested;
    VQCHandle m_Reserved;  // nothing sets it
};

// Compares two texts case-sensitively; 0 when either is missing.
int VQDefaultTextCompare(const char* a, const char* b);
