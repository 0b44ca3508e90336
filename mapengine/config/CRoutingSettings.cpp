// The reader of "routing.cfg" (the settings' fields are the core's, CRoutingConfig.h).
#include "CRoutingConfig.h"
#include "RoutingMapConfigServices.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Longest value read from a key, terminator excluded.
constexpr size_t kValueMax = 255;

// The text of a key; false when the key is absent. An absent key is told from an empty one by
// a default no value can start with.
constexpr const char* kAbsent = "\x01";

bool Read(IRoutingConfigFile& file, const char* section, const char* key, char (&out)[kValueMax + 1])
{
    file.GetString(section, key, kAbsent, out, sizeof out);
    return std::strcmp(out, kAbsent) != 0;
}

// Decimal integer: leading blanks skipped, stops at the first character that does not fit,
// 0 for text without a number. Values beyond 32 bits saturate.
long ToInt(const char* text, const char** end = nullptr)
{
    char* stop = nullptr;
    const long v = std::strtol(text, &stop, 10);
    if (end != nullptr)
        *end = stop;
    return v;
}

// strtod follows LC_NUMERIC; the files always use a point.
double ToDouble(const char* text)
{
    while (*text == ' ' || *text == '\t')
        ++text;
    double sign = 1.0;
    if (*text == '-' || *text == '+') {
        if (*text == '-')
            sign = -1.0;
        ++text;
    }
    double value = 0.0;
    while (*text >= '0' && *text <= '9')
        value = value * 10 + (*text++ - '0');
    if (*text == '.') {
        ++text;
        double scale = 0.1;
        while (*text >= '0' && *text <= '9') {
            value += (*text++ - '0') * scale;
            scale /= 10;
        }
    }
    return sign * value;
}

// Up to max numbers while text remains; the count read.
int ReadNumbers(const char* text, long* out, int max)
{
    int n = 0;
    while (n < max) {
        while (*text == ' ' || *text == '\t')
            ++text;
        if (*text == '\0')
            break;
        const char* end = nullptr;
        out[n++] = ToInt(text, &end);
        if (end == text)
            break;   // not a number: nothing more to read
        text = end;
    }
    return n;
}

}  // namespace

void CRoutingSettings::SetDefaults()
{
    static constexpr int16_t kSpeeds[8] = {130, 115, 95, 80, 60, 40, 20, 10};
    for (uint32_t i = 0; i < 8; ++i)
        speeds[i] = kSpeeds[i];
    categoryCount = 8;
    for (int16_t& v : nonRoutable)
        v = 0;
    useStateBndArcField = 0;
    promoteSpeedCat[0] = -1;
    promoteSpeedCat[1] = -1;
    version = 1.0f;
    strLenCalcType = 0;
}

int CRoutingSettings::LoadCosLatTable(IRoutingConfigFile& file)
{
    cosLatTable.clear();
    cosLatTable.shrink_to_fit();
    tableValid = 0;
    char text[kValueMax + 1];
    if (!Read(file, "COS_LAT_TABLE_INFO", "STEP", text))
        return 0;
    step = static_cast<int16_t>(ToInt(text));
    costInMillisec = Read(file, "COST_MODIFICATION_RULES", "COST_IN_MILLISEC", text) && (text[0] == 'y' || text[0] == 'Y');
    if (costInMillisec) {
        if (!Read(file, "COS_LAT_TABLE_INFO", "MULTIPLIER", text))
            return 0;
        multiplier = static_cast<int16_t>(ToInt(text));
    } else {
        if (!Read(file, "COS_LAT_TABLE_INFO", "BITS_QTY", text))
            return 0;
        const uint32_t b = static_cast<uint32_t>(ToInt(text)) & 0xFFu;
        const uint32_t m = b < 32 ? (1u << b) : 0u;
        multiplier = static_cast<int16_t>(static_cast<uint16_t>(m & 0xFFFFu));
    }
    if (!Read(file, "COS_LAT_TABLE_INFO", "ORIGIN_INDEX", text))
        return 0;
    originIndex = static_cast<int16_t>(ToInt(text));
    if (!Read(file, "COS_LAT_TABLE_INFO", "TABLE_SIZE", text))
        return 0;
    cosLatTableSize = static_cast<uint16_t>(ToInt(text));
    cosLatTable.resize(cosLatTableSize);
    for (uint32_t i = 0; i < cosLatTableSize; ++i) {
        char key[8];
        std::snprintf(key, sizeof key, "%u", i);
        if (!Read(file, "COS_LAT_TABLE", key, text))
            return 0;
        cosLatTable[i] = static_cast<int16_t>(ToInt(text));
    }
    // Cost distances divide by STEP and index rows below TABLE_SIZE: neither may be 0.
    if (step == 0 || cosLatTableSize == 0)
        return 0;
    tableValid = 1;
    return 1;
}

int CRoutingSettings::Load(IRoutingConfigFile& file)
{
    if (!LoadCosLatTable(file))
        return 0;
    char text[kValueMax + 1];
    if (!Read(file, "ROUTING", "ROUTING_SETS", text))
        return 0;
    const uint32_t sets = static_cast<uint32_t>(ToInt(text)) & 0xFFu;
    if (sets > kRoutingMaxSets)
        return 0;
    routingSetCount = static_cast<uint8_t>(sets);

    SetDefaults();
    if (Read(file, "COST_MODIFICATION_RULES", "STR_LEN_CALC_TYPE", text)) {
        if (std::strcmp(text, "ADV_ABS_SUM") == 0)
            strLenCalcType = 2;
        else if (std::strcmp(text, "SQRT") == 0)
            strLenCalcType = 1;
    }
    if (Read(file, "ROUTING", "VERSION", text))
        version = static_cast<float>(ToDouble(text));
    tractRdsAsGate = !(Read(file, "ROUTING", "TRACT_RDS_AS_GATE", text) && text[0] == 'N');
    useStateBndArcField = Read(file, "ROUTING", "USE_STATE_BND_ARC_FIELD", text) && text[0] == 'Y';
    if (Read(file, "ROUTING", "NON_ROUTABLE", text)) {
        long values[10];
        const int n = ReadNumbers(text, values, 10);
        for (int i = 0; i < n; ++i)
            nonRoutable[i] = static_cast<int16_t>(values[i]);
    }
    int result = 1;
    if (Read(file, "SPEED", "CATEGORIES_QTY", text)) {
        const uint16_t count = static_cast<uint16_t>(ToInt(text));
        if (count > kRoutingMaxCategories)
            return 0;
        categoryCount = count;
        for (uint32_t i = 0; i < count; ++i) {
            char key[16];
            std::snprintf(key, sizeof key, "V_CAT_%u", i);
            if (!Read(file, "SPEED", key, text)) {
                result = 0;
                break;
            }
            speeds[i] = static_cast<int16_t>(ToInt(text));
        }
    }
    // Travel times divide by the speed of a category: every category in use needs one.
    for (uint32_t i = 0; result && i < categoryCount; ++i) {
        if (speeds[i] <= 0)
            result = 0;
    }
    if (Read(file, "SPEED", "PROMOTE_SPEED_CAT", text)) {
        long values[2] = {0, 0};
        ReadNumbers(text, values, 2);
        promoteSpeedCat[0] = static_cast<int16_t>(values[0]);
        promoteSpeedCat[1] = static_cast<int16_t>(values[1]);
    }
    return result;
}
