#include "CMapSetDescriptor.h"

#include "CMapFileReader.h"
#include "EngIniValues.h"
#include "EngMemory.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

constexpr char kEmpty[] = "";

struct NamedCode {
    const char* name;
    int32_t code;
};

constexpr NamedCode kMapTypes[] = {
    {"BVDB_BASE_MAP", CMapSetDescriptor::kTypeBase},   {"BVDB_DETAILED_MAP", CMapSetDescriptor::kTypeDetailed},
    {"BVDB_POI_MAP", CMapSetDescriptor::kTypePoi},     {"BVDB_LIGHT_MAP", CMapSetDescriptor::kTypeLight},
    {"BVDB_TOPO_MAP", CMapSetDescriptor::kTypeTopo},   {"BVDB_RASTER_MAP", CMapSetDescriptor::kTypeRaster},
};

constexpr const char* kCounterKeys[CMapSetDescriptor::kCounterCount] = {
    "MAP_COUNT", "LAYER_COUNT", "CATEGORY_COUNT", "POI_COUNT", "SUGGESTED_MEMORY", "REQUIRED_MEMORY", "IS_KOVA_MAP",
};

constexpr const char* kTextKeys[CMapSetDescriptor::kTextCount] = {
    "IMG_NAME",          "IMG_DATE",        "IMG_VERSION",     "KOVA_IMG_VERSION",       "DAY_SKIN",
    "NIGHT_SKIN",        "KOVA_VERSION",    "VENDOR_ID",       "REGION_ID",              "COMPILER_VERSION",
    "ZANTRO_LIB_VERSION", "IMG_REGIONS",    "ADDITIONAL_COMMENTS", "COMPATIBLE_LIB_VERSION", "MSF_VERSION",
    "MSF_CREATIONDATE",  "COPY_RIGHT_INFO", "BUILD",           "PRODUCT",                "PROVIDER",
    "COPY_RIGHT_LOCATION", "BRAND_LOGO_LOCATION", "CONTACT_INFO",
};

constexpr int kImageBoxNumbers = 4;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// What the C library's scanf skips before a number.
bool IsScanSpace(char c)
{
    return IsBlank(c) || c == '\v' || c == '\f';
}

// Cuts blanks off both ends in place.
char* TrimBlanks(char* text)
{
    while (IsBlank(*text)) {
        ++text;
    }
    char* end = text + std::strlen(text);
    while (end > text && IsBlank(end[-1])) {
        --end;
    }
    *end = '\0';
    return text;
}

bool SameKey(const char* a, const char* b)
{
    return EngIniCompareFolded(a, b) == 0;
}

// Up to count blank-separated decimal numbers, read as scanf's "%lf" reads them but the same
// in every locale (a decimal comma never counts); how many were converted.
int ScanNumbers(const char* text, double* out, int count)
{
    const char* end = text + std::strlen(text);
    int converted = 0;
    while (converted < count) {
        while (text < end && IsScanSpace(*text)) {
            ++text;
        }
        // from_chars takes a minus but no plus sign.
        const char* start = text;
        if (start < end && *start == '+' && start + 1 < end && start[1] != '-' && start[1] != '+') {
            ++start;
        }
        const auto result = std::from_chars(start, end, out[converted], std::chars_format::general);
        // A number out of range still counts, as it does for scanf (its value stays 0).
        if (result.ec != std::errc() && result.ec != std::errc::result_out_of_range) {
            break;
        }
        text = result.ptr;
        ++converted;
    }
    return converted;
}

}  // namespace

void* CMapSetDescriptor::operator new(size_t size) noexcept
{
    return EngAlloc(size);
}

void CMapSetDescriptor::operator delete(void* block) noexcept
{
    EngFree(block);
}

CMapSetDescriptor::CMapSetDescriptor(const char* containerPath)
{
    for (const char*& text : m_texts) {
        text = kEmpty;
    }
    Read(containerPath);
}

CMapSetDescriptor::~CMapSetDescriptor()
{
    EngFree(m_buffer);
}

void CMapSetDescriptor::Read(const char* containerPath)
{
    CMapFileReader reader;
    if (containerPath == nullptr || !reader.Open(kFileName, containerPath)) {
        return;
    }
    const int32_t length = reader.GetSize();
    if (length < 0) {
        return;
    }
    auto* buffer = static_cast<char*>(EngAlloc(static_cast<size_t>(length) + 1));
    if (buffer == nullptr) {
        return;
    }
    if (reader.Read(buffer, length) != length) {
        EngFree(buffer);
        return;
    }
    reader.Close();
    buffer[length] = '\0';
    m_buffer = buffer;

    // Lines end at CR or LF; the text ends at the first NUL.
    char* line = buffer;
    while (*line != '\0') {
        char* next = line + std::strcspn(line, "\r\n");
        if (*next != '\0') {
            *next++ = '\0';
        }
        if (char* equals = std::strchr(line, '=')) {
            *equals = '\0';
            SetValue(TrimBlanks(line), TrimBlanks(equals + 1));
        }
        line = next;
    }
}

void CMapSetDescriptor::SetValue(const char* key, const char* value)
{
    if (key == nullptr) {
        return;
    }
    value = value != nullptr ? value : kEmpty;
    if (SameKey(key, "MAP_TYPE")) {
        for (const NamedCode& type : kMapTypes) {
            if (SameKey(value, type.name)) {
                m_mapType = type.code;
                break;
            }
        }
        return;
    }
    if (SameKey(key, "FEATURE_SET")) {
        m_featureSet = 0;
        for (const char* c = value; *c != '\0'; ++c) {
            const int bit = FeatureBit(*c);
            if (bit >= 0) {
                m_featureSet |= 1u << bit;
            }
        }
        return;
    }
    if (SameKey(key, "IMAGE_BB")) {
        double numbers[kImageBoxNumbers] = {0, 0, 0, 0};
        if (ScanNumbers(value, numbers, kImageBoxNumbers) < kImageBoxNumbers) {
            std::fill(numbers, numbers + kImageBoxNumbers, 0.0);
        }
        std::copy(numbers, numbers + kImageBoxNumbers, m_imageBox);
        return;
    }
    for (int i = 0; i < kCounterCount; ++i) {
        if (SameKey(key, kCounterKeys[i])) {
            m_counters[i] = EngIniParseInt(value);
            return;
        }
    }
    for (int i = 0; i < kTextCount; ++i) {
        if (SameKey(key, kTextKeys[i])) {
            m_texts[i] = value;
            return;
        }
    }
}

int CMapSetDescriptor::FeatureBit(char letter)
{
    if (letter < 'A' || letter > 'Z') {
        return -1;
    }
    const char* found = std::strchr(kFeatureAlphabet, letter);
    return found != nullptr ? static_cast<int>(found - kFeatureAlphabet) : -1;
}

int32_t CMapSetDescriptor::GetCounter(Counter counter) const
{
    return counter >= 0 && counter < kCounterCount ? m_counters[counter] : 0;
}

const char* CMapSetDescriptor::GetText(Text text) const
{
    return text >= 0 && text < kTextCount ? m_texts[text] : kEmpty;
}
