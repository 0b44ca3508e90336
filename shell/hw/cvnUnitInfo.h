// The unit information: the device's identity, versions and storage sizes, 980 bytes as message 2
// carries them and the light shell reads them, followed in message 2 by one version entry per
// listed application. Texts are zero-terminated UTF-8, cut at a character boundary to fit.
#pragma once

#include "cvnFileVersion.h"
#include "cvnShellMsgs.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

struct cvnUnitInfo_t {
    char ModelName[128] = {};
    char ModelNumber[128] = {};
    int32_t ID = 0;
    char SerialNumber[128] = {};
    uint32_t HardwareVersion = 0;
    uint32_t USVersion = 0;
    char CoreVersion[128] = {};
    char UpdateDate[128] = {};
    uint32_t CodeFlashSize = 0;
    uint32_t NandFlashSize = 0;   // MB
    uint32_t ProgramRAMSize = 0;  // MB
    uint32_t HDDSize = 0;
    uint32_t SDCardSize = 0;      // MB, 0 without a card
    uint32_t CFcardSize = 0;
    char PowerStatus[128] = {};   // "AC", "DC" or "Unknown"
    char SDSerialNumber[32] = {};
    int32_t Major = 0;
    int32_t Minor = 0;
    int32_t Internal = 0;
    int32_t Build = 0;
    char Date[128] = {};
};
static_assert(std::endian::native == std::endian::little, "the record is sent as it lies in memory");
static_assert(std::is_trivially_copyable_v<cvnUnitInfo_t>);
static_assert(sizeof(cvnUnitInfo_t) == CVN_SHELL_UNIT_INFO_BLOCK);
static_assert(offsetof(cvnUnitInfo_t, ModelName) == CVN_SHELL_UNIT_MODEL_NAME);
static_assert(offsetof(cvnUnitInfo_t, ModelNumber) == CVN_SHELL_UNIT_MODEL_NUMBER);
static_assert(offsetof(cvnUnitInfo_t, ID) == 256);
static_assert(offsetof(cvnUnitInfo_t, SerialNumber) == CVN_SHELL_UNIT_SERIAL_NUMBER);
static_assert(offsetof(cvnUnitInfo_t, HardwareVersion) == 388);
static_assert(offsetof(cvnUnitInfo_t, CoreVersion) == CVN_SHELL_UNIT_CORE_VERSION);
static_assert(offsetof(cvnUnitInfo_t, UpdateDate) == 524);
static_assert(offsetof(cvnUnitInfo_t, CodeFlashSize) == 652);
static_assert(offsetof(cvnUnitInfo_t, PowerStatus) == 676);
static_assert(offsetof(cvnUnitInfo_t, SDSerialNumber) == 804);
static_assert(offsetof(cvnUnitInfo_t, Major) == CVN_SHELL_UNIT_FIRMWARE_MAJOR);
static_assert(offsetof(cvnUnitInfo_t, Minor) == CVN_SHELL_UNIT_FIRMWARE_MINOR);
static_assert(offsetof(cvnUnitInfo_t, Date) == CVN_SHELL_UNIT_FIRMWARE_DATE);

// One application of message 2's table.
struct cvnAppVersionEntry_t {
    int32_t ID = 0;
    cvnFileVersion_t version;
};
static_assert(sizeof(cvnAppVersionEntry_t) == CVN_SHELL_UNIT_RECORD_SIZE);

// The length of the longest prefix of the UTF-8 text that has at most max bytes and ends at a
// character boundary (a broken sequence counts byte by byte).
std::size_t cvnUtf8Prefix(std::string_view text, std::size_t max);

// The text of a field: up to its first zero, or the whole field when it has none.
template <std::size_t N>
std::string_view cvnUnitText(const char (&field)[N])
{
    const void* zero = std::memchr(field, 0, N);
    return std::string_view(field, zero ? static_cast<const char*>(zero) - field : N);
}

// Stores the text in the field with its terminator, cut to fit, the rest zeroed; true when the
// field changed.
template <std::size_t N>
bool cvnSetUnitText(char (&field)[N], std::string_view text)
{
    char fresh[N] = {};
    if (const std::size_t length = cvnUtf8Prefix(text, N - 1); length != 0)
        std::memcpy(fresh, text.data(), length);
    if (std::memcmp(fresh, field, N) == 0)
        return false;
    std::memcpy(field, fresh, N);
    return true;
}
