// Custom points of interest and address points filed and removed, a geocache's extension
// entry attached (also from the extension file) and detached, all points of a kind dropped with
// their files, and the progress of reading a point file.
#include "GpxDialect.h"
#include "UgdsDataFiles.h"
#include "UgdsPathText.h"
#include "UgdsPointFiles.h"
#include "UgdsPointIndex.h"
#include "UgdsPointKinds.h"
#include "UgdsProgress.h"
#include "UgdsTestStore.h"
#include "XmlFileReader.h"
#include "cvnHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace UgdsTesting;
using UgdsManager::UgdsID_t;

const char kHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.1\" creator=\"t\">\r\n";

std::string Wpt(const std::string& name, const std::string& lat = "47.5")
{
    return "<wpt lat=\"" + lat + "\" lon=\"8.5\"><name>" + name + "</name></wpt>\r\n";
}

std::string Cache(const std::string& code, const std::string& inside = "")
{
    return "<wpt lat=\"46.5\" lon=\"7.5\"><name>" + code +
           "</name><type>Geocache|Traditional Cache</type><groundspeak:cache archived=\"False\">"
           "<groundspeak:name>Cache " + code + "</groundspeak:name>" + inside + "</groundspeak:cache></wpt>\r\n";
}

class CategoryDouble : public IUgdsCategoryCounts {
public:
    int UpdateCounts(UGDS&, uint32_t category, int subCategories, int items) override
    {
        calls.emplace_back(category, items);
        return subCategories == 0 && !fail ? 1 : 0;
    }
    std::vector<std::pair<uint32_t, int>> calls;
    bool fail = false;
};

class PointKindsTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        cvnHost::SetDebugSink([this](std::u16string_view text) { trace_ += cvnHost::ToUtf8(text); });
        text_ = BuildMutablePaths(StandardPathKeys(), false);
        params_.mutablePaths = text_.c_str();
        params_.mountedStorages = 1;
    }
    void TearDown() override
    {
        if (api_.Engine() && (Engine().Flags() & UGDS::kFlagSession))
            Engine().EndSession();
        Point_SetCategoryCounts(nullptr);
        UgdsProgress::SetTickSource(nullptr);
        StoreTest::TearDown();
        cvnHost::SetDebugSink({});
    }
    void Begin()
    {
        ASSERT_TRUE(Open());
        ASSERT_EQ(Engine().StartSession(), 1);
    }
    static PointRecord Point(UGDS_Object_e kind, const std::u16string& name)
    {
        PointRecord r;
        r.cp.lon = 123456;
        r.cp.lat = 654321;
        r.cp.id = UGDS_MakeId(0, kind);
        r.cp.symbol = 5;
        r.time = 99;
        std::memcpy(r.cp.name, name.c_str(), 2 * name.size());
        return r;
    }
    uint32_t Word(UgdsID_t id, uint32_t word)
    {
        CSmart_IDT_Entry entry(Engine(), id);
        EXPECT_TRUE(entry.Ok());
        return entry.Ok() ? entry.Word(word) : 0;
    }
    UgdsCellPoint Short(UgdsID_t id)
    {
        UgdsCellPoint point{};
        EXPECT_EQ(CP_GetShortInfo(Engine(), id, point), 1) << std::hex << id;
        return point;
    }
    uint32_t Count(uint32_t word) { return Engine().AddU32(word); }
    int Length(int strip) { return Engine().Strips().StripGetLength(strip); }
    bool Traced(const std::string& text) const { return trace_.find(text) != std::string::npos; }

    std::u16string text_;
    std::string trace_;
};

TEST_F(PointKindsTest, CustomPointsAreFiledWithTheirCategoryAndRemoved)
{
    CategoryDouble categories;
    Point_SetCategoryCounts(&categories);
    Begin();
    PointRecord poi = Point(UGDS_Object_e::CustomPoi, u"Fountain");
    poi.kind.customPoi.category = 0x4A;
    poi.textOffset = 700;
    poi.location = 3u << 20 | 40;
    ASSERT_EQ(Point_IndexCPEverywhere(Engine(), &poi, 1), 1);
    const UgdsID_t id = poi.cp.id;
    EXPECT_EQ(UgdsIds::KindOf(id), UGDS_Object_e::CustomPoi);
    EXPECT_EQ(Word(id, 0), 700u);
    EXPECT_EQ(Word(id, 1), 3u << 20 | 40);
    EXPECT_EQ(Word(id, 3), 99u);
    EXPECT_EQ(Word(id, 4), 0x4Au);
    EXPECT_EQ(Short(id).flags >> 16, 3u);  // the data file
    EXPECT_EQ(std::u16string(Short(id).name), u"Fountain");
    EXPECT_EQ(Count(UgdsPointWords::kCustomPoiCount), 1u);
    EXPECT_EQ(Count(UgdsPointWords::kCustomPoiNames), 1u);
    EXPECT_EQ(Count(UgdsPointWords::kCategoryMembers), 1u);
    EXPECT_EQ(Length(93), 1);  // storage 0
    EXPECT_GE(Engine().Strips().TM3_Find(48, u"fountain"), 0);

    ASSERT_EQ(PointI_DeleteCustPOI(Engine(), id), 1);
    EXPECT_EQ(Count(UgdsPointWords::kCustomPoiCount), 0u);
    EXPECT_EQ(Count(UgdsPointWords::kCustomPoiNames), 0u);
    EXPECT_EQ(Count(UgdsPointWords::kCategoryMembers), 0u);
    EXPECT_EQ(Length(93), 0);
    UgdsCellPoint point;
    EXPECT_EQ(CP_GetShortInfo(Engine(), id, point), 0);
    EXPECT_EQ(PointI_DeleteCustPOI(Engine(), id), 0);
    EXPECT_EQ(categories.calls, (std::vector<std::pair<uint32_t, int>>{{0x4A, 1}, {0x4A, -1}}));

    // A category that cannot count it: the point is refused.
    categories.fail = true;
    PointRecord other = Point(UGDS_Object_e::CustomPoi, u"Bench");
    other.kind.customPoi.category = 0x5A;
    EXPECT_EQ(Point_IndexCPEverywhere(Engine(), &other, 1), 0);
    EXPECT_TRUE(Traced("Error during AddCustPOI"));
    EXPECT_EQ(Count(UgdsPointWords::kCustomPoiCount), 0u);
}

TEST_F(PointKindsTest, AddressPointsKeepTheirOwnerAndNameRecordUpToTheLimit)
{
    params_.limit16 = 2;
    Begin();
    PointRecord named = Point(UGDS_Object_e::AddressPoint, u"Home");
    named.kind.addressPoint = {0x209, 3};
    PointRecord plain = Point(UGDS_Object_e::AddressPoint, u"Work");
    plain.kind.addressPoint = {0x219, -1};
    PointRecord both[] = {named, plain};
    ASSERT_EQ(Point_IndexCPEverywhere(Engine(), both, 2), 2);
    EXPECT_EQ(Word(both[0].cp.id, 4), 0x209u);
    EXPECT_EQ(Word(both[0].cp.id, 5), 3u);
    EXPECT_EQ(Word(both[1].cp.id, 5), 0xFFFFFFFFu);
    EXPECT_EQ(Count(UgdsPointWords::kAddressPointCount), 2u);
    EXPECT_EQ(Count(UgdsPointWords::kAddressNameRecords), 1u);
    EXPECT_EQ(Length(58), 2);  // owners

    PointRecord third = Point(UGDS_Object_e::AddressPoint, u"Gym");
    third.kind.addressPoint = {0x229, -1};
    EXPECT_EQ(Point_IndexCPEverywhere(Engine(), &third, 1), 0);
    EXPECT_EQ(Engine().LastError(), UGDS_ERR_NO_ID);

    ASSERT_EQ(Point_DeleteABAddress(Engine(), both[0].cp.id), 1);
    ASSERT_EQ(Point_DeleteABAddress(Engine(), both[1].cp.id), 1);
    EXPECT_EQ(Count(UgdsPointWords::kAddressPointCount), 0u);
    EXPECT_EQ(Count(UgdsPointWords::kAddressNameRecords), 0u);
    EXPECT_EQ(Length(58), 0);
    EXPECT_EQ(Length(93), 0);
    EXPECT_EQ(Point_DeleteABAddress(Engine(), both[0].cp.id), 0);
}

constexpr char kTravelBug[] =
    "<groundspeak:travelbugs><groundspeak:travelbug><groundspeak:name>Bug</groundspeak:name>"
    "</groundspeak:travelbug></groundspeak:travelbugs>";

class GeocacheExtensionTest : public PointKindsTest {
protected:
    void SetUp() override
    {
        PointKindsTest::SetUp();
        ASSERT_TRUE(Open());
        WriteHost("HDD/USR/GC/caches.gpx", std::string(kHead) + Cache("GC1ABC", kTravelBug) + Cache("OC1ABC") + "</gpx>");
        ASSERT_EQ(Point_SwallowXmlFile(Engine(), u"\\HDD\\USR\\GC\\caches.gpx", 0), 2);
        gc_ = PointI_FindGC(Engine(), u"GC1ABC");
        oc_ = PointI_FindGC(Engine(), u"OC1ABC");
        ASSERT_NE(gc_, 0u);
        ASSERT_NE(oc_, 0u);
        ASSERT_EQ(Engine().StartSession(), 1);
    }
    static uint32_t Status(int status) { return static_cast<uint32_t>(status) << UgdsCpState::kStatusShift; }

    UgdsID_t gc_ = 0, oc_ = 0;
};

TEST_F(GeocacheExtensionTest, AnEntryIsAttachedAndDetachedWithItsTablesInStep)
{
    const uint32_t flags = Status(GpxDialect::kFound) | UgdsCpState::kFavourite | 0x1;
    ASSERT_EQ(PointI_SetGCExtension(Engine(), gc_, 500, 77, flags), 1);
    EXPECT_EQ(Word(gc_, 4), 500u);
    EXPECT_EQ(Word(gc_, 5) & 0xFFFFF, 77u);
    const UgdsCellPoint attached = Short(gc_);
    EXPECT_EQ(attached.flags & UgdsCpState::kStatusMask, Status(GpxDialect::kFound));
    EXPECT_EQ(attached.flags & (UgdsCpState::kFavourite | 0x1), UgdsCpState::kFavourite | 0x1u);
    EXPECT_EQ(Length(21), 1);  // favourites
    EXPECT_EQ(Length(22), 1);  // travel bugs

    // Detached: not attempted, no favourite; the tables follow the cell point.
    ASSERT_EQ(PointI_ClearGCExtension(Engine(), gc_), 1);
    EXPECT_EQ(Word(gc_, 4), 0u);
    EXPECT_EQ(Word(gc_, 5) & 0xFFFFF, 0u);
    const UgdsCellPoint detached = Short(gc_);
    EXPECT_EQ(detached.flags & UgdsCpState::kStatusMask, Status(GpxDialect::kNotAttempted));
    EXPECT_EQ(detached.flags & (UgdsCpState::kFavourite | 0x1 | UgdsCpState::kFlag8), 0u);
    EXPECT_EQ(Length(21), 0);
    EXPECT_EQ(Length(22), 0);
    // Without an extension nothing more to clear.
    EXPECT_EQ(PointI_ClearGCExtension(Engine(), gc_), 1);
    // Every table agrees with the cell point: the removal finds the cache in each.
    EXPECT_EQ(PointI_DeleteGC(Engine(), gc_), 1);
    EXPECT_EQ(PointI_SetGCExtension(Engine(), gc_, 1, 1, 0), 0);
    // A cache made a favourite by its entry leaves the favourites with its removal.
    ASSERT_EQ(PointI_SetGCExtension(Engine(), oc_, 900, 10, flags), 1);
    EXPECT_EQ(Length(21), 1);
    EXPECT_EQ(PointI_DeleteGC(Engine(), oc_), 1);
    EXPECT_EQ(Length(21), 0);
    EXPECT_EQ(PointI_SetGCExtension(Engine(), UGDS_MakeId(1, UGDS_Object_e::Waypoint), 1, 1, 0), 0);
}

TEST_F(GeocacheExtensionTest, TheExtensionFileAttachesEachEntryToTheCacheOfItsFullCode)
{
    const std::string entry =
        "<wpt lat=\"0\" lon=\"0\"><name>GC1ABC</name><cvn:extensions><cvn:favorite>1</cvn:favorite>"
        "</cvn:extensions><groundspeak:cache archived=\"False\"><groundspeak:logs><groundspeak:log>"
        "<groundspeak:date>2021-03-04T00:00:00Z</groundspeak:date><groundspeak:type>Found it</groundspeak:type>"
        "</groundspeak:log></groundspeak:logs></groundspeak:cache></wpt>";
    const std::string file = std::string(kHead) + entry + "\r\n" + Wpt("XY1ABC") + Wpt("GC") + "</gpx>";
    WriteHost("HDD/USR/ext.gpx", file);
    std::vector<std::u16string> codes = {u"GC1ABC", u"OC1ABC"};
    std::vector<uint32_t> ids = {gc_, oc_};
    uint32_t append = 0, deleted = 0;
    std::unique_ptr<XmlFileReader> reader = XML_CreateReader(&Engine(), kXmlReaderGpx);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->UpdateGcEntries(u"\\HDD\\USR\\ext.gpx", &codes, &ids, &append, &deleted), 1);
    EXPECT_EQ(append, file.size() - 6);
    EXPECT_EQ(Word(gc_, 4), sizeof(kHead) - 1);
    EXPECT_EQ(Word(gc_, 5) & 0xFFFFF, entry.size());
    EXPECT_EQ(Short(gc_).flags & UgdsCpState::kStatusMask, Status(GpxDialect::kFound));
    // The same suffix under another prefix is another cache.
    EXPECT_EQ(Word(oc_, 4), 0u);
    EXPECT_EQ(Short(oc_).flags & UgdsCpState::kStatusMask, Status(GpxDialect::kNotAttempted));

    // Lists of different lengths: the run is refused.
    ids.pop_back();
    EXPECT_LE(reader->UpdateGcEntries(u"\\HDD\\USR\\ext.gpx", &codes, &ids, &append, &deleted), 0);
    EXPECT_EQ(Engine().LastError(), UGDS_ERR_WRONG_DATA);
}

TEST_F(PointKindsTest, DroppingAKindDeletesItsFilesAndCellPointsOnly)
{
    ASSERT_TRUE(Open());
    WriteHost("HDD/USR/WP/a.gpx", std::string(kHead) + Wpt("A1") + Wpt("A2") + "</gpx>");
    WriteHost("HDD/USR/WP/b.gpx", std::string(kHead) + Wpt("B1") + "</gpx>");
    WriteHost("HDD/USR/GC/c.gpx", std::string(kHead) + Cache("GC7") + "</gpx>");
    ASSERT_EQ(Point_SwallowXmlFile(Engine(), u"\\HDD\\USR\\WP\\a.gpx", 0), 2);
    ASSERT_EQ(Point_SwallowXmlFile(Engine(), u"\\HDD\\USR\\WP\\b.gpx", 0), 1);
    ASSERT_EQ(Point_SwallowXmlFile(Engine(), u"\\HDD\\USR\\GC\\c.gpx", 0), 1);
    ASSERT_NE(PTHI_GetNewWpFile(Engine()), 0u);  // the default file, cached
    ASSERT_TRUE(ExistsHost("HDD/USR/WP/new.gpx"));
    // A speed-trap file's record.
    WriteHost("HDD/USR/ST/traps.csv", "X,Y,NAME\r\n");
    ASSERT_EQ(Engine().StartSession(), 1);
    {
        const uint32_t slot = Engine().Strips().XmlSlotAlloc();
        UgdsXmlSlotAccess access(Engine(), slot, true);
        std::memset(access.Data(), 0, UgdsDataFileRecord::kBytes);
        UgdsDataFileRecord record(access.Data());
        record.SetPath(u"\\HDD\\USR\\ST\\traps.csv");
        record.SetU32(UgdsDataFileRecord::kKind, 8);
        access.MarkChanged();
    }
    const UgdsID_t cache = PointI_FindGC(Engine(), u"GC7");

    ASSERT_EQ(Point_DeleteAllFromXMLsAndCells(Engine(), UGDS_Object_e::Waypoint), 1);
    EXPECT_FALSE(ExistsHost("HDD/USR/WP/a.gpx"));
    EXPECT_FALSE(ExistsHost("HDD/USR/WP/b.gpx"));
    EXPECT_FALSE(ExistsHost("HDD/USR/WP/new.gpx"));
    EXPECT_EQ(Engine().Strips().XmlSlotFind(u"\\HDD\\USR\\WP\\a.gpx"), 0u);
    UgdsCellPoint point;
    for (uint32_t n = 1; n <= 3; ++n)
        EXPECT_EQ(CP_GetShortInfo(Engine(), UGDS_MakeId(n, UGDS_Object_e::Waypoint), point), 0) << n;
    EXPECT_TRUE(ExistsHost("HDD/USR/GC/c.gpx"));
    EXPECT_TRUE(ExistsHost("HDD/USR/ST/traps.csv"));
    EXPECT_EQ(std::u16string(Short(cache).name), u"Cache GC7");

    ASSERT_EQ(Point_DeleteAllFromXMLsAndCells(Engine(), UGDS_Object_e::SpeedTrap), 1);
    EXPECT_FALSE(ExistsHost("HDD/USR/ST/traps.csv"));
    EXPECT_TRUE(ExistsHost("HDD/USR/GC/c.gpx"));
    EXPECT_EQ(Point_DeleteAllFromXMLsAndCells(Engine(), UGDS_Object_e::Track), 0);
    ASSERT_EQ(Engine().EndSession(), 1);

    // The next new waypoint gets its default file made again, not a freed slot.
    const uint32_t slot = PTHI_GetNewWpFile(Engine());
    ASSERT_NE(slot, 0u);
    EXPECT_TRUE(ExistsHost("HDD/USR/WP/new.gpx"));
    EXPECT_EQ(Engine().Strips().XmlSlotFind(u"\\HDD\\USR\\WP\\new.gpx"), slot);
}

uint32_t fakeTicks = 0;
uint32_t SteppingClock() { return fakeTicks += 250; }

void RecordPercent(void* user, int percent) { static_cast<std::vector<int>*>(user)->push_back(percent); }

TEST_F(PointKindsTest, ReadingAPointFileReportsItsProgress)
{
    std::vector<int> percents;
    params_.progress = &RecordPercent;
    params_.user = &percents;
    UgdsProgress::SetTickSource(&SteppingClock);
    ASSERT_TRUE(Open());
    std::string file = kHead;
    for (int i = 0; i < 4; ++i)
        file += Wpt("P" + std::to_string(i));
    file += "</gpx>";
    WriteHost("HDD/USR/WP/p.gpx", file);
    ASSERT_EQ(Point_SwallowXmlFile(Engine(), u"\\HDD\\USR\\WP\\p.gpx", 0), 4);
    // One report a point (the clock moves 250 ms a reading), by the byte reached.
    ASSERT_EQ(percents.size(), 4u);
    for (size_t i = 0; i < percents.size(); ++i) {
        // The byte index of the point's end tag.
        const size_t length = Wpt("P0").size();
        const size_t end = sizeof(kHead) - 1 + i * length + length - 2 - 6;
        EXPECT_EQ(percents[i], static_cast<int>(100.0 * end / file.size())) << i;
    }
    EXPECT_EQ(Engine().Progress().Depth(), 0);
}

TEST(ProgressTest, DeeperLevelsSpanOneStepOfTheirParent)
{
    std::vector<int> percents;
    UgdsProgress progress;
    progress.SetCallback(&percents, &RecordPercent);
    progress.Begin(1, 4);
    progress.Report(2);            // 50
    progress.Begin(2, 2);          // spans 50 .. 75
    progress.Report(1);            // 62
    progress.Report(5);            // at most the level's end: 75
    progress.End();
    progress.Begin(3, 0);          // a total below 1 counts as 10 steps of 50 .. 75
    progress.Report(4);            // 60
    progress.End();
    progress.End();
    progress.End();                // never below the top
    EXPECT_EQ(progress.Depth(), 0);
    EXPECT_EQ(percents, (std::vector<int>{50, 62, 75, 60}));
}

}  // namespace
