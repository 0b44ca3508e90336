// Marine object types: payload decoding of each handler, depth texts, configuration lines,
// binding to layers by semantic type (an absent name matches nothing) and session copies.
#include "CCountingEnginePool.h"
#include "CEngLayerRecord.h"
#include "CMarineTypeMap.h"
#include "CSemanticTypeTable.h"
#include "EngMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct MapDeleter {
    void operator()(CMarineTypeMap* map) const { map->Destroy(); }
};
using MapPtr = std::unique_ptr<CMarineTypeMap, MapDeleter>;

// Contours deeper than 10 are hidden; areas are class 2 when deep is past 20, refused when
// shallow is negative; depths are shown in feet.
class FakeDepthServices final : public IMarineDepthServices {
public:
    int ContourVisible(const MarineDepthSettings&, double depth, bool second) override
    {
        secondVariant = second;
        return depth <= 10.0 ? 1 : 0;
    }
    int ClassifyArea(const MarineDepthSettings&, double shallow, double deep, bool, int16_t& areaClass) override
    {
        areaClass = deep > 20.0 ? 2 : 1;
        return shallow >= 0 ? 1 : 0;
    }
    double FormatUnit(double value, const MarineDepthUnit& unit, char* text, size_t size) override
    {
        units.push_back(unit.words[1]);
        std::snprintf(text, size, "ft");
        return value * 10.0;
    }
    bool secondVariant = false;
    std::vector<int32_t> units;
};

using Pool = cvnMapTesting::CCountingEnginePool;

class Marine : public ::testing::Test {
protected:
    void SetUp() override
    {
        Pool::Install();
    }
    void TearDown() override
    {
        MarineSetDepthServices(nullptr);
        MarineSetDepthSettings(MarineDepthSettings{});
        EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(Pool::live, 0) << "engine pool blocks left over";
    }
    static MarineRecord Payload(uint8_t kind, std::vector<uint8_t>& bytes)
    {
        MarineRecord record;
        record.kind = kind;
        record.payload = bytes.data();
        record.length = static_cast<uint32_t>(bytes.size());
        return record;
    }
    static std::string Text(const CMarineHandler& handler, bool unit)
    {
        char text[40] = "unchanged";
        unit ? handler.FormatValueWithUnit(text, sizeof text) : handler.FormatValue(text, sizeof text);
        return text;
    }
    // Bound to four layers over a point table holding the sounding and light-sector names.
    MapPtr BoundMap(std::vector<uint16_t> codes = {7, 9, 0, CEngLayerRecord::kNoType})
    {
        types_.SetTable(points_, static_cast<uint16_t>(std::size(points_)), 0);
        for (size_t i = 0; i < codes.size(); ++i) {
            layers_[i].semanticType = codes[i];
        }
        MapPtr map(new CMarineTypeMap);
        EXPECT_NE(map, nullptr);
        map->BindFeatureTypes(layers_, static_cast<uint16_t>(codes.size()), classes_, 1, &types_);
        return map;
    }

    SemanticTypeEntry points_[2] = {{"lightsec", {0, 0}, 9}, {"msounding_point", {0, 0}, 7}};
    CSemanticTypeTable types_;
    CEngLayerRecord layers_[4] = {};
    const int classes_[1] = {1};
};

TEST_F(Marine, DepthSpotsDecodeTheirScaledNumber)
{
    const struct {
        uint16_t value;
        double depth;
        const char* text;
    } cases[] = {{0x4005, 5.0, "5"}, {0x0019, 2.5, "2.5"}, {0xC001, 100.0, "100"}, {0x3FFF, -0.1, "-0.1"}};
    std::unique_ptr<CMarineHandler> spot(CreateMarineHandler(kMarineDepthSpot));
    ASSERT_NE(spot, nullptr);
    EXPECT_STREQ(MarineObjectTypeName(*spot), "DEPTH_SPT");
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes = {static_cast<uint8_t>(c.value >> 8), static_cast<uint8_t>(c.value)};
        ASSERT_EQ(spot->Decode(Payload(11, bytes)), 1) << c.value;
        EXPECT_DOUBLE_EQ(static_cast<CDepthHandler&>(*spot).depth, c.depth) << c.value;
        EXPECT_EQ(Text(*spot, false), c.text) << c.value;
        EXPECT_EQ(Text(*spot, true), std::string(c.text) + " m");
        EXPECT_EQ(spot->selectable + spot->hasText, 2);
    }
    std::vector<uint8_t> three = {0, 1, 2};
    EXPECT_EQ(spot->Decode(Payload(11, three)), 0);
    EXPECT_EQ(spot->selectable + spot->hasText, 0);

    MarineDepthSettings hidden;
    hidden.showDepthSpots = 0;
    MarineSetDepthSettings(hidden);
    std::vector<uint8_t> two = {0x40, 0x05};
    EXPECT_EQ(spot->Decode(Payload(11, two)), 0);
}

TEST_F(Marine, DepthNumbers)
{
    const struct {
        double value;
        bool unknown;
        const char* text;
    } cases[] = {{12.34, false, "12"}, {7.0, false, "7"},      {-2.3, false, "-2.3"}, {-12.6, false, "-12"},
                 {0.05, false, "0.1"}, {3.0, true, "unknown"}, {1e300, false, "1000"}};
    for (const auto& c : cases) {
        char text[400];
        FormatDepthNumber(text, sizeof text, c.value, c.unknown);
        // A value beyond the integer range is written whole, without an overflowing conversion.
        EXPECT_EQ(c.value < 1e10 ? std::string(text) : std::string(text).substr(0, 4), c.text) << c.value;
    }
    char small[4];
    FormatDepthNumber(small, sizeof small, 12345.0, false);
    EXPECT_STREQ(small, "123");
}

TEST_F(Marine, ContoursAreasAndUnitsThroughTheDepthServices)
{
    std::unique_ptr<CMarineHandler> line(CreateMarineHandler(kMarineDepthLine));
    std::unique_ptr<CMarineHandler> iso(CreateMarineHandler(kMarineIsoStatic));
    std::unique_ptr<CMarineHandler> area(CreateMarineHandler(kMarineDepthArea));
    std::vector<uint8_t> deep = {0, 0, 0, 150};   // 15.0
    // Without the services every contour is drawn and depths stay in metres.
    ASSERT_EQ(line->Decode(Payload(13, deep)), 1);
    EXPECT_EQ(line->drawn, 1);
    EXPECT_EQ(Text(*line, true), "15 m");

    FakeDepthServices services;
    MarineSetDepthServices(&services);
    ASSERT_EQ(line->Decode(Payload(13, deep)), 1);
    EXPECT_EQ(line->drawn + line->selectable + line->hasText, 0) << "the contour test hides it";
    EXPECT_TRUE(services.secondVariant);
    ASSERT_EQ(iso->Decode(Payload(13, deep)), 1);
    EXPECT_EQ(iso->drawn, 1) << "isolines are always drawn";
    EXPECT_EQ(Text(*iso, true), "150 ft");
    EXPECT_EQ(services.units.back(), 2);
    std::vector<uint8_t> shortLine = {0, 0, 150};
    EXPECT_EQ(line->Decode(Payload(13, shortLine)), 0);

    // 3.5 m to an unknown deep depth (2147483647 decimetres).
    std::vector<uint8_t> range = {0, 0, 0, 35, 0x7F, 0xFF, 0xFF, 0xFF};
    MarineSetDepthServices(nullptr);
    ASSERT_EQ(area->Decode(Payload(12, range)), 1);
    EXPECT_EQ(Text(*area, false), "3.5 : unknown");
    EXPECT_EQ(Text(*area, true), "3.5 : unknown m");
    MarineSetDepthServices(&services);
    std::vector<uint8_t> classed = {0, 0, 0, 20, 0, 0, 0, 250};
    ASSERT_EQ(area->Decode(Payload(12, classed)), 1);
    const auto& depthArea = static_cast<const CDepthAreaHandler&>(*area);
    EXPECT_EQ(depthArea.areaClass, 2);
    EXPECT_EQ(depthArea.hasFill + area->drawn + area->hasText, 3);
    EXPECT_EQ(area->selectable, 0);
    std::vector<uint8_t> refused = {0xFF, 0xFF, 0xFF, 0xF6, 0, 0, 0, 250};
    ASSERT_EQ(area->Decode(Payload(12, refused)), 1);
    EXPECT_EQ(area->drawn, 0);
}

TEST_F(Marine, ConfigurationLinesFillTheCodeTable)
{
    CMarineTypeMap map;
    EXPECT_FALSE(map.IsModified());
    map.ParseLine("  !ANNOT! 2 11 5 14 7");
    EXPECT_EQ(map.GetCode(11, 5), kMarineAnnotation);
    EXPECT_NE(map.GetHandler(kMarineAnnotation), nullptr);
    EXPECT_TRUE(map.IsModified());
    for (uint8_t kind = 11; kind <= 13; ++kind) {
        EXPECT_EQ(map.GetCode(kind, 7), CMarineTypeMap::kNoCode) << "kind 14 is dropped";
    }
    // Kinds judged on their low byte, codes on their low 16 bits; a count past the pairs ends
    // with the text.
    map.ParseLine("!DEPTH_LINE! 4000000000 269 999 13 1000 13 65537");
    EXPECT_EQ(map.GetCode(13, 999), kMarineDepthLine);
    EXPECT_EQ(map.GetCode(13, 1000), CMarineTypeMap::kNoCode);
    EXPECT_EQ(map.GetCode(13, 1), kMarineDepthLine);
    for (const char* ignored : {"ANNOT! 1 12 3", "!annot! 1 12 3", "!! 1 12 3", "!NOT_A_TYPE! 1 12 3"}) {
        map.ParseLine(ignored);
        EXPECT_EQ(map.GetCode(12, 3), CMarineTypeMap::kNoCode) << ignored;
    }
    map.AddCode(12, 4, "DEPTH_PGON");
    EXPECT_EQ(map.GetCode(12, 4), kMarineDepthArea);
    map.AddCode(12, 5, "unknown");
    EXPECT_EQ(map.GetCode(12, 5), CMarineTypeMap::kNoCode);

    map.Reset();
    EXPECT_EQ(map.GetCode(11, 5), CMarineTypeMap::kNoCode);
    EXPECT_EQ(map.GetHandler(kMarineAnnotation), nullptr);
    EXPECT_FALSE(map.IsModified());
}

TEST_F(Marine, LayersBindOnlyToSemanticNamesTheTableHolds)
{
    // The table lacks "MANNOT_POINT" and the line and area names: a layer of code 0 is no
    // marine object.
    MapPtr map = BoundMap();
    EXPECT_EQ(map->GetLayerType(0), kMarineDepthSpot);
    EXPECT_EQ(map->GetLayerType(1), kMarineLightSector);
    EXPECT_EQ(map->GetLayerType(2), -1);
    EXPECT_EQ(map->GetLayerType(3), -1);
    EXPECT_EQ(map->GetLayerType(4), -1) << "beyond the layers";
    EXPECT_EQ(map->GetHandler(kMarineAnnotation), nullptr);
    ASSERT_NE(map->GetHandler(kMarineLightSector), nullptr);
    EXPECT_EQ(map->GetHandler(kMarineLightSector)->context, &map->Context());
    EXPECT_EQ(map->FindHandler(11, 3, 1), map->GetHandler(kMarineLightSector));
    map->SetCode(11, 3, kMarineDepthSpot);
    EXPECT_EQ(map->FindHandler(11, 3, 1), map->GetHandler(kMarineDepthSpot)) << "the code table comes first";
    EXPECT_EQ(map->FindHandler(11, 4, 2), nullptr);
}

TEST_F(Marine, LightSectorsNeedABoundPointRecord)
{
    MapPtr map = BoundMap();
    CMarineHandler& light = *map->GetHandler(kMarineLightSector);
    std::vector<uint8_t> bytes = {3, 0x01, 0x02, 0xFF, 0xFE};
    MarineRecord record = Payload(11, bytes);
    record.x = 12;
    record.y = -4;
    ASSERT_EQ(light.Decode(record), 1);
    const auto& sector = static_cast<const CLightSectorHandler&>(light);
    EXPECT_EQ(sector.code, 3);
    EXPECT_EQ(sector.first, 0x0102);
    EXPECT_EQ(sector.second, -2);
    EXPECT_EQ(sector.x, 12);
    EXPECT_EQ(Text(light, true), "unchanged") << "no value text";
    record.kind = 13;
    EXPECT_EQ(light.Decode(record), 0);
    EXPECT_EQ(sector.code + sector.first + sector.x, 0);

    std::unique_ptr<CMarineHandler> unbound(CreateMarineHandler(kMarineLightSector));
    EXPECT_EQ(unbound->Decode(Payload(11, bytes)), 0);
}

TEST_F(Marine, AnnotationItemLists)
{
    MapPtr map = BoundMap();
    map->AddCode(11, 1, "ANNOT");
    auto& annotation = static_cast<CAnnotationHandler&>(*map->GetHandler(kMarineAnnotation));
    const auto decode = [&](std::vector<uint8_t> bytes, uint8_t first, uint8_t last, int32_t typeInfo = 4) {
        MarineRecord record = Payload(11, bytes);
        record.itemListMode = 1;
        record.firstIndex = first;
        record.lastIndex = last;
        record.typeInfo = typeInfo;
        return annotation.Decode(record);
    };
    // Byte 0: flag A, 2-bit 3, flag B, 3-bit 5; bytes 1-2: flag C and number 0x1FF.
    const std::vector<uint8_t> item = {0x80 | 0x60 | 0x08 | 0x05, 0x03, 0xFF, 0xF0, 0x10};
    std::vector<uint8_t> items = item;
    items.push_back(0xFF);
    ASSERT_EQ(decode(items, 2, 3), 1);
    EXPECT_EQ(annotation.itemCount, 2u);
    const CAnnotationHandler::Item& second = annotation.items[1];
    EXPECT_TRUE(second.flagA && second.flagB && second.flagC);
    EXPECT_EQ(second.number, 0x1FF);
    EXPECT_EQ(second.value2, 3);
    EXPECT_EQ(second.value3, 5);
    EXPECT_EQ(second.first, -16);
    EXPECT_EQ(annotation.drawn + annotation.hasSymbol, 2);

    EXPECT_EQ(decode({0xFF, 0, 0, 0, 0, 0}, 0, 0), 0) << "a repeat cannot come first";
    EXPECT_EQ(decode(item, 0, 1), 0) << "bytes run out";
    EXPECT_EQ(decode({item[0], item[1], item[2]}, 0, 0), 0) << "a cut item";
    EXPECT_EQ(decode(item, 0, 0, -1), 0) << "no type information";
    EXPECT_EQ(decode(item, 5, 4), 0) << "last before first";
    std::vector<uint8_t> fifty = item;
    fifty.insert(fifty.end(), 49, 0xFF);
    EXPECT_EQ(decode(fifty, 10, 59), 1);
    fifty.push_back(0xFF);
    EXPECT_EQ(decode(fifty, 10, 60), 0) << "51 items";
}

TEST_F(Marine, SessionCopies)
{
    CMarineTypeMap unbound;
    EXPECT_EQ(CMarineTypeMap::Clone(&unbound, true), nullptr);
    EXPECT_EQ(CMarineTypeMap::Clone(nullptr, false), nullptr);
    {
        MapPtr bound = BoundMap();
        Pool::allowance = 0;
        EXPECT_EQ(CMarineTypeMap::Clone(bound.get(), true), nullptr) << "an exhausted pool";
        Pool::allowance = 1;
        EXPECT_EQ(CMarineTypeMap::Clone(bound.get(), true), nullptr) << "no room for the layer types";
        Pool::allowance = -1;
    }

    MapPtr source = BoundMap();
    source->AddCode(12, 8, "DEPTH_PGON");
    CMarineHandler* light = source->GetHandler(kMarineLightSector);
    std::vector<uint8_t> bytes = {3, 0, 1, 0, 2};
    {
        MapPtr shallow(static_cast<CMarineTypeMap*>(source->Copy(0)));
        ASSERT_NE(shallow, nullptr);
        EXPECT_TRUE(shallow->IsClone());
        EXPECT_EQ(shallow->GetHandler(kMarineLightSector), light);
        EXPECT_EQ(shallow->GetCode(12, 8), kMarineDepthArea);
        EXPECT_EQ(shallow->GetLayerType(1), kMarineLightSector);
        EXPECT_TRUE(shallow->IsModified());
        shallow->Reset();
        EXPECT_EQ(shallow->GetHandler(kMarineLightSector), nullptr);
    }
    // The source's handlers outlive the copy, still bound to the source.
    ASSERT_EQ(source->GetHandler(kMarineLightSector), light);
    EXPECT_EQ(light->context, &source->Context());
    EXPECT_EQ(light->Decode(Payload(11, bytes)), 1);

    MapPtr deep(CMarineTypeMap::Clone(source.get(), true));
    ASSERT_NE(deep, nullptr);
    CMarineHandler* own = deep->GetHandler(kMarineLightSector);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, light);
    EXPECT_EQ(own->context, &deep->Context());
    EXPECT_NE(deep->GetHandler(kMarineDepthArea), nullptr);
    deep.reset();
    EXPECT_EQ(light->Decode(Payload(11, bytes)), 1);
}

}  // namespace
