// The query executor: each kind's filters and sorts against a model order of the same objects,
// the held result, and the distance sort's cell walk against a full sort of all distances.
#include "UgdsActiveTrack.h"
#include "testing/cvnHostThreadState.h"
#include "UgdsCellGrid.h"
#include "UgdsKmlShapes.h"
#include "UgdsMediaPoints.h"
#include "UgdsNearest.h"
#include "UgdsPointIndex.h"
#include "UgdsPointKinds.h"
#include "UgdsQueryExec.h"
#include "UgdsRouteStore.h"
#include "UgdsTestStore.h"
#include "UgdsTrackStore.h"
#include "cvnHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using namespace UgdsTesting;
using UgdsManager::UgdsID_t;

constexpr char16_t kActiveFile[] = u"\\HDD\\Tracks\\Corvana_ActiveTrack.dat";
constexpr double kRefLat = 47.5, kRefLon = 8.5;

// Metres from the reference point, by GeodSolve on the platform's sphere
// (nearest_reference.py).
struct Placed {
    std::u16string name;
    double lat, lon;
    double metres;
};
const Placed kPlaces[] = {
    {u"Alpha", 47.60, 8.40, 13406.2},      {u"bravo", 47.51, 8.52, 1867.8},
    {u"Charlie", 46.00, 7.00, 202043.6},   {u"delta", 48.90, 9.90, 186950.3},
    {u"Echo", 47.49, 8.49, 1341.1},        {u"\u00C4pfel", 47.30, 8.80, 31671.0},
    {u"Far east", 47.50, -171.50, 9445200.0}, {u"South", -33.90, 18.40, 9098900.4},
};

std::u16string Text(double value)
{
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

PointRecord Point(UGDS_Object_e kind, const std::u16string& name, double lat, double lon)
{
    PointRecord r;
    UgdsStorePoint_t p;
    r.cp.lon = UgdsApi::LonToStoreUnits(p, lon);
    r.cp.lat = UgdsApi::LatToStoreUnits(p, lat);
    r.cp.id = UGDS_MakeId(0, kind);
    std::memcpy(r.cp.name, name.c_str(), 2 * std::min<size_t>(name.size(), kUgdsCpNameUnits - 1));
    return r;
}

class QueryExecTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        params_.mountedStorages = 0x3;
        params_.activeTrackFile = kActiveFile;
        ASSERT_TRUE(Open());
    }
    void TearDown() override
    {
        while (api_.Engine() && (Engine().Flags() & UGDS::kFlagQueryHeld))
            api_.FreeQueryResult();
        StoreTest::TearDown();
    }
    // Registers the records in one session; their identifiers by name.
    void Register(std::vector<PointRecord> records)
    {
        ASSERT_EQ(Engine().StartSession(), 1);
        ASSERT_EQ(Point_IndexCPEverywhere(Engine(), records.data(), static_cast<int>(records.size())),
                  static_cast<int>(records.size()));
        ASSERT_EQ(Engine().EndSession(), 1);
        for (const PointRecord& r : records)
            ids_[r.cp.name] = r.cp.id;
    }
    // The names of a query's result, the result freed; "failed" when the query fails.
    std::vector<std::u16string> List(const std::u16string& text)
    {
        const UgdsQueryResult* result = api_.Query(text.c_str());
        if (result == nullptr)
            return {u"failed"};
        std::vector<std::u16string> out;
        for (int32_t i = 0; i < result->count; ++i)
            out.push_back(NameOf(result->ids[i]));
        api_.FreeQueryResult();
        return out;
    }
    std::vector<UgdsID_t> Ids(const std::u16string& text)
    {
        const UgdsQueryResult* result = api_.Query(text.c_str());
        EXPECT_NE(result, nullptr) << std::string(text.begin(), text.end());
        if (result == nullptr)
            return {};
        std::vector<UgdsID_t> out(result->ids, result->ids + result->count);
        api_.FreeQueryResult();
        return out;
    }
    std::u16string NameOf(UgdsID_t id) const
    {
        for (const auto& [name, known] : ids_)
            if (known == id)
                return name;
        return u"?";
    }
    uint32_t DataFile(const std::string& name)
    {
        WriteHost("HDD/USR/GC/" + name, "<gpx></gpx>");
        EXPECT_EQ(Engine().StartSession(), 1);
        const uint32_t slot = Engine().Strips().XmlSlotAlloc();
        {
            UgdsXmlSlotAccess access(Engine(), slot, true);
            std::memset(access.Data(), 0, UgdsXmlSlotAccess::kSlotBytes);
            const std::u16string path = u"\\HDD\\USR\\GC\\" + std::u16string(name.begin(), name.end());
            std::memcpy(access.Data() + UgdsXmlSlotAccess::kPathOffset, path.c_str(), 2 * path.size());
            access.MarkChanged();
        }
        EXPECT_EQ(Engine().EndSession(), 1);
        return slot;
    }

    std::map<std::u16string, UgdsID_t> ids_;
};

using Names = std::vector<std::u16string>;

struct Case {
    std::u16string query;
    Names expected;
};

void ExpectCases(const std::vector<Case>& cases, const std::function<Names(const std::u16string&)>& run)
{
    for (const Case& c : cases)
        EXPECT_EQ(run(c.query), c.expected) << std::string(c.query.begin(), c.query.end());
}

// The model's nearest-first order of the places given.
Names NearestModel(const std::vector<std::u16string>& names)
{
    std::vector<const Placed*> chosen;
    for (const Placed& p : kPlaces)
        if (std::find(names.begin(), names.end(), p.name) != names.end())
            chosen.push_back(&p);
    std::sort(chosen.begin(), chosen.end(), [](const Placed* a, const Placed* b) { return a->metres < b->metres; });
    Names out;
    for (const Placed* p : chosen)
        out.push_back(p->name);
    return out;
}

const std::u16string kNearest = u"SORT_BY(NEAREST(47.5,8.5))";

TEST_F(QueryExecTest, WaypointFiltersAndSortsFollowTheModel)
{
    // time, favourite, symbol
    const struct {
        uint32_t time;
        bool favourite;
        uint16_t symbol;
    } extra[] = {{500, true, 5}, {300, false, 3}, {300, false, 5}, {100, false, 3},
                 {900, true, 1}, {200, false, 3}, {700, false, 1}, {600, false, 5}};
    std::vector<PointRecord> records;
    for (size_t i = 0; i < std::size(kPlaces); ++i) {
        PointRecord r = Point(UGDS_Object_e::Waypoint, kPlaces[i].name, kPlaces[i].lat, kPlaces[i].lon);
        r.time = extra[i].time;
        r.cp.symbol = extra[i].symbol;
        r.cp.flags = extra[i].favourite ? UgdsCpState::kFavourite : 0;
        records.push_back(r);
    }
    Register(records);
    Names all;
    for (const Placed& p : kPlaces)
        all.push_back(p.name);
    const std::vector<Case> cases = {
        // Language order: the umlaut sorts as its base letter, case folded.
        {u"SEARCH(WAYPOINTS),SORT_BY(NAME)", {u"Alpha", u"\u00C4pfel", u"bravo", u"Charlie", u"delta", u"Echo", u"Far east", u"South"}},
        // Newest first; of equal times the later identifier first.
        {u"SEARCH(WAYPOINTS),SORT_BY(DATE)", {u"Echo", u"Far east", u"South", u"Alpha", u"Charlie", u"bravo", u"\u00C4pfel", u"delta"}},
        // Symbol sections in the order they were made, identifiers within.
        {u"SEARCH(WAYPOINTS),SORT_BY(TYPE)", {u"Alpha", u"Charlie", u"South", u"bravo", u"delta", u"\u00C4pfel", u"Echo", u"Far east"}},
        {u"SEARCH(WAYPOINTS)," + kNearest, NearestModel(all)},
        {u"SEARCH(WAYPOINTS),SORT_BY(NAME),NAME(\"a\")", {u"Alpha", u"\u00C4pfel"}},
        {u"SEARCH(WAYPOINTS),SORT_BY(DATE),FROM_FAVORITES_LIST", {u"Echo", u"Alpha"}},
        {u"SEARCH(WAYPOINTS),SORT_BY(NAME),FROM_FAVORITES_LIST&NAME(\"e\")", {u"Echo"}},
        {u"SEARCH(WAYPOINTS)," + kNearest + u",NAME(\"a\")", NearestModel({u"Alpha", u"\u00C4pfel"})},
        {u"SEARCH(WAYPOINTS),SORT_BY(NAME),NAME_OR_ID(\"xx\")", {u"Alpha", u"\u00C4pfel", u"bravo", u"Charlie", u"delta", u"Echo", u"Far east", u"South"}},
        {u"SEARCH(WAYPOINTS),SORT_BY(NAME),NAME(\"zz\")", {}},
        // Keys the kind does not list, and two kinds at once.
        {u"SEARCH(WAYPOINTS),SORT_BY(GC_ID)", {}},
        {u"SEARCH(WAYPOINTS),SORT_BY(FAV_POINTS)", {}},
        {u"SEARCH(WAYPOINTS|GEOCACHES),SORT_BY(NAME)", {}},
        {u"SEARCH(SPEEDTRAPS),SORT_BY(NAME)", {}},
    };
    ExpectCases(cases, [&](const std::u16string& q) { return List(q); });
}

TEST_F(QueryExecTest, GeocacheFiltersAndSortsFollowTheModel)
{
    const uint32_t slot = DataFile("caches.gpx");
    // code, name, flags (status, size digit, difficulty, terrain), symbol, time, favourite points
    const struct {
        const char16_t* code;
        const char16_t* name;
        uint32_t state;
        uint32_t size, difficulty, terrain;
        uint16_t symbol;
        uint32_t time, points;
        uint32_t more;
    } caches[] = {
        {u"GC1001", u"Mill", 0x0000, 2, 0, 1, 7, 400, 5, UgdsCpState::kFavourite},
        {u"GC1002", u"Bridge", 0x2000, 1, 2, 0, 8, 100, 9, 0},
        {u"OC1003", u"Tower", 0x4000, 2, 2, 3, 7, 300, 1, 0},
        {u"GC2004", u"\u00C4quadukt", 0x8000, 6, 8, 8, 9, 200, 5, UgdsCpState::kFlag8},
        {u"CV0005", u"cave", 0x0000, 0, 0, 0, 8, 500, 0, UgdsCpState::kOwnGeocache},
    };
    std::vector<PointRecord> records;
    for (size_t i = 0; i < std::size(caches); ++i) {
        PointRecord r = Point(UGDS_Object_e::Geocache, caches[i].name, kPlaces[i].lat, kPlaces[i].lon);
        std::memcpy(r.kind.geocache.code, caches[i].code, 2 * std::char_traits<char16_t>::length(caches[i].code));
        const uint32_t attributes = caches[i].difficulty + 9 * caches[i].terrain + 81 * caches[i].size;
        r.cp.flags = caches[i].state | caches[i].more | attributes << UgdsCpState::kAttributesShift;
        r.cp.symbol = caches[i].symbol;
        r.time = caches[i].time;
        r.kind.geocache.updated = caches[i].time;
        r.kind.geocache.favouritePoints = caches[i].points;
        r.location = slot << 20 | 100;
        records.push_back(r);
    }
    Register(records);
    const Names byName = {u"\u00C4quadukt", u"Bridge", u"cave", u"Mill", u"Tower"};
    const std::vector<Case> cases = {
        {u"SEARCH(GEOCACHES),SORT_BY(NAME)", byName},
        {u"SEARCH(GEOCACHES),SORT_BY(DATE)", {u"cave", u"Mill", u"Tower", u"\u00C4quadukt", u"Bridge"}},
        // Most favourite points first; of equal counts the later identifier first.
        {u"SEARCH(GEOCACHES),SORT_BY(FAV_POINTS)", {u"Bridge", u"\u00C4quadukt", u"Mill", u"Tower", u"cave"}},
        {u"SEARCH(GEOCACHES),SORT_BY(GC_ID)", {u"cave", u"Mill", u"Bridge", u"\u00C4quadukt", u"Tower"}},
        {u"SEARCH(GEOCACHES),SORT_BY(TYPE)", {u"Mill", u"Tower", u"Bridge", u"cave", u"\u00C4quadukt"}},
        // At the places of Alpha, bravo, Charlie, delta and Echo.
        {u"SEARCH(GEOCACHES)," + kNearest, {u"cave", u"Bridge", u"Mill", u"\u00C4quadukt", u"Tower"}},
        {u"SEARCH(GEOCACHES),SORT_BY(DATE_FOUND)", {}},
        {u"SEARCH(GEOCACHES),SORT_BY(NAME),STATUS(found)", {u"cave", u"Mill"}},
        {u"SEARCH(GEOCACHES),SORT_BY(NAME),STATUS(not_found|needs_maintenance)", {u"\u00C4quadukt", u"Bridge"}},
        {u"SEARCH(GEOCACHES),SORT_BY(DATE),STATUS(found|not_attempted)", {u"cave", u"Mill", u"Tower"}},
        {u"SEARCH(GEOCACHES),SORT_BY(NAME),STATUS(have_trackables)", {u"\u00C4quadukt"}},
        {u"SEARCH(GEOCACHES),SORT_BY(NAME),STATUS(newly_created)", {u"cave"}},
        {u"SEARCH(GEOCACHES),SORT_BY(NAME),STATUS(not_found|newly_created)", {u"Bridge", u"cave"}},
        // Every status word: no narrowing, not even by the two extra words.
        {u"SEARCH(GEOCACHES),SORT_BY(NAME),STATUS(found|not_found|not_attempted|needs_maintenance|newly_created)", byName},
        {u"SEARCH(GEOCACHES),SORT_BY(NAME),SIZE(micro)", {u"Bridge"}},
        {u"SEARCH(GEOCACHES),SORT_BY(NAME),SIZE(small|other)", {u"\u00C4quadukt", u"Mill", u"Tower"}},
        {u"SEARCH(GEOCACHES),SORT_BY(NAME),SIZE(micro|small|regular|large|other|unknown|virtual)", byName},
        {u"SEARCH(GEOCACHES),SORT_BY(NAME),DIFFICULTY(2_0)", {u"Bridge", u"Tower"}},
        {u"SEARCH(GEOCACHES),SORT_BY(NAME),TERRAIN(5_0)&DIFFICULTY(5_0)", {u"\u00C4quadukt"}},
        {u"SEARCH(GEOCACHES),SORT_BY(NAME),DIFFICULTY(2_0)&TERRAIN(1_0)", {u"Bridge"}},
        {u"SEARCH(GEOCACHES),SORT_BY(NAME),TYPE(7)", {u"Mill", u"Tower"}},
        {u"SEARCH(GEOCACHES),SORT_BY(NAME),TYPE(7|9)", {u"\u00C4quadukt", u"Mill", u"Tower"}},
        {u"SEARCH(GEOCACHES),SORT_BY(NAME),TYPE(4)", {}},
        {u"SEARCH(GEOCACHES),SORT_BY(NAME),FROM_FAVORITES_LIST", {u"Mill"}},
        // Names and codes both.
        {u"SEARCH(GEOCACHES),SORT_BY(NAME),NAME(\"c\")", {u"cave"}},
        {u"SEARCH(GEOCACHES),SORT_BY(NAME),NAME(\"g\")", {u"\u00C4quadukt", u"Bridge", u"Mill"}},
        // From the third character on.
        {u"SEARCH(GEOCACHES),SORT_BY(NAME),NAME_OR_ID(\"XX1003\")", {u"Tower"}},
        {u"SEARCH(GEOCACHES),SORT_BY(NAME),NAME_OR_ID(\"GC9999\")", {}},
        {u"SEARCH(GEOCACHES),SORT_BY(NAME),NAME_OR_ID(\"GC1001\")&STATUS(found)", {u"Mill"}},
        // A filter written without its values narrows to nothing rather than misreading the next.
        {u"SEARCH(GEOCACHES),SORT_BY(NAME),STATUS&SIZE(small)", {}},
    };
    ExpectCases(cases, [&](const std::u16string& q) { return List(q); });
}

TEST_F(QueryExecTest, MediaPointsOldestFirstAndThoseWithoutPositionAfterTheNearest)
{
    // name, tag position (none: no tag), time, type
    const struct {
        const char* name;
        bool tagged;
        double lat, lon;
        uint32_t time, type;
    } media[] = {{"a", true, 47.60, 8.40, 300, UgdsMediaType::kPicture},
                 {"b", false, 0, 0, 0, UgdsMediaType::kPicture},
                 {"c", true, 47.49, 8.49, 100, UgdsMediaType::kSound},
                 {"d", true, 47.51, 8.52, 200, UgdsMediaType::kVideo}};
    for (const auto& m : media) {
        std::string name = m.name;
        if (m.tagged) {
            UgdsMediaTag tag;
            UgdsStorePoint_t p;
            tag.lat = UgdsApi::LatToStoreUnits(p, m.lat);
            tag.lon = UgdsApi::LonToStoreUnits(p, m.lon);
            tag.time = m.time;
            char16_t text[kUgdsMediaTagChars + 1];
            ASSERT_EQ(UgdsApi::MP_BuildName(tag, text), 1);
            name += cvnHost::ToUtf8(text);
        }
        WriteHost("HDD/USR/M/" + name + ".jpg", "media");
        const std::u16string path = u"\\HDD\\USR\\M\\" + cvnHost::ToUtf16(name) + u".jpg";
        ASSERT_EQ(api_.MP_Add(path.c_str(), m.type, 0), 1);
        ids_[std::u16string(1, static_cast<char16_t>(m.name[0]))] = api_.MP_GetByFile(path.c_str());
    }
    const std::vector<Case> cases = {
        {u"SEARCH(MEDIAPOINTS),SORT_BY(DATE)", {u"b", u"c", u"d", u"a"}},
        {u"SEARCH(MEDIAPOINTS),SORT_BY(NAME)", {u"a", u"b", u"c", u"d"}},
        {u"SEARCH(MEDIAPOINTS),SORT_BY(NAME),MEDIATYPE(pictures)", {u"a", u"b"}},
        {u"SEARCH(MEDIAPOINTS),SORT_BY(NAME),MEDIATYPE(sounds|movies)", {u"c", u"d"}},
        {u"SEARCH(MEDIAPOINTS),SORT_BY(NAME),MEDIATYPE(pictures|sounds|movies)", {u"a", u"b", u"c", u"d"}},
        {u"SEARCH(MEDIAPOINTS)," + kNearest, {u"c", u"d", u"a", u"b"}},
        {u"SEARCH(MEDIAPOINTS)," + kNearest + u",MEDIATYPE(pictures)", {u"a", u"b"}},
        {u"SEARCH(MEDIAPOINTS),SORT_BY(TYPE)", {}},
    };
    ExpectCases(cases, [&](const std::u16string& q) { return List(q); });
}

TEST_F(QueryExecTest, CustomPoisByCategoryNameDateAndDistance)
{
    std::vector<PointRecord> records;
    const struct {
        const char16_t* name;
        uint32_t category, time;
        int place;
    } pois[] = {{u"Fuel", 5, 10, 4}, {u"Food", 5, 30, 1}, {u"Bank", 7, 20, 0}};
    const uint32_t file = DataFile("pois.kml");
    for (const auto& poi : pois) {
        PointRecord r = Point(UGDS_Object_e::CustomPoi, poi.name, kPlaces[poi.place].lat, kPlaces[poi.place].lon);
        r.kind.customPoi.category = poi.category;
        r.time = poi.time;
        r.location = file << 20;
        records.push_back(r);
    }
    Register(records);
    ASSERT_EQ(api_.SetFileSelection(u"\\HDD\\USR\\GC\\pois.kml"), 1);
    const std::vector<Case> cases = {
        {u"SEARCH(CUSTOM_POIS),SORT_BY(NAME)", {u"Bank", u"Food", u"Fuel"}},
        {u"SEARCH(CUSTOM_POIS),SORT_BY(DATE)", {u"Food", u"Bank", u"Fuel"}},
        {u"SEARCH(CUSTOM_POIS),SORT_BY(NAME),PARENT_CATEGORY_ID(5)", {u"Food", u"Fuel"}},
        {u"SEARCH(CUSTOM_POIS),SORT_BY(NAME),PARENT_CATEGORY_ID(9)", {}},
        {u"SEARCH(CUSTOM_POIS),SORT_BY(NAME),PARENT_CATEGORY_ID(5|7)", {u"failed"}},
        // At Echo, bravo and Alpha.
        {u"SEARCH(CUSTOM_POIS)," + kNearest, {u"Fuel", u"Food", u"Bank"}},
        {u"SEARCH(CUSTOM_POIS)," + kNearest + u",NAME(\"f\")", {u"Fuel", u"Food"}},
        {u"SEARCH(CUSTOM_POIS),SORT_BY(GC_ID)", {}},
    };
    ExpectCases(cases, [&](const std::u16string& q) { return List(q); });
}

TEST_F(QueryExecTest, ResultIsHeldUntilFreedAndFailuresHoldNothing)
{
    Register({Point(UGDS_Object_e::Waypoint, u"One", 1, 1)});
    const UgdsQueryResult* result = api_.Query(u"SEARCH(WAYPOINTS),SORT_BY(NAME)");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->count, 1);
    EXPECT_EQ(api_.Query(u"SEARCH(WAYPOINTS),SORT_BY(NAME)"), nullptr);
    EXPECT_EQ(api_.GetLastError(), UGDS_ERR_BUSY);
    api_.FreeQueryResult();
    api_.FreeQueryResult();  // nothing held: no effect on the lock
    // Empty results are held like any other.
    result = api_.Query(u"SEARCH(POLYLINES),SORT_BY(NAME),NAME(\"x\")");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->count, 0);
    EXPECT_EQ(api_.Query(u"SEARCH(TRACKS),SORT_BY(NAME)"), nullptr);
    api_.FreeQueryResult();
    // A bad text: 3 with the position, nothing held.
    EXPECT_EQ(api_.Query(u"SEARCH(WAYPOINTS),SORT_BY(HEIGHT)"), nullptr);
    EXPECT_EQ(api_.GetLastError(), UGDS_ERR_QUERY_SYNTAX);
    EXPECT_GT(api_.GetLastErrorDetails(), 0);
    EXPECT_FALSE(Engine().Flags() & UGDS::kFlagQueryHeld);
    ASSERT_NE(api_.Query(u"SEARCH(WAYPOINTS),SORT_BY(DATE)"), nullptr);
    EXPECT_EQ(api_.GetLastError(), UGDS_OK);
    api_.FreeQueryResult();
    // While a result is held another thread's store call waits for it to be freed.
    ASSERT_NE(api_.Query(u"SEARCH(WAYPOINTS),SORT_BY(NAME)"), nullptr);
    std::atomic<bool> started{false}, done{false};
    std::atomic<pid_t> otherId{0};
    std::thread other([&] {
        otherId = cvnHostTesting::CurrentThreadId();
        started = true;
        EXPECT_NE(api_.Query(u"SEARCH(WAYPOINTS),SORT_BY(NAME)"), nullptr);
        done = true;
        api_.FreeQueryResult();
    });
    while (!started)
        std::this_thread::yield();
    EXPECT_TRUE(cvnHostTesting::EventuallyBlocked(otherId.load()));  // held, not past
    EXPECT_FALSE(done);
    api_.FreeQueryResult();
    other.join();
    EXPECT_TRUE(done);
    EXPECT_FALSE(Engine().Flags() & UGDS::kFlagQueryHeld);
}

TEST_F(QueryExecTest, EmptyStoreAndTheUnmountedStorageOne)
{
    EXPECT_EQ(List(u"SEARCH(Waypoints),SORT_BY(DATE)"), Names{});
    PointRecord onOne = Point(UGDS_Object_e::Waypoint, u"Card point", 1, 1);
    onOne.cp.flags = 1u << UgdsCpState::kStorageShift;
    PointRecord trap = Point(UGDS_Object_e::SpeedTrap, u"Card trap", 1, 2);
    trap.cp.flags = 1u << UgdsCpState::kStorageShift;
    Register({onOne, Point(UGDS_Object_e::Waypoint, u"Inner point", 2, 2), trap});
    EXPECT_EQ(List(u"SEARCH(WAYPOINTS),SORT_BY(NAME)"), (Names{u"Card point", u"Inner point"}));
    Engine().SetMountedStorages(1);
    EXPECT_EQ(List(u"SEARCH(WAYPOINTS),SORT_BY(NAME)"), Names{u"Inner point"});
    EXPECT_EQ(List(u"SEARCH(WAYPOINTS),SORT_BY(NEAREST(1,1))"), Names{u"Inner point"});
    EXPECT_EQ(List(u"SEARCH(SPEEDTRAPS),SORT_BY(NAME)"), Names{u"Card trap"});
}

TEST_F(QueryExecTest, ChildWaypointsOfACacheCompareFromTheThirdCharacter)
{
    std::vector<PointRecord> records;
    for (const auto& [name, parent] : {std::pair{u"GC77AB-1", u"GC77AB"}, std::pair{u"OC77AB", u"OC77AB"},
                                       std::pair{u"GC88", u"GC88"}, std::pair{u"77AB", u"XX"}}) {
        PointRecord r = Point(UGDS_Object_e::GeocacheChild, name, 3, 3);
        std::memcpy(r.kind.parentCode, parent, 2 * std::char_traits<char16_t>::length(parent));
        records.push_back(r);
    }
    Register(records);
    EXPECT_EQ(List(u"SEARCH(WAYPOINTS),SORT_BY(NAME),CHILD_OF(\"ZZ77AB\")"), Names{u"OC77AB"});
    EXPECT_EQ(List(u"SEARCH(WAYPOINTS),SORT_BY(NAME),CHILD_OF(\"ZZ\")"), Names{});
    // Their name table holds their caches' codes.
    EXPECT_EQ(List(u"SEARCH(WAYPOINTS),SORT_BY(NAME),CHILD_WPTS_ONLY"),
              (Names{u"GC77AB-1", u"GC88", u"OC77AB", u"77AB"}));
}

TEST_F(QueryExecTest, TracksAndRoutesFromTheirHeaders)
{
    TrackPoint first;
    UgdsStorePoint_t p;
    first.lon = UgdsApi::LonToStoreUnits(p, 8.0);
    first.lat = UgdsApi::LatToStoreUnits(p, 47.0);
    first.time = 1000;
    ASSERT_EQ(api_.TRK_AddActivePoint(first), 1);
    // name, centre lat, lon, created, colour, flags
    const struct {
        const char16_t* name;
        double lat, lon;
        uint32_t created, colour;
        uint8_t flags;
    } tracks[] = {{u"Morning", 47.5, 8.5, 300, 2, TrackHeaderFlags::kFavourite},
                  {u"evening", 10.0, 10.0, 500, 1, 0},
                  {u"Midday", 47.0, 9.0, 100, 3, 0},
                  {u"Card walk", 47.6, 8.5, 900, 0, 1 << 3}};
    for (const auto& t : tracks) {
        UgdsTrackSession session(Engine());
        const uint32_t id = TRKI_NewTrackID(Engine());
        std::vector<TrackPoint> points(2, first);
        points[0].lon = UgdsApi::LonToStoreUnits(p, t.lon - 0.1);
        points[1].lon = UgdsApi::LonToStoreUnits(p, t.lon + 0.1);
        points[0].lat = points[1].lat = UgdsApi::LatToStoreUnits(p, t.lat);
        TrackHeader h;
        ASSERT_EQ(TRKI_UpdateBin(Engine(), h, points.data(), 2), 1);
        std::memcpy(h.name, t.name, 2 * std::char_traits<char16_t>::length(t.name));
        h.creationTime = t.created;
        h.color = t.colour;
        h.flags = t.flags;
        ASSERT_EQ(TRKI_WriteHeader(Engine(), id, h, false), 1);
        ASSERT_EQ(session.End(), 1);
        ids_[t.name] = id;
    }
    ids_[u"active"] = UgdsIds::kActiveTrack;
    const std::vector<Case> trackCases = {
        {u"SEARCH(TRACKS),SORT_BY(NAME)", {u"active", u"Card walk", u"evening", u"Midday", u"Morning"}},
        {u"SEARCH(TRACKS),SORT_BY(DATE)", {u"active", u"Card walk", u"evening", u"Morning", u"Midday"}},
        {u"SEARCH(TRACKS),SORT_BY(TYPE)", {u"active", u"Card walk", u"evening", u"Morning", u"Midday"}},
        {u"SEARCH(TRACKS),SORT_BY(NEAREST(47.5,8.5))", {u"active", u"Morning", u"Card walk", u"Midday", u"evening"}},
        // The active track comes first whatever the filters say.
        {u"SEARCH(TRACKS),SORT_BY(NAME),NAME(\"m\")", {u"active", u"Midday", u"Morning"}},
        {u"SEARCH(TRACKS),SORT_BY(NAME),NAME(\"x\")", {u"active"}},
        {u"SEARCH(TRACKS),SORT_BY(NAME),FROM_FAVORITES_LIST", {u"active", u"Morning"}},
    };
    ExpectCases(trackCases, [&](const std::u16string& q) { return List(q); });
    Engine().SetMountedStorages(1);
    EXPECT_EQ(List(u"SEARCH(TRACKS),SORT_BY(NAME)"), (Names{u"active", u"evening", u"Midday", u"Morning"}));
    Engine().SetMountedStorages(3);

    auto route = [&](const char16_t* name, double lat, uint32_t created, uint8_t flags) {
        UgdsTrackSession session(Engine());
        const uint32_t id = RTEI_NewRouteID(Engine());
        std::vector<RoutePoint> points(2);
        points[0].lat = points[1].lat = UgdsApi::LatToStoreUnits(p, lat);
        points[0].lon = UgdsApi::LonToStoreUnits(p, 8.4);
        points[1].lon = UgdsApi::LonToStoreUnits(p, 8.6);
        RouteHeader h;
        EXPECT_EQ(RTEI_BuildHeader(Engine(), h, points.data(), 2), 1);
        std::memcpy(h.name, name, 2 * std::char_traits<char16_t>::length(name));
        h.creationTime = created;
        h.flags = flags;
        EXPECT_EQ(RTEI_WriteHeader(Engine(), id, h), 1);
        EXPECT_EQ(session.End(), 1);
        ids_[name] = id;
    };
    route(u"To the lake", 47.6, 20, 0);
    route(u"around", 40.0, 10, RouteHeaderFlags::kFavourite);
    const std::vector<Case> routeCases = {
        {u"SEARCH(ROUTES),SORT_BY(NAME)", {u"around", u"To the lake"}},
        {u"SEARCH(ROUTES),SORT_BY(DATE)", {u"To the lake", u"around"}},
        {u"SEARCH(ROUTES),SORT_BY(NEAREST(40,8.5))", {u"around", u"To the lake"}},
        {u"SEARCH(ROUTES),SORT_BY(NAME),FROM_FAVORITES_LIST", {u"around"}},
        {u"SEARCH(ROUTES),SORT_BY(NAME),NAME(\"to t\")", {u"To the lake"}},
        // No key: slot order.
        {u"SEARCH(ROUTES),SORT_BY(TYPE)", {u"To the lake", u"around"}},
    };
    ExpectCases(routeCases, [&](const std::u16string& q) { return List(q); });
}

TEST_F(QueryExecTest, CellWalkGivesTheOrderOfAllDistances)
{
    // Points crowd the date line and the far north, where a point clamped into a cell in store
    // units is not the cell's nearest point.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<PointRecord> records;
    for (int i = 0; i < 600; ++i) {
        double lat = 0, lon = 0;
        switch (i % 3) {
        case 0: lat = -60 + 120 * unit(random), lon = 178 + 4 * unit(random); break;
        case 1: lat = 70 + 19 * unit(random), lon = -180 + 360 * unit(random); break;
        default: lat = -89 + 178 * unit(random), lon = -180 + 360 * unit(random); break;
        }
        if (lon > 180)
            lon -= 360;
        records.push_back(Point(i % 2 ? UGDS_Object_e::Waypoint : UGDS_Object_e::SpeedTrap,
                                (i % 4 < 2 ? u"a" : u"b") + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)),
                                lat, lon));
    }
    ASSERT_EQ(Engine().StartSession(), 1);
    ASSERT_EQ(Point_IndexCPEverywhere(Engine(), records.data(), static_cast<int>(records.size())), 600);
    ASSERT_EQ(Engine().EndSession(), 1);
    ASSERT_GT(UgdsGrid::CellCount(Engine()), 4u);
    const struct {
        double lat, lon;
    } references[] = {{0.0, -179.95}, {80.0, 10.0}, {-60.0, 179.9}, {47.5, 8.5}};
    for (const auto& r : references) {
        UgdsStorePoint_t p;
        const uint32_t lon = UgdsApi::LonToStoreUnits(p, r.lon), lat = UgdsApi::LatToStoreUnits(p, r.lat);
        // All waypoints (no candidates) and the "a" names (candidates beyond the direct limit).
        for (const char16_t* filter : {u"", u",NAME(\"a\")"}) {
            std::vector<uint32_t> model;
            for (const PointRecord& rec : records)
                if (rec.cp.id % 16 == 0 && (*filter == 0 || rec.cp.name[0] == u'a'))
                    model.push_back(rec.cp.id);
            ASSERT_GT(model.size(), static_cast<size_t>(UgdsNearest::kDirectLimit));
            const std::u16string query = u"SEARCH(WAYPOINTS),SORT_BY(NEAREST(" + Text(r.lat) + u"," + Text(r.lon) +
                                         u"))" + filter;
            const std::vector<UgdsID_t> got = Ids(query);
            ASSERT_EQ(got.size(), model.size());
            std::vector<UgdsID_t> sorted(got);
            std::sort(sorted.begin(), sorted.end());
            std::sort(model.begin(), model.end());
            EXPECT_EQ(sorted, model);
            std::map<UgdsID_t, uint32_t> where;
            for (const PointRecord& rec : records)
                where[rec.cp.id] = UGDS_StoreDistance(lon, lat, rec.cp.lon, rec.cp.lat);
            for (size_t i = 1; i < got.size(); ++i)
                ASSERT_LE(where[got[i - 1]], where[got[i]]) << "at " << i << " from " << r.lat << ", " << r.lon;
        }
    }
}

TEST(CellDistanceBound, NeverAboveTheDistanceToAPointInside)
{
    std::mt19937 random(3);
    std::uniform_int_distribution<uint32_t> any(0, 0x7FFFFFFF);
    std::uniform_int_distribution<uint32_t> side(1, 0x4000000);
    for (int i = 0; i < 3000; ++i) {
        const uint32_t xmin = any(random) % 0x7C000000, ymin = any(random) % 0x7C000000;
        const uint32_t xmax = xmin + side(random), ymax = ymin + side(random);
        const uint32_t lon = any(random), lat = any(random);
        const uint32_t bound = UGDS_CellDistanceBound(lon, lat, xmin, ymin, xmax, ymax);
        for (int k = 0; k < 16; ++k) {
            const uint32_t x = xmin + (xmax - xmin) / 15 * static_cast<uint32_t>(k % 4 * 5);
            const uint32_t y = ymin + (ymax - ymin) / 15 * static_cast<uint32_t>(k / 4 * 5);
            ASSERT_LE(bound, UGDS_StoreDistance(lon, lat, x, y))
                << i << ": " << UgdsApi::StoreUnitsToLat(lat) << ", " << UgdsApi::StoreUnitsToLon(lon) << " to "
                << UgdsApi::StoreUnitsToLat(y) << ", " << UgdsApi::StoreUnitsToLon(x) << " in lat "
                << UgdsApi::StoreUnitsToLat(ymax) << " .. " << UgdsApi::StoreUnitsToLat(ymin) << ", lon "
                << UgdsApi::StoreUnitsToLon(xmin) << " .. " << UgdsApi::StoreUnitsToLon(xmax);
        }
    }
}

TEST_F(QueryExecTest, AddressPointsOutnumberingTheCountAreAllPlaced)
{
    // Two entries with five addresses: the working pairs are not bounded by the entries.
    std::vector<PointRecord> records;
    for (int i = 0; i < 5; ++i) {
        PointRecord r = Point(UGDS_Object_e::AddressPoint, u"Address", 47.0 + i * 0.1, 8.0);
        r.kind.addressPoint.owner = i < 3 ? 0x19u : 0x29u;
        r.kind.addressPoint.nameRecord = -1;
        records.push_back(r);
    }
    ASSERT_EQ(Engine().StartSession(), 1);
    for (PointRecord& r : records)
        ASSERT_NE(Point_AddABAddress(Engine(), r), 0u);
    ASSERT_EQ(Engine().EndSession(), 1);
    UgdsNearest::Inclusion flags = {};
    flags[6] = 1;
    UgdsStorePoint_t p;
    std::vector<uint32_t> out;
    ASSERT_EQ(CP_PrepareCPListByNearest(Engine(), UgdsApi::LonToStoreUnits(p, 8.0), UgdsApi::LatToStoreUnits(p, 47.45),
                                        out, nullptr, 2, flags),
              5);
    const std::vector<uint32_t> expected = {records[4].cp.id, records[3].cp.id, records[2].cp.id, records[1].cp.id,
                                            records[0].cp.id};
    EXPECT_EQ(out, expected);
}

int stopAfter = 0;
int calls = 0;
int nestedError = 0;
int Placement(void* user, int placed)
{
    ++calls;
    // A query from inside the walk is refused: the running one owns the result.
    auto* api = static_cast<UgdsApi*>(user);
    if (api->Query(u"SEARCH(WAYPOINTS),SORT_BY(NAME)") == nullptr)
        nestedError = api->GetLastError();
    api->FreeQueryResult();
    return placed >= stopAfter ? 0 : 1;
}

TEST_F(QueryExecTest, PlacementCallbackEndsTheWalkWithWhatIsPlaced)
{
    api_.DeInit();
    params_.placement = Placement;
    params_.user = &api_;
    ASSERT_TRUE(Open());
    std::vector<PointRecord> records;
    for (int i = 0; i < 600; ++i)
        records.push_back(Point(UGDS_Object_e::Waypoint, u'P' + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)),
                                -80 + 0.27 * i, -170 + 0.57 * i));
    Register(records);
    ASSERT_GT(UgdsGrid::CellCount(Engine()), 2u);
    stopAfter = 1;
    calls = 0;
    const std::vector<UgdsID_t> got = Ids(u"SEARCH(WAYPOINTS),SORT_BY(NEAREST(0,0))");
    EXPECT_GE(calls, 1);
    EXPECT_EQ(nestedError, UGDS_ERR_BUSY);
    EXPECT_GE(got.size(), 1u);
    EXPECT_LT(got.size(), records.size());
    stopAfter = 1000;
    EXPECT_EQ(Ids(u"SEARCH(WAYPOINTS),SORT_BY(NEAREST(0,0))").size(), records.size());
}

TEST_F(QueryExecTest, GeocacheSummaryCountsTheStatusSections)
{
    const char* empty = api_.GetGeocachesSummaryXml();
    ASSERT_NE(empty, nullptr);
    EXPECT_NE(std::string(empty).find("<total>0</total>\r\n   <found>0</found>\r\n   <not_found>0</not_found>\r\n"
                                      "   <not_attempted>0</not_attempted>\r\n   <need_repair>0</need_repair>"),
              std::string::npos)
        << empty;
    const uint32_t slot = DataFile("s.gpx");
    std::vector<PointRecord> records;
    const uint32_t states[] = {0, 0, 0x2000, 0x4000, 0x4000, 0x4000, 0x8000};
    for (size_t i = 0; i < std::size(states); ++i) {
        PointRecord r = Point(UGDS_Object_e::Geocache, u"C", 1, 1);
        const std::u16string code = u"GC" + std::u16string(1, static_cast<char16_t>(u'A' + i));
        std::memcpy(r.kind.geocache.code, code.c_str(), 2 * code.size());
        r.cp.flags = states[i];
        r.location = slot << 20 | 10;
        records.push_back(r);
    }
    Register(records);
    const std::string text = api_.GetGeocachesSummaryXml();
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<cvnGCsSummary>\r\n", 0), 0u);
    EXPECT_NE(text.find("<total>7</total>\r\n   <found>2</found>\r\n   <not_found>1</not_found>\r\n"
                        "   <not_attempted>3</not_attempted>\r\n   <need_repair>1</need_repair>\r\n</cvnGCsSummary>"),
              std::string::npos)
        << text;
}

}  // namespace

namespace {

// Address-book entries as the address book indexes them: index entry, time, name and symbol
// tables of their list, and the shared category, phone and Mdl tables.
class AddressListTest : public QueryExecTest {
protected:
    struct Entry {
        std::u16string name;
        uint32_t list;  // 0 address book, 1 previous destinations, 2 itinerary, 3 logbook
        uint32_t time;
        bool mdl = false;
        std::u16string category = u"";
        std::u16string homePhone = u"";
        std::u16string workPhone = u"";
        std::vector<std::pair<double, double>> addresses = {};
        int32_t driver = -1;  // name record of the addresses
    };
    // The tables leave their shared length words (the counts) to the indexer.
    void Count(uint32_t word) { Engine().SetAddU32(word, Engine().AddU32(word) + 1); }
    void Index(const std::vector<Entry>& entries)
    {
        ASSERT_EQ(Engine().StartSession(), 1);
        UgdsStrips& s = Engine().Strips();
        std::map<std::u16string, UgdsID_t> categories;
        for (const Entry& e : entries) {
            const UgdsID_t id = Engine().IDTEntryCreate(UGDS_Object_e::AddressEntry);
            ASSERT_NE(id, 0u);
            const int k = static_cast<int>(e.list);
            const int position = s.TM3_Add(36 + 3 * k, e.name.c_str(), id);
            ASSERT_GT(position, 0);
            ASSERT_GE(s.TM2_Add(35 + 3 * k, e.time, id), 0);
            ASSERT_GE(s.TM1_Add(37 + 3 * k, 1, id), 0);
            Count(264 + 4 * e.list);
            uint32_t flags = e.list == 0 ? 0 : 1u << (e.list - 1);
            if (e.mdl) {
                flags |= 8;
                ASSERT_GE(s.TM0_Add(34, id), 0);
            }
            if (!e.category.empty()) {
                UgdsID_t& category = categories[e.category];
                if (category == 0) {
                    category = Engine().IDTEntryCreate(UGDS_Object_e::AddressName);
                    ASSERT_GT(s.TM3_Add(31, e.category.c_str(), category), 0);
                    Count(244);
                }
                ASSERT_GE(s.TM1_Add(30, category, id), 0);
                Count(1164);
            }
            if (!e.homePhone.empty()) {
                ASSERT_GT(s.TM3_Add(47, e.homePhone.c_str(), id), 0);
                Count(1060);
            }
            if (!e.workPhone.empty()) {
                ASSERT_GT(s.TM3_Add(48, e.workPhone.c_str(), id), 0);
                Count(1080);
            }
            {
                CSmart_IDT_Entry entry(Engine(), id);
                ASSERT_TRUE(entry.Ok());
                entry.SetWord(2, static_cast<uint32_t>(position));
                entry.SetWord(3, flags);
                entry.SetWord(4, e.time);
                entry.MarkChanged();
            }
            for (const auto& [lat, lon] : e.addresses) {
                PointRecord r = Point(UGDS_Object_e::AddressPoint, e.name, lat, lon);
                r.kind.addressPoint.owner = id;
                r.kind.addressPoint.nameRecord = e.driver;
                ASSERT_NE(Point_AddABAddress(Engine(), r), 0u);
            }
            ids_[e.name] = id;
        }
        ASSERT_EQ(Engine().EndSession(), 1);
    }
};

TEST_F(AddressListTest, LogbookByDriverAndTimeNewestFirst)
{
    // The name records: Max and Eva.
    ASSERT_EQ(Engine().StartSession(), 1);
    const int32_t chain = Engine().Blocks().FragmentedDataWrite(0, 16 * 256, 0);
    ASSERT_GT(chain, 0);
    Engine().SetAddU32(1176, static_cast<uint32_t>(chain));
    const char16_t* drivers[] = {u"Max", u"Eva"};
    for (uint32_t r = 0; r < 2; ++r) {
        uint8_t* record = Engine().Strips().TableRequest(68, r * 256);
        ASSERT_NE(record, nullptr);
        std::memset(record, 0, 256);
        std::memcpy(record, drivers[r], 2 * std::char_traits<char16_t>::length(drivers[r]));
        ASSERT_EQ(Engine().Blocks().BlockPut(record - r * 256, true), 1);
    }
    ASSERT_EQ(Engine().EndSession(), 1);
    Index({{u"Trip 1", 3, 1000, false, u"", u"", u"", {{47.0, 8.0}}, 0},
           {u"Trip 2", 3, 2000, false, u"", u"", u"", {{47.1, 8.0}}, 1},
           {u"Trip 3", 3, 3000, false, u"", u"", u"", {{47.2, 8.0}, {47.3, 8.0}}, 0}});
    // GPS seconds 1000, 2000 and 3000 are 00:16:40, 00:33:20 and 00:50:00 on the epoch's day.
    const std::u16string day = u"1980-01-06T";
    const std::vector<Case> cases = {
        {u"SEARCH(LOGBOOK),SORT_BY(DATE)", {u"Trip 3", u"Trip 2", u"Trip 1"}},
        {u"SEARCH(LOGBOOK),SORT_BY(DATE),DRIVER_NAME(\"max\")", {u"Trip 3", u"Trip 1"}},
        {u"SEARCH(LOGBOOK),SORT_BY(DATE),DRIVER_NAME(\"Nobody\")", {u"failed"}},
        {u"SEARCH(LOGBOOK),SORT_BY(DATE),TIME_BEGIN(" + day + u"00:30:00Z)&TIME_END(" + day + u"00:55:00Z)",
         {u"Trip 3", u"Trip 2"}},
        {u"SEARCH(LOGBOOK),SORT_BY(DATE),DRIVER_NAME(\"Max\")&TIME_BEGIN(" + day + u"00:10:00Z)&TIME_END(" + day +
             u"00:20:00Z)",
         {u"Trip 1"}},
        {u"SEARCH(LOGBOOK),SORT_BY(DATE),TIME_BEGIN(" + day + u"00:50:00Z)&TIME_END(" + day + u"00:10:00Z)",
         {u"failed"}},
        {u"SEARCH(LOGBOOK),SORT_BY(DATE),TIME_BEGIN(" + day + u"01:00:00Z)", {u"failed"}},
    };
    ExpectCases(cases, [&](const std::u16string& q) { return List(q); });
}

TEST_F(AddressListTest, ListsFiltersAndSortsOfTheAddressBook)
{
    // The first entry gets the home identifier 0x19.
    Index({{u"Zuhause", 0, 100, false, u"", u"", u"", {{48.0, 8.0}}},
           {u"Anna", 0, 300, true, u"Friends", u"1234567", u"", {{50.0, 10.0}, {47.0, 8.0}}},
           {u"bert", 0, 200, false, u"Friends", u"", u"7654321", {{47.1, 8.0}}},
           {u"Carl", 1, 400, false, u"Friends", u"", u"", {{47.05, 8.0}}}});
    ASSERT_EQ(ids_[u"Zuhause"], 0x19u);
    const std::vector<Case> cases = {
        {u"SEARCH(ADDRESSES),SORT_BY(NAME)", {u"Anna", u"bert", u"Zuhause"}},
        {u"SEARCH(ADDRESSES),SORT_BY(DATE)", {u"Anna", u"bert", u"Zuhause"}},
        {u"SEARCH(ADDRESSES),SORT_BY(DATE),HOME_FIRST", {u"Zuhause", u"Anna", u"bert"}},
        {u"SEARCH(ADDRESSES),SORT_BY(TYPE)", {u"Zuhause", u"Anna", u"bert"}},
        {u"SEARCH(ADDRESSES),SORT_BY(GC_ID)", {}},
        // The category also holds a previous destination: this list's entries only.
        {u"SEARCH(ADDRESSES),SORT_BY(NAME),CATEGORY(\"friends\")", {u"Anna", u"bert"}},
        {u"SEARCH(ADDRESSES),SORT_BY(NAME),CATEGORY(\"Nobody\")", {}},
        {u"SEARCH(ADDRESSES),SORT_BY(NAME),MDLS_ONLY", {u"Anna"}},
        {u"SEARCH(ADDRESSES),SORT_BY(NAME),NAME(\"[@ab]\")", {u"Anna", u"bert"}},
        {u"SEARCH(ADDRESSES),SORT_BY(NAME),NAME(\"z\")", {u"Zuhause"}},
        // Digits from the third character on, the last seven of more.
        {u"SEARCH(ADDRESSES),SORT_BY(NAME),PHONE(\"H:+49 089 1234567\")", {u"Anna"}},
        {u"SEARCH(ADDRESSES),SORT_BY(NAME),PHONE(\"w:7654321\")", {u"bert"}},
        {u"SEARCH(ADDRESSES),SORT_BY(NAME),PHONE(\"m:7654321\")", {}},
        // Each entry once, at its nearest address; the previous destination left out.
        {u"SEARCH(ADDRESSES),SORT_BY(NEAREST(47.0,8.0))", {u"Anna", u"bert", u"Zuhause"}},
        {u"SEARCH(ADDRESSES),SORT_BY(NEAREST(47.0,8.0)),CATEGORY(\"friends\")", {u"Anna", u"bert"}},
        {u"SEARCH(PREV_DESTS),SORT_BY(NAME)", {u"Carl"}},
        {u"SEARCH(PREV_DESTS),SORT_BY(NEAREST(47.0,8.0))", {u"Carl"}},
        {u"SEARCH(DAILY_TRIPS),SORT_BY(NAME)", {}},
        // An empty logbook.
        {u"SEARCH(LOGBOOK),SORT_BY(DATE),TIME_BEGIN(2009-05-10T12:30:15Z)", {u"failed"}},
    };
    ExpectCases(cases, [&](const std::u16string& q) { return List(q); });
}

}  // namespace

namespace {

TEST_F(QueryExecTest, CategoriesByParentAndNameInNameOrder)
{
    // name, parent number (0: the root), storage, deleted
    const struct {
        const char16_t* name;
        uint32_t parent;
        uint32_t storage;
        bool deleted;
    } categories[] = {{u"\\", 0, 0, false},     {u"Shops", 1, 0, false}, {u"Gone", 1, 0, true},
                      {u"fuel", 1, 0, false},   {u"Food", 2, 0, false},  {u"Card food", 2, 1, false}};
    ASSERT_EQ(Engine().StartSession(), 1);
    UgdsStrips& s = Engine().Strips();
    for (const auto& c : categories) {
        const UgdsID_t id = Engine().IDTEntryCreate(UGDS_Object_e::Category);
        ASSERT_NE(id, 0u);
        // A deleted category has left the name table and the count.
        const int position = c.deleted ? 0 : s.TM3_Add(29, c.name, id);
        if (!c.deleted) {
            ASSERT_GT(position, 0);
            Engine().SetAddU32(240, Engine().AddU32(240) + 1);
        }
        CSmart_IDT_Entry entry(Engine(), id);
        ASSERT_TRUE(entry.Ok());
        std::memset(entry.Data(), 0, entry.Size());
        entry.SetWord(0, static_cast<uint32_t>(position));
        entry.SetWord(3, c.parent == 0 ? 0 : UgdsIds::Make(UGDS_Object_e::Category, c.parent));
        entry.SetWord(4, c.storage << 3);
        entry.MarkChanged();
        ids_[c.name] = id;
    }
    // Five categories, the last numbered 6.
    ASSERT_EQ(Engine().AddU32(240), 5u);
    ASSERT_EQ(Engine().EndSession(), 1);
    // The root is 0x1A (26), the shops 0x2A (42).
    const std::u16string shops = u"42";
    Engine().SetMountedStorages(1);
    const std::vector<Case> cases = {
        {u"SEARCH(CATEGORIES),SORT_BY(NAME)", {u"Food", u"fuel", u"Shops", u"\\"}},
        {u"SEARCH(CATEGORIES),SORT_BY(NAME),PARENT_CATEGORY_ID(26)", {u"fuel", u"Shops"}},
        {u"SEARCH(CATEGORIES),SORT_BY(NAME),PARENT_CATEGORY_ID(" + shops + u")", {u"Food"}},
        {u"SEARCH(CATEGORIES),SORT_BY(NAME),NAME(\"f\")", {u"Food", u"fuel"}},
        {u"SEARCH(CATEGORIES),SORT_BY(NAME),PARENT_CATEGORY_ID(26|42)", {u"failed"}},
        {u"SEARCH(CATEGORIES),SORT_BY(DATE)", {}},
    };
    ExpectCases(cases, [&](const std::u16string& q) { return List(q); });
    // The category numbered above the count is found too.
    Engine().SetMountedStorages(0x3);
    EXPECT_EQ(List(u"SEARCH(CATEGORIES),SORT_BY(NAME),PARENT_CATEGORY_ID(" + shops + u")"),
              (Names{u"Card food", u"Food"}));
}

}  // namespace

namespace {

TEST_F(QueryExecTest, ShapesWithoutFiltersByTheCentreOfTheirBox)
{
    // name, box corners (lat, lon), has geometry
    const struct {
        const char16_t* name;
        double north, west, south, east;
        bool geometry;
    } shapes[] = {{u"far", 50.0, 10.0, 49.0, 11.0, true},
                  {u"none", 47.5, 8.5, 47.4, 8.6, false},
                  {u"near", 47.6, 8.4, 47.4, 8.6, true}};
    const uint32_t file = DataFile("shapes.kml");
    ASSERT_EQ(api_.SetFileSelection(u"\\HDD\\USR\\GC\\shapes.kml"), 1);
    ASSERT_EQ(Engine().StartSession(), 1);
    UgdsStorePoint_t p;
    for (const auto& shape : shapes) {
        const UgdsID_t id = Engine().IDTEntryCreate(UGDS_Object_e::Polygon);
        ASSERT_NE(id, 0u);
        CSmart_IDT_Entry entry(Engine(), id);
        ASSERT_TRUE(entry.Ok());
        entry.SetWord(0, UgdsApi::LonToStoreUnits(p, shape.west));
        entry.SetWord(1, UgdsApi::LatToStoreUnits(p, shape.north));
        entry.SetWord(2, UgdsApi::LonToStoreUnits(p, shape.east));
        entry.SetWord(3, UgdsApi::LatToStoreUnits(p, shape.south));
        entry.SetWord(4, shape.geometry ? 77 : 0);
        entry.SetWord(5, file);
        entry.MarkChanged();
        ids_[shape.name] = id;
    }
    ASSERT_EQ(Engine().EndSession(), 1);
    EXPECT_EQ(List(u"SEARCH(POLYGONS)," + kNearest), (Names{u"near", u"far"}));
    EXPECT_EQ(List(u"SEARCH(POLYGONS),SORT_BY(NAME)"), (Names{u"far", u"near"}));
    EXPECT_EQ(List(u"SEARCH(POLYGONS),SORT_BY(NAME),NAME(\"n\")"), Names{});
    EXPECT_EQ(List(u"SEARCH(POLYLINES),SORT_BY(NAME)"), Names{});
}

}  // namespace

namespace {

// The selected data files decide which custom points of interest, shapes and categories read
// from files show, in lists, by distance and on the map; a category made on the device has
// no file and always shows.
TEST_F(QueryExecTest, OnlyTheSelectedFilesObjectsShow)
{
    const uint32_t a = DataFile("a.kml"), b = DataFile("b.kml");
    std::vector<PointRecord> records;
    const struct {
        const char16_t* name;
        uint32_t file;
        int place;
    } pois[] = {{u"PoiA", a, 4}, {u"PoiB", b, 1}};
    for (const auto& poi : pois) {
        PointRecord r = Point(UGDS_Object_e::CustomPoi, poi.name, kPlaces[poi.place].lat, kPlaces[poi.place].lon);
        r.location = poi.file << 20;
        records.push_back(r);
    }
    records.push_back(Point(UGDS_Object_e::Waypoint, u"Wpt", kPlaces[0].lat, kPlaces[0].lon));
    Register(records);
    ASSERT_EQ(Engine().StartSession(), 1);
    UgdsStorePoint_t p;
    for (const auto& [name, file, lat] : {std::tuple{u"ShapeA", a, 47.6}, std::tuple{u"ShapeB", b, 48.6}}) {
        const UgdsID_t id = Engine().IDTEntryCreate(UGDS_Object_e::Polygon);
        ASSERT_NE(id, 0u);
        CSmart_IDT_Entry entry(Engine(), id);
        ASSERT_TRUE(entry.Ok());
        std::memset(entry.Data(), 0, entry.Size());
        entry.SetWord(0, UgdsApi::LonToStoreUnits(p, 8.4));
        entry.SetWord(1, UgdsApi::LatToStoreUnits(p, lat));
        entry.SetWord(2, UgdsApi::LonToStoreUnits(p, 8.6));
        entry.SetWord(3, UgdsApi::LatToStoreUnits(p, lat - 0.2));
        entry.SetWord(4, 77);
        entry.SetWord(5, file);
        entry.MarkChanged();
        ids_[name] = id;
    }
    UgdsStrips& strips = Engine().Strips();
    for (const auto& [name, file] : {std::pair{u"CatA", a}, std::pair{u"CatMine", 0u}}) {
        const UgdsID_t id = Engine().IDTEntryCreate(UGDS_Object_e::Category);
        ASSERT_NE(id, 0u);
        const int position = strips.TM3_Add(29, name, id);
        ASSERT_GT(position, 0);
        Engine().SetAddU32(240, Engine().AddU32(240) + 1);
        CSmart_IDT_Entry entry(Engine(), id);
        ASSERT_TRUE(entry.Ok());
        std::memset(entry.Data(), 0, entry.Size());
        entry.SetWord(0, static_cast<uint32_t>(position));
        entry.SetWord(2, file << 20 | 40);
        entry.MarkChanged();
        ids_[name] = id;
    }
    ASSERT_EQ(Engine().EndSession(), 1);

    auto map = [&] {
        Names out;
        EXPECT_GT(api_.CP_BeginSearch(-180, 90, 179.9, -90, 0, 0), 0);
        while (const UgdsCellPoint* point = api_.CP_GetNext())
            out.push_back(NameOf(point->id));
        api_.CP_EndSearch();
        std::sort(out.begin(), out.end());
        return out;
    };
    auto distance = [&](const char16_t* name) {
        UgdsStorePoint_t q;
        return CalculateDistanceToObject(Engine(), ids_[name], UgdsApi::LonToStoreUnits(q, kRefLon),
                                         UgdsApi::LatToStoreUnits(q, kRefLat));
    };
    const struct {
        std::vector<const char16_t*> selected;
        Names pois, poisNamed, shapes, categories, map;
    } cases[] = {
        {{}, {}, {}, {}, {u"CatMine"}, {u"Wpt"}},
        {{u"\\HDD\\USR\\GC\\a.kml"}, {u"PoiA"}, {u"PoiA"}, {u"ShapeA"}, {u"CatA", u"CatMine"}, {u"PoiA", u"Wpt"}},
        {{u"\\HDD\\USR\\GC\\b.kml", u"\\HDD\\USR\\GC\\a.kml"},
         {u"PoiA", u"PoiB"},
         {u"PoiA", u"PoiB"},
         {u"ShapeA", u"ShapeB"},
         {u"CatA", u"CatMine"},
         {u"PoiA", u"PoiB", u"Wpt"}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(api_.SetFileSelection(u""), 1);
        for (const char16_t* file : c.selected)
            ASSERT_EQ(api_.SetFileSelection(file), 1);
        SCOPED_TRACE(c.selected.size());
        // Without a name filter the cells are walked, with one the candidates are measured.
        EXPECT_EQ(List(u"SEARCH(CUSTOM_POIS)," + kNearest), c.pois);
        EXPECT_EQ(List(u"SEARCH(CUSTOM_POIS)," + kNearest + u",NAME(\"Poi\")"), c.poisNamed);
        EXPECT_EQ(List(u"SEARCH(POLYGONS)," + kNearest), c.shapes);
        EXPECT_EQ(List(u"SEARCH(CATEGORIES),SORT_BY(NAME)"), c.categories);
        EXPECT_EQ(map(), c.map);
        const bool a = std::find(c.pois.begin(), c.pois.end(), u"PoiA") != c.pois.end();
        EXPECT_EQ(distance(u"PoiA") >= 0, a);
        EXPECT_EQ(distance(u"ShapeA") >= 0, a);
    }
}

}  // namespace
