/*
 * Reads named members out of one archive file whose directory sits at its end. The archive opens
 * the file and loads the directory; Open then builds a stream that finds its entry, registers
 * itself and receives an id, by which Read, Seek and Close reach it. All streams share the
 * archive's file handle, so each keeps its own position and seeks before it reads. Streams made by
 * Open belong to the archive, while others belong to their creator and are merely detached when
 * the archive closes them or goes away.
 */
#include "foundation/VQCMungeArchive.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "foundation/VQCInStream.h"
#include "foundation/VQCQuietErrors.h"
#include "foundation/VQFoundationHooks.h"
#include "platform/files/Files.h"

namespace {

// The smallest entry: an empty name (its 16-bit length) and four 32-bit fields.
constexpr std::uint32_t kMinEntryBytes = 2 + 4 * 4;

// Starts at 1 because id 0 means a stream that is not attached. The counter is shared by all
// archives.
std::int32_t g_NextMemberId = 1;

std::function<VQCStringObj()>& DataPathSource() {
    static std::function<VQCStringObj()> source;
    return source;
}

// `error` is cleared before anything can fail, so it holds 0 when the name is null. An installed
// hook replaces the plain OpenFile call entirely.
win::HFILE OpenReadOnly(const char* fileName, std::int16_t* error) {
    if (error) *error = 0;
    if (!fileName) return win::HFILE_ERROR;
    auto& hooks = VQGetFoundationHooks();
    if (hooks.OpenFileRetry) return hooks.OpenFileRetry(fileName, win::OF_READ, error);
    win::OFSTRUCT of{};
    const win::HFILE file = win::OpenFile(fileName, &of, win::OF_READ);
    if (error) *error = static_cast<std::int16_t>(of.nErrCode);
    return file;
}

std::uint32_t BigEndian32(const std::uint8_t* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}

// Positions and counts above 0x7FFFFFFF do not fit the signed file calls and are refused. A short
// read counts as failure, so on true the buffer is completely filled.
bool ReadAt(win::HFILE file, std::uint32_t position, void* buffer, std::uint32_t count) {
    if (position > 0x7FFFFFFFu || count > 0x7FFFFFFFu) return false;
    const auto pos = static_cast<win::LONG>(position);
    if (win::_llseek(file, pos, 0) != pos) return false;
    return win::_hread(file, buffer, static_cast<win::LONG>(count)) == static_cast<win::LONG>(count);
}

}  // namespace

// ---- VQCDataStream ----

VQCDataStream::VQCDataStream(const char* name) : m_Name(name ? name : "") {}

// The base stream has a name but no data: its operations do nothing and answer 0.
std::int32_t VQCDataStream::Read(void*, std::int32_t) { return 0; }
std::int32_t VQCDataStream::Seek(std::int32_t, int) { return 0; }
std::int16_t VQCDataStream::Descend(void*, const void*, std::uint32_t) { return 0; }
void VQCDataStream::Ascend(void*) {}
std::uintptr_t VQCDataStream::Source() { return 0; }

// ---- VQCMungeDirectory ----

bool VQCMungeDirectory::Load(win::HFILE file) {
    // The index holds pointers to entries that the list owns, so the two are always emptied
    // together.
    RemoveAll();
    m_Index.clear();
    m_TotalSize = 0;
    if (file == win::HFILE_ERROR) return false;
    VQCQuietErrors quiet;

    const win::DWORD size = win::GetFileSize(file, nullptr);
    // Eight bytes is the smallest possible archive: a 32-bit count and the 32-bit directory offset
    // that ends the file.
    if (size == win::INVALID_FILE_SIZE || size < 8 || size > 0x7FFFFFFFu) return false;
    std::uint8_t tail[4];
    if (!ReadAt(file, size - 4, tail, 4)) return false;
    const std::uint32_t offset = BigEndian32(tail);
    // The directory needs at least its count between its offset and the trailing offset.
    if (offset > size - 8) return false;

    // The directory runs from its offset up to the trailing four bytes. With a size of 100 and an
    // offset of 60, length is 36 and there is room for (36 - 4) / 18 = 1 entry. The offset check
    // above guarantees a length of at least 4, so the subtraction of the count's bytes cannot
    // wrap.
    const std::uint32_t length = size - 4 - offset;
    std::unique_ptr<std::uint8_t[]> bytes(new (std::nothrow) std::uint8_t[length]);
    if (!bytes || !ReadAt(file, offset, bytes.get(), length)) return false;

    VQCInStream in(bytes.get(), static_cast<std::int32_t>(length));
    std::uint32_t count = 0;
    in >> count;
    if (in.fail()) return false;
    // A count the directory cannot hold is broken: the entries that are there still count.
    const std::uint32_t fits = (length - 4) / kMinEntryBytes;
    // Remembered before the count is cut down, so that Load still reports the damage after reading
    // the entries that fit.
    const bool countFits = count <= fits;
    if (!countFits) count = fits;
    try {
        // Reserved up front so that push_back below does not have to allocate, and so cannot
        // throw, once the list owns the entry.
        m_Index.reserve(count);
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::uint64_t total = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        // The name's length is looked at first and the position then put back, because reading the
        // name consumes the length itself. A negative length ends the load with the earlier
        // entries kept.
        std::int16_t nameLength = 0;
        const std::int32_t start = in.Tell();
        in >> nameLength;
        if (in.fail() || nameLength < 0) return false;
        in.Seek(start);
        auto entry = std::make_unique<VQCMungeEntry>();
        in >> entry->m_Name >> entry->m_Time1 >> entry->m_Time2 >> entry->m_Size >> entry->m_DataOffset;
        if (in.fail()) return false;
        // Compared by subtraction because offset plus size could overflow 32 bits; the first test
        // keeps the subtraction from wrapping. In a file of 100 bytes, a member at 90 may have 10
        // bytes but not 11.
        if (entry->m_DataOffset > size || entry->m_Size > size - entry->m_DataOffset) return false;
        entry->m_Valid = 1;
        total += entry->m_Size;
        VQCMungeEntry* kept = entry.get();
        // The entry is released before the call, so when the list cannot take it nobody else would
        // free it.
        if (!AddItem(entry.release())) {
            delete kept;
            return false;
        }
        m_Index.push_back(kept);
        // Updated with each entry so that a load which stops early still has the total of what it
        // kept. The sum is capped at the largest 32-bit signed value.
        m_TotalSize = static_cast<std::int32_t>(std::min<std::uint64_t>(total, 0x7FFFFFFFu));
    }
    return countFits;
}

bool VQCMungeDirectory::Load(const char* fileName) {
    const win::HFILE file = OpenReadOnly(fileName, nullptr);
    // A failed open empties the directory just as a failed load does, so entries of an earlier
    // file cannot be found by mistake.
    if (file == win::HFILE_ERROR) {
        RemoveAll();
        m_Index.clear();
        m_TotalSize = 0;
        return false;
    }
    const bool ok = Load(file);
    win::_lclose(file);
    return ok;
}

// A binary search over the entries in file order, so the archive has to store them in ascending
// VQCStringBase order; Load does not sort them. With five entries the first probe is index 2, then
// the half below or above it. The linear walk serves a list that has entries but no index.
VQCMungeEntry* VQCMungeDirectory::Find(const char* name) {
    if (!name) return nullptr;
    const VQCStringBase key(name);
    if (!m_Index.empty()) {
        std::int32_t low = 0;
        std::int32_t high = static_cast<std::int32_t>(m_Index.size()) - 1;
        while (high >= low) {
            const std::int32_t middle = (low + high) / 2;
            VQCMungeEntry* entry = m_Index[static_cast<std::size_t>(middle)];
            if (key == entry->m_Name) return entry;
            if (key < entry->m_Name)
                high = middle - 1;
            else
                low = middle + 1;
        }
        return nullptr;
    }
    for (VQCMungeEntry* entry = First(); entry; entry = Next(entry))
        if (key == entry->m_Name) return entry;
    return nullptr;
}

// ---- VQCMungeStream ----

VQCMungeStream::VQCMungeStream(const char* name, VQCMungeArchive* archive) : VQCDataStream(name), m_Archive(archive) {}

// Only an attached stream has anything to undo. Close and the archive's destructor clear m_Archive
// on streams they detach, so a stream that outlives its archive does not call into it.
VQCMungeStream::~VQCMungeStream() {
    if (m_Archive && m_Id != 0) m_Archive->Unregister(this);
}

std::uintptr_t VQCMungeStream::Source() { return m_Archive ? m_Archive->m_Mmio : 0; }

// Each early return leaves m_Id at 0, which is how VQCMungeArchive::Open learns that the member
// was not found.
void VQCMungeStream::Attach() {
    if (!m_Archive || m_Archive->GetFile() == win::HFILE_ERROR) return;
    m_Entry = m_Archive->GetDirectory().Find(m_Name);
    if (!m_Entry) return;
    m_Archive->Register(this);
    m_Id = g_NextMemberId++;
    if (g_NextMemberId <= 0) g_NextMemberId = 1;
    m_Ok = 1;
}

// ---- VQCMungeFileStream ----

VQCMungeFileStream::VQCMungeFileStream(const char* name, VQCMungeArchive* archive)
    : VQCMungeStream(MakeDataRelativeName(name), archive) {
    // The base constructor has stored the name with the data path already removed, so Attach looks
    // up the shortened name.
    m_Position = 0;
    Attach();
}

// Offsets count from the member's first byte whatever origin is passed, and the end itself is
// allowed. For a member of 50 bytes at 1000, offset 50 moves the file to 1050 and offset 51 gives
// -1. m_Position changes only after the file has landed on the target.
std::int32_t VQCMungeFileStream::Seek(std::int32_t offset, int) {
    if (!m_Archive || m_Archive->GetFile() == win::HFILE_ERROR || !m_Entry) return -1;
    if (offset < 0 || static_cast<std::uint32_t>(offset) > m_Entry->m_Size) return -1;
    const std::uint64_t target = static_cast<std::uint64_t>(m_Entry->m_DataOffset) + static_cast<std::uint32_t>(offset);
    if (target > 0x7FFFFFFFu) return -1;
    VQCQuietErrors quiet;
    const win::LONG landed = win::_llseek(m_Archive->GetFile(), static_cast<win::LONG>(target), 0);
    if (landed != static_cast<win::LONG>(target)) {
        m_LastError = static_cast<std::int32_t>(win::GetLastError());
        return landed;
    }
    m_Position = offset;
    m_Ok = 1;
    return offset;
}

// Returns the bytes read, while m_Ok tells whether the full request was met. With 50 bytes in the
// member and the position at 40, a request for 20 returns 10 and leaves m_Ok at 0.
std::int32_t VQCMungeFileStream::Read(void* buffer, std::int32_t count) {
    m_Ok = 0;
    if (!m_Archive || m_Archive->GetFile() == win::HFILE_ERROR || !m_Entry) return 0;
    if (count < 0 || (!buffer && count > 0)) return 0;
    // Another stream may have moved the shared file handle since the last read, so the file is put
    // back to this stream's position first.
    if (Seek(m_Position, 0) != m_Position) {
        m_Ok = 0;
        return 0;
    }
    // The successful Seek has just set m_Ok, so it is cleared again until the read has proved
    // complete.
    m_Ok = 0;
    const std::int64_t left = static_cast<std::int64_t>(m_Entry->m_Size) - m_Position;
    const std::int32_t wanted = count;
    if (count > left) count = static_cast<std::int32_t>(std::max<std::int64_t>(left, 0));
    std::int32_t got = 0;
    if (count > 0) {
        VQCQuietErrors quiet;
        got = win::_hread(m_Archive->GetFile(), buffer, count);
        if (got < 0) {
            m_LastError = static_cast<std::int32_t>(win::GetLastError());
            return 0;
        }
    }
    m_Position += got;
    // Compared with the original request and not the shortened count, so running into the member's
    // end shows as not ok.
    m_Ok = got == wanted ? 1 : 0;
    return got;
}

// ---- VQCMungeArchive ----

VQCMungeArchive::VQCMungeArchive(const char* fileName) : m_FileName(fileName ? fileName : "") {
    // The open list only refers to streams. Deleting them on removal would destroy streams owned
    // by their creators and free those in m_Owned twice.
    m_Open.SetDeleteItems(0);
    m_File = OpenReadOnly(fileName, &m_OpenError);
    if (m_File == win::HFILE_ERROR) return;
    // The archive is usable once its file is open; a damaged directory keeps the entries read
    // completely and in bounds before the fault, and the members it lost are not found.
    m_Valid = 1;
    m_Damaged = m_Directory.Load(m_File) ? 0 : 1;
}

VQCMungeArchive::~VQCMungeArchive() {
    if (m_File != win::HFILE_ERROR) win::_lclose(m_File);
    m_File = win::HFILE_ERROR;
    // Streams made by Open are the archive's; the others only lose their archive.
    while (VQCMungeStream* stream = m_Open.First()) {
        m_Open.RemoveItem(stream);
        const auto owned = std::find(m_Owned.begin(), m_Owned.end(), stream);
        // Cleared before the delete, so the stream's destructor does not call Unregister on an
        // archive that is being torn down.
        stream->m_Archive = nullptr;
        if (owned != m_Owned.end()) {
            m_Owned.erase(owned);
            delete stream;
        }
    }
    for (VQCMungeStream* stream : m_Owned) delete stream;
    m_Owned.clear();
}

void VQCMungeArchive::Register(VQCMungeStream* stream) {
    if (stream) m_Open.AddItem(stream);
}

// Forgets the stream in both lists but does not delete it, so a stream can call this from its own
// destructor.
void VQCMungeArchive::Unregister(VQCMungeStream* stream) {
    if (!stream) return;
    m_Open.RemoveItem(stream);
    const auto owned = std::find(m_Owned.begin(), m_Owned.end(), stream);
    if (owned != m_Owned.end()) m_Owned.erase(owned);
}

// The stream registers itself while it is constructed, and id 0 afterwards means there is no such
// member. The unique_ptr lets go only once m_Owned holds the pointer, so there is one owner at
// each step.
std::int32_t VQCMungeArchive::Open(const char* name) {
    std::unique_ptr<VQCMungeFileStream> stream(new (std::nothrow) VQCMungeFileStream(name, this));
    if (!stream || stream->m_Id == 0) return 0;
    const std::int32_t id = stream->m_Id;
    try {
        m_Owned.push_back(stream.get());
    } catch (const std::bad_alloc&) {
        return 0;  // the stream unregisters itself
    }
    stream.release();
    return id;
}

// Id 0 is refused at once because it marks streams without a registration and names no particular
// one.
VQCMungeStream* VQCMungeArchive::Find(std::int32_t id) {
    if (id == 0) return nullptr;
    for (VQCMungeStream* stream = m_Open.First(); stream; stream = m_Open.Next(stream))
        if (stream->m_Id == id) return stream;
    return nullptr;
}

std::int32_t VQCMungeArchive::Read(std::int32_t id, void* buffer, std::int32_t count) {
    VQCMungeStream* stream = Find(id);
    return stream ? stream->Read(buffer, count) : 0;
}

// An unknown id gives -1 here but 0 from Read, matching what the streams themselves return on
// failure.
std::int32_t VQCMungeArchive::Seek(std::int32_t id, std::int32_t offset, int origin) {
    VQCMungeStream* stream = Find(id);
    return stream ? stream->Seek(offset, origin) : -1;
}

void VQCMungeArchive::Close(std::int32_t id) {
    VQCMungeStream* stream = Find(id);
    if (!stream) return;
    // Asked before Unregister, which removes the stream from m_Owned and with it the answer. The
    // delete below runs Unregister once more through the destructor; by then it finds nothing to
    // remove.
    const bool owned = std::find(m_Owned.begin(), m_Owned.end(), stream) != m_Owned.end();
    Unregister(stream);
    if (owned) {
        delete stream;
    } else {
        // A stream its creator owns: it leaves the open list and the archive; its reads then
        // give nothing.
        stream->m_Id = 0;
        stream->m_Archive = nullptr;
    }
}

// ---- names ----

void VQSetMungeDataPathSource(std::function<VQCStringObj()> source) { DataPathSource() = std::move(source); }

// With the data path "C:\DATA", the name "C:\DATA\PIC\A.BMP" becomes "PIC\A.BMP", while
// "C:\DATA2\A.BMP" stays whole because '2' is no folder boundary. The path has to come without a
// trailing backslash, or the character after it would not be a boundary either. A name equal to
// the path gives an empty string.
VQCStringObj MakeDataRelativeName(const char* name) {
    if (!name) return VQCStringObj("");
    const auto& source = DataPathSource();
    // Without a source the path is empty, and names come back unchanged.
    const VQCStringObj dataPath = source ? source() : VQCStringObj("");
    const std::int32_t n = dataPath.GetLength();
    if (n == 0 || static_cast<std::int32_t>(std::strlen(name)) < n) return VQCStringObj(name);
    // The data path only counts as a prefix when a folder boundary follows it.
    const char after = name[n];
    if (after != '\0' && after != '\\') return VQCStringObj(name);
    const VQCString head = VQCString(name).UpTo(n);
    if (head != dataPath) return VQCStringObj(name);
    const char* rest = name + n;
    if (*rest == '\\') ++rest;
    return VQCStringObj(rest);
}
