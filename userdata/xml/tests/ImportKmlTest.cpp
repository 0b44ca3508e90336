// The KML and LOC import splits: which placemark becomes what, the GPX text written for each,
// the bounds on hostile files, and files gpsbabel wrote read as gpsbabel and GDAL read them.
#include "ImportSplitTestSupport.h"
#include "KmlDialect.h"
#include "UgdsTrackStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>

namespace {

using namespace ImportTesting;

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

std::string Kml(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\" "
           "xmlns:gx=\"http://www.google.com/kml/ext/2.2\">" +
           body + "</kml>";
}

std::string PointPlacemark(const std::string& inner, const std::string& coordinates = "8.5,47.25,100")
{
    return "<Placemark>" + inner + "<Point><coordinates>" + coordinates + "</coordinates></Point></Placemark>";
}

TEST(KmlDialectTest, CoordinateTextsAndTitles)
{
    std::u16string text = u"\n  8.5,47.3,0\t   8.6,47.4,0\r";
    KmlDialect::KML_NormalizeCoordinates(text);
    EXPECT_EQ(text, u"8.5,47.3,0 8.6,47.4,0");
    using Pieces = std::vector<std::u16string>;
    EXPECT_EQ(KmlDialect::KML_SplitAtCommas(u""), Pieces{});
    EXPECT_EQ(KmlDialect::KML_SplitAtCommas(u"8.5,47.3"), (Pieces{u"8.5", u"47.3"}));
    EXPECT_EQ(KmlDialect::KML_SplitAtCommas(u"8.5,,47.3,"), (Pieces{u"8.5", u"", u"47.3,"}));
    EXPECT_EQ(KmlDialect::KML_SplitAtChar(u" 1 2 3", u' ').size(), 4u);
    EXPECT_EQ(KmlDialect::KML_FileTitle(u"\\SD\\a/b\\walk.2.kml", false), u"walk.2");
    EXPECT_EQ(KmlDialect::KML_FileTitle(u"x/walk.kml", true), u"walk.kml");
}

using KmlSplitTest = SplitTest;

TEST_F(KmlSplitTest, PlacemarksBecomeWaypointsGeocachesTracksAndRoutes)
{
    const std::string body =
        "<Placemark><name>outside</name><Point><coordinates>1,2</coordinates></Point></Placemark>"  // under kml
        "<Document><Folder><name>Trails</name>" +
        PointPlacemark("<name>A &amp; B</name><description>x &lt; y</description>"
                       "<ExtendedData><Data name=\"gc_type\"><value>T&amp;1</value></Data></ExtendedData>") +
        PointPlacemark("<name>Two</name><TimeStamp><when>2020-02-29T23:59:59.750Z</when></TimeStamp>") +
        PointPlacemark("<name>late data</name>", "1,2") +
        "<Placemark><name>cache</name><ExtendedData>"
        "<Data name=\"gc_num\"><value>GC1</value></Data><Data name=\"gc_placer_id\"><value>A\"&amp;B</value></Data>"
        "<Data name=\"gc_diff_stars\"><value>stars3_5</value></Data><Data name=\"gc_cont_icon\"><value>micro</value></Data>"
        "</ExtendedData><Point><coordinates>9,48,0</coordinates></Point></Placemark>"
        "<Placemark><styleUrl>#geocache_found</styleUrl><name>styled</name><Point><coordinates>9,48</coordinates></Point></Placemark>"
        "<Placemark><styleUrl>#Geocache</styleUrl><name>capital</name><Point><coordinates>9,48</coordinates></Point></Placemark>"
        "<Placemark><name>shape</name><Polygon><outerBoundaryIs><LinearRing><coordinates>1,1 2,2 1,1</coordinates>"
        "</LinearRing></outerBoundaryIs></Polygon></Placemark>"
        "<Placemark><MultiGeometry><Point><coordinates>5,5</coordinates></Point>"
        "<LineString><coordinates>1,2,3 4,5,6</coordinates></LineString>"
        "<LineString><coordinates>7,8 9,10</coordinates></LineString></MultiGeometry></Placemark>"
        "<Placemark><gx:Track><gx:coord>1 2 3</gx:coord><gx:coord>4 5 6</gx:coord><gx:coord>7 8</gx:coord>"
        "<when>2008-01-01T12:00:00Z</when><when>2008-01-01T12:00:01Z</when><when>2008-01-01T12:00:02Z</when>"
        "</gx:Track></Placemark>"
        "<Placemark><gx:Track><when>2008-01-01T12:00:00Z</when><gx:coord>1 2 3</gx:coord><when>x</when>"
        "</gx:Track></Placemark>"
        "</Folder></Document>";
    const struct {
        uint32_t kinds;
        std::vector<size_t> counts;
    } cases[] = {
        {0x183, {1, 1, 3, 0}},  // two line strings and one complete gx:Track
        {0x101, {1, 1, 1, 2}},  // lines are routes; a gx:Track is a track whatever the kinds
        {0x2, {0, 0, 1, 0}},    // points only with 0x1, geocaches too
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Split("places.kml", Kml(body), c.kinds)) << c.kinds;
        EXPECT_EQ(Counts(), c.counts) << c.kinds;
        EXPECT_EQ(FilesLeft(), c.counts[0] + c.counts[1] + c.counts[2] + c.counts[3]);
        ClearFolders();
    }
    ASSERT_TRUE(Split("places.kml", Kml(body), 0x183));
    EXPECT_TRUE(std::regex_search(lists[0][0], std::regex(R"(/SD/WPT/places_[0-9a-z]{8}\.kml\.gpx$)"))) << lists[0][0];
    const std::string waypoints = Made(0);
    EXPECT_TRUE(waypoints.starts_with("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<gpx xmlns:xsd="));
    EXPECT_NE(waypoints.find("    <wpt lat=\"47.25\" lon=\"8.5\">\r\n      <ele>100</ele>\r\n"
                             "      <name>A &amp; B</name>\r\n      <cmt>x &lt; y</cmt>\r\n"
                             "      <type>T&amp;1</type>\r\n    </wpt>\r\n"),
              std::string::npos)
        << waypoints;
    EXPECT_NE(waypoints.find("<time>2020-02-29T23:59:59Z</time>"), std::string::npos);  // the fraction cut
    EXPECT_EQ(Count(waypoints, "<wpt "), 4u);  // "capital" is a plain waypoint
    EXPECT_TRUE(waypoints.ends_with("    </wpt>\r\n</gpx>"));
    const std::string caches = Made(1);
    EXPECT_EQ(Count(caches, "<wpt "), 2u);
    EXPECT_NE(caches.find("<groundspeak:owner id=\"A&quot;&amp;B\">"), std::string::npos) << caches;
    EXPECT_NE(caches.find("<groundspeak:difficulty>3.5</groundspeak:difficulty>"), std::string::npos);
    EXPECT_NE(caches.find("<groundspeak:container>Micro</groundspeak:container>"), std::string::npos);
    // An unnamed line takes the folder's name; the sample with two values is left out.
    const std::string line = Made(2, 0);
    EXPECT_NE(line.find("  <trk>\r\n    <name>Trails</name>\r\n    <desc></desc>\r\n    <trkseg>\r\n"
                        "      <trkpt lat=\"2\" lon=\"1\">\r\n        <ele>3</ele>\r\n      </trkpt>\r\n"),
              std::string::npos)
        << line;
    EXPECT_TRUE(line.ends_with("    </trkseg>\r\n  </trk>\r\n</gpx>"));
    const std::string track = Made(2, 2);
    EXPECT_EQ(Count(track, "<trkpt "), 2u);
    EXPECT_NE(track.find(std::string(34, ' ') + "<time>2008-01-01T12:00:01Z</time>"), std::string::npos) << track;
}

TEST_F(KmlSplitTest, AKindWithoutAFolderMakesNoFile)
{
    const std::string text =
        Kml("<Document>" + PointPlacemark("<name>p</name>") +
            PointPlacemark("<name>c</name><ExtendedData><Data name=\"gc_num\"><value>GC1</value></Data></ExtendedData>") +
            "<Placemark><name>l</name><LineString><coordinates>1,2 3,4</coordinates></LineString></Placemark>"
            "<Placemark><name>g</name><gx:Track><when>2008-01-01T12:00:00Z</when><gx:coord>1 2 3</gx:coord>"
            "</gx:Track></Placemark></Document>");
    const struct {
        int emptied;
        uint32_t kinds;
        std::vector<size_t> counts;
    } cases[] = {
        {0, 0x183, {0, 1, 2, 0}},
        {1, 0x183, {1, 0, 2, 0}},
        {2, 0x183, {1, 1, 0, 0}},  // a line is a track, not a route, when tracks are asked for
        {3, 0x103, {1, 1, 1, 0}},
    };
    for (const auto& c : cases) {
        const std::u16string kept = splitFolders[c.emptied];
        splitFolders[c.emptied].clear();
        ASSERT_TRUE(Split("places.kml", text, c.kinds)) << c.emptied;
        splitFolders[c.emptied] = kept;
        EXPECT_EQ(Counts(), c.counts) << c.emptied;
        // Nothing lands beside the folders either.
        size_t made = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Host("")))
            made += entry.path().string().ends_with(".kml.gpx") ? 1 : 0;
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::current_path()))
            made += entry.path().string().ends_with(".kml.gpx") ? 1 : 0;
        EXPECT_EQ(made, c.counts[0] + c.counts[1] + c.counts[2] + c.counts[3]) << c.emptied;
        ClearFolders();
    }
}

TEST_F(KmlSplitTest, FailuresLeaveNoFileBehind)
{
    const std::string before = PointPlacemark("<name>p</name>") +
                               "<Placemark><name>l</name><LineString><coordinates>1,2 3,4</coordinates></LineString></Placemark>";
    const std::string cases[] = {
        Kml("<Document>" + before + "<Placemark><LineString><coordinates> </coordinates></LineString></Placemark></Document>"),
        Kml("<Document>" + before + "<Placemark><gx:Track></gx:Track></Placemark></Document>"),
        Kml("<Document>" + before + "</Document><broken"),
        Kml("<Document>" + before + "</Document>") + "<junk/>",
        Kml("<Document>" + before + "<Placemark><description>" + std::string(kXmlMaxTextBytes + 10, 'd') +
            "</description></Placemark></Document>"),
    };
    for (const std::string& text : cases) {
        EXPECT_FALSE(Split("bad.kml", text)) << text.substr(text.size() - 60);
        EXPECT_EQ(Engine().LastError(), UGDS_ERR_XML);
        EXPECT_EQ(Counts(), (std::vector<size_t>{0, 0, 0, 0}));
        EXPECT_EQ(FilesLeft(), 0u);
    }
}

TEST_F(KmlSplitTest, HostileFilesAreBounded)
{
    // Nested a million deep, and entities that would grow to gigabytes.
    std::string deep = "<kml>";
    for (int i = 0; i < 1000000; ++i)
        deep += "<a>";
    EXPECT_FALSE(Split("deep.kml", deep));
    EXPECT_EQ(Engine().LastError(), UGDS_ERR_XML);
    std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE kml [<!ENTITY l0 \"lol\">";
    for (int i = 1; i < 10; ++i)
        laughs += "<!ENTITY l" + std::to_string(i) + " \"" + [&] {
            std::string s;
            for (int k = 0; k < 10; ++k)
                s += "&l" + std::to_string(i - 1) + ";";
            return s;
        }() + "\">";
    laughs += "]><kml><Document>" + PointPlacemark("<name>&l9;</name>") + "</Document></kml>";
    EXPECT_FALSE(Split("laughs.kml", laughs));
    EXPECT_EQ(Engine().LastError(), UGDS_ERR_XML);
    EXPECT_EQ(FilesLeft(), 0u);
}

TEST_F(KmlSplitTest, LongTracksAndLinesStopAtTheStoreLimit)
{
    const uint32_t limit = UgdsTracks::MaxPoints(Engine());
    const uint32_t samples = 200000;
    ASSERT_LT(limit, samples);
    std::string whens, coords, line;
    for (uint32_t i = 0; i < samples; ++i) {
        whens += "<when>2008-01-01T12:00:00Z</when>";
        coords += "<gx:coord>8." + std::to_string(i % 1000) + " 47.5 1</gx:coord>";
        line += "8." + std::to_string(i % 1000) + ",47.5,1\n";
    }
    const std::string text = Kml("<Document><Placemark><name>long</name><gx:Track>" + whens + coords +
                                 "</gx:Track></Placemark><Placemark><LineString><coordinates>" + line +
                                 "</coordinates></LineString></Placemark></Document>");
    ASSERT_TRUE(Split("long.kml", text, 0x80));
    ASSERT_EQ(lists[2].size(), 2u);
    EXPECT_EQ(Count(Made(2, 0), "<trkpt "), limit);
    EXPECT_EQ(Count(Made(2, 1), "<trkpt "), limit);
}

// Files gpsbabel wrote (make_references.sh), imported; every file validates against the GPX
// schema, and gpsbabel reads from them what it and GDAL read from the KML. Stated differences:
// the fraction of a second is cut.
class KmlPeerTest : public SplitTest {
protected:
    void SetUp() override
    {
        SplitTest::SetUp();
        if (!HaveTool("xmllint") || !HaveTool("gpsbabel"))
            GTEST_SKIP() << "xmllint or gpsbabel missing (scripts/packages.txt installs them)";
    }
    void Validate()
    {
        for (const auto& list : lists)
            for (const std::string& file : list) {
                const auto [lint, status] = RunTool("xmllint --noout --schema " + Quote(CVN_GPX_SCHEMA) + " " + Quote(file));
                EXPECT_EQ(status, 0) << lint;
            }
    }
    Table Read(const std::string& option, const std::string& file)
    {
        const auto [csv, status] = RunTool("gpsbabel " + option + " -i gpx -f " + Quote(file) + " -o unicsv -F -");
        EXPECT_EQ(status, 0) << csv;
        return ParseTable(csv);
    }
};

std::string Seconds(std::string time)
{
    const size_t dot = time.find('.');
    return dot == std::string::npos ? time : time.substr(0, dot);
}

TEST_F(KmlPeerTest, TracksAndPlacemarksOfGpsbabel)
{
    ASSERT_TRUE(Split("track.kml", DataFile("track.kml")));
    ASSERT_EQ(Counts(), (std::vector<size_t>{1, 0, 2, 0}));
    Validate();
    const Table points = Read("", lists[0][0]);
    const Table peerPoints = ParseTable(DataFile("track.kml.csv"));
    ASSERT_EQ(points.rows.size(), peerPoints.rows.size());
    for (size_t i = 0; i < points.rows.size(); ++i)
        for (const char* column : {"Latitude", "Longitude", "Name", "Altitude", "Date"})
            EXPECT_EQ(points.At(i, column), peerPoints.At(i, column)) << i << " " << column;
    // Both track files in order: the gx:Track's samples with times, the line's without.
    const Table peerTrack = ParseTable(DataFile("track.kml.trk.csv"));
    size_t row = 0;
    for (const std::string& file : lists[2]) {
        const Table track = Read("-t", file);
        for (size_t i = 0; i < track.rows.size(); ++i, ++row) {
            for (const char* column : {"Latitude", "Longitude", "Altitude", "Date"})
                EXPECT_EQ(track.At(i, column), peerTrack.At(row, column)) << row << " " << column;
            EXPECT_EQ(Seconds(track.At(i, "Time")), Seconds(peerTrack.At(row, "Time"))) << row;
        }
    }
    EXPECT_EQ(row, peerTrack.rows.size());
    // GDAL: the same positions, point by point and vertex by vertex.
    std::vector<double> peer;
    const std::string ogr = DataFile("track.kml.ogr.csv");
    const std::regex number(R"((-?\d+(\.\d+)?) (-?\d+(\.\d+)?) (-?\d+(\.\d+)?))");
    for (auto it = std::sregex_iterator(ogr.begin(), ogr.end(), number); it != std::sregex_iterator(); ++it)
        for (int k : {3, 1, 5})
            peer.push_back(std::stod((*it)[k]));
    std::vector<double> ours;
    for (const Table& t : {points, Read("-t", lists[2][0]), Read("-t", lists[2][1])})
        for (size_t i = 0; i < t.rows.size(); ++i)
            for (const char* column : {"Latitude", "Longitude", "Altitude"})
                ours.push_back(std::stod(t.At(i, column)));
    ASSERT_EQ(ours.size(), peer.size());
    for (size_t i = 0; i < ours.size(); ++i)
        EXPECT_NEAR(ours[i], peer[i], 1e-9) << i;
}

TEST_F(KmlPeerTest, LinesOfGpsbabelAsRoutes)
{
    ASSERT_TRUE(Split("lines.kml", DataFile("lines.kml"), 0x100));
    ASSERT_EQ(Counts(), (std::vector<size_t>{0, 0, 0, 1}));
    Validate();
    const Table route = Read("-r", lists[3][0]);
    const Table peer = ParseTable(DataFile("lines.kml.csv"));
    ASSERT_EQ(route.rows.size(), peer.rows.size());
    for (size_t i = 0; i < peer.rows.size(); ++i)
        for (const char* column : {"Latitude", "Longitude", "Altitude"})
            EXPECT_EQ(route.At(i, column), peer.At(i, column)) << i;
}

using LocSplitTest = SplitTest;

TEST_F(LocSplitTest, WaypointsAndGeocachesByKind)
{
    const std::string loc = "<?xml version=\"1.0\"?><loc version=\"1.0\" src=\"x\">"
                            "<waypoint><name id=\"A&amp;B\"><![CDATA[Cache <one> & more]]></name>"
                            "<coord lat=\"51.5\" lon=\"7.25\"/><type>Geocache</type>"
                            "<link text=\"Details &quot;here&quot;\">http://x/?a=1&amp;b=2</link></waypoint>"
                            "<waypoint><name id=\"W1\">plain</name><coord lat=\"-33.9\" lon=\"-70.1\"/>"
                            "<type>Waypoint</type><link>http://no-text/</link></waypoint>"
                            "<waypoint><name id=\"bad\">x</name><coord lat=\"1&quot;/&gt;\" lon=\"2\"/></waypoint>"
                            "</loc>";
    const struct {
        uint32_t kinds;
        std::vector<size_t> counts;
    } cases[] = {{0x3, {1, 1, 0, 0}}, {0x1, {1, 0, 0, 0}}, {0x2, {0, 1, 0, 0}}, {0x180, {0, 0, 0, 0}}};
    for (const auto& c : cases) {
        Engine().SetError(0, 0);
        // Neither kind asked for: the run ends at once, without error.
        EXPECT_EQ(Split("geo.loc", loc, c.kinds), (c.kinds & 0x3) != 0);
        EXPECT_EQ(Engine().LastError(), 0);
        EXPECT_EQ(Counts(), c.counts) << c.kinds;
    }
    ASSERT_TRUE(Split("geo.loc", loc, 0x3));
    EXPECT_TRUE(std::regex_search(lists[1][0], std::regex(R"(/SD/GC/geo_[0-9a-z]{8}\.loc\.gpx$)")));
    const std::string cache = Made(1);
    EXPECT_NE(cache.find("    <wpt lat=\"51.5\" lon=\"7.25\">\r\n      <name>A&amp;B</name>\r\n"
                         "      <cmt>Cache &lt;one&gt; &amp; more</cmt>\r\n      <desc>Cache &lt;one&gt; &amp; more</desc>\r\n"
                         "      <link href=\"http://x/?a=1&amp;b=2\"><text>Details &quot;here&quot;</text></link>\r\n"
                         "      <sym>Geocache</sym>\r\n      <type>Geocache</type>\r\n      <extensions>\r\n"),
              std::string::npos)
        << cache;
    EXPECT_TRUE(cache.ends_with("    </wpt>\r\n</gpx>"));
    const std::string plain = Made(0);
    EXPECT_EQ(Count(plain, "<wpt "), 1u);  // the waypoint without a position is passed over
    EXPECT_EQ(plain.find("<link"), std::string::npos);
}

TEST_F(KmlPeerTest, LocOfGpsbabel)
{
    ASSERT_TRUE(Split("geo.loc", DataFile("geo.loc"), 0x3));
    ASSERT_EQ(Counts(), (std::vector<size_t>{1, 1, 0, 0}));
    Validate();
    const Table peer = ParseTable(DataFile("geo.loc.csv"));
    const Table caches = Read("", lists[1][0]), points = Read("", lists[0][0]);
    ASSERT_EQ(caches.rows.size() + points.rows.size(), peer.rows.size());
    for (const auto& [table, row] : {std::pair{&caches, size_t{0}}, std::pair{&points, size_t{1}}})
        for (const char* column : {"Latitude", "Longitude", "Name", "Description"})
            EXPECT_EQ(table->At(0, column), peer.At(row, column)) << row << " " << column;
}

}  // namespace
