// Fuzz target: every reader of the big-endian memory stream, driven by the input itself.
// The first byte picks the loader; the rest is the stream.
#include <cstddef>
#include <cstdint>

#include "foundation/VQCColour.h"
#include "foundation/VQCInStream.h"
#include "foundation/VQCNamedRecordTable.h"
#include "foundation/VQCPtrArray.h"
#include "foundation/VQCRect.h"
#include "foundation/VQCString.h"
#include "foundation/VQCValueArrays.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An empty input has no byte to pick a loader with, and size - 1 would wrap.
    if (size == 0) return 0;
    const std::uint8_t pick = data[0];
    VQCInStream s(data + 1, static_cast<std::int32_t>(size - 1));
    // The remainder spreads the 256 byte values evenly, 32 to a loader; 7 goes to the default
    // branch.
    switch (pick % 8) {
    case 0: {
        // Every primitive until the block runs out.
        for (int i = 0; i < 64 && !s.fail(); ++i) {
            std::int16_t a = 0;
            std::uint32_t b = 0;
            double d = 0;
            VQCStringObj str;
            VQCRect rc;
            VQCPoint pt;
            VQCSize sz;
            VQCColour c;
            long l = 0;
            s >> a >> b >> d >> str >> rc >> pt >> sz >> c >> l;
            // The remainder keeps the sign of a, so the step runs from -6 to 6: a = -8 moves back
            // by 1. Since bytes can be read again, the loop is also capped at 64 rounds.
            s.Seek(s.Tell() + (a % 7));
        }
        break;
    }
    case 1: {
        VQCStringPtrArray a;
        // Ownership is set before loading, so the array is already responsible for the strings
        // that LoadStrings adds.
        a.SetOwnsElements(1);
        a.LoadStrings(s);
        a.FindString(VQCStringBase("x"));
        break;
    }
    case 2: {
        VQCLongCopyArray a;
        a.Load(s);
        break;
    }
    case 3: {
        VQCShortArray a;
        VQCPointArray b;
        // Both arrays share one stream, so the second starts wherever the first stopped, even
        // after a failed load.
        a.Load(s);
        b.Load(s);
        break;
    }
    case 4: {
        VQCRectArray a;
        VQCRealArray b;
        a.Load(s);
        b.Load(s);
        break;
    }
    case 5: {
        VQCShapeMaskRecord m;
        s >> m;
        // Reading into the same record again checks that a second load copes with the contents
        // left by the first.
        s >> m;
        break;
    }
    case 6: {
        VQCNamedRecordTable t;
        t.Load(s);
        break;
    }
    default: {
        VQCKeyedStringArray k;
        k.Load(s);
        // Asks for 64 raw bytes after the load, which may be more than the stream still holds.
        std::uint8_t buf[64];
        s.Read(buf, sizeof buf);
        break;
    }
    }
    return 0;
}
