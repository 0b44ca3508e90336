#include "cvnGridTable.h"

#include <array>
#include <cstddef>

namespace {

constexpr int16_t kTm = kGridTransverseMercator;
constexpr int16_t kLcc = kGridLambertConic;

// Zone records: name, kind, variant, k0, lat0, lon0, false easting, false northing,
// parallel 1, lon 1, parallel 2, lon 2, azimuth.
constexpr GridZoneRecord kUtmZones[] = {
    {nullptr, kTm, -1, 0.9996, 0, 0, 500000, 0, 0, 0, 0, 0, 0},
};

constexpr GridZoneRecord kBorneoZones[] = {
    {nullptr, kGridObliqueMercator, 0, 0.99984, 4, 115, 0, 0, 0, 0, 0, 0, 53.315820472},
};

// Beijing 1954 and Xian 1980 share the Gauss-Krueger zones 13 to 23.
constexpr GridZoneRecord kChinaZones[] = {
    {u"13", kTm, -1, 1, 0, 75, 500000, 0, 0, 0, 0, 0, 0},
    {u"14", kTm, -1, 1, 0, 81, 500000, 0, 0, 0, 0, 0, 0},
    {u"15", kTm, -1, 1, 0, 87, 500000, 0, 0, 0, 0, 0, 0},
    {u"16", kTm, -1, 1, 0, 93, 500000, 0, 0, 0, 0, 0, 0},
    {u"17", kTm, -1, 1, 0, 99, 500000, 0, 0, 0, 0, 0, 0},
    {u"18", kTm, -1, 1, 0, 105, 500000, 0, 0, 0, 0, 0, 0},
    {u"19", kTm, -1, 1, 0, 111, 500000, 0, 0, 0, 0, 0, 0},
    {u"20", kTm, -1, 1, 0, 117, 500000, 0, 0, 0, 0, 0, 0},
    {u"21", kTm, -1, 1, 0, 123, 500000, 0, 0, 0, 0, 0, 0},
    {u"22", kTm, -1, 1, 0, 129, 500000, 0, 0, 0, 0, 0, 0},
    {u"23", kTm, -1, 1, 0, 135, 500000, 0, 0, 0, 0, 0, 0},
};

constexpr GridZoneRecord kEstoniaZones[] = {
    {nullptr, kLcc, 0, 1, 57.5175539305556, 24, 500000, 6375000, 59.333333333333336, 0, 58, 0, 0},
};

constexpr GridZoneRecord kFinnishZones[] = {
    {nullptr, kTm, -1, 1, 0, 27, 3500000, 0, 0, 0, 0, 0, 0},
};

constexpr GridZoneRecord kFrenchZones[] = {
    {u"1", kLcc, 0, 1, 49.5, 2.337229169444, 600000, 200000, 48.598522778, 0, 50.395911667, 0, 0},
    {u"2", kLcc, 0, 1, 46.8, 2.337229169444, 600000, 200000, 45.898918889, 0, 47.696014445, 0, 0},
    {u"3", kLcc, 0, 1, 44.1, 2.337229169444, 600000, 200000, 43.199291389, 0, 44.996093889, 0, 0},
    {u"4", kLcc, 0, 1, 42.165, 2.337229169444, 234.358, 185861.369, 41.560387778, 0, 42.767663333,
     0, 0},
};

constexpr GridZoneRecord kGermanZones[] = {
    {u"2", kTm, -1, 1, 0, 6, 2500000, 0, 0, 0, 0, 0, 0},
    {u"3", kTm, -1, 1, 0, 9, 3500000, 0, 0, 0, 0, 0, 0},
    {u"4", kTm, -1, 1, 0, 12, 4500000, 0, 0, 0, 0, 0, 0},
    {u"5", kTm, -1, 1, 0, 15, 5500000, 0, 0, 0, 0, 0, 0},
    {u"6", kTm, -1, 1, 0, 18, 6500000, 0, 0, 0, 0, 0, 0},
};

constexpr GridZoneRecord kHungaryZones[] = {
    {nullptr, kTm, -1, 0.99993, 47.14439372, 19.0485718, 200000, 650000, 0, 0, 0, 0, 0},
};

// Variant 1: one standard parallel, equal to the latitude of origin.
constexpr GridZoneRecord kIndianZones[] = {
    {u"0", kLcc, 1, 0.99846154, 39.5, 68, 2153866, 2368293, 39.5, 0, 0, 0, 0},
    {u"1A", kLcc, 1, 0.99878641, 32.5, 68, 2743196, 914399, 32.5, 0, 0, 0, 0},
    {u"1B", kLcc, 1, 0.99878641, 32.5, 90, 2743196, 914399, 32.5, 0, 0, 0, 0},
    {u"2A", kLcc, 1, 0.99878641, 26, 74, 2743196, 914399, 26, 0, 0, 0, 0},
    {u"2B", kLcc, 1, 0.99878641, 26, 90, 2743196, 914399, 26, 0, 0, 0, 0},
    {u"3A", kLcc, 1, 0.99878641, 19, 80, 2743196, 914399, 19, 0, 0, 0, 0},
    {u"3B", kLcc, 1, 0.99878641, 19, 100, 2743196, 914399, 19, 0, 0, 0, 0},
    {u"4A", kLcc, 1, 0.99878641, 12, 80, 2743196, 914399, 12, 0, 0, 0, 0},
    {u"4B", kLcc, 1, 0.99878641, 12, 104, 2743196, 914399, 12, 0, 0, 0, 0},
};

constexpr GridZoneRecord kIndonesiaZones[] = {
    {u"46", kTm, -1, 0.9996, 0, 93, 500000, 0, 0, 0, 0, 0, 0},
    {u"47", kTm, -1, 0.9996, 0, 99, 500000, 0, 0, 0, 0, 0, 0},
    {u"48", kTm, -1, 0.9996, 0, 105, 500000, 0, 0, 0, 0, 0, 0},
    {u"49", kTm, -1, 0.9996, 0, 111, 500000, 0, 0, 0, 0, 0, 0},
    {u"50", kTm, -1, 0.9996, 0, 117, 500000, 0, 0, 0, 0, 0, 0},
    {u"51", kTm, -1, 0.9996, 0, 123, 500000, 0, 0, 0, 0, 0, 0},
    {u"52", kTm, -1, 0.9996, 0, 129, 500000, 0, 0, 0, 0, 0, 0},
    {u"53", kTm, -1, 0.9996, 0, 135, 500000, 0, 0, 0, 0, 0, 0},
    {u"54", kTm, -1, 0.9996, 0, 141, 500000, 0, 0, 0, 0, 0, 0},
};

constexpr GridZoneRecord kIndonesiaLcoZones[] = {
    {u"S", kLcc, 0, 0.9997, -8, 110, 550000, 400000, -6.591079722222222, 0, -9.407276944444444, 0,
     0},
    {u"I", kLcc, 0, 0.9997, -8, 150, 3000000, 1000000, -6.5910797222, 0, -9.4072769444, 0, 0},
    {u"E", kLcc, 0, 0.9997, 0, 110, 3900000, 900000, 4.4540741666, 0, -4.4540741666, 0, 0},
};

constexpr GridZoneRecord kIrishZones[] = {
    {u"I", kTm, -1, 1.000035, 53.5, -8, 200000, 250000, 0, 0, 0, 0, 0},
};

// Both standard parallels, as the national Lambert grid (ISN93) has them; the
// one-parallel form lies 20 to 55 m off it.
constexpr GridZoneRecord kIcelandZones[] = {
    {nullptr, kLcc, 0, 1, 65, -19, 500000, 500000, 64.25, 0, 65.75, 0, 0},
};

// Only the first is used; the central meridian comes from the zone number.
constexpr GridZoneRecord kMgrsZones[] = {
    {u"MGRS-1", kTm, -1, 0.9996, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {u"MGRS-2", kTm, -1, 0.9996, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {u"MGRS-3", kTm, -1, 0.9996, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

constexpr GridZoneRecord kNetherlandsZones[] = {
    {nullptr, kGridStereographic, -1, 0.999908, 52.15616056, 5.38763889, 155000, 463000, 0, 0, 0, 0,
     0},
};

constexpr GridZoneRecord kNewZealandZones[] = {
    {nullptr, kTm, -1, 0.9996, 0, 173, 1600000, 0, 0, 0, 0, 0, 0},
};

constexpr GridZoneRecord kOsgbZones[] = {
    {nullptr, kTm, -1, 0.9996012717, 49, -2, 400000, -100000, 0, 0, 0, 0, 0},
};

constexpr GridZoneRecord kQuatarZones[] = {
    {nullptr, kTm, -1, 0.9999, 24.45, 51.21666667, 300000, 200000, 0, 0, 0, 0, 0},
};

constexpr GridZoneRecord kSwedish90Zones[] = {
    {u"90", kTm, -1, 1, 0, 15.80827778, 1500000, 0, 0, 0, 0, 0, 0},
};

constexpr GridZoneRecord kSwedish99Zones[] = {
    {u"-Ref99", kTm, -1, 0.9996, 0, 15, 500000, 0, 0, 0, 0, 0, 0},
};

constexpr GridZoneRecord kSouthAfricaZones[] = {
    {u"34", kTm, -1, 0.9996, 0, 21, 500000, 10000000, 0, 0, 0, 0, 0},
    {u"35", kTm, -1, 0.9996, 0, 27, 500000, 10000000, 0, 0, 0, 0, 0},
    {u"36", kTm, -1, 0.9996, 0, 33, 500000, 10000000, 0, 0, 0, 0, 0},
};

constexpr GridZoneRecord kSwissZones[] = {
    {nullptr, kGridSwissOblique, -1, 1, 46.95240555, 7.43958333, 600000, 200000, 0, 0, 0, 0, 0},
};

constexpr GridZoneRecord kTaiwanZones[] = {
    {nullptr, kTm, -1, 0.9999, 0, 121, 250000, 0, 0, 0, 0, 0, 0},
};

constexpr GridZoneRecord kUsgnZones[] = {
    {nullptr, kTm, -1, 0.9996, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

constexpr GridZoneRecord kUserZones[] = {
    {nullptr, kTm, -1, 0.9996, 0, 0, 500000, 0, 0, 0, 0, 0, 0},
};

template <std::size_t N>
constexpr int32_t CountOf(const GridZoneRecord (&)[N])
{
    return static_cast<int32_t>(N);
}

struct GridSource {
    const char16_t* name;
    int32_t datum;
    int32_t eastingMin, eastingMax, northingMin, northingMax;
    int32_t displayCode;
    int32_t zoneCount;
    const GridZoneRecord* zones;
};

#define CVN_ZONES(z) CountOf(z), z

const GridSource kSources[kGridCount] = {
    {u"Lat/Lon", 0, 0, 0, 0, 0, 0, 0, nullptr},
    {u"UTM", 0, 0, 1000000, 0, 10000000, 0, CVN_ZONES(kUtmZones)},
    {u"Borneo", 137, 0, 1000000, 0, 20000000, 2, CVN_ZONES(kBorneoZones)},
    {u"Beijing 1954", 15, 0, 750000, 0, 10000000, 0, CVN_ZONES(kChinaZones)},
    {u"Estonia", 32, 0, 1000000, 0, 20000000, 2, CVN_ZONES(kEstoniaZones)},
    {u"Finnish", 65, 3000000, 12999999, 0, 10000000, 2, CVN_ZONES(kFinnishZones)},
    {u"French", 39, 0, 1000000, 0, 10000000, 2, CVN_ZONES(kFrenchZones)},
    // German and Indian: the zones' false eastings (2 500 000 to 6 500 000, 2 153 866 and
    // 2 743 196) lie above an easting maximum of 1 000 000, which would refuse every
    // position; the maximum is 10 000 000 as for the other multi-zone grids.
    {u"German", 41, 0, 10000000, 0, 10000000, 2, CVN_ZONES(kGermanZones)},
    // Hungary and Iceland: the bounds hold the whole area of use (GridSelectZone), which
    // reaches easting -28 700 in Hungary and easting 1 248 500, northing -62 400 in
    // Iceland; a narrower box would refuse positions the zone accepts.
    {u"Hungary", 52, -50000, 1000000, 0, 10000000, 0, CVN_ZONES(kHungaryZones)},
    {u"Indian", 54, 0, 10000000, 0, 10000000, 2, CVN_ZONES(kIndianZones)},
    {u"Indonesia", 55, 0, 750000, 0, 10000000, 0, CVN_ZONES(kIndonesiaZones)},
    {u"Indonesia LCO", 14, 0, 10000000, 0, 10000000, 0, CVN_ZONES(kIndonesiaLcoZones)},
    {u"Irish", 57, 0, 750000, 0, 10000000, 2, CVN_ZONES(kIrishZones)},
    {u"Iceland", 58, -750000, 1300000, -100000, 10000000, 2, CVN_ZONES(kIcelandZones)},
    {u"MGRS", 0, -4000000, 4000000, -20000000, 20000000, 4, CVN_ZONES(kMgrsZones)},
    {u"Netherlands", 104, 12000, 276000, 306000, 615000, 0, CVN_ZONES(kNetherlandsZones)},
    {u"New Zealand", 105, 0, 20000000, 0, 20000000, 0, CVN_ZONES(kNewZealandZones)},
    {u"OSGB", 108, 0, 1000000, 0, 1500000, 2, CVN_ZONES(kOsgbZones)},
    {u"Quatar", 120, 0, 600000, 0, 400000, 2, CVN_ZONES(kQuatarZones)},
    {u"Swedish 90", 124, 0, 9700000, 3000000, 9900000, 2, CVN_ZONES(kSwedish90Zones)},
    {u"Swedish 99", 132, 0, 9700000, 3000000, 9900000, 2, CVN_ZONES(kSwedish99Zones)},
    {u"South Africa", 23, 0, 750000, 0, 20000000, 0, CVN_ZONES(kSouthAfricaZones)},
    {u"Swiss", 133, 0, 999999, 0, 400000, 2, CVN_ZONES(kSwissZones)},
    {u"Taiwan", 51, 0, 750000, 0, 10000000, 0, CVN_ZONES(kTaiwanZones)},
    {u"USGN", 97, 0, 20000000, 0, 20000000, 4, CVN_ZONES(kUsgnZones)},
    {u"User", 0, 0, 20000000, 0, 20000000, 0, CVN_ZONES(kUserZones)},
    {u"Xian 1980", 148, 0, 750000, 0, 10000000, 0, CVN_ZONES(kChinaZones)},
};

#undef CVN_ZONES

// Built once, on first use, from the datum table; read-only afterwards.
std::array<GridDefinitionRecord, kGridCount> BuildDefinitions()
{
    std::array<GridDefinitionRecord, kGridCount> out{};
    for (int32_t i = 0; i < kGridCount; ++i) {
        const GridSource& s = kSources[i];
        out[i] = GridDefinitionRecord{i, s.name, *DatumGetRecord(s.datum), s.eastingMin,
                                      s.eastingMax, s.northingMin, s.northingMax, s.displayCode,
                                      0, 0, s.zoneCount, s.zones};
    }
    return out;
}

const std::array<GridDefinitionRecord, kGridCount>& Definitions()
{
    static const std::array<GridDefinitionRecord, kGridCount> table = BuildDefinitions();
    return table;
}

}  // namespace

const GridDefinitionRecord* GridGetDefinition(int32_t number)
{
    if (number < 0 || number >= kGridCount) {
        return nullptr;
    }
    return &Definitions()[number];
}

void GridCopyDefinition(GridDefinitionRecord& definition, const DatumRecord& datum)
{
    definition.datum = datum;
}

bool GridIsDatumBound(int32_t number)
{
    switch (number) {
    case kGridLatLon:
    case kGridUtm:
    case kGridMgrs:
    case kGridUsgn:
    case kGridUser:
        return false;
    default:
        return true;
    }
}

bool GridSetUserValue(GridDefinitionRecord& definition, int32_t precision)
{
    if (precision < 0 || precision > kGridMaxPrecision) {
        return false;
    }
    definition.precision = precision;
    return true;
}

const GridZoneRecord* GridGetZone(const GridDefinitionRecord& definition, int32_t zoneIndex)
{
    if (definition.zones == nullptr || definition.zoneCount <= 0) {
        return nullptr;
    }
    if (definition.zoneCount < 2 || definition.number == kGridMgrs) {
        return &definition.zones[0];
    }
    if (zoneIndex < 0 || zoneIndex >= definition.zoneCount) {
        return nullptr;
    }
    return &definition.zones[zoneIndex];
}
