// Map point texts through the store: select, update and delete of waypoints, geocaches and
// speed traps in their data files, the version a selected text declares, extension entries,
// the head refresh that shifts a file's offsets, a full medium at every write of an update, a
// record out of step with its file, and the recovery of data files at start.
#include "GpxDialect.h"
#include "UgdsDataFiles.h"
#include "UgdsGpxCheck.h"
#include "UgdsMapPointTexts.h"
#include "UgdsPathText.h"
#include "UgdsPointFiles.h"
#include "UgdsPointIndex.h"
#include "UgdsTestStore.h"
#include "UgdsUndoJournal.h"
#include "XmlFileReader.h"
#include "cvnHost.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <cstring>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace UgdsTesting;
using UgdsManager::UgdsID_t;

constexpr char kDocHead[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<gpx version=\"1.1\" creator=\"t\" "
    "xmlns=\"http://www.topografix.com/GPX/1/1\">\r\n";

// A waypoint document as the user-data manager hands it over.
std::string WptDoc(const std::string& name, const std::string& lat = "47.5", const std::string& inner = "")
{
    return std::string(kDocHead) + "<wpt lat=\"" + lat + "\" lon=\"8.25\"><ele>412.5</ele><time>2021-06-01T10:00:00Z</time><name>" +
           name + "</name><desc>d</desc><sym>Flag</sym>" + inner + "</wpt>\r\n</gpx>";
}

std::string CacheDoc(const std::string& code, const std::string& name)
{
    return std::string(kDocHead) + "<wpt lat=\"47.5\" lon=\"8.25\"><time>2019-05-01T00:00:00Z</time><name>" + code +
           "</name><type>Geocache|Traditional Cache</type><groundspeak:cache archived=\"False\"><groundspeak:name>" +
           name +
           "</groundspeak:name><groundspeak:logs><groundspeak:log><groundspeak:date>2021-03-04T00:00:00Z"
           "</groundspeak:date><groundspeak:type>Found it</groundspeak:type><groundspeak:text>a \"b\""
           "</groundspeak:text></groundspeak:log></groundspeak:logs></groundspeak:cache></wpt>\r\n</gpx>";
}

const char kColumns[] = "X,Y,TYPE,SPEED,DIRTYPE,DIRECTION,NAME,TIME";
std::string TrapDoc(const std::string& name, const std::string& x = "8.5")
{
    return std::string(kColumns) + "\r\n" + x + ",47.25,1,50,0,90," + name + ",2020-01-01T00:00:00Z";
}

uint16_t Symbols(void*, uint32_t kind, const char16_t* name, uint16_t* symbol)
{
    *symbol = static_cast<uint16_t>(kind * 100 + (name && *name ? name[0] : 0) % 100);
    return *symbol;
}

class MapPointTextTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        text_ = BuildMutablePaths(StandardPathKeys(), false);
        params_.mutablePaths = text_.c_str();
        params_.mountedStorages = 1;
        params_.symbolLookup = &Symbols;
        params_.gcExtensionsFile = u"\\HDD\\USR\\ext.gpx";
        params_.gcLogsFile = u"\\HDD\\USR\\logs.txt";
        params_.user = this;
        params_.storageFull = [](void* user) { ++static_cast<MapPointTextTest*>(user)->storageFull_; };
        ASSERT_TRUE(Open());
    }
    void TearDown() override
    {
        cvnHost::SetFileHook({});
        StoreTest::TearDown();
    }
    // A restart of the device: the store closed and opened again, synchronising at start-up.
    bool Restart()
    {
        api_.DeInit();
        return Open();
    }
    // The selected text, or "null".
    std::string Select(UgdsID_t id, bool extension = false)
    {
        uint32_t length = 0;
        const uint8_t* text = CP_Select(Engine(), id, extension, false, &length);
        return text ? std::string(reinterpret_cast<const char*>(text), length) : "null";
    }
    UgdsCellPoint Short(UgdsID_t id)
    {
        UgdsCellPoint point{};
        EXPECT_EQ(CP_GetShortInfo(Engine(), id, point), 1) << std::hex << id;
        return point;
    }
    uint32_t Word(UgdsID_t id, uint32_t word)
    {
        CSmart_IDT_Entry entry(Engine(), id);
        return entry.Ok() ? entry.Word(word) : 0xDEADBEEF;
    }
    uint32_t RecordWord(const char16_t* path, UgdsDataFileRecord::Field field)
    {
        const uint32_t slot = Engine().Strips().XmlSlotFind(path);
        UgdsXmlSlotAccess access(Engine(), slot, true);
        return access.Ok() ? UgdsDataFileRecord(access.Data()).U32(field) : 0xDEADBEEF;
    }
    // The live points of a GPX data file by a plain parser; -1 when it does not parse.
    int Parses(const std::string& host)
    {
        const auto points = ParseGpxPoints(ReadHost(host));
        return points ? static_cast<int>(points->size()) : -1;
    }

    std::u16string text_;
    int storageFull_ = 0;
};

const std::string kNewWp = "HDD/USR/WP/new.gpx";

TEST_F(MapPointTextTest, WaypointIsAddedReplacedAndDeletedInItsFile)
{
    const UgdsID_t id = CP_Update(Engine(), 0, WptDoc("Home--Base").c_str());
    ASSERT_NE(id, 0u);
    EXPECT_EQ(Engine().LastError(), UGDS_OK);
    EXPECT_EQ(UgdsIds::KindOf(id), UGDS_Object_e::Waypoint);
    EXPECT_EQ(std::u16string(Short(id).name), u"Home--Base");
    const std::string entry1 = "<wpt lat=\"47.5\" lon=\"8.25\"><ele>412.5</ele><time>2021-06-01T10:00:00Z</time>"
                               "<name>Home--Base</name><desc>d</desc><sym>Flag</sym></wpt>\r\n";
    const std::string full = GpxDialect::kFullHeader;
    EXPECT_EQ(ReadHost(kNewWp), full + entry1 + "</gpx>");
    EXPECT_EQ(RecordWord(u"\\HDD\\USR\\WP\\new.gpx", UgdsDataFileRecord::kLiveEntries), 1u);
    // The head copy, the entry and the closing tag; 1.1 without extensions reads as 1.0.
    std::string head = UgdsDataFileTexts::kShortGpxHead;
    head.replace(head.find("1.1"), 3, "1.0");
    EXPECT_EQ(Select(id), head + entry1 + "</gpx>");

    // The replacement goes to the end; the old entry is a comment of its own length.
    ASSERT_EQ(CP_Update(Engine(), id, WptDoc("Moved", "47.75").c_str()), id);
    const std::string entry2 = "<wpt lat=\"47.75\" lon=\"8.25\"><ele>412.5</ele><time>2021-06-01T10:00:00Z</time>"
                               "<name>Moved</name><desc>d</desc><sym>Flag</sym></wpt>\r\n";
    const std::string comment1 = "<!--cvnDel47.5\" lon=\"8.25\"><ele>412.5</ele><time>2021-06-01T10:00:00Z</time>"
                                 "<name>Home__Base</name><desc>d</desc><sym>Flag</sym></wpt-->";
    ASSERT_EQ(comment1.size(), entry1.size());
    EXPECT_EQ(ReadHost(kNewWp), full + comment1 + entry2 + "</gpx>");
    EXPECT_EQ(Select(id), head + entry2 + "</gpx>");
    EXPECT_EQ(std::u16string(Short(id).name), u"Moved");
    EXPECT_EQ(RecordWord(u"\\HDD\\USR\\WP\\new.gpx", UgdsDataFileRecord::kDeletedBytes), entry1.size());
    EXPECT_EQ(RecordWord(u"\\HDD\\USR\\WP\\new.gpx", UgdsDataFileRecord::kLiveEntries), 1u);

    // A second point keeps the file when the first goes; the size never changes on delete.
    const UgdsID_t other = CP_Update(Engine(), 0, WptDoc("Other").c_str());
    ASSERT_NE(other, 0u);
    const size_t size = ReadHost(kNewWp).size();
    const UgdsID_t ids[] = {id};
    EXPECT_EQ(CP_Delete(Engine(), ids, 1), 1);
    const std::string after = ReadHost(kNewWp);
    EXPECT_EQ(after.size(), size);
    EXPECT_NE(after.find("<!--cvnDel47.75\""), std::string::npos);
    EXPECT_EQ(Select(id), "null");
    EXPECT_EQ(Engine().LastError(), UGDS_ERR_WRONG_ID);
    EXPECT_EQ(Parses(kNewWp), 1);
}

TEST_F(MapPointTextTest, TheLastDeletedPointTakesTheDefaultFileWithIt)
{
    const UgdsID_t id = CP_Update(Engine(), 0, WptDoc("Only").c_str());
    ASSERT_NE(id, 0u);
    const UgdsID_t ids[] = {id};
    ASSERT_EQ(CP_Delete(Engine(), ids, 1), 1);
    EXPECT_FALSE(ExistsHost(kNewWp));
    // The next new point makes the file again instead of writing through a freed slot.
    const UgdsID_t next = CP_Update(Engine(), 0, WptDoc("Next").c_str());
    ASSERT_NE(next, 0u);
    EXPECT_NE(ReadHost(kNewWp).find("<name>Next</name>"), std::string::npos);
    EXPECT_NE(Select(next).find("<name>Next</name>"), std::string::npos);
}

// Whoever frees a data-file slot, no new point is written through it afterwards.
TEST_F(MapPointTextTest, AFreedSlotIsNoLongerTheFileForNewPoints)
{
    ASSERT_NE(CP_Update(Engine(), 0, WptDoc("First").c_str()), 0u);
    const uint32_t slot = Engine().Strips().XmlSlotFind(u"\\HDD\\USR\\WP\\new.gpx");
    ASSERT_NE(slot, 0u);
    {
        UgdsLock lock(Engine().Lock());
        ASSERT_EQ(Engine().StartSession(), 1);
        EXPECT_EQ(Engine().Strips().XmlSlotFree(slot), 1);
        EXPECT_EQ(Engine().EndSession(), 1);
    }
    for (const uint32_t cached : Engine().PathState().defaultSlots)
        EXPECT_NE(cached, slot);
    const UgdsID_t id = CP_Update(Engine(), 0, WptDoc("Second").c_str());
    ASSERT_NE(id, 0u);
    EXPECT_NE(Select(id).find("<name>Second</name>"), std::string::npos);
}

TEST_F(MapPointTextTest, AfterARebuildNewPointsGoToTheDefaultFileAgain)
{
    ASSERT_NE(CP_Update(Engine(), 0, WptDoc("Before").c_str()), 0u);
    ASSERT_EQ(api_.Recreate(), 1);
    // The slot cached before the rebuild belongs to no record of the new index.
    const UgdsID_t id = CP_Update(Engine(), 0, WptDoc("After").c_str());
    ASSERT_NE(id, 0u);
    EXPECT_NE(Select(id).find("<name>After</name>"), std::string::npos);
    EXPECT_EQ(Parses(kNewWp), 2);
    EXPECT_EQ(Engine().AddU32(UgdsPointWords::kWaypointCount), 2u);
}

TEST_F(MapPointTextTest, SelectedTextsDeclareTheVersionTheirContentNeeds)
{
    // The reader's head copy keeps the gpx tag's version only.
    const std::string plain = "<wpt lat=\"1\" lon=\"2\"><name>A</name></wpt>\r\n";
    const std::string extended = "<wpt lat=\"1\" lon=\"3\"><name>B</name><extensions><x/></extensions></wpt>\r\n";
    struct Case {
        const char* name;
        bool utf16;
        const char* version;
    } cases[] = {{"UTF-8", false, "1.1"}, {"UTF-16", true, "1.1"}, {"UTF-8, 1.0", false, "1.0"}};
    uint32_t first = 1;  // identifiers are never reused
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string userHead = std::string("<?xml version=\"1.0\"?>\r\n<gpx version=\"") + c.version + "\">\r\n";
        auto encode = [&](const std::string& s) {
            if (!c.utf16)
                return s;
            std::string wide;
            for (char ch : s)
                wide += std::string{ch, '\0'};
            return wide;
        };
        const std::string host = std::string("HDD/USR/WP/") + (c.utf16 ? "wide" : "narrow") + c.version + ".gpx";
        const std::string mark = c.utf16 ? "\xFF\xFE" : "";
        WriteHost(host, mark + encode(userHead + plain + extended + "</gpx>"));
        std::u16string device = u"\\";
        for (char ch : host)
            device += ch == '/' ? u'\\' : static_cast<char16_t>(ch);
        ASSERT_EQ(Point_SwallowXmlFile(Engine(), device.c_str(), 0), 2);
        const UgdsID_t a = UgdsIds::Make(UGDS_Object_e::Waypoint, first);
        const UgdsID_t b = UgdsIds::Make(UGDS_Object_e::Waypoint, first + 1);
        first += 2;
        std::string tenHead = userHead;
        tenHead.replace(tenHead.find("\"1.", tenHead.find("<gpx")), 5, "\"1.0\"");
        EXPECT_EQ(Select(a), mark + encode(tenHead + plain.substr(0, plain.size() - 2) + "</gpx>"));
        EXPECT_EQ(Select(b), mark + encode(userHead + extended.substr(0, extended.size() - 2) + "</gpx>"));
        // A run reads the file's head once: each point still declares its own version.
        const UgdsID_t run[] = {a, b, b, a};
        std::vector<std::string> texts;
        const auto keep = [](void* context, size_t, const uint8_t* text, uint32_t length) {
            static_cast<std::vector<std::string>*>(context)->emplace_back(reinterpret_cast<const char*>(text), length);
            return true;
        };
        ASSERT_EQ(CP_SelectEach(Engine(), run, 4, keep, &texts), 4u);
        EXPECT_EQ(texts, (std::vector<std::string>{Select(a), Select(b), Select(b), Select(a)}));
        if (std::string(c.version) != "1.1")
            continue;
        // Changes keep the file's encoding.
        ASSERT_EQ(CP_Update(Engine(), a, WptDoc("A2").c_str()), a);
        EXPECT_NE(Select(a).find(encode("<name>A2</name>")), std::string::npos);
        const UgdsID_t ids[] = {b};
        EXPECT_EQ(CP_Delete(Engine(), ids, 1), 1);
        EXPECT_EQ(Parses(host), 1);
        EXPECT_EQ(ReadHost(host).substr(ReadHost(host).size() - (c.utf16 ? 12 : 6)), encode("</gpx>"));
    }
}

TEST_F(MapPointTextTest, GeocacheTextsGoToTheirEntryOrTheExtensionFile)
{
    WriteHost("HDD/USR/GC/a.gpx", std::string(kDocHead) + CacheDoc("GC12AB", "Mill").substr(sizeof(kDocHead) - 1));
    ASSERT_EQ(Point_SwallowXmlFile(Engine(), u"\\HDD\\USR\\GC\\a.gpx", 0), 1);
    const UgdsID_t id = PointI_FindGC(Engine(), u"GC12AB");
    ASSERT_NE(id, 0u);
    // No extension entry yet: an empty text, not null. A waypoint has none at all.
    uint32_t length = 99;
    EXPECT_NE(CP_Select(Engine(), id, true, false, &length), nullptr);
    EXPECT_EQ(length, 0u);
    const UgdsID_t wp = CP_Update(Engine(), 0, WptDoc("W").c_str());
    EXPECT_EQ(Select(wp, true), "null");

    // Without the write option the user's change goes to the extension file, and the logs
    // file follows it; the cache's own file stays as imported.
    const std::string original = ReadHost("HDD/USR/GC/a.gpx");
    ASSERT_EQ(CP_Update(Engine(), id, CacheDoc("GC12AB", "Mill renamed").c_str()), id);
    EXPECT_EQ(ReadHost("HDD/USR/GC/a.gpx"), original);
    EXPECT_NE(ReadHost("HDD/USR/ext.gpx").find("Mill renamed"), std::string::npos);
    EXPECT_NE(Select(id, true).find("Mill renamed"), std::string::npos);
    EXPECT_NE(Select(id).find("<groundspeak:name>Mill</groundspeak:name>"), std::string::npos);
    EXPECT_EQ(std::u16string(Short(id).name), u"Mill renamed");
    const std::string logs = ReadHost("HDD/USR/logs.txt");
    EXPECT_EQ(logs.substr(0, 2), "\xFF\xFE");

    // With it, the cache's own entry is replaced.
    Engine().SetWriteOption(1);
    ASSERT_EQ(CP_Update(Engine(), id, CacheDoc("GC12AB", "Mill again").c_str()), id);
    const std::string now = ReadHost("HDD/USR/GC/a.gpx");
    EXPECT_NE(now.find("<!--cvnDel"), std::string::npos);
    EXPECT_NE(Select(id).find("Mill again"), std::string::npos);

    // A new cache is the device's own: the new-geocache file, status 2.
    Engine().SetWriteOption(0);
    const UgdsID_t mine = CP_Update(Engine(), 0, CacheDoc("CV0001", "Mine").c_str());
    ASSERT_NE(mine, 0u);
    EXPECT_NE(ReadHost("HDD/USR/GC/new.gpx").find("CV0001"), std::string::npos);
    EXPECT_TRUE(Short(mine).flags & UgdsCpState::kOwnGeocache);
    EXPECT_EQ(Short(mine).flags & UgdsCpState::kStatusMask, 2u << UgdsCpState::kStatusShift);
    EXPECT_EQ(RecordWord(u"\\HDD\\USR\\GC\\new.gpx", UgdsDataFileRecord::kLiveEntries), 1u);
}

// A run of selections reads each file once; each point still gets exactly its own text: plain,
// UTF-16, with the file's namespaces carried in, a changed entry, a comma line,
// and none for an unknown or deleted point, wherever the points' files alternate.
TEST_F(MapPointTextTest, ARunOfSelectionsGivesEachPointsOwnText)
{
    const std::string spaced =
        "<?xml version=\"1.0\"?>\r\n"
        "<gpx version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\" xmlns:x=\"urn:x\">\r\n"
        "<wpt lat=\"1\" lon=\"2\"><name>A</name></wpt>\r\n"
        "<wpt lat=\"1\" lon=\"3\"><name>B</name><extensions><x:tag>t</x:tag></extensions></wpt>\r\n</gpx>";
    WriteHost("HDD/USR/WP/spaced.gpx", spaced);
    ASSERT_EQ(Point_SwallowXmlFile(Engine(), u"\\HDD\\USR\\WP\\spaced.gpx", 0), 2);
    std::string wide = "\xFF\xFE";
    for (char ch : std::string("<?xml version=\"1.0\"?>\r\n<gpx version=\"1.1\">\r\n"
                               "<wpt lat=\"4\" lon=\"5\"><name>W</name></wpt>\r\n</gpx>"))
        wide += std::string{ch, '\0'};
    WriteHost("HDD/USR/WP/wide.gpx", wide);
    ASSERT_EQ(Point_SwallowXmlFile(Engine(), u"\\HDD\\USR\\WP\\wide.gpx", 0), 1);
    const UgdsID_t a = UgdsIds::Make(UGDS_Object_e::Waypoint, 1);
    const UgdsID_t b = UgdsIds::Make(UGDS_Object_e::Waypoint, 2);
    const UgdsID_t w = UgdsIds::Make(UGDS_Object_e::Waypoint, 3);
    const UgdsID_t n1 = CP_Update(Engine(), 0, WptDoc("N1").c_str());
    const UgdsID_t n2 = CP_Update(Engine(), 0, WptDoc("N2").c_str());
    ASSERT_TRUE(n1 && n2);
    ASSERT_EQ(CP_Update(Engine(), n1, WptDoc("N1 changed").c_str()), n1);
    const UgdsID_t trap = CP_Update(Engine(), 0, TrapDoc("Cam").c_str());
    ASSERT_NE(trap, 0u);
    const UgdsID_t gone[] = {n2};
    ASSERT_EQ(CP_Delete(Engine(), gone, 1), 1);
    const UgdsID_t unknown = UgdsIds::Make(UGDS_Object_e::Waypoint, 77);

    const std::vector<UgdsID_t> ids = {a, w, n1, b, trap, unknown, a, n2, w, n1};
    std::vector<std::string> expected;
    for (UgdsID_t id : ids)
        expected.push_back(Select(id));
    EXPECT_NE(expected[0].find("<name>A</name>"), std::string::npos) << expected[0];
    EXPECT_NE(expected[3].find("xmlns:x=\"urn:x\""), std::string::npos) << expected[3];
    EXPECT_NE(expected[2].find("N1 changed"), std::string::npos);
    EXPECT_EQ(expected[5], "null");
    EXPECT_EQ(expected[7], "null");

    struct Run {
        std::vector<std::string> texts;
        size_t stopAfter = SIZE_MAX;
    };
    const auto visit = [](void* context, size_t index, const uint8_t* text, uint32_t length) {
        auto& run = *static_cast<Run*>(context);
        EXPECT_EQ(index, run.texts.size());
        run.texts.push_back(text ? std::string(reinterpret_cast<const char*>(text), length) : "null");
        return run.texts.size() < run.stopAfter;
    };
    Run all;
    EXPECT_EQ(CP_SelectEach(Engine(), ids.data(), ids.size(), visit, &all), ids.size());
    EXPECT_EQ(all.texts, expected);

    // False from the visit ends the run there.
    Run first3;
    first3.stopAfter = 3;
    EXPECT_EQ(CP_SelectEach(Engine(), ids.data(), ids.size(), visit, &first3), 3u);
    EXPECT_EQ(first3.texts, std::vector<std::string>(expected.begin(), expected.begin() + 3));

    // An entry beyond its file's end (the file cut behind the index's back) gives none.
    const std::string cut = ReadHost("HDD/USR/WP/spaced.gpx");
    WriteHost("HDD/USR/WP/spaced.gpx", cut.substr(0, cut.find("<wpt lat=\"1\" lon=\"3\"")));
    Run afterCut;
    const UgdsID_t both[] = {a, b, w};
    EXPECT_EQ(CP_SelectEach(Engine(), both, 3, visit, &afterCut), 3u);
    ASSERT_EQ(afterCut.texts.size(), 3u);
    EXPECT_EQ(afterCut.texts[0], expected[0]);
    EXPECT_EQ(afterCut.texts[1], "null");
    EXPECT_EQ(afterCut.texts[2], expected[1]);

    // More files than a run keeps open: visited back and forth, each point still its own text.
    std::vector<UgdsID_t> many;
    for (int f = 0; f < 20; ++f) {
        const std::string name = "many" + std::to_string(f) + ".gpx";
        WriteHost("HDD/USR/WP/" + name, std::string(kDocHead) + "<wpt lat=\"2\" lon=\"" + std::to_string(f) +
                                              "\"><name>M" + std::to_string(f) + "</name></wpt>\r\n</gpx>");
        std::u16string device = u"\\HDD\\USR\\WP\\";
        for (char ch : name)
            device += static_cast<char16_t>(ch);
        ASSERT_EQ(Point_SwallowXmlFile(Engine(), device.c_str(), 0), 1);
    }
    for (uint32_t k = 0; k < 20; ++k)
        many.push_back(UgdsIds::Make(UGDS_Object_e::Waypoint, 6 + k));
    for (int k = 19; k >= 0; --k)
        many.push_back(many[static_cast<size_t>(k)]);
    Run manyRun;
    EXPECT_EQ(CP_SelectEach(Engine(), many.data(), many.size(), visit, &manyRun), many.size());
    ASSERT_EQ(manyRun.texts.size(), many.size());
    for (size_t k = 0; k < many.size(); ++k) {
        EXPECT_EQ(manyRun.texts[k], Select(many[k])) << k;
        EXPECT_NE(manyRun.texts[k], "null") << k;
    }
}

TEST_F(MapPointTextTest, SpeedTrapLinesAreBlankedAndAppended)
{
    const UgdsID_t id = CP_Update(Engine(), 0, TrapDoc("Cam").c_str());
    ASSERT_NE(id, 0u);
    EXPECT_EQ(UgdsIds::KindOf(id), UGDS_Object_e::SpeedTrap);
    const std::string columns = UgdsDataFileTexts::kSpeedTrapColumns;
    const std::string line1 = "8.5,47.25,1,50,0,90,Cam,2020-01-01T00:00:00Z";
    EXPECT_EQ(ReadHost("HDD/USR/ST/new.csv"), columns + "\r\n" + line1);
    EXPECT_EQ(Select(id), columns.substr(0, columns.size() - 2) + "\r\n" + line1);
    ASSERT_EQ(CP_Update(Engine(), id, TrapDoc("Cam2", "8.75").c_str()), id);
    const std::string line2 = "8.75,47.25,1,50,0,90,Cam2,2020-01-01T00:00:00Z";
    EXPECT_EQ(ReadHost("HDD/USR/ST/new.csv"), columns + "\r\n" + std::string(line1.size(), ' ') + "\r\n" + line2);
    EXPECT_EQ(Select(id), columns.substr(0, columns.size() - 2) + "\r\n" + line2);

    // A line of 256 bytes or more is neither updated nor deleted.
    const UgdsID_t longOne = CP_Update(Engine(), 0, TrapDoc(std::string(230, 'L')).c_str());
    ASSERT_NE(longOne, 0u);
    const std::string before = ReadHost("HDD/USR/ST/new.csv");
    EXPECT_EQ(CP_Update(Engine(), longOne, TrapDoc("short").c_str()), 0u);
    const UgdsID_t ids[] = {longOne};
    EXPECT_EQ(CP_Delete(Engine(), ids, 1), 0);
    EXPECT_EQ(ReadHost("HDD/USR/ST/new.csv"), before);
    EXPECT_NE(Select(longOne), "null");
}

TEST_F(MapPointTextTest, DeleteCountsOnlyWhatItRemoved)
{
    const UgdsID_t wp = CP_Update(Engine(), 0, WptDoc("W").c_str());
    const UgdsID_t keep = CP_Update(Engine(), 0, WptDoc("K").c_str());
    ASSERT_NE(wp, 0u);
    const std::string before = ReadHost(kNewWp);
    // A media point, an unknown waypoint and an id of no kind are passed over.
    const UgdsID_t ids[] = {UgdsIds::Make(UGDS_Object_e::MediaPoint, 1), UgdsIds::Make(UGDS_Object_e::Waypoint, 77), 5,
                            wp};
    EXPECT_EQ(CP_Delete(Engine(), ids, 2), 0);
    EXPECT_EQ(ReadHost(kNewWp), before);
    EXPECT_EQ(CP_Delete(Engine(), ids, 4), 1);
    EXPECT_EQ(CP_Delete(Engine(), ids, 4), 0);  // gone already
    EXPECT_NE(Select(keep), "null");
    Engine().DeInit();
    EXPECT_EQ(CP_Delete(Engine(), ids, 4), -1);
    EXPECT_EQ(Engine().LastError(), UGDS_ERR_NOT_INITIALISED);
}

TEST_F(MapPointTextTest, AChildWaypointIsDeletedButNeverRewrittenWithoutItsIndexStep)
{
    const std::string child = "<wpt lat=\"47.5\" lon=\"8.3\"><name>PK12AB</name><desc>GC12AB</desc>"
                              "<link href=\"http://www.geocaching.com/seek/wpt.aspx?WID=1\"/></wpt>\r\n";
    WriteHost("HDD/USR/GC/c.gpx", std::string(kDocHead) + child + child + "</gpx>");
    ASSERT_EQ(Point_SwallowXmlFile(Engine(), u"\\HDD\\USR\\GC\\c.gpx", 0), 2);
    const UgdsID_t id = UgdsIds::Make(UGDS_Object_e::GeocacheChild, 1);
    ASSERT_NE(Select(id), "null");
    // Its index entry cannot take a new text yet: the old entry must stay live.
    const std::string before = ReadHost("HDD/USR/GC/c.gpx");
    EXPECT_EQ(CP_Update(Engine(), id, (std::string(kDocHead) + child + "</gpx>").c_str()), 0u);
    EXPECT_EQ(Engine().LastError(), UGDS_ERR_WRONG_DATA);
    EXPECT_EQ(ReadHost("HDD/USR/GC/c.gpx"), before);
    const UgdsID_t ids[] = {id};
    EXPECT_EQ(CP_Delete(Engine(), ids, 1), 1);
    EXPECT_EQ(ReadHost("HDD/USR/GC/c.gpx").find("<!--cvnDel"), sizeof(kDocHead) - 1);
    EXPECT_EQ(Parses("HDD/USR/GC/c.gpx"), 1);
}

TEST_F(MapPointTextTest, ObjectFilePaths)
{
    const UgdsID_t wp = CP_Update(Engine(), 0, WptDoc("W").c_str());
    const UgdsID_t trap = CP_Update(Engine(), 0, TrapDoc("T").c_str());
    struct Case {
        uint32_t kind;
        UgdsID_t id;
        int result;
        int error;
        std::u16string path;
    } cases[] = {
        {1, wp, 1, UGDS_OK, u"\\HDD\\USR\\WP\\new.gpx"},
        {1, UgdsIds::Make(UGDS_Object_e::Waypoint, 50), 0, UGDS_ERR_WRONG_ID, u""},
        {2, wp, 0, UGDS_ERR_WRONG_DATA, u""},
        {8, trap, 0, UGDS_ERR_WRONG_DATA, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        char16_t out[260] = {};
        Engine().SetError(UGDS_OK, 0);
        EXPECT_EQ(CP_GetObjectFilePath(Engine(), c.kind, c.id, out), c.result);
        EXPECT_EQ(Engine().LastError(), c.error);
        EXPECT_EQ(std::u16string(out), c.path);
    }
}

TEST_F(MapPointTextTest, HeadRefreshShiftsTheFilesOtherEntries)
{
    api_.DeInit();
    params_.head = [](void*, const void* head, uint32_t length, void* out, uint32_t* outLength) {
        std::string text(static_cast<const char*>(head), length);
        text.insert(text.find("creator"), "xmlns:extra=\"urn:x\" ");
        std::memcpy(out, text.data(), text.size());
        *outLength = static_cast<uint32_t>(text.size());
        return 1;
    };
    ASSERT_TRUE(Open());
    const std::string head = "<?xml version=\"1.0\"?>\r\n<gpx version=\"1.1\" creator=\"u\">\r\n";
    WriteHost("HDD/USR/WP/user.gpx", head + "<wpt lat=\"1\" lon=\"2\"><name>A</name></wpt>\r\n"
                                            "<wpt lat=\"1\" lon=\"3\"><name>B</name></wpt>\r\n</gpx>\r\n");
    ASSERT_EQ(Point_SwallowXmlFile(Engine(), u"\\HDD\\USR\\WP\\user.gpx", 0), 2);
    const UgdsID_t a = UgdsIds::Make(UGDS_Object_e::Waypoint, 1);
    const UgdsID_t b = UgdsIds::Make(UGDS_Object_e::Waypoint, 2);
    const uint32_t offsetB = Word(b, 0);
    ASSERT_EQ(CP_Update(Engine(), a, WptDoc("A2").c_str()), a);
    const std::string file = ReadHost("HDD/USR/WP/user.gpx");
    EXPECT_EQ(file.find("<gpx version=\"1.1\" xmlns:extra=\"urn:x\" creator=\"u\">"), 23u);
    EXPECT_EQ(Word(b, 0), offsetB + 20);
    EXPECT_EQ(file.substr(Word(b, 0), 6), "<wpt l");
    EXPECT_NE(Select(b).find("<name>B</name>"), std::string::npos);
    EXPECT_NE(Select(a).find("<name>A2</name>"), std::string::npos);
    EXPECT_EQ(file.substr(file.size() - 6), "</gpx>");
    EXPECT_EQ(RecordWord(u"\\HDD\\USR\\WP\\user.gpx", UgdsDataFileRecord::kHeadRefresh), 0u);
    EXPECT_FALSE(ExistsHost("HDD/USR/WP/user.gpx_"));
    EXPECT_EQ(Parses("HDD/USR/WP/user.gpx"), 2);
}

TEST_F(MapPointTextTest, AFullMediumAtAnyWriteOfAnUpdateKeepsTheOldEntry)
{
    const UgdsID_t id = CP_Update(Engine(), 0, WptDoc("Old").c_str());
    ASSERT_NE(id, 0u);
    const std::string before = ReadHost(kNewWp);
    const std::string selected = Select(id);
    const std::string folder = Host("HDD/USR/WP/");
    for (int k = 1;; ++k) {
        SCOPED_TRACE(k);
        int seen = 0;
        storageFull_ = 0;
        cvnHost::SetFileHook([&](const cvnHost::FileOperation& op) -> std::optional<cvnHost::FileFault> {
            if (op.kind != cvnHost::FileOperation::Kind::Write || op.hostPath.compare(0, folder.size(), folder) != 0 ||
                ++seen != k)
                return std::nullopt;
            return cvnHost::FileFault{op.bytes / 2, 112};
        });
        const UgdsID_t result = CP_Update(Engine(), id, WptDoc("New", "48.5").c_str());
        cvnHost::SetFileHook({});
        EXPECT_FALSE(ExistsHost(kNewWp + ".undo~"));
        if (seen < k) {
            ASSERT_EQ(result, id);
            EXPECT_NE(Select(id).find("<name>New</name>"), std::string::npos);
            EXPECT_EQ(storageFull_, 0);
            EXPECT_GT(k, 3);
            break;
        }
        EXPECT_EQ(result, 0u);
        EXPECT_EQ(Engine().LastError(), UGDS_ERR_IO);
        EXPECT_EQ(Engine().LastErrorDetails(), 112);
        EXPECT_EQ(storageFull_, 1);
        EXPECT_EQ(ReadHost(kNewWp), before);
        EXPECT_EQ(Select(id), selected);
        EXPECT_EQ(Parses(kNewWp), 1);
    }
}

TEST_F(MapPointTextTest, ARecordOutOfStepWithItsFileIsNotWrittenThrough)
{
    const UgdsID_t id = CP_Update(Engine(), 0, WptDoc("A").c_str());
    ASSERT_NE(id, 0u);
    // Entries another process (or a lost index session) added after the record's append position.
    std::string file = ReadHost(kNewWp);
    file.insert(file.size() - 6, "<wpt lat=\"3\" lon=\"3\"><name>Z</name></wpt>\r\n");
    WriteHost(kNewWp, file);
    EXPECT_EQ(CP_Update(Engine(), id, WptDoc("B").c_str()), 0u);
    EXPECT_EQ(Engine().LastError(), UGDS_ERR_INCONSISTENT);
    EXPECT_EQ(CP_Update(Engine(), 0, WptDoc("C").c_str()), 0u);
    EXPECT_EQ(ReadHost(kNewWp), file);
    // A file cut shorter than an entry the index names: no read past its end, no change.
    const std::string cut = file.substr(0, Word(id, 0) + 10);
    WriteHost(kNewWp, cut);
    EXPECT_EQ(Select(id), "null");
    EXPECT_EQ(Engine().LastError(), UGDS_ERR_IO);
    const UgdsID_t ids[] = {id};
    EXPECT_EQ(CP_Delete(Engine(), ids, 1), 0);
    EXPECT_EQ(ReadHost(kNewWp), cut);
}

TEST_F(MapPointTextTest, StartUpUndoesInterruptedChangesAndRemovesLeftovers)
{
    const UgdsID_t id = CP_Update(Engine(), 0, WptDoc("A").c_str());
    ASSERT_NE(id, 0u);
    const std::string before = ReadHost(kNewWp);
    // A change caught half-way: its journal durable, the file already partly overwritten.
    {
        cvnHANDLE file = cvnOS_CreateFile(u"\\HDD\\USR\\WP\\new.gpx", CVN_OPEN_READWRITE);
        UgdsUndoJournal journal(u"\\HDD\\USR\\WP\\new.gpx");
        ASSERT_TRUE(journal.Begin(file, {{static_cast<uint32_t>(before.size() - 6), 6}}));
        const std::string image = ReadHost(kNewWp + ".undo~");
        TXT_WriteAt(file, "<wpt lat=\"9\" lon=", false, static_cast<int64_t>(before.size() - 6));
        ASSERT_TRUE(journal.Commit());
        cvnOS_CloseFile(file);
        WriteHost(kNewWp + ".undo~", image);
    }
    ASSERT_NE(ReadHost(kNewWp), before);
    WriteHost("HDD/USR/WP/new.gpx_", "half a compaction");
    WriteHost("HDD/USR/GC/new.gpx.new~", "half a new file");
    WriteHost("HDD/USR/IMG/photo.jpg_", "the user's");
    WriteHost("HDD/USR/WP/gone.gpx_", "no data file beside it");
    api_.DeInit();
    ASSERT_TRUE(Open());
    EXPECT_EQ(ReadHost(kNewWp), before);
    EXPECT_FALSE(ExistsHost(kNewWp + ".undo~"));
    EXPECT_FALSE(ExistsHost("HDD/USR/WP/new.gpx_"));
    EXPECT_FALSE(ExistsHost("HDD/USR/GC/new.gpx.new~"));
    EXPECT_TRUE(ExistsHost("HDD/USR/IMG/photo.jpg_"));
    EXPECT_TRUE(ExistsHost("HDD/USR/WP/gone.gpx_"));
    EXPECT_NE(Select(id).find("<name>A</name>"), std::string::npos);
}

}  // namespace

// The extension file at start-up: kept as the store left it, attached again by code when it
// changed, and its links dropped when it went away.
TEST_F(MapPointTextTest, TheExtensionFileIsCheckedAtStartUp)
{
    WriteHost("HDD/USR/GC/a.gpx", std::string(kDocHead) + CacheDoc("GC12AB", "Mill").substr(sizeof(kDocHead) - 1));
    ASSERT_TRUE(Restart());
    const UgdsID_t id = PointI_FindGC(Engine(), u"GC12AB");
    ASSERT_NE(id, 0u);
    ASSERT_EQ(CP_Update(Engine(), id, CacheDoc("GC12AB", "Mill renamed").c_str()), id);
    ASSERT_NE(Select(id, true).find("Mill renamed"), std::string::npos);

    ASSERT_TRUE(Restart());
    EXPECT_NE(Select(id, true).find("Mill renamed"), std::string::npos) << "unchanged";

    // Another entry in front moves the cache's entry.
    std::string bytes = ReadHost("HDD/USR/ext.gpx");
    const size_t first = bytes.find("<wpt");
    ASSERT_NE(first, std::string::npos);
    bytes.insert(first, "<wpt lat=\"0\" lon=\"0\"><name>GC99ZZ</name><desc>other cache</desc></wpt>\r\n");
    WriteHost("HDD/USR/ext.gpx", bytes);
    ASSERT_TRUE(Restart());
    const std::string moved = Select(id, true);
    EXPECT_NE(moved.find("Mill renamed"), std::string::npos) << moved;
    EXPECT_EQ(moved.find("other cache"), std::string::npos) << moved;

    std::filesystem::remove(Host("HDD/USR/ext.gpx"));
    ASSERT_TRUE(Restart());
    uint32_t length = 99;
    EXPECT_NE(CP_Select(Engine(), id, true, false, &length), nullptr);
    EXPECT_EQ(length, 0u) << "no link into a file that is gone";
    ASSERT_EQ(CP_Update(Engine(), id, CacheDoc("GC12AB", "Mill anew").c_str()), id);
    EXPECT_NE(Select(id, true).find("Mill anew"), std::string::npos);
}

TEST_F(MapPointTextTest, ARebuiltStoreFindsTheExtensionEntriesAgain)
{
    WriteHost("HDD/USR/GC/a.gpx", std::string(kDocHead) + CacheDoc("GC12AB", "Mill").substr(sizeof(kDocHead) - 1));
    ASSERT_TRUE(Restart());
    UgdsID_t id = PointI_FindGC(Engine(), u"GC12AB");
    ASSERT_NE(id, 0u);
    ASSERT_EQ(CP_Update(Engine(), id, CacheDoc("GC12AB", "Mill renamed").c_str()), id);
    ASSERT_EQ(api_.Recreate(), 1);
    id = PointI_FindGC(Engine(), u"GC12AB");
    ASSERT_NE(id, 0u);
    EXPECT_EQ(Engine().AddU32(UgdsPointWords::kGeocacheCount), 1u);
    EXPECT_NE(Select(id, true).find("Mill renamed"), std::string::npos);
    ASSERT_EQ(CP_Update(Engine(), id, CacheDoc("GC12AB", "Mill again").c_str()), id);
    EXPECT_EQ(Engine().AddU32(UgdsPointWords::kGeocacheCount), 1u);
    EXPECT_EQ(PointI_FindGC(Engine(), u"GC12AB"), id);
    EXPECT_NE(Select(id, true).find("Mill again"), std::string::npos);
    EXPECT_NE(Select(id).find("<groundspeak:name>Mill</groundspeak:name>"), std::string::npos);
    EXPECT_EQ(Engine().AddU32(UgdsPointWords::kWaypointCount), 0u);
}
