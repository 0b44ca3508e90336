// Conversion of the OziExplorer text formats: the produced GPX text byte for byte, its name and
// place, the refusals, and files gpsbabel wrote read as gpsbabel reads them.
#include "ImportTestSupport.h"
#include "UgdsTestStore.h"
#include "UgdsProducedFile.h"
#include "UgdsTextConvert.h"
#include "XmlFileReader.h"
#include "GpxDialect.h"
#include "cvnGpsTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>

namespace {

using namespace ImportTesting;

class TextConvertTest : public UgdsTesting::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        ASSERT_TRUE(Open());
        for (const char* folder : {"SD/WPT", "SD/TRK", "SD/RTE", "SD/IN"})
            std::filesystem::create_directories(Host(folder));
    }
    // Converts SD/IN/<name> holding the bytes with the kinds; the result and the produced paths.
    int Convert(const std::string& name, const std::string& bytes, uint32_t kinds = 0x183)
    {
        WriteHost("SD/IN/" + name, bytes);
        const std::u16string source = u"\\SD\\IN\\" + std::u16string(name.begin(), name.end());
        produced.clear();
        waypoints.clear(), tracks.clear(), routes.clear();
        const int result = TXT_ConvertToGpx(&Engine(), XML_GetFileType(source.c_str()), source.c_str(), kinds,
                                            u"\\SD\\WPT", u"\\SD\\TRK", u"\\SD\\RTE", &waypoints, &tracks, &routes);
        for (auto* list : {&waypoints, &tracks, &routes})
            for (const std::u16string& path : *list)
                produced.push_back(std::string(path.begin(), path.end()));
        return result;
    }
    std::string Produced(size_t i = 0)
    {
        std::string relative = produced.at(i).substr(1);
        std::replace(relative.begin(), relative.end(), '\\', '/');
        return ReadHost(relative);
    }
    size_t FilesIn(const char* folder) { return Entries(Host(folder)).size(); }

    std::vector<std::u16string> waypoints, tracks, routes;
    std::vector<std::string> produced;
};

const std::string kWptHead = "OziExplorer Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\nReserved 3\r\n";
const std::string kPltHead =
    "OziExplorer Track Point File Version 2.1\r\nWGS 84\r\nAltitude is in Feet\r\nReserved 3\r\n";

TEST(TextConvertTimeTest, DayNumbers)
{
    const struct {
        const char* days;
        const char* time;  // empty: no time
    } cases[] = {
        {"39448.5", "2008-01-01T12:00:00Z"},
        {"25569", "1970-01-01T00:00:00Z"},
        {"40344.2710069", "2010-06-15T06:30:14Z"},  // seconds cut, not rounded
        {" 43890.9999884", "2020-02-29T23:59:58Z"},
        {"25568.99999", "1970-01-01T00:00:00Z"},    // cut toward zero, inside the first second
        {"25568.9", ""},                            // before 1970
        {"0", ""},
        {"75280", ""},  // past what 32 bits of seconds hold
        {"", ""},
        {"abc", ""},
    };
    for (const auto& c : cases) {
        std::string time = "stale";
        EXPECT_EQ(TXT_DayNumberToIsoTime(c.days, time), *c.time != 0) << c.days;
        EXPECT_EQ(time, c.time) << c.days;
    }
}

TEST(TextConvertTimeTest, BlanksAndCommas)
{
    std::string text = " \ta b\t ";
    TXT_RemoveBlanks(text, true);
    EXPECT_EQ(text, "a b");
    TXT_RemoveBlanks(text, false);
    EXPECT_EQ(text, "ab");
    text = "x\xD1y\xD1";
    TXT_RestoreCommas(text);
    EXPECT_EQ(text, "x,y,");
}

TEST_F(TextConvertTest, WaypointFileByteForByte)
{
    // A blank line, -777 after 100 ft, a comma kept as 0xD1, markup and a Latin-1 letter.
    const std::string lines = "1,A & B <x>,51.5,7.25,39448.5,0,1,3,0,65535,first\xD1 one,0,0,0,100,6,0,17\r\n"
                              "\r\n"
                              "2, C\xF6ln ,-33.912345, -70.123456 ,,0,1,3,0,65535,,0,0,0,-777,6,0,17\r\n"
                              "3,short,1,2\r\n";
    ASSERT_EQ(Convert("x.wpt", kWptHead + lines), 1);
    ASSERT_EQ(waypoints.size(), 1u);
    EXPECT_TRUE(std::regex_match(produced[0], std::regex(R"(\\SD\\WPT\\x_[0-9a-z]{8}\.wpt\.gpx)"))) << produced[0];
    EXPECT_EQ(Produced(), std::string(GpxDialect::kFullHeader) +
                              "<wpt lat=\"51.5\" lon=\"7.25\">\r\n    <ele>30.480000</ele>\r\n"
                              "    <time>2008-01-01T12:00:00Z</time>\r\n    <name>A &amp; B &lt;x&gt;</name>\r\n"
                              "    <cmt>first, one</cmt>\r\n</wpt>\r\n"
                              "<wpt lat=\"-33.912345\" lon=\"-70.123456\">\r\n    <ele>30.480000</ele>\r\n"
                              "    <name>C\xC3\xB6ln</name>\r\n    <cmt></cmt>\r\n</wpt>\r\n"
                              "<wpt lat=\"1\" lon=\"2\">\r\n    <ele>0.000000</ele>\r\n"
                              "    <name>short</name>\r\n    <cmt></cmt>\r\n</wpt>\r\n</gpx>");
    EXPECT_EQ(FilesIn("SD/WPT"), 1u);  // nothing hidden left beside it
    EXPECT_TRUE(tracks.empty() && routes.empty());
}

TEST_F(TextConvertTest, TrackFileIsOneNamedSegment)
{
    std::string text = kPltHead + "0,2,255,Walk \xD1 1 ,0,0,2,8421376\r\n10\r\n";
    for (int i = 0; i < 10; ++i)
        text += "47." + std::to_string(i) + ",8.5,1," + (i == 5 ? "-777" : i == 6 ? " -777.0" : std::to_string(i * 10)) +
                ",39448.5,,\r\n";
    ASSERT_EQ(Convert("walk.plt", text), 1);
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_TRUE(std::regex_match(produced[0], std::regex(R"(\\SD\\TRK\\walk_[0-9a-z]{8}\.plt\.gpx)"))) << produced[0];
    const std::string gpx = Produced();
    EXPECT_TRUE(gpx.starts_with(GpxDialect::kFullHeader));
    EXPECT_NE(gpx.find("<trk>\r\n<name>Walk , 1</name>\r\n<trkseg>\r\n<trkpt lat=\"47.0\" lon=\"8.5\">\r\n"
                       "    <ele>0.000000</ele>\r\n    <time>2008-01-01T12:00:00Z</time>\r\n</trkpt>\r\n"),
              std::string::npos);
    // The points with -777 (also written -777.0) repeat the one before them (40 ft).
    EXPECT_NE(gpx.find("<trkpt lat=\"47.5\" lon=\"8.5\">\r\n    <ele>12.192000</ele>"), std::string::npos);
    EXPECT_NE(gpx.find("<trkpt lat=\"47.6\" lon=\"8.5\">\r\n    <ele>12.192000</ele>"), std::string::npos);
    EXPECT_EQ(std::count(gpx.begin(), gpx.end(), '\n'), 2 + 3 + 10 * 4);
    EXPECT_TRUE(gpx.ends_with("</trkpt>\r\n</trkseg></trk></gpx>"));
}

TEST_F(TextConvertTest, KindsNotAskedOrWithoutFolderMakeNothing)
{
    const std::string wpt = kWptHead + "1,A,1,2,,,,,,,,,,,0\r\n";
    EXPECT_EQ(Convert("x.wpt", wpt, 0x182), 1);
    EXPECT_EQ(Convert("x.plt", kPltHead + "0,2,255,n\r\n0\r\n1,2,0,0,0\r\n", 0x101), 1);
    EXPECT_EQ(Convert("x.rte", wpt, 0x81), 1);
    EXPECT_TRUE(produced.empty());
    std::vector<std::u16string> list;
    EXPECT_EQ(TXT_ConvertToGpx(&Engine(), kXmlFileWpt, u"\\SD\\IN\\x.wpt", 0x1, u"", u"\\SD\\TRK", u"\\SD\\RTE",
                               &list, &list, &list),
              1);
    EXPECT_TRUE(list.empty());
    // Not a text format, or a source that does not open.
    EXPECT_EQ(TXT_ConvertToGpx(&Engine(), kXmlFileGpx, u"\\SD\\IN\\x.wpt", 0x183, u"\\SD\\WPT", u"\\SD\\TRK",
                               u"\\SD\\RTE", &list, &list, &list),
              0);
    // A source that does not open fails whatever is asked for: nothing was read of it.
    for (uint32_t kinds : {0x183u, 0x0u}) {
        for (const std::u16string& folder : {std::u16string(u"\\SD\\WPT"), std::u16string()})
            EXPECT_EQ(TXT_ConvertToGpx(&Engine(), kXmlFileWpt, u"\\SD\\IN\\none.wpt", kinds, folder, u"\\SD\\TRK",
                                       u"\\SD\\RTE", &list, &list, &list),
                      0)
                << kinds << " " << folder.size();
    }
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(FilesIn("SD/WPT") + FilesIn("SD/TRK") + FilesIn("SD/RTE"), 0u);
}

TEST_F(TextConvertTest, CoordinatesThatAreNoNumbersFailWithTheLineAndLeaveNoFile)
{
    const struct {
        const char* lat;
        const char* lon;
    } cases[] = {{"abc", "7"}, {"1\"/><x", "7"}, {"91", "7"}, {"1", "180"}, {"", "7"}, {"1e3", "7"}};
    for (const auto& c : cases) {
        const std::string text = kWptHead + "1,A,1,2,,,,,,,,,,,0\r\n" + "2,B," + c.lat + "," + c.lon + ",,,,,,,,,,,0\r\n";
        EXPECT_EQ(Convert("x.wpt", text), 0) << c.lat;
        EXPECT_EQ(Engine().LastError(), UGDS_ERR_XML);
        EXPECT_EQ(Engine().LastErrorDetails(), 6);
        EXPECT_TRUE(waypoints.empty());
        EXPECT_EQ(FilesIn("SD/WPT"), 0u) << c.lat;
    }
}

TEST_F(TextConvertTest, AFailedWriteLeavesNoFile)
{
    std::string text = kPltHead + "0,2,255,long\r\n0\r\n";
    for (int i = 0; i < 3000; ++i)
        text += "47.123456,8.123456,1,1000,39448.5,,\r\n";
    for (uint32_t nth : {1u, 2u}) {
        UgdsTesting::FileRecorder recorder(".plt.gpx");
        recorder.FailWrite(nth, 100, 112);
        EXPECT_EQ(Convert("x.plt", text), 0);
        EXPECT_TRUE(tracks.empty());
        EXPECT_EQ(FilesIn("SD/TRK"), 0u) << nth;
    }
}

TEST_F(TextConvertTest, ProducedNamesStayVisibleAndInTheFolder)
{
    const std::string wpt = kWptHead + "1,A,1,2,,,,,,,,,,,0\r\n";
    ASSERT_EQ(Convert("..x.wpt", wpt), 1);
    EXPECT_TRUE(std::regex_match(produced[0], std::regex(R"(\\SD\\WPT\\__x_[0-9a-z]{8}\.wpt\.gpx)"))) << produced[0];
    const std::string longName = std::string(240, 'n') + ".wpt";
    ASSERT_EQ(Convert(longName, wpt), 1);
    EXPECT_LE(produced[0].size(), 259u);
    EXPECT_TRUE(produced[0].ends_with(".wpt.gpx"));
    EXPECT_EQ(FilesIn("SD/WPT"), 2u);
}

TEST_F(TextConvertTest, ANameTakenWhileWritingIsDrawnAgain)
{
    UgdsProducedFile file;
    ASSERT_TRUE(file.Create(u"\\SD\\WPT", u"\\SD\\IN\\x.wpt", u".gpx"));
    ASSERT_TRUE(file.Write("mine"));
    const std::u16string drawn = file.Path();
    std::string relative(drawn.begin() + 1, drawn.end());
    std::replace(relative.begin(), relative.end(), '\\', '/');
    WriteHost(relative, "someone else's");
    ASSERT_TRUE(file.Commit(std::nullopt));
    EXPECT_NE(file.Path(), drawn);
    EXPECT_EQ(ReadHost(relative), "someone else's");
    std::string mine(file.Path().begin() + 1, file.Path().end());
    std::replace(mine.begin(), mine.end(), '\\', '/');
    EXPECT_EQ(ReadHost(mine), "mine");
    EXPECT_EQ(FilesIn("SD/WPT"), 2u);  // no hidden file left
}

// Files gpsbabel wrote, converted, validated and read back by gpsbabel, against its own reading
// of the text file (make_references.sh). Stated differences: our times cut the fraction of a
// second, and altitudes go through feet.
class TextConvertPeerTest : public TextConvertTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TextConvertPeerTest, GpsbabelReadsTheSamePoints)
{
    if (!HaveTool("xmllint") || !HaveTool("gpsbabel"))
        GTEST_SKIP() << "xmllint or gpsbabel missing (scripts/packages.txt installs them)";
    const std::string name = GetParam();
    ASSERT_EQ(Convert(name, DataFile(name)), 1);
    ASSERT_EQ(produced.size(), 1u);
    std::string relative = produced[0].substr(1);
    std::replace(relative.begin(), relative.end(), '\\', '/');
    const std::string file = Host(relative);
    const auto [lint, lintStatus] = RunTool("xmllint --noout --schema " + Quote(CVN_GPX_SCHEMA) + " " + Quote(file));
    EXPECT_EQ(lintStatus, 0) << lint;
    const char* option = name.ends_with(".plt") ? "-t " : name.ends_with(".rte") ? "-r " : "";
    const auto [csv, status] = RunTool(std::string("gpsbabel ") + option + "-i gpx -f " + Quote(file) + " -o unicsv -F -");
    ASSERT_EQ(status, 0) << csv;
    const Table ours = ParseTable(csv);
    const Table peer = ParseTable(DataFile(name + ".csv"));
    ASSERT_EQ(ours.rows.size(), peer.rows.size()) << csv;
    for (size_t i = 0; i < peer.rows.size(); ++i) {
        EXPECT_EQ(ours.At(i, "Latitude"), peer.At(i, "Latitude"));
        EXPECT_EQ(ours.At(i, "Longitude"), peer.At(i, "Longitude"));
        if (!name.ends_with(".plt")) {
            EXPECT_EQ(ours.At(i, "Name"), peer.At(i, "Name")) << i;
        }
        if (!name.ends_with(".rte")) {
            const std::string a = ours.At(i, "Altitude"), b = peer.At(i, "Altitude");
            if (b.empty()) {  // -777 repeats the elevation before it
                EXPECT_EQ(a, ours.At(i - 1, "Altitude"));
            } else {
                EXPECT_NEAR(std::stod(a), std::stod(b), 0.1) << i;
            }
        }
        const auto seconds = [](const Table& t, size_t row) {
            const std::string date = t.At(row, "Date"), time = t.At(row, "Time");
            const int64_t days = cvnDaysFromCivil(std::stoi(date.substr(0, 4)), std::stoi(date.substr(5, 2)),
                                                  std::stoi(date.substr(8, 2)));
            return days * 86400.0 + std::stoi(time.substr(0, 2)) * 3600 + std::stoi(time.substr(3, 2)) * 60 +
                   std::stod(time.substr(6));
        };
        // The peer rounds to milliseconds, so its time can lie a little above the true one.
        const double cut = seconds(peer, i) - seconds(ours, i);
        EXPECT_TRUE(cut > -0.001 && cut < 1.001) << i << ": " << ours.At(i, "Time") << " " << peer.At(i, "Time");
    }
}

INSTANTIATE_TEST_SUITE_P(Files, TextConvertPeerTest, ::testing::Values("ozi.wpt", "ozi.plt", "ozi.rte"));

}  // namespace
