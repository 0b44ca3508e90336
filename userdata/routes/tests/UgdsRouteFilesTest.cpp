// Route files against the published GPX 1.1 schema (xmllint) and another program's reading of
// them (gpsbabel); rewrites, registration and deletion across a restart.
#include "UgdsPeerTools.h"
#include "UGDS.h"
#include "UgdsDataFiles.h"
#include "UgdsPathText.h"
#include "UgdsRouteFiles.h"
#include "UgdsRouteTesting.h"
#include "UgdsRouteTexts.h"
#include "XmlFileReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace UgdsTesting;
using namespace UgdsRouteTesting;

std::string RouteText(const std::string& name, const char* encoding = "UTF-8")
{
    return std::string("<?xml version=\"1.0\" encoding=\"") + encoding + "\"?>\r\n<gpx version=\"1.1\" creator=\"Corvana\" "
           "xmlns=\"http://www.topografix.com/GPX/1/1\">\r\n  <rte>\r\n    <name>" + name + "</name>\r\n  </rte>\r\n</gpx>";
}

std::string ReadFile(const std::string& host)
{
    std::ifstream in(host, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void SetName(RoutePoint& p, const std::u16string& name)
{
    std::copy_n(name.begin(), std::min<size_t>(name.size(), 123), p.name);
}

class RouteFilesTest : public RouteStoreTest {
protected:
    void Configure(UgdsInitParams_t& params) override
    {
        paths_ = BuildMutablePaths(StandardPathKeys(), false);
        params.mutablePaths = paths_.c_str();
        params.pointsPerRoute = 20;
    }
    void SetUp() override
    {
        cvnHost::SetDebugSink([](std::u16string_view t) { if (getenv("RTDBG")) fprintf(stderr, "%s", cvnHost::ToUtf8(t).c_str()); });
        RouteStoreTest::SetUp();
    }
    void TearDown() override
    {
        RouteStoreTest::TearDown();
        cvnHost::SetDebugSink({});
    }
    std::string FileOf(uint32_t id)
    {
        RouteHeader h = Header(id);
        UgdsXmlSlotAccess access(Engine(), h.xmlId, true);
        EXPECT_TRUE(access.Ok());
        if (!access.Ok())
            return {};
        char16_t path[UgdsDataFileRecord::kPathUnits];
        UgdsDataFileRecord(access.Data()).Path(path);
        std::string host = cvnHost::ToUtf8(path);
        for (char& c : host)
            c = c == '\\' ? '/' : c;
        return Host(host.substr(1));
    }
    std::vector<RoutePoint> Points(int n, double lat = 46.5)
    {
        std::vector<RoutePoint> out;
        for (int i = 0; i < n; ++i) {
            out.push_back(RoutePointAt(lat + i * 0.01, 7.25 + i * 0.02, 500 + i));
            SetName(out.back(), u'P' + cvnHost::ToUtf16(std::to_string(i)) + (i == 1 ? u" & <b>" : u""));
            out.back().type = static_cast<uint16_t>(i % 16);
        }
        return out;
    }
    uint32_t Export(const std::u16string& name, const std::string& text, std::vector<RoutePoint>& points)
    {
        return RTE_ExportGpx(Engine(), name.c_str(), text.data(), text.size(), points.data(),
                             static_cast<uint32_t>(points.size()));
    }
    std::vector<RoutePoint> Stored(uint32_t id)
    {
        const int n = RTE_ReadRoutePoints(Engine(), id, 0, 0, nullptr);
        std::vector<RoutePoint> out(static_cast<size_t>(std::max(n, 0)));
        if (n > 0) {
            EXPECT_EQ(RTE_ReadRoutePoints(Engine(), id, 0, n, out.data()), n);
        }
        return out;
    }
    // Every stored point's element cut out of the file by its offset and length.
    void ExpectPointTexts(uint32_t id, const std::vector<RoutePoint>& points)
    {
        const std::string file = ReadFile(FileOf(id));
        const std::vector<RoutePoint> stored = Stored(id);
        ASSERT_EQ(stored.size(), points.size());
        for (size_t i = 0; i < stored.size(); ++i) {
            const uint32_t length = stored[i].textLength & 0xFFFFF;
            ASSERT_LE(stored[i].textOffset + length, file.size());
            const std::string element = file.substr(stored[i].textOffset, length);
            EXPECT_EQ(element.rfind("<rtept lat=", 0), 0u) << element;
            EXPECT_EQ(element.substr(element.size() - 10), "</rtept>\r\n") << element;
            char lat[32];
            std::snprintf(lat, sizeof lat, "\"%3.6f\"", UgdsApi::StoreUnitsToLat(points[i].lat));
            EXPECT_NE(element.find(lat), std::string::npos) << element;
        }
    }
    std::u16string paths_;
};

TEST_F(RouteFilesTest, ExportedFileIsValidGpxAndReadsBack)
{
    if (!HaveTool("xmllint") || !HaveTool("gpsbabel"))
        GTEST_SKIP() << "xmllint or gpsbabel missing (scripts/packages.txt installs them)";
    std::vector<RoutePoint> points = Points(4);
    const uint32_t id = Export(u"..\\elsewhere\\Alps & more.gpx", RouteText("Alps &amp; more"), points);
    ASSERT_NE(id, 0u);
    const std::string file = FileOf(id);
    EXPECT_NE(file.find("/RTE/"), std::string::npos) << "inside the routes folder: " << file;
    EXPECT_EQ(file.find("elsewhere"), std::string::npos) << file;
    const auto [lint, status] = RunTool("xmllint --noout --schema '" + std::string(CVN_GPX_SCHEMA) + "' '" + file + "'");
    EXPECT_EQ(status, 0) << lint;
    const auto [table, babel] = RunTool("gpsbabel -r -i gpx -f '" + file + "' -o unicsv -F -");
    ASSERT_EQ(babel, 0) << table;
    std::istringstream lines(table);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line.substr(0, 35), "No,Latitude,Longitude,Name,Altitude") << line;
    for (size_t i = 0; i < points.size(); ++i) {
        ASSERT_TRUE(std::getline(lines, line));
        char expected[96];
        std::snprintf(expected, sizeof expected, "%zu,%.6f,%.6f,", i + 1, UgdsApi::StoreUnitsToLat(points[i].lat),
                      UgdsApi::StoreUnitsToLon(points[i].lon));
        EXPECT_EQ(line.rfind(expected, 0), 0u) << line;
        EXPECT_NE(line.find(i == 1 ? "\"P1 & <b>\"" : "P" + std::to_string(i)), std::string::npos) << line;
    }
    const RouteHeader h = Header(id);
    EXPECT_EQ(std::u16string(h.name), u"Alps & more");
    EXPECT_EQ(h.count, 4);
    ExpectPointTexts(id, points);
}

TEST_F(RouteFilesTest, RewriteKeepsTheHeadAndMovesThePoints)
{
    std::vector<RoutePoint> points = Points(3);
    const uint32_t id = Export(u"r.gpx", RouteText("Tour"), points);
    ASSERT_NE(id, 0u);
    std::vector<RoutePoint> more = Points(6, 47.0);
    ASSERT_EQ(RTE_WriteGpx(Engine(), id, more.data(), 6), 6);
    const std::string text = ReadFile(FileOf(id));
    EXPECT_NE(text.find("<name>Tour</name>"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 12), "</rte></gpx>");
    EXPECT_EQ(Header(id).count, 6);
    ExpectPointTexts(id, more);
    // More points than a route keeps: file and store agree on the first ones.
    std::vector<RoutePoint> many = Points(25, 45.0);
    ASSERT_EQ(RTE_WriteGpx(Engine(), id, many.data(), 25), 25);
    many.resize(20);
    ExpectPointTexts(id, many);
    // Kinds without a word of their own (0, 5-7, 11-15) are written as Geopoint.
    const std::string file = ReadFile(FileOf(id));
    size_t geopoints = 0;
    for (size_t at = file.find("<type>Geopoint</type>"); at != std::string::npos; at = file.find("<type>Geopoint</type>", at + 1))
        ++geopoints;
    EXPECT_EQ(geopoints, 10u);  // points 0, 5-7, 11-15 and 16 (kind 0 again)
    EXPECT_NE(file.find("<type>Mediapoint</type>"), std::string::npos);
    ExpectSound();
}

TEST_F(RouteFilesTest, WideTextGivesAWideFile)
{
    const std::string narrow = RouteText("Wide", "UTF-16");
    std::string wide = "\xFF\xFE";
    for (char c : narrow) {
        wide += c;
        wide += '\0';
    }
    std::vector<RoutePoint> points = Points(2);
    const uint32_t id = Export(u"w.gpx", wide, points);
    ASSERT_NE(id, 0u);
    const std::string file = ReadFile(FileOf(id));
    ASSERT_GE(file.size(), 2u);
    EXPECT_EQ(file.substr(0, 2), "\xFF\xFE");
    const std::string closing = file.substr(file.size() - 24);
    EXPECT_EQ(closing, std::string("<\0/\0r\0t\0e\0>\0<\0/\0g\0p\0x\0>\0", 24));
    const std::vector<RoutePoint> stored = Stored(id);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(std::string(file.data() + stored[1].textOffset, 4), std::string("<\0r\0", 4));
    const uint32_t length = stored[1].textLength & 0xFFFFF;
    ASSERT_LE(stored[1].textOffset + length, file.size());
    EXPECT_EQ(file.substr(stored[1].textOffset + length - 20, 20), std::string("<\0/\0r\0t\0e\0p\0t\0>\0\r\0\n\0", 20));
    EXPECT_EQ(std::u16string(Header(id).name), u"Wide");
}

// Whatever the medium says when it refuses a write, the application hears of it once.
TEST_F(RouteFilesTest, ARefusedWriteCallsTheStorageFullCallbackOnce)
{
    api_.DeInit();
    int calls = 0;
    params_.user = &calls;
    params_.storageFull = [](void* user) { ++*static_cast<int*>(user); };
    ASSERT_TRUE(Open());
    std::vector<RoutePoint> points = Points(3);
    const uint32_t id = Export(u"full.gpx", RouteText("Full"), points);
    ASSERT_NE(id, 0u);
    for (uint32_t error : {cvnHost::kErrorDiskFull, cvnHost::kErrorGenFailure}) {
        SCOPED_TRACE(error);
        calls = 0;
        std::vector<RoutePoint> more = Points(5, 40.0);
        FileRecorder recorder(".new~");
        recorder.FailAllWrites(error);
        EXPECT_EQ(RTE_WriteGpx(Engine(), id, more.data(), 5), 0);
        EXPECT_EQ(calls, 1);
        // The new head of a head replacement.
        calls = 0;
        recorder.FailWrite(1, 10, error);
        const std::string text = RouteText("A new and longer name");
        EXPECT_EQ(XMLI_UpdateRouteHeader(Engine(), id, text.data(), text.size()), 0);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(RouteFilesTest, FailedRewriteKeepsTheOldFileAndHeader)
{
    std::vector<RoutePoint> points = Points(3);
    const uint32_t id = Export(u"keep.gpx", RouteText("Keep"), points);
    ASSERT_NE(id, 0u);
    const std::string before = ReadFile(FileOf(id));
    std::vector<RoutePoint> more = Points(5, 40.0);
    {
        FileRecorder recorder(".new~");
        recorder.FailAllWrites(cvnHost::kErrorDiskFull);
        EXPECT_EQ(RTE_WriteGpx(Engine(), id, more.data(), 5), 0);
    }
    EXPECT_EQ(ReadFile(FileOf(id)), before);
    EXPECT_EQ(Header(id).count, 3);
    EXPECT_FALSE(std::filesystem::exists(FileOf(id) + ".new~"));
}

TEST_F(RouteFilesTest, RoutesOutliveARestartAndDeletedOnesStayDeleted)
{
    std::vector<RoutePoint> points = Points(3);
    const uint32_t id = Export(u"gone.gpx", RouteText("Gone"), points);
    ASSERT_NE(id, 0u);
    api_.DeInit();
    ASSERT_TRUE(Open());
    ASSERT_EQ(Header(id).count, 3);
    ExpectPointTexts(id, points);
    const std::string file = FileOf(id);
    ASSERT_TRUE(std::filesystem::exists(file));
    ASSERT_EQ(RTE_DeleteRoute(Engine(), id), 1);
    EXPECT_FALSE(std::filesystem::exists(file)) << "the file goes with its last entry";
    ExpectSound();
    api_.DeInit();
    ASSERT_TRUE(Open());
    RouteHeader h;
    EXPECT_EQ(RTEI_ReadHeader(Engine(), id, h), 0);
}

TEST_F(RouteFilesTest, RegisteringAFileReadsItsPointsAndHead)
{
    std::vector<RoutePoint> points = Points(4);
    const uint32_t first = Export(u"copy.gpx", RouteText("Copy"), points);
    ASSERT_NE(first, 0u);
    const std::string file = ReadFile(FileOf(first));
    WriteHost("HDD/RTE/other.gpx", file);
    const uint32_t id = RTE_SwallowXmlFile(Engine(), u"\\HDD\\RTE\\other.gpx", 0);
    ASSERT_NE(id, 0u);
    const RouteHeader h = Header(id);
    EXPECT_EQ(std::u16string(h.name), u"Copy");
    const std::vector<RoutePoint> stored = Stored(id);
    ASSERT_EQ(stored.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(stored[i].lat, points[i].lat);
        EXPECT_EQ(stored[i].lon, points[i].lon);
        EXPECT_EQ(std::u16string(stored[i].name), std::u16string(points[i].name));
        EXPECT_EQ(stored[i].textOffset, Stored(first)[i].textOffset);
        // The reader's length ends with the closing tag, the writer's after its line end.
        EXPECT_EQ(stored[i].textLength & 0xFFFFF, (Stored(first)[i].textLength & 0xFFFFF) - 2);
    }
    EXPECT_EQ(stored[1].type & 0xF, 1);
    EXPECT_EQ(stored[3].type & 0xF, 3) << "Line";
    EXPECT_EQ(stored[0].type & 0xF, 0) << "Geopoint names no kind";
}

// A route that cannot be made removes the file the store made for it, never the user's file.
TEST_F(RouteFilesTest, AFailedRouteRemovesOnlyTheFileTheStoreMade)
{
    const std::string noRoute = "<?xml version=\"1.0\"?>\r\n<gpx version=\"1.1\">\r\n</gpx>";
    std::vector<RoutePoint> points = Points(2);
    EXPECT_EQ(Export(u"broken.gpx", noRoute, points), 0u);
    EXPECT_FALSE(std::filesystem::exists(Host("HDD/USR/RTE/broken.gpx")));

    WriteHost("HDD/RTE/users.gpx", noRoute);
    EXPECT_EQ(RTE_SwallowXmlFile(Engine(), u"\\HDD\\RTE\\users.gpx", 0), 0u);
    EXPECT_EQ(ReadFile(Host("HDD/RTE/users.gpx")), noRoute);

    EXPECT_NE(Export(u"broken.gpx", RouteText("Whole"), points), 0u) << "the failures gave their slots back";
}

class RouteTextsTest : public RouteFilesTest {
protected:
    void SetUp() override
    {
        if (!HaveTool("xmllint"))
            GTEST_SKIP() << "xmllint missing (scripts/packages.txt installs it)";
        RouteFilesTest::SetUp();
    }
    // The text of a call that reports its length.
    template <typename Call>
    std::string Text(Call call)
    {
        size_t length = 0;
        const char* data = call(&length);
        return data ? std::string(data, length) : std::string();
    }
    void ExpectWellFormed(const std::string& text, bool schema = false)
    {
        WriteHost("text.xml", text);
        const std::string options = schema ? "--schema '" + std::string(CVN_GPX_SCHEMA) + "' " : "";
        const auto [out, status] = RunTool("xmllint --noout " + options + "'" + Host("text.xml") + "'");
        EXPECT_EQ(status, 0) << out << "\n" << text;
    }
};

TEST_F(RouteTextsTest, SummaryOfAnEmptyRouteAndEscapedNames)
{
    std::vector<RoutePoint> none;
    const uint32_t id = Export(u"empty.gpx", RouteText("Fish &amp; &lt;Chips&gt;"), none);
    ASSERT_NE(id, 0u);
    const std::string summary = Text([&](size_t* n) { return XML_GetRouteInfo(Engine(), id, 0, n); });
    ExpectWellFormed(summary);
    EXPECT_NE(summary.find("<Name>Fish &amp; &lt;Chips&gt;</Name>"), std::string::npos) << summary;
    for (const char* corner : {"MinPt", "MaxPt", "FirstPt", "LastPt"})
        EXPECT_NE(summary.find(std::string("<") + corner + " lat=\"90.000000\" lon=\"-180.000000\""), std::string::npos)
            << corner << "\n" << summary;
    EXPECT_NE(summary.find("<Length>0.000</Length>"), std::string::npos);
    EXPECT_NE(summary.find("<NumOfPoints>0</NumOfPoints>"), std::string::npos);
    size_t length = 0;
    EXPECT_EQ(XML_GetRouteInfo(Engine(), 0, 0, &length), nullptr);
    EXPECT_EQ(Engine().LastError(), UGDS_ERR_WRONG_DATA);
}

TEST_F(RouteTextsTest, FixedRouteTextIsValidGpx)
{
    {
        UgdsTrackSession session(Engine());
        RouteHeader h;
        ASSERT_EQ(RTEI_AllocRouteSlot(Engine(), 1), 1);
        const std::u16string name = u"Back & <forth>";
        std::copy(name.begin(), name.end(), h.name);
        h.color = 0xFF8000;
        ASSERT_EQ(RTEI_WriteHeader(Engine(), UgdsRouteFormat::kFixedRouteId, h), 1);
        ASSERT_EQ(session.End(), 1);
    }
    const std::string text =
        Text([&](size_t* n) { return XML_GetRouteInfo(Engine(), UgdsRouteFormat::kFixedRouteId, 1, n); });
    ExpectWellFormed(text, true);
    EXPECT_NE(text.find("<name>Back &amp; &lt;forth&gt;</name>"), std::string::npos) << text;
    EXPECT_NE(text.find("<cvn:color>ff8000</cvn:color>"), std::string::npos) << text;
    // The store reads its own text back.
    RouteHeader back;
    auto reader = XML_CreateReader(&Engine(), kXmlReaderGpx);
    ASSERT_TRUE(reader->ReadRouteText(text.data(), text.size(), &back));
    EXPECT_EQ(back.color, 0xFF8000u);
    EXPECT_EQ(std::u16string(back.name), u"Back & <forth>");
}

TEST_F(RouteTextsTest, LongerHeadMovesEveryPointAndTextsStillCutOut)
{
    std::vector<RoutePoint> points = Points(5);
    const uint32_t id = Export(u"head.gpx", RouteText("Short"), points);
    ASSERT_NE(id, 0u);
    const std::vector<RoutePoint> before = Stored(id);
    const std::string longer =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.1\" creator=\"Corvana\" "
        "xmlns=\"http://www.topografix.com/GPX/1/1\">\r\n  <rte>\r\n    <name>A much longer name</name>\r\n"
        "    <desc>" + std::string(300, 'x') + "</desc>\r\n  </rte>\r\n</gpx>";
    ASSERT_EQ(XMLI_UpdateRouteHeader(Engine(), id, longer.data(), longer.size()), 1);
    ExpectSound();  // the old point chain went back
    const std::vector<RoutePoint> after = Stored(id);
    ASSERT_EQ(after.size(), before.size());
    const int64_t shift = static_cast<int64_t>(longer.find("</rte>")) - static_cast<int64_t>(RouteText("Short").find("</rte>"));
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(static_cast<int64_t>(after[i].textOffset), before[i].textOffset + shift) << i;
    ExpectPointTexts(id, points);
    EXPECT_EQ(std::u16string(Header(id).name), u"A much longer name");
    const std::string file = ReadFile(FileOf(id));
    ExpectWellFormed(file, true);
    // One point's text: the head, that point, the closing tags.
    const std::string one = Text([&](size_t* n) { return XMLI_FetchRoutePointText(Engine(), id, 2, n); });
    ExpectWellFormed(one, true);
    EXPECT_NE(one.find("<name>P2</name>"), std::string::npos) << one;
    EXPECT_EQ(one.find("<name>P1"), std::string::npos) << one;
    EXPECT_EQ(one.substr(one.size() - 12), "</rte></gpx>");
    // Read back into the caller's record (mode 15): the point, its place in this text.
    auto reader = XML_CreateReader(&Engine(), kXmlReaderGpx);
    RoutePoint read;
    read.sym = 77;
    reader->text_ = reinterpret_cast<const uint8_t*>(one.data());
    reader->textLength_ = one.size();
    reader->routePoint_ = &read;
    EXPECT_EQ(reader->Run(XmlMode::kRoutePointText), 1);
    EXPECT_EQ(std::u16string(read.name), u"P2");
    EXPECT_EQ(read.lon, points[2].lon);
    EXPECT_EQ(read.lat, points[2].lat);
    const size_t start = one.find("<rtept");
    EXPECT_EQ(read.textOffset, start);
    EXPECT_EQ(read.textLength & 0xFFFFF, one.find("</rtept>", start) + 8 - start);
    // No point in the text: nothing read, however many routes.
    const std::string none = RouteText("Empty");
    RoutePoint untouched;
    reader->text_ = reinterpret_cast<const uint8_t*>(none.data());
    reader->textLength_ = none.size();
    reader->routePoint_ = &untouched;
    EXPECT_EQ(reader->Run(XmlMode::kRoutePointText), 0);
    size_t length = 0;
    EXPECT_EQ(XMLI_FetchRoutePointText(Engine(), id, 5, &length), nullptr);
}

TEST_F(RouteTextsTest, FailedHeadReplacementKeepsTheOldFile)
{
    std::vector<RoutePoint> points = Points(3);
    const uint32_t id = Export(u"stay.gpx", RouteText("Stay"), points);
    ASSERT_NE(id, 0u);
    const std::string before = ReadFile(FileOf(id));
    const std::vector<RoutePoint> stored = Stored(id);
    const std::string text = RouteText("A new and longer name");
    {
        FileRecorder recorder(".new~");
        recorder.FailWrite(2, 10, cvnHost::kErrorDiskFull);
        EXPECT_EQ(XMLI_UpdateRouteHeader(Engine(), id, text.data(), text.size()), 0);
    }
    EXPECT_EQ(ReadFile(FileOf(id)), before);
    EXPECT_EQ(std::u16string(Header(id).name), u"Stay");
    EXPECT_EQ(Stored(id)[1].textOffset, stored[1].textOffset);
    EXPECT_FALSE(std::filesystem::exists(FileOf(id) + ".new~"));
    const std::string noEnd = "<gpx version=\"1.1\"><rte><name>x</name></gpx>";
    EXPECT_EQ(XMLI_UpdateRouteHeader(Engine(), id, noEnd.data(), noEnd.size()), 0);
    EXPECT_EQ(ReadFile(FileOf(id)), before);
}

TEST_F(RouteFilesTest, FacadeReachesTheRoutes)
{
    std::vector<RoutePoint> points = Points(3);
    const std::string text = RouteText("Facade");
    const uint32_t id = api_.RTE_ExportGpx(u"f.gpx", text.data(), text.size(), points.data(), 3);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(api_.RTE_ReadRoutePoints(id, 0, 0, 0, nullptr, 0), 3);
    size_t length = 0;
    const char* summary = api_.RTE_GetRouteInfo(id, 0, &length);
    ASSERT_NE(summary, nullptr);
    EXPECT_NE(std::string(summary, length).find("<Name>Facade</Name>"), std::string::npos);
    ASSERT_EQ(api_.RTE_BeginSearch(-180, 90, 180, -90, 0, 0, 0, 0, 0, 0, 0, 0, 1000, 0, 0, 0), 1);
    const uint32_t* run = nullptr;
    uint32_t colour = 0;
    EXPECT_EQ(api_.RTE_GetNextRoute(&run, &colour), 3);
    api_.RTE_EndSearch();
    EXPECT_EQ(api_.RTE_DeleteRoute(id), 1);
    EXPECT_EQ(api_.RTE_ReadRoutePoints(id, 0, 0, 0, nullptr, 0), 0);
}

}  // namespace
