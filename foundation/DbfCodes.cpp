/*
 * Maps system errors to the engine's codes by scanning a fixed table, and codes to text through
 * the string resources of the running executable. Both lookups end in a fallback, so a caller gets
 * a usable answer for an unknown number too.
 */
#include "foundation/DbfCodes.h"

#include <array>

#include "platform/resources/Resources.h"

namespace {

struct ErrorMapping {
    std::uint32_t systemError;
    std::uint16_t code;
};

// Rows are grouped by result, not sorted by system error, hence the linear scan. Each system error
// stands once. The size must equal the number of rows: a larger one would add zeroed rows, and
// error 0 would then map to kOk.
constexpr std::array<ErrorMapping, 62> kErrorMap{{
    {21, dbf::kNotReady},
    {3, dbf::kPathNotFound},
    {15, dbf::kPathNotFound},
    {20, dbf::kPathNotFound},
    {144, dbf::kPathNotFound},
    {267, dbf::kPathNotFound},
    {170, dbf::kBusy},
    {80, dbf::kFileExists},
    {2, dbf::kFileNotFound},
    {276, dbf::kBadHeader},
    {32, dbf::kSharing},
    {148, dbf::kSharing},
    {19, dbf::kWriteProtected},
    {33, dbf::kWriteProtected},
    {108, dbf::kWriteProtected},
    {12, dbf::kCannotOpen},
    {82, dbf::kCannotOpen},
    {110, dbf::kCannotOpen},
    {1005, dbf::kCannotOpen},
    {146, dbf::kSubstituted},
    {147, dbf::kSubstituted},
    {65, dbf::kNetworkDenied},
    {86, dbf::kNetworkDenied},
    {994, dbf::kNetworkDenied},
    {111, dbf::kOutOfRange},
    {6, dbf::kBadArgument},
    {24, dbf::kBadArgument},
    {55, dbf::kBadArgument},
    {87, dbf::kBadArgument},
    {122, dbf::kBadArgument},
    {132, dbf::kBadArgument},
    {161, dbf::kBadArgument},
    {183, dbf::kBadArgument},
    {186, dbf::kBadArgument},
    {254, dbf::kBadArgument},
    {8, dbf::kNoMemory},
    {14, dbf::kDiskFull},
    {39, dbf::kDiskFull},
    {112, dbf::kDiskFull},
    {4, dbf::kTooManyFiles},
    {18, dbf::kTooManyFiles},
    {36, dbf::kTooManyFiles},
    {113, dbf::kTooManyFiles},
    {38, dbf::kPastEnd},
    {131, dbf::kBeforeStart},
    {167, dbf::kLockFailed},
    {173, dbf::kLockFailed},
    {174, dbf::kLockFailed},
    {123, dbf::kBadName},
    {5, dbf::kAccessDenied},
    {29, dbf::kWriteFault},
    {995, dbf::kOtherError},
    {996, dbf::kOtherError},
    {997, dbf::kOtherError},
    {998, dbf::kOtherError},
    {999, dbf::kOtherError},
    {1000, dbf::kOtherError},
    {1002, dbf::kOtherError},
    {1003, dbf::kOtherError},
    {1004, dbf::kOtherError},
    {1006, dbf::kOtherError},
    {1001, dbf::kStackOverflow},
}};

}  // namespace

std::uint16_t DbfMapSystemError(std::uint32_t systemError) {
    for (const ErrorMapping& m : kErrorMap) {
        if (m.systemError == systemError) return m.code;
    }
    // System error 0 has no row and ends here as 9626, so call this only after a failure.
    return dbf::kOtherError;
}

std::string DbfErrorText(std::uint16_t code) {
    if (code == dbf::kOk) return "OK";
    char text[256];
    // The return value is the length copied, 0 when there is no such string; longer texts are cut
    // to 255 characters.
    if (win::LoadStringA(win::GetModuleHandleA(nullptr), code, text, sizeof text) > 0) return text;
    return "Unknown Error";
}
