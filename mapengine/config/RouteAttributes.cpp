#include "RouteAttributes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kNames[kRouteAttributeCount] = {
    "LANE_CAT", "SPEED_CAT", "MULTIDIGIT", "CONTRACC", "AR_TRAFF", "RAMP", "TOLLWAY", "INTERINTER", "MANEUVER",
    "ROUNDABOUT", "FERRY", "PAVED", "ST_BIFURCATION", "EN_BIFURCATION", "DIVIDER", "INPROCDATA", "JUNCTIONNM",
    "PRIVATE", "TIMEDAY", "GHOST", "CURVED", "FOW", "PJ", "URBAN", "BRUNNEL", "UNDERPASS", "OVERPASS", "CARPOOL",
    "ST_E_BIF", "EN_E_BIF", "HGHW_TYPE", "EXPL_TYPE", "AR_TRUCKS", "AR_PEDEST", "ST_BND", "RDS"};

enum : uint8_t {
    kLaneCat = 0, kSpeedCat = 1, kMultidigit = 2, kContracc = 3, kArTraff = 4, kRamp = 5, kTollway = 6,
    kInterinter = 7, kManeuver = 8, kRoundabout = 9, kPaved = 11, kStBifurcation = 12, kEnBifurcation = 13,
    kInprocdata = 15, kJunctionnm = 16, kTimeday = 18, kArTrucks = 32, kArPedest = 33, kStBnd = 34, kRds = 35
};

struct Placement {
    uint8_t attribute, bits, offset, routeByte;
};

constexpr uint8_t kStandardRouteDefaults[2] = {5, 3};
constexpr uint8_t kStandardMainDefault = 35;

constexpr Placement kStandardRouteBytes[] = {
    {kSpeedCat, 3, 0, 0}, {kContracc, 1, 6, 0}, {kArTraff, 1, 0, 1}, {kRamp, 1, 6, 1},
    {kTollway, 1, 3, 1}, {kInterinter, 1, 5, 0}, {kManeuver, 1, 2, 1}, {kRoundabout, 1, 7, 0},
    {kStBifurcation, 1, 3, 0}, {kEnBifurcation, 1, 4, 0}, {kTimeday, 1, 4, 1}, {kArTrucks, 1, 1, 1},
    {kStBnd, 1, 7, 1}, {kRds, 1, 5, 1}};
constexpr Placement kStandardMainByte[] = {
    {kLaneCat, 2, 2, 0}, {kMultidigit, 1, 7, 0}, {kArTraff, 1, 0, 0}, {kPaved, 1, 5, 0},
    {kInprocdata, 1, 4, 0}, {kJunctionnm, 1, 6, 0}, {kArTrucks, 1, 1, 0}};

}  // namespace

const char* RouteAttributeName(uint32_t index) { return index < kRouteAttributeCount ? kNames[index] : nullptr; }

void RouteAttributeSectionName(int flag, uint32_t index, char* out)
{
    if (flag == 0)
        std::snprintf(out, 8, "RTE_M");
    else
        std::snprintf(out, 8, "RTE%u", (index + 1) % 100);
}

bool ParseAttributeLine(const char* text, uint32_t& attribute, uint32_t& bits)
{
    while (*text == ' ' || *text == '\t')
        ++text;
    const char* end = text;
    while (*end != '\0' && *end != ' ' && *end != '\t')
        ++end;
    const size_t length = static_cast<size_t>(end - text);
    const long n = std::strtol(end, nullptr, 10);
    if (n < 0 || n > 8)
        return false;
    for (uint32_t i = 0; i < kRouteAttributeCount; ++i) {
        if (std::strlen(kNames[i]) == length && std::strncmp(kNames[i], text, length) == 0) {
            attribute = i;
            bits = static_cast<uint32_t>(n);
            return true;
        }
    }
    return false;
}

void ApplyStandardRouteLayout(CMapRoutingRecord& record)
{
    record.routeByteDefaults[0] = kStandardRouteDefaults[0];
    record.routeByteDefaults[1] = kStandardRouteDefaults[1];
    record.mainByteDefault = kStandardMainDefault;
    for (uint32_t i = 0; i < kRouteAttributeCount; ++i) {
        record.routeByteTable[i].Init();
        record.mainByteTable[i].Init();
    }
    for (const Placement& p : kStandardRouteBytes)
        record.routeByteTable[p.attribute] = {0, p.bits, p.offset, p.routeByte};
    for (const Placement& p : kStandardMainByte)
        record.mainByteTable[p.attribute] = {0, p.bits, p.offset, p.routeByte};
    record.routeByteTable[kSpeedCat].value = 5;
    record.routeByteTable[kArTraff].value = 1;
    record.routeByteTable[kArTrucks].value = 1;
    record.routeByteTable[kArPedest].value = 1;
    record.mainByteTable[kSpeedCat].value = 5;
    record.mainByteTable[kArPedest].value = 1;
    record.mainByteTable[kArTraff].value = 1;
    record.mainByteTable[kPaved].value = 1;
    record.mainByteTable[kArTrucks].value = 1;
}

bool RouteLayoutSetDefaultByte(CMapRoutingRecord& record, int table, uint32_t byteIndex, uint8_t value)
{
    if (table == kRouteLayoutMainByte) {
        if (byteIndex != 0)
            return false;
        record.mainByteDefault = value;
        return true;
    }
    if (byteIndex >= kRouteByteCount)
        return false;
    record.routeByteDefaults[byteIndex] = value;
    return true;
}

bool RouteLayoutSetField(CMapRoutingRecord& record, int table, uint32_t byteIndex, uint32_t attribute,
                         uint32_t bits, uint32_t shift)
{
    const bool main = table == kRouteLayoutMainByte;
    if (bits + shift > 8 || attribute >= kRouteAttributeCount || byteIndex >= (main ? 1u : kRouteByteCount))
        return false;
    const uint8_t defaultByte = main ? record.mainByteDefault : record.routeByteDefaults[byteIndex];
    RouteAttributeEntry& e = main ? record.mainByteTable[attribute] : record.routeByteTable[attribute];
    e.bitCount = static_cast<uint8_t>(bits);
    e.bitOffset = static_cast<uint8_t>(shift);
    e.routeByte = static_cast<uint8_t>(byteIndex);
    e.value = static_cast<uint8_t>((defaultByte >> shift) & ((1u << bits) - 1u));
    return true;
}
