// The engine's title data file: head, string pool, definition block, page-data offset table
// and the stream over the page data.
#include <cstring>
#include <new>

#include "engine/VQCEngine.h"
#include "engine/VQCTemplateStore.h"
#include "foundation/VQCErrors.h"
#include "foundation/VQCInStream.h"
#include "foundation/VQCSettings.h"
#include "foundation/VQMessageIds.h"
#include "foundation/VQTextConversions.h"
#include "shell/VQCVersionFile.h"
#include "shell/VQFileAccess.h"

namespace {

// The version record that opens the file must fit the program's language and version; the
// check asks the user itself.
bool CheckVersionRecord(VQCInStream& s) {
    VQCVersionFile record;
    VQReadVersionFile(s, record);
    // A record cut short is rejected here, before its half-filled fields are checked and the user
    // is asked about them.
    if (s.fail()) return false;
    return record.CheckDataVersion() != 0;
}

void ReportDamaged(const VQCStringObj& name, const char* what) {
    OhNoItsAnError(kMsgDamagedTitle, name.GetText() != nullptr ? name.GetText() : "", what);
}

// Big-endian: the bytes 00 00 01 02 give 258. Each byte is widened before its shift, since a high
// first byte shifted by 24 as a signed int would overflow.
std::uint32_t Be32(const unsigned char* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

}  // namespace

// The file name comes from a string resource and is appended to the program directory.
VQCStringObj VQGetTitleDataFileName() {
    VQCStringObj name = VQGetProgramDirectory();
    VQCString file;
    file.LoadString(kMsgTitleDataFile);
    name += file;
    return name;
}

// Reads the file front to back and returns 1 only when every part has been taken in. The head ends
// at p and is followed by s bytes of pool, then definitions up to t, the offset table up to d, and
// page data to the end. With p 100, s 50, t 400, d 500 and a size of 900, the definitions take 250
// bytes, the table 100 and the data 400.
std::int16_t VQCEngine::LoadTitleData() {
    const VQCStringObj name = VQGetTitleDataFileName();
    // 1.
    std::int16_t error = 0;
    win::HFILE file = VQOpenFileRetry(name.GetText(), win::OF_READ, &error);
    if (file == win::HFILE_ERROR) {
        ErrorBoxOK(kMsgCannotOpen, name.GetText(), m_TitleName.GetText() != nullptr ? m_TitleName.GetText() : "");
        return 0;
    }
    // Closes the file on every early return. It holds a reference to the handle, so setting file
    // to HFILE_ERROR after the close below keeps it from being closed twice.
    struct Closer {
        win::HFILE& f;
        ~Closer() {
            if (f != win::HFILE_ERROR) VQCloseFile(f);
        }
    } closer{file};

    // 2, 3. The head.
    const std::int64_t fileSize = VQGetFileSize(file);
    std::uint32_t d = 0, s = 0, t = 0;
    std::int64_t p = 0;
    {
        // The head is read through a stream of its own, opened by name; the raw handle has not
        // moved meanwhile and is set to p afterwards.
        VQCInStream head(0, name.GetText());
        if (!head.IsOpen() || head.fail()) return 0;
        if (!CheckVersionRecord(head)) return 0;
        head >> d >> s >> t;
        if (head.fail()) {
            ReportDamaged(name, "head");
            return 0;
        }
        p = head.Tell();
    }
    // Every part must lie inside the file and follow the one before.
    if (fileSize < 0 || p > fileSize || s > fileSize - p || t < p + s || t > d || d > fileSize) {
        ReportDamaged(name, "layout");
        return 0;
    }

    // 4. The pool.
    if (VQSeekFile(file, static_cast<std::int32_t>(p), 0) != p) return 0;
    if (LoadStringPool(file, s) == 0) return 0;

    // 5, 6. The definition block: the template store, then the title context's part.
    const auto defSize = static_cast<std::size_t>(t - p - s);
    std::unique_ptr<unsigned char[]> block(new (std::nothrow) unsigned char[defSize + 1]);
    if (!block) {
        ErrorBoxOK(kMsgShortOfResources);
        return 0;
    }
    win::DWORD readError = 0;
    if (defSize > 0 &&
        VQReadBlock(file, block.get(), static_cast<std::uint32_t>(defSize), &readError) != static_cast<std::int32_t>(defSize))
        return 0;
    m_TemplateStore.reset(new (std::nothrow) VQCTemplateStore);
    if (!m_TemplateStore) return 0;
    {
        VQCInStream defs(block.get(), static_cast<std::int32_t>(defSize));
        // The store reads first and leaves the stream where the title context's part begins, so
        // these two loads cannot change places.
        if (m_TemplateStore->Load(defs) == 0) {
            m_TemplateStore.reset();
            return 0;
        }
        if (m_TitleContext) m_TitleContext->Load(defs);
    }
    block.reset();

    // 7. The page-data offset table.
    const auto tableSize = static_cast<std::size_t>(d - t);
    std::unique_ptr<unsigned char[]> table(new (std::nothrow) unsigned char[tableSize + 1]);
    if (!table) {
        ErrorBoxOK(kMsgShortOfResources);
        return 0;
    }
    if (tableSize > 0 && VQReadBlock(file, table.get(), static_cast<std::uint32_t>(tableSize), &readError) !=
                             static_cast<std::int32_t>(tableSize))
        return 0;
    if (tableSize < 4) {
        ReportDamaged(name, "offset table");
        return 0;
    }
    const std::uint32_t m = Be32(table.get());
    // Dividing the room left, instead of multiplying m, keeps a huge count from overflowing. A
    // table of 100 bytes has room for at most 24 offsets.
    if (m > (tableSize - 4) / 4) {
        ReportDamaged(name, "offset table");
        return 0;
    }
    m_PageOffsets.assign(m, 0);
    for (std::uint32_t i = 0; i < m; ++i) m_PageOffsets[i] = Be32(table.get() + 4 + 4 * i);

    // 8. The page data, read once: pages are built from it field by field, and a stream over
    // memory reads and checks its counts without going to the file each time.
    const std::uint32_t dataSize = static_cast<std::uint32_t>(fileSize - d);
    std::unique_ptr<unsigned char[]> data(new (std::nothrow) unsigned char[static_cast<std::size_t>(dataSize) + 1]);
    if (!data) {
        ErrorBoxOK(kMsgShortOfResources);
        return 0;
    }
    if (dataSize > 0 && VQReadBlock(file, data.get(), dataSize, &readError) != static_cast<std::int32_t>(dataSize))
        return 0;
    VQCloseFile(file);
    file = win::HFILE_ERROR;
    // The stream reads straight from the block, so the block must live as long as the stream.
    // Moving the pointer below does not move the bytes, and the stream stays valid.
    m_PageData.reset(new (std::nothrow) VQCInStream(data.get(), static_cast<std::int32_t>(dataSize)));
    if (!m_PageData) return 0;
    m_PageDataBlock = std::move(data);
    m_PageDataSize = static_cast<std::int32_t>(dataSize);
    return 1;
}

// Expects the file to stand at the start of the pool. The members are set only at the end, after
// every entry has been checked, so a failure leaves them as they were.
std::int16_t VQCEngine::LoadStringPool(win::HFILE file, std::uint32_t size) {
    // 1, 2. The block, with a 0 after it.
    std::unique_ptr<char[]> block(new (std::nothrow) char[static_cast<std::size_t>(size) + 1]);
    if (!block) {
        ErrorBoxOK(kMsgShortOfResources);
        return 0;
    }
    block[size] = '\0';
    win::DWORD error = 0;
    if (size > 0 && VQReadBlock(file, block.get(), size, &error) != static_cast<std::int32_t>(size)) return 0;
    // 3. The entry count must fit the block at two bytes an entry.
    if (size < 4) return 0;
    auto* bytes = reinterpret_cast<unsigned char*>(block.get());
    const std::uint32_t count = Be32(bytes);
    // Checked before the entries are allocated, so a damaged count cannot ask for more than the
    // block could hold: 20 bytes allow at most 8.
    if (count > (size - 4) / 2) return 0;
    std::unique_ptr<VQCStringBase[]> entries(new (std::nothrow) VQCStringBase[count]);
    if (!entries && count > 0) {
        ErrorBoxOK(kMsgShortOfResources);
        return 0;
    }
    // 4. Every entry in place; the byte after each text (the next entry's length, already
    // read) becomes its terminator, so every entry is a terminated text.
    std::vector<std::uint32_t> ends(count);
    std::uint32_t at = 4;
    for (std::uint32_t i = 0; i < count; ++i) {
        // at never passes size, so the unsigned subtraction here and the one below cannot wrap.
        if (size - at < 2) return 0;
        const std::uint32_t length = (static_cast<std::uint32_t>(bytes[at]) << 8) | bytes[at + 1];
        at += 2;
        if (length > size - at) return 0;
        // The ends are gathered in a first pass because the terminators overwrite length bytes.
        // For the texts "ab" and "c" the ends are 8 and 11; the 0 written at 8 falls on the high
        // byte of the second length. The last end may equal size, which is the extra byte
        // allocated above.
        ends[i] = at + length;
        at += length;
    }
    at = 4;
    for (std::uint32_t i = 0; i < count; ++i) {
        bytes[ends[i]] = '\0';
        entries[i] = VQCStringBase(block.get() + at + 2);
        at = ends[i];
    }
    m_PoolBlock = std::move(block);
    m_PoolEntries = std::move(entries);
    m_PoolCount = static_cast<std::int32_t>(count);
    if (m_CompiledData != 0) m_StringTable.SetCompiledEntries(m_PoolEntries.get(), m_PoolCount);
    return 1;
}

// The index counts from 0; one outside the pool gives an empty string.
VQCStringBase VQCEngine::GetPoolString(std::int32_t index) const {
    if (index < 0 || index >= m_PoolCount || !m_PoolEntries) return VQCStringBase();
    return m_PoolEntries[static_cast<std::size_t>(index)];
}

// Every caller gets the same stream, so a second call moves it away from where the first reader
// stood. Null means an unknown reference or an offset outside the page data.
VQCInStream* VQCEngine::SeekPageData(std::int32_t reference) {
    if (!m_PageData || reference < 0 || static_cast<std::size_t>(reference) >= m_PageOffsets.size()) return nullptr;
    const std::uint32_t offset = m_PageOffsets[static_cast<std::size_t>(reference)];
    if (offset >= static_cast<std::uint32_t>(m_PageDataSize)) return nullptr;
    // A failure or end of data met by an earlier reader must not carry over to this one.
    m_PageData->clear();
    m_PageData->Seek(static_cast<std::int32_t>(offset));
    return m_PageData.get();
}

// References count from 1, with 0 for the empty string: 1 is pool index 0. A reference beyond the
// pool sets the stream's fail bit, so the caller's own check of the stream catches it.
VQCInStream& VQReadStringRef(VQCInStream& stream, VQCStringBase& string) {
    std::uint32_t reference = 0;
    stream >> reference;
    // Emptied before any return, so a failed read does not leave the old text behind.
    string = VQCStringBase();
    if (stream.fail() || reference == 0) return stream;
    VQCEngine* engine = VQGetEngine();
    if (engine == nullptr || reference > static_cast<std::uint32_t>(engine->GetPoolCount())) {
        stream.setstate(std::ios_base::failbit);
        return stream;
    }
    string = engine->GetPoolString(static_cast<std::int32_t>(reference - 1));
    return stream;
}
