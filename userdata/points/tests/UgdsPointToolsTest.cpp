// The store's data files against other programs: the new-waypoint file, after adds, updates
// and deletes, validates against the GPX 1.1 schema and converts with gpsbabel to the points
// the store holds; GPX that gpsbabel makes from a table (1.0 and 1.1) reads in as that table.
#include "UgdsPeerTools.h"
#include "UgdsMapPointTexts.h"
#include "UgdsPathText.h"
#include "UgdsPointFiles.h"
#include "UgdsPointIndex.h"
#include "UgdsTestStore.h"
#include "cvnGpsTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace UgdsTesting;
using UgdsManager::UgdsID_t;

struct TablePoint {
    std::string lat, lon, name, time;  // time as "2021-06-01T10:00:00Z"
};

uint32_t LatUnits(const std::string& lat)
{
    UgdsStorePoint_t p;
    return UgdsApi::LatToStoreUnits(p, std::stod(lat));
}

uint32_t LonUnits(const std::string& lon)
{
    UgdsStorePoint_t p;
    return UgdsApi::LonToStoreUnits(p, std::stod(lon));
}

uint32_t GpsSeconds(const std::string& iso)
{
    const std::u16string wide(iso.begin(), iso.end());
    return cvnParseTimeToGpsSeconds(wide.c_str(), false);
}

class PointToolsTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        if (!HaveTool("xmllint") || !HaveTool("gpsbabel"))
            GTEST_SKIP() << "xmllint or gpsbabel missing (scripts/packages.txt installs them)";
        text_ = BuildMutablePaths(StandardPathKeys(), false);
        params_.mutablePaths = text_.c_str();
        params_.mountedStorages = 1;
        ASSERT_TRUE(Open());
    }
    // The store's point agrees with a table row: position within one store unit, name, time.
    void ExpectPoint(UgdsID_t id, const TablePoint& row)
    {
        SCOPED_TRACE(row.name);
        UgdsCellPoint point{};
        ASSERT_EQ(CP_GetShortInfo(Engine(), id, point), 1);
        EXPECT_NEAR(static_cast<double>(point.lat), static_cast<double>(LatUnits(row.lat)), 1.0);
        EXPECT_NEAR(static_cast<double>(point.lon), static_cast<double>(LonUnits(row.lon)), 1.0);
        const std::u16string name(row.name.begin(), row.name.end());
        EXPECT_EQ(std::u16string(point.name), name);
        CSmart_IDT_Entry entry(Engine(), id);
        EXPECT_EQ(entry.Word(3), GpsSeconds(row.time));
    }
    std::u16string text_;
};

std::string WptDoc(const TablePoint& p, const std::string& xmlName)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<gpx version=\"1.1\" creator=\"t\" "
           "xmlns=\"http://www.topografix.com/GPX/1/1\">\r\n<wpt lat=\"" +
           p.lat + "\" lon=\"" + p.lon + "\"><ele>412.5</ele><time>" + p.time + "</time><name>" + xmlName +
           "</name><desc>note</desc><sym>Flag</sym><type>user</type></wpt>\r\n</gpx>";
}

TEST_F(PointToolsTest, TheNewWaypointFileValidatesAndConvertsToThePointsTheStoreHolds)
{
    std::vector<TablePoint> rows = {
        {"47.123456", "8.500000", "A & B", "2021-06-01T10:00:00Z"},
        {"-33.856784", "151.215297", "Opera", "2021-06-02T11:30:00Z"},
        {"0.000001", "-0.000001", "x--y", "2021-06-03T00:00:00Z"},
        {"89.999999", "179.999999", "North", "2021-06-04T23:59:59Z"},
        {"-45.5", "-120.25", "Gone", "2021-06-05T12:00:00Z"},
        {"51.477928", "-0.001545", "Greenwich", "2021-06-06T06:06:06Z"},
    };
    auto xmlName = [](const std::string& name) { return name == "A & B" ? std::string("A &amp; B") : name; };
    std::vector<UgdsID_t> ids;
    for (const TablePoint& row : rows) {
        ids.push_back(CP_Update(Engine(), 0, WptDoc(row, xmlName(row.name)).c_str()));
        ASSERT_NE(ids.back(), 0u) << row.name;
    }
    rows[1] = {"-33.857", "151.2153", "Opera moved", "2022-01-01T01:01:01Z"};
    rows[3].name = "North renamed";
    for (int i : {1, 3})
        ASSERT_EQ(CP_Update(Engine(), ids[i], WptDoc(rows[i], rows[i].name).c_str()), ids[i]);
    const UgdsID_t gone[] = {ids[2], ids[4]};
    ASSERT_EQ(CP_Delete(Engine(), gone, 2), 2);
    // File order: the untouched ones, then the replacements in the order they were written.
    const std::vector<int> order = {0, 5, 1, 3};

    const std::string file = Host("HDD/USR/WP/new.gpx");
    const auto [lint, lintStatus] = RunTool("xmllint --noout --schema " + Quote(CVN_GPX_SCHEMA) + " " + Quote(file));
    EXPECT_EQ(lintStatus, 0) << lint;

    const auto [csv, status] = RunTool("gpsbabel -i gpx -f " + Quote(file) + " -o unicsv -F -");
    ASSERT_EQ(status, 0) << csv;
    std::istringstream lines(csv);
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    const std::vector<std::string> header = Fields(line);
    auto column = [&](const std::string& name) {
        return static_cast<size_t>(std::find(header.begin(), header.end(), name) - header.begin());
    };
    std::vector<std::vector<std::string>> converted;
    while (std::getline(lines, line))
        if (!line.empty())
            converted.push_back(Fields(line));
    ASSERT_EQ(converted.size(), order.size()) << csv;
    for (size_t k = 0; k < order.size(); ++k) {
        const std::vector<std::string>& f = converted[k];
        ASSERT_GT(f.size(), column("Time"));
        std::string date = f[column("Date")];
        std::replace(date.begin(), date.end(), '/', '-');
        const TablePoint fromBabel{f[column("Latitude")], f[column("Longitude")], f[column("Name")],
                                   date + "T" + f[column("Time")] + "Z"};
        ExpectPoint(ids[static_cast<size_t>(order[k])], fromBabel);
        EXPECT_EQ(fromBabel.name, rows[static_cast<size_t>(order[k])].name);
    }
}

TEST_F(PointToolsTest, GpxMadeByAnotherProgramReadsInAsItsTable)
{
    const std::vector<TablePoint> rows = {
        {"48.1", "11.5", "WP1", "2024-05-01T10:20:30Z"},
        {"-33.9", "151.2", "WP2", "2024-05-02T11:00:00Z"},
        {"0.123457", "-179.5", "Edge", "2024-05-03T00:00:01Z"},
    };
    std::string table = "lat,lon,name,ele,utc_d,utc_t\n";
    for (const TablePoint& r : rows)
        table += r.lat + "," + r.lon + "," + r.name + ",5," + r.time.substr(0, 10) + "," + r.time.substr(11, 8) + "\n";
    WriteHost("HDD/table.csv", table);
    int file = 0;
    for (const std::string version : {"1.0", "1.1"}) {
        SCOPED_TRACE(version);
        const std::string name = "v" + std::to_string(++file) + ".gpx";
        const auto [out, status] = RunTool("gpsbabel -i unicsv -f " + Quote(Host("HDD/table.csv")) + " -o gpx,gpxver=" +
                                       version + " -F " + Quote(Host("HDD/USR/WP/" + name)));
        ASSERT_EQ(status, 0) << out;
        const uint32_t before = Engine().AddU32(UgdsPointWords::kWaypointCount);
        const std::u16string device = u"\\HDD\\USR\\WP\\" + std::u16string(name.begin(), name.end());
        ASSERT_EQ(Point_SwallowXmlFile(Engine(), device.c_str(), 0), static_cast<int>(rows.size()));
        for (size_t i = 0; i < rows.size(); ++i)
            ExpectPoint(UgdsIds::Make(UGDS_Object_e::Waypoint, before + 1 + static_cast<uint32_t>(i)), rows[i]);
    }
}

// A waypoint and a geocache of files that declare their extension prefixes on the gpx start
// tag only: the copied text, and the new-point file the copy is saved into, declare what they
// use, and the copy of the copy declares it once.
TEST_F(PointToolsTest, ACopiedPointKeepsItsExtensionNamespaces)
{
    const struct {
        const char* file;
        const char* declaration;
        const char* inner;
        const char* target;
        UGDS_Object_e kind;
    } cases[] = {
        {"WP/garmin.gpx", "xmlns:gpxx=\"http://www.garmin.com/xmlschemas/GpxExtensions/v3\"",
         "<extensions><gpxx:WaypointExtension><gpxx:DisplayMode>SymbolAndName</gpxx:DisplayMode>"
         "</gpxx:WaypointExtension></extensions>",
         "WP/new.gpx", UGDS_Object_e::Waypoint},
        {"GC/caches.gpx", "xmlns:groundspeak=\"http://www.groundspeak.com/cache/1/0\"",
         "<type>Geocache|Traditional Cache</type><extensions><groundspeak:cache id=\"7\" available=\"True\" "
         "archived=\"False\"><groundspeak:name>Hut</groundspeak:name><groundspeak:difficulty>2</groundspeak:difficulty>"
         "<groundspeak:terrain>3</groundspeak:terrain></groundspeak:cache></extensions>",
         "GC/new.gpx", UGDS_Object_e::Geocache},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string source = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.1\" ") +
                                   "creator=\"t\" xmlns=\"http://www.topografix.com/GPX/1/1\" " + c.declaration +
                                   ">\r\n<wpt lat=\"47.5\" lon=\"8.25\"><time>2021-06-01T10:00:00Z</time><name>Hut</name>" +
                                   c.inner + "</wpt>\r\n</gpx>\r\n";
        WriteHost(std::string("HDD/USR/") + c.file, source);
        const uint32_t before = Engine().AddU32(c.kind == UGDS_Object_e::Waypoint ? UgdsPointWords::kWaypointCount
                                                                                 : UgdsPointWords::kGeocacheCount);
        const std::string device = std::string("\\HDD\\USR\\") + c.file;
        std::u16string wide(device.begin(), device.end());
        std::replace(wide.begin(), wide.end(), u'/', u'\\');
        ASSERT_EQ(Point_SwallowXmlFile(Engine(), wide.c_str(), 0), 1);
        const UgdsID_t found = UgdsIds::Make(c.kind, before + 1);
        uint32_t length = 0;
        const uint8_t* selected = CP_Select(Engine(), found, false, false, &length);
        ASSERT_NE(selected, nullptr);
        const std::string text(reinterpret_cast<const char*>(selected), length);
        WriteHost("HDD/text.xml", text);
        const auto [wellFormed, textStatus] = RunTool("xmllint --noout " + Quote(Host("HDD/text.xml")));
        EXPECT_EQ(textStatus, 0) << wellFormed << "\n" << text;
        EXPECT_EQ(wellFormed.find("namespace error"), std::string::npos) << wellFormed;

        const UgdsID_t copy = CP_Update(Engine(), 0, text.c_str());
        ASSERT_NE(copy, 0u);
        EXPECT_EQ(UgdsIds::KindOf(copy), c.kind);
        const std::string file = Host(std::string("HDD/USR/") + c.target);
        const auto [lint, lintStatus] = RunTool("xmllint --noout --schema " + Quote(CVN_GPX_SCHEMA) + " " + Quote(file));
        EXPECT_EQ(lintStatus, 0) << lint << "\n" << ReadHost(std::string("HDD/USR/") + c.target);
        const auto [csv, status] = RunTool("gpsbabel -i gpx -f " + Quote(file) + " -o unicsv -F -");
        ASSERT_EQ(status, 0) << csv;
        EXPECT_NE(csv.find("47.500000,8.250000,\"Hut\""), std::string::npos) << csv;
        ExpectPoint(copy, {"47.5", "8.25", "Hut", "2021-06-01T10:00:00Z"});
        // Copied again, from the store's own file: declared once, on the point.
        const uint8_t* again = CP_Select(Engine(), copy, false, false, &length);
        ASSERT_NE(again, nullptr);
        const std::string second(reinterpret_cast<const char*>(again), length);
        const std::string declared = std::string(c.declaration).substr(0, std::string(c.declaration).find('='));
        EXPECT_NE(second.find(declared), std::string::npos) << second;
        EXPECT_EQ(second.find(declared), second.rfind(declared)) << second;
    }
}

// A file whose document type defines an entity and refers to one it leaves to its external
// subset: the copied text reads, and saves back in place and as a new waypoint.
TEST_F(PointToolsTest, ACopiedWaypointSavesBackWithoutTheFilesEntities)
{
    const std::string source =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!DOCTYPE gpx SYSTEM \"gpx.dtd\" [\r\n"
        "  <!ENTITY club \"Alpine Club\">\r\n]>\r\n<gpx version=\"1.1\" creator=\"t\" "
        "xmlns=\"http://www.topografix.com/GPX/1/1\">\r\n"
        "<wpt lat=\"46.5\" lon=\"7.75\"><time>2022-07-01T08:00:00Z</time><name>Hut &club;</name>"
        "<desc>Key &x; at the door</desc></wpt>\r\n</gpx>\r\n";
    WriteHost("HDD/USR/WP/club.gpx", source);
    const uint32_t before = Engine().AddU32(UgdsPointWords::kWaypointCount);
    ASSERT_EQ(Point_SwallowXmlFile(Engine(), u"\\HDD\\USR\\WP\\club.gpx", 0), 1);
    const UgdsID_t found = UgdsIds::Make(UGDS_Object_e::Waypoint, before + 1);
    ExpectPoint(found, {"46.5", "7.75", "Hut Alpine Club", "2022-07-01T08:00:00Z"});
    uint32_t length = 0;
    const uint8_t* selected = CP_Select(Engine(), found, false, false, &length);
    ASSERT_NE(selected, nullptr);
    const std::string text(reinterpret_cast<const char*>(selected), length);
    EXPECT_NE(text.find("<desc>Key  at the door</desc>"), std::string::npos) << text;
    WriteHost("HDD/text.xml", text);
    const auto [wellFormed, textStatus] = RunTool("xmllint --noout " + Quote(Host("HDD/text.xml")));
    EXPECT_EQ(textStatus, 0) << wellFormed << "\n" << text;

    const UgdsID_t copy = CP_Update(Engine(), 0, text.c_str());
    ASSERT_NE(copy, 0u) << "error " << Engine().LastError();
    ExpectPoint(copy, {"46.5", "7.75", "Hut Alpine Club", "2022-07-01T08:00:00Z"});
    const std::string file = Host("HDD/USR/WP/new.gpx");
    const auto [lint, lintStatus] = RunTool("xmllint --noout --schema " + Quote(CVN_GPX_SCHEMA) + " " + Quote(file));
    EXPECT_EQ(lintStatus, 0) << lint;
    const auto [csv, status] = RunTool("gpsbabel -i gpx -f " + Quote(file) + " -o unicsv -F -");
    ASSERT_EQ(status, 0) << csv;
    EXPECT_NE(csv.find("46.500000,7.750000,\"Hut Alpine Club\""), std::string::npos) << csv;
    EXPECT_EQ(CP_Update(Engine(), found, text.c_str()), found) << "error " << Engine().LastError();
    ExpectPoint(found, {"46.5", "7.75", "Hut Alpine Club", "2022-07-01T08:00:00Z"});

    // A text with a document type of its own: its references do not reach the file, whose
    // head defines none of them.
    const std::string own = source.substr(0, source.find("<wpt")) +
                            "<wpt lat=\"46.25\" lon=\"7.5\"><time>2022-07-02T08:00:00Z</time><name>Camp &club;</name>"
                            "<desc>Wood &x; here</desc></wpt>\r\n</gpx>";
    const UgdsID_t camp = CP_Update(Engine(), 0, own.c_str());
    ASSERT_NE(camp, 0u) << "error " << Engine().LastError();
    ExpectPoint(camp, {"46.25", "7.5", "Camp Alpine Club", "2022-07-02T08:00:00Z"});
    const std::string written = ReadHost("HDD/USR/WP/new.gpx");
    EXPECT_NE(written.find("<name>Camp Alpine Club</name><desc>Wood  here</desc>"), std::string::npos) << written;
    const auto [relint, relintStatus] = RunTool("xmllint --noout --schema " + Quote(CVN_GPX_SCHEMA) + " " + Quote(file));
    EXPECT_EQ(relintStatus, 0) << relint;
}

}  // namespace
