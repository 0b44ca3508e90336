// "routing.cfg" and the per-map routing records, read from in-memory configuration files.
#include "CRoutingConfig.h"
#include "CRoutingLayers.h"
#include "RouteAttributes.h"
#include "RoutingMapConfigServices.h"
#include "RoutingMapServices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>

namespace {

using Sections = std::map<std::string, std::map<std::string, std::string>>;

class MemoryConfigFile final : public IRoutingConfigFile {
public:
    explicit MemoryConfigFile(Sections sections) : m_sections(std::move(sections)) {}
    int Open(const char*) override { return 1; }
    size_t GetString(const char* section, const char* key, const char* defaultValue, char* buffer,
                     size_t size) override
    {
        std::string value = defaultValue;
        auto s = m_sections.find(section);
        if (s != m_sections.end()) {
            auto k = s->second.find(key);
            if (k != s->second.end())
                value = k->second;
        }
        const size_t n = value.size() < size - 1 ? value.size() : size - 1;
        std::memcpy(buffer, value.data(), n);
        buffer[n] = '\0';
        return n;
    }

private:
    Sections m_sections;
};

// A complete, acceptable "routing.cfg".
Sections RoutingCfg()
{
    return {
        {"COS_LAT_TABLE_INFO", {{"STEP", "100"}, {"BITS_QTY", "8"}, {"ORIGIN_INDEX", "1"}, {"TABLE_SIZE", "3"}}},
        {"COS_LAT_TABLE", {{"0", "4096"}, {"1", "2048"}, {"2", "1024"}}},
        {"ROUTING", {{"ROUTING_SETS", "2 100 200"}}},
    };
}

int LoadSettings(const Sections& sections, CRoutingSettings& settings)
{
    MemoryConfigFile file(sections);
    return settings.Load(file);
}

TEST(RoutingSettingsTest, ReadsAFileWithDefaults)
{
    CRoutingSettings s;
    ASSERT_EQ(LoadSettings(RoutingCfg(), s), 1);
    EXPECT_EQ(s.step, 100);
    EXPECT_EQ(s.multiplier, 256);
    EXPECT_EQ(s.originIndex, 1);
    EXPECT_EQ(s.cosLatTable, (std::vector<int16_t>{4096, 2048, 1024}));
    EXPECT_EQ(s.tableValid, 1);
    EXPECT_EQ(s.routingSetCount, 2);
    EXPECT_EQ(s.categoryCount, 8);
    EXPECT_EQ(s.speeds[0], 130);
    EXPECT_EQ(s.speeds[7], 10);
    EXPECT_EQ(s.tractRdsAsGate, 1);
    EXPECT_EQ(s.useStateBndArcField, 0);
    EXPECT_EQ(s.promoteSpeedCat[0], -1);
    EXPECT_EQ(s.promoteSpeedCat[1], -1);
    EXPECT_FLOAT_EQ(s.version, 1.0f);
    EXPECT_EQ(s.strLenCalcType, 0);
}

TEST(RoutingSettingsTest, KeyCases)
{
    struct Case {
        const char* name;
        std::function<void(Sections&)> edit;
        std::function<void(const CRoutingSettings&)> check;
    };
    const Case cases[] = {
        {"BITS_QTY 15", [](Sections& f) { f["COS_LAT_TABLE_INFO"]["BITS_QTY"] = "15"; },
         [](const CRoutingSettings& s) { EXPECT_EQ(s.multiplier, -32768); }},
        {"BITS_QTY 40", [](Sections& f) { f["COS_LAT_TABLE_INFO"]["BITS_QTY"] = "40"; },
         [](const CRoutingSettings& s) { EXPECT_EQ(s.multiplier, 0); }},
        {"MULTIPLIER with cost in milliseconds",
         [](Sections& f) {
             f["COST_MODIFICATION_RULES"]["COST_IN_MILLISEC"] = "yes";
             f["COS_LAT_TABLE_INFO"]["MULTIPLIER"] = "1234";
         },
         [](const CRoutingSettings& s) {
             EXPECT_EQ(s.costInMillisec, 1);
             EXPECT_EQ(s.multiplier, 1234);
         }},
        {"TRACT_RDS_AS_GATE n", [](Sections& f) { f["ROUTING"]["TRACT_RDS_AS_GATE"] = "n"; },
         [](const CRoutingSettings& s) { EXPECT_EQ(s.tractRdsAsGate, 1); }},
        {"TRACT_RDS_AS_GATE N", [](Sections& f) { f["ROUTING"]["TRACT_RDS_AS_GATE"] = "No"; },
         [](const CRoutingSettings& s) { EXPECT_EQ(s.tractRdsAsGate, 0); }},
        {"USE_STATE_BND_ARC_FIELD y", [](Sections& f) { f["ROUTING"]["USE_STATE_BND_ARC_FIELD"] = "y"; },
         [](const CRoutingSettings& s) { EXPECT_EQ(s.useStateBndArcField, 0); }},
        {"USE_STATE_BND_ARC_FIELD Y", [](Sections& f) { f["ROUTING"]["USE_STATE_BND_ARC_FIELD"] = "Y"; },
         [](const CRoutingSettings& s) { EXPECT_EQ(s.useStateBndArcField, 1); }},
        {"CATEGORIES_QTY 3",
         [](Sections& f) {
             f["SPEED"] = {{"CATEGORIES_QTY", "3"}, {"V_CAT_0", "90"}, {"V_CAT_1", "70"}, {"V_CAT_2", "50"}};
         },
         [](const CRoutingSettings& s) {
             EXPECT_EQ(s.categoryCount, 3);
             EXPECT_EQ(s.speeds[2], 50);
             EXPECT_EQ(s.speeds[3], 80);
             EXPECT_EQ(s.speeds[7], 10);
         }},
        {"ROUTING_SETS 10", [](Sections& f) { f["ROUTING"]["ROUTING_SETS"] = "10"; },
         [](const CRoutingSettings& s) { EXPECT_EQ(s.routingSetCount, 10); }},
        {"the other keys",
         [](Sections& f) {
             f["COST_MODIFICATION_RULES"]["STR_LEN_CALC_TYPE"] = "ADV_ABS_SUM";
             f["ROUTING"]["VERSION"] = "2.5";
             f["ROUTING"]["NON_ROUTABLE"] = " 4 5  6";
             f["SPEED"]["PROMOTE_SPEED_CAT"] = "3 2";
         },
         [](const CRoutingSettings& s) {
             EXPECT_EQ(s.strLenCalcType, 2);
             EXPECT_FLOAT_EQ(s.version, 2.5f);
             EXPECT_EQ(s.nonRoutable[0], 4);
             EXPECT_EQ(s.nonRoutable[2], 6);
             EXPECT_EQ(s.nonRoutable[3], 0);
             EXPECT_EQ(s.promoteSpeedCat[0], 3);
             EXPECT_EQ(s.promoteSpeedCat[1], 2);
         }},
        {"SQRT", [](Sections& f) { f["COST_MODIFICATION_RULES"]["STR_LEN_CALC_TYPE"] = "SQRT"; },
         [](const CRoutingSettings& s) { EXPECT_EQ(s.strLenCalcType, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sections file = RoutingCfg();
        c.edit(file);
        CRoutingSettings s;
        ASSERT_EQ(LoadSettings(file, s), 1);
        c.check(s);
    }
}

TEST(RoutingSettingsTest, RefusedFiles)
{
    struct Case {
        const char* name;
        std::function<void(Sections&)> edit;
    };
    const Case cases[] = {
        {"no STEP", [](Sections& f) { f["COS_LAT_TABLE_INFO"].erase("STEP"); }},
        {"no BITS_QTY", [](Sections& f) { f["COS_LAT_TABLE_INFO"].erase("BITS_QTY"); }},
        {"no MULTIPLIER with cost in milliseconds",
         [](Sections& f) { f["COST_MODIFICATION_RULES"]["COST_IN_MILLISEC"] = "Y"; }},
        {"a table value missing", [](Sections& f) { f["COS_LAT_TABLE"].erase("1"); }},
        {"no ROUTING_SETS", [](Sections& f) { f["ROUTING"].erase("ROUTING_SETS"); }},
        {"ROUTING_SETS 11", [](Sections& f) { f["ROUTING"]["ROUTING_SETS"] = "11 1 2"; }},
        {"CATEGORIES_QTY 11", [](Sections& f) { f["SPEED"]["CATEGORIES_QTY"] = "11"; }},
        {"a V_CAT missing", [](Sections& f) { f["SPEED"] = {{"CATEGORIES_QTY", "2"}, {"V_CAT_0", "90"}}; }},
        // Cost distances divide by STEP, rows are clamped below TABLE_SIZE, travel times divide
        // by the speeds: zero (or negative) values are refused rather than read as 0.
        {"STEP 0", [](Sections& f) { f["COS_LAT_TABLE_INFO"]["STEP"] = "0"; }},
        {"STEP not a number", [](Sections& f) { f["COS_LAT_TABLE_INFO"]["STEP"] = "abc"; }},
        {"TABLE_SIZE 0", [](Sections& f) { f["COS_LAT_TABLE_INFO"]["TABLE_SIZE"] = "0"; }},
        {"a speed of 0",
         [](Sections& f) { f["SPEED"] = {{"CATEGORIES_QTY", "2"}, {"V_CAT_0", "90"}, {"V_CAT_1", "x"}}; }},
        {"a negative speed",
         [](Sections& f) { f["SPEED"] = {{"CATEGORIES_QTY", "2"}, {"V_CAT_0", "-5"}, {"V_CAT_1", "40"}}; }},
        {"a category without a default speed",
         [](Sections& f) {
             f["SPEED"] = {{"CATEGORIES_QTY", "9"}};
             for (int i = 0; i < 8; ++i)
                 f["SPEED"]["V_CAT_" + std::to_string(i)] = "50";
             f["SPEED"]["V_CAT_8"] = "0";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sections file = RoutingCfg();
        c.edit(file);
        CRoutingSettings s;
        EXPECT_EQ(LoadSettings(file, s), 0);
    }
}

TEST(RoutingConfigLookupsTest, ThresholdsGroupsAndTheCheckAcrossMaps)
{
    CMapRoutingRecord r;
    r.routingSetCount = 2;
    r.routingSets[0] = 3;
    r.routingSets[1] = 6;
    EXPECT_EQ(CRoutingConfig::FindThresholdIndex(r, 2), 0);
    EXPECT_EQ(CRoutingConfig::FindThresholdIndex(r, 5), 1);
    EXPECT_EQ(CRoutingConfig::FindThresholdIndex(r, 6), 255);
    r.groupCount = 2;
    r.groupLayers[0] = 40;
    r.groupLayers[1] = 41;
    r.altCount = 1;
    r.altLayers[0] = 50;
    uint32_t index = 9;
    EXPECT_EQ(CRoutingConfig::FindCategory(r, 41), 1);
    EXPECT_EQ(CRoutingConfig::FindCategory(r, 50), kRoutingNoValue);
    EXPECT_EQ(CRoutingConfig::GetGroupLayer(r, 1), 41);
    EXPECT_EQ(CRoutingConfig::GetGroupLayer(r, 2), kRoutingNoValue);
    EXPECT_EQ(CRoutingConfig::FindGroupLayer(r, 40, index), 1);
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(CRoutingConfig::FindAltLayer(r, 40, index), 0);
    EXPECT_EQ(CRoutingConfig::FindAltLayer(r, 50, index), 1);

    CRoutingConfig config;
    config.settings.routingSetCount = 2;
    config.AllocMapRecords(3);
    EXPECT_EQ(config.CheckRoutingSets(), 0);   // no routing data
    config.records[1].mapType = CMapRoutingRecord::kApproximated;
    EXPECT_EQ(config.CheckRoutingSets(), 1);
    config.records[2].mapType = CMapRoutingRecord::kDetail;
    config.records[2].routingSetCount = 3;
    EXPECT_EQ(config.CheckRoutingSets(), 0);
    config.records[2].routingSetCount = 2;
    EXPECT_EQ(config.CheckRoutingSets(), 1);
}

// The map service's image list as the record reader sees it.
class ImageList final : public CMapServiceServices {
public:
    double LengthToDistance(uint32_t) const override { return 0; }
    uint32_t DistanceToLength(double) const override { return 0; }
    void RefreshRoutingSummary() override {}
    bool HasImageList() const override { return present; }
    uint32_t LoadImageSet(uint32_t, IRoutingConfigFile&, const char* key) override
    {
        lastKey = key;
        return id;
    }
    bool present = true;
    uint32_t id = 0x12345;
    std::string lastKey;
};

// A detailed map of 6 layers whose first is engine layer 100.
Sections DetailMap()
{
    return {{"ROUTING",
             {{"ROUTING_GRP", "2 1 2"}, {"LAY_DIRS", "F B"}, {"ROUTING_SETS", "2 30 60"}, {"RDB_LAYERS", "3 4"},
              {"PRIM_LS_QTY", "1"}, {"TOD_LAYER", "5"}, {"IS_TOD_DATA_PRESENT", "y"}, {"COUNTRY_CODE", "deu"}}}};
}

class MapRoutingRecordTest : public testing::Test {
protected:
    int Load(const Sections& sections, CMapRoutingRecord& record, uint32_t layers = 6)
    {
        MemoryConfigFile file(sections);
        CRoutingMapSource source;
        source.ini = &file;
        source.firstLayer = 100;
        source.layerCount = layers;
        source.mapService = &images;
        return CMapRoutingRecord::LoadForMap(source, record, 3, approximated);
    }
    ImageList images;
    ApproximatedMapRecord approximated;
};

TEST_F(MapRoutingRecordTest, ReadsADetailedMap)
{
    CMapRoutingRecord r;
    ASSERT_EQ(Load(DetailMap(), r), 1);
    EXPECT_EQ(r.mapType, CMapRoutingRecord::kDetail);
    EXPECT_EQ(r.groupCount, 2);
    EXPECT_EQ(r.groupLayers[0], 101);
    EXPECT_EQ(r.groupLayers[1], 102);
    EXPECT_EQ(r.layerDirections[0], CMapRoutingRecord::kDirForward);
    EXPECT_EQ(r.layerDirections[1], CMapRoutingRecord::kDirBackward);
    EXPECT_EQ(r.routingSetCount, 2);
    EXPECT_EQ(r.routingSets[1], 60);
    EXPECT_EQ(r.rdbLayers[0], 103);
    EXPECT_EQ(r.rdbLayers[1], 104);
    EXPECT_EQ(r.specialLayers[CMapRoutingRecord::kTodLayer], 105);
    EXPECT_EQ(r.specialLayers[CMapRoutingRecord::kSignsLayer], -1);
    EXPECT_EQ(r.todDataPresent, 1);
    EXPECT_EQ(r.rightSideMoving, 1);
    const char expected[4] = {'D', 'E', 'U', 0};
    EXPECT_EQ(std::memcmp(&r.countryCode, expected, 4), 0);
    EXPECT_EQ(r.junctionViewImageSet, 0x12345);
    EXPECT_EQ(images.lastKey, "JUNCTION_VIEW");
    // No RTE1 "DEF_VAL": the standard layout.
    EXPECT_EQ(r.routeByteDefaults[0], 5);
    EXPECT_EQ(r.mainByteDefault, 35);
    const RouteAttributeEntry& speed = r.routeByteTable[1];
    EXPECT_EQ(speed.bitCount, 3);
    EXPECT_EQ(speed.bitOffset, 0);
    EXPECT_EQ(speed.value, 5);
    EXPECT_EQ(r.routeByteTable[5].routeByte, 1);   // RAMP in route byte 2
    EXPECT_EQ(r.routeByteTable[33].bitOffset, RouteAttributeEntry::kNotInLayout);
    EXPECT_EQ(r.routeByteTable[33].value, 1);
    EXPECT_EQ(r.mainByteTable[0].bitCount, 2);   // LANE_CAT
}

TEST_F(MapRoutingRecordTest, RecordCases)
{
    struct Case {
        const char* name;
        std::function<void(Sections&)> edit;
        int result;
        std::function<void(const CMapRoutingRecord&)> check;
    };
    const Case cases[] = {
        {"group count beyond the map's layers: no routing, the record still read",
         [](Sections& f) { f["ROUTING"]["ROUTING_GRP"] = "7 0 1 2 3 4 5 0"; }, 1,
         [](const CMapRoutingRecord& r) { EXPECT_EQ(r.mapType, CMapRoutingRecord::kNoRouting); }},
        {"LAY_DIRS absent", [](Sections& f) { f["ROUTING"].erase("LAY_DIRS"); }, 1,
         [](const CMapRoutingRecord& r) {
             EXPECT_EQ(r.layerDirections[0], CMapRoutingRecord::kDirNone);
             EXPECT_EQ(r.layerDirections[1], CMapRoutingRecord::kDirNone);
         }},
        {"an unknown direction letter", [](Sections& f) { f["ROUTING"]["LAY_DIRS"] = "FX"; }, 1,
         [](const CMapRoutingRecord& r) { EXPECT_EQ(r.mapType, CMapRoutingRecord::kNoRouting); }},
        {"COUNTRY_CODE of six letters", [](Sections& f) { f["ROUTING"]["COUNTRY_CODE"] = "abcdef"; }, 1,
         [](const CMapRoutingRecord& r) { EXPECT_EQ(r.countryCode, -1); }},
        {"IS_RIGHT_SIDE_MOVING n", [](Sections& f) { f["ROUTING"]["IS_RIGHT_SIDE_MOVING"] = "n"; }, 1,
         [](const CMapRoutingRecord& r) { EXPECT_EQ(r.rightSideMoving, 0); }},
        {"IS_RIGHT_SIDE_MOVING neither", [](Sections& f) { f["ROUTING"]["IS_RIGHT_SIDE_MOVING"] = "x"; }, 1,
         [](const CMapRoutingRecord& r) { EXPECT_EQ(r.mapType, CMapRoutingRecord::kNoRouting); }},
        {"a special layer beyond the map", [](Sections& f) { f["ROUTING"]["SIGNS_LAYER"] = "6"; }, 0, nullptr},
        {"ALT_LAYS of 0 layers", [](Sections& f) { f["ROUTING"]["ALT_LAYS"] = "0"; }, 0, nullptr},
        {"an image set that did not load", [](Sections&) {}, 1,
         [](const CMapRoutingRecord& r) { EXPECT_EQ(r.junctionViewImageSet, -1); }},
        {"another map type", [](Sections& f) { f["ROUTING"]["RTE_MAP_TYPE"] = "OVERVIEW"; }, 1,
         [](const CMapRoutingRecord& r) {
             EXPECT_EQ(r.mapType, CMapRoutingRecord::kNoRouting);
             EXPECT_EQ(r.groupCount, 0);
         }},
        {"RTE1 bit overflow",
         [](Sections& f) { f["RTE1"] = {{"DEF_VAL", "7"}, {"0", "SPEED_CAT 3"}, {"1", "RAMP 6"}}; }, 0, nullptr},
        {"RTE1 DEF_VAL 300", [](Sections& f) { f["RTE1"] = {{"DEF_VAL", "300"}}; }, 0, nullptr},
        {"RTE1 without RTE2", [](Sections& f) { f["RTE1"] = {{"DEF_VAL", "1"}}; }, 0, nullptr},
        {"own layout: unknown names and wide counts skipped",
         [](Sections& f) {
             f["RTE1"] = {{"DEF_VAL", "181"}, {"0", "SPEED_CAT 3"}, {"1", "NO_SUCH 2"}, {"2", "RAMP 9"},
                          {"3", "TOLLWAY 1"}, {"4", "FERRY 4"}, {"5", ""}, {"6", "PAVED 1"}};
             f["RTE2"] = {{"DEF_VAL", "2"}, {"0", "AR_TRAFF 1"}, {"1", "AR_TRUCKS 1"}};
             f["RTE_M"] = {{"DEF_VAL", "0"}};
             f["RTE3"] = {{"DEF_VAL", "255"}, {"0", "URBAN 8"}};
         },
         1,
         [](const CMapRoutingRecord& r) {
             EXPECT_EQ(r.routeByteDefaults[0], 181);
             EXPECT_EQ(r.routeByteTable[1].bitOffset, 0);   // SPEED_CAT bits 0-2: 101
             EXPECT_EQ(r.routeByteTable[1].value, 5);
             EXPECT_EQ(r.routeByteTable[6].bitOffset, 3);   // TOLLWAY bit 3: 0
             EXPECT_EQ(r.routeByteTable[6].value, 0);
             EXPECT_EQ(r.routeByteTable[10].bitOffset, 4);  // FERRY bits 4-7: 1011
             EXPECT_EQ(r.routeByteTable[10].value, 11);
             EXPECT_EQ(r.routeByteTable[5].bitOffset, RouteAttributeEntry::kNotInLayout);
             EXPECT_EQ(r.routeByteTable[11].bitOffset, RouteAttributeEntry::kNotInLayout);   // after the gap
             EXPECT_EQ(r.routeByteTable[32].routeByte, 1);
             EXPECT_EQ(r.routeByteTable[32].value, 1);
             EXPECT_EQ(r.routeByteTable[23].routeByte, 2);
             EXPECT_EQ(r.routeByteTable[23].value, 255);
             EXPECT_EQ(r.routeByteDefaults[2], 255);
         }},
        {"RTE4 read though RTE3 is missing",
         [](Sections& f) {
             f["RTE1"] = {{"DEF_VAL", "0"}};
             f["RTE2"] = {{"DEF_VAL", "0"}};
             f["RTE_M"] = {{"DEF_VAL", "0"}};
             f["RTE4"] = {{"DEF_VAL", "6"}, {"0", "FOW 4"}};
         },
         1,
         [](const CMapRoutingRecord& r) {
             EXPECT_EQ(r.routeByteDefaults[3], 6);
             EXPECT_EQ(r.routeByteTable[21].routeByte, 3);   // FOW in route byte 4
             EXPECT_EQ(r.routeByteTable[21].bitCount, 4);
             EXPECT_EQ(r.routeByteTable[21].value, 6);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sections file = DetailMap();
        c.edit(file);
        images.id = std::string(c.name) == "an image set that did not load" ? 0x40000000u : 7u;
        approximated.Init();
        CMapRoutingRecord r;
        EXPECT_EQ(Load(file, r), c.result);
        if (c.check)
            c.check(r);
    }
}

TEST_F(MapRoutingRecordTest, WithoutAnImageListADetailedMapFails)
{
    images.present = false;
    CMapRoutingRecord r;
    EXPECT_EQ(Load(DetailMap(), r), 0);
}

TEST_F(MapRoutingRecordTest, OneApproximatedMapOnly)
{
    const Sections approx = {{"ROUTING",
                              {{"RTE_MAP_TYPE", "APPROXIMATED"}, {"ROUTING_GRP", "1 0"}, {"ROUTING_SETS", "0"},
                               {"PRIM_LS_QTY", "0"}, {"SUPER_ARC_LAYS", "1 2"}, {"CONNECT_POINTS", "3"}}}};
    CMapRoutingRecord first;
    ASSERT_EQ(Load(approx, first), 1);
    EXPECT_EQ(first.mapType, CMapRoutingRecord::kApproximated);
    EXPECT_EQ(approximated.set, 1);
    EXPECT_EQ(approximated.mapIndex, 3);
    EXPECT_EQ(approximated.superArcLayer, 102);
    EXPECT_EQ(approximated.connectPoints, 103);
    CMapRoutingRecord second;
    EXPECT_EQ(Load(approx, second), 0);

    Sections noConnect = approx;
    noConnect["ROUTING"]["CONNECT_POINTS"] = "0";
    approximated.Init();
    CMapRoutingRecord third;
    EXPECT_EQ(Load(noConnect, third), 0);
}

TEST(RouteAttributesTest, NamesAndSections)
{
    EXPECT_STREQ(RouteAttributeName(0), "LANE_CAT");
    EXPECT_STREQ(RouteAttributeName(35), "RDS");
    EXPECT_EQ(RouteAttributeName(36), nullptr);
    char name[8];
    RouteAttributeSectionName(1, 2, name);
    EXPECT_STREQ(name, "RTE3");
    RouteAttributeSectionName(0, 2, name);
    EXPECT_STREQ(name, "RTE_M");
}

TEST(RouteAttributesTest, StandardLayoutPlacesEveryAttribute)
{
    // (attribute, value, bits, shift, byte) of each placed descriptor; every other one has
    // value 0 and no place, except the not-stored values listed last.
    struct Placed {
        uint32_t attribute, value, bits, shift, byte;
    };
    const Placed route[] = {{1, 5, 3, 0, 0}, {3, 0, 1, 6, 0}, {4, 1, 1, 0, 1}, {5, 0, 1, 6, 1}, {6, 0, 1, 3, 1},
                            {7, 0, 1, 5, 0}, {8, 0, 1, 2, 1}, {9, 0, 1, 7, 0}, {12, 0, 1, 3, 0}, {13, 0, 1, 4, 0},
                            {18, 0, 1, 4, 1}, {32, 1, 1, 1, 1}, {34, 0, 1, 7, 1}, {35, 0, 1, 5, 1}};
    const Placed main[] = {{0, 0, 2, 2, 0},  {2, 0, 1, 7, 0},  {4, 1, 1, 0, 0},
                           {11, 1, 1, 5, 0}, {15, 0, 1, 4, 0}, {16, 0, 1, 6, 0}, {32, 1, 1, 1, 0}};
    CMapRoutingRecord r;
    r.routeByteTable[20] = {9, 4, 4, 3};   // left from an earlier layout: cleared
    ApplyStandardRouteLayout(r);
    EXPECT_EQ(r.routeByteDefaults[0], 5);
    EXPECT_EQ(r.routeByteDefaults[1], 3);
    EXPECT_EQ(r.mainByteDefault, 0x23);
    auto check = [](const RouteAttributeEntry* table, const auto& placed, uint32_t notStoredOne,
                    uint32_t notStoredFive, const char* name) {
        for (uint32_t a = 0; a < kRouteAttributeCount; ++a) {
            const RouteAttributeEntry& e = table[a];
            const Placed* p = nullptr;
            for (const Placed& q : placed)
                if (q.attribute == a)
                    p = &q;
            if (p != nullptr) {
                EXPECT_EQ(e.value, p->value) << name << " " << RouteAttributeName(a);
                EXPECT_EQ(e.bitCount, p->bits) << name << " " << RouteAttributeName(a);
                EXPECT_EQ(e.bitOffset, p->shift) << name << " " << RouteAttributeName(a);
                EXPECT_EQ(e.routeByte, p->byte) << name << " " << RouteAttributeName(a);
                continue;
            }
            EXPECT_EQ(e.bitOffset, RouteAttributeEntry::kNotInLayout) << name << " " << RouteAttributeName(a);
            const uint32_t value = a == notStoredOne ? 1u : a == notStoredFive ? 5u : 0u;
            EXPECT_EQ(e.value, value) << name << " " << RouteAttributeName(a);
        }
    };
    check(r.routeByteTable, route, 33, 99, "RTE");
    check(r.mainByteTable, main, 33, 1, "RTE_M");
}

TEST(RouteAttributesTest, FieldsTakeTheirValueFromTheDefaultByte)
{
    CMapRoutingRecord r;
    ASSERT_TRUE(RouteLayoutSetDefaultByte(r, kRouteLayoutRouteBytes, 0, 5));
    ASSERT_TRUE(RouteLayoutSetDefaultByte(r, kRouteLayoutRouteBytes, 4, 0xC0));
    ASSERT_TRUE(RouteLayoutSetDefaultByte(r, kRouteLayoutMainByte, 0, 0x23));
    EXPECT_FALSE(RouteLayoutSetDefaultByte(r, kRouteLayoutRouteBytes, 5, 1));
    EXPECT_FALSE(RouteLayoutSetDefaultByte(r, kRouteLayoutMainByte, 1, 1));
    EXPECT_EQ(r.routeByteDefaults[4], 0xC0);

    struct {
        int table;
        uint32_t byte, attribute, bits, shift;
        bool placed;
        uint32_t value;
    } const cases[] = {
        {kRouteLayoutRouteBytes, 0, 1, 3, 0, true, 5},    // SPEED_CAT of 5
        {kRouteLayoutMainByte, 0, 0, 2, 2, true, 0},      // LANE_CAT of 0x23
        {kRouteLayoutMainByte, 0, 11, 1, 5, true, 1},     // PAVED of 0x23
        {kRouteLayoutRouteBytes, 4, 30, 2, 6, true, 3},   // the top two bits
        {kRouteLayoutRouteBytes, 4, 31, 8, 0, true, 0xC0},
        {kRouteLayoutRouteBytes, 0, 5, 3, 6, false, 0},   // past bit 7
        {kRouteLayoutRouteBytes, 0, 5, 9, 0, false, 0},
        {kRouteLayoutRouteBytes, 0, 36, 1, 0, false, 0},  // no such attribute
        {kRouteLayoutRouteBytes, 5, 5, 1, 0, false, 0},   // no such byte
    };
    for (const auto& c : cases) {
        RouteAttributeEntry& e = c.table == kRouteLayoutMainByte ? r.mainByteTable[c.attribute % 36]
                                                                 : r.routeByteTable[c.attribute % 36];
        const RouteAttributeEntry before = e;
        EXPECT_EQ(RouteLayoutSetField(r, c.table, c.byte, c.attribute, c.bits, c.shift), c.placed)
            << c.attribute << " " << c.bits << "@" << c.shift;
        if (c.placed) {
            EXPECT_EQ(e.value, c.value) << c.attribute;
            EXPECT_EQ(e.bitOffset, c.shift);
            EXPECT_EQ(e.routeByte, c.byte);
        } else {
            EXPECT_EQ(std::memcmp(&e, &before, sizeof e), 0) << c.attribute;
        }
    }
}

// Routing kind 1 of the accessors is the record's map type DETAIL: a detailed, an approximated
// and a map without routing read from their files.
TEST_F(MapRoutingRecordTest, RoutingKindOneIsTheDetailedMapType)
{
    CRoutingConfig config;
    config.AllocMapRecords(3);
    ASSERT_EQ(Load(DetailMap(), config.records[0]), 1);
    const Sections approx = {{"ROUTING",
                              {{"RTE_MAP_TYPE", "APPROXIMATED"}, {"ROUTING_GRP", "1 0"}, {"ROUTING_SETS", "0"},
                               {"PRIM_LS_QTY", "0"}, {"SUPER_ARC_LAYS", "1 2"}, {"CONNECT_POINTS", "3"}}}};
    ASSERT_EQ(Load(approx, config.records[1]), 1);
    ASSERT_EQ(Load({{"ROUTING", {{"PRIM_LS_QTY", "0"}}}}, config.records[2]), 1);   // no groups: no routing
    config.approximated = approximated;
    CRoutingConfig::SetCurrent(&config);
    const uint32_t kinds[3] = {CMapRoutingRecord::kDetail, CMapRoutingRecord::kApproximated,
                               CMapRoutingRecord::kNoRouting};
    for (uint32_t layer = 0; layer < 3; ++layer) {
        EXPECT_EQ(CRoutingLayers::GetLayerKind(layer), kinds[layer]) << layer;
        CRoadSegment s;
        s.featureId.layerWord = static_cast<uint16_t>(layer);
        s.attributes = CRoadSegment::kFilled;
        EXPECT_EQ(CRoutingLayers::IsNonRoutable(s), layer != 0) << layer;
        EXPECT_EQ(config.IsNonRoutable(layer), layer != 0 ? 1 : 0) << layer;
    }
    EXPECT_EQ(CRoutingLayers::GetApproximatedLayer(), 3);   // the map index the reader noted
    EXPECT_EQ(CRoutingLayers::GetAuxLayer(0, CRoutingLayers::kTimeOfDay), 105);
    CRoutingConfig::SetCurrent(nullptr);
}

}  // namespace
