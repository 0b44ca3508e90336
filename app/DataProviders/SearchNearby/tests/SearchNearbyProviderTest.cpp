// The search-nearby provider over a real user geodata store and a scripted place search: the
// merge against a reference order and GeodSolve distances, the release limit of the running
// place search, the 50-entry cap, unreadable entries, and the forced map visibility on the real
// settings store.
#include "SearchNearByDataProvider.h"

#include "SearchNearbyTestDoubles.h"
#include "SettingsStoreFixture.h"
#include "UgdsPointIndex.h"
#include "UgdsTestStore.h"
#include "testing/cvnHostPeerProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <thread>

namespace {

using namespace SearchNearby;
using SettingsSchema::CurrentSettingId;
using SettingsSchema::ProfileSettingId;
namespace Key = SettingsSchema::Key;
using searchnearbytest::PlaceStep;
using searchnearbytest::ScriptedPlaceSearch;
using searchnearbytest::StoreManagers;
using settingstest::Describe;
using settingstest::Int;
using settingstest::ProcessUntil;
using UgdsManager::UgdsID_t;

struct RefObject {
    int kind;
    const char16_t* name;
    double latitude, longitude;
    bool excluded;
    double metres;
};
struct RefMerged {
    int kind;
    const char16_t* name;
};
#include "SearchNearbyReference.inc"

constexpr char16_t kActiveFile[] = u"\\HDD\\Tracks\\Corvana_ActiveTrack.dat";
constexpr double kPlaceRadius = 3.0;  // km of the first step of the place search

using Names = std::vector<std::pair<int, std::u16string>>;

class SearchNearbyTest : public settingstest::SettingsStoreTest {
protected:
    void SetUp() override
    {
        SettingsStoreTest::SetUp();
        UgdsSetWriteBackTiming({5, 3600 * 1000});
        params_.binFile = UgdsTesting::kBinPath;
        params_.mountedStorages = 0x3;
        params_.activeTrackFile = kActiveFile;
        ASSERT_TRUE(api_.Create() == 1 && api_.Init(params_) == 1);
        managers_ = std::make_shared<StoreManagers>(api_);
        SetUserDataManagersMaker([this] {
            ++managersMade_;
            return managers_;
        });
        SetPlaceSearchMaker([this](double longitude, double latitude) {
            auto search = std::make_unique<ScriptedPlaceSearch>(longitude, latitude, script_);
            search_ = search.get();
            ++searchesMade_;
            return search;
        });
    }
    void TearDown() override
    {
        SetUserDataManagersMaker({});
        SetPlaceSearchMaker({});
        managers_.reset();
        api_.DeInit();
        UgdsSetWriteBackTiming({});
        SettingsStoreTest::TearDown();
    }

    UGDS& Engine() { return *api_.Engine(); }

    void AddPoint(int kind, const std::u16string& name, double latitude, double longitude)
    {
        const UGDS_Object_e storeKind = kind == kWaypoints   ? UGDS_Object_e::Waypoint
                                        : kind == kGeocaches ? UGDS_Object_e::Geocache
                                                             : UGDS_Object_e::GeocacheChild;
        PointRecord r;
        UgdsStorePoint_t p;
        r.cp.lon = UgdsApi::LonToStoreUnits(p, longitude);
        r.cp.lat = UgdsApi::LatToStoreUnits(p, latitude);
        r.cp.id = UGDS_MakeId(0, storeKind);
        std::memcpy(r.cp.name, name.c_str(), 2 * std::min<size_t>(name.size(), kUgdsCpNameUnits - 1));
        if (kind == kGeocaches) {
            const std::u16string code = u"GC" + std::u16string(1, static_cast<char16_t>(u'A' + ids_.size()));
            std::memcpy(r.kind.geocache.code, code.c_str(), 2 * code.size());
        } else if (kind == kChildWaypoints) {
            std::memcpy(r.kind.parentCode, u"GCA", 6);
        }
        ASSERT_EQ(Engine().StartSession(), 1);
        ASSERT_EQ(Point_IndexCPEverywhere(Engine(), &r, 1), 1);
        ASSERT_EQ(Engine().EndSession(), 1);
        ids_[r.cp.id] = name;
    }
    // A track or route with a box 0.01 degree wide around the centre.
    void AddLine(int kind, const std::u16string& name, double latitude, double longitude)
    {
        UgdsStorePoint_t p;
        UgdsTrackSession session(Engine());
        if (kind == kTracks) {
            const uint32_t id = TRKI_NewTrackID(Engine());
            TrackPoint points[2];
            points[0].lon = UgdsApi::LonToStoreUnits(p, longitude - 0.005);
            points[1].lon = UgdsApi::LonToStoreUnits(p, longitude + 0.005);
            points[0].lat = points[1].lat = UgdsApi::LatToStoreUnits(p, latitude);
            points[0].time = 1000;
            points[1].time = 1001;
            TrackHeader h;
            ASSERT_EQ(TRKI_UpdateBin(Engine(), h, points, 2), 1);
            std::memcpy(h.name, name.c_str(), 2 * name.size());
            ASSERT_EQ(TRKI_WriteHeader(Engine(), id, h, false), 1);
            ids_[id] = name;
        } else {
            const uint32_t id = RTEI_NewRouteID(Engine());
            RoutePoint points[2];
            points[0].lon = UgdsApi::LonToStoreUnits(p, longitude - 0.005);
            points[1].lon = UgdsApi::LonToStoreUnits(p, longitude + 0.005);
            points[0].lat = points[1].lat = UgdsApi::LatToStoreUnits(p, latitude);
            RouteHeader h;
            ASSERT_EQ(RTEI_BuildHeader(Engine(), h, points, 2), 1);
            std::memcpy(h.name, name.c_str(), 2 * name.size());
            ASSERT_EQ(RTEI_WriteHeader(Engine(), id, h), 1);
            ids_[id] = name;
        }
        ASSERT_EQ(session.End(), 1);
    }
    UgdsID_t IdOf(const std::u16string& name) const
    {
        for (const auto& [id, known] : ids_)
            if (known == name)
                return id;
        return 0;
    }
    // The reference objects in the store; the places, nearest first, as the search's script:
    // those within the first radius, then all of them and the end.
    void AddReferenceObjects()
    {
        // The active track lies at the search position: the list leaves it out.
        TrackPoint first;
        UgdsStorePoint_t p;
        first.lon = UgdsApi::LonToStoreUnits(p, kSearchLongitude);
        first.lat = UgdsApi::LatToStoreUnits(p, kSearchLatitude);
        first.time = 1000;
        ASSERT_EQ(api_.TRK_AddActivePoint(first), 1);

        std::vector<const RefObject*> places;
        for (const RefObject& o : kObjects) {
            if (o.kind == kPlaces)
                places.push_back(&o);
            else if (o.kind == kTracks || o.kind == kRoutes)
                AddLine(o.kind, o.name, o.latitude, o.longitude);
            else
                AddPoint(o.kind, o.name, o.latitude, o.longitude);
            if (o.excluded)
                managers_->excludedTracks.insert(IdOf(o.name));
        }
        std::sort(places.begin(), places.end(), [](auto a, auto b) { return a->metres < b->metres; });
        PlaceStep near{{}, kPlaceRadius, false}, all{{}, 0, true};
        for (const RefObject* o : places) {
            const NearbyPlace place{QString::fromStdU16String(o->name), o->latitude, o->longitude};
            if (o->metres < kPlaceRadius * 1000)
                near.places.push_back(place);
            all.places.push_back(place);
        }
        script_ = {near, all};
    }
    // Lets the place search play its next step and delivers what it emitted.
    void Play()
    {
        ASSERT_NE(search_, nullptr);
        search_->Advance();
        ASSERT_TRUE(ProcessUntil([this] { return search_->Idle(); }));
        QCoreApplication::processEvents();
    }
    Names Merged(SearchNearByDataProvider& provider)
    {
        Names out;
        const int count = provider.GetCount();
        for (int i = 0; i < count; ++i) {
            const SearchNearbyEntry e = provider.GetEntry(i);
            UgdsID_t id = 0;
            switch (e.kind) {
            case kWaypoints: id = provider.GetWaypoint(e.position); break;
            case kChildWaypoints: id = provider.GetChildWaypoint(e.position); break;
            case kGeocaches: id = provider.GetGeocache(e.position); break;
            case kTracks: id = provider.GetTrack(e.position); break;
            case kRoutes: id = provider.GetRoute(e.position); break;
            default: break;
            }
            out.emplace_back(e.kind, e.kind == kPlaces ? provider.GetPlace(e.position).name.toStdU16String()
                                                       : ids_.count(id) ? ids_.at(id) : u"?");
        }
        return out;
    }
    static Names Reference(size_t count)
    {
        Names out;
        for (size_t i = 0; i < count && i < std::size(kMergeOrder); ++i)
            out.emplace_back(kMergeOrder[i].kind, kMergeOrder[i].name);
        return out;
    }
    static void SelectOnly(SearchNearByDataProvider& provider, std::initializer_list<int> kinds)
    {
        for (int kind = 0; kind < kKindCount; ++kind)
            provider.SetKindSelected(kind, std::find(kinds.begin(), kinds.end(), kind) != kinds.end());
    }
    bool Holds(uint32_t id, int32_t value) { return Describe(store->GetValue(id)) == Describe(Int(value)); }
    // Runs the event loop for a while: arrivals that should change nothing have come by then.
    static void Settle()
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 200)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    UgdsInitParams_t params_;
    UgdsApi api_;
    std::shared_ptr<StoreManagers> managers_;
    std::deque<PlaceStep> script_;
    ScriptedPlaceSearch* search_ = nullptr;
    int managersMade_ = 0;
    int searchesMade_ = 0;
    std::map<UgdsID_t, std::u16string> ids_;
};

std::string Text(const Names& names)
{
    std::string out;
    for (const auto& [kind, name] : names)
        out += std::to_string(kind) + ":" + std::string(name.begin(), name.end()) + " ";
    return out;
}

TEST_F(SearchNearbyTest, MergeFollowsTheReferenceAndThePlaceSearchRadius)
{
    StartStore();
    AddReferenceObjects();
    SearchNearByDataProvider provider;
    SelectOnly(provider, {0, 1, 2, 3, 4, 5});
    int resets = 0;
    std::vector<bool> statuses;
    QObject::connect(&provider, &SearchNearByDataProvider::sigReset, [&] { ++resets; });
    QObject::connect(&provider, &SearchNearByDataProvider::sigSearchStatus, [&](bool on) { statuses.push_back(on); });
    provider.SetPosition(kSearchLongitude, kSearchLatitude);

    // Until the place search reports a radius nothing is released.
    EXPECT_EQ(provider.GetCount(), 0);
    EXPECT_EQ(provider.GetReleaseLimit(), 0);
    EXPECT_TRUE(provider.IsSearchRunning());
    ASSERT_EQ(searchesMade_, 1);
    EXPECT_TRUE(search_->started);
    EXPECT_EQ(search_->longitude, kSearchLongitude);
    EXPECT_EQ(search_->latitude, kSearchLatitude);
    EXPECT_EQ(resets, 1);

    // 3 km searched: the twelve entries within it, in the reference order.
    Play();
    EXPECT_EQ(provider.GetReleaseLimit(), 3000);
    EXPECT_EQ(Text(Merged(provider)), Text(Reference(12)));
    EXPECT_EQ(provider.GetCount(), 12);  // nothing more until the limit moves

    // The search stops: the limit goes and the rest of the reference follows.
    Play();
    EXPECT_EQ(provider.GetReleaseLimit(), kNoDistance);
    EXPECT_FALSE(provider.IsSearchRunning());
    EXPECT_EQ(statuses, std::vector<bool>{false});
    EXPECT_EQ(Text(Merged(provider)), Text(Reference(std::size(kMergeOrder))));
    ASSERT_EQ(provider.GetCount(), static_cast<int>(std::size(kMergeOrder)));

    // Whole metres against GeodSolve; close pairs use the platform's flat form.
    for (size_t i = 0; i < std::size(kMergeOrder); ++i) {
        const RefObject* ref = nullptr;
        for (const RefObject& o : kObjects)
            if (o.kind == kMergeOrder[i].kind && std::u16string(o.name) == kMergeOrder[i].name)
                ref = &o;
        ASSERT_NE(ref, nullptr);
        const int32_t got = provider.GetEntryDistance(static_cast<int>(i));
        EXPECT_NEAR(got, ref->metres, 1.0) << i;
    }
    EXPECT_EQ(provider.GetEntryDistance(static_cast<int>(std::size(kMergeOrder))), kNoDistance);

    // Stored lists: another merge queries nothing again.
    const size_t queries = managers_->texts.size();
    EXPECT_EQ(provider.GetCount(), static_cast<int>(std::size(kMergeOrder)));
    EXPECT_EQ(managers_->texts.size(), queries);
    EXPECT_EQ(managersMade_, 1);

    // A new position: every list again and a new place search, held back until it reports.
    provider.SetPosition(kSearchLongitude + 0.5, kSearchLatitude);
    EXPECT_EQ(provider.GetCount(), 0);
    EXPECT_EQ(searchesMade_, 2);
    EXPECT_GT(managers_->texts.size(), queries);

    // A radius the replaced search reported but that was still queued is dropped.
    search_->Advance();
    ASSERT_TRUE(cvnHostTesting::Eventually([&] { return search_->Idle(); }));
    provider.SetPosition(kSearchLongitude - 0.5, kSearchLatitude);
    EXPECT_EQ(provider.GetCount(), 0);
    EXPECT_EQ(searchesMade_, 3);
    QCoreApplication::processEvents();
    EXPECT_EQ(provider.GetReleaseLimit(), 0);
    EXPECT_EQ(provider.GetCount(), 0);
}

// The map's place search orders by its own measure: places it gives before nearer ones (by the
// distances this provider shows) are listed after them; the positions index the list as shown.
TEST_F(SearchNearbyTest, PlacesAreListedNearestFirstByTheDistancesShown)
{
    StartStore();
    const double east = kSearchLongitude + 0.0275;  // about 2074 m
    const double north = kSearchLatitude + 0.018;   // about 2000 m
    PlaceStep found{{NearbyPlace(QStringLiteral("East"), kSearchLatitude, east),
                     NearbyPlace(QStringLiteral("North"), north, kSearchLongitude),
                     NearbyPlace(QStringLiteral("Near"), kSearchLatitude + 0.001, kSearchLongitude)},
                    0, true};
    script_ = {found};
    SearchNearByDataProvider provider;
    SelectOnly(provider, {kPlaces});
    provider.SetPosition(kSearchLongitude, kSearchLatitude);
    EXPECT_EQ(provider.GetCount(), 0) << "the search starts";
    Play();
    EXPECT_EQ(Text(Merged(provider)), Text(Names{{kPlaces, u"Near"}, {kPlaces, u"North"}, {kPlaces, u"East"}}));
    ASSERT_EQ(provider.GetCount(), 3);
    for (int i = 1; i < 3; ++i) {
        EXPECT_GE(provider.GetEntryDistance(i), provider.GetEntryDistance(i - 1)) << i;
    }
    EXPECT_EQ(provider.GetPlace(provider.GetEntry(2).position).name, QStringLiteral("East"));
}

TEST_F(SearchNearbyTest, QueryTextsInTheStoresLanguageWhateverTheLocale)
{
    StartStore();
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    SearchNearByDataProvider provider;
    SelectOnly(provider, {0, 1, 3, 4, 5});
    provider.SetPosition(-122.75, 45.5);
    EXPECT_EQ(provider.GetCount(), 0);
    QLocale::setDefault(before);
    const std::vector<QString> expected = {
        "SEARCH(GEOCACHES),SORT_BY(NEAREST(45.500000, -122.750000))",
        "SEARCH(WAYPOINTS),SORT_BY(NEAREST(45.500000, -122.750000)),NO_CHILD_WPTS",
        "SEARCH(WAYPOINTS),SORT_BY(NEAREST(45.500000, -122.750000)),CHILD_WPTS_ONLY",
        "SEARCH(ROUTES),SORT_BY(NEAREST(45.500000, -122.750000))",
        "SEARCH(TRACKS),SORT_BY(NEAREST(45.500000, -122.750000))",
    };
    EXPECT_EQ(managers_->texts, expected);

    // A builder's text is used as it is, without the filter.
    class Builder : public ISearchNearbyQueryBuilder {
    public:
        void BuildQuery(QString& text, double longitude, double latitude, const QString& type) override
        {
            text = QStringLiteral("SEARCH(%1),SORT_BY(NAME)").arg(type);
            seen = {longitude, latitude};
        }
        std::pair<double, double> seen;
    };
    auto builder = std::make_shared<Builder>();
    provider.SetQueryBuilder(builder);
    EXPECT_EQ(provider.BuildQueryText("WAYPOINTS", "NO_CHILD_WPTS"), "SEARCH(WAYPOINTS),SORT_BY(NAME)");
    EXPECT_EQ(builder->seen, std::make_pair(-122.75, 45.5));
    provider.SetQueryBuilder(nullptr);
    EXPECT_EQ(provider.BuildQueryText("ROUTES", ""), "SEARCH(ROUTES),SORT_BY(NEAREST(45.500000, -122.750000))");
}

TEST_F(SearchNearbyTest, AnUnreadableWaypointDoesNotHideTheFartherOnes)
{
    StartStore();
    AddReferenceObjects();
    // Tower is deleted between the query and its read.
    const UgdsID_t tower = IdOf(u"Tower");
    managers_->afterQuery = [&](int kind) {
        if (kind != kWaypoints)
            return;
        ASSERT_EQ(Engine().StartSession(), 1);
        EXPECT_EQ(PointI_DeleteWP(Engine(), tower), 1);
        ASSERT_EQ(Engine().EndSession(), 1);
    };
    SearchNearByDataProvider provider;
    SelectOnly(provider, {kWaypoints});
    provider.SetPosition(kSearchLongitude, kSearchLatitude);
    EXPECT_EQ(Text(Merged(provider)), Text(Names{{0, u"Well"}, {0, u"Oak"}, {0, u"Lake"}, {0, u"Summit"}, {0, u"Far"}}));
    // The positions within the list stay those of the query.
    EXPECT_EQ(provider.GetEntry(2).position, 3);
}

TEST_F(SearchNearbyTest, FiftyAtMostOneReadPerMergedEntry)
{
    StartStore();
    for (int i = 0; i < 70; ++i)
        AddPoint(kWaypoints, u"P" + std::u16string(1, static_cast<char16_t>(u'0' + i)), 10.0 + 0.001 * (i + 1), 20.0);
    SearchNearByDataProvider provider;
    SelectOnly(provider, {kWaypoints, kGeocaches});
    provider.SetPosition(20.0, 10.0);
    ASSERT_EQ(provider.GetCount(), 50);
    // The first read of each kind at the rebuild, then one per merged entry.
    EXPECT_EQ(managers_->shortInfoReads, 51);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(provider.GetEntry(i).kind, kWaypoints);
        EXPECT_EQ(provider.GetEntry(i).position, i);
        if (i > 0) {
            EXPECT_GT(provider.GetEntryDistance(i), provider.GetEntryDistance(i - 1));
        }
    }
    EXPECT_EQ(provider.GetEntry(60).kind, kGeocaches);
    EXPECT_EQ(provider.GetEntry(60).position, 60);
    EXPECT_EQ(provider.GetEntry(50).kind, kGeocaches);
    EXPECT_EQ(provider.GetWaypoint(70), 0u);
    EXPECT_EQ(provider.GetPlace(0).name, QString());
}

TEST_F(SearchNearbyTest, NothingSelectedStillResets)
{
    StartStore();
    AddReferenceObjects();
    SearchNearByDataProvider provider;
    SelectOnly(provider, {});
    provider.SetPosition(kSearchLongitude, kSearchLatitude);
    searchnearbytest::SignalCounter screen;
    // Each connect emits at once; connecting twice still connects once.
    provider.ConnectReset(&screen, SLOT(OnReset()));
    provider.ConnectReset(&screen, SLOT(OnReset()));
    provider.ConnectSearchStatus(&screen, SLOT(OnStatus(bool)));
    EXPECT_EQ(screen.resets, 2);
    EXPECT_EQ(screen.statuses, std::vector<bool>{false});
    EXPECT_EQ(provider.GetCount(), 0);
    EXPECT_EQ(screen.resets, 3);
    EXPECT_EQ(provider.GetCount(), 0);
    EXPECT_EQ(screen.resets, 3);  // no rebuild without a change
    EXPECT_TRUE(managers_->texts.empty());
    EXPECT_EQ(searchesMade_, 0);
}

TEST(SearchNearbyMetaObject, MethodsInTheirOrderWithTheirSpelling)
{
    const QMetaObject& meta = SearchNearByDataProvider::staticMetaObject;
    const char* methods[] = {"sigReset()",         "sigSearchStatus(bool)",   "SearchThreadStarted()",
                             "OnQueryStopped()",   "OnDataArrived(int,int)",  "ForceObjectsVisibility()",
                             "RestoreVsibilityState()", "OnListChanged(double)"};
    int previous = -1;
    for (const char* method : methods) {
        const int index = meta.indexOfMethod(method);
        EXPECT_GT(index, previous) << method;
        previous = index;
    }
}

TEST_F(SearchNearbyTest, VisibilityIsForcedKeptAndRestoredFromTheProfile)
{
    const uint32_t profile = 3;
    const int keys[] = {Key::SHOW_GEOCACHES, Key::SHOW_WAYPOINTS,         Key::SHOW_POI,
                        Key::SHOW_TRACKS,    Key::SHOW_GEOCACHES_FILTER, Key::SHOW_ROUTES};
    const int32_t profileValues[] = {1, 1, 0, 0, 7, 1};
    const int32_t current[] = {0, 1, 1, 0, 5, 1};
    settingstest::Entries entries = {{CurrentSettingId(Key::ACTIVE_PROFILE), Int(profile)}};
    for (size_t i = 0; i < std::size(keys); ++i) {
        entries.push_back({ProfileSettingId(profile, keys[i]), Int(profileValues[i])});
        entries.push_back({CurrentSettingId(keys[i]), Int(current[i])});
    }
    StartStore(entries);
    SearchNearByDataProvider provider;
    // The selection starts from the current settings.
    const bool selected[] = {true, false, true, false, true, true};
    for (int kind = 0; kind < kKindCount; ++kind)
        EXPECT_EQ(provider.IsKindSelected(kind), selected[kind]) << kind;
    EXPECT_FALSE(provider.IsKindSelected(6));

    // Restoring before forcing changes nothing.
    provider.RestoreVsibilityState();
    for (size_t i = 0; i < std::size(keys); ++i)
        EXPECT_TRUE(Holds(CurrentSettingId(keys[i]), current[i])) << i;

    SelectOnly(provider, {kWaypoints, kGeocaches, kTracks});
    provider.ForceObjectsVisibility();
    const int32_t forced[] = {2, 2, 0, 1, 124, 0};
    for (size_t i = 0; i < std::size(keys); ++i)
        EXPECT_TRUE(Holds(CurrentSettingId(keys[i]), forced[i])) << i;

    // Another screen changes the geocache filter: left as it is. It shows waypoints off: the
    // whole forced state comes back.
    Settle();
    ASSERT_EQ(store->SetValue(CurrentSettingId(Key::SHOW_GEOCACHES_FILTER), Int(9)), 0);
    Settle();
    EXPECT_TRUE(Holds(CurrentSettingId(Key::SHOW_GEOCACHES_FILTER), 9));
    ASSERT_EQ(store->SetValue(CurrentSettingId(Key::SHOW_WAYPOINTS), Int(0)), 0);
    EXPECT_TRUE(ProcessUntil([&] { return Holds(CurrentSettingId(Key::SHOW_WAYPOINTS), 2); }));
    Settle();
    for (size_t i = 0; i < std::size(keys); ++i)
        EXPECT_TRUE(Holds(CurrentSettingId(keys[i]), forced[i])) << i;

    // Restored from the active profile; later changes are the user's own.
    provider.RestoreVsibilityState();
    for (size_t i = 0; i < std::size(keys); ++i)
        EXPECT_TRUE(Holds(CurrentSettingId(keys[i]), profileValues[i])) << i;
    Settle();
    ASSERT_EQ(store->SetValue(CurrentSettingId(Key::SHOW_WAYPOINTS), Int(0)), 0);
    Settle();
    EXPECT_TRUE(Holds(CurrentSettingId(Key::SHOW_WAYPOINTS), 0));
}

}  // namespace
