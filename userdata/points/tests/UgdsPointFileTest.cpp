// GPX point files read into the store: batches, geocache names and codes, logs and statuses,
// the extension entries, one point's text, and the logs file.
#include "GpxDialect.h"
#include "UgdsDataFiles.h"
#include "UgdsPathText.h"
#include "UgdsPointFiles.h"
#include "UgdsPointIndex.h"
#include "UgdsTestStore.h"
#include "XmlFileReader.h"
#include "cvnGpsTime.h"
#include "cvnHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace UgdsTesting;
using UgdsManager::UgdsID_t;

std::string Wpt(int i)
{
    return "<wpt lat=\"47." + std::to_string(i) + "\" lon=\"8.5\"><time>2020-01-02T03:04:05Z</time><name>P" +
           std::to_string(i) + "</name><sym>Flag</sym></wpt>\r\n";
}

const char kHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.1\" creator=\"t\">\r\n";

const char kCache[] =
    "<wpt lat=\"47.5\" lon=\"8.25\"><time>2019-05-01T00:00:00Z</time><name>GC12AB</name><type>Geocache|Traditional "
    "Cache</type><groundspeak:cache archived=\"False\"><groundspeak:name>Old Mill</groundspeak:name>"
    "<groundspeak:type>Traditional Cache</groundspeak:type><groundspeak:container>Small</groundspeak:container>"
    "<groundspeak:difficulty>2</groundspeak:difficulty><groundspeak:terrain>1.5</groundspeak:terrain>"
    "<groundspeak:favorite_points>7</groundspeak:favorite_points><groundspeak:logs>"
    "<groundspeak:log><groundspeak:date>2021-03-04T00:00:00Z</groundspeak:date><groundspeak:type>Found it"
    "</groundspeak:type><groundspeak:text>He said \"nice\", then left</groundspeak:text></groundspeak:log>"
    "<groundspeak:log><groundspeak:date>2020-01-01T00:00:00Z</groundspeak:date><groundspeak:type>Didn't find it"
    "</groundspeak:type><groundspeak:text>no</groundspeak:text></groundspeak:log>"
    "</groundspeak:logs></groundspeak:cache></wpt>\r\n";

uint16_t Symbols(void*, uint32_t kind, const char16_t* name, uint16_t* symbol)
{
    *symbol = static_cast<uint16_t>(kind * 100 + (name && *name ? name[0] : 0) % 100);
    return *symbol;
}

class PointFileTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        cvnHost::SetDebugSink([this](std::u16string_view text) { trace_ += cvnHost::ToUtf8(text); });
        text_ = BuildMutablePaths(StandardPathKeys(), false);
        params_.mutablePaths = text_.c_str();
        params_.mountedStorages = 1;
        params_.symbolLookup = &Symbols;
        ASSERT_TRUE(Open());
    }
    void TearDown() override
    {
        StoreTest::TearDown();
        cvnHost::SetDebugSink({});
    }
    UgdsCellPoint Short(UgdsID_t id)
    {
        UgdsCellPoint point{};
        EXPECT_EQ(CP_GetShortInfo(Engine(), id, point), 1) << std::hex << id;
        return point;
    }
    std::u16string text_;
    std::string trace_;
};

TEST_F(PointFileTest, AFileOfManyWaypointsIsRegisteredInBatches)
{
    std::string file = kHead;
    for (int i = 0; i < 250; ++i)
        file += Wpt(i);
    file += "</gpx>";
    WriteHost("HDD/USR/WP/many.gpx", file);
    ASSERT_EQ(Point_SwallowXmlFile(Engine(), u"\\HDD\\USR\\WP\\many.gpx", 0), 250);
    EXPECT_EQ(Engine().AddU32(UgdsPointWords::kWaypointCount), 250u);
    const uint32_t slot = Engine().Strips().XmlSlotFind(u"\\HDD\\USR\\WP\\many.gpx");
    ASSERT_NE(slot, 0u);
    UgdsXmlSlotAccess access(Engine(), slot, true);
    const UgdsDataFileRecord record(access.Data());
    EXPECT_EQ(record.U32(UgdsDataFileRecord::kLiveEntries), 250u);
    EXPECT_EQ(record.U32(UgdsDataFileRecord::kKind), 1u);
    EXPECT_EQ(record.U32(UgdsDataFileRecord::kHeadLength), sizeof(kHead) - 1);
    EXPECT_EQ(record.U32(UgdsDataFileRecord::kAppendPosition), file.size() - 6);
    EXPECT_EQ(record.U32(UgdsDataFileRecord::kHeadRefresh), 1u);
    // Each entry's location is its wpt element in the file.
    const UgdsID_t id = UGDS_MakeId(101, UGDS_Object_e::Waypoint);
    CSmart_IDT_Entry entry(Engine(), id);
    ASSERT_TRUE(entry.Ok());
    const std::string one = Wpt(100);
    EXPECT_EQ(file.substr(entry.TextOffset(), entry.Word(1) & 0xFFFFF), one.substr(0, one.size() - 2));
    EXPECT_EQ(entry.DataFileSlot(), slot);
    EXPECT_EQ(std::u16string(Short(id).name), u"P100");
    EXPECT_EQ(Short(id).symbol, 100 + 'F' % 100);
}

TEST_F(PointFileTest, AGeocacheTakesItsNameCodeRatingsAndFirstLogDate)
{
    WriteHost("HDD/USR/GC/a.gpx", std::string(kHead) + kCache + "</gpx>");
    ASSERT_EQ(Point_SwallowXmlFile(Engine(), u"\\HDD\\USR\\GC\\a.gpx", 0), 1);
    const UgdsID_t id = PointI_FindGC(Engine(), u"GC12AB");
    ASSERT_NE(id, 0u);
    const UgdsCellPoint point = Short(id);
    EXPECT_EQ(std::u16string(point.name), u"Old Mill");
    EXPECT_EQ(point.symbol, 200 + 'T' % 100);
    // Imported logs do not set the status: not attempted.
    EXPECT_EQ(point.flags & UgdsCpState::kStatusMask, 2u << UgdsCpState::kStatusShift);
    EXPECT_EQ(point.flags >> 16, GpxDialect::PackedGeocacheAttributes(GpxDialect::ContainerSizeCode(u"Small"),
                                                                       GpxDialect::RatingCode(u"1.5"),
                                                                       GpxDialect::RatingCode(u"2")));
    EXPECT_TRUE(point.flags & UgdsCpState::kHasFavouritePoints);
    CSmart_IDT_Entry entry(Engine(), id);
    EXPECT_EQ(entry.Word(7), cvnParseTimeToGpsSeconds(u"2021-03-04T00:00:00Z", true));
}

TEST_F(PointFileTest, OnePointTextReadsIntoTheCallersRecord)
{
    // A device-made cache: its own logs set the status and the found date.
    std::string text = std::string(kHead) + kCache + "</gpx>";
    text.replace(text.find("GC12AB"), 6, "CV0007");
    auto reader = XML_CreateReader(&Engine(), kXmlReaderGpx);
    PointRecord record;
    ASSERT_TRUE(reader->ReadPointText(text.data(), text.size(), &record));
    EXPECT_EQ(record.cp.id & 15, 1u);
    EXPECT_EQ(std::u16string(record.kind.geocache.code), u"CV0007");
    EXPECT_EQ(record.cp.flags & UgdsCpState::kStatusMask, 0u);  // found
    EXPECT_EQ(record.kind.geocache.found, cvnParseTimeToGpsSeconds(u"2021-03-04T00:00:00Z", true));
    EXPECT_EQ(record.time, cvnParseTimeToGpsSeconds(u"2019-05-01T00:00:00Z", false));
    // With the write option set, logs never change a status in a text.
    Engine().SetWriteOption(1);
    ASSERT_TRUE(reader->ReadPointText(text.data(), text.size(), &record));
    EXPECT_EQ(record.cp.flags & UgdsCpState::kStatusMask, 2u << UgdsCpState::kStatusShift);
    // Missing coordinates stop the reading.
    const std::string bad = std::string(kHead) + "<wpt lat=\"x\" lon=\"1\"/></gpx>";
    EXPECT_FALSE(reader->ReadPointText(bad.data(), bad.size(), &record));
    EXPECT_EQ(Engine().LastError(), UGDS_ERR_XML);
}

TEST_F(PointFileTest, ExtensionEntriesGiveTheirStatusToTheCache)
{
    params_.gcExtensionsFile = u"\\HDD\\USR\\ext.gpx";
    api_.DeInit();
    ASSERT_TRUE(Open());
    const std::string ext = std::string(kHead) +
                            "<wpt lat=\"1\" lon=\"1\"><name>GC12AB</name><cvn:extensions><cvn:favorite>true"
                            "</cvn:favorite></cvn:extensions><groundspeak:cache><groundspeak:logs><groundspeak:log><groundspeak:date>"
                            "2022-01-01T00:00:00Z</groundspeak:date><groundspeak:type>Found it</groundspeak:type>"
                            "</groundspeak:log></groundspeak:logs></groundspeak:cache></wpt></gpx>";
    WriteHost("HDD/USR/ext.gpx", ext);
    WriteHost("HDD/USR/GC/a.gpx", std::string(kHead) + kCache + "</gpx>");
    ASSERT_EQ(Point_SwallowXmlFile(Engine(), u"\\HDD\\USR\\GC\\a.gpx", 0), 1);
    const UgdsID_t id = PointI_FindGC(Engine(), u"GC12AB");
    const UgdsCellPoint point = Short(id);
    EXPECT_EQ(point.flags & UgdsCpState::kStatusMask, 0u);
    EXPECT_TRUE(point.flags & UgdsCpState::kFavourite);
    CSmart_IDT_Entry entry(Engine(), id);
    EXPECT_EQ(entry.Word(4), sizeof(kHead) - 1);
    EXPECT_EQ(entry.Word(5), ext.size() - 6 - (sizeof(kHead) - 1));
}

TEST_F(PointFileTest, FilesThatDoNotReadStayOnDiskWithoutARecord)
{
    const char* files[][2] = {{"HDD/USR/WP/README", "Read me"}, {"HDD/USR/WP/bad.gpx", "<gpx><wpt lat=\"1\"></gpx>"}};
    for (const auto& f : files) {
        SCOPED_TRACE(f[0]);
        WriteHost(f[0], f[1]);
        const std::string device = "\\" + std::string(f[0]);
        std::u16string path;
        for (char c : device)
            path += c == '/' ? u'\\' : static_cast<char16_t>(c);
        EXPECT_LT(Point_SwallowXmlFile(Engine(), path.c_str(), 0), 0);
        EXPECT_EQ(Engine().Strips().XmlSlotFind(path.c_str()), 0u);
        EXPECT_EQ(ReadHost(f[0]), f[1]);
    }
    // A GPX file without points is kept, and stays registered.
    WriteHost("HDD/USR/WP/empty.gpx", std::string(kHead) + "</gpx>");
    EXPECT_EQ(Point_SwallowXmlFile(Engine(), u"\\HDD\\USR\\WP\\empty.gpx", 0), 0);
    EXPECT_NE(Engine().Strips().XmlSlotFind(u"\\HDD\\USR\\WP\\empty.gpx"), 0u);
    EXPECT_TRUE(ExistsHost("HDD/USR/WP/empty.gpx"));
}

TEST_F(PointFileTest, TheLogsFileDoublesQuotes)
{
    WriteHost("HDD/USR/GC/a.gpx", std::string(kHead) + kCache + Wpt(1) + "</gpx>");
    auto reader = XML_CreateReader(&Engine(), kXmlReaderGpx);
    EXPECT_EQ(reader->WriteGcLogs(u"\\HDD\\USR\\GC\\a.gpx", u"\\HDD\\USR\\logs.txt"), 2);
    const std::string bytes = ReadHost("HDD/USR/logs.txt");
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    std::string narrow;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        narrow += bytes[i];
    EXPECT_EQ(narrow,
              "GC12AB,2021-03-04T00:00:00Z,Found it,\"He said \"\"nice\"\", then left\"\r\n"
              "GC12AB,2020-01-01T00:00:00Z,Didn't find it,\"no\"\r\n");
}

}  // namespace
