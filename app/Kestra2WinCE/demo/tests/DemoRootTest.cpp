// The demo device as the program starts on it: the ini file in the program's folder and what
// it names, the platform's start-up opening the default map and giving the settings store its
// files, the sets' descriptors, the map list changed to the placeholder and a second set, the
// day skin the resource manager loads and the town drawn in it, and the saved last position
// that positioning publishes after the program's start-up.
// The map engine's headers name members "slots": before Qt's keywords.
#include "CMapDbSet.h"
#include "CMapList.h"
#include "CMapSetDescriptor.h"
#include "CMapSetDescriptorRef.h"
#include "CRasterSetList.h"
#include "DemoDrawResources.h"
#include "DemoDrive.h"
#include "DemoGeocaches.h"
#include "DemoImports.h"
#include "DrawResourceTable.h"
#include "DemoRoot.h"
#include "DemoSkin.h"
#include "DemoTracks.h"
#include "DemoWaypoints.h"
#include "LookupMapSetDescriptor.h"
#include "MapImage.h"
#include "MapRendererResources.h"
#include "MapSymbolSet.h"
#include "SettingsSchema.h"
#include "TownDrawing.h"
#include "TownMapView.h"
#include "cvnCDataItem.h"
#include "cvnCLDP_COM.h"
#include "cvnFileList_t.h"
#include "cvnHost.h"
#include "cvnPVTData.h"
#include "cvnSavedSettingsComponent.h"
#include "cvnSkinStyles.h"
#include "cvnZephraManager.h"
#include "testing/cvnHostTestRoot.h"

#include "CRoutingConfig.h"
#include "CMapSessions.h"
#include "CRoadNetwork.h"
#include "CMapDbClient.h"
#include "CSegmentList.h"
#include "cvnRoadQueries.h"
#include "cvnManeuverGenerator.h"
#include "CalculatorRoutingService.h"
#include "MapRoadRouteLines.h"
#include "MapRouteManagerLinks.h"
#include "MapUserLayerItems.h"
#include "UgdsStoreLinks.h"
#include "RouteObjects.h"
#include "cvnCRouteCalculationManager.h"
#include "CNavFieldsProvider.h"
#include "cvnOffRoadGuidanceData.h"
#include "cvnP2PComponent.h"
#include "cvnP2PData.h"
#include "CvnMapControl.h"
#include "CvnMapViewProvider.h"
#include "DemoDeviceTest.h"
#include "IMapRenderer.h"
#include "MapDrawInterface.h"
#include "MapIconResources.h"
#include "ProductConfig.h"
#include "ResourceManager.h"
#include "RoutingConfigReaders.h"
#include "RoutingReadersHook.h"
#include "SettingsItems.h"
#include "TescaManager.h"
#include "UGDS.h"
#include "UgdsApi.h"
#include "UgdsManager.h"
#include "GeocacheInterfaces.h"
#include "CMediaAttachments.h"
#include "UgdsObjects.h"
#include "UgdsTrackFormat.h"
#include "cvnTrackSaver.h"
// Qt's keywords after the engine's headers, whose fields they would take.
#include "CDateTimeSettingsImp.h"

#include <QApplication>
#include <QImage>
#include <QPixmapCache>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>
#include "CDateTimeSettingsImp.h"
#include "UnitFormatter.h"

namespace {

// As the program names its ini file: its own folder "\HDD\APP" in the device's spelling.
constexpr const char16_t* kProgramIni = u"\\HDD\\APP\\Tesca.ini";
constexpr uint32_t MM_MAP_FILES = 0x1B001173;
constexpr const char* kCardFolder = "SD Card/Maps";
// A layer a stage of the town scene, in every set.
constexpr uint32_t kTownLayers = 6;
// The town's own set adds the arc layer of its road network and its two place layers.
constexpr uint32_t kRoadTownLayers = kTownLayers + 3;

// The application's part of the platform: the maps the test lists, else the ini file's
// default map, as the map manager chooses them.
class DemoManager : public cvnZephraManager {
public:
    int GetListOfFilesToLoad(cvnFileList_t& files, uint32_t& count) override
    {
        std::vector<std::string> list = maps;
        if (list.empty())
            list = {GetIniValue("ZANTRO_IMAGES", "DefaultMap")};
        if (files.Resize(static_cast<uint32_t>(list.size())) != 0)
            return -1;
        for (uint32_t i = 0; i < list.size(); ++i) {
            if (files.SetName(i, list[i].c_str()) != 0)
                return -1;
        }
        count = static_cast<uint32_t>(list.size());
        return 0;
    }
    int GetLanguageCode() override { return 0; }
    int GetWorldRegion() override { return 0; }

    std::vector<std::string> maps;
};

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

class DemoRootTest : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        std::string error;
        ASSERT_TRUE(cvnDemoRoot::WriteDemoDevice(root_, error)) << error;
        EXPECT_EQ(cvnHost::DeviceRoot(), root_) << "the writers leave the device root as they found it";
        CMapDbSet::InstallMaker();
    }
    void TearDown() override
    {
        manager_.Shutdown();
        cvnSavedSettingsComponent::DestroyInstance();
        cvnSavedSettingsComponent::SetNameResolver(nullptr);
        EngInstallMapDbSetMaker(nullptr);
        DeviceRootTest::TearDown();
    }
    // The program's start-up on the ini file, the settings store named by the schema.
    void Start()
    {
        SettingsSchema::RegisterSettingsSchema();
        ASSERT_EQ(cvnSavedSettingsComponent::RegisterInManager(), 0);
        ASSERT_EQ(manager_.Initialize(kProgramIni), 0);
    }
    // The descriptor's map type and product, read as the user interface reads them.
    static std::pair<int32_t, std::string> Describe(const std::string& path)
    {
        CMapSetDescriptorRef* ref = nullptr;
        LookupMapSetDescriptor(&ref, path.c_str());
        if (ref == nullptr || ref->Get() == nullptr) {
            if (ref != nullptr)
                ref->Release();
            return {-1, "no descriptor"};
        }
        const std::pair<int32_t, std::string> facts{ref->Get()->GetMapType(),
                                                    ref->Get()->GetText(CMapSetDescriptor::kProduct)};
        ref->Release();
        return facts;
    }
    // The open list holds exactly the paths, with the layers given, and lends a handle. Only the
    // first base map of a list brings its layers; a set opened alone is the base map.
    static void ExpectOpen(const std::vector<std::string>& paths, uint32_t layers)
    {
        CMapList* list = cvnZephraManager::GetDbEngine();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetCount(), paths.size());
        for (const std::string& path : paths)
            EXPECT_NE(list->FindByName(path.c_str()), nullptr) << path;
        if (paths.size() == 1) {
            EXPECT_EQ(list->GetBaseMap(), list->FindByName(paths[0].c_str()));
        }
        EXPECT_EQ(list->GetTotalLayerCount(), layers);
        // Kept until the maps close: the engine refuses to take back the first map it lent.
        CMapHandle* handle = nullptr;
        EXPECT_EQ(cvnZephraManager::ObtainDbHandle(handle), 0);
        EXPECT_NE(handle, nullptr);
    }

    DemoManager manager_;
};

// The user's data is the demo's only on a new device: a later write (every build writes the
// root again) keeps an edited file, does not bring back a deleted one and adds no file; without
// the marker (a reset) the demo's files come back.
TEST_F(DemoRootTest, AWrittenDeviceKeepsTheUsersDataUntilItIsReset)
{
    const std::string waypoints = cvnDemoRoot::kDemoWaypointsFile;
    const std::string track = cvnDemoRoot::kDemoTrackFile;
    const std::string demoWaypoints = ReadHost(waypoints);
    ASSERT_NE(demoWaypoints.find("<name>Car Park</name>"), std::string::npos);
    ASSERT_TRUE(ExistsHost(track));
    // The file to import, outside the store's folders, is the user's too.
    const std::string import = cvnDemoRoot::kDemoImportFile;
    ASSERT_NE(ReadHost(import).find("<name>Hill Walk</name>"), std::string::npos);
    ASSERT_TRUE(ExistsHost(cvnDemoRoot::kDemoUserDataMarker));

    std::string edited = demoWaypoints;
    edited.replace(edited.find("Car Park"), 8, "Garage");
    WriteHost(waypoints, edited);
    std::filesystem::remove(std::filesystem::path(root_) / track);
    std::filesystem::remove(std::filesystem::path(root_) / import);
    std::string error;
    ASSERT_TRUE(cvnDemoRoot::WriteDemoDevice(root_, error)) << error;
    EXPECT_EQ(ReadHost(waypoints), edited);
    EXPECT_FALSE(ExistsHost(track));
    EXPECT_FALSE(ExistsHost(import));

    std::filesystem::remove(std::filesystem::path(root_) / cvnDemoRoot::kDemoUserDataMarker);
    ASSERT_TRUE(cvnDemoRoot::WriteDemoDevice(root_, error)) << error;
    EXPECT_EQ(ReadHost(waypoints), demoWaypoints);
    EXPECT_TRUE(ExistsHost(track));
    EXPECT_TRUE(ExistsHost(import));
}

TEST_F(DemoRootTest, TheIniFileNamesTheDemoDevice)
{
    ASSERT_EQ(cvnCManager::InitialIniFileHandle(kProgramIni), 0);
    struct Case {
        const char* section;
        const char* key;
        const char* value;
        const char* names;   // "folder", "file", "nothing" (yet) or "" for a plain value
    };
    const Case cases[] = {
        {"PATH", "HddRoot", "\\HDD\\", "folder"},
        {"PATH", "MapData", "\\HDD\\Maps\\", "folder"},
        {"PATH", "MediaRoot", "\\HDD\\Media\\", "folder"},
        {"ZANTRO_IMAGES", "DefaultMap", "\\HDD\\Maps\\town.cvi", "file"},
        {"ZANTRO_IMAGES", "EmptyMapName", "\\HDD\\Maps\\empty.cvi", "file"},
        {"ZANTRO", "HeapSize", "0x2000000", ""},
        {"ZANTRO", "TrafficHeapSize", "0x0", ""},
        {"ZANTRO", "DrawResPath", "\\HDD\\App\\draw_res.bin", "file"},
        {"COMMON", "INITIONAL_DB_HANDLS_NUMBER", "2", ""},
        {"TIME_ZONE_DATA", "GeoDatTZ", "TimeZones.dat", ""},
        {"SKIN", "DefaultSkinPath", "\\HDD\\App\\Skins\\", "folder"},
        {"SKIN", "CustomSkinPath", "\\HDD\\Maps\\Skins\\", "folder"},
        {"SETTINGMANAGER", "DefaultFile", "\\HDD\\App\\DefaultSettings.xml", "file"},
        // The program starts it from the defaults.
        {"SETTINGMANAGER", "File", "\\HDD\\App\\Settings.xml", "nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + " " + c.key);
        const std::string value = cvnCManager::GetIniValue(c.section, c.key);
        EXPECT_EQ(value, c.value);
        if (c.names[0] == '\0')
            continue;
        const std::optional<std::string> host = cvnHost::ResolvePath(cvnHost::ToUtf16(value));
        ASSERT_TRUE(host.has_value());
        const std::string names = !std::filesystem::exists(*host)        ? "nothing"
                                  : std::filesystem::is_directory(*host) ? "folder"
                                                                         : "file";
        EXPECT_EQ(names, c.names);
    }

    // One spelling a folder: the device would see two folders that differ in case as one.
    std::map<std::string, std::string> seen;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_)) {
        const std::string path = entry.path().lexically_relative(root_).string();
        const auto [at, added] = seen.emplace(Lower(path), path);
        EXPECT_TRUE(added) << path << " beside " << at->second;
    }
}

// A position in the town takes its zone from the device's time-zone file, with daylight saving
// in summer; far away the longitude decides.
TEST_F(DemoRootTest, TheTownsTimeZoneComesFromTheDevicesTimeZoneFile)
{
    ASSERT_EQ(cvnCManager::InitialIniFileHandle(kProgramIni), 0);
    struct Case {
        const char* what;
        double latitude, longitude;
        int month;
        int offsetMinutes, dstMinutes;
    };
    const Case cases[] = {
        {"the town in summer", town::kSouth + 0.01, town::kWest + 0.01, 7, 120, 60},
        {"the town in winter", town::kSouth + 0.01, town::kWest + 0.01, 1, 60, 0},
        {"outside the zone", 10.0, 100.5, 7, 360, 0},
    };
    for (const Case& c : cases) {
        SYSTEMTIME date{};
        date.year = 2026;
        date.month = static_cast<uint16_t>(c.month);
        date.day = 15;
        date.hour = 12;
        int offsetMinutes = -1, dstMinutes = -1;
        EXPECT_EQ(LookupTimeZoneAt(c.latitude, c.longitude, offsetMinutes, dstMinutes, &date), 1) << c.what;
        EXPECT_EQ(offsetMinutes, c.offsetMinutes) << c.what;
        EXPECT_EQ(dstMinutes, c.dstMinutes) << c.what;
    }
}

// The user-data manager starts its store from the ini file's [UGDS] section and reads the user
// symbols: the store's cluster symbol comes from the file.
TEST_F(DemoRootTest, TheUserDataStoreStartsFromTheIniFile)
{
    ASSERT_EQ(cvnCManager::InitialIniFileHandle(kProgramIni), 0);
    UserDataObjects::UgdsManagerServices services;
    services.appDirectory = [] { return QStringLiteral("\\HDD"); };
    services.sdCardPresent = [] { return false; };
    UserDataObjects::UgdsManager manager(services);
    UserDataObjects::UgdsManager::SetInstance(&manager);
    EXPECT_TRUE(manager.Init(nullptr)) << manager.GetLastError();
    EXPECT_EQ(manager.HddRoot(), QStringLiteral("\\HDD\\USR\\"));
    EXPECT_EQ(manager.FindSymbolByName(0, "cluster", nullptr), 5);
    EXPECT_EQ(manager.Store()->Engine()->ClusterSymbol(), 5);
    EXPECT_EQ(manager.FindSymbolByName(5, "ROUTE_START", nullptr), 147);
    EXPECT_TRUE(std::filesystem::exists(Host("HDD/USR/UGDS.BIN")));
    // The active track and its media list are the files the track saver reads.
    const UGDS& engine = *manager.Store()->Engine();
    EXPECT_EQ(cvnHost::ResolvePath(engine.Path(22)), cvnHost::ResolvePath(TrackSaver::kSourcePath));
    EXPECT_EQ(cvnHost::ResolvePath(engine.Path(23)), cvnHost::ResolvePath(TrackSaver::kMediaListPath));
    EXPECT_TRUE(std::filesystem::exists(Host("HDD/Tracks/Corvana_ActiveTrack.dat")));
    UserDataObjects::UgdsManager::SetInstance(nullptr);
}

// The store read from the ini file finds the demo geocache's pictures in its GPX: the details
// count them, and each attachment is a picture file on the device, so that the geocache's
// pictures page has them to show.
TEST_F(DemoRootTest, ADemoGeocacheCarriesItsPictures)
{
    ASSERT_EQ(cvnCManager::InitialIniFileHandle(kProgramIni), 0);
    UserDataObjects::UgdsManagerServices services;
    services.appDirectory = [] { return QStringLiteral("\\HDD"); };
    services.sdCardPresent = [] { return false; };
    UserDataObjects::UgdsManager manager(services);
    UserDataObjects::UgdsManager::SetInstance(&manager);
    ASSERT_TRUE(manager.Init(nullptr)) << manager.GetLastError();
    Geocaches::IGeocachesDataManagerPtr geocaches;
    Geocaches::CreateGeocachesDataManager(geocaches);
    ASSERT_FALSE(geocaches.isNull());
    const Geocaches::IGeocacheInfoListPtr all = geocaches->CreateList(QStringLiteral("SEARCH(GEOCACHES),SORT_BY(NAME)"));
    ASSERT_FALSE(all.isNull());
    const auto named = [&all](const char* name) {
        for (int i = 0; i < all->Count(); ++i) {
            if (all->GetItem(i)->GetName() == QLatin1String(name))
                return all->GetItem(i);
        }
        return Geocaches::IGeocacheInfoPtr();
    };
    // Only the one geocache has pictures.
    for (const char* name : {cvnDemoRoot::kDemoPicturesCache, "River Walk"}) {
        SCOPED_TRACE(name);
        const Geocaches::IGeocacheInfoPtr found = named(name);
        ASSERT_FALSE(found.isNull());
        const Geocaches::IGeocachePtr cache = geocaches->EditObject(found);
        ASSERT_FALSE(cache.isNull());
        UserDataObjects::CMediaAttachments* media = cache->Media();
        ASSERT_NE(media, nullptr);
        const bool pictured = std::string_view(name) == cvnDemoRoot::kDemoPicturesCache;
        EXPECT_EQ(media->GetMediaTypeCounts().value(1, 0), pictured ? cvnDemoRoot::kDemoPicturesCount : 0);
        if (!pictured)
            continue;
        const UserDataObjects::IMediaItemListPtr pictures = media->GetMediaList(1);
        ASSERT_FALSE(pictures.isNull());
        const QStringList paths = pictures->GetPaths();
        ASSERT_EQ(paths.size(), cvnDemoRoot::kDemoPicturesCount);
        for (const QString& path : paths) {
            const std::optional<std::string> host = cvnHost::ResolvePath(path.toStdU16String());
            ASSERT_TRUE(host.has_value()) << path.toStdString();
            const QImage picture(QString::fromStdString(*host));
            EXPECT_FALSE(picture.isNull()) << path.toStdString();
            EXPECT_GE(picture.width(), 240) << path.toStdString();
        }
    }
    UserDataObjects::UgdsManager::SetInstance(nullptr);
}

// The geocaches the store shows found are the device's own finds: its lifetime find count,
// which the geocache summary shows, holds them.
TEST_F(DemoRootTest, TheLifetimeFindCountHoldsTheGeocachesShownFound)
{
    ASSERT_EQ(cvnCManager::InitialIniFileHandle(kProgramIni), 0);
    UserDataObjects::UgdsManagerServices services;
    services.appDirectory = [] { return QStringLiteral("\\HDD"); };
    services.sdCardPresent = [] { return false; };
    UserDataObjects::UgdsManager manager(services);
    UserDataObjects::UgdsManager::SetInstance(&manager);
    ASSERT_TRUE(manager.Init(nullptr)) << manager.GetLastError();
    Geocaches::IGeocachesDataManagerPtr geocaches;
    Geocaches::CreateGeocachesDataManager(geocaches);
    ASSERT_FALSE(geocaches.isNull());
    const Geocaches::IGeocacheInfoListPtr found =
        geocaches->CreateList(QStringLiteral("SEARCH(GEOCACHES),SORT_BY(NAME),STATUS(found)"));
    ASSERT_FALSE(found.isNull());
    EXPECT_GT(found->Count(), 0);
    EXPECT_EQ(found->Count(), cvnDemoRoot::DemoGeocachesFoundHere());
    UserDataObjects::UgdsManager::SetInstance(nullptr);

    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(cvnSavedSettingsComponent::Instance()->GetValue(Geocaches::kGcFindCount).GetInt(),
              cvnDemoRoot::DemoGeocachesFoundHere());
}

TEST_F(DemoRootTest, TheStartUpOpensTheDefaultMapAndTakesTheDefaultSettings)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(ExpectOpen({cvnDemoRoot::kTownMapPath}, kRoadTownLayers));
    EXPECT_EQ(Describe(cvnDemoRoot::kTownMapPath),
              std::make_pair(CMapSetDescriptor::kTypeBase, std::string("Demo Town")));
    // A lookup of the open set shares its entry's descriptor.
    CMapEntry* town = cvnZephraManager::GetDbEngine()->FindByName(cvnDemoRoot::kTownMapPath);
    ASSERT_NE(town, nullptr);
    CMapSetDescriptorRef* shared = nullptr;
    LookupMapSetDescriptor(&shared, cvnDemoRoot::kTownMapPath);
    EXPECT_EQ(shared, *town->GetDescriptorRef());
    if (shared != nullptr)
        shared->Release();

    const cvnCSettingValue files = cvnSavedSettingsComponent::Instance()->GetValue(MM_MAP_FILES);
    ASSERT_NE(files.GetText(), nullptr);
    // The device's own choice: the town and its streets.
    EXPECT_EQ(std::u16string(files.GetText()), cvnDemoRoot::kMapFilesDefault);
}

// The settings pages show the device's own position format and manual time zone, and what they
// show is what the device does: the format is a row of the Lat/Lon list that the formatter
// writes positions in, the zone's row has the shift the device holds.
TEST_F(DemoRootTest, ThePositionFormatAndTimeZoneShownAreTheOnesInUse)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    cvnSavedSettingsComponent* store = cvnSavedSettingsComponent::Instance();
    const auto text = [store](int key) {
        const cvnCSettingValue value = store->GetValue(SettingsSchema::CurrentSettingId(key));
        return value.GetText() != nullptr ? QString::fromStdU16String(value.GetText()) : QString();
    };
    UnitFormatter formatter;
    ASSERT_TRUE(formatter.Initialize());
    // Where the positions differ in each format.
    const double latitude = 47.016234;
    const double longitude = 8.508333;
    const struct {
        const char* name;
        QString line;
    } formats[] = {
        {"Degree", QStringLiteral("47.01623° N 8.50833° E")},
        {"Degree/Minute", QStringLiteral("47°00.973' N 8°30.500' E")},
        {"Degree/Minute/Second", QStringLiteral("47°00'58.4\" N 8°30'30.0\" E")},
    };
    for (const bool primary : {true, false}) {
        SCOPED_TRACE(primary ? "primary" : "secondary");
        const QString zone = text(primary ? SettingsSchema::Key::PRIMARY_ZONE : SettingsSchema::Key::SECONDARY_ZONE);
        const auto shown = std::find_if(std::begin(formats), std::end(formats),
                                        [&](const auto& f) { return zone == QLatin1String(f.name); });
        ASSERT_NE(shown, std::end(formats)) << "no row of the list: \"" << zone.toStdString() << "\"";
        EXPECT_EQ(formatter.FormatCoordinatesLine(latitude, longitude, primary), shown->line);
    }
    int offset = -1;
    const int zone = store->GetValue(SettingsSchema::CurrentSettingId(SettingsSchema::Key::TIME_ZONE)).GetInt();
    ASSERT_TRUE(PredefinedZoneOffset(zone, offset)) << zone;
    EXPECT_EQ(offset, store->GetValue(SettingsSchema::CurrentSettingId(SettingsSchema::Key::TIME_ZONE_SHIFT_M)).GetInt());
}

// A device past its first start: it runs in the language chosen then, as the language list names
// the translation's file (the program takes its font from it), and its screens paint the default
// background for the screen's size, a picture without black.
TEST_F(DemoRootTest, TheDeviceRunsInItsLanguageOverTheScreensBackground)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    const cvnCSettingValue language =
        cvnSavedSettingsComponent::Instance()->GetValue(SettingsSchema::CurrentSettingId(SettingsSchema::Key::LANGUAGE));
    ASSERT_NE(language.GetText(), nullptr);
#ifdef DEMO_LANGUAGE
    EXPECT_EQ(QString::fromStdU16String(language.GetText()).toStdString(),
              Lower(std::filesystem::path(DEMO_LANGUAGE).filename().string()));
#endif
    const QImage background(QString::fromStdString(Host("HDD/App/Backgrounds/240x320/Default.png")));
    ASSERT_EQ(background.size(), QSize(240, 320));
    int darkest = 255;
    for (int y = 0; y < background.height(); ++y) {
        for (int x = 0; x < background.width(); ++x)
            darkest = std::min(darkest, qGray(background.pixel(x, y)));
    }
    EXPECT_GT(darkest, 24);
}

TEST_F(DemoRootTest, TheMapListChangesToThePlaceholderAndToASecondSet)
{
    std::string error;
    ASSERT_TRUE(cvnDemoRoot::WriteSecondDemoMap(root_, cvnDemoRoot::kMapFolder, error)) << error;
    ASSERT_TRUE(cvnDemoRoot::WriteSecondDemoMap(root_, kCardFolder, error)) << error;
    EXPECT_EQ(cvnDemoRoot::SecondDemoMapPath(cvnDemoRoot::kMapFolder), cvnDemoRoot::kSecondMapPath);
    const std::string card = cvnDemoRoot::SecondDemoMapPath(kCardFolder);
    EXPECT_EQ(card, "\\SD Card\\Maps\\town2.cvi");
    ASSERT_NO_FATAL_FAILURE(Start());

    struct Case {
        const char* name;
        std::vector<std::string> maps;
        uint32_t layers;
    };
    const Case cases[] = {
        {"placeholder alone", {cvnDemoRoot::kEmptyMapPath}, kTownLayers},
        // Each base set opened with another brings its own layers.
        {"placeholder before the town", {cvnDemoRoot::kEmptyMapPath, cvnDemoRoot::kTownMapPath},
         kTownLayers + kRoadTownLayers},
        {"the town and a second set", {cvnDemoRoot::kTownMapPath, cvnDemoRoot::kSecondMapPath},
         kRoadTownLayers + kTownLayers},
        {"second set", {cvnDemoRoot::kSecondMapPath}, kTownLayers},
        {"second set on the card", {card}, kTownLayers},
        {"the town again", {cvnDemoRoot::kTownMapPath}, kRoadTownLayers},
    };
    const std::map<std::string, std::string> products = {{cvnDemoRoot::kTownMapPath, "Demo Town"},
                                                         {cvnDemoRoot::kSecondMapPath, "Demo Town 2"},
                                                         {card, "Demo Town 2"},
                                                         {cvnDemoRoot::kEmptyMapPath, "Empty Base Map"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager_.maps = c.maps;
        ASSERT_EQ(manager_.ChangeZantroDB(), 0);
        ASSERT_NO_FATAL_FAILURE(ExpectOpen(c.maps, c.layers));
        for (const std::string& path : c.maps) {
            EXPECT_EQ(Describe(path), std::make_pair(CMapSetDescriptor::kTypeBase, products.at(path))) << path;
            CMapEntry* entry = cvnZephraManager::GetDbEngine()->FindByName(path.c_str());
            ASSERT_NE(entry, nullptr) << path;
            EXPECT_EQ(entry->GetLayerCount(), path == cvnDemoRoot::kTownMapPath ? kRoadTownLayers : kTownLayers) << path;
        }
    }
}

// The town's centre in degrees, as its scene lies; the settings keep six decimals.
constexpr double kTownCentreLatitude = town::kSouth + town::kHeight * town::kUnitsPerPixel * town::kDegreesPerUnit / 2;
constexpr double kTownCentreLongitude = town::kWest + town::kWidth * town::kUnitsPerPixel * town::kDegreesPerUnit / 2;
constexpr double kSettingsDegrees = 1e-6;
constexpr int32_t kStyleCounts[town::kStages] = {town::kAreaStyles, town::kRoadStyles, town::kLineStyles,
                                                 town::kIconStyles, 1, 1};

// The symbol table of a stage's classes, by its layer's record kind.
int TableOf(town::Stage stage)
{
    const uint8_t kind = town::LayerOf(stage).recordKind;
    return kind == town::kAreaRecord    ? MapSymbolSet::kArea
           : kind == town::kPointRecord ? MapSymbolSet::kPoint
                                        : MapSymbolSet::kLine;
}

// Every class of the town is named in the drawing resources' table of its record kind, area
// types once more as geofencing areas; each table in the order the readers' binary search
// needs. The map start-up takes the tables without a report, and a name finds its class.
TEST_F(DemoRootTest, TheDrawResourcesNameEveryClassOfTheTown)
{
    DrawResourceTable table;
    ASSERT_TRUE(table.Load(cvnDemoRoot::kDrawResourcesPath));
    const auto nameOf = [&table](int t, uint16_t id) -> std::string {
        for (uint32_t i = 0; i < table.GetCount(t); ++i) {
            if (table.GetTable(t)[i].id == id)
                return table.GetTable(t)[i].name;
        }
        return "";
    };
    for (int32_t s = 0; s < town::kStages; ++s) {
        const auto stage = static_cast<town::Stage>(s);
        const uint8_t kind = town::LayerOf(stage).recordKind;
        const int t = kind == town::kAreaRecord    ? cvnDemoRoot::kAreaTypeTable
                      : kind == town::kPointRecord ? cvnDemoRoot::kPointTypeTable
                                                   : cvnDemoRoot::kLineTypeTable;
        for (int32_t style = 0; style < kStyleCounts[s]; ++style) {
            SCOPED_TRACE("stage " + std::to_string(s) + " style " + std::to_string(style));
            const uint16_t id = town::ClassOf(stage, style);
            const std::string name = nameOf(t, id);
            EXPECT_FALSE(name.empty());
            if (kind == town::kAreaRecord) {
                EXPECT_EQ(nameOf(cvnDemoRoot::kMapAreaTable, id), name);
            }
        }
    }
    for (int t = 0; t < DrawResourceTable::kTableCount; ++t) {
        for (uint32_t i = 1; i < table.GetCount(t); ++i) {
            EXPECT_LT(Lower(table.GetTable(t)[i - 1].name), Lower(table.GetTable(t)[i].name)) << "table " << t;
        }
    }

    std::mutex lock;
    std::string debug;
    cvnHost::SetDebugSink([&](std::u16string_view text) {
        std::lock_guard<std::mutex> guard(lock);
        debug += cvnHost::ToUtf8(text);
    });
    Start();
    cvnHost::SetDebugSink(nullptr);
    EXPECT_EQ(debug.find("Mnemonic"), std::string::npos) << debug;

    MapIconResources icons([] { return nullptr; }, [&table] { return &table; });
    EXPECT_EQ(icons.SetOfName(false, cvnDemoRoot::kAreaTypeTable, "park"),
              town::ClassOf(town::kAreas, town::kPatternArea));
    EXPECT_EQ(icons.SetName(false, cvnDemoRoot::kLineTypeTable, town::ClassOf(town::kRoads, town::kCasedRoad)),
              QByteArray("Major road"));
}

// The program's resource manager on the demo device: the renderer's resources installed, the
// [SKIN] keys read from the device's ini file, the day mode's skin loaded.
class DemoSkinTest : public DemoRootTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DemoRootTest::SetUp());
        for (int32_t i = 0; i < MapSymbolSet::kColours; ++i)
            savedColours_[static_cast<size_t>(i)] = MapSymbolSet::GetMapColor(i);
        ProductConfig::SetAddHeapCallForTest([](std::size_t) noexcept { return 0; });
        ProductConfig::ResetForTest();
        InstallMapRenderer(&renderer_);
        ASSERT_EQ(cvnCManager::InitialIniFileHandle(kProgramIni), 0);
        ResourceServices services;
        services.iniString = [](const char* section, const char* key) {
            return QString::fromLocal8Bit(cvnCManager::GetIniValue(section, key));
        };
        resources_ = std::make_unique<ResourceManager>(std::move(services));
        // The town has no elevation data, so the demo has no colour file beside the skin.
        resources_->LoadMapSkinForMode(true);
        ASSERT_EQ(resources_->MapSkinFile(), QString::fromLatin1(cvnDemoRoot::kDaySkinPath));
        skin_ = resources_->MapSkin();
        ASSERT_NE(skin_, nullptr);
    }
    void TearDown() override
    {
        resources_.reset();
        InstallMapRenderer(nullptr);
        QPixmapCache::clear();
        ProductConfig::ResetForTest();
        ProductConfig::SetAddHeapCallForTest(nullptr);
        for (int32_t i = 0; i < MapSymbolSet::kColours; ++i)
            MapSymbolSet::SetMapColor(i, savedColours_[static_cast<size_t>(i)]);
        DemoRootTest::TearDown();
    }
    const SymbolVariants* SymbolOf(town::Stage stage, int32_t style) const
    {
        return skin_->FindStyles(TableOf(stage), town::ClassOf(stage, style));
    }
    const cvnSkin::StyleRecord* StyleOf(town::Stage stage, int32_t style) const
    {
        const SymbolVariants* symbol = SymbolOf(stage, style);
        return symbol != nullptr ? symbol->ForLevel(1) : nullptr;
    }

    MapRendererResources renderer_;
    std::unique_ptr<ResourceManager> resources_;
    const ISkinCache* skin_ = nullptr;
    std::array<uint16_t, MapSymbolSet::kColours> savedColours_{};
};

TEST_F(DemoSkinTest, TheDaySkinStylesEveryClassOfTheTown)
{
    std::set<int32_t> roadWidths;
    for (int32_t s = 0; s < town::kStages; ++s) {
        const auto stage = static_cast<town::Stage>(s);
        // Areas fill, icons are pictures, the rest are lines.
        const uint32_t kind = stage == town::kAreas ? 1 : stage == town::kIcons ? 2 : 0;
        for (int32_t style = 0; style < kStyleCounts[s]; ++style) {
            SCOPED_TRACE(testing::Message() << "class " << town::ClassOf(stage, style));
            const cvnSkin::StyleRecord* record = StyleOf(stage, style);
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(record->kind, kind);
            // The railway alone changes with the zoom level (below).
            if (stage != town::kLines || style != town::kRailLine) {
                EXPECT_EQ(SymbolOf(stage, style)->ForLevel(30), record) << "the same style at every zoom level";
            }
            if (const auto* icon = dynamic_cast<const cvnSkin::SymbolStyle*>(record)) {
                ASSERT_NE(icon->image, nullptr);
                EXPECT_NE(icon->image->pixels, nullptr);
                EXPECT_NE(icon->image->flags & MapImage::kFlagColourKey, 0) << "clear round the icon";
            }
            if (const auto* road = dynamic_cast<const cvnSkin::LineStyle13*>(record)) {
                const auto* casing = dynamic_cast<const cvnSkin::LineStyle5*>(road->p1);
                const auto* core = dynamic_cast<const cvnSkin::LineStyle5*>(road->p3);
                ASSERT_NE(casing, nullptr);
                ASSERT_NE(core, nullptr);
                EXPECT_GT(casing->p1, core->p1);
                roadWidths.insert(core->p1);
            }
        }
    }
    EXPECT_EQ(roadWidths.size(), 3u) << "each road class its own width";

    // The styled lines take their painters: the zigzag and the double line at every level, the
    // railway wide with dashes close in and thin with cross ticks from the town's view out.
    EXPECT_NE(dynamic_cast<const cvnSkin::LineStyle6*>(StyleOf(town::kLines, town::kZigzagLine)), nullptr);
    const auto* twin = dynamic_cast<const cvnSkin::LineStyle7*>(StyleOf(town::kLines, town::kDoubleLine));
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->p1, cvnDemoRoot::kDoubleLineWidth);
    const SymbolVariants* railway = SymbolOf(town::kLines, town::kRailLine);
    ASSERT_NE(railway, nullptr);
    for (const int32_t level : {1, cvnDemoRoot::kRailTicksFromLevel - 1, cvnDemoRoot::kRailTicksFromLevel, 27}) {
        SCOPED_TRACE(level);
        const auto* rail = dynamic_cast<const cvnSkin::LineStyle2*>(railway->ForLevel(level));
        ASSERT_NE(rail, nullptr);
        EXPECT_EQ(rail->p1 >= 3, level < cvnDemoRoot::kRailTicksFromLevel) << "width " << rail->p1;
    }
}

// The user-data skin on the demo device: every number of the symbol file has its style; the
// point symbols (the map's geocache states among them) and the track colours carry the icons the
// lists, the headers and the icon selector ask for, and the lists the selector lays out are
// those of the file's categories.
TEST_F(DemoSkinTest, TheUserDataSkinStylesEverySymbolOfTheSymbolFile)
{
    ASSERT_TRUE(resources_->LoadUserDataSkin());
    const ISkinCache* skin = resources_->UserDataSkin();
    ASSERT_NE(skin, nullptr);
    UserDataObjects::UgdsManagerServices services;
    services.appDirectory = [] { return QStringLiteral("\\HDD"); };
    services.symbolPixmap = [skin](int store, int set, int symbol, int width, int height) {
        return store == 1 ? CachedSkinImage(skin, set, symbol, width, height) : QPixmap();
    };
    UserDataObjects::UgdsManager manager(services);
    ASSERT_TRUE(manager.LoadSymbols());
    // A symbol's icon fills its share of the square asked for, and is clear round the symbol.
    const auto iconOf = [&manager](uint32_t kind, uint16_t id, int side) {
        const QImage icon = manager.GetSymbolPixmap(kind, id, side, side).toImage();
        int drawn = 0;
        int clear = 0;
        for (int y = 0; y < icon.height(); ++y) {
            for (int x = 0; x < icon.width(); ++x)
                (qAlpha(icon.pixel(x, y)) != 0 ? drawn : clear) += 1;
        }
        return std::tuple{icon.width(), drawn, clear};
    };
    struct Table {
        int number;
        std::span<const cvnDemoRoot::UserSymbol> symbols;
        int category;  // of the skin
    };
    for (const Table& table : {Table{0, cvnDemoRoot::UserPointSymbols(), 4}, Table{1, cvnDemoRoot::UserLineSymbols(), 1},
                               Table{5, cvnDemoRoot::UserRouteMarks(), 5}}) {
        for (const cvnDemoRoot::UserSymbol& symbol : table.symbols) {
            SCOPED_TRACE(symbol.name);
            // Found by the loader's search by name: the table is in its order.
            EXPECT_EQ(manager.FindSymbolByName(table.number, symbol.name, nullptr), symbol.id);
            if (table.number == 5)
                continue;  // the route marks: their names only
            const SymbolVariants* styles = skin->FindStyles(table.category, symbol.id);
            ASSERT_NE(styles, nullptr) << "no style";
            if (table.number == 0) {
                const auto* picture = dynamic_cast<const cvnSkin::SymbolStyle*>(styles->ForLevel(1));
                ASSERT_NE(picture, nullptr);
                ASSERT_NE(picture->image, nullptr);
                EXPECT_EQ(picture->image->width, cvnDemoRoot::kMapSymbolSide);
                EXPECT_NE(picture->image->flags & MapImage::kFlagColourKey, 0) << "clear round the symbol";
                for (const int side : cvnDemoRoot::kIconSides) {
                    const auto [width, drawn, clear] = iconOf(0x1, symbol.id, side);
                    EXPECT_EQ(width, side);
                    EXPECT_GT(drawn, side * side / 4);
                    EXPECT_GT(clear, 0);
                }
            }
            if (std::string_view(symbol.category) == "Trip") {
                const auto [width, drawn, clear] = iconOf(0x80, symbol.id, 64);
                EXPECT_EQ(width, cvnDemoRoot::kTrackIconSide) << "the largest icon inside the selector's 64";
                EXPECT_GT(drawn, width * width / 8);
                EXPECT_GT(clear, 0);
            }
        }
    }
    // The map's geocache states.
    for (const char* state : {"FOUND", "NOT_FOUND", "NEEDS_MAINTENANCE"})
        EXPECT_NE(skin->FindStyles(4, manager.FindSymbolByName(0, state, nullptr)), nullptr) << state;
    // What each icon selector lays out, in the file's order, each its own number.
    for (const auto& [kind, category] : {std::pair{0x1u, "Waypoint"}, std::pair{0x2u, "Geocache"}, std::pair{0x80u, "Trip"}}) {
        SCOPED_TRACE(category);
        QVector<UserDataObjects::SymbolEntry> offered;
        manager.GetSymbolList(kind, offered);
        std::vector<uint16_t> listed;
        std::set<uint16_t> distinct;
        for (const UserDataObjects::SymbolEntry& entry : offered) {
            listed.push_back(entry.id);
            distinct.insert(entry.id);
        }
        std::vector<uint16_t> expected;
        for (const cvnDemoRoot::UserSymbol& symbol :
             kind == 0x80 ? cvnDemoRoot::UserLineSymbols() : cvnDemoRoot::UserPointSymbols()) {
            if (std::string_view(symbol.category) == category)
                expected.push_back(symbol.id);
        }
        EXPECT_EQ(listed, expected);
        EXPECT_EQ(distinct.size(), listed.size()) << "two tiles of one number";
    }
}

// One line of a styled class drawn alone across the town's view, as the product draws a map in
// the skin the resource manager loaded, at a zoom level: per row of the band it lies in, the
// pixels not of the background, and the white ones, over the middle of the view.
struct DrawnLine {
    std::map<int, int> inked;  // row: pixels
    std::map<int, int> white;
    int columns = 0;
};

// Where the drawn line's pixels lie, from the first to the last row with any.
std::pair<int, int> RowsOf(const std::map<int, int>& rows)
{
    return rows.empty() ? std::pair{0, -1} : std::pair{rows.begin()->first, rows.rbegin()->first};
}

// The town's styled lines in the day skin, each drawn by its painter: the zigzag swings either
// side of its course, the double line is two dashed lines with a gap between them, the railway
// is a line with a cross tick every 12 pixels from the town's view out and a band with white
// dashes closer in. Each picture goes into the build tree ("demo_styled_<class>.png").
TEST_F(DemoSkinTest, TheStyledLinesDrawAsTheirPaintersDrawThem)
{
    constexpr int kRow = 160;
    const auto draw = [this](int32_t style, int32_t level, const char* picture) {
        town::Scene scene;
        town::Feature line;
        line.style = style;
        line.points = {{0, kRow}, {town::kWidth, kRow}};
        scene.stages[town::kLines].push_back(line);
        const std::string folder = Host(std::string("styled-") + picture);
        std::filesystem::create_directories(folder);
        DrawnLine drawn;
        std::vector<uint16_t> frame;
        {
            town::TownMapView map(scene, folder, false);
            EXPECT_TRUE(map.IsOpen()) << map.Failure();
            if (!map.IsOpen())
                return drawn;
            town::TownDrawing drawing(map);
            EXPECT_TRUE(drawing.IsReady());
            EXPECT_TRUE(HandOverSkin(skin_, drawing.Facade()));
            EXPECT_TRUE(drawing.Show(0));
            drawing.Adapter().SelectZoomLevel(level);
            drawing.Adapter().DrawFrame(1, 1, 0, 0, 0);
            EXPECT_EQ(drawing.Symbols().GetLevel(), level);
            const uint16_t* pixels = drawing.Canvas().GetPixels();
            frame.assign(pixels, pixels + town::kWidth * town::kHeight);
        }
        cvnHost::SetDeviceRoot(root_);
        QImage(reinterpret_cast<const uchar*>(frame.data()), town::kWidth, town::kHeight, town::kWidth * 2,
               QImage::Format_RGB16)
            .save(QString::fromLatin1(DEMO_PICTURE_DIR "/demo_styled_%1.png").arg(QLatin1String(picture)));
        const uint16_t background = MapSymbolSet::GetMapColor(262);
        for (int y = 0; y < town::kHeight; ++y) {
            for (int x = 60; x < 180; ++x) {
                const uint16_t pixel = frame[static_cast<size_t>(y * town::kWidth + x)];
                drawn.inked[y] += pixel != background ? 1 : 0;
                drawn.white[y] += pixel == 0xFFFF ? 1 : 0;
            }
        }
        std::erase_if(drawn.inked, [](const auto& row) { return row.second == 0; });
        std::erase_if(drawn.white, [](const auto& row) { return row.second == 0; });
        drawn.columns = 120;
        return drawn;
    };
    const int32_t far = cvnDemoRoot::kRailTicksFromLevel;
    {
        SCOPED_TRACE("zigzag");
        const DrawnLine zigzag = draw(town::kZigzagLine, far, "zigzag");
        const auto [top, bottom] = RowsOf(zigzag.inked);
        EXPECT_GE(bottom - top, 4) << "a straight line: rows " << top << " to " << bottom;
        // Its strokes cross the middle row only now and then.
        const int middle = (top + bottom) / 2;
        EXPECT_LT(zigzag.inked.count(middle) != 0 ? zigzag.inked.at(middle) : 0, zigzag.columns / 2);
    }
    {
        SCOPED_TRACE("double line");
        const DrawnLine twin = draw(town::kDoubleLine, far, "double");
        const auto [top, bottom] = RowsOf(twin.inked);
        EXPECT_GE(bottom - top, cvnDemoRoot::kDoubleLineWidth) << "rows " << top << " to " << bottom;
        const int middle = (top + bottom) / 2;
        EXPECT_EQ(twin.inked.count(middle), 0u) << "no gap between the two lines";
        for (const int edge : {top, bottom}) {
            const int ink = twin.inked.at(edge);
            EXPECT_GT(ink, twin.columns / 4) << "row " << edge;
            EXPECT_LT(ink, twin.columns * 3 / 4) << "row " << edge << " not dashed";
        }
    }
    {
        SCOPED_TRACE("thin railway");
        const DrawnLine rail = draw(town::kRailLine, far, "railway_thin");
        const auto [top, bottom] = RowsOf(rail.inked);
        EXPECT_GE(bottom - top, 3) << "no ticks: rows " << top << " to " << bottom;
        const int middle = (top + bottom) / 2;
        EXPECT_GT(rail.inked.count(middle) != 0 ? rail.inked.at(middle) : 0, rail.columns * 9 / 10) << "the line";
        // A tick every 12 pixels across the line: each outer row holds about one in twelve.
        for (const int edge : {top, bottom}) {
            const int ink = rail.inked.at(edge);
            EXPECT_GE(ink, rail.columns / 24) << "row " << edge;
            EXPECT_LE(ink, rail.columns / 4) << "row " << edge;
        }
        EXPECT_TRUE(rail.white.empty()) << "dashes on a thin railway";
    }
    {
        SCOPED_TRACE("wide railway");
        const DrawnLine rail = draw(town::kRailLine, far - 1, "railway_wide");
        int white = 0;
        for (const auto& row : rail.white)
            white += row.second;
        EXPECT_GT(white, rail.columns / 4) << "no white dashes";
    }
}

// The town drawn as the product draws a map, in the skin the resource manager loaded: each
// kind of feature shows in its colour on the skin's background. The frame is written into the
// build tree as "demo_skin.png", to be looked at.
TEST_F(DemoSkinTest, TheTownDrawnInTheDaySkinShowsEachKindOfFeature)
{
    const auto areaColour = [this](int32_t style) {
        const auto* area = dynamic_cast<const cvnSkin::AreaStyle*>(StyleOf(town::kAreas, style));
        return area != nullptr ? area->colour : 0u;
    };
    const auto* building = dynamic_cast<const cvnSkin::AreaStyle8*>(StyleOf(town::kAreas, town::kLayeredArea));
    ASSERT_NE(building, nullptr);
    const auto* buildingFill = dynamic_cast<const cvnSkin::AreaStyle*>(building->p1);
    ASSERT_NE(buildingFill, nullptr);
    const auto coreColour = [this](int32_t style) {
        const auto* road = dynamic_cast<const cvnSkin::LineStyle13*>(StyleOf(town::kRoads, style));
        const auto* core = road != nullptr ? dynamic_cast<const cvnSkin::LineStyle*>(road->p3) : nullptr;
        return core != nullptr ? core->colour : 0u;
    };
    const auto* route = dynamic_cast<const cvnSkin::LineStyle*>(StyleOf(town::kRoute, 0));
    ASSERT_NE(route, nullptr);

    std::vector<uint16_t> frame;
    uint16_t background = 0;
    {
        const std::string folder = Host("town");
        std::filesystem::create_directories(folder);
        town::TownMapView map(town::MakeScene(cvnDemoRoot::kTownSeed), folder, false);
        ASSERT_TRUE(map.IsOpen()) << map.Failure();
        town::TownDrawing drawing(map);
        ASSERT_TRUE(drawing.IsReady());
        ASSERT_TRUE(HandOverSkin(skin_, drawing.Facade()));
        background = MapSymbolSet::GetMapColor(262);
        ASSERT_TRUE(drawing.Show(0));
        drawing.Adapter().DrawFrame(1, 1, 0, 0, 0);
        const uint16_t* pixels = drawing.Canvas().GetPixels();
        frame.assign(pixels, pixels + town::kWidth * town::kHeight);
        // The frame's raster step made the raster region index in the engine's memory: the
        // engine's end takes it along, so a later start-up in this process finds none.
    }
    // The town's view made the set's folder the device root.
    cvnHost::SetDeviceRoot(root_);
    QImage(reinterpret_cast<const uchar*>(frame.data()), town::kWidth, town::kHeight, town::kWidth * 2,
           QImage::Format_RGB16)
        .save(QStringLiteral(DEMO_PICTURE_DIR "/demo_skin.png"));

    std::map<uint16_t, int32_t> counts;
    for (uint16_t pixel : frame)
        ++counts[pixel];
    const struct {
        const char* what;
        uint32_t colour;
    } cases[] = {
        {"background", background},
        {"water", areaColour(town::kSea)},
        {"park", areaColour(town::kPatternArea)},
        {"building", buildingFill->colour},
        {"major road", coreColour(town::kCasedRoad)},
        {"secondary road", coreColour(town::kWideRoad)},
        {"minor road", coreColour(town::kDashedRoad)},
        {"route", route->colour},
    };
    std::set<uint32_t> distinct;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(distinct.insert(c.colour).second) << "a colour of its own";
        const auto found = counts.find(static_cast<uint16_t>(c.colour));
        EXPECT_GT(found != counts.end() ? found->second : 0, 200) << std::hex << c.colour;
    }
}

// The program's start-up over the demo device with positioning entered in the component table as
// the program enters it, and no receiver connected: positioning starts from the saved position.
class DemoStartup : public DemoDeviceTest {
protected:
    // The system's start-up run to its end.
    static void RunStartUp(SystemManager& system)
    {
        QSignalSpy complete(&system, &SystemManager::InitializationComplete);
        ASSERT_TRUE(system.StartInitialization(QCoreApplication::instance()));
        ASSERT_TRUE(complete.wait(30000));
        int state = -1;
        ASSERT_TRUE(system.CompleteInitialization(state));
    }
};

// The records of one bus item, the last one kept.
template <typename Record>
struct LastRecordReader : cvnBCComponent {
    static int OnData(cvnBCComponent* self, cvnBCComponent*, uint32_t, cvnData* item)
    {
        auto* reader = static_cast<LastRecordReader*>(self);
        const std::lock_guard<std::mutex> hold(reader->lock);
        reader->record = static_cast<cvnCDataItem<Record>*>(item)->Record();
        ++reader->deliveries;
        return 0;
    }
    cvnDataCallback GetCallback(uint32_t) override { return &LastRecordReader::OnData; }
    std::mutex lock;
    Record record;
    int deliveries = 0;
};
// The positions positioning publishes.
using PvtReader = LastRecordReader<cvnPVTData_t>;

TEST_F(DemoStartup, PositioningPublishesTheSavedLastPositionAtTheTownsCentre)
{
    // The demo's drive log would soon move the position: this start-up plays none.
    std::string error;
    ASSERT_TRUE(cvnDemoRoot::WriteDemoSettings(root_, error, false)) << error;
    ASSERT_EQ(cvnCLDP_COM::RegisterInManager(kProgramIni), 0);
    auto system = std::make_unique<SystemManager>();
    ASSERT_NO_FATAL_FAILURE(RunStartUp(*system));
    ASSERT_TRUE(IsOpen(cvnDemoRoot::kTownMapPath));

    // A consumer subscribing now gets the position the component holds at once.
    PvtReader reader;
    cvnBCComponent* positioning = cvnCManager::GetComponent(cvnBCLDP::kPvt);
    ASSERT_NE(positioning, nullptr);
    ASSERT_EQ(reader.Subscribe(positioning, cvnBCLDP::kPvt, CVN_DEFAULT_PRIORITY), 0);
    {
        const std::lock_guard<std::mutex> hold(reader.lock);
        ASSERT_GE(reader.deliveries, 1);
        EXPECT_NEAR(reader.record.position.latitude, kTownCentreLatitude, kSettingsDegrees);
        EXPECT_NEAR(reader.record.position.longitude, kTownCentreLongitude, kSettingsDegrees);
        EXPECT_EQ(reader.record.source, cvnPVTData_t::kSourceRestored);
        EXPECT_EQ(reader.record.fixType, cvnPVTData_t::kNoFix) << "no receiver, no fix";
    }
    reader.Unsubscribe(positioning, cvnBCLDP::kPvt);
    system.reset();
}

// The demo's start-up plays its drive log: replayed fixes at the log's positions, inside the town.
TEST_F(DemoStartup, TheStartUpPlaysTheDriveLogAcrossTheTown)
{
    std::vector<std::pair<double, double>> logged;
    {
        std::istringstream lines(cvnDemoRoot::DemoDriveNmea());
        std::string line;
        while (std::getline(lines, line)) {
            if (line.rfind("$GPGGA,", 0) != 0)
                continue;
            std::vector<std::string> fields;
            std::istringstream parts(line);
            for (std::string field; std::getline(parts, field, ',');)
                fields.push_back(field);
            ASSERT_GE(fields.size(), 6u) << line;
            const double latitude = std::stod(fields[2].substr(0, 2)) + std::stod(fields[2].substr(2)) / 60;
            const double longitude = std::stod(fields[4].substr(0, 3)) + std::stod(fields[4].substr(3)) / 60;
            logged.emplace_back(latitude, longitude);
        }
    }
    ASSERT_GT(logged.size(), 100u) << "minutes of driving";
    const auto [south, north] = std::minmax_element(logged.begin(), logged.end());
    EXPECT_LT(north->first - south->first, town::kHeight * town::kUnitsPerPixel * town::kDegreesPerUnit * 1.1);

    ASSERT_EQ(cvnCLDP_COM::RegisterInManager(kProgramIni), 0);
    auto system = std::make_unique<SystemManager>();
    ASSERT_NO_FATAL_FAILURE(RunStartUp(*system));

    PvtReader reader;
    cvnBCComponent* positioning = cvnCManager::GetComponent(cvnBCLDP::kPvt);
    ASSERT_NE(positioning, nullptr);
    ASSERT_EQ(reader.Subscribe(positioning, cvnBCLDP::kPvt, CVN_DEFAULT_PRIORITY), 0);
    // Paced at an epoch a second: the first replayed fixes come within seconds.
    cvnPVTData_t replayed;
    for (int wait = 0; wait < 300 && replayed.source != cvnPVTData_t::kSourceReplay; ++wait) {
        QTest::qWait(50);
        const std::lock_guard<std::mutex> hold(reader.lock);
        replayed = reader.record;
    }
    reader.Unsubscribe(positioning, cvnBCLDP::kPvt);
    system.reset();
    ASSERT_EQ(replayed.source, cvnPVTData_t::kSourceReplay);
    EXPECT_NE(replayed.fixType, cvnPVTData_t::kNoFix);
    const bool onTheDrive = std::any_of(logged.begin(), logged.end(), [&](const auto& at) {
        return std::abs(at.first - replayed.position.latitude) < 1e-5 &&
               std::abs(at.second - replayed.position.longitude) < 1e-5;
    });
    EXPECT_TRUE(onTheDrive) << replayed.position.latitude << ", " << replayed.position.longitude;
}

// The satellite field over the replayed drive: the receiver is on in the demo's settings and its
// fixes arrive, so the field reads the fix, never "GPS Off", for a provider made at start-up as
// for one made later (the dashboard's pages open long after start-up).
TEST_F(DemoStartup, TheSatelliteFieldReadsTheReplayedFixesNotGpsOff)
{
    constexpr int kSatelliteStatus = 38;
    ASSERT_EQ(cvnCLDP_COM::RegisterInManager(kProgramIni), 0);
    auto system = std::make_unique<SystemManager>();
    ASSERT_NO_FATAL_FAILURE(RunStartUp(*system));
    CNavFieldsProvider* fields = CNavFieldsProvider::Instance();
    ASSERT_NE(fields, nullptr);
    QString text = fields->ComputeField(kSatelliteStatus).text;
    for (int wait = 0; wait < 300 && (text.isEmpty() || text == QStringLiteral("GPS Off")); ++wait) {
        QTest::qWait(50);
        text = fields->ComputeField(kSatelliteStatus).text;
    }
    EXPECT_NE(text, QStringLiteral("GPS Off"));
    EXPECT_FALSE(text.isEmpty());
    fields->Release();
    system.reset();
}

// The guidance records the point-to-point component publishes.
using GuidanceReader = LastRecordReader<cvnOffRoadGuidanceData_t>;

// A go-to over the replayed drive: the off-road guidance follows the fixes with the distance and
// bearing to the point, as the go-to's route object starts it.
TEST_F(DemoStartup, AGoToIsGuidedOverTheReplayedFixes)
{
    ASSERT_EQ(cvnCLDP_COM::RegisterInManager(kProgramIni), 0);
    ASSERT_EQ(cvnP2PComponent::RegisterInManager(), 0);
    auto system = std::make_unique<SystemManager>();
    ASSERT_NO_FATAL_FAILURE(RunStartUp(*system));
    cvnBCComponent* p2p = cvnCManager::GetComponent(cvnP2PComponent::kGuidance);
    ASSERT_NE(p2p, nullptr);
    GuidanceReader reader;
    ASSERT_EQ(reader.Subscribe(p2p, cvnP2PComponent::kGuidance, CVN_DEFAULT_PRIORITY), 0);

    cvnCDataItem<cvnP2PGoToParams_t> command(cvnP2PComponent::kCmdStartGoTo, true);
    command.Record().originLatitude = kTownCentreLatitude;
    command.Record().originLongitude = kTownCentreLongitude;
    command.Record().destinationLatitude = kTownCentreLatitude + 0.0036;
    command.Record().destinationLongitude = kTownCentreLongitude + 0.0029;
    ASSERT_EQ(cvnCManager::SendDataTo(cvnP2PComponent::kCmdStartGoTo, &command), 0);
    cvnOffRoadGuidanceData_t last;
    for (int wait = 0; wait < 300; ++wait) {
        QTest::qWait(50);
        const std::lock_guard<std::mutex> hold(reader.lock);
        last = reader.record;
        if (reader.deliveries >= 2 && last.valid != 0 && last.distanceToTarget > 0)
            break;
    }
    reader.Unsubscribe(p2p, cvnP2PComponent::kGuidance);
    system.reset();
    EXPECT_NE(last.valid, 0);
    EXPECT_GT(last.distanceToTarget, 0u);
    EXPECT_LT(last.distanceToTarget, 5000u) << "within the town";
}

// The program's routing service over the demo's maps: the open town has a road network, so a
// road route from the town's centre to the "Lookout" waypoint (0.0036 degrees north, 0.0029
// east of it) is calculated rather than refused for want of routing data, with both ends
// matched to the town's streets, and comes out complete in metres.
TEST_F(DemoStartup, TheRoutingServiceCalculatesOverTheTownsRoadNetwork)
{
    // The program's main registers the routing engine's parameter readers (search area,
    // profiles) as the maps open.
    InstallRoutingReadersHook(&RegisterRoutingConfigReaders);
    struct Unregister {
        ~Unregister()
        {
            InstallRoutingReadersHook(nullptr);
            CRoutingConfig::ClearConnections();
        }
    } unregister;
    std::string error;
    ASSERT_TRUE(cvnDemoRoot::WriteDemoSettings(root_, error, false)) << error;
    ASSERT_EQ(cvnCLDP_COM::RegisterInManager(kProgramIni), 0);
    auto system = std::make_unique<SystemManager>();
    ASSERT_NO_FATAL_FAILURE(RunStartUp(*system));
    ASSERT_TRUE(IsOpen(cvnDemoRoot::kTownMapPath));
    ASSERT_NE(CMapDbSet::GetInstance(), nullptr);
    EXPECT_NE(CMapDbSet::GetInstance()->GetRoadNetwork(), nullptr) << "the town's routing data";
    ASSERT_NE(CRoutingConfig::GetCurrent(), nullptr);
    EXPECT_TRUE(CRoutingConfig::GetCurrent()->valid) << "every routing-parameter reader took the town";

    RouteCalculation::CalculatorRoutingService service(RouteCalculation::MakeHandleManagerMapSource());
    ASSERT_TRUE(service.HasRoutingData());
    RouteCalculation::Request request;
    request.handle = service.NewHandle();
    request.startLatitude = static_cast<int32_t>(std::lround(kTownCentreLatitude * 1e6));
    request.startLongitude = static_cast<int32_t>(std::lround(kTownCentreLongitude * 1e6));
    request.destinationLatitude = kTownCentreLatitude + 0.0036;
    request.destinationLongitude = kTownCentreLongitude + 0.0029;
    QObject context;
    std::vector<RouteCalculation::Outcome> outcomes;
    ASSERT_EQ(service.Send(request, &context, [&](const RouteCalculation::Outcome& o) { outcomes.push_back(o); }), 0);
    const auto final = [&] {
        return std::find_if(outcomes.begin(), outcomes.end(), [](const RouteCalculation::Outcome& o) {
            return !o.route.IsEmpty() || o.status != 2;
        });
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return final() != outcomes.end(); }, 30000)) << "no answer";
    EXPECT_NE(final()->handle, 0u);
    // Both ends lie on the town's streets.
    EXPECT_NE(final()->reason, 10) << "start not found";
    EXPECT_NE(final()->reason, 11) << "destination not found";
    // A complete route along the streets: longer than the straight line, not absurdly so, and
    // through more than one piece of street.
    EXPECT_EQ(final()->status, 2) << "reason " << final()->reason;
    const auto* data = dynamic_cast<const RouteCalculation::RouteData*>(final()->route.Get());
    ASSERT_NE(data, nullptr);
    constexpr double kMetresPerDegree = 6371000.0 * M_PI / 180.0;
    const double straight = std::hypot(0.0036 * kMetresPerDegree,
                                       0.0029 * kMetresPerDegree * std::cos(kTownCentreLatitude * M_PI / 180.0));
    EXPECT_GE(data->DistanceMetres(), straight);
    EXPECT_LE(data->DistanceMetres(), 3.0 * straight);
    const auto* paths = dynamic_cast<const RouteCalculation::PathLists*>(final()->paths.Get());
    ASSERT_NE(paths, nullptr);
    EXPECT_GT(paths->Calculated().GetSegmentCount(), 1u);
    EXPECT_DOUBLE_EQ(paths->Length(), data->DistanceMetres());

    // The maneuver generator on the roads met along the route as the map's readers hand them
    // out, every flag bit set: read from their arcs' route bytes they are plain streets named as
    // the map names them, no ramps, roundabouts or freeways, and each walk finds the junction
    // ahead (or, along a street that leads round to where it began, the loop back).
    {
        CMapHandle* handle = nullptr;
        ASSERT_EQ(cvnZephraManager::ObtainDbHandle(handle), 0);
        struct Release {
            CMapHandle* handle;
            ~Release() { cvnZephraManager::ReleaseDbHandle(handle); }
        } release{handle};
        CDefaultSession* session = CMapSetSessions::GetDefaultSession(reinterpret_cast<CMapListNode*>(handle));
        ASSERT_NE(session, nullptr);
        CRoadNetwork* network = session->GetRoadNetwork();
        ASSERT_NE(network, nullptr);
        cvnManeuverGenerator generator(session, nullptr);
        ASSERT_TRUE(generator.IsValid());
        int met = 0;
        for (uint32_t i = 0; i < paths->Calculated().GetSegmentCount(); ++i) {
            std::vector<CRoadSegment> raw;
            ASSERT_TRUE(network->BeginConnectedQuery(*paths->Calculated().GetSegment(i), 1));
            for (CRoadSegment s; network->NextConnected(s);)
                raw.push_back(s);
            for (const CRoadSegment& s : raw) {
                SCOPED_TRACE(s.featureId.recordNumber);
                EXPECT_EQ(s.endWordB & 0xE000u, 0xE000u) << "the reader's flag bits are no longer all set";
                GeoPoint start{};
                CRoutingConfig::GetCurrent()->MapToGeoPoint(
                    GeoMapPoint{CRoadSegment::Coordinate(s.endAx), CRoadSegment::Coordinate(s.endAy)}, start);
                cvnMMResult_t match;
                match.state = cvnMMResult_t::kMatched;
                match.segment = s;
                match.matchedLongitude = static_cast<int32_t>(std::lround(start.x * 1e6));
                match.matchedLatitude = static_cast<int32_t>(std::lround(start.y * 1e6));
                match.distanceToEnd = 10;
                generator.ForgetPosition();
                ASSERT_EQ(generator.ProcessMatch(&match), 0);
                cvnManeuverList road(80);
                ASSERT_EQ(generator.GetManeuverList(road), 0);
                CSegmentNameRecord own;
                ASSERT_EQ(session->GetSegmentNameRecord(s, own, 0), 1);
                EXPECT_EQ(std::u16string(road.Text(0)), QString::fromUtf8(own.text).toStdU16String())
                    << "a ramp or a roundabout";
                EXPECT_EQ(generator.IsOnFreeway(), 0);
                cvnManeuver ahead(80);
                ASSERT_EQ(generator.GetCurrentManeuver(ahead), 0);
                EXPECT_TRUE(ahead.kind == cvnManeuver::kOrdinary || ahead.kind == cvnManeuver::kLoopBack) << ahead.kind;
                EXPECT_TRUE(ahead.segment.IsFilled()) << "no junction ahead";
                ++met;
            }
        }
        EXPECT_GT(met, 3);

        // Every street's name reads as stored, letters beyond ASCII included: the names are
        // decoded in their layer's code page.
        CSegmentList all;
        ISegmentList* holder = &all;
        ASSERT_EQ(network->CollectSegmentsInBox(CMapBox{-1000000, -1000000, 1000000, 1000000}, 0,
                                                CRoadNetwork::kDetailedOnly, 0, &holder),
                  CRoadNetwork::kCollected);
        const CMapDbClient client(session);
        int beyondAscii = 0;
        for (uint32_t i = 0; i < ISegmentList::GetCount(&holder); ++i) {
            const CRoadSegment& s = *ISegmentList::GetAt(&holder, i);
            CSegmentNameRecord own;
            ASSERT_EQ(session->GetSegmentNameRecord(s, own, 0), 1);
            if (own.text[0] == '\0')
                continue;
            const QString stored = QString::fromUtf8(own.text);
            char16_t read[kEngNameRoom] = {};
            ASSERT_EQ(cvnGetRoadName(s, read, kEngNameRoom, client), 0);
            EXPECT_EQ(QString::fromStdU16String(read), stored);
            beyondAscii += stored.toLatin1() != QByteArray(own.text) ? 1 : 0;
        }
        EXPECT_GT(beyondAscii, 0) << "no street with letters beyond ASCII";
    }
    system.reset();
}

// The town as the map view shows it after the program's start-up: the renderer over the open
// maps in the day skin, on the position at the town's centre, north up and turned by a course
// of 30 degrees. Both are written into the build tree ("demo_map.png", "demo_map_turned.png")
// and compared with the stored pictures; fonts may round a few pixels of the labels otherwise.
TEST_F(DemoStartup, TheMapViewShowsTheTownNorthUpAndTurned)
{
    // The drive log's fixes would move the map off the position the test gives it on a slow
    // machine, between the position's delivery and the picture: this start-up plays none.
    std::string error;
    ASSERT_TRUE(cvnDemoRoot::WriteDemoSettings(root_, error, false)) << error;
    MapRendererResources renderer;
    InstallMapRenderer(&renderer);
    struct Uninstall {
        ~Uninstall() { InstallMapRenderer(nullptr); }
    } uninstall;
    ASSERT_EQ(cvnCLDP_COM::RegisterInManager(kProgramIni), 0);
    // The program's instance, which the map view asks for its skin.
    SystemManager* system = SystemManager::Instance();
    ASSERT_NO_FATAL_FAILURE(RunStartUp(*system));
    ASSERT_TRUE(IsOpen(cvnDemoRoot::kTownMapPath));
    // The day skin, as the demo's day mode setting loads it when it arrives (the demo device has
    // no colour table beside it, which the answer counts too).
    system->GetResourceManager()->LoadMapSkinForMode(true);

    CvnMapViewProvider* provider = system->GetTescaManager()->GetMapViewProvider();
    ASSERT_NE(provider, nullptr);
    ASSERT_NE(provider->MapDraw(), nullptr) << "a renderer over the open maps";
    QCoreApplication::processEvents();
    const auto deliver = [provider](uint32_t id, const auto& record) {
        using Record = std::decay_t<decltype(record)>;
        auto* item = dynamic_cast<cvnCDataItem<Record>*>(provider->FindData(id, 0));
        ASSERT_NE(item, nullptr) << std::hex << id;
        ASSERT_EQ(item->Lock(), 0);
        item->SetRecord(record);
        item->Unlock();
        provider->OnDataArrived(static_cast<int>(id), 0);
    };
    const auto position = [&](float course) {
        cvnPVTData_t pvt;
        pvt.position.latitude = kTownCentreLatitude;
        pvt.position.longitude = kTownCentreLongitude;
        pvt.course = course;
        pvt.fixType = 0;
        deliver(0x02000003u, pvt);   // the position item
    };

    CvnMapControl control;
    control.resize(240, 320);
    control.SetMapViewInterface(provider);
    control.show();
    const auto look = [&](const char* name) {
        QCoreApplication::processEvents();
        QImage shown = control.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // A frame past its time budget (a slow machine) ends with the map half drawn, and the
        // next paint draws on: the picture is the finished frame's.
        for (int paint = 0; paint < 100 && provider->MapDraw()->IsDrawComplete() == 0; ++paint)
            shown = control.grab().toImage().convertToFormat(QImage::Format_RGB32);
        shown.save(QStringLiteral(DEMO_PICTURE_DIR "/") + QLatin1String(name));
        const QImage stored = QImage(QStringLiteral(DEMO_REFERENCE_DIR "/") + QLatin1String(name))
                                  .convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(stored.size(), shown.size()) << name << " is stored in the test data";
        int differing = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                differing += shown.pixel(x, y) != stored.pixel(x, y) ? 1 : 0;
        EXPECT_LT(differing, shown.width() * shown.height() / 200) << name;
        // The map itself, not its background alone.
        std::set<QRgb> colours;
        for (int y = 0; y < shown.height(); y += 4)
            for (int x = 0; x < shown.width(); x += 4)
                colours.insert(shown.pixel(x, y));
        EXPECT_GT(colours.size(), 4u) << name;
    };

    deliver(SettingsSchema::CurrentSettingId(SettingsSchema::Key::MAP_ORIENTATION), cvnCSettingValue(1));
    position(30.0f);
    ASSERT_NO_FATAL_FAILURE(look("demo_map.png"));
    // The map screens show the scale label beside the map: the saved level in the default units.
    EXPECT_EQ(provider->GetScaleText(), QStringLiteral("1.2 km"));
    deliver(SettingsSchema::CurrentSettingId(SettingsSchema::Key::MAP_ORIENTATION), cvnCSettingValue(0));
    position(30.0f);
    ASSERT_NO_FATAL_FAILURE(look("demo_map_turned.png"));
    control.SetMapViewInterface(nullptr);
}

// A colour of the demo's skins as the 16-bit frame gives it back.
bool FrameColoured(QRgb pixel, QRgb colour)
{
    return std::abs(qRed(pixel) - qRed(colour)) <= 8 && std::abs(qGreen(pixel) - qGreen(colour)) <= 8 &&
           std::abs(qBlue(pixel) - qBlue(colour)) <= 8;
}

struct LineCoverage {
    int samples = 0;
    int drawn = 0;
};

// Points every 2 pixels along a line on the screen, and those with a pixel of the colour within
// 2 pixels that the earlier frame did not have there. Points near `hidden` (under the position
// arrow) and at the frame's edge are not sampled.
LineCoverage CoverageAlong(const QImage& shown, const QImage& before, const std::vector<EnginePoint>& line,
                           EnginePoint hidden, QRgb colour)
{
    LineCoverage c;
    for (size_t i = 1; i < line.size(); ++i) {
        const double length = std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
        for (double t = 0; t <= length; t += 2.0) {
            const double f = length > 0 ? t / length : 0.0;
            const int x = static_cast<int>(std::lround(line[i - 1].x + f * (line[i].x - line[i - 1].x)));
            const int y = static_cast<int>(std::lround(line[i - 1].y + f * (line[i].y - line[i - 1].y)));
            if (std::hypot(x - hidden.x, y - hidden.y) < 26 || x < 2 || y < 2 || x >= shown.width() - 2 ||
                y >= shown.height() - 2)
                continue;
            ++c.samples;
            bool found = false;
            for (int dy = -2; dy <= 2 && !found; ++dy)
                for (int dx = -2; dx <= 2 && !found; ++dx)
                    found = FrameColoured(shown.pixel(x + dx, y + dy), colour) &&
                            !FrameColoured(before.pixel(x + dx, y + dy), colour);
            c.drawn += found ? 1 : 0;
        }
    }
    return c;
}

// The skins' active route and track colours (0x10B0C8, 0xC82080) through the 16-bit frame.
constexpr QRgb kFrameRouteColour = qRgb(0x10, 0xB2, 0xCE);
constexpr QRgb kFrameTrackColour = qRgb(0xCE, 0x20, 0x84);

// "Go" to the "Lookout" waypoint as its page asks the route manager to: a road route over the
// town's streets, longer than the straight line and not absurdly so, whose turn list ends at
// the waypoint; the map screen before and after the start is written into the build tree as
// "demo_route_before.png" and "demo_route.png".
TEST_F(DemoStartup, GoToAWaypointCalculatesARoadRouteThatTheMapDraws)
{
    MapRendererResources renderer;
    InstallMapRenderer(&renderer);
    InstallRoutingReadersHook(&RegisterRoutingConfigReaders);
    struct Uninstall {
        ~Uninstall()
        {
            RouteCalculation::InstallRoutingService(nullptr);
            RouteObjects::SetCurrentPositionSource(nullptr);
            InstallRoutingReadersHook(nullptr);
            CRoutingConfig::ClearConnections();
            InstallMapRenderer(nullptr);
        }
    } uninstall;
    std::string error;
    ASSERT_TRUE(cvnDemoRoot::WriteDemoSettings(root_, error, false)) << error;
    ASSERT_EQ(cvnCLDP_COM::RegisterInManager(kProgramIni), 0);
    SystemManager* system = SystemManager::Instance();
    ASSERT_NO_FATAL_FAILURE(RunStartUp(*system));
    ASSERT_TRUE(IsOpen(cvnDemoRoot::kTownMapPath));
    system->GetResourceManager()->LoadMapSkinForMode(true);
    CvnMapViewProvider* provider = system->GetTescaManager()->GetMapViewProvider();
    ASSERT_NE(provider, nullptr);
    ASSERT_NE(provider->MapDraw(), nullptr);

    // The position at the town's centre, north up.
    auto* orientation = dynamic_cast<cvnCDataItem<cvnCSettingValue>*>(
        provider->FindData(SettingsSchema::CurrentSettingId(SettingsSchema::Key::MAP_ORIENTATION), 0));
    ASSERT_NE(orientation, nullptr);
    ASSERT_EQ(orientation->Lock(), 0);
    orientation->SetRecord(cvnCSettingValue(1));
    orientation->Unlock();
    provider->OnDataArrived(static_cast<int>(SettingsSchema::CurrentSettingId(SettingsSchema::Key::MAP_ORIENTATION)), 0);
    auto* position = dynamic_cast<cvnCDataItem<cvnPVTData_t>*>(provider->FindData(0x02000003u, 0));
    ASSERT_NE(position, nullptr);
    cvnPVTData_t pvt;
    pvt.position.latitude = kTownCentreLatitude;
    pvt.position.longitude = kTownCentreLongitude;
    pvt.fixType = 0;
    ASSERT_EQ(position->Lock(), 0);
    position->SetRecord(pvt);
    position->Unlock();
    provider->OnDataArrived(0x02000003, 0);

    // Closer than the start's level, so that the route's line runs past the position arrow.
    provider->MapDraw()->SetZoomLevel(8);
    CvnMapControl control;
    control.resize(240, 320);
    control.SetMapViewInterface(provider);
    control.show();
    const auto look = [&](const char* name) {
        QCoreApplication::processEvents();
        QImage shown = control.grab().toImage().convertToFormat(QImage::Format_RGB32);
        shown.save(QStringLiteral(DEMO_PICTURE_DIR "/") + QLatin1String(name));
        return shown;
    };
    const QImage before = look("demo_route_before.png");

    RouteCalculation::CalculatorRoutingService service(RouteCalculation::MakeHandleManagerMapSource());
    RouteCalculation::InstallRoutingService(&service);
    RouteObjects::SetCurrentPositionSource([] {
        return RouteManager::RoutePosition{kTownCentreLongitude, kTownCentreLatitude, 0.0};
    });
    cvnCRouteCalculationManager calc;
    QSignalSpy calculated(&calc, &cvnCRouteCalculationManager::ActiveRouteCalculated);
    calc.OnRoutingMethodChanged(3);
    {
        const uint32_t method = SettingsSchema::CurrentSettingId(SettingsSchema::Key::ROUTING_METHOD);
        auto* item = dynamic_cast<cvnCDataItem<cvnCSettingValue>*>(provider->FindData(method, 0));
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(item->Lock(), 0);
        item->SetRecord(cvnCSettingValue(3));
        item->Unlock();
        provider->OnDataArrived(static_cast<int>(method), 0);
    }
    RouteManager::IGotoRoute* go = RouteObjects::CreateGotoRoute();
    ASSERT_NE(go, nullptr);
    const RouteManager::IRoutePtr route(go);
    PointInfo lookout;
    lookout.latitude = kTownCentreLatitude + 0.0036;
    lookout.longitude = kTownCentreLongitude + 0.0029;
    lookout.name = QStringLiteral("Lookout");
    ASSERT_TRUE(go->SetDestination(lookout));
    ASSERT_EQ(calc.OnRunActiveTrip(route), cvnCRouteCalculationManager::kSent);
    ASSERT_TRUE(QTest::qWaitFor([&] { return calculated.count() > 0; }, 30000)) << "no route";
    ASSERT_TRUE(calculated.last().at(0).toBool()) << "no complete route";
    // The route's lines take their styles by the names of the user-data symbols, as the
    // program's user-data manager reads them.
    UserDataObjects::UgdsManagerServices services;
    services.appDirectory = [] { return QStringLiteral("\\HDD"); };
    services.sdCardPresent = [] { return false; };
    UserDataObjects::UgdsManager manager(services);
    ASSERT_TRUE(manager.Init(nullptr)) << manager.GetLastError();
    UserDataObjects::UgdsUserDataStoreLink store(manager);
    SetUserDataStoreLink(&store);
    struct Unlink {
        ~Unlink() { SetUserDataStoreLink(nullptr); }
    } unlink;
    // The map flow shows the started route as the route manager's link draws it.
    MapRouteManagerLinks links;
    provider->SetActiveRoute(links.DrawingOf(route));

    // Longer than the straight line, not absurdly so; the turn list ends at the waypoint.
    const auto* lists = dynamic_cast<const RouteCalculation::PathLists*>(calc.ActivePathLists().Get());
    ASSERT_NE(lists, nullptr);
    constexpr double kMetresPerDegree = 6371000.0 * M_PI / 180.0;
    const double straight = std::hypot(0.0036 * kMetresPerDegree,
                                       0.0029 * kMetresPerDegree * std::cos(kTownCentreLatitude * M_PI / 180.0));
    EXPECT_GE(lists->Length(), straight * 0.9);
    EXPECT_LE(lists->Length(), 3.0 * straight);
    const auto* entries = dynamic_cast<const RouteCalculation::ManeuverList*>(calc.GetActiveManeuverList().Get());
    ASSERT_NE(entries, nullptr);
    ASSERT_FALSE(entries->Entries().empty());
    EXPECT_GT(entries->Entries().size(), 1u) << "no turn on the way through the town";
    EXPECT_EQ(entries->Entries().back().type, RouteCalculation::kManeuverArrival);
    EXPECT_EQ(entries->Entries().back().name, QStringLiteral("Lookout"));
    ASSERT_NE(calc.ActiveManeuverTable(), nullptr) << "the turn list's table";

    // The map screen with the route started: the route's line lies along its path in the active
    // route's colour of the demo's user-data skin, where nothing of that colour was before.
    provider->OnDataArrived(0x02000003, 0);
    const QImage shown = look("demo_route.png");
    ASSERT_EQ(shown.size(), before.size());
    MapDrawInterface* draw = provider->MapDraw();
    EnginePoint start;
    draw->GeoToScreen(&start, kTownCentreLongitude, kTownCentreLatitude);
    const RoadRoutePath& path = lists->Path();
    ASSERT_FALSE(path.segments.empty());
    int samples = 0;
    int onLine = 0;
    for (const RoadRoutePath::Segment& segment : path.segments) {
        std::vector<EnginePoint> screen;
        for (const RoadRoutePoint& p : segment.shape) {
            EnginePoint at;
            draw->GeoToScreen(&at, p.x * path.transform.scaleX + path.transform.offsetX,
                              -(p.y * path.transform.scaleY + path.transform.offsetY));
            screen.push_back(at);
        }
        const LineCoverage c = CoverageAlong(shown, before, screen, start, kFrameRouteColour);
        samples += c.samples;
        onLine += c.drawn;
    }
    EXPECT_GT(samples, 20) << "the route lies in the frame, beyond the arrow";
    EXPECT_GE(onLine * 10, samples * 9) << onLine << " of " << samples << " points of the path drawn";
    // The leg from the road to the waypoint ends at the waypoint.
    EnginePoint end;
    draw->GeoToScreen(&end, lookout.longitude, lookout.latitude);
    int nearEnd = 0;
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx)
            nearEnd += FrameColoured(shown.pixel(std::clamp(end.x + dx, 0, 239), std::clamp(end.y + dy, 0, 319)),
                                     kFrameRouteColour)
                           ? 1
                           : 0;
    EXPECT_GT(nearEnd, 0) << "at " << end.x << "," << end.y;
    control.SetMapViewInterface(nullptr);
}


// The active track as the map screen of the running program draws it: the map view made once
// the user-data store is open (as the program's start-up orders them), a walk recorded west of
// the position, and its line in the track colour of the demo's user-data skin along the walk,
// where nothing of that colour was before ("demo_track.png").
TEST_F(DemoStartup, TheMapDrawsTheActiveTracksLine)
{
    MapRendererResources renderer;
    InstallMapRenderer(&renderer);
    struct Uninstall {
        ~Uninstall() { InstallMapRenderer(nullptr); }
    } uninstall;
    std::string error;
    ASSERT_TRUE(cvnDemoRoot::WriteDemoSettings(root_, error, false)) << error;
    ASSERT_EQ(cvnCLDP_COM::RegisterInManager(kProgramIni), 0);
    SystemManager* system = SystemManager::Instance();
    ASSERT_NO_FATAL_FAILURE(RunStartUp(*system));
    ASSERT_TRUE(IsOpen(cvnDemoRoot::kTownMapPath));
    system->GetResourceManager()->LoadMapSkinForMode(true);
    UserDataObjects::UgdsManagerServices services;
    services.appDirectory = [] { return QStringLiteral("\\HDD"); };
    services.sdCardPresent = [] { return false; };
    UserDataObjects::UgdsManager manager(services);
    ASSERT_TRUE(manager.Init(nullptr)) << manager.GetLastError();
    UserDataObjects::UgdsUserDataStoreLink store(manager);
    SetUserDataStoreLink(&store);
    SetUserLayerStore(manager.Store());
    struct Unlink {
        ~Unlink()
        {
            SetUserLayerStore(nullptr);
            SetUserDataStoreLink(nullptr);
        }
    } unlink;
    ASSERT_EQ(manager.Store()->TRK_DeleteTrack(UgdsIds::kActiveTrack, nullptr), 1);

    CvnMapViewProvider provider(QRect(0, 0, 240, 320));
    ASSERT_NE(provider.MapDraw(), nullptr);
    provider.MapDraw()->SetZoomLevel(8);
    const auto deliver = [&provider](uint32_t id, const auto& record) {
        using Record = std::decay_t<decltype(record)>;
        auto* item = dynamic_cast<cvnCDataItem<Record>*>(provider.FindData(id, 0));
        ASSERT_NE(item, nullptr) << std::hex << id;
        ASSERT_EQ(item->Lock(), 0);
        item->SetRecord(record);
        item->Unlock();
        provider.OnDataArrived(static_cast<int>(id), 0);
    };
    deliver(SettingsSchema::CurrentSettingId(SettingsSchema::Key::MAP_ORIENTATION), cvnCSettingValue(1));
    cvnPVTData_t pvt;
    pvt.position.latitude = kTownCentreLatitude;
    pvt.position.longitude = kTownCentreLongitude;
    pvt.fixType = 0;
    deliver(0x02000003u, pvt);

    CvnMapControl control;
    control.resize(240, 320);
    control.SetMapViewInterface(&provider);
    control.show();
    const auto look = [&](const char* name) {
        QCoreApplication::processEvents();
        QImage shown = control.grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (name != nullptr)
            shown.save(QStringLiteral(DEMO_PICTURE_DIR "/") + QLatin1String(name));
        return shown;
    };
    const QImage before = look(nullptr);

    // 40 points, about 8 m apart, westwards from 90 m south-west of the position.
    std::vector<EnginePoint> walk;
    for (uint32_t i = 0; i < 40; ++i) {
        const double latitude = kTownCentreLatitude - 0.0008 + 0.00002 * i;
        const double longitude = kTownCentreLongitude - 0.0004 - 0.0001 * i;
        UgdsStorePoint_t at;
        UgdsApi::LatToStoreUnits(at, latitude);
        UgdsApi::LonToStoreUnits(at, longitude);
        ASSERT_EQ(manager.Store()->TRK_AddActivePoint(TrackPoint{at.lon, at.lat, 1000000000u + i, 0}), 1);
        EnginePoint screen;
        provider.MapDraw()->GeoToScreen(&screen, longitude, latitude);
        walk.push_back(screen);
    }
    provider.UpdateScreen();
    const QImage shown = look("demo_track.png");
    EnginePoint position;
    provider.MapDraw()->GeoToScreen(&position, kTownCentreLongitude, kTownCentreLatitude);
    const LineCoverage c = CoverageAlong(shown, before, walk, position, kFrameTrackColour);
    EXPECT_GT(c.samples, 20) << "the walk lies in the frame";
    EXPECT_GE(c.drawn * 10, c.samples * 9) << c.drawn << " of " << c.samples << " points of the walk drawn";
    control.SetMapViewInterface(nullptr);
}

}  // namespace
