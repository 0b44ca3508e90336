// Registration of map points: identifiers, tables, storage tables, limits, and geocaches that
// are already stored (replaced or kept), with child waypoints marking their caches.
#include "UgdsDataFiles.h"
#include "UgdsPointIndex.h"
#include "UgdsTestStore.h"
#include "cvnHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace UgdsTesting;
using UgdsManager::UgdsID_t;

class RegistrationTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        cvnHost::SetDebugSink([this](std::u16string_view text) { trace_ += cvnHost::ToUtf8(text); });
    }
    void TearDown() override
    {
        if (api_.Engine() && (Engine().Flags() & UGDS::kFlagSession))
            Engine().EndSession();
        StoreTest::TearDown();
        cvnHost::SetDebugSink({});
    }
    void Begin()
    {
        ASSERT_TRUE(Open());
        ASSERT_EQ(Engine().StartSession(), 1);
    }
    // A data file with that many live entries.
    uint32_t DataFile(const std::string& name, uint32_t live)
    {
        WriteHost("HDD/USR/GC/" + name, "<gpx></gpx>");
        const uint32_t slot = Engine().Strips().XmlSlotAlloc();
        UgdsXmlSlotAccess access(Engine(), slot, true);
        std::memset(access.Data(), 0, UgdsDataFileRecord::kBytes);
        UgdsDataFileRecord record(access.Data());
        const std::u16string path = u"\\HDD\\USR\\GC\\" + std::u16string(name.begin(), name.end());
        record.SetPath(path.c_str());
        record.SetU32(UgdsDataFileRecord::kKind, 2);
        record.SetU32(UgdsDataFileRecord::kLiveEntries, live);
        access.MarkChanged();
        return slot;
    }
    uint32_t Live(uint32_t slot)
    {
        UgdsXmlSlotAccess access(Engine(), slot, true);
        return access.Ok() ? UgdsDataFileRecord(access.Data()).U32(UgdsDataFileRecord::kLiveEntries) : 9999;
    }
    static PointRecord Point(UGDS_Object_e kind, const std::u16string& name, uint32_t lon = 1000, uint32_t lat = 2000)
    {
        PointRecord r;
        r.cp.lon = lon;
        r.cp.lat = lat;
        r.cp.id = UGDS_MakeId(0, kind);
        std::memcpy(r.cp.name, name.c_str(), 2 * name.size());
        return r;
    }
    static PointRecord Cache(const std::u16string& code, uint32_t updated, uint32_t slot)
    {
        PointRecord r = Point(UGDS_Object_e::Geocache, u"Cache " + code);
        std::memcpy(r.kind.geocache.code, code.c_str(), 2 * code.size());
        r.kind.geocache.updated = updated;
        r.location = slot << 20 | 100;
        return r;
    }
    UgdsCellPoint Short(UgdsID_t id)
    {
        UgdsCellPoint point;
        EXPECT_EQ(CP_GetShortInfo(Engine(), id, point), 1) << std::hex << id;
        return point;
    }
    uint32_t Count(uint32_t word) { return Engine().AddU32(word); }
    UgdsStrips& S() { return Engine().Strips(); }
    bool Traced(const std::string& text) const { return trace_.find(text) != std::string::npos; }

    std::string trace_;
};

TEST_F(RegistrationTest, PointsGetIdsTablesAndTheirStorageTable)
{
    Begin();
    std::vector<PointRecord> batch = {Point(UGDS_Object_e::Waypoint, u"Alpha"), Point(UGDS_Object_e::SpeedTrap, u"Trap"),
                                      Point(UGDS_Object_e::Waypoint, u"Beta", 5000, 6000)};
    batch[0].cp.flags = UgdsCpState::kFavourite | (2u << UgdsCpState::kStorageShift);
    batch[0].time = 777;
    batch[0].textOffset = 300;
    batch[0].location = 3u << 20 | 55;
    ASSERT_EQ(Point_IndexCPEverywhere(Engine(), batch.data(), 3), 3);
    EXPECT_EQ(batch[0].cp.id, UGDS_MakeId(1, UGDS_Object_e::Waypoint));
    EXPECT_EQ(batch[2].cp.id, UGDS_MakeId(2, UGDS_Object_e::Waypoint));
    EXPECT_EQ(batch[1].cp.id, UGDS_MakeId(1, UGDS_Object_e::SpeedTrap));
    EXPECT_EQ(Count(UgdsPointWords::kWaypointCount), 2u);
    EXPECT_EQ(Count(UgdsPointWords::kSpeedTrapCount), 1u);
    {
        CSmart_IDT_Entry entry(Engine(), batch[0].cp.id);
        ASSERT_TRUE(entry.Ok());
        EXPECT_EQ(entry.TextOffset(), 300u);
        EXPECT_EQ(entry.Word(1), 3u << 20 | 55);
        EXPECT_EQ(entry.Word(3), 777u);
    }
    EXPECT_EQ(std::u16string(Short(batch[2].cp.id).name), u"Beta");
    EXPECT_GE(S().TM3_Find(14, u"alpha"), 0);  // waypoint names
    EXPECT_EQ(S().StripGetLength(43), 1);      // speed-trap names
    EXPECT_EQ(S().StripGetLength(9), 1);       // favourites
    EXPECT_EQ(S().StripGetLength(95), 1);      // storage 2
    EXPECT_EQ(S().StripGetLength(93), 2);      // storage 0
    ASSERT_EQ(Engine().EndSession(), 1);
}

TEST_F(RegistrationTest, ABatchStopsAtTheLimit)
{
    params_.maxWaypoints = 9;
    Begin();
    std::vector<PointRecord> batch;
    for (int i = 0; i < 12; ++i)
        batch.push_back(Point(UGDS_Object_e::Waypoint, u'W' + std::u16string(1, static_cast<char16_t>(u'a' + i))));
    EXPECT_EQ(Point_IndexCPEverywhere(Engine(), batch.data(), 12), 9);
    EXPECT_EQ(Engine().LastError(), UGDS_ERR_NO_ID);
    EXPECT_EQ(Count(UgdsPointWords::kWaypointCount), 9u);
    EXPECT_EQ(batch[9].cp.id, UGDS_MakeId(0, UGDS_Object_e::Waypoint));  // not touched
    // Kinds that are no map points stop the batch with a message.
    PointRecord track[] = {Point(UGDS_Object_e::Track, u"t")};
    EXPECT_EQ(Point_IndexCPEverywhere(Engine(), track, 1), 0);
    EXPECT_TRUE(Traced("Point_IndexCPEverywhere 1: Unsupported object found: ID=00000007"));
    PointRecord custom[] = {Point(UGDS_Object_e::AddressEntry, u"x")};
    custom[0].cp.id = 0x19;
    EXPECT_EQ(Point_IndexCPEverywhere(Engine(), custom, 1), 0);
    EXPECT_TRUE(Traced("Point_IndexCPEverywhere 2: Unsupported object found: ID=00000019"));
}

// Each row: the stored copy's updated time and its file's live entries, then the new copy's
// updated time and its file's live entries; whether the new one replaces the stored one.
struct ReplaceCase {
    const char* name;
    uint32_t storedUpdated;
    uint32_t storedFileOthers;  // further entries in the stored copy's file
    uint32_t newUpdated;
    uint32_t newFileLive;
    bool replaced;
};

TEST_F(RegistrationTest, AStoredGeocacheIsReplacedOnlyByANewerOrEqualCopy)
{
    const ReplaceCase cases[] = {
        {"older import keeps the stored copy", 2000, 0, 1000, 1, false},
        {"newer import replaces", 1000, 0, 2000, 0, true},
        {"equal, the stored copy alone in its file", 1000, 0, 1000, 0, true},
        {"equal, others in the stored file, new file empty", 1000, 1, 1000, 0, false},
        {"equal, others in the stored file, new file in use", 1000, 1, 1000, 2, true},
    };
    Begin();
    int n = 0;
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::u16string code = u"GC" + std::u16string(1, static_cast<char16_t>(u'A' + n));
        const uint32_t oldSlot = DataFile("old" + std::to_string(n) + ".gpx", c.storedFileOthers);
        const uint32_t newSlot = DataFile("new" + std::to_string(n) + ".gpx", c.newFileLive);
        ++n;
        PointRecord first[] = {Cache(code, c.storedUpdated, oldSlot)};
        ASSERT_EQ(Point_IndexCPEverywhere(Engine(), first, 1), 1);
        EXPECT_EQ(Live(oldSlot), c.storedFileOthers + 1);
        const uint32_t before = Count(UgdsPointWords::kGeocacheCount);
        PointRecord second[] = {Cache(code, c.newUpdated, newSlot)};
        EXPECT_EQ(Point_IndexCPEverywhere(Engine(), second, 1), c.replaced ? 1 : 0);
        EXPECT_EQ(Count(UgdsPointWords::kGeocacheCount), before);
        const UgdsID_t stored = PointI_FindGC(Engine(), code.c_str());
        EXPECT_EQ(stored, c.replaced ? second[0].cp.id : first[0].cp.id);
        EXPECT_NE(first[0].cp.id, second[0].cp.id);
        EXPECT_EQ(Live(newSlot), c.newFileLive + (c.replaced ? 1 : 0));
        if (c.replaced) {
            // The old copy is out of the index; its file lost the entry.
            UgdsCellPoint point;
            EXPECT_EQ(CP_GetShortInfo(Engine(), first[0].cp.id, point), 0);
            if (c.storedFileOthers > 0) {
                EXPECT_EQ(Live(oldSlot), c.storedFileOthers);
            }
        }
    }
    ASSERT_EQ(Engine().EndSession(), 1);
}

TEST_F(RegistrationTest, CachesWithTheSameSuffixAreDifferentCaches)
{
    Begin();
    const uint32_t slot = DataFile("a.gpx", 0);
    PointRecord batch[] = {Cache(u"GC1ABC", 2000, slot), Cache(u"OC1ABC", 1000, slot), Cache(u"CV0001", 5, slot),
                           Cache(u"CV0001", 1, slot)};
    ASSERT_EQ(Point_IndexCPEverywhere(Engine(), batch, 4), 4);
    EXPECT_EQ(Count(UgdsPointWords::kGeocacheCount), 4u);
    EXPECT_EQ(PointI_FindGC(Engine(), u"GC1ABC"), batch[0].cp.id);
    EXPECT_EQ(PointI_FindGC(Engine(), u"OC1ABC"), batch[1].cp.id);
    // Device-made caches are never compared; they carry the own-geocache flag.
    EXPECT_TRUE(Short(batch[3].cp.id).flags & UgdsCpState::kOwnGeocache);
    EXPECT_TRUE(Short(batch[2].cp.id).flags & UgdsCpState::kOwnGeocache);
    EXPECT_FALSE(Short(batch[0].cp.id).flags & UgdsCpState::kOwnGeocache);
    EXPECT_EQ(S().StripGetLength(23), 2);  // table of own geocaches
    EXPECT_EQ(Live(slot), 4u);
    ASSERT_EQ(Engine().EndSession(), 1);
    // All of it is in the block file.
    api_.DeInit();
    ASSERT_TRUE(Open());
    EXPECT_EQ(Count(UgdsPointWords::kGeocacheCount), 4u);
    EXPECT_EQ(PointI_FindGC(Engine(), u"OC1ABC"), batch[1].cp.id);
    EXPECT_EQ(std::u16string(Short(batch[0].cp.id).name), u"Cache GC1ABC");
    EXPECT_EQ(Live(slot), 4u);
}

TEST_F(RegistrationTest, ChildWaypointsMarkTheirCaches)
{
    Begin();
    const uint32_t slot = DataFile("a.gpx", 0);
    // A child before its cache, a cache before its child, and a child of no cache.
    PointRecord child1 = Point(UGDS_Object_e::GeocacheChild, u"PK1ABC");
    std::memcpy(child1.kind.parentCode, u"GC1ABC", 14);
    PointRecord batch1[] = {child1, Cache(u"GC1ABC", 1, slot), Cache(u"GC2XYZ", 1, slot), Cache(u"OC1ABC", 1, slot)};
    ASSERT_EQ(Point_IndexCPEverywhere(Engine(), batch1, 4), 4);
    EXPECT_TRUE(Short(batch1[1].cp.id).flags & kUgdsHasChildren);
    EXPECT_TRUE(Short(batch1[3].cp.id).flags & kUgdsHasChildren);  // same suffix: linked too
    EXPECT_FALSE(Short(batch1[2].cp.id).flags & kUgdsHasChildren);
    PointRecord child2 = Point(UGDS_Object_e::GeocacheChild, u"012XYZ");
    PointRecord orphan = Point(UGDS_Object_e::GeocacheChild, u"01NONE");
    PointRecord batch2[] = {child2, orphan};
    ASSERT_EQ(Point_IndexCPEverywhere(Engine(), batch2, 2), 2);
    EXPECT_TRUE(Short(batch1[2].cp.id).flags & kUgdsHasChildren);
    EXPECT_EQ(Count(UgdsPointWords::kChildCount), 3u);
    EXPECT_EQ(Count(UgdsPointWords::kWaypointCount), 0u);
    // The status table follows the changed flags word: removing finds the cache under it.
    EXPECT_EQ(PointI_DeleteGC(Engine(), batch1[2].cp.id), 1);
    EXPECT_EQ(PointI_FindGC(Engine(), u"GC2XYZ"), 0u);
    EXPECT_EQ(Count(UgdsPointWords::kGeocacheCount), 2u);
    ASSERT_EQ(Engine().EndSession(), 1);
}

TEST_F(RegistrationTest, StoredPointsAreReIndexed)
{
    Begin();
    // The trap starts in a cell of its own: a point taken out of a cell moves its cellmates.
    PointRecord batch[] = {Point(UGDS_Object_e::Waypoint, u"Alpha"),
                           Point(UGDS_Object_e::SpeedTrap, u"Trap", 3000000000u)};
    batch[0].time = 5;
    ASSERT_EQ(Point_IndexCPEverywhere(Engine(), batch, 2), 2);
    uint32_t cell = 0;
    {
        CSmart_IDT_Entry entry(Engine(), batch[0].cp.id);
        cell = entry.CellReference();
    }
    // Only the time: the tables move, the cell point stays where it is.
    PointRecord changed[] = {batch[0], batch[1]};
    changed[0].time = 9;
    changed[0].textOffset = 1234;
    changed[1].cp.lon = 3000777777u;  // stays out of the waypoint's cell
    changed[1].cp.flags |= 0x4;  // not a flag that may change
    ASSERT_EQ(Point_IndexCPEverywhere(Engine(), changed, 2), 2);
    EXPECT_TRUE(Traced("PointI_ReIndexST: Try to change unchangable ST-Flags !!!"));
    {
        CSmart_IDT_Entry entry(Engine(), batch[0].cp.id);
        EXPECT_EQ(entry.CellReference(), cell);
        EXPECT_EQ(entry.Word(3), 9u);
        EXPECT_EQ(entry.TextOffset(), 1234u);
    }
    EXPECT_EQ(Short(batch[1].cp.id).lon, 3000777777u);
    // A new name and the favourite flag: name table and favourites follow.
    changed[0].cp.flags |= UgdsCpState::kFavourite;
    std::memcpy(changed[0].cp.name, u"Omega", 12);
    ASSERT_EQ(Point_IndexCPEverywhere(Engine(), changed, 1), 1);
    EXPECT_EQ(std::u16string(Short(batch[0].cp.id).name), u"Omega");
    EXPECT_LT(S().TM3_Find(14, u"Alpha"), 0);
    EXPECT_GE(S().TM3_Find(14, u"Omega"), 0);
    EXPECT_EQ(S().StripGetLength(9), 1);
    // Removal empties every table of the kind and the storage table.
    EXPECT_EQ(PointI_DeleteWP(Engine(), batch[0].cp.id), 1);
    EXPECT_EQ(PointI_DeleteST(Engine(), batch[1].cp.id), 1);
    EXPECT_EQ(Count(UgdsPointWords::kWaypointCount), 0u);
    EXPECT_EQ(S().StripGetLength(9), 0);
    EXPECT_EQ(S().StripGetLength(93), 0);
    EXPECT_EQ(PointI_DeleteWP(Engine(), batch[0].cp.id), 0);
    // A stored geocache keeps the child mark the index gave it.
    const uint32_t slot = DataFile("g.gpx", 0);
    PointRecord child = Point(UGDS_Object_e::GeocacheChild, u"PK1ABC");
    PointRecord caches[] = {Cache(u"GC1ABC", 1, slot), child};
    ASSERT_EQ(Point_IndexCPEverywhere(Engine(), caches, 2), 2);
    PointRecord again[] = {caches[0]};
    again[0].cp.flags = (again[0].cp.flags & 0xFFFF) | (5u << 16);  // other difficulty
    ASSERT_EQ(Point_IndexCPEverywhere(Engine(), again, 1), 1);
    EXPECT_TRUE(Traced("PointI_ReIndexGC: Try to change unchangable GC-Flags !!!"));
    EXPECT_TRUE(Short(caches[0].cp.id).flags & kUgdsHasChildren);
    EXPECT_EQ(Short(caches[0].cp.id).flags >> 16, 5u);
    EXPECT_EQ(PointI_DeleteChildWP(Engine(), caches[1].cp.id), 1);
    EXPECT_EQ(Count(UgdsPointWords::kChildCount), 0u);
    EXPECT_EQ(PointI_DeleteGC(Engine(), caches[0].cp.id), 1);
    ASSERT_EQ(Engine().EndSession(), 1);
}

}  // namespace
