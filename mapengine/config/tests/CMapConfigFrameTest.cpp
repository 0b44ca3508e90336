// The frame keys of a map's configuration over written map containers: rectangles and
// defaults, the control-point projection (checked against GDAL), overview scales, the
// latitude correction by class, and the layer-control sub-maps.
#include "CIniTextWriter.h"
#include "CMapConfig.h"
#include "CMapControl.h"
#include "CMapEngine.h"
#include "CMapRecord.h"
#include "CMapSetConfig.h"
#include "CProjection.h"
#include "CScaleTable.h"
#include "CUShortMap.h"
#include "ConfigTestFixture.h"
#include "EngMemory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using cvnMapTesting::CIniTextWriter;
using cvnMapTesting::ContainerFile;
using cvnMapTesting::ContainerImage;
using cvnMapTesting::IniContent;
using cvnMapTesting::IniSection;

namespace {

const IniSection kPlainLayers{"LAYERS", {{"NUMBER", "6"}, {"0", "roads 1"}}};
const IniSection kStyledLayers{"LAYERS", {{"NUMBER", "6"}, {"0", "roads 1 thick"}}};

ContainerFile Ini(const std::string& name, const IniContent& content)
{
    return {name, CIniTextWriter::Build(content)};
}

struct FreeScales {
    void operator()(double* scales) const { EngFree(scales); }
};
using Scales = std::unique_ptr<double, FreeScales>;

class MapConfigFrame : public cvnConfigTesting::ConfigTest {
protected:
    void TearDown() override
    {
        config_.reset();
        mapSet_.reset();
        EngSetDeviceFlag(1);
        CScaleTable::Destroy();
        ConfigTest::TearDown();
    }
    // The configuration of a map whose main file holds the layers and the sections.
    CMapConfig& Make(const IniSection& layers, std::vector<IniSection> sections, std::vector<ContainerFile> more = {})
    {
        config_.reset();
        sections.insert(sections.begin(), layers);
        more.insert(more.begin(), Ini("lay_info.ini", {sections}));
        mapSet_ = std::make_unique<CMapSetConfig>();
        const std::string container =
            MountContainer("SDMMC/maps/frame" + std::to_string(++serial_) + ".cvi", ContainerImage{more});
        EXPECT_EQ(mapSet_->AddMapSet(container.c_str()), 1);
        const CMapFileEntry* entry = mapSet_->GetEntry(0);
        config_.reset(entry != nullptr ? CMapConfig::Create(*entry) : nullptr);
        EXPECT_NE(config_, nullptr);
        return *config_;
    }

    std::unique_ptr<CMapSetConfig> mapSet_;
    std::unique_ptr<CMapConfig> config_;
    int serial_ = 0;
};

TEST_F(MapConfigFrame, RectanglesZoomAndMetricOrTheirDefaults)
{
    CMapConfig& bare = Make(kPlainLayers, {});
    double box[4] = {1, 2, 3, 4};
    EXPECT_EQ(bare.GetBoundRect(box), 0);
    EXPECT_EQ(box[0], 1.0);
    EXPECT_EQ(box[3], 4.0);
    double center[4] = {};
    bare.GetInitialCenter(center);
    EXPECT_EQ(std::vector<double>(center, center + 4), (std::vector<double>{-180, 180, -90, 90}));
    double zoomFrom = 0, zoomTo = 0, metric = 0;
    bare.GetNativeZoom(zoomFrom, zoomTo);
    bare.GetMetricInfo(metric);
    EXPECT_EQ(zoomFrom, 20000000.0);
    EXPECT_EQ(zoomTo, 10.0);
    EXPECT_EQ(metric, 111111.111111);

    CMapConfig& given = Make(kPlainLayers, {{"LIMITRECTANGLE", {{"BOUNDRECT", "5.5 -2 7 1e2"}}},
                                            {"TRANSFORMCOORD",
                                             {{"INITIAL_CENTER", "10 20 30"},
                                              {"MINMAXNATIVEZOOM", "5000000 25"},
                                              {"METRICINFO", "111320.5"}}}});
    EXPECT_EQ(given.GetBoundRect(box), 1);
    EXPECT_EQ(std::vector<double>(box, box + 4), (std::vector<double>{5.5, -2, 7, 100}));
    given.GetInitialCenter(center);
    EXPECT_EQ(std::vector<double>(center, center + 4), (std::vector<double>{10, 20, 30, 0}));   // a missing number is 0
    given.GetNativeZoom(zoomFrom, zoomTo);
    given.GetMetricInfo(metric);
    EXPECT_EQ(zoomFrom, 5000000.0);
    EXPECT_EQ(zoomTo, 25.0);
    EXPECT_EQ(metric, 111320.5);
}

TEST_F(MapConfigFrame, BuiltInTransformAgreesWithGdal)
{
    // From make_transform_expected.sh (gdaltransform -order 1 with the three built-in points).
    const struct {
        double x, y, longitude, latitude;
    } expected[] = {
        {0, 0, -199.645705509091, -104.064907159274},
        {27, 27, -180.008423, -84.467216},
        {522, 27, 180.008423, -84.467216},
        {27, 523, -180.008423, 275.549629},
        {100, 200, -126.915029549495, 41.1031755020161},
        {274.5, 275.25, 0, 95.7226666033266},
        {522, 523, 180.008423, 275.549629},
        {-13, 640, -209.100693383838, 360.472957356855},
        {240, 320, -25.0920832060606, 128.20402509879},
    };
    // Without the key and with an empty value alike.
    for (const bool keyed : {false, true}) {
        SCOPED_TRACE(keyed ? "empty value" : "no key");
        std::vector<IniSection> sections;
        if (keyed) {
            sections.push_back({"TRANSFORMCOORD", {{"TRANSFORM", ""}}});
        }
        std::unique_ptr<CProjection> projection(Make(kPlainLayers, sections).CreateTransform());
        ASSERT_NE(projection, nullptr);
        for (const auto& e : expected) {
            SCOPED_TRACE(::testing::Message() << "pixel " << e.x << ", " << e.y);
            const MapPoint place = projection->UnprojectExact({e.x, e.y});
            EXPECT_NEAR(place.x, e.longitude, 1e-6);
            EXPECT_NEAR(place.y, e.latitude, 1e-6);
        }
    }
}

TEST_F(MapConfigFrame, TransformNeedsTwoOrThreePointsThatSpanAProjection)
{
    const struct {
        const char* value;
        bool made;
    } cases[] = {
        {"2 0 0 10 50 100 0 20 50", true},
        {"3 0 0 10 50 100 0 20 50 0 100 10 40", true},
        {"4 0 0 10 50 100 0 20 50 0 100 10 40 100 100 20 40", false},
        {"1 0 0 10 50", false},
        {"3 0 0 10 50 50 50 15 45 100 100 20 40", false},   // on one line
        {"2 5 5 10 50 5 5 20 50", false},                    // one pixel for two places
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        CMapConfig& config = Make(kPlainLayers, {{"TRANSFORMCOORD", {{"TRANSFORM", c.value}}}});
        std::unique_ptr<CProjection> projection(config.CreateTransform());
        EXPECT_EQ(projection != nullptr, c.made);
        if (projection != nullptr) {
            const MapPoint place = projection->UnprojectExact({100, 0});
            EXPECT_NEAR(place.x, 20.0, 1e-9);
            EXPECT_NEAR(place.y, 50.0, 1e-9);
        }
    }
}

TEST_F(MapConfigFrame, ScalesAndLatitudeCorrectionByClass)
{
    const std::vector<double> plainDefaults = {500000000, 23000000, 9000000, 4000000, 1200000, 450000, 120000, 45000};
    std::vector<double> styledDefaults = plainDefaults;
    styledDefaults[0] = 300000000;
    const IniSection common{"COMMON_INI_FORMAT", {{"USE_COMMON_INI_FORMAT", "1"}, {"PC_INI_FILE_REF", "pc.ini"}}};
    const IniSection scales{"OM_SCALES", {{"SCALES", "2 1000 50"}}};
    const IniSection options{"COS_LAT_CORRECTION", {{"OPTIONS", "0.75 3"}}};
    const struct {
        const char* name;
        int deviceFlag;
        IniSection layers;
        std::vector<IniSection> sections;
        std::vector<ContainerFile> more;
        std::vector<double> scales;
        double first, second;
    } cases[] = {
        {"plain", 1, kPlainLayers, {scales, options}, {}, {100000, 5000}, 0.75, 3},
        {"plain, no keys", 1, kPlainLayers, {}, {}, plainDefaults, -1, -2},
        {"plain, count beyond the numbers", 1, kPlainLayers, {{"OM_SCALES", {{"SCALES", "5 3 4.5"}}}}, {},
         {300, 450}, -1, -2},
        {"plain, count 0", 1, kPlainLayers, {{"OM_SCALES", {{"SCALES", "0 7"}}}}, {}, {}, -1, -2},
        {"styled reads neither", 1, kStyledLayers, {scales, options}, {}, styledDefaults, 9, -2},
        // The common classes read the settings file, not the main file.
        {"common plain", 0, kPlainLayers, {common, {"OM_SCALES", {{"SCALES", "1 7"}}}},
         {Ini("pc.ini", {{scales, options}})}, {100000, 5000}, 0.75, 3},
        {"common styled", 1, kPlainLayers, {common, scales, options}, {}, styledDefaults, 9, -2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngSetDeviceFlag(c.deviceFlag);
        CMapConfig& config = Make(c.layers, c.sections, c.more);
        uint32_t count = 99;
        Scales got(config.LoadScales(count));
        ASSERT_EQ(count, c.scales.size());
        EXPECT_EQ(got == nullptr, c.scales.empty());
        if (got != nullptr) {
            EXPECT_EQ(std::vector<double>(got.get(), got.get() + count), c.scales);
        }
        double first = -1, second = -2;
        config.GetCosLatCorrection(first, second, 9);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
    }
}

TEST_F(MapConfigFrame, LayerControlMakesOneRecordOfTheSubMaps)
{
    CMapRecord info;
    info.layerTable = {12, 6};
    info.kind = 1;
    const struct {
        const char* name;
        IniSection layers;
        std::vector<cvnMapTesting::IniKey> keys;
        std::vector<std::pair<uint16_t, uint16_t>> ranges;   // of the entries; none: no record
        int screenCentre;
        double firstLowest;
    } cases[] = {
        {"only the first of three lines", kPlainLayers,
         {{"NUM_MAPS", "3"}, {"MAP0", "12.5 1e6 0 10 -10 0 0 5"}}, {{0, 5}}, 0, 30.0},
        {"NUM_MAPS limits the lines", kPlainLayers,
         {{"NUM_MAPS", "2"}, {"SCREEN_CENTER_REF", "1"}, {"MAP0", "100 1e6 0 10 -10 0 0 2"},
          {"MAP1", "100 1e6 0 10 -10 0 3 5"}, {"MAP2", "100 1e6 0 10 -10 0 1 1"}},
         {{0, 2}, {3, 5}}, 1, 100.0},
        {"a bad range ends the reading", kPlainLayers,
         {{"NUM_MAPS", "4"}, {"MAP0", "100 1e6 0 10 -10 0 0 2"}, {"MAP1", "100 1e6 0 10 -10 0 0 6"},
          {"MAP2", "100 1e6 0 10 -10 0 3 5"}},
         {{0, 2}}, 0, 100.0},
        {"a bad first line gives no record", kPlainLayers,
         {{"NUM_MAPS", "2"}, {"MAP0", "100 1e6 0 10 -10 0 4 2"}, {"MAP1", "100 1e6 0 10 -10 0 0 1"}}, {}, 0, 0},
        {"no sub-maps", kPlainLayers, {{"NUM_MAPS", "0"}, {"MAP0", "100 1e6 0 10 -10 0 0 1"}}, {}, 0, 0},
        {"a gap ends the lines", kPlainLayers,
         {{"NUM_MAPS", "3"}, {"MAP1", "100 1e6 0 10 -10 0 0 1"}}, {}, 0, 0},
        // Styled maps give zoom levels: level 7 of the built-in row is 5000, taken down to 3000.
        {"styled: zoom levels", kStyledLayers, {{"NUM_MAPS", "1"}, {"MAP0", "7 9 0 10 -10 0 0 5"}}, {{0, 5}}, 0, 3000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMapConfig& config = Make(c.layers, {{"LAYER_CTRL", c.keys}});
        config.mapNumber = 3;
        CUShortMap list;
        ASSERT_EQ(list.Add(1, new CMapControl(&info)), 1);   // a record already there stays
        EXPECT_EQ(config.LoadMapControl(list, &info), 1);
        if (c.ranges.empty()) {
            EXPECT_EQ(list.Count(), 1);
            continue;
        }
        ASSERT_EQ(list.Count(), 2);
        EXPECT_EQ(list.KeyAt(1), 3);
        const CMapControl* record = list.Find(3);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->info, &info);
        EXPECT_EQ(record->screenCentre, c.screenCentre);
        ASSERT_EQ(record->Count(), c.ranges.size());
        for (uint16_t i = 0; i < record->Count(); ++i) {
            EXPECT_EQ(record->Entries()[i].firstLayer, c.ranges[i].first) << i;
            EXPECT_EQ(record->Entries()[i].lastLayer, c.ranges[i].second) << i;
        }
        const CMapControlEntry& first = record->Entries()[0];
        EXPECT_EQ(first.lowestScale, c.firstLowest);
        EXPECT_EQ(first.box.minY, 0.0);
        EXPECT_EQ(first.box.maxY, 10.0);
    }
}

}  // namespace
