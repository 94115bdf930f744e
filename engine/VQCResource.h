// A named, shared sound or animation: one object per kind and name, played for the media
// actions that use it. The concrete kinds are the wave player and the animation player.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/VQCTypeId.h"
#include "foundation/VQCBase.h"
#include "foundation/VQCMessageRecord.h"
#include "foundation/VQCString.h"

class VQCAction;
class VQCActionList;
class VQCPlayer;

// Non-zero while users are being told of a reset or an end.
std::int32_t VQResourceNotifyDepth();

class VQCResource : public VQCBase {
public:
    explicit VQCResource(VQCTypeId kind);
    VQCResource(const VQCResource&) = delete;
    VQCResource& operator=(const VQCResource&) = delete;
    // Empties the user list (the actions live on) and forgets the current user.
    ~VQCResource() override;

    // Copies the name, keeps the init value and makes the (non-owning) user list; 1 when the
    // list exists. The user is added by the caller.
    virtual std::int16_t Init(const VQCStringBase& name, std::int32_t initValue, VQCAction* user);
    // Finds and opens the media for `owner`; non-zero on success.
    virtual std::int16_t Load(VQCAction* owner) = 0;
    virtual std::int16_t CanPlay();
    virtual std::int16_t Play(VQCAction* owner);
    virtual std::int16_t Stop();
    virtual std::int16_t Rewind(std::int16_t flag);
    // One wave-out completion; non-zero while playback may go on.
    virtual std::int16_t Advance(const VQCMessageRecord& record, VQCAction* owner) = 0;
    // The concrete kinds make the player the engine's wave-done target (and clear it).
    virtual std::int16_t AttachPlayer(VQCPlayer* player);
    virtual std::int16_t DetachPlayer(VQCPlayer* player);
    virtual std::int32_t Length();
    virtual std::int32_t Position();
    virtual std::int16_t IsPlaying();
    virtual std::int16_t IsPaused();
    virtual std::int16_t IsAtStart();
    virtual std::int16_t IsAtEnd();
    virtual std::int16_t IsLoaded();

    VQCStringObj GetName() const { return m_Name; }
    const char* GetNameText() const { return m_Name.GetText(); }
    VQCTypeId GetKind() const { return m_Kind; }
    std::int32_t GetInitValue() const { return m_InitValue; }
    std::int16_t HasUsers() const;
    std::int32_t CountUsers() const;
    std::int16_t IsUser(const VQCAction* action) const;
    void AddUser(VQCAction* action);
    // When the current user leaves, the first remaining user (or none) becomes current.
    void RemoveUser(VQCAction* action);
    VQCAction* GetCurrentUser() const { return m_CurrentUser; }
    // Makes one of the users the current one; other actions are ignored.
    void SelectUser(VQCAction* action) {
        if (IsUser(action) != 0) m_CurrentUser = action;
    }
    // The current user only, else every user in the order they came.
    std::int16_t NotifyUsersReset();
    std::int16_t NotifyUsersDone();

protected:
    void SetCurrentUser(VQCAction* action) { m_CurrentUser = action; }
    // The name loses its first character for good ("&x" that is not in the program's folder).
    void DropNamePrefix();
    // What the concrete kinds' AttachPlayer and DetachPlayer do: the player becomes (stops
    // being) the engine's one wave-done target.
    std::int16_t AttachToEngine(VQCPlayer* player);
    std::int16_t DetachFromEngine(VQCPlayer* player);

private:
    VQCStringObj m_Name;
    VQCTypeId m_Kind;
    std::int32_t m_InitValue = 0;
    std::unique_ptr<VQCActionList> m_Users;
    VQCAction* m_CurrentUser = nullptr;

    std::int16_t Notify(std::int16_t (VQCAction::*tell)());
};
