// The town's places by name over the demo device's maps with the program's own start-up: the
// place view keys each category's names in its POI table and browses them without a centre.
#include "CAddressNameListDatabase.h"
#include "CMapList.h"
#include "CPlaceSearchEngine.h"
#include "CPlaceSearcher.h"
#include "COutputPlace.h"
#include "PlaceSearchDistance.h"
#include "CSessionPlaceDBMaps.h"
#include "DemoDeviceTest.h"
#include "DemoPlaces.h"
#include "DemoRoot.h"
#include "IPlaceDBMaps.h"
#include "SessionSearchInstallation.h"
#include "SystemManager.h"
#include "TownMapSet.h"
#include "cvnZephraManager.h"
// After the map engine's headers: a member of theirs is named like Qt's keyword macro.
#include "AddressSearchEngine.h"
#include "AddressSearchStateManager.h"
#include "cvnCDestinationSelection.h"
#include "cvnNameListPlaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

CSessionPlaceDBMaps* Installed()
{
    return dynamic_cast<CSessionPlaceDBMaps*>(cvnGetDefaultPlaceDBMaps());
}

using SessionPlaceNames = DemoDeviceTest;

// Each place's first letters, typed in either case, find it in its category: the table keys
// the category's names, and every place found carries a name that starts so (a record id one
// off would name the row beside it). Every written place is also read back by its record id,
// and a category browsed without a centre lists its places by name.
TEST_F(SessionPlaceNames, EveryPlaceIsFoundByTheFirstLettersOfItsName)
{
    auto system = std::make_unique<SystemManager>();
    auto installation = std::make_unique<SessionSearchInstallation>(*system);
    ASSERT_NO_FATAL_FAILURE(StartSystem(*system));
    ASSERT_NE(Installed(), nullptr);
    CMapInfoEntry* town = cvnZephraManager::GetDbEngine()->GetAt(0)->GetMapAt(0);
    ASSERT_NE(town, nullptr);
    CMapHandle* handle = nullptr;
    ASSERT_EQ(cvnZephraManager::ObtainDbHandle(handle), 0);
    IPlaceSearchMap* search = Installed()->PlaceSearchMap(handle, town);
    IPlaceEngineMap* engineMap = Installed()->PlaceEngineMap(handle, town);
    ASSERT_NE(search, nullptr);
    ASSERT_NE(engineMap, nullptr);
    CPlaceSearchEngine engine(engineMap, search);
    ASSERT_TRUE(engine.IsBound());
    CCallbackNearSearchNotifyer goOn([](int, double, void*) { return true; }, nullptr);
    const double latitude = town::kSouth + town::kHeight * town::kUnitsPerPixel * town::kDegreesPerUnit / 2;
    const double longitude = town::kWest + town::kWidth * town::kUnitsPerPixel * town::kDegreesPerUnit / 2;
    const MapPoint centre{longitude, latitude};

    const std::vector<demo::TownPlace> written = demo::TownPlaceList(town::MakeScene(cvnDemoRoot::kTownSeed));
    ASSERT_EQ(search->RecordCount(), written.size());
    const auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return text;
    };
    for (const demo::TownPlace& place : written) {
        for (const std::string& typed : {lower(place.name.substr(0, 3)), place.name.substr(0, 4)}) {
            SCOPED_TRACE(place.name + " typed as \"" + typed + "\"");
            std::vector<std::string> expected;
            for (const demo::TownPlace& other : written) {
                if (other.category == place.category && lower(other.name).starts_with(lower(typed)))
                    expected.push_back(other.name);
            }
            const int16_t category = static_cast<int16_t>(place.category - 1);
            ASSERT_EQ(engine.SearchNear(centre, category, -1, -1, 10, 15.0, 0, typed.c_str(), &goOn, nullptr, 0, 5.0f),
                      kPlaceOk);
            ASSERT_NE(engine.Results(), nullptr);
            std::vector<std::string> found;
            COutputPlace* out = nullptr;
            for (int how = kPlaceStepFirst; engine.Step(how, &out) == kPlaceOk; how = kPlaceStepNext) {
                ASSERT_NE(engineMap->CurrentFeature(), nullptr);
                found.push_back(engineMap->CurrentFeature()->Name());
                // The place's record id names its own row of the table.
                char name[64] = {};
                ASSERT_TRUE(search->ReadPlaceName(engineMap->CurrentFeature()->Identifier(), name, sizeof name));
                EXPECT_EQ(std::string(name), found.back());
            }
            std::sort(found.begin(), found.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(found, expected);
        }
    }
    // Browsed without a centre, a category lists its places by name, and a typed start
    // narrows them; each stands the output place on the place of its row, which measures from a
    // reference point to the place written.
    for (int16_t c = 0; c < search->Categories().CategoryCount(); ++c) {
        for (const std::string& typed : {std::string(), std::string("h")}) {
            SCOPED_TRACE("category " + std::to_string(c) + " browsed from \"" + typed + "\"");
            std::vector<std::string> expected;
            for (const demo::TownPlace& place : written) {
                if (place.category == c + 1 && lower(place.name).starts_with(typed))
                    expected.push_back(place.name);
            }
            std::sort(expected.begin(), expected.end(),
                      [&](const std::string& a, const std::string& b) { return lower(a) < lower(b); });
            const int started = engine.StartBrowse(c, -1, -1, typed.c_str(), 0);
            std::vector<std::string> browsed;
            COutputPlace* out = nullptr;
            for (int how = kPlaceStepFirst; started == kPlaceOk && engine.Step(how, &out) == kPlaceOk;
                 how = kPlaceStepNext) {
                ASSERT_NE(engineMap->CurrentFeature(), nullptr);
                browsed.push_back(engineMap->CurrentFeature()->Name());
                ASSERT_LE(browsed.size(), written.size());
                const auto place = std::find_if(written.begin(), written.end(),
                                                [&](const demo::TownPlace& p) { return p.name == browsed.back(); });
                ASSERT_NE(place, written.end());
                ASSERT_NE(out, nullptr);
                EXPECT_EQ(out->GetPositionCount(), 1);
                MapPoint nearest{};
                const float km = out->GetDistance(&centre, -1, &nearest);
                ASSERT_NE(km, kPlaceNoDistanceKm) << browsed.back();
                EXPECT_NEAR(nearest.x, place->longitude, 1e-4) << browsed.back();
                EXPECT_NEAR(nearest.y, place->latitude, 1e-4) << browsed.back();
                EXPECT_NEAR(km, PlaceDistanceKm(centre, MapPoint{place->longitude, place->latitude}), 0.02)
                    << browsed.back();
            }
            EXPECT_EQ(browsed, expected);
        }
    }
    // A place id without a row, and past the table's rows, reads nothing.
    char name[64] = {};
    EXPECT_FALSE(search->ReadPlaceName(static_cast<int32_t>(0xF8000000u), name, sizeof name));
    EXPECT_FALSE(search->ReadPlaceName(static_cast<int32_t>(0xF8000000u | (written.size() + 1)), name, sizeof name));
    EXPECT_FALSE(search->ReadPlaceName(1, name, sizeof name));
    cvnDropSessionSearchHandle(handle);
    cvnZephraManager::ReleaseDbHandle(handle);
    installation.reset();
    system.reset();
}

// The town's chains are the place groups of its POI configuration: each category lists the
// groups its places have, each group by its chain's name, and a search of a category in one group finds exactly that chain's
// places of the category.
TEST_F(SessionPlaceNames, TheTownsChainsAreThePlaceGroupsOfTheirCategories)
{
    auto system = std::make_unique<SystemManager>();
    auto installation = std::make_unique<SessionSearchInstallation>(*system);
    ASSERT_NO_FATAL_FAILURE(StartSystem(*system));
    ASSERT_NE(Installed(), nullptr);
    CMapInfoEntry* town = cvnZephraManager::GetDbEngine()->GetAt(0)->GetMapAt(0);
    CMapHandle* handle = nullptr;
    ASSERT_EQ(cvnZephraManager::ObtainDbHandle(handle), 0);
    IPlaceSearchMap* search = Installed()->PlaceSearchMap(handle, town);
    IPlaceEngineMap* engineMap = Installed()->PlaceEngineMap(handle, town);
    ASSERT_NE(search, nullptr);
    ASSERT_NE(engineMap, nullptr);
    std::unique_ptr<CPlaceSearcher> searcher = CPlaceSearcher::Create(engineMap, search);
    ASSERT_NE(searcher, nullptr);
    CPlaceSearchEngine engine(engineMap, search);
    ASSERT_TRUE(engine.IsBound());
    CCallbackNearSearchNotifyer goOn([](int, double, void*) { return true; }, nullptr);
    const MapPoint centre{town::kWest + town::kWidth * town::kUnitsPerPixel * town::kDegreesPerUnit / 2,
                          town::kSouth + town::kHeight * town::kUnitsPerPixel * town::kDegreesPerUnit / 2};

    const std::vector<demo::TownPlace> written = demo::TownPlaceList(town::MakeScene(cvnDemoRoot::kTownSeed));
    int chained = 0;
    for (int16_t c = 0; c < search->Categories().CategoryCount(); ++c) {
        SCOPED_TRACE("category " + std::to_string(c));
        std::set<int16_t> expected;
        for (const demo::TownPlace& place : written) {
            if (place.category == c + 1 && place.group != 0)
                expected.insert(static_cast<int16_t>(place.group));
        }
        std::vector<int16_t> groups;
        ASSERT_TRUE(searcher->GroupsOfCategory(groups, c, -1));
        EXPECT_EQ(std::set<int16_t>(groups.begin(), groups.end()), expected);
        EXPECT_EQ(groups.size(), expected.size()) << "each group once";
        for (const int16_t group : expected) {
            SCOPED_TRACE("group " + std::to_string(group));
            // Named as the writer named the chain.
            const char* groupName = searcher->GroupName(group);
            ASSERT_NE(groupName, nullptr);
            EXPECT_EQ(std::string(groupName), demo::TownChains().at(static_cast<size_t>(group - 1)));
            std::vector<std::string> members;
            for (const demo::TownPlace& place : written) {
                if (place.category == c + 1 && place.group == group)
                    members.push_back(place.name);
            }
            ASSERT_EQ(engine.SearchNear(centre, c, -1, group, 10, 15.0, 0, nullptr, &goOn, nullptr, 0, 5.0f), kPlaceOk);
            std::vector<std::string> found;
            COutputPlace* out = nullptr;
            for (int how = kPlaceStepFirst; engine.Step(how, &out) == kPlaceOk; how = kPlaceStepNext) {
                ASSERT_NE(engineMap->CurrentFeature(), nullptr);
                found.push_back(engineMap->CurrentFeature()->Name());
                ASSERT_LE(found.size(), written.size());
            }
            std::sort(found.begin(), found.end());
            std::sort(members.begin(), members.end());
            EXPECT_EQ(found, members);
            ++chained;
        }
    }
    EXPECT_GE(chained, 3) << "chains across several categories";

    // The destination search's fetch of a category's groups over the running maps: a place a
    // group, named, and the count one more than the groups.
    {
        CAddressSearchEngine country(CStateManager::kSelectionValue);
        ASSERT_TRUE(country.OpenCountry(-1));
        cvnCDestinationSelection* selection = country.GetDestinationSelection();
        ASSERT_NE(selection, nullptr);
        for (int16_t c = 0; c < search->Categories().CategoryCount(); ++c) {
            SCOPED_TRACE("fetched category " + std::to_string(c));
            std::set<std::string> expected;
            for (const demo::TownPlace& place : written) {
                if (place.category == c + 1 && place.group != 0)
                    expected.insert(demo::TownChains().at(place.group - 1u));
            }
            cvnPlaceKind23 parent;
            parent.SetCategoryIndex(c);
            parent.SetSubIndex(-1);
            cvnBCRequest request(kRequestSourceSearcher, kFetchNew, kRequestCategoryGroups, -1, nullptr, &parent);
            cvnCDestinationOutput output(false, true);
            int32_t count = -1;
            ASSERT_EQ(selection->Fetch(&request, &output, &count), 0);
            EXPECT_EQ(count, static_cast<int32_t>(expected.size()) + 1);
            std::set<std::string> names;
            for (int i = 0; i < output.GetCount(); ++i) {
                const auto* group = dynamic_cast<const cvnPlaceKind23*>(output.GetAt(i));
                ASSERT_NE(group, nullptr);
                names.insert(QString::fromUtf16(group->GetName()).toStdString());
            }
            EXPECT_EQ(names, expected);
        }
    }
    searcher.reset();
    cvnDropSessionSearchHandle(handle);
    cvnZephraManager::ReleaseDbHandle(handle);
    installation.reset();
    system.reset();
}

}  // namespace
