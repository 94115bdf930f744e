// Small value objects that carry a callback with an ordering result, so a way of comparing can
// be handed around by value. Three shared holders stand for less (-1), equal (0) and greater (1).
#pragma once

#include <cstdint>

class VQCCallbackHolder {
public:
    using Function = int (*)();

    // The function, linked to the shared "equal" holder.
    explicit VQCCallbackHolder(Function function);
    // A shared link is shared; any other link is copied with its own links.
    VQCCallbackHolder(const VQCCallbackHolder& other);
    VQCCallbackHolder& operator=(const VQCCallbackHolder& other);
    ~VQCCallbackHolder();

    int Call() const { return m_Function != nullptr ? m_Function() : 0; }
    const VQCCallbackHolder* GetLink() const { return m_Link; }
    // Links another holder: a shared one by pointer, any other as a copy.
    void SetLink(const VQCCallbackHolder* link);
    bool IsShared() const;

    static const VQCCallbackHolder& Less();
    static const VQCCallbackHolder& Equal();
    static const VQCCallbackHolder& Greater();

    // A shared holder itself, a copy of any other (null stays null).
    static const VQCCallbackHolder* Share(const VQCCallbackHolder* holder);
    // Deletes a holder unless it is one of the shared ones.
    static void Discard(const VQCCallbackHolder* holder);

private:
    struct SharedTag {};
    VQCCallbackHolder(Function function, SharedTag);

    Function m_Function = nullptr;
    const VQCCallbackHolder* m_Link = nullptr;  // owned unless shared
};

// An integer with a holder.
class VQCCallbackPair {
public:
    VQCCallbackPair(int value, const VQCCallbackHolder& holder);
    VQCCallbackPair(const VQCCallbackPair& other);
    VQCCallbackPair& operator=(const VQCCallbackPair& other);
    ~VQCCallbackPair();

    int m_Value = 0;
    const VQCCallbackHolder* GetHolder() const { return m_Holder; }

private:
    const VQCCallbackHolder* m_Holder = nullptr;
};

// Three integers with a holder.
class VQCCallbackTriple {
public:
    VQCCallbackTriple(int a, int b, int c, const VQCCallbackHolder& holder);
    VQCCallbackTriple(const VQCCallbackTriple& other);
    VQCCallbackTriple& operator=(const VQCCallbackTriple& other);
    ~VQCCallbackTriple();

    int m_Values[3] = {};
    const VQCCallbackHolder* GetHolder() const { return m_Holder; }

private:
    const VQCCallbackHolder* m_Holder = nullptr;
};

// A stored callback with its user data, passed as the last argument.
struct VQCStoredCallback1 {
    int (*m_Function)(int, void*) = nullptr;
    void* m_UserData = nullptr;
};
struct VQCStoredCallback2 {
    int (*m_Function)(int, int, void*) = nullptr;
    void* m_UserData = nullptr;
};
// 0 when no function is stored.
int VQInvokeCallback(const VQCStoredCallback1& callback, int a);
int VQInvokeCallback(const VQCStoredCallback2& callback, int a, int b);
