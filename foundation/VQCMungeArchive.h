// The picture and animation archive ("qz.mng"): the members' bytes one after the other, then a
// directory sorted by name, then the directory's offset in the last four bytes. Members are
// found by binary search and read in place through the archive's one file handle.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/VQCBase.h"
#include "foundation/VQCList.h"
#include "foundation/VQCString.h"
#include "platform/core/WinTypes.h"

class VQCMungeArchive;

// A named byte stream. The base reads, seeks and has no source.
class VQCDataStream : public VQCBase {
public:
    explicit VQCDataStream(const char* name = nullptr);
    ~VQCDataStream() override = default;

    virtual std::int32_t Read(void* buffer, std::int32_t count);
    virtual std::int32_t Seek(std::int32_t offset, int origin);
    virtual std::int16_t Descend(void* chunk, const void* parentChunk, std::uint32_t flags);
    virtual void Ascend(void* chunk);
    // The handle the data comes from (0 when none).
    virtual std::uintptr_t Source();

    std::int16_t IsOk() const { return m_Ok; }

    VQCStringObj m_Name;
    std::int16_t m_Ok = 0;  // the last read or seek completed in full
    std::int32_t m_LastError = 0;
};

// One directory entry.
class VQCMungeEntry : public VQCBase {
public:
    VQCStringObj m_Name;
    std::uint32_t m_Time1 = 0;
    std::uint32_t m_Time2 = 0;
    std::uint32_t m_Size = 0;
    std::uint32_t m_DataOffset = 0;
    std::int16_t m_Valid = 0;  // 1 for an entry read completely
};

// The archive's directory: the entries in file order (owned) and a name index for the
// binary search.
class VQCMungeDirectory : public VQCTypedList<VQCMungeEntry> {
public:
    // Reads the directory of the open archive file. False when the file is not a well-formed
    // archive: a directory offset, entry count, name or member range that does not fit in the
    // file. The entries read completely before the fault stay.
    bool Load(win::HFILE file);
    // Opens the named archive read-only through the retrying file opener and reads it.
    bool Load(const char* fileName);

    // Binary search on the index when there is one, else a walk comparing names.
    VQCMungeEntry* Find(const char* name);

    std::int32_t GetTotalSize() const { return m_TotalSize; }
    std::int32_t GetIndexedCount() const { return static_cast<std::int32_t>(m_Index.size()); }

private:
    std::vector<VQCMungeEntry*> m_Index;
    std::int32_t m_TotalSize = 0;
};

// An open member of an archive.
class VQCMungeStream : public VQCDataStream {
public:
    VQCMungeStream(const char* name, VQCMungeArchive* archive);
    ~VQCMungeStream() override;

    // The archive's mmio handle; the archive keeps none.
    std::uintptr_t Source() override;

    std::uint32_t DataOffset() const { return m_Entry ? m_Entry->m_DataOffset : 0; }
    std::uint32_t DataSize() const { return m_Entry ? m_Entry->m_Size : 0; }
    std::int32_t GetId() const { return m_Id; }
    std::int32_t GetPosition() const { return m_Position; }

    std::int32_t m_Id = 0;
    VQCMungeEntry* m_Entry = nullptr;  // not owned
    std::int32_t m_Position = 0;
    VQCMungeArchive* m_Archive = nullptr;  // not owned; null once the archive is gone

protected:
    // Holds the entry of the name, registers with the archive and takes the next id.
    void Attach();
};

// A member read through the archive's plain file handle.
class VQCMungeFileStream : public VQCMungeStream {
public:
    VQCMungeFileStream(const char* name, VQCMungeArchive* archive);
    ~VQCMungeFileStream() override = default;

    std::int32_t Read(void* buffer, std::int32_t count) override;
    std::int32_t Seek(std::int32_t offset, int origin) override;
};

class VQCMungeArchive {
public:
    explicit VQCMungeArchive(const char* fileName);
    virtual ~VQCMungeArchive();
    VQCMungeArchive(const VQCMungeArchive&) = delete;
    VQCMungeArchive& operator=(const VQCMungeArchive&) = delete;

    // The member's stream id, 0 when the name is not in the directory.
    virtual std::int32_t Open(const char* name);
    virtual std::int32_t Read(std::int32_t id, void* buffer, std::int32_t count);
    virtual std::int32_t Seek(std::int32_t id, std::int32_t offset, int origin);
    virtual VQCMungeStream* Find(std::int32_t id);
    virtual void Close(std::int32_t id);

    // 1 when the file opened.
    std::int16_t IsValid() const { return m_Valid; }
    // 1 when the directory was not well formed: only the entries before the fault are found.
    std::int16_t IsDamaged() const { return m_Damaged; }
    win::HFILE GetFile() const { return m_File; }
    VQCMungeDirectory& GetDirectory() { return m_Directory; }
    std::int32_t GetOpenCount() const { return m_Open.GetCount(); }

    // The open-member list (member streams register themselves).
    void Register(VQCMungeStream* stream);
    void Unregister(VQCMungeStream* stream);

    VQCStringObj m_FileName;
    win::HFILE m_File = win::HFILE_ERROR;
    std::int16_t m_OpenError = 0;
    std::uintptr_t m_Mmio = 0;

private:
    VQCMungeDirectory m_Directory;
    VQCTypedList<VQCMungeStream> m_Open;  // not owning
    std::vector<VQCMungeStream*> m_Owned;  // the streams made by Open
    std::int16_t m_Valid = 0;
    std::int16_t m_Damaged = 0;
};

// Drops the data path and one backslash after it from the front of a name, giving the
// member name the archive's directory uses.
VQCStringObj MakeDataRelativeName(const char* name);
// Where MakeDataRelativeName takes the data path from (the shell sets it).
void VQSetMungeDataPathSource(std::function<VQCStringObj()> source);
