// The reader of a map's "ROUTING" section and its route attribute sections "RTE1" ... "RTE5"
// and "RTE_M" (the record's fields are the core's, CRoutingConfig.h).
#include "CRoutingConfig.h"
#include "RouteAttributes.h"
#include "RoutingMapConfigServices.h"
#include "RoutingMapServices.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kValueMax = 255;
constexpr const char* kAbsent = "\x01";
constexpr const char* kSection = "ROUTING";
// DEF_VAL of a section that is not there.
constexpr long kNoDefault = 0xFFFF;
// Image set ids above this carry the image list's "nothing loaded" or "failed" bits.
constexpr uint32_t kMaxImageSetId = 0x3FFFFFFF;

using Text = char[kValueMax + 1];

bool Read(IRoutingConfigFile& file, const char* section, const char* key, Text& out)
{
    file.GetString(section, key, kAbsent, out, sizeof out);
    return std::strcmp(out, kAbsent) != 0;
}

const char* SkipBlanks(const char* p)
{
    while (*p == ' ' || *p == '\t')
        ++p;
    return p;
}

// The next number of a blank-separated list; 0 when none is left.
long NextNumber(const char*& p)
{
    p = SkipBlanks(p);
    char* end = nullptr;
    const long v = std::strtol(p, &end, 10);
    p = end;
    return v;
}

long ReadInt(IRoutingConfigFile& file, const char* key, long defaultValue)
{
    Text text;
    if (!Read(file, kSection, key, text))
        return defaultValue;
    const char* p = text;
    return NextNumber(p);
}

bool IsYes(IRoutingConfigFile& file, const char* key)
{
    Text text;
    return Read(file, kSection, key, text) && (text[0] == 'Y' || text[0] == 'y');
}

// "count l1 l2 ...": count 1-9, at most the map's layer count; layers get the first layer added.
bool ReadLayerList(const char* text, const CRoutingMapSource& map, uint16_t& count, uint16_t* layers)
{
    const char* p = text;
    const long n = NextNumber(p);
    if (n <= 0 || n >= static_cast<long>(kRoutingMaxGroups) || static_cast<uint32_t>(n) > map.layerCount)
        return false;
    count = static_cast<uint16_t>(n);
    for (long i = 0; i < n; ++i)
        layers[i] = static_cast<uint16_t>(NextNumber(p) + map.firstLayer);
    return true;
}

bool LoadGroups(const CRoutingMapSource& map, CMapRoutingRecord& record)
{
    IRoutingConfigFile& ini = *map.ini;
    Text text;
    if (!Read(ini, kSection, "ROUTING_GRP", text))
        return false;
    record.ResetDirections();
    if (!ReadLayerList(text, map, record.groupCount, record.groupLayers))
        return false;

    if (Read(ini, kSection, "LAY_DIRS", text) && text[0] != '\0') {
        bool known = true;
        const char* p = text;
        for (uint32_t i = 0; i < record.groupCount; ++i) {
            p = SkipBlanks(p);
            if (*p == '\0')
                break;
            switch (*p++) {
            case 'F': record.layerDirections[i] = CMapRoutingRecord::kDirForward; break;
            case 'B': record.layerDirections[i] = CMapRoutingRecord::kDirBackward; break;
            case 'N': record.layerDirections[i] = CMapRoutingRecord::kDirNone; break;
            case 'P': record.layerDirections[i] = CMapRoutingRecord::kDirBoth; break;
            default: known = false; break;
            }
        }
        if (!known)
            return false;
    }

    if (!Read(ini, kSection, "ROUTING_SETS", text))
        return false;
    const char* p = text;
    const long sets = NextNumber(p);
    if (sets < 0 || sets >= static_cast<long>(kRoutingMaxSets))
        return false;
    record.routingSetCount = static_cast<uint8_t>(sets);
    for (long i = 0; i < sets; ++i)
        record.routingSets[i] = static_cast<uint16_t>(NextNumber(p));

    if (record.mapType == CMapRoutingRecord::kDetail) {
        if (!Read(ini, kSection, "RDB_LAYERS", text))
            return false;
        p = text;
        for (long i = 0; i < sets; ++i)
            record.rdbLayers[i] = static_cast<uint16_t>(NextNumber(p) + map.firstLayer);
    }

    if (!Read(ini, kSection, "PRIM_LS_QTY", text))
        return false;
    p = text;
    record.primLsQty = static_cast<int16_t>(NextNumber(p));
    if (Read(ini, kSection, "IS_RIGHT_SIDE_MOVING", text)) {
        const char c = text[0];
        if (c == '\0' || c == 'Y' || c == 'y')
            record.rightSideMoving = 1;
        else if (c == 'N' || c == 'n')
            record.rightSideMoving = 0;
        else
            return false;
    }

    record.countryCode = -1;
    if (Read(ini, kSection, "COUNTRY_CODE", text)) {
        const size_t n = std::strlen(text);
        if (n >= 1 && n <= 4) {
            char code[4] = {0, 0, 0, 0};
            for (size_t i = 0; i < n; ++i)
                code[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
            std::memcpy(&record.countryCode, code, sizeof code);
        }
    }
    record.coopProcId = static_cast<uint8_t>(ReadInt(ini, "COOP_PROC_ID", 0));
    return true;
}

bool LoadDetailExtras(const CRoutingMapSource& map, CMapRoutingRecord& record, uint32_t mapIndex)
{
    static constexpr const char* kSpecialKeys[CMapRoutingRecord::kSpecialLayerCount] = {
        "TOD_LAYER", "SPEED_LIM_LAYER", "SIGNS_LAYER", "LANE_TRAV_LAYER", "JUNCTION_VIEW_LAYER", "TRAFFIC_LIGHT_LAYER"};
    IRoutingConfigFile& ini = *map.ini;
    Text text;
    record.altCount = 0;
    if (Read(ini, kSection, "ALT_LAYS", text) && !ReadLayerList(text, map, record.altCount, record.altLayers))
        return false;

    for (uint32_t i = 0; i < CMapRoutingRecord::kSpecialLayerCount; ++i) {
        record.specialLayers[i] = -1;
        if (!Read(ini, kSection, kSpecialKeys[i], text))
            continue;
        const char* p = text;
        const long layer = NextNumber(p);
        if (layer < 0 || static_cast<uint32_t>(layer) >= map.layerCount)
            return false;
        record.specialLayers[i] = static_cast<int16_t>(layer + map.firstLayer);
        if (i == CMapRoutingRecord::kTodLayer)
            record.todDataPresent = IsYes(ini, "IS_TOD_DATA_PRESENT") ? 1 : 0;
    }
    record.sameCellBitsPresent = IsYes(ini, "ARE_SAME_CELL_BITS_PRESENT") ? 1 : 0;
    record.minSsForRouting = static_cast<uint8_t>(ReadInt(ini, "MIN_SS_FOR_ROUTING", 0));

    if (map.mapService == nullptr || !map.mapService->HasImageList())
        return false;
    const uint32_t id = map.mapService->LoadImageSet(mapIndex, ini, "JUNCTION_VIEW");
    record.junctionViewImageSet = id > kMaxImageSetId ? -1 : static_cast<int32_t>(id & kMaxImageSetId);
    return true;
}

bool LoadSuperArcLayers(const CRoutingMapSource& map, uint32_t mapIndex, ApproximatedMapRecord& approximated)
{
    if (approximated.set)
        return false;   // one approximated map only
    approximated.set = 1;
    approximated.mapIndex = static_cast<int16_t>(mapIndex);
    Text text;
    if (!Read(*map.ini, kSection, "SUPER_ARC_LAYS", text))
        return false;
    const char* p = text;
    if (NextNumber(p) != 1)
        return false;
    approximated.superArcLayer = static_cast<int16_t>(NextNumber(p) + map.firstLayer);
    const long connect = ReadInt(*map.ini, "CONNECT_POINTS", 0);
    if (connect == 0)
        return false;
    approximated.connectPoints = static_cast<int16_t>(connect + map.firstLayer);
    return true;
}

long ReadDefault(IRoutingConfigFile& ini, const char* section)
{
    Text text;
    if (!Read(ini, section, "DEF_VAL", text))
        return kNoDefault;
    const char* p = text;
    return NextNumber(p);
}

// One route byte of table (kRouteLayoutRouteBytes or kRouteLayoutMainByte).
bool LoadAttributeSection(IRoutingConfigFile& ini, const char* section, CMapRoutingRecord& record, int table,
                          uint8_t byteIndex)
{
    const long def = ReadDefault(ini, section);
    if (def < 0 || def >= 256)
        return false;
    RouteLayoutSetDefaultByte(record, table, byteIndex, static_cast<uint8_t>(def));
    uint32_t offset = 0;
    for (uint32_t line = 0;; ++line) {
        char key[12];
        std::snprintf(key, sizeof key, "%u", line);
        Text text;
        if (!Read(ini, section, key, text) || text[0] == '\0')
            break;
        uint32_t attribute = 0;
        uint32_t bits = 0;
        if (!ParseAttributeLine(text, attribute, bits))
            continue;
        if (!RouteLayoutSetField(record, table, byteIndex, attribute, bits, offset))
            return false;
        offset += bits;
    }
    return true;
}

bool LoadAttributeLayout(IRoutingConfigFile& ini, CMapRoutingRecord& record)
{
    char name[8];
    RouteAttributeSectionName(1, 0, name);
    if (ReadDefault(ini, name) == kNoDefault) {
        ApplyStandardRouteLayout(record);
        return true;
    }
    for (uint8_t b = 0; b < 2; ++b) {
        RouteAttributeSectionName(1, b, name);
        if (!LoadAttributeSection(ini, name, record, kRouteLayoutRouteBytes, b))
            return false;
    }
    RouteAttributeSectionName(0, 0, name);
    if (!LoadAttributeSection(ini, name, record, kRouteLayoutMainByte, 0))
        return false;
    // Each of the later bytes is read when its own section has a default: a map may leave one out.
    for (uint8_t b = 2; b < kRouteByteCount; ++b) {
        RouteAttributeSectionName(1, b, name);
        if (ReadDefault(ini, name) == kNoDefault)
            continue;
        if (!LoadAttributeSection(ini, name, record, kRouteLayoutRouteBytes, b))
            return false;
    }
    return true;
}

}  // namespace

int CMapRoutingRecord::LoadForMap(const CRoutingMapSource& map, CMapRoutingRecord& record, uint32_t mapIndex,
                                  ApproximatedMapRecord& approximated)
{
    if (map.ini == nullptr)
        return 0;
    Text type;
    const bool present = Read(*map.ini, kSection, "RTE_MAP_TYPE", type);
    if (!present || type[0] == '\0' || std::strcmp(type, "DETAIL") == 0) {
        record.mapType = kDetail;
        if (LoadGroups(map, record)) {
            if (!LoadDetailExtras(map, record, mapIndex))
                return 0;
        } else {
            record.mapType = kNoRouting;
        }
    } else if (std::strcmp(type, "APPROXIMATED") == 0) {
        record.mapType = kApproximated;
        if (!LoadGroups(map, record) || !LoadSuperArcLayers(map, mapIndex, approximated))
            return 0;
    }
    return LoadAttributeLayout(*map.ini, record) ? 1 : 0;
}
