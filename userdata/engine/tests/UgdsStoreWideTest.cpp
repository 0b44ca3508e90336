// Store-wide operations: free default names, counts, deleting whole kinds (the active track
// and tracks on unmounted storages stay, progress at most every 200 ms) and clearing the
// geocaches' favourite marks in their files without touching the next object's.
#include "UgdsDataFiles.h"
#include "UgdsPointIndex.h"
#include "UgdsQueryExec.h"
#include "UgdsRouteStore.h"
#include "UgdsStoreWide.h"
#include "UgdsTestStore.h"
#include "UgdsTrackStore.h"
#include "cvnHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace UgdsTesting;
using UgdsManager::UgdsID_t;

constexpr char16_t kActiveFile[] = u"\\HDD\\Tracks\\Corvana_ActiveTrack.dat";

PointRecord Point(UGDS_Object_e kind, const std::u16string& name, uint32_t lon = 1000, uint32_t lat = 2000)
{
    PointRecord r;
    r.cp.lon = lon;
    r.cp.lat = lat;
    r.cp.id = UGDS_MakeId(0, kind);
    std::memcpy(r.cp.name, name.c_str(), 2 * name.size());
    return r;
}

class StoreWideTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        params_.mountedStorages = 1;
        params_.activeTrackFile = kActiveFile;
        params_.user = this;
        params_.progress = [](void* user, int percent) {
            auto* self = static_cast<StoreWideTest*>(user);
            self->reports_.push_back({clock_, percent});
        };
        cvnHost::SetDebugSink([this](std::u16string_view text) { trace_ += cvnHost::ToUtf8(text); });
        UgdsProgress::SetTickSource([] { return clock_ += 70; });
        ASSERT_TRUE(Open());
    }
    void TearDown() override
    {
        StoreTest::TearDown();
        UgdsProgress::SetTickSource(nullptr);
        cvnHost::SetDebugSink({});
    }
    void Register(std::vector<PointRecord>& records)
    {
        ASSERT_EQ(Engine().StartSession(), 1);
        ASSERT_EQ(Point_IndexCPEverywhere(Engine(), records.data(), static_cast<int>(records.size())),
                  static_cast<int>(records.size()));
        ASSERT_EQ(Engine().EndSession(), 1);
    }
    // A data-file record of the kind for a file written on the device root.
    uint32_t DataFile(const std::string& relative, const std::string& content, uint32_t kind, uint32_t live)
    {
        WriteHost(relative, content);
        EXPECT_EQ(Engine().StartSession(), 1);
        const uint32_t slot = Engine().Strips().XmlSlotAlloc();
        {
            UgdsXmlSlotAccess access(Engine(), slot, true);
            std::memset(access.Data(), 0, UgdsDataFileRecord::kBytes);
            UgdsDataFileRecord record(access.Data());
            std::u16string path = u"\\" + std::u16string(relative.begin(), relative.end());
            std::replace(path.begin(), path.end(), u'/', u'\\');
            record.SetPath(path.c_str());
            record.SetU32(UgdsDataFileRecord::kKind, kind);
            record.SetU32(UgdsDataFileRecord::kLiveEntries, live);
            access.MarkChanged();
        }
        EXPECT_EQ(Engine().EndSession(), 1);
        return slot;
    }
    uint32_t StoreTrack(const char16_t* name, uint8_t flags = 0)
    {
        UgdsTrackSession session(Engine());
        const uint32_t id = TRKI_NewTrackID(Engine());
        std::vector<TrackPoint> points(2);
        points[0].lon = 1000, points[1].lon = 2000, points[0].time = 5, points[1].time = 6;
        TrackHeader h;
        EXPECT_EQ(TRKI_UpdateBin(Engine(), h, points.data(), 2), 1);
        std::memcpy(h.name, name, 2 * std::char_traits<char16_t>::length(name));
        h.flags = flags;
        EXPECT_EQ(TRKI_WriteHeader(Engine(), id, h, false), 1);
        EXPECT_EQ(session.End(), 1);
        return id;
    }
    uint32_t StoreRoute(const char16_t* name)
    {
        UgdsTrackSession session(Engine());
        const uint32_t id = RTEI_NewRouteID(Engine());
        std::vector<RoutePoint> points(2);
        points[1].lon = 5000;
        RouteHeader h;
        EXPECT_EQ(RTEI_BuildHeader(Engine(), h, points.data(), 2), 1);
        std::memcpy(h.name, name, 2 * std::char_traits<char16_t>::length(name));
        EXPECT_EQ(RTEI_WriteHeader(Engine(), id, h), 1);
        EXPECT_EQ(session.End(), 1);
        return id;
    }
    std::u16string Unique(UGDS_Object_e kind, const char16_t* prefix, bool numberFirst, int first, int digits)
    {
        char16_t out[120] = {};
        if (api_.MakeUniqueName(kind, out, prefix, numberFirst, first, digits) != 1)
            return u"(none)";
        return out;
    }

    struct Report {
        uint32_t at;
        int percent;
    };
    static inline uint32_t clock_ = 0;
    std::vector<Report> reports_;
    std::string trace_;
};

TEST_F(StoreWideTest, UniqueNamesSkipWhatIsTaken)
{
    EXPECT_EQ(Unique(UGDS_Object_e::Waypoint, nullptr, false, 1, 0), u"WP");
    std::vector<PointRecord> points = {Point(UGDS_Object_e::Waypoint, u"WP"), Point(UGDS_Object_e::Waypoint, u"wp1"),
                                       Point(UGDS_Object_e::Waypoint, u"WP001"),
                                       Point(UGDS_Object_e::Waypoint, u"Home")};
    Register(points);
    std::vector<PointRecord> caches = {Point(UGDS_Object_e::Geocache, u"Mine")};
    std::memcpy(caches[0].kind.geocache.code, u"CV1", 6);
    caches[0].location = DataFile("HDD/USR/GC/a.gpx", "<gpx></gpx>", 2, 1) << 20 | 10;
    Register(caches);
    StoreTrack(u"TRK");
    StoreTrack(u"trk7");
    StoreRoute(u"RTE1");
    const std::u16string longPrefix(119, u'x');
    const struct {
        UGDS_Object_e kind;
        const char16_t* prefix;
        bool numberFirst;
        int first, digits;
        std::u16string expected;
    } cases[] = {
        // The bare prefix is taken, and "wp1" counts as "WP1" in language order.
        {UGDS_Object_e::Waypoint, nullptr, false, 1, 0, u"WP2"},
        {UGDS_Object_e::Waypoint, nullptr, true, 1, 3, u"WP002"},
        {UGDS_Object_e::Waypoint, nullptr, true, 5, 3, u"WP005"},
        {UGDS_Object_e::Waypoint, u"Home", false, 1, 0, u"Home1"},
        {UGDS_Object_e::Waypoint, u"Work", false, 1, 0, u"Work"},
        {UGDS_Object_e::Waypoint, longPrefix.c_str(), true, 1, 0, u"(none)"},
        {UGDS_Object_e::Waypoint, longPrefix.c_str(), false, 1, 0, longPrefix},
        // Codes are compared whole: CV1 is taken.
        {UGDS_Object_e::Geocache, nullptr, true, 1, 0, u"CV2"},
        {UGDS_Object_e::Geocache, u"GC", true, 1, 0, u"GC1"},
        {UGDS_Object_e::Track, nullptr, false, 7, 0, u"TRK8"},
        {UGDS_Object_e::Track, nullptr, true, 1, 2, u"TRK01"},
        {UGDS_Object_e::Route, nullptr, true, 1, 0, u"RTE2"},
        {UGDS_Object_e::Route, nullptr, false, 1, 0, u"RTE"},
        {UGDS_Object_e::SpeedTrap, nullptr, false, 1, 0, u"(none)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Unique(c.kind, c.prefix, c.numberFirst, c.first, c.digits), c.expected)
            << std::string(c.expected.begin(), c.expected.end());
    }
}

TEST_F(StoreWideTest, CountsOfTheCountedKinds)
{
    std::vector<PointRecord> points = {Point(UGDS_Object_e::Waypoint, u"A"), Point(UGDS_Object_e::Waypoint, u"B"),
                                       Point(UGDS_Object_e::SpeedTrap, u"T")};
    Register(points);
    StoreTrack(u"One");
    StoreRoute(u"Two");
    StoreRoute(u"Three");
    EXPECT_EQ(api_.GetCount(UGDS_Object_e::Waypoint), 2);
    EXPECT_EQ(api_.GetCount(UGDS_Object_e::Geocache), 0);
    EXPECT_EQ(api_.GetCount(UGDS_Object_e::Track), 1);
    EXPECT_EQ(api_.GetCount(UGDS_Object_e::Route), 2);
    EXPECT_EQ(api_.GetCount(UGDS_Object_e::SpeedTrap), -1);
    EXPECT_NE(trace_.find("Get count unsupported UGDS-objects?"), std::string::npos);
}

TEST_F(StoreWideTest, DeletingTracksKeepsTheActiveOneAndUnmountedOnesWithProgressAtMostEvery200ms)
{
    TrackPoint first;
    first.lon = 100, first.lat = 100, first.time = 77;
    ASSERT_EQ(api_.TRK_AddActivePoint(first), 1);
    std::vector<uint32_t> ids;
    for (int i = 0; i < 30; ++i)
        ids.push_back(StoreTrack(u"T", i == 3 ? (1 << 3) : 0));  // the fourth on storage 1
    reports_.clear();
    ASSERT_EQ(api_.DeleteObjects(0x80, 0), 1);
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(UgdsTracks::SlotUsed(Engine(), ids[i] >> 4), i == 3) << i;
    const UgdsQueryResult* result = api_.Query(u"SEARCH(TRACKS),SORT_BY(NAME)");
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->count, 1);
    EXPECT_EQ(result->ids[0], UgdsIds::kActiveTrack);
    api_.FreeQueryResult();
    ASSERT_GE(reports_.size(), 3u);
    for (size_t i = 1; i < reports_.size(); ++i) {
        EXPECT_GE(reports_[i].at - reports_[i - 1].at, 200u);
        EXPECT_GE(reports_[i].percent, reports_[i - 1].percent);
    }
    EXPECT_LE(reports_.back().percent, 100);
}

TEST_F(StoreWideTest, DeletingPointKindsEmptiesTablesCellsAndFiles)
{
    const uint32_t wpFile = DataFile("HDD/USR/WP/w.gpx", "<gpx></gpx>", 1, 2);
    const uint32_t stFile = DataFile("HDD/USR/ST/s.txt", "x", 8, 1);
    std::vector<PointRecord> points = {Point(UGDS_Object_e::Waypoint, u"A"), Point(UGDS_Object_e::Waypoint, u"B"),
                                       Point(UGDS_Object_e::SpeedTrap, u"T"), Point(UGDS_Object_e::GeocacheChild, u"C")};
    points[0].location = points[1].location = wpFile << 20 | 5;
    points[2].location = stFile << 20 | 5;
    Register(points);
    const uint32_t route = StoreRoute(u"Kept");
    ASSERT_EQ(api_.DeleteObjects(0x1 | 0x8 | 0x4000, 0), 1);
    EXPECT_NE(trace_.find("Try to delete unsupported objects 00004000"), std::string::npos) << trace_;
    EXPECT_EQ(api_.GetCount(UGDS_Object_e::Waypoint), 0);
    EXPECT_EQ(Engine().AddU32(UgdsPointWords::kSpeedTrapCount), 0u);
    EXPECT_EQ(api_.GetCount(UGDS_Object_e::GeocacheChild), 1);
    EXPECT_FALSE(ExistsHost("HDD/USR/WP/w.gpx"));
    EXPECT_FALSE(ExistsHost("HDD/USR/ST/s.txt"));
    for (const char16_t* q : {u"SEARCH(WAYPOINTS),SORT_BY(NAME)", u"SEARCH(WAYPOINTS),SORT_BY(NEAREST(0,0))",
                              u"SEARCH(SPEEDTRAPS),SORT_BY(DATE)"}) {
        const UgdsQueryResult* result = api_.Query(q);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->count, 0);
        api_.FreeQueryResult();
    }
    EXPECT_TRUE(UgdsRoutes::SlotUsed(Engine(), UgdsRoutes::SlotOf(route)));
    ASSERT_EQ(api_.DeleteObjects(0x100, 0), 1);
    EXPECT_FALSE(UgdsRoutes::SlotUsed(Engine(), UgdsRoutes::SlotOf(route)));
}

TEST_F(StoreWideTest, DeletingMediaOfSomeTypesAndAllGeocaches)
{
    Engine().SetMountedStorages(1);
    const char* files[] = {"HDD/USR/M/one.jpg", "HDD/USR/M/two.jpg", "HDD/USR/M/song.mp3"};
    const uint32_t types[] = {1, 1, 2};
    std::vector<std::u16string> paths;
    for (size_t i = 0; i < std::size(files); ++i) {
        WriteHost(files[i], "media");
        std::string device = std::string("\\") + files[i];
        std::replace(device.begin(), device.end(), '/', '\\');
        paths.push_back(cvnHost::ToUtf16(device));
        ASSERT_EQ(api_.MP_Add(paths.back().c_str(), types[i], 0), 1);
    }
    const uint32_t slot = DataFile("HDD/USR/GC/g.gpx", "<gpx></gpx>", 2, 2);
    std::vector<PointRecord> caches = {Point(UGDS_Object_e::Geocache, u"A"), Point(UGDS_Object_e::Geocache, u"B")};
    std::memcpy(caches[0].kind.geocache.code, u"GC1", 6);
    std::memcpy(caches[1].kind.geocache.code, u"GC2", 6);
    caches[0].cp.flags = 0x2000 | UgdsCpState::kFavourite;
    caches[0].location = caches[1].location = slot << 20 | 5;
    Register(caches);
    ASSERT_EQ(api_.DeleteObjects(0x4 | 0x2, 1), 1);
    EXPECT_EQ(api_.MP_GetByFile(paths[0].c_str()), 0u);
    EXPECT_EQ(api_.MP_GetByFile(paths[1].c_str()), 0u);
    EXPECT_NE(api_.MP_GetByFile(paths[2].c_str()), 0u) << "sounds were not asked for";
    EXPECT_EQ(api_.GetCount(UGDS_Object_e::MediaPoint), 1);
    EXPECT_EQ(api_.GetCount(UGDS_Object_e::Geocache), 0);
    EXPECT_EQ(Engine().Strips().StripGetLength(21), 0);
    EXPECT_FALSE(ExistsHost("HDD/USR/GC/g.gpx"));
    const std::string summary = api_.GetGeocachesSummaryXml();
    EXPECT_NE(summary.find("<total>0</total>\r\n   <found>0</found>\r\n   <not_found>0</not_found>"), std::string::npos)
        << summary;
}

TEST_F(StoreWideTest, TheAddressBookDeletesItsSubTypesOutsideTheSession)
{
    static uint32_t asked = 0;
    static bool inSession = true;
    UGDS_SetAddressBookDeleter([](UGDS& engine, uint32_t subTypes) {
        asked = subTypes;
        inSession = (engine.Flags() & UGDS::kFlagSession) != 0;
        return 1;
    });
    EXPECT_EQ(api_.DeleteObjects(0x200, 0x5), 1);
    EXPECT_EQ(asked, 0x5u);
    EXPECT_FALSE(inSession) << "it runs its own sessions";
    EXPECT_FALSE(Engine().Flags() & UGDS::kFlagSession);
    UGDS_SetAddressBookDeleter([](UGDS&, uint32_t) { return 0; });
    EXPECT_EQ(api_.DeleteObjects(0x200, 1), 0);
    EXPECT_FALSE(Engine().Flags() & UGDS::kFlagSession) << "a failed step ends the session too";
    UGDS_SetAddressBookDeleter(nullptr);
}

// A geocache's text in a GPX file, with its favourite mark.
std::string CacheText(const std::string& code, const std::string& mark)
{
    return "<wpt lat=\"1\" lon=\"1\"><name>" + code + "</name><extensions><cvn:favorite>" + mark +
           "</cvn:favorite></extensions></wpt>";
}

std::string Wide(const std::string& text)
{
    std::string out = "\xFF\xFE";
    for (char c : text)
        out += std::string{c, '\0'};
    return out;
}

TEST_F(StoreWideTest, ClearingFavouritesRewritesOnlyEachCachesOwnMark)
{
    Engine().SetMountedStorages(1);
    const std::string head = "<gpx>";
    const std::string a = CacheText("GC1", "true"), b = CacheText("GC2", "1"), c = CacheText("GC3", "1");
    const std::string file = head + a + b + "</gpx>";
    const uint32_t slot = DataFile("HDD/USR/GC/c.gpx", file, 2, 2);
    const std::string wideText = CacheText("GC4", "1");
    const uint32_t wideSlot = DataFile("HDD/USR/GC/w.gpx", Wide(head + wideText + "</gpx>"), 2, 1);
    const uint32_t cardSlot = DataFile("HDD/USR/GC/card.gpx", head + c + "</gpx>", 2, 1);
    auto cache = [&](const char16_t* code, uint32_t fileSlot, size_t offset, size_t length, uint32_t flags) {
        PointRecord r = Point(UGDS_Object_e::Geocache, code);
        std::memcpy(r.kind.geocache.code, code, 2 * std::char_traits<char16_t>::length(code));
        r.cp.flags = flags;
        r.textOffset = static_cast<uint32_t>(offset);
        r.location = fileSlot << 20 | static_cast<uint32_t>(length);
        return r;
    };
    const uint32_t onCard = UgdsCpState::kFavourite | 1u << UgdsCpState::kStorageShift;
    // GC2 is no favourite in the store; its mark right after GC1's text stays.
    std::vector<PointRecord> caches = {cache(u"GC1", slot, head.size(), a.size(), UgdsCpState::kFavourite),
                                       cache(u"GC2", slot, head.size() + a.size(), b.size(), 0),
                                       cache(u"GC3", cardSlot, head.size(), c.size(), onCard),
                                       cache(u"GC4", wideSlot, 2 + 2 * head.size(), 2 * wideText.size(),
                                             UgdsCpState::kFavourite)};
    Register(caches);
    EXPECT_EQ(api_.ClearAllFavorites(UGDS_Object_e::Waypoint), -1);
    EXPECT_EQ(api_.ClearAllFavorites(UGDS_Object_e::Geocache), 2);
    EXPECT_EQ(ReadHost("HDD/USR/GC/c.gpx"), head + CacheText("GC1", "0   ") + b + "</gpx>");
    EXPECT_EQ(ReadHost("HDD/USR/GC/w.gpx"), Wide(head + CacheText("GC4", "0") + "</gpx>"));
    EXPECT_EQ(ReadHost("HDD/USR/GC/card.gpx"), head + c + "</gpx>") << "a file on an unmounted storage is kept";
    std::vector<uint32_t> left(static_cast<size_t>(Engine().Strips().StripGetLength(21)));
    Engine().Strips().StripCopyOut(21, left.data());
    EXPECT_EQ(left, std::vector<uint32_t>{caches[2].cp.id});
    UgdsCellPoint point;
    ASSERT_EQ(CP_GetShortInfo(Engine(), caches[0].cp.id, point), 1);
    EXPECT_EQ(point.flags & UgdsCpState::kFavourite, 0u);
    ASSERT_EQ(CP_GetShortInfo(Engine(), caches[2].cp.id, point), 1);
    EXPECT_NE(point.flags & UgdsCpState::kFavourite, 0u);
    // Nothing left to clear on mounted storages.
    EXPECT_EQ(api_.ClearAllFavorites(UGDS_Object_e::Geocache), 0);
}

}  // namespace
