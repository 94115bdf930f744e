// Version records: the product, version and country of a set of title data, as the title data
// file begins with one and the data disc carries one in "VQMMDAT.VER", with two display lines
// that describe the disc.
#pragma once

#include <cstdint>

#include "foundation/VQCBase.h"
#include "foundation/VQCString.h"

class VQCInStream;

class VQCVersionRecord : public VQCBase {
public:
    VQCVersionRecord() = default;

    VQCStringObj GetProduct() const { return m_ProductCode; }
    VQCStringObj GetVersion() const { return m_Version; }
    VQCStringObj GetCountry() const { return m_Country; }

    VQCStringObj m_ProductCode;
    VQCStringObj m_Version;  // its first two characters are the major and minor digit
    VQCStringObj m_Info1;
    VQCStringObj m_Info2;
    VQCStringObj m_Country;
};

class VQCVersionFile : public VQCVersionRecord {
public:
    VQCVersionFile() = default;
    // Reads the named file when it exists; a missing or unreadable one leaves the object
    // empty and not loaded, and reports nothing.
    explicit VQCVersionFile(const char* fileName);

    std::int16_t IsLoaded() const { return m_Loaded; }
    // The first display line, a newline and the second.
    VQCStringObj Describe() const;
    // 1 when the record fits the program's language and version; else asks the user to
    // change the disc (Retry/Cancel) and gives 0 once the user cancels.
    std::int16_t CheckDataVersion() const;

    VQCStringObj m_Line1;
    VQCStringObj m_Line2;
    std::int16_t m_Loaded = 0;
};

// Reads the seven strings (product code, version, info 1, info 2, country, line 1, line 2).
// The strings the stream delivers in full replace the target's; a read that stops early
// leaves the rest of the target as it was.
void VQReadVersionFile(VQCInStream& stream, VQCVersionFile& target);
