// Map file records over written map sets: kinds by extension, types and fields from the
// descriptor, the loadability of OSM, KML and chart files, product keys, and the product
// classification with its product lines, also when it runs again after a file has gone.
#include "CMapFileInfo.h"

#include "CMapSetDescriptorWriter.h"
#include "ConfigTestFixture.h"
#include "MapProviders.h"
#include "cvnHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using ns_MapManager::CMapFileInfo;
using cvnMapTesting::CMapSetDescriptorWriter;
using cvnMapTesting::MapSetDescriptorText;
using Lines = std::vector<std::string>;

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

TEST(MapFileInfoKinds, CompleteSuffixAndDescriptorValuesGiveTheType)
{
    struct Case {
        const char* path;
        int kind;
    } kinds[] = {
        {"\\Maps\\World.cvi", CMapFileInfo::kTypeBase},
        {"\\Maps\\europe.IMI", CMapFileInfo::kTypeDetailed},
        {"a.poi", CMapFileInfo::kTypePoi},
        {"a.Lgt", CMapFileInfo::kTypeLight},
        {"a.tpo", CMapFileInfo::kTypeTopo},
        {"a.rmp", CMapFileInfo::kTypeRaster},
        {"a.NV2", CMapFileInfo::kTypeChart},
        {"a.osm", CMapFileInfo::kTypeOsm},
        {"a.kml", CMapFileInfo::kTypeKml},
        {"a.KMZ", CMapFileInfo::kTypeKml},
        // Everything after the first dot of the name counts, never a dot of a folder.
        {"\\Maps\\Europe.2012.cvi", CMapFileInfo::kTypeUnknown},
        {"a.cvi.bak", CMapFileInfo::kTypeUnknown},
        {"\\Maps.v2\\World.cvi", CMapFileInfo::kTypeBase},
        {"/Maps.v2/World.cvi", CMapFileInfo::kTypeBase},
        {"\\Maps.v2\\World", CMapFileInfo::kTypeUnknown},
        {"a.img", CMapFileInfo::kTypeUnknown},
        {"", CMapFileInfo::kTypeUnknown},
    };
    for (const Case& c : kinds)
        EXPECT_EQ(CMapFileInfo::MapKindFromExtension(QString::fromUtf8(c.path)), c.kind) << c.path;

    const int fromDescriptor[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 0}, {6, 5}, {7, 7}, {8, 0}, {-1, 0}};
    for (const auto& [value, type] : fromDescriptor)
        EXPECT_EQ(CMapFileInfo::MapTypeFromDescriptor(value), type) << value;
}

TEST(MapFileInfoKinds, ARecordWithoutFileStaysWithoutFile)
{
    CMapFileInfo info;
    EXPECT_EQ(info.State(), CMapFileInfo::kStateNoFile);
    EXPECT_EQ(info.GetType(), CMapFileInfo::kTypeUnknown);
    info.LoadDetails();
    EXPECT_EQ(info.State(), CMapFileInfo::kStateNoFile);
    EXPECT_TRUE(info.Path().isEmpty());
    EXPECT_TRUE(info.GetProductKey().isEmpty());
}

// A chart provider that answers with fixed texts, or refuses.
class FakeCharts : public ns_MapManager::IChartProvider {
public:
    void SetCharts(const QStringList&) override {}
    bool AcceptsChart(const QString&) override { return accept; }
    bool DescribeChart(const QString& path, QStringList& texts) override
    {
        asked = path;
        preset = texts.value(0);
        if (!accept)
            return false;
        texts = {QStringLiteral("Baltic"), QStringLiteral("7.1"), QStringLiteral("2011-05")};
        return true;
    }
    int ToolsQuery() override { return 0; }

    bool accept = true;
    QString asked;
    QString preset;
};

class MapFileInfoTest : public cvnConfigTesting::ConfigTest {
protected:
    void TearDown() override
    {
        ns_MapManager::SetChartProvider(nullptr);
        ConfigTest::TearDown();
    }
    // A map set with a descriptor of these lines below the root; its device path.
    QString WriteMap(const std::string& relative, const Lines& lines)
    {
        EXPECT_TRUE(CMapSetDescriptorWriter::WriteContainer(MapSetDescriptorText{lines}, Host(relative)));
        return Q(Device(relative));
    }
    // A file of size bytes (sparse: large sizes cost nothing).
    QString WriteSized(const std::string& relative, uintmax_t size)
    {
        WriteHost(relative, "");
        std::filesystem::resize_file(Host(relative), size);
        return Q(Device(relative));
    }
};

TEST_F(MapFileInfoTest, DescriptorFieldsFillTheRecord)
{
    const QString written = WriteMap("SDMMC/Maps/Europe.imi",
                                     {"MAP_TYPE=BVDB_DETAILED_MAP", "FEATURE_SET=MR", "PROVIDER=Provider A",
                                      "PRODUCT=Roads EU", "IMG_NAME=Europe West", "VENDOR_ID=V17",
                                      "IMG_VERSION=2.4", "IMG_DATE=2012-03-01", "MAP_COUNT=11", "LAYER_COUNT=12",
                                      "CATEGORY_COUNT=13", "POI_COUNT=14", "IMG_REGIONS=DE FR",
                                      "ADDITIONAL_COMMENTS=Note", "CONTACT_INFO=help@example.com", "IS_KOVA_MAP=1",
                                      "KOVA_VERSION=3.12.407", "KOVA_IMG_VERSION=9.9", "COPY_RIGHT_INFO=(c) 2012",
                                      "COPY_RIGHT_LOCATION=notice.htm", "BRAND_LOGO_LOCATION=logo.png",
                                      "DAY_SKIN=day.skn", "NIGHT_SKIN=night.skn"});
    ASSERT_EQ(written, QStringLiteral("\\SDMMC\\Maps\\Europe.imi"));
    // Given in other case and with other separators: the path is the one on the disk.
    const CMapFileInfo info(QStringLiteral("/sdmmc/maps/EUROPE.IMI"), 1);
    EXPECT_EQ(info.Path(), written);
    EXPECT_EQ(info.FileName(), QStringLiteral("Europe.imi"));
    EXPECT_EQ(info.InMapDataFolder(), 1);
    EXPECT_TRUE(info.DetailsRead());
    EXPECT_EQ(info.State(), CMapFileInfo::kStateUsable);
    EXPECT_EQ(info.Type(), CMapFileInfo::kTypeDetailed);
    EXPECT_EQ(info.ReadType(), CMapFileInfo::kTypeDetailed);
    EXPECT_EQ(info.ProductLine(), 0);
    EXPECT_EQ(info.Provider(), QStringLiteral("Provider A"));
    EXPECT_EQ(info.Product(), QStringLiteral("Roads EU"));
    EXPECT_EQ(info.ImageName(), QStringLiteral("Europe West"));
    EXPECT_EQ(info.Vendor(), QStringLiteral("V17"));
    EXPECT_EQ(info.ImageVersion(), QStringLiteral("2.4"));
    EXPECT_EQ(info.ImageDate(), QStringLiteral("2012-03-01"));
    EXPECT_TRUE(info.FeatureR());
    EXPECT_FALSE(info.FeatureT());
    EXPECT_EQ(info.MapCount(), 11);
    EXPECT_EQ(info.LayerCount(), 12);
    EXPECT_EQ(info.CategoryCount(), 13);
    EXPECT_EQ(info.PoiCount(), 14);
    EXPECT_EQ(info.Regions(), QStringLiteral("DE FR"));
    EXPECT_EQ(info.Comments(), QStringLiteral("Note"));
    EXPECT_EQ(info.Contact(), QStringLiteral("help@example.com"));
    EXPECT_TRUE(info.IsSdkMap());
    EXPECT_EQ(info.SdkVersion(), QStringLiteral("3.12.407"));
    EXPECT_EQ(info.SdkMajor(), 3);
    EXPECT_EQ(info.SdkMinor(), 12);
    EXPECT_EQ(info.SdkBuild(), 407);
    EXPECT_EQ(info.SdkImageVersion(), QStringLiteral("9.9"));
    EXPECT_EQ(info.NoticeText(), QStringLiteral("(c) 2012"));
    EXPECT_EQ(info.NoticeEntry(), QStringLiteral("notice.htm"));
    EXPECT_EQ(info.LogoEntry(), QStringLiteral("logo.png"));
    EXPECT_EQ(info.DaySkin(), QStringLiteral("day.skn"));
    EXPECT_EQ(info.NightSkin(), QStringLiteral("night.skn"));
}

TEST_F(MapFileInfoTest, TypeAndSdkVersionFromDescriptorAndExtension)
{
    struct Case {
        const char* what;
        const char* file;
        Lines lines;
        int type;
        int sdk[3];
    } cases[] = {
        {"light map with T but not P is topographic", "a.lgt", {"FEATURE_SET=T"}, CMapFileInfo::kTypeTopo, {}},
        {"light map with T and P stays light", "b.lgt", {"FEATURE_SET=TP"}, CMapFileInfo::kTypeLight, {}},
        {"light by descriptor, T without P", "c.imi", {"MAP_TYPE=BVDB_LIGHT_MAP", "FEATURE_SET=MT"},
         CMapFileInfo::kTypeTopo, {}},
        {"light without T", "d.lgt", {"FEATURE_SET=P"}, CMapFileInfo::kTypeLight, {}},
        {"descriptor wins over the extension", "e.cvi", {"MAP_TYPE=BVDB_TOPO_MAP"}, CMapFileInfo::kTypeTopo, {}},
        {"no descriptor type: the extension", "f.poi", {"PRODUCT=x"}, CMapFileInfo::kTypePoi, {}},
        {"two dots: the descriptor alone", "Europe.2012.cvi", {"MAP_TYPE=BVDB_DETAILED_MAP"},
         CMapFileInfo::kTypeDetailed, {}},
        {"two dots, no descriptor type", "World.2012.cvi", {}, CMapFileInfo::kTypeUnknown, {}},
        {"raster by descriptor", "g.img", {"MAP_TYPE=BVDB_RASTER_MAP"}, CMapFileInfo::kTypeRaster, {}},
        {"three version parts", "h.imi", {"KOVA_VERSION=4.0.12"}, CMapFileInfo::kTypeDetailed, {4, 0, 12}},
        {"two version parts give zeros", "i.imi", {"KOVA_VERSION=3.1"}, CMapFileInfo::kTypeDetailed, {}},
        {"four version parts give zeros", "j.imi", {"KOVA_VERSION=3.1.2.5"}, CMapFileInfo::kTypeDetailed, {}},
        {"an empty part is kept and reads 0", "k.imi", {"KOVA_VERSION=3..5"}, CMapFileInfo::kTypeDetailed, {3, 0, 5}},
    };
    for (const Case& c : cases) {
        const QString path = WriteMap(std::string("HDD/Maps/") + c.file, c.lines);
        CMapFileInfo info(path, 0);
        EXPECT_EQ(info.GetType(), c.type) << c.what;
        EXPECT_EQ(info.ReadType(), c.type) << c.what;
        EXPECT_EQ(info.State(), CMapFileInfo::kStateUsable) << c.what;
        EXPECT_EQ(info.SdkMajor(), c.sdk[0]) << c.what;
        EXPECT_EQ(info.SdkMinor(), c.sdk[1]) << c.what;
        EXPECT_EQ(info.SdkBuild(), c.sdk[2]) << c.what;
    }
}

TEST_F(MapFileInfoTest, OsmAndKmlFilesAreLoadableWithinTheirLimits)
{
    const QString tooLarge = QStringLiteral("This map is too large and cannot be loaded.");
    struct Case {
        const char* file;
        uintmax_t size;
        int type;
        int state;
        const char* provider;
    } cases[] = {
        {"empty.osm", 0, CMapFileInfo::kTypeOsm, CMapFileInfo::kStateNotLoadable, "Open Street Map"},
        {"one.osm", 1, CMapFileInfo::kTypeOsm, CMapFileInfo::kStateUsable, "Open Street Map"},
        {"limit.OSM", 20971520, CMapFileInfo::kTypeOsm, CMapFileInfo::kStateUsable, "Open Street Map"},
        {"over.osm", 20971521, CMapFileInfo::kTypeOsm, CMapFileInfo::kStateNotLoadable, "Open Street Map"},
        {"big.kml", 20971521, CMapFileInfo::kTypeKml, CMapFileInfo::kStateUsable, "KML Map"},
        {"empty.kmz", 0, CMapFileInfo::kTypeKml, CMapFileInfo::kStateUsable, "KML Map"},
    };
    for (const Case& c : cases) {
        CMapFileInfo info(WriteSized(std::string("HDD/Osm/") + c.file, c.size), 0);
        EXPECT_EQ(info.GetType(), c.type) << c.file;
        EXPECT_EQ(info.ReadType(), c.type) << c.file;
        EXPECT_EQ(info.State(), c.state) << c.file;
        EXPECT_EQ(info.Provider(), QString::fromUtf8(c.provider)) << c.file;
        EXPECT_EQ(info.Comments(), c.state == CMapFileInfo::kStateNotLoadable ? tooLarge : QString()) << c.file;
        EXPECT_TRUE(info.GetProductName().isEmpty()) << c.file;
        EXPECT_EQ(info.GetProductKey(), QString::fromUtf8(c.file)) << c.file;
    }
}

// The fields a record gives the selection screens, for comparing two records.
QStringList Fields(const CMapFileInfo& info)
{
    return {info.Path(),         info.FileName(),
            QString::number(info.Type()), QString::number(info.ReadType()),
            QString::number(info.State()), QString::number(info.InMapDataFolder()),
            info.Provider(),     info.Product(),
            info.ImageName(),    info.ImageVersion(),
            info.SdkVersion(),   info.DaySkin(),
            info.Comments(),     QString::number(info.MapCount()),
            info.DetailsRead() ? QStringLiteral("read") : QStringLiteral("unread")};
}

TEST_F(MapFileInfoTest, AScanHitReadsAsTheRecordOfItsPath)
{
    const QStringList paths = {
        WriteMap("SDMMC/Maps/Europe.imi", {"MAP_TYPE=BVDB_DETAILED_MAP", "PROVIDER=Provider A", "PRODUCT=Roads EU",
                                           "IMG_VERSION=2.4", "KOVA_VERSION=3.1.2", "DAY_SKIN=day.skn", "MAP_COUNT=3"}),
        WriteMap("SDMMC/Maps/Sub/Base.CVI", {"MAP_TYPE=BVDB_BASE_MAP", "IMG_NAME=World"}),
        WriteSized("SDMMC/Maps/Sub/empty.poi", 0),
        WriteSized("SDMMC/Maps/Trip.kml", 10),
        WriteSized("SDMMC/Maps/over.osm", 20971521),
    };
    for (const int inMapData : {0, 1}) {
        for (const QString& path : paths) {
            SCOPED_TRACE(path.toStdString());
            const QStringList alone = Fields(CMapFileInfo(path, inMapData));
            // As the scan makes them: inside its scope, from the path as found, with either separator.
            const cvnHost::PathScanScope scan;
            EXPECT_EQ(Fields(CMapFileInfo::FromPathOnDisk(path, inMapData)), alone);
            QString slashed = path;
            slashed.replace(QLatin1Char('\\'), QLatin1Char('/'));
            EXPECT_EQ(Fields(CMapFileInfo::FromPathOnDisk(slashed, inMapData)), alone);
        }
    }
    // A file that goes while the scan still holds its folder reads as missing, as it would alone.
    const cvnHost::PathScanScope scan;
    EXPECT_EQ(CMapFileInfo::FromPathOnDisk(paths[0], 1).State(), CMapFileInfo::kStateUsable);
    std::filesystem::remove(Host("SDMMC/Maps/Europe.imi"));
    const CMapFileInfo gone = CMapFileInfo::FromPathOnDisk(paths[0], 1);
    EXPECT_EQ(gone.State(), CMapFileInfo::kStateMissing);
    EXPECT_TRUE(gone.Product().isEmpty());
}

TEST_F(MapFileInfoTest, MissingFilesOfEveryKindReadAsMissing)
{
    for (const char* name : {"gone.cvi", "gone.imi", "gone.osm", "gone.kml", "gone.nv2", "gone.x"}) {
        CMapFileInfo info(QStringLiteral("\\HDD\\Maps\\") + QString::fromUtf8(name), 0);
        info.LoadDetails();
        EXPECT_EQ(info.State(), CMapFileInfo::kStateMissing) << name;
        EXPECT_TRUE(info.DetailsRead()) << name;
    }
}

TEST_F(MapFileInfoTest, ChartsAreNamedByTheProviderAndNotLoadableWithoutOne)
{
    const QString path = WriteSized("SDMMC/Charts/Baltic.nv2", 100);
    CMapFileInfo info(WriteMap("SDMMC/Maps/old.imi", {"PRODUCT=Roads", "IMG_VERSION=1"}), 0);
    // Reused for a chart: nothing of the earlier file stays, and the details wait.
    info.SetFile(path, 0);
    EXPECT_FALSE(info.DetailsRead());
    EXPECT_EQ(info.GetType(), CMapFileInfo::kTypeChart);
    EXPECT_FALSE(info.DetailsRead());
    EXPECT_EQ(info.State(), CMapFileInfo::kStateUsable);
    EXPECT_TRUE(info.Product().isEmpty());
    EXPECT_TRUE(info.ImageVersion().isEmpty());

    info.LoadDetails();
    EXPECT_EQ(info.State(), CMapFileInfo::kStateNotLoadable);
    EXPECT_EQ(info.Provider(), QStringLiteral("Navionics"));
    EXPECT_EQ(info.ImageName(), QStringLiteral("Baltic.nv2"));  // the preset file name
    EXPECT_EQ(info.ReadType(), CMapFileInfo::kTypeChart);
    EXPECT_TRUE(info.GetProductName().isEmpty());

    FakeCharts charts;
    ns_MapManager::SetChartProvider(&charts);
    charts.accept = false;
    info.LoadDetails();
    EXPECT_EQ(info.State(), CMapFileInfo::kStateNotLoadable);
    EXPECT_EQ(charts.preset, QStringLiteral("Baltic.nv2"));
    EXPECT_EQ(charts.asked, path);

    charts.accept = true;
    info.LoadDetails();
    EXPECT_EQ(info.State(), CMapFileInfo::kStateUsable);
    EXPECT_EQ(info.Provider(), QStringLiteral("Navionics"));
    EXPECT_EQ(info.ImageName(), QStringLiteral("Baltic"));
    EXPECT_EQ(info.ImageVersion(), QStringLiteral("7.1"));
    EXPECT_EQ(info.ImageDate(), QStringLiteral("2011-05"));

    CMapFileInfo gone(QStringLiteral("\\SDMMC\\Charts\\gone.nv2"), 0);
    gone.LoadDetails();
    EXPECT_EQ(gone.State(), CMapFileInfo::kStateMissing);
}

TEST_F(MapFileInfoTest, ProductKeyOfBaseMapsIsTheirImageName)
{
    struct Case {
        const char* file;
        Lines lines;
        const char* name;
        const char* key;
    } cases[] = {
        {"World.cvi", {"PRODUCT=Roads", "IMG_NAME=World 2012"}, "Roads", "World 2012"},
        {"Blank.cvi", {"PRODUCT=Roads"}, "Roads", "Blank.cvi"},
        {"Europe.imi", {"PRODUCT=Roads", "IMG_NAME=Europe"}, "Roads", "Roads"},
        {"Alps.imi", {"IMG_NAME=Alps"}, "", "Alps"},
        {"Bare.poi", {}, "", "Bare.poi"},
    };
    for (const Case& c : cases) {
        CMapFileInfo info(WriteMap(std::string("HDD/Maps/") + c.file, c.lines), 1);
        EXPECT_EQ(info.GetProductName(), QString::fromUtf8(c.name)) << c.file;
        EXPECT_EQ(info.GetProductKey(), QString::fromUtf8(c.key)) << c.file;
    }
}

TEST_F(MapFileInfoTest, ClassificationGroupsByProduct)
{
    struct File {
        const char* name;
        Lines lines;
        int type;         // after classification
        int productLine;  // after classification
    };
    struct Case {
        const char* what;
        std::vector<File> files;
    } cases[] = {
        {"a detailed map and a POI map of one product form one line",
         {{"roads.imi", {"PRODUCT=P1"}, 2, 2}, {"pois.poi", {"PRODUCT=P1"}, 2, 2}}},
        {"a lone POI product is an overlay", {{"pois.poi", {"PRODUCT=P1"}, 6, 0}}},
        {"R and T in different files of the product: line 4",
         {{"a.imi", {"PRODUCT=P", "FEATURE_SET=R"}, 2, 4}, {"b.poi", {"PRODUCT=P", "FEATURE_SET=T"}, 2, 4}}},
        {"R without T: line 5", {{"a.imi", {"PRODUCT=P", "FEATURE_SET=R"}, 2, 5}}},
        {"T with a new SDK: line 3", {{"a.imi", {"PRODUCT=P", "FEATURE_SET=T", "KOVA_VERSION=3.0.0"}, 2, 3}}},
        {"T with an old SDK: line 2", {{"a.imi", {"PRODUCT=P", "FEATURE_SET=T", "KOVA_VERSION=2.9.9"}, 2, 2}}},
        {"a two-part SDK version is never new",
         {{"a.imi", {"PRODUCT=P", "FEATURE_SET=T", "KOVA_VERSION=3.0"}, 2, 2}}},
        {"a new SDK without T: line 2", {{"a.imi", {"PRODUCT=P", "KOVA_VERSION=3.0.0"}, 2, 2}}},
        {"products apart: one line, one overlay",
         {{"a.imi", {"PRODUCT=P"}, 2, 2}, {"b.poi", {"PRODUCT=Q"}, 6, 0}}},
        {"a base map neither joins nor changes a product",
         {{"w.cvi", {"PRODUCT=P", "IMG_NAME=P", "FEATURE_SET=R"}, 1, 0}, {"b.poi", {"PRODUCT=P"}, 6, 0}}},
        {"raster, OSM and KML files keep their types",
         {{"r.rmp", {"PRODUCT=P"}, 7, 0}, {"a.imi", {"PRODUCT=P"}, 2, 2}, {"o.osm", {}, 9, 0}, {"k.kml", {}, 10, 0}}},
        {"without product, files of one image name group",
         {{"a.imi", {"IMG_NAME=Alps"}, 2, 2}, {"b.poi", {"IMG_NAME=Alps"}, 2, 2}, {"c.lgt", {}, 6, 0}}},
        {"a topographic and an unknown file without detailed map are overlays",
         {{"t.tpo", {"PRODUCT=P"}, 6, 0}, {"u.dat", {"PRODUCT=P"}, 6, 0}}},
    };
    int run = 0;
    for (const Case& c : cases) {
        QList<CMapFileInfo> records;
        std::vector<int> readTypes;
        for (const File& f : c.files) {
            const std::string relative = "HDD/Case" + std::to_string(run) + "/" + f.name;
            records.append(CMapFileInfo(WriteMap(relative, f.lines), 1));
            readTypes.push_back(records.back().ReadType());
        }
        ++run;
        CMapFileInfo::ClassifyProducts(records);
        for (qsizetype i = 0; i < records.size(); ++i) {
            const File& f = c.files[static_cast<size_t>(i)];
            EXPECT_EQ(records[i].Type(), f.type) << c.what << ": " << f.name;
            EXPECT_EQ(records[i].ProductLine(), f.productLine) << c.what << ": " << f.name;
            EXPECT_EQ(records[i].ReadType(), readTypes[static_cast<size_t>(i)]) << c.what << ": " << f.name;
        }
    }
}

TEST_F(MapFileInfoTest, ClassificationAgainAfterTheDetailedMapHasGone)
{
    QList<CMapFileInfo> records{
        CMapFileInfo(WriteMap("SDMMC/Maps/roads.imi", {"PRODUCT=P", "FEATURE_SET=R"}), 0),
        CMapFileInfo(WriteMap("HDD/Maps/pois.poi", {"PRODUCT=P"}), 1),
    };
    CMapFileInfo::ClassifyProducts(records);
    ASSERT_EQ(records[1].Type(), CMapFileInfo::kTypeDetailed);
    ASSERT_EQ(records[1].ProductLine(), 5);

    // The card with the detailed map is removed: its product has no detailed map left.
    records.removeFirst();
    CMapFileInfo::ClassifyProducts(records);
    EXPECT_EQ(records[0].Type(), CMapFileInfo::kTypeOverlay);
    EXPECT_EQ(records[0].ProductLine(), 0);
    EXPECT_EQ(records[0].ReadType(), CMapFileInfo::kTypePoi);
}

}  // namespace
