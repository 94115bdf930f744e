// Result codes of the table engine (0 and 9501-9629), the mapping from Windows system error
// codes to them, and their texts.
#pragma once

#include <cstdint>
#include <string>

namespace dbf {

constexpr std::uint16_t kOk = 0;
constexpr std::uint16_t kNotReady = 9501;
constexpr std::uint16_t kPathNotFound = 9502;
constexpr std::uint16_t kBusy = 9503;
constexpr std::uint16_t kFileExists = 9504;
constexpr std::uint16_t kFileNotFound = 9505;
constexpr std::uint16_t kBadHeader = 9506;
constexpr std::uint16_t kSharing = 9510;
constexpr std::uint16_t kWriteProtected = 9511;
constexpr std::uint16_t kCannotOpen = 9512;
constexpr std::uint16_t kSubstituted = 9514;
constexpr std::uint16_t kNetworkDenied = 9521;
constexpr std::uint16_t kWriteFailed = 9522;
constexpr std::uint16_t kOutOfRange = 9531;
constexpr std::uint16_t kBadArgument = 9533;
constexpr std::uint16_t kNoMemory = 9540;
constexpr std::uint16_t kDiskFull = 9541;
constexpr std::uint16_t kTooManyFiles = 9570;
constexpr std::uint16_t kNoSuchName = 9574;
constexpr std::uint16_t kNoSuchField = 9575;
constexpr std::uint16_t kNoTable = 9576;
constexpr std::uint16_t kNoMemo = 9579;
constexpr std::uint16_t kNotFound = 9589;
constexpr std::uint16_t kPastEnd = 9601;
constexpr std::uint16_t kBeforeStart = 9602;
constexpr std::uint16_t kLengthMismatch = 9604;
constexpr std::uint16_t kNoRecords = 9605;
constexpr std::uint16_t kLockFailed = 9606;
constexpr std::uint16_t kBadName = 9608;
constexpr std::uint16_t kEmptyBuffer = 9617;
constexpr std::uint16_t kAccessDenied = 9619;
constexpr std::uint16_t kWriteFault = 9624;
constexpr std::uint16_t kOtherError = 9626;
constexpr std::uint16_t kStackOverflow = 9627;
constexpr std::uint16_t kSearchFull = 9629;

}  // namespace dbf

// The engine's code for a Windows system error code.
std::uint16_t DbfMapSystemError(std::uint32_t systemError);

// "OK" for 0; otherwise the string resource whose id is the code, or "Unknown Error".
std::string DbfErrorText(std::uint16_t code);
