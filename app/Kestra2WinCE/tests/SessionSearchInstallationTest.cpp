// The destination search's session views over the demo device's maps with the program's own
// start-up: there once the maps are open, out while a reload closes them, back over the list
// the reload opened, and gone at the end.
#include "CAddressLocator.h"
#include "CAddressSearcher.h"
#include "CPlaceSearcher.h"
#include "CRecordRangePlacer.h"
#include "CMapList.h"
#include "CMapSessions.h"
#include "CCrossStreetSearch.h"
#include "CPlaceSearchEngine.h"
#include "CSessionPlaceDBMaps.h"
#include "CAddressNameListDatabase.h"
#include "CDbCollation.h"
#include "CLetterList.h"
#include "CNameListSearch.h"
#include "DemoAddresses.h"
#include "DemoDeviceTest.h"
#include "DemoPlaces.h"
#include "DemoRoot.h"
#include "EngResultCodes.h"
#include "IPlaceDBMaps.h"
#include "MapManager.h"
#include "CategoryNameTable.h"
#include "PlaceSearchServices.h"
#include "PoiLevelEngine.h"
#include "SessionSearchInstallation.h"
#include "SettingsStoreFixture.h"
#include "SystemManager.h"
#include "TescaManager.h"
#include "TownMapSet.h"
#include "GeoTypes.h"
#include "cvnGeodesy.h"
#include "cvnSavedSettingsComponent.h"
#include "cvnZephraManager.h"
// After the map engine's headers: a member of theirs is named like Qt's keyword macro.
#include "AddressSearchStateManager.h"
#include "AddressSearchEngine.h"
#include "AddressSearchLink.h"
#include "AddressSearchFields.h"
#include "CAddressSelection.h"
#include "CSmartCitySearch.h"
#include "CStreetNumberSearch.h"
#include "CStreetSearch.h"
#include "cvnAddressPlaces.h"
#include "cvnCDestinationSelection.h"
#include "cvnFurtherRequests.h"
#include "cvnMapObjectPlaces.h"
#include "cvnNameListPlaces.h"
#include "cvnPlaceSection.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

namespace {

using ns_MapManager::MapManager;

CSessionPlaceDBMaps* Installed()
{
    return dynamic_cast<CSessionPlaceDBMaps*>(cvnGetDefaultPlaceDBMaps());
}

// Every map set of the open list through the installed views on this thread's handle: each
// has its session and its address index, and the town map its cross-street view.
void ExpectViewsOfEveryMapSet(int sets)
{
    CSessionPlaceDBMaps* views = Installed();
    ASSERT_NE(views, nullptr);
    CMapList* list = cvnZephraManager::GetDbEngine();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetCount(), sets);
    CMapHandle* handle = nullptr;
    ASSERT_EQ(cvnZephraManager::ObtainDbHandle(handle), 0);
    ASSERT_NE(handle, nullptr);
    EXPECT_NE(views->SessionOf(handle), nullptr);
    for (uint16_t s = 0; s < list->GetCount(); ++s) {
        SCOPED_TRACE(s);
        EXPECT_NE(views->AddressIndexSession(handle, list->GetAt(s)), nullptr);
    }
    // The town's streets cross over the network the handle lends.
    EXPECT_NE(views->CrossStreetMap(handle, list->GetAt(0)->GetMapAt(0)), nullptr);
    cvnDropSessionSearchHandle(handle);
    cvnZephraManager::ReleaseDbHandle(handle);
}

double Distance(const GeoPoint& a, const GeoPoint& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// In degrees, to the nearest segment of the line.
double DistanceToLine(const GeoPoint& p, const std::vector<GeoPoint>& line)
{
    double best = line.empty() ? 1e9 : Distance(p, line.front());
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const GeoPoint& a = line[i];
        const GeoPoint& b = line[i + 1];
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double length = dx * dx + dy * dy;
        const double t = length > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0, 1.0) : 0.0;
        best = std::min(best, Distance(p, GeoPoint{a.x + t * dx, a.y + t * dy}));
    }
    return best;
}

// The city of a zip row of the town's table: its rows are the cities in name order.
size_t CityOfZipRow(uint32_t row)
{
    std::vector<size_t> order;
    for (size_t c = 0; c < demo::TownCities().size(); ++c)
        order.push_back(c);
    std::sort(order.begin(), order.end(), [](size_t a, size_t b) {
        return demo::ToMapCodePage(demo::TownCities()[a].name) < demo::ToMapCodePage(demo::TownCities()[b].name);
    });
    return row >= 1 && row <= order.size() ? order[row - 1] : SIZE_MAX;
}

using SessionSearchStartup = DemoDeviceTest;

// The written streets as lines in degrees, with their names and cities in the map's code page.
struct StreetLine {
    std::string name, city;
    std::vector<GeoPoint> line;
};
std::vector<StreetLine> WrittenStreetLines()
{
    const town::Scene scene = town::MakeScene(cvnDemoRoot::kTownSeed);
    std::vector<StreetLine> streets;
    for (const demo::TownStreet& s : demo::TownStreetList(scene)) {
        StreetLine street{demo::ToMapCodePage(s.name), demo::ToMapCodePage(demo::TownCities()[s.city].name), {}};
        for (const town::Point& p : scene.stages[town::kRoads].at(s.road).points) {
            const cvnMapTesting::MapPoint m = town::ToMap(p);
            street.line.push_back(GeoPoint{town::kWest + m.x * town::kDegreesPerUnit,
                                           town::kSouth + m.y * town::kDegreesPerUnit});
        }
        streets.push_back(std::move(street));
    }
    return streets;
}

// The nearest street of a point and its distance in metres (flat at the town's latitude); null
// when a street of another name lies about as near (within 10 m), which tells nothing.
std::pair<const StreetLine*, double> NearestStreet(const std::vector<StreetLine>& streets, const GeoPoint& p)
{
    const double metresPerDegree = 111120.0;
    const double squeeze = std::cos(p.y * M_PI / 180.0);
    std::vector<std::pair<double, const StreetLine*>> byDistance;
    for (const StreetLine& s : streets) {
        std::vector<GeoPoint> squeezed;
        for (const GeoPoint& q : s.line)
            squeezed.push_back(GeoPoint{q.x * squeeze, q.y});
        byDistance.push_back({DistanceToLine(GeoPoint{p.x * squeeze, p.y}, squeezed) * metresPerDegree, &s});
    }
    if (byDistance.empty())
        return {nullptr, 0.0};
    std::sort(byDistance.begin(), byDistance.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const auto& [metres, nearest] = byDistance.front();
    if (byDistance.size() > 1 && byDistance[1].first - metres < 10.0 && byDistance[1].second->name != nearest->name)
        return {nullptr, metres};
    return {nearest, metres};
}

TEST_F(SessionSearchStartup, TheViewsFollowTheOpenMapsFromStartThroughAReloadToTheEnd)
{
    auto system = std::make_unique<SystemManager>();
    MapManager* maps = system->GetTescaManager()->GetMapManager();
    ASSERT_NE(maps, nullptr);
    auto installation = std::make_unique<SessionSearchInstallation>(*system);
    EXPECT_EQ(cvnGetDefaultPlaceDBMaps(), nullptr) << "nothing before the maps open";

    ASSERT_NO_FATAL_FAILURE(StartSystem(*system));
    ASSERT_NE(Installed(), nullptr);
    EXPECT_NE(cvnGetSessionNameListDatabases(), nullptr);
    // The town and its streets.
    ASSERT_NO_FATAL_FAILURE(ExpectViewsOfEveryMapSet(2));

    // While the maps close nothing is installed; a session opened before is gone with it.
    CMapHandle* before = nullptr;
    ASSERT_EQ(cvnZephraManager::ObtainDbHandle(before), 0);
    ASSERT_NE(Installed()->SessionOf(before), nullptr);
    bool emptyWhileReloading = false;
    QObject::connect(maps, &MapManager::MapsReloading, maps,
                     [&] { emptyWhileReloading = cvnGetDefaultPlaceDBMaps() == nullptr; }, Qt::DirectConnection);
    cvnZephraManager::ReleaseDbHandle(before);

    std::string error;
    ASSERT_TRUE(cvnDemoRoot::WriteSecondDemoMap(root_, cvnDemoRoot::kMapFolder, error)) << error;
    QSignalSpy reloaded(maps, &MapManager::MapsReloaded);
    const QString choice = QStringLiteral("%1|%2||||||||").arg(QString::fromLatin1(cvnDemoRoot::kTownMapPath),
                                                                   QString::fromLatin1(cvnDemoRoot::kSecondMapPath));
    const std::u16string wide = choice.toStdU16String();
    ASSERT_EQ(cvnSavedSettingsComponent::Instance()->SetValue(MapManager::kMapFilesSetting, cvnCSettingValue(wide.c_str())), 0);
    ASSERT_TRUE(settingstest::ProcessUntil([&] { return reloaded.count() == 1; }));
    EXPECT_TRUE(emptyWhileReloading);
    ASSERT_NE(Installed(), nullptr);
    // Made again over the reopened list: the second set is found in the list the views know.
    ASSERT_NO_FATAL_FAILURE(ExpectViewsOfEveryMapSet(2));

    installation->Uninstall();
    EXPECT_EQ(cvnGetDefaultPlaceDBMaps(), nullptr);
    EXPECT_EQ(cvnGetSessionNameListDatabases(), nullptr);
    // Disconnected: a later reload installs nothing.
    const QString town = QStringLiteral("%1|||||||||").arg(QString::fromLatin1(cvnDemoRoot::kTownMapPath));
    const std::u16string townOnly = town.toStdU16String();
    ASSERT_EQ(cvnSavedSettingsComponent::Instance()->SetValue(MapManager::kMapFilesSetting,
                                                              cvnCSettingValue(townOnly.c_str())), 0);
    ASSERT_TRUE(settingstest::ProcessUntil([&] { return reloaded.count() == 2; }));
    EXPECT_EQ(cvnGetDefaultPlaceDBMaps(), nullptr);
    installation.reset();
    system.reset();
}

// With the program's start-up the installed views give the demo town its place view: the six
// categories of the town's POI table, and for each the place the engine finds first from the
// town's centre is the nearest one (by the platform's geodesy) of the places written.
TEST_F(SessionSearchStartup, TheTownsPlacesAreFoundNearestFirst)
{
    auto system = std::make_unique<SystemManager>();
    auto installation = std::make_unique<SessionSearchInstallation>(*system);
    ASSERT_NO_FATAL_FAILURE(StartSystem(*system));
    ASSERT_NE(Installed(), nullptr);
    CMapList* list = cvnZephraManager::GetDbEngine();
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->GetCount(), 1);
    CMapInfoEntry* town = list->GetAt(0)->GetMapAt(0);
    ASSERT_NE(town, nullptr);
    CMapHandle* handle = nullptr;
    ASSERT_EQ(cvnZephraManager::ObtainDbHandle(handle), 0);
    IPlaceSearchMap* search = Installed()->PlaceSearchMap(handle, town);
    IPlaceEngineMap* engineMap = Installed()->PlaceEngineMap(handle, town);
    ASSERT_NE(search, nullptr);
    ASSERT_NE(engineMap, nullptr);

    const std::vector<demo::TownPlace> written = demo::TownPlaceList(town::MakeScene(cvnDemoRoot::kTownSeed));
    const std::vector<std::string> names = {"FUEL", "FOOD", "LODGING", "SHOPS", "PARKING", "MARINA"};
    IPlaceCategorySource& categories = search->Categories();
    ASSERT_EQ(categories.CategoryCount(), static_cast<int16_t>(names.size()));
    CPlaceSearchEngine engine(engineMap, search);
    ASSERT_TRUE(engine.IsBound());
    CCallbackNearSearchNotifyer goOn([](int, double, void*) { return true; }, nullptr);
    const double latitude = town::kSouth + town::kHeight * town::kUnitsPerPixel * town::kDegreesPerUnit / 2;
    const double longitude = town::kWest + town::kWidth * town::kUnitsPerPixel * town::kDegreesPerUnit / 2;
    const MapPoint centre{longitude, latitude};
    for (int16_t c = 0; c < categories.CategoryCount(); ++c) {
        SCOPED_TRACE(names[static_cast<size_t>(c)]);
        char name[64] = {};
        ASSERT_TRUE(categories.CategoryName(c, -1, name, sizeof name));
        EXPECT_EQ(std::string(name), names[static_cast<size_t>(c)]);
        std::vector<std::pair<double, std::string>> expected;
        for (const demo::TownPlace& p : written) {
            if (p.category == c + 1)
                expected.push_back({cvnGeoInverse(latitude, longitude, p.latitude, p.longitude, nullptr, nullptr, 1),
                                    p.name});
        }
        ASSERT_GE(expected.size(), 2u) << "places of every category along the streets";
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(engine.SearchNear(centre, c, -1, -1, 10, 15.0, 0, nullptr, &goOn, nullptr, 0, 5.0f), kPlaceOk);
        ASSERT_NE(engine.Results(), nullptr);
        EXPECT_EQ(engine.Results()->Count(), static_cast<int>(expected.size()));
        COutputPlace* out = nullptr;
        ASSERT_EQ(engine.Step(kPlaceStepFirst, &out), kPlaceOk);
        ASSERT_NE(engineMap->CurrentFeature(), nullptr);
        EXPECT_EQ(std::string(engineMap->CurrentFeature()->Name()), expected.front().second);
    }
    cvnDropSessionSearchHandle(handle);
    cvnZephraManager::ReleaseDbHandle(handle);

    // The place search's own category root over the open maps, installed as the program's main
    // installs it, lists the same categories.
    ns_PlaceSearch::CNameTable::Install();
    ns_PlaceSearch::InstallPoiLevelEngine();
    ns_PlaceSearch::InstallEngineCategoryGroupMaker();
    std::unique_ptr<IPoiCategoryBrowser> browser = ns_PlaceSearch::CreatePoiCategoryBrowser();
    ASSERT_NE(browser, nullptr);
    std::vector<std::string> listed;
    for (int i = 0; i < browser->GetCount(); ++i) {
        if (browser->IsCategory(i))
            listed.push_back(browser->GetName(i).toStdString());
    }
    EXPECT_EQ(listed, names);
    browser.reset();
    installation.reset();
    system.reset();
}

// The program's start-up opens the town map's street table through the installed views: a
// street prefix typed with its case changed, its accents dropped or its letters spelt out finds
// exactly the town's streets of that name (the stored names are compared here as written), and
// each street's house numbers are those written. The address search opens its country.
TEST_F(SessionSearchStartup, TheTownsStreetsAreFoundWhateverTheCaseAndAccentsTyped)
{
    auto system = std::make_unique<SystemManager>();
    auto installation = std::make_unique<SessionSearchInstallation>(*system);
    ASSERT_NO_FATAL_FAILURE(StartSystem(*system));
    ASSERT_NE(Installed(), nullptr);
    CMapList* list = cvnZephraManager::GetDbEngine();
    ASSERT_NE(list, nullptr);
    CMapInfoEntry* town = list->GetAt(0)->GetMapAt(0);
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(town->GetMapKind(), 5) << "the map of its country's addresses";
    {
        const std::unique_ptr<CStateManager> search(CreateStateManager(0));
        ASSERT_NE(search, nullptr) << "the town's set lists its country";
        EXPECT_EQ(search->GetCountryCount(), 1);
        EXPECT_EQ(search->CurrentField()->GetType() & 1, 1) << "the city field offers next letters";
        // Keys typed: the next letter of the one city that begins so.
        search->OnKeyPresed(QStringLiteral("alt"));
        EXPECT_EQ(search->CurrentField()->GetNextLetters(), u"M");
        // The link the program's main installs answers the route requests so (their flags 0x2C00).
        InstallAddressSearchLink();
        EXPECT_TRUE(AddressSearchLink::IsAddressSearchAvailable());
        RemoveAddressSearchLink();
    }

    CMapHandle* handle = nullptr;
    ASSERT_EQ(cvnZephraManager::ObtainDbHandle(handle), 0);
    IAddressSearchMap* map = Installed()->AddressSearchMap(handle, town);
    ASSERT_NE(map, nullptr);
    CAddressSearcher* searcher = nullptr;
    CAddressSearcher::Create(&searcher, *map);
    ASSERT_NE(searcher, nullptr);
    ASSERT_TRUE(searcher->IsOpen()) << "the roads layer is the map's address layer";
    EXPECT_TRUE(searcher->HasCityIndex()) << "the zip table's place index";

    const std::vector<demo::TownStreet> written = demo::TownStreetList(town::MakeScene(cvnDemoRoot::kTownSeed));
    // Every stored name once, with its records.
    std::map<std::string, int> records;
    for (const demo::TownStreet& s : written)
        ++records[demo::ToMapCodePage(s.name)];
    ASSERT_EQ(searcher->EndRecord(), static_cast<int32_t>(written.size()));
    struct Case {
        const char* typed;    // in the map's code page
        const char* stored;   // the stored names it must find begin so
    };
    const Case cases[] = {
        {"SCHLOS STR", "Schlo\xDF Str"}, {"schlo\xDF s", "Schlo\xDF S"}, {"eglise", "\xC9glise"}, {"\xC9GL", "\xC9glise"},
        {"DE LA F", "de la Forge"}, {"De-La", "de la "},           {"\xFEINGV", "\xDEingvellir"},
        {"MILL", "Mill"},           {"mArKeT r", "Market R"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        int expected = 0;
        for (const auto& [name, count] : records) {
            if (name.rfind(c.stored, 0) == 0)
                expected += count;
        }
        ASSERT_GT(expected, 0) << "the town has such a street";
        const int32_t first = searcher->FindStreets(c.typed, 0);
        ASSERT_GE(first, 1);
        EXPECT_EQ(searcher->CountNameRange(c.typed, false), expected);
        for (int32_t r = first; r < first + expected; ++r) {
            char name[kDbNameBuffer] = {};
            ASSERT_EQ(searcher->ReadStreetRecord(r, name, nullptr), kEngDone);
            EXPECT_EQ(std::string(name).rfind(c.stored, 0), 0u) << name;
        }
    }
    EXPECT_EQ(searcher->FindStreets("Zebra", 0), -1);

    // A street is a name in a city: its records' numbers together run from 1 to the highest of
    // them, as read from its first record.
    std::map<std::pair<std::string, size_t>, uint32_t> highest;
    for (const demo::TownStreet& s : written) {
        uint32_t& top = highest[{demo::ToMapCodePage(s.name), s.city}];
        top = std::max(top, s.lastNumber);
    }
    std::map<std::pair<std::string, size_t>, std::string> read;
    for (int32_t r = 1; r <= searcher->EndRecord(); ++r) {
        char name[kDbNameBuffer] = {};
        ASSERT_EQ(searcher->ReadStreetRecord(r, name, nullptr), kEngDone);
        const int32_t zip = searcher->GetRecordZipRef(r);
        ASSERT_GE(zip, 1);
        const auto key = std::make_pair(std::string(name), CityOfZipRow(static_cast<uint32_t>(zip)));
        if (read.count(key) != 0)
            continue;
        char smallest[kDbNameBuffer] = {};
        char largest[kDbNameBuffer] = {};
        ASSERT_EQ(searcher->GetRangeText(r, smallest, largest), kEngDone);
        read[key] = std::string(smallest) + "-" + largest;
    }
    ASSERT_EQ(read.size(), highest.size());
    for (const auto& [street, top] : highest) {
        SCOPED_TRACE(street.first);
        EXPECT_EQ(read[street], "1-" + std::to_string(top));
    }

    // A street of one road: its lowest and highest numbers lie at the two ends of the drawn
    // road's line, a number between them on the line between.
    const town::Scene scene = town::MakeScene(cvnDemoRoot::kTownSeed);
    std::map<std::pair<std::string, size_t>, std::vector<size_t>> roadsOf;
    for (const demo::TownStreet& s : written)
        roadsOf[{demo::ToMapCodePage(s.name), s.city}].push_back(s.road);
    int placed = 0;
    for (int32_t r = 1; r <= searcher->EndRecord(); ++r) {
        char name[kDbNameBuffer] = {};
        ASSERT_EQ(searcher->ReadStreetRecord(r, name, nullptr), kEngDone);
        const auto key = std::make_pair(std::string(name), CityOfZipRow(static_cast<uint32_t>(searcher->GetRecordZipRef(r))));
        if (roadsOf[key].size() != 1)
            continue;
        SCOPED_TRACE(name);
        std::vector<GeoPoint> line;
        for (const town::Point& p : scene.stages[town::kRoads][roadsOf[key][0]].points) {
            const cvnMapTesting::MapPoint m = town::ToMap(p);
            line.push_back({town::kWest + m.x * town::kDegreesPerUnit, town::kSouth + m.y * town::kDegreesPerUnit});
        }
        char smallest[kDbNameBuffer] = {};
        char largest[kDbNameBuffer] = {};
        ASSERT_EQ(searcher->GetRangeText(r, smallest, largest), kEngDone);
        const int highest = std::atoi(largest);
        const std::string middle = std::to_string(1 + 2 * ((highest - 1) / 4));
        GeoPoint at[3] = {};
        const char* const numbers[3] = {smallest, largest, middle.c_str()};
        for (int n = 0; n < 3; ++n) {
            CHousePosition position;
            int32_t record = -1;
            ASSERT_EQ(searcher->FindHouseNumber(r, numbers[n], &position, &record, nullptr), 0u) << numbers[n];
            EXPECT_EQ(record, r);
            // The searcher's points carry the latitude negated.
            at[n] = PointOf(position);
            at[n].y = -at[n].y;
            // Within a metre: the engine interpolates along the projected line.
            EXPECT_LT(DistanceToLine(at[n], line), 1e-5) << numbers[n] << " lies on the street";
        }
        EXPECT_LT(Distance(at[0], line.front()), 1e-7) << "the lowest number at the line's start";
        EXPECT_LT(Distance(at[1], line.back()), 1e-7) << "the highest at its end";
        if (highest > 5) {
            EXPECT_GT(Distance(at[2], line.front()), 1e-6) << middle << " between them";
            EXPECT_GT(Distance(at[2], line.back()), 1e-6) << middle << " between them";
        }
        ++placed;
    }
    EXPECT_GT(placed, 10) << "streets of one road placed";
    // References the roads layer does not hold place nothing: no cell, a cell past the layer's,
    // a record past the cell's.
    IFeaturePointSource* points = map->GetFeaturePoints();
    ASSERT_NE(points, nullptr);
    for (const auto& [cell, record] : std::vector<std::pair<int32_t, uint16_t>>{{0, 1}, {1, 0}, {1 << 30, 1}, {1, 60000}}) {
        SCOPED_TRACE(testing::Message() << cell << " " << record);
        GeoPoint at{};
        EXPECT_FALSE(points->PointAtFraction(CDbRowItem{0, 0xFFFF, cell, record}, 0.5, &at));
    }
    CAddressSearcher::Destroy(&searcher);
    cvnDropSessionSearchHandle(handle);
    cvnZephraManager::ReleaseDbHandle(handle);
    installation.reset();
    system.reset();
}

// The destination search of the running maps finds an address as a person enters one: a city
// typed in small letters, then its street typed in capitals without the ß, then a house number;
// the address lies on the drawn street, and a street of another city is not found in this one.
TEST_F(SessionSearchStartup, AnAddressIsEnteredCityStreetAndHouseNumber)
{
    auto system = std::make_unique<SystemManager>();
    auto installation = std::make_unique<SessionSearchInstallation>(*system);
    ASSERT_NO_FATAL_FAILURE(StartSystem(*system));
    {
        CAddressSearchEngine engine(CStateManager::kSelectionValue);
        ASSERT_TRUE(engine.OpenCountry(-1));
        CSmartCitySearch* cities = engine.GetCitySearch(false);
        ASSERT_NE(cities, nullptr);
        for (const char16_t c : std::u16string(u"alt"))
            cities->AppendChar(c);
        cvnCCity city;
        ASSERT_TRUE(cities->ResolveCity(&city));
        EXPECT_EQ(std::u16string(city.GetCityName()), u"Altmünster");
        EXPECT_EQ(std::u16string(city.GetZipCode()), u"47110");

        const std::vector<demo::TownStreet> written = demo::TownStreetList(town::MakeScene(cvnDemoRoot::kTownSeed));
        const auto inCity = [&](const std::u16string& name, size_t c) {
            return std::any_of(written.begin(), written.end(), [&](const demo::TownStreet& s) {
                return QString::fromStdString(s.name).toStdU16String() == name && s.city == c;
            });
        };
        // Altmünster is the first city.
        ASSERT_TRUE(inCity(u"Schloß Avenue", 0));
        engine.CreateStreetSearch(city, false);
        CStreetSearch* streets = engine.GetStreetSearch();
        ASSERT_NE(streets, nullptr);
        for (const char16_t c : std::u16string(u"SCHLOS A"))
            streets->AppendChar(c);
        cvnCRoadCFS road;
        cvnStreetTextParts parts;
        ASSERT_TRUE(streets->ResolveStreet(&road, &parts));
        EXPECT_EQ(std::u16string(road.GetName()), u"Schloß Avenue");

        CStreetNumberSearch numbers(engine.GetSearchContext(), road);
        cvnPlaceKind7 range;
        ASSERT_TRUE(numbers.LoadRange(&range));
        EXPECT_EQ(std::u16string(range.GetLowest()), u"1");
        numbers.AppendChar(u'3');
        cvnCDestinationOutput found(false, true);
        uint8_t notExact = 9;
        ASSERT_TRUE(numbers.CheckHouseNumber(&found, &notExact));
        ASSERT_GE(found.GetCount(), 1);
        const auto* address = dynamic_cast<const cvnPlaceKind8*>(found.GetAt(0));
        ASSERT_NE(address, nullptr);
        EXPECT_EQ(std::u16string(address->GetStreet()), u"Schloß Avenue");
        EXPECT_EQ(std::u16string(address->GetCityName()), u"Altmünster");
        EXPECT_EQ(notExact, 0) << "3 is one of the street's numbers";
        // On the drawn road (within a metre), away from its ends.
        const cvnPlacePoint at = address->GetPosition();
        const town::Scene scene = town::MakeScene(cvnDemoRoot::kTownSeed);
        double nearest = 1e9;
        for (const demo::TownStreet& s : written) {
            if (s.name != "Schlo\xC3\x9F" " Avenue" || s.city != 0)
                continue;
            std::vector<GeoPoint> line;
            for (const town::Point& p : scene.stages[town::kRoads][s.road].points) {
                const cvnMapTesting::MapPoint m = town::ToMap(p);
                line.push_back({town::kWest + m.x * town::kDegreesPerUnit, town::kSouth + m.y * town::kDegreesPerUnit});
            }
            nearest = std::min(nearest, DistanceToLine(GeoPoint{at.x, at.y}, line));
        }
        EXPECT_LT(nearest, 1e-5) << at.x << " " << at.y;

        // A street of another city only.
        const auto elsewhere = std::find_if(written.begin(), written.end(), [&](const demo::TownStreet& s) {
            return s.city != 0 && !inCity(QString::fromStdString(s.name).toStdU16String(), 0);
        });
        ASSERT_NE(elsewhere, written.end());
        SCOPED_TRACE(elsewhere->name);
        engine.CreateStreetSearch(city, false);
        CStreetSearch* again = engine.GetStreetSearch();
        for (const QChar c : QString::fromStdString(elsewhere->name).toUpper())
            again->AppendChar(c.unicode());
        cvnCRoadCFS other;
        EXPECT_FALSE(again->ResolveStreet(&other, nullptr) && std::u16string(other.GetName()) ==
                                                                   QString::fromStdString(elsewhere->name).toStdU16String());
    }
    installation.reset();
    system.reset();
}

// The name lists of the installed provider over the town map: the cities a typed text begins,
// in any case, and the streets of one city (its place row), each street once however many
// roads it has, none of another city.
TEST_F(SessionSearchStartup, TheNameListsGiveTheTownsCitiesAndEachCitysStreets)
{
    auto system = std::make_unique<SystemManager>();
    auto installation = std::make_unique<SessionSearchInstallation>(*system);
    ASSERT_NO_FATAL_FAILURE(StartSystem(*system));
    CSessionNameListDatabases* lists = cvnGetSessionNameListDatabases();
    ASSERT_NE(lists, nullptr);
    CMapInfoEntry* town = cvnZephraManager::GetDbEngine()->GetAt(0)->GetMapAt(0);
    CMapHandle* handle = nullptr;
    ASSERT_EQ(cvnZephraManager::ObtainDbHandle(handle), 0);
    INameListDatabase* db = lists->ForMap(handle, town);
    ASSERT_NE(db, nullptr);
    ASSERT_NE(db->NameCollation(), nullptr);
    EXPECT_TRUE(db->HasIndex());

    const struct {
        const char* typed;
        std::vector<std::string> cities;   // UTF-8
    } cityCases[] = {
        {"", {"Altmünster", "Bellerive-sur-Lac", "Østerby"}},
        {"bEL", {"Bellerive-sur-Lac"}},
        {"ALTM", {"Altmünster"}},
        {"ALTM\xDC", {"Altmünster"}},
        {"altmu", {"Altmünster"}},
        {"\xF8ster", {"Østerby"}},
        {"BELLERIVE SUR", {"Bellerive-sur-Lac"}},
        {"Z", {}},
    };
    for (const auto& c : cityCases) {
        SCOPED_TRACE(c.typed);
        std::vector<std::string> found;
        EXPECT_TRUE(db->CityNames(c.typed, [&](const char* name) { found.push_back(name); }));
        std::vector<std::string> expected;
        for (const std::string& city : c.cities)
            expected.push_back(demo::ToMapCodePage(city));
        EXPECT_EQ(found, expected);
    }

    const std::vector<demo::TownStreet> written = demo::TownStreetList(town::MakeScene(cvnDemoRoot::kTownSeed));
    for (size_t city = 0; city < demo::TownCities().size(); ++city) {
        SCOPED_TRACE(demo::TownCities()[city].name);
        // The place rows are the cities in name order, as the zip rows.
        uint32_t row = 1;
        while (CityOfZipRow(row) != city)
            ++row;
        std::set<std::string> expected;
        for (const demo::TownStreet& s : written) {
            if (s.city == city)
                expected.insert(demo::ToMapCodePage(s.name));
        }
        std::vector<std::string> found;
        EXPECT_TRUE(db->StreetNames(row, "", [&](const char* name) { found.push_back(name); }));
        EXPECT_EQ(std::set<std::string>(found.begin(), found.end()), expected);
        EXPECT_EQ(found.size(), expected.size()) << "each street once";
    }

    // The keyboard's next letters come from the map's own name lists: the cities', and the
    // streets' of a city.
    const auto letters = [](CNameListSearch& search, const char* prefix) {
        CLetterList list;
        search.GetNextLetters(prefix, list);
        EXPECT_EQ(list.fromFile, 1) << prefix;
        return std::string(list.Data(), list.Length());
    };
    CNameListSearch cityList;
    int listState = -1;
    ASSERT_EQ(cityList.Open(1, db, CNameListSearch::kNoArea, &listState), CNameListSearch::kOk);
    EXPECT_EQ(listState, 0) << "opened from the map's file";
    // The lists hold the names as typed text is folded; the letters that may follow a prefix are
    // the next characters of the names that begin so.
    const CDbCollation& fold = *db->NameCollation();
    const auto nextOf = [&fold](const std::vector<std::string>& names, const std::string& prefix) {
        std::string next;
        for (const std::string& name : names) {
            char out[256] = {};
            fold.CopyPrefix(name.c_str(), name.size(), out, sizeof out, nullptr, false, false);
            const std::string f(out);
            if (f.size() > prefix.size() && f.rfind(prefix, 0) == 0 && next.find(f[prefix.size()]) == std::string::npos)
                next += f[prefix.size()];
        }
        std::sort(next.begin(), next.end());
        return next;
    };
    const auto sorted = [](std::string text) {
        std::sort(text.begin(), text.end());
        return text;
    };
    std::vector<std::string> cityNames;
    for (const demo::TownCity& c : demo::TownCities())
        cityNames.push_back(demo::ToMapCodePage(c.name));
    EXPECT_EQ(sorted(letters(cityList, "")), nextOf(cityNames, ""));
    EXPECT_EQ(sorted(letters(cityList, "ALTM")), nextOf(cityNames, "ALTM"));
    CNameListSearch streetList;
    ASSERT_EQ(streetList.Open(7, db, 1, &listState), CNameListSearch::kOk);
    EXPECT_EQ(listState, 0);
    std::vector<std::string> firstCity;
    for (const demo::TownStreet& s : written) {
        if (s.city == CityOfZipRow(1))
            firstCity.push_back(demo::ToMapCodePage(s.name));
    }
    for (const char* prefix : {"", "SCHLO", "EGLISE "}) {
        SCOPED_TRACE(prefix);
        const std::string next = nextOf(firstCity, prefix);
        ASSERT_FALSE(next.empty());
        EXPECT_EQ(sorted(letters(streetList, prefix)), next);
    }
    cvnDropSessionSearchHandle(handle);
    cvnZephraManager::ReleaseDbHandle(handle);
    installation.reset();
    system.reset();
}

// The cross-street view the start-up installs over the town map: each street record names the
// road it lies on, and the view finds that road's segments in the road network the handle
// lends, on the drawn line and out to both its ends, and streets of different names meet at
// junctions of that network. The destination search's cross-street fetch makes its list over
// the same view.
TEST_F(SessionSearchStartup, EachStreetWalksTheSegmentsOfItsDrawnRoad)
{
    auto system = std::make_unique<SystemManager>();
    auto installation = std::make_unique<SessionSearchInstallation>(*system);
    ASSERT_NO_FATAL_FAILURE(StartSystem(*system));
    ASSERT_NE(Installed(), nullptr);
    CMapInfoEntry* town = cvnZephraManager::GetDbEngine()->GetAt(0)->GetMapAt(0);
    CMapHandle* handle = nullptr;
    ASSERT_EQ(cvnZephraManager::ObtainDbHandle(handle), 0);
    ICrossStreetMap* view = Installed()->CrossStreetMap(handle, town);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Installed()->CrossStreetMap(handle, town), view) << "one view a map and handle";
    EXPECT_EQ(Installed()->CrossStreetMap(handle, nullptr), nullptr);
    CDefaultSession* session = CMapSetSessions::GetDefaultSession(reinterpret_cast<CMapListNode*>(handle));
    ASSERT_NE(session, nullptr);
    ASSERT_NE(session->GetRoadNetwork(), nullptr);
    ISegmentGeometry& geometry = session->GetRoadNetwork()->Geometry();

    const town::Scene scene = town::MakeScene(cvnDemoRoot::kTownSeed);
    const std::vector<demo::TownStreet> written = demo::TownStreetList(scene);
    IAddressSearchMap* map = Installed()->AddressSearchMap(handle, town);
    ASSERT_NE(map, nullptr);
    CAddressSearcher* searcher = nullptr;
    CAddressSearcher::Create(&searcher, *map);
    ASSERT_NE(searcher, nullptr);
    ASSERT_EQ(searcher->EndRecord(), static_cast<int32_t>(written.size()));
    // Records in name order, a name's by city: each record's road among those of its name.
    std::map<std::string, std::vector<size_t>> roadsOf;
    for (const demo::TownStreet& s : written)
        roadsOf[demo::ToMapCodePage(s.name)].push_back(s.road);
    std::map<std::string, std::vector<GeoPoint>> endsOf;
    for (int32_t r = 1; r <= searcher->EndRecord(); ++r) {
        char name[kDbNameBuffer] = {};
        ASSERT_EQ(searcher->ReadStreetRecord(r, name, nullptr), kEngDone);
        SCOPED_TRACE(name);
        CrossStreetFeature features[4];
        int count = -1;
        ASSERT_EQ(view->StreetFeatures(r, features, 4, &count), 0);
        ASSERT_EQ(count, 1);
        EXPECT_TRUE(view->HasRoutingLayer(features[0])) << "the roads layer routes";
        std::vector<CRoadSegment> segments;
        view->FeatureSegments(features[0], segments);
        ASSERT_FALSE(segments.empty());
        // The segments' ends in degrees.
        std::vector<GeoPoint> ends;
        for (const CRoadSegment& segment : segments) {
            uint32_t n = 0;
            const GeoMapPoint* points = geometry.GetEnds(segment, n);
            ASSERT_NE(points, nullptr);
            ASSERT_GE(n, 2u);
            for (const uint32_t e : {0u, n - 1}) {
                MapPoint at{0.0, 0.0};
                ASSERT_TRUE(view->ToDegrees(points[e].x, points[e].y, &at));
                ends.push_back(GeoPoint{at.x, -at.y});
            }
        }
        // The drawn road of this record: the one of its name whose line holds every end (within
        // a metre: junctions are rounded to map units) and whose two ends are among them.
        bool onOne = false;
        for (const size_t road : roadsOf[name]) {
            std::vector<GeoPoint> line;
            for (const town::Point& p : scene.stages[town::kRoads][road].points) {
                const cvnMapTesting::MapPoint m = town::ToMap(p);
                line.push_back({town::kWest + m.x * town::kDegreesPerUnit, town::kSouth + m.y * town::kDegreesPerUnit});
            }
            const bool holds = std::all_of(ends.begin(), ends.end(),
                                           [&](const GeoPoint& p) { return DistanceToLine(p, line) < 1e-5; });
            const auto reaches = [&](const GeoPoint& end) {
                return std::any_of(ends.begin(), ends.end(), [&](const GeoPoint& p) { return Distance(p, end) < 1e-7; });
            };
            if (holds && reaches(line.front()) && reaches(line.back()))
                onOne = true;
        }
        EXPECT_TRUE(onOne) << "the segments run the whole drawn road";
        for (const GeoPoint& p : ends)
            endsOf[name].push_back(p);
    }
    CAddressSearcher::Destroy(&searcher);
    // Streets of two names meet: a junction of the network that both reach.
    int meetings = 0;
    for (auto a = endsOf.begin(); a != endsOf.end(); ++a) {
        for (auto b = std::next(a); b != endsOf.end(); ++b) {
            const bool meet = std::any_of(a->second.begin(), a->second.end(), [&](const GeoPoint& p) {
                return std::any_of(b->second.begin(), b->second.end(),
                                   [&](const GeoPoint& q) { return Distance(p, q) < 1e-7; });
            });
            meetings += meet ? 1 : 0;
        }
    }
    EXPECT_GT(meetings, 0) << "the town has cross streets";

    // A destination selection of the running maps makes its cross-street list over that view.
    {
        CAddressSearchEngine engine(CStateManager::kSelectionValue);
        ASSERT_TRUE(engine.OpenCountry(-1));
        cvnCDestinationSelection* selection = engine.GetDestinationSelection();
        ASSERT_NE(selection, nullptr);
        EXPECT_EQ(selection->PlaceDBFetcher().EnsureCrossStreetSearch(), 0);
        EXPECT_NE(selection->PlaceDBFetcher().GetCrossStreetList(), nullptr);
    }
    cvnDropSessionSearchHandle(handle);
    cvnZephraManager::ReleaseDbHandle(handle);
    installation.reset();
    system.reset();
}

// With the program's start-up a destination selection's place searcher reads a town place's
// address from the roads around it: the street is the nearest of the town's streets (within
// 300 m) and the city that street's, read from the town's streets, the detailed map over the
// town.
TEST_F(SessionSearchStartup, APlacesAddressIsThatOfTheNearestStreet)
{
    auto system = std::make_unique<SystemManager>();
    auto installation = std::make_unique<SessionSearchInstallation>(*system);
    ASSERT_NO_FATAL_FAILURE(StartSystem(*system));
    ASSERT_NE(Installed(), nullptr);

    const std::vector<StreetLine> streets = WrittenStreetLines();
    ASSERT_FALSE(streets.empty());
    const std::vector<demo::TownPlace> written = demo::TownPlaceList(town::MakeScene(cvnDemoRoot::kTownSeed));
    CAddressSearchEngine engine(CStateManager::kSelectionValue);
    ASSERT_TRUE(engine.OpenCountry(-1));
    cvnCDestinationSelection* selection = engine.GetDestinationSelection();
    ASSERT_NE(selection, nullptr);
    ASSERT_EQ(selection->PlaceDBFetcher().EnsurePlaceSearcher(), 0);
    CPlaceSearcher* searcher = selection->PlaceDBFetcher().GetPlaceSearcher();
    ASSERT_NE(searcher, nullptr);
    CAddressLocator& locator = searcher->Engine()->AddressLocator();
    IPlaceAddressMaps* installed = Installed()->AddressMaps(selection->GetDbHandle());
    ASSERT_NE(installed, nullptr);
    EXPECT_EQ(locator.AddressMaps(), installed) << "the fetcher gives its engines the handle's address maps";
    // Only detailed maps are searched for roads: the town's streets are one over the town.
    ASSERT_EQ(installed->ListCount(), 2);
    EXPECT_EQ(installed->ListType(0), 1) << "the town's set is a base map";
    EXPECT_EQ(installed->ListType(1), kDetailedMapList) << "the town's streets are a detailed map";
    const double latitude = town::kSouth + town::kHeight * town::kUnitsPerPixel * town::kDegreesPerUnit / 2;
    const double longitude = town::kWest + town::kWidth * town::kUnitsPerPixel * town::kDegreesPerUnit / 2;
    int checked = 0;
    int withStreet = 0;
    for (int16_t c = 0; c < 6; ++c) {
        ASSERT_EQ(searcher->SearchNearWithCallback(MapPoint{longitude, latitude}, c, -1, -1, 50, 15.0, 0, nullptr, nullptr, nullptr), 0);
        COutputPlace* out = nullptr;
        for (int how = kPlaceStepFirst; searcher->Step(how, &out) == kPlaceOk; how = kPlaceStepNext) {
            auto* address = dynamic_cast<IPlaceAddress*>(out);
            ASSERT_NE(address, nullptr);
            MapPoint at{};
            ASSERT_EQ(out->GetLocation(&at, -1), 0);
            // Places about as near two streets, or about 300 m from the nearest, tell nothing.
            const auto [nearest, metres] = NearestStreet(streets, GeoPoint{at.x, at.y});
            if (nearest == nullptr || std::abs(metres - 300.0) < 30.0 || metres > 450.0)
                continue;
            SCOPED_TRACE(nearest->name + " at " + std::to_string(metres) + " m");
            // A place's own "Address" part is its house number on that street.
            const auto place = std::find_if(written.begin(), written.end(), [&at](const demo::TownPlace& p) {
                return std::abs(p.longitude - at.x) < 1e-6 && std::abs(p.latitude - at.y) < 1e-6;
            });
            ASSERT_NE(place, written.end());
            const std::string number = metres < 300.0 ? place->houseNumber : "";
            char fields[CAddressLocator::kFieldCount][CAddressLocator::kTextBytes];
            ASSERT_EQ(address->GetAddressFields(fields, kAddressSkipTextParts), 0);
            EXPECT_EQ(std::string(fields[CAddressLocator::kHouseNumber]), number);
            EXPECT_EQ(std::string(fields[CAddressLocator::kStreet]), metres < 300.0 ? nearest->name : "");
            EXPECT_EQ(std::string(fields[CAddressLocator::kCity]), nearest->city);
            char line[CAddressLocator::kLineBytes];
            ASSERT_EQ(address->GetAddressLine(line, kAddressSkipTextParts), 0);
            EXPECT_EQ(std::string(line), metres < 300.0 ? (number.empty() ? "" : number + " ") + nearest->name + ", " +
                                                              nearest->city
                                                        : nearest->city);
            ++checked;
            withStreet += metres < 300.0 ? 1 : 0;
        }
    }
    EXPECT_GT(withStreet, 10) << "most places lie on a street";
    EXPECT_GE(checked, withStreet);
    installation.reset();
    system.reset();
}

// A place's details as the place search reads them: a place of fuel, food or lodging in the
// town shows its telephone number, its house number on the street it lies on and that street's
// city; a place without those parts shows neither number.
TEST_F(SessionSearchStartup, APlacesDetailsGiveItsPhoneAndTheAddressOfItsStreet)
{
    auto system = std::make_unique<SystemManager>();
    auto installation = std::make_unique<SessionSearchInstallation>(*system);
    ASSERT_NO_FATAL_FAILURE(StartSystem(*system));
    CAddressSearchEngine engine(CStateManager::kSelectionValue);
    ASSERT_TRUE(engine.OpenCountry(-1));
    cvnCDestinationSelection* selection = engine.GetDestinationSelection();
    ASSERT_NE(selection, nullptr);
    const std::vector<StreetLine> streets = WrittenStreetLines();
    const std::vector<demo::TownPlace> written = demo::TownPlaceList(town::MakeScene(cvnDemoRoot::kTownSeed));
    int withAddress = 0;
    int without = 0;
    for (const demo::TownPlace& place : written) {
        SCOPED_TRACE(place.name);
        // The place by its name in its category, then its details.
        cvnPlaceKind10 category;
        category.SetCategoryIndex(static_cast<int16_t>(place.category - 1));
        category.SetSubIndex(-1);
        const std::u16string name = QString::fromStdString(place.name).toStdU16String();
        cvnCPOIRequest request(kRequestSourceSearcher, kFetchNew, kRequestPOI, 5, name.c_str(), &category, {});
        cvnCDestinationOutput found(false, true);
        int32_t count = 5;
        ASSERT_EQ(selection->FetchPOIs(&request, &found, &count, nullptr, nullptr), 0);
        ASSERT_EQ(found.GetCount(), 1);
        auto* poi = dynamic_cast<cvnPlaceKind11*>(found.GetAt(0));
        ASSERT_NE(poi, nullptr);
        cvnCPOIDetailRequest detailRequest(kRequestSourceSearcher, kFetchNew, kRequestPOIDetail, 1, nullptr, poi, {});
        cvnCDestinationOutput details(false, true);
        ASSERT_EQ(selection->FetchPOIDetail(&detailRequest, &details), 0);
        ASSERT_EQ(details.GetCount(), 1);
        const auto* detail = dynamic_cast<const cvnPlaceKind12*>(details.GetAt(0));
        ASSERT_NE(detail, nullptr);
        std::map<std::string, std::string> items;
        for (int i = 0; i < detail->GetSections().GetCount(); ++i) {
            const cvnPlaceSection* item = detail->GetSection(i);
            items[QString::fromStdU16String(item->GetTitle()).toStdString()] =
                QString::fromStdU16String(item->GetText()).toStdString();
        }
        if (place.phone.empty()) {
            EXPECT_EQ(items.count("Phone") + items.count("Address"), 0u) << ::testing::PrintToString(items);
            ++without;
            continue;
        }
        EXPECT_EQ(items["Phone"], place.phone);
        const auto [nearest, metres] = NearestStreet(streets, GeoPoint{place.longitude, place.latitude});
        if (nearest == nullptr || metres > 250.0)
            continue;
        SCOPED_TRACE(nearest->name + " at " + std::to_string(metres) + " m");
        // The street and the city are read in the map's code page, the texts here are wide.
        EXPECT_EQ(QString::fromStdString(items["Address"]).toLatin1().toStdString(),
                  place.houseNumber + " " + nearest->name);
        EXPECT_EQ(QString::fromStdString(items["City"]).toLatin1().toStdString(), nearest->city);
        ++withAddress;
    }
    EXPECT_GE(withAddress, 4) << "gas stations, restaurants and hotels in the town";
    EXPECT_GE(without, 12);
    installation.reset();
    system.reset();
}

// The keyboard's street and number fields over the running maps: a street typed in capitals
// opens the number field on that street, and each street's highest number is found there, on
// the street (the town's streets are index roads: their house numbers need both words of the
// street's name-index entry group).
TEST_F(SessionSearchStartup, TheNumberFieldFindsTheHouseNumbersOfTheStreetTyped)
{
    auto system = std::make_unique<SystemManager>();
    auto installation = std::make_unique<SessionSearchInstallation>(*system);
    ASSERT_NO_FATAL_FAILURE(StartSystem(*system));
    {
        auto engine = std::make_shared<CAddressSearchEngine>(CStateManager::kSelectionValue);
        ASSERT_TRUE(engine->OpenCountry(-1));
        CSmartCitySearch* cities = engine->GetCitySearch(false);
        ASSERT_NE(cities, nullptr);
        for (const char16_t c : std::u16string(u"alt"))
            cities->AppendChar(c);
        cvnCCity city;
        ASSERT_TRUE(cities->ResolveCity(&city));
        CStreetSearchField streets(engine);
        CStreetNumberSearchField numbers(engine);
        std::map<std::string, uint32_t> highest;
        for (const demo::TownStreet& s : demo::TownStreetList(town::MakeScene(cvnDemoRoot::kTownSeed))) {
            if (s.city == 0)
                highest[s.name] = std::max(highest[s.name], s.lastNumber);
        }
        ASSERT_GT(highest.size(), 5u);
        for (const auto& [name, top] : highest) {
            SCOPED_TRACE(name);
            streets.Open(city, true, false);
            for (const QChar c : QString::fromStdString(name))
                streets.AddChar(c.toUpper().unicode());
            ASSERT_TRUE(streets.HasMatch());
            ASSERT_EQ(QString::fromUtf16(streets.GetStreet().GetName()).toStdString(), name);
            numbers.Open(streets.GetStreet());
            for (const char c : std::to_string(top))
                numbers.AddChar(static_cast<char16_t>(c));
            ASSERT_TRUE(numbers.Resolve()) << top;
            EXPECT_EQ(QString::fromUtf16(numbers.GetHouse().GetStreet()).toStdString(), name);
            EXPECT_EQ(std::u16string(numbers.GetHouse().GetCityName()), u"Altmünster");
            numbers.Close();
            streets.Close();
        }
    }
    installation.reset();
    system.reset();
}

}  // namespace
