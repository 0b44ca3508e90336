// The GPX import modes: classification of a file as one kind, and the split that copies each
// object's bytes into files of their own, byte for byte, with the outside file's head.
#include "ImportSplitTestSupport.h"
#include "UgdsMapPointTexts.h"
#include "UgdsPointFiles.h"
#include "UgdsPointIndex.h"
#include "UgdsDataFiles.h"
#include "UgdsSync.h"
#include "UgdsCellGrid.h"
#include "UgdsRouteFiles.h"
#include "UgdsRouteStore.h"
#include "UgdsTrackFiles.h"
#include "UgdsTrackFormat.h"
#include "UgdsTrackStore.h"
#include "cvnGpsTime.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <regex>
#include <thread>

namespace {

using namespace ImportTesting;

const std::string kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"me\" "
                          "xmlns=\"http://www.topografix.com/GPX/1/1\">\n  <metadata><name>m</name></metadata>\n  ";

std::string Wpt(const std::string& name, const std::string& inner = "")
{
    return "<wpt lat=\"47.5\" lon=\"8.5\"><name>" + name + "</name>" + inner + "</wpt>";
}
const std::string kCache = "<groundspeak:cache xmlns:groundspeak=\"http://www.groundspeak.com/cache/1/0\"/>";

std::string Utf16(const std::string& text)
{
    std::string out = "\xFF\xFE";
    for (char c : text) {
        out.push_back(c);
        out.push_back('\0');
    }
    return out;
}

// UTF-8 of a UTF-16 text (surrogate pairs joined).
std::string Utf8(std::u16string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size())
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

class GpxSplitTest : public SplitTest {
protected:
    uint32_t Classify(const std::string& bytes, uint32_t kinds = 0x183)
    {
        WriteHost("SD/IN/c.gpx", bytes);
        auto reader = XML_CreateReader(&Engine(), kXmlReaderGpx);
        uint32_t kind = 99;
        const bool split = reader->ClassifyImportFile(u"\\SD\\IN\\c.gpx", kinds, &kind);
        EXPECT_EQ(split, kind == 0);
        return kind;
    }
};

TEST_F(GpxSplitTest, ClassificationByKinds)
{
    const struct {
        std::string body;
        uint32_t kinds;
        uint32_t kind;
    } cases[] = {
        {Wpt("a") + Wpt("b"), 0x183, 1},
        {Wpt("a", kCache) + Wpt("b", "<type>Geocache|Traditional</type>"), 0x183, 2},
        {Wpt("a", kCache) + Wpt("b"), 0x183, 0},
        {Wpt("a") + Wpt("b", kCache), 0x183, 0},
        {Wpt("a", "<link href=\"http://www.geocaching.com/seek/wpt.aspx?x\"/>"), 0x183, 2},
        {Wpt("a", "<link href=\"http://www.geocaching.com/seek/wpt.aspx?x\"/>"), 0x1, 1},
        {Wpt("a") + "<trk><trkseg/></trk><broken", 0x183, 0},  // stops at the track, reads no further
        {"", 0x183, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Classify(kHead + c.body + "</gpx>", c.kinds), c.kind) << c.body;
    EXPECT_EQ(Classify(kHead + Wpt("a") + "<wpt>"), 0u);  // a failed reading
}

TEST_F(GpxSplitTest, ObjectsAreCopiedByteForByte)
{
    const std::string caches[] = {Wpt("c1", kCache), Wpt("c2", "<type>Geocache</type>")};
    const std::string points[] = {Wpt("w1"), Wpt("w2", "<link href=\"https://geocaching.com/seek/wpt.aspx\"/>"),
                                  "<wpt lat=\"1\" lon=\"2\"/>"};
    const std::string text = kHead + caches[0] + "\n  " + points[0] + points[1] + caches[1] + "\n" + points[2] + "</gpx>";
    ASSERT_TRUE(Split("mixed.gpx", text, 0x1));
    EXPECT_EQ(Counts(), (std::vector<size_t>{1, 0, 0, 0}));
    EXPECT_EQ(Made(0), kHead + points[0] + points[1] + points[2] + "</gpx>");
    ClearFolders();
    ASSERT_TRUE(Split("mixed.gpx", text, 0x183));
    ASSERT_EQ(Counts(), (std::vector<size_t>{1, 1, 0, 0}));
    EXPECT_TRUE(std::regex_search(lists[0][0], std::regex(R"(/SD/WPT/mixed_[0-9a-z]{8}\.gpx$)"))) << lists[0][0];
    EXPECT_EQ(Made(0), kHead + points[0] + points[2] + "</gpx>");
    EXPECT_EQ(Made(1), kHead + caches[0] + points[1] + caches[1] + "</gpx>");
    EXPECT_EQ(FilesLeft(), 2u);
}

TEST_F(GpxSplitTest, TracksAndRoutesGetFilesOfTheirOwn)
{
    const std::string tracks[] = {"<trk><trkseg><trkpt lat=\"1\" lon=\"2\"/></trkseg></trk>",
                                  "<trk xmlns:x=\"urn:x\">\n<trkseg/></trk>", "<trk><name>named</name></trk>"};
    const std::string route = "<rte><rtept lat=\"1\" lon=\"2\"/></rte>";
    const std::string tail = "\n<extensions><x:y xmlns:x=\"urn:x\"/></extensions>\n</gpx>";
    ASSERT_TRUE(Split("hike.gpx", kHead + tracks[0] + Wpt("w") + tracks[1] + route + tracks[2] + tail));
    ASSERT_EQ(Counts(), (std::vector<size_t>{1, 0, 3, 1}));
    EXPECT_EQ(Made(2, 0), kHead + "<trk><name>hike 01</name><trkseg><trkpt lat=\"1\" lon=\"2\"/></trkseg></trk>" + tail);
    EXPECT_EQ(Made(2, 1), kHead + "<trk xmlns:x=\"urn:x\"><name>hike 02</name>\n<trkseg/></trk>" + tail);
    EXPECT_EQ(Made(2, 2), kHead + tracks[2] + tail);
    EXPECT_EQ(Made(3), kHead + "<rte><name>hike 01</name><rtept lat=\"1\" lon=\"2\"/></rte></gpx>");
    // A title that needs escaping, and an empty track element.
    ASSERT_TRUE(Split("a&b.gpx", kHead + "<trk/></gpx>", 0x80));
    EXPECT_EQ(Made(2), kHead + "<trk><name>a&amp;b 01</name></trk></gpx>");
}

// The number in a made-up name counts on past two digits: the hundredth unnamed route of a file
// must not share the name of the ninety-ninth.
TEST_F(GpxSplitTest, UnnamedObjectsPastNinetyNineKeepCounting)
{
    std::string body;
    for (int i = 0; i < 100; ++i)
        body += "<rte/>";
    ASSERT_TRUE(Split("hike.gpx", kHead + body + "</gpx>", 0x100));
    ASSERT_EQ(Counts(), (std::vector<size_t>{0, 0, 0, 100}));
    EXPECT_EQ(Made(3, 98), kHead + "<rte><name>hike 99</name></rte></gpx>");
    EXPECT_EQ(Made(3, 99), kHead + "<rte><name>hike 100</name></rte></gpx>");
}

TEST_F(GpxSplitTest, Utf16FilesGiveUtf16Files)
{
    const std::string head = std::regex_replace(kHead, std::regex("UTF-8"), "UTF-16");
    const std::string text = head + Wpt("w") + "<trk><trkseg/></trk>" + Wpt("c", kCache) + "</gpx>";
    ASSERT_TRUE(Split("wide.gpx", Utf16(text)));
    ASSERT_EQ(Counts(), (std::vector<size_t>{1, 1, 1, 0}));
    EXPECT_EQ(Made(0), Utf16(head + Wpt("w") + "</gpx>"));
    EXPECT_EQ(Made(1), Utf16(head + Wpt("c", kCache) + "</gpx>"));
    EXPECT_EQ(Made(2), Utf16(head + "<trk><name>wide 01</name><trkseg/></trk></gpx>"));
}

// A GPX 1.0 file's objects are written as GPX 1.1: the head's fields in metadata, url and
// urlname as a link, course and speed left out, other namespaces' elements in extensions. The
// replaced pieces are ASCII, so an ISO-8859-1 file keeps its encoding.
TEST_F(GpxSplitTest, Gpx10FilesAreWrittenAsGpx11)
{
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n";
    const std::string topografix = "xmlns:topografix=\"http://www.topografix.com/GPX/Private/TopoGrafix/0/1\"";
    const std::string head10 =
        declaration + "<gpx version=\"1.0\" creator=\"old\" xmlns=\"http://www.topografix.com/GPX/1/0\" " +
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation=\"http://www.topografix.com/GPX/1/0 "
        "http://www.topografix.com/GPX/1/0/gpx.xsd\" " + topografix + ">\n" +
        "<name>H\xFCtte &amp; more</name><desc>d</desc><author>Me</author><email>me@example.org</email>"
        "<url>http://x.org/?a=1&amp;b=2</url><urlname>Site</urlname><time>2024-05-01T10:00:00Z</time>"
        "<keywords>k</keywords><bounds minlat=\"1\" minlon=\"2\" maxlat=\"3\" maxlon=\"4\"/>\n"
        "<topografix:active>a</topografix:active>\n";
    const std::string head11 =
        declaration + "<gpx version=\"1.1\" creator=\"old\" xmlns=\"http://www.topografix.com/GPX/1/1\" " +
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 "
        "http://www.topografix.com/GPX/1/1/gpx.xsd\" " + topografix + ">" +
        "<metadata><name>H\xFCtte &amp; more</name><desc>d</desc><author><name>Me</name><email id=\"me\" "
        "domain=\"example.org\"/></author><link href=\"http://x.org/?a=1&amp;b=2\"><text>Site</text></link>"
        "<time>2024-05-01T10:00:00Z</time><keywords>k</keywords><bounds minlat=\"1\" minlon=\"2\" maxlat=\"3\" "
        "maxlon=\"4\"/><extensions><topografix:active>a</topografix:active></extensions></metadata>\r\n";
    const std::string cacheNs = "xmlns:groundspeak=\"http://www.groundspeak.com/cache/1/0\"";
    const struct {
        std::string source, written;
        int kind;
    } objects[] = {
        {"<wpt lat=\"1\" lon=\"2\"><ele>5</ele><time>2024-05-01T10:00:00Z</time><course>12.5</course><speed>3</speed>"
         "<name>W</name><url>http://a.org/\xFC</url><urlname>A \xFC</urlname><sym>Flag</sym>"
         "<topografix:leg>x<b/></topografix:leg><topografix:x/></wpt>",
         "<wpt lat=\"1\" lon=\"2\"><ele>5</ele><time>2024-05-01T10:00:00Z</time><name>W</name>"
         "<link href=\"http://a.org/&#252;\"><text>A &#252;</text></link><sym>Flag</sym>"
         "<extensions><topografix:leg>x<b/></topografix:leg><topografix:x/></extensions></wpt>",
         0},
        {"<wpt lat=\"3\" lon=\"4\"><name>GC1</name><url>http://www.geocaching.com/seek/cache_details.aspx?x</url>"
         "<type>Geocache|Traditional Cache</type><groundspeak:cache id=\"1\" " + cacheNs +
             "><groundspeak:name>C</groundspeak:name></groundspeak:cache>\n</wpt>",
         "<wpt lat=\"3\" lon=\"4\"><name>GC1</name><link href=\"http://www.geocaching.com/seek/cache_details.aspx?x\"/>"
         "<type>Geocache|Traditional Cache</type><extensions><groundspeak:cache id=\"1\" " + cacheNs +
             "><groundspeak:name>C</groundspeak:name></groundspeak:cache>\n</extensions></wpt>",
         1},
        {"<trk><name>T</name><url>http://t.org</url><topografix:color>ff0000</topografix:color><trkseg>"
         "<trkpt lat=\"1\" lon=\"2\"><ele>1</ele><course>1</course><speed>2</speed></trkpt><trkpt lat=\"1.5\" lon=\"2\"/>"
         "</trkseg></trk>",
         "<trk><name>T</name><link href=\"http://t.org\"/><extensions><topografix:color>ff0000</topografix:color>"
         "</extensions><trkseg><trkpt lat=\"1\" lon=\"2\"><ele>1</ele></trkpt><trkpt lat=\"1.5\" lon=\"2\"/></trkseg></trk>",
         2},
        {"<rte><urlname>only</urlname><number>3</number><rtept lat=\"1\" lon=\"2\"><speed>1</speed>"
         "<url>http://p.org</url></rtept></rte>",
         "<rte><name>old 01</name><link href=\"\"><text>only</text></link><number>3</number><rtept lat=\"1\" lon=\"2\">"
         "<link href=\"http://p.org\"/></rtept></rte>",
         3},
    };
    std::string body;
    for (const auto& o : objects)
        body += o.source + "\n";
    const std::string tail = "<topografix:active>b</topografix:active>\n</gpx>";
    ASSERT_TRUE(Split("old.gpx", head10 + body + tail));
    ASSERT_EQ(Counts(), (std::vector<size_t>{1, 1, 1, 1}));
    for (const auto& o : objects) {
        const std::string end = o.kind == 2 ? "\n<extensions><topografix:active>b</topografix:active>\n</extensions></gpx>"
                                            : "</gpx>";
        EXPECT_EQ(Made(o.kind), head11 + o.written + end) << o.kind;
    }
    if (HaveTool("xmllint")) {
        for (const auto& list : lists)
            for (const std::string& file : list) {
                const auto [lint, status] = RunTool("xmllint --noout --schema " + Quote(CVN_GPX_SCHEMA) + " " + Quote(file));
                EXPECT_EQ(status, 0) << lint;
            }
    }

    // A 1.0 file of waypoints only is split too (a whole copy would stay 1.0); one without
    // version but with the 1.0 namespace is 1.0; a UTF-16 file's pieces are UTF-16.
    const std::string bare = "<?xml version=\"1.0\"?>\n<gpx xmlns=\"http://www.topografix.com/GPX/1/0\">";
    EXPECT_EQ(Classify(bare + Wpt("a") + "</gpx>"), 0u);
    ClearFolders();
    ASSERT_TRUE(Split("bare.gpx", bare + "<wpt lat=\"1\" lon=\"2\"><url>u</url></wpt></gpx>"));
    EXPECT_EQ(Made(0), "<?xml version=\"1.0\"?>\n<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" version=\"1.1\" "
                       "creator=\"Corvana\">\r\n<wpt lat=\"1\" lon=\"2\"><link href=\"u\"/></wpt></gpx>");
    ClearFolders();
    const std::string wide = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<gpx version=\"1.0\" creator=\"c\">";
    ASSERT_TRUE(Split("wide.gpx", Utf16(wide + "<wpt lat=\"1\" lon=\"2\"><course>1</course><url>u</url><urlname>n"
                                               "</urlname></wpt></gpx>")));
    EXPECT_EQ(Made(0), Utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<gpx version=\"1.1\" creator=\"c\" "
                             "xmlns=\"http://www.topografix.com/GPX/1/1\">\r\n<wpt lat=\"1\" lon=\"2\">"
                             "<link href=\"u\"><text>n</text></link></wpt></gpx>"));
}

// A GPX 1.1 file with extensions, links and elements the 1.0 conversion would change keeps
// every byte.
TEST_F(GpxSplitTest, Gpx11FilesWithExtensionsAreCopiedUnchanged)
{
    const std::string wpt = "<wpt lat=\"1\" lon=\"2\"><name>W</name><link href=\"h\"><text>t</text></link>"
                            "<extensions><gpxx:WaypointExtension xmlns:gpxx=\"urn:g\"><gpxx:course>1</gpxx:course>"
                            "</gpxx:WaypointExtension><x:url xmlns:x=\"urn:x\">u</x:url></extensions></wpt>";
    const std::string trk = "<trk><name>T</name><extensions><x:c xmlns:x=\"urn:x\"/></extensions><trkseg>"
                            "<trkpt lat=\"1\" lon=\"2\"><extensions><x:speed xmlns:x=\"urn:x\">3</x:speed>"
                            "</extensions></trkpt></trkseg></trk>";
    const std::string tail = "\n<extensions><x:y xmlns:x=\"urn:x\"/></extensions>\n</gpx>";
    ASSERT_TRUE(Split("new.gpx", kHead + wpt + trk + tail));
    ASSERT_EQ(Counts(), (std::vector<size_t>{1, 0, 1, 0}));
    EXPECT_EQ(Made(0), kHead + wpt + "</gpx>");
    EXPECT_EQ(Made(2), kHead + trk + tail);
}

// The files the split makes of each kind of source are valid GPX 1.1 and stay so when the
// store's writers write into them: a waypoint saved back in place, a track's head written
// again (the file rewritten), a route's points rewritten.
TEST_F(GpxSplitTest, TheWritersKeepTheFilesOfEverySourceValid)
{
    if (!HaveTool("xmllint") || !HaveTool("gpsbabel"))
        GTEST_SKIP() << "xmllint or gpsbabel missing (scripts/packages.txt installs them)";
    const std::string gpx10 =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.0\" creator=\"c\" "
        "xmlns=\"http://www.topografix.com/GPX/1/0\" xmlns:groundspeak=\"http://www.groundspeak.com/cache/1/0\">\n"
        "<time>2024-05-01T09:00:00Z</time>\n"
        "<wpt lat=\"47.1\" lon=\"8.1\"><time>2024-05-01T10:00:00Z</time><course>1</course><name>W</name>"
        "<url>http://w.org</url><urlname>w</urlname><sym>Flag</sym></wpt>\n"
        "<wpt lat=\"47.2\" lon=\"8.2\"><name>GC1</name><type>Geocache|Traditional Cache</type><groundspeak:cache "
        "id=\"1\"><groundspeak:name>C</groundspeak:name></groundspeak:cache></wpt>\n"
        "<rte><name>R</name><url>http://r.org</url><rtept lat=\"47.1\" lon=\"8.1\"><speed>2</speed></rtept>"
        "<rtept lat=\"47.3\" lon=\"8.3\"/></rte>\n"
        "<trk><name>T</name><trkseg><trkpt lat=\"47.1\" lon=\"8.1\"><ele>400</ele><time>2024-05-01T10:00:00Z</time>"
        "<course>90</course><speed>1.5</speed></trkpt><trkpt lat=\"47.2\" lon=\"8.2\"><time>2024-05-01T10:01:00Z</time>"
        "</trkpt></trkseg></trk>\n</gpx>\n";
    const std::string gpx11 =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"c\" "
        "xmlns=\"http://www.topografix.com/GPX/1/1\" xmlns:gpxx=\"http://www.garmin.com/xmlschemas/GpxExtensions/v3\">\n"
        "<wpt lat=\"47.1\" lon=\"8.1\"><name>W</name><link href=\"http://w.org\"><text>w</text></link><extensions>"
        "<gpxx:WaypointExtension><gpxx:DisplayMode>SymbolAndName</gpxx:DisplayMode></gpxx:WaypointExtension>"
        "</extensions></wpt>\n"
        "<rte><name>R</name><extensions><gpxx:RouteExtension><gpxx:IsAutoNamed>false</gpxx:IsAutoNamed>"
        "</gpxx:RouteExtension></extensions><rtept lat=\"47.1\" lon=\"8.1\"/><rtept lat=\"47.3\" lon=\"8.3\"/></rte>\n"
        "<trk><name>T</name><extensions><gpxx:TrackExtension><gpxx:DisplayColor>Red</gpxx:DisplayColor>"
        "</gpxx:TrackExtension></extensions><trkseg><trkpt lat=\"47.1\" lon=\"8.1\"><time>2024-05-01T10:00:00Z</time>"
        "</trkpt><trkpt lat=\"47.2\" lon=\"8.2\"><time>2024-05-01T10:01:00Z</time></trkpt></trkseg></trk>\n</gpx>\n";
    const struct {
        const char* name;
        std::string text;
        std::vector<size_t> counts;
    } sources[] = {
        {"old.gpx", gpx10, {1, 1, 1, 1}},
        {"new.gpx", gpx11, {1, 0, 1, 1}},
        {"geo.loc", DataFile("geo.loc"), {1, 1, 0, 0}},
        {"track.kml", DataFile("track.kml"), {1, 0, 2, 0}},
    };
    const auto device = [this](const std::string& host) {
        std::string relative = host.substr(Host("").size());
        std::replace(relative.begin(), relative.end(), '/', '\\');
        return std::u16string(relative.begin(), relative.end());
    };
    const auto expectValid = [](const std::string& file) {
        const auto [lint, status] = RunTool("xmllint --noout --schema " + Quote(CVN_GPX_SCHEMA) + " " + Quote(file));
        EXPECT_EQ(status, 0) << lint << "\n" << ReadFile(file);
        const auto [babel, read] = RunTool("gpsbabel -i gpx -f " + Quote(file) + " -o unicsv -F /dev/null");
        EXPECT_EQ(read, 0) << babel;
    };
    params_.mountedStorages = 1;  // the track writer writes only to a mounted medium
    api_.DeInit();
    ASSERT_TRUE(Open());
    for (const auto& source : sources) {
        SCOPED_TRACE(source.name);
        ClearFolders();
        ASSERT_TRUE(Split(source.name, source.text));
        ASSERT_EQ(Counts(), source.counts);
        for (int kind = 0; kind < 2; ++kind)
            for (const std::string& file : lists[kind]) {
                const uint32_t counter = kind == 0 ? UgdsPointWords::kWaypointCount : UgdsPointWords::kGeocacheCount;
                const uint32_t before = Engine().AddU32(counter);
                ASSERT_GT(Point_SwallowXmlFile(Engine(), device(file).c_str(), 0), 0);
                const uint32_t after = Engine().AddU32(counter);
                for (uint32_t n = before + 1; kind == 0 && n <= after; ++n) {
                    const UgdsManager::UgdsID_t id =
                        UgdsIds::Make(kind == 0 ? UGDS_Object_e::Waypoint : UGDS_Object_e::Geocache, n);
                    uint32_t length = 0;
                    const uint8_t* selected = CP_Select(Engine(), id, false, false, &length);
                    ASSERT_NE(selected, nullptr);
                    const std::string text(reinterpret_cast<const char*>(selected), length);
                    EXPECT_EQ(CP_Update(Engine(), id, text.c_str()), id) << Engine().LastError() << "\n" << text;
                }
                expectValid(file);
            }
        for (const std::string& file : lists[2]) {
            const uint32_t id = TRK_SwallowXmlFile(Engine(), device(file).c_str(), 0);
            ASSERT_NE(id, 0u) << Engine().LastError();
            TrackHeader h;
            ASSERT_EQ(TRKI_ReadHeader(Engine(), id, h, false), 1);
            std::vector<TrackPoint> points(static_cast<size_t>(h.count));
            ASSERT_EQ(TRK_ReadTrackPoints(Engine(), id, 0, h.count, points.data()), h.count);
            ASSERT_GT(h.count, 1);
            // The head written again, longer than the reserve: the file is rewritten.
            const char* info = XML_GetTrackInfo(Engine(), id, 0, nullptr);
            ASSERT_NE(info, nullptr);
            std::string longer = info;
            const size_t name = longer.find("<name>");
            ASSERT_NE(name, std::string::npos) << longer;
            longer.insert(name + 6, std::string(1100, 'n'));
            ASSERT_EQ(XML_SetTrackInfo(Engine(), id, 0, longer.c_str()), 1) << Engine().LastError() << "\n" << info;
            expectValid(file);
            std::vector<TrackPoint> again(points.size());
            ASSERT_EQ(TRK_ReadTrackPoints(Engine(), id, 0, h.count, again.data()), h.count);
            EXPECT_EQ(again[1].lat, points[1].lat);
        }
        for (const std::string& file : lists[3]) {
            const uint32_t id = RTE_SwallowXmlFile(Engine(), device(file).c_str(), 0);
            ASSERT_NE(id, 0u) << Engine().LastError();
            RouteHeader h;
            ASSERT_EQ(RTEI_ReadHeader(Engine(), id, h), 1);
            std::vector<RoutePoint> points(static_cast<size_t>(h.count));
            ASSERT_EQ(RTE_ReadRoutePoints(Engine(), id, 0, h.count, points.data()), h.count);
            ASSERT_EQ(RTE_WriteGpx(Engine(), id, points.data(), static_cast<uint32_t>(points.size())), h.count)
                << Engine().LastError();
            expectValid(file);
        }
    }
}

// The tracks the split reads while copying them are what reading their files gives: points,
// header, first segment and count, with the head's and the tail's fields, in 8-bit and UTF-16
// files. Those it cannot give (a track without a name, a GPX 1.0 source, a refused point) are
// left for the indexing to read from the file.
// A track the split read while copying it against its file read again: every point and the
// header's fields.
void ExpectTrackAsItsFileReads(const XmlParsedTrack& track, const std::vector<TrackPoint>& points,
                               const TrackHeader& header)
{
    ASSERT_EQ(track.points.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(track.points[i].lat, points[i].lat) << i;
        EXPECT_EQ(track.points[i].lon, points[i].lon) << i;
        EXPECT_EQ(track.points[i].time, points[i].time) << i;
        EXPECT_EQ(track.points[i].flags, points[i].flags) << i;
    }
    const TrackHeader& h = track.header;
    EXPECT_EQ(std::u16string(h.name), std::u16string(header.name));
    EXPECT_EQ(h.color, header.color);
    EXPECT_EQ(h.flags, header.flags);
    EXPECT_EQ(h.creationTime, header.creationTime);
    EXPECT_EQ(h.trkEndOffset, header.trkEndOffset);
    EXPECT_TRUE(std::equal(std::begin(h.sym), std::end(h.sym), std::begin(header.sym)));
}

TEST_F(GpxSplitTest, TracksReadWhileCopiedAreWhatTheirFilesRead)
{
    const std::string cvn = "xmlns:cvn=\"urn:cvn\"";
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"me\" "
                             "xmlns=\"http://www.topografix.com/GPX/1/1\" " + cvn + ">\n";
    const std::string points = "<trkseg><trkpt lat=\"47.1\" lon=\"8.1\"><ele>412.5</ele><time>2024-05-01T10:00:00Z"
                               "</time></trkpt><trkpt lat=\"47.2\" lon=\"8.2\"/></trkseg>\n<trkseg>"
                               "<trkpt lat=\"47.3\" lon=\"8.3\"><time>2024-05-01T11:00:00Z</time></trkpt></trkseg>";
    const std::string styled = "<trk><name>A &amp; B</name><topografix:color>00ff00</topografix:color><extensions>"
                               "<cvn:extensions><cvn:reverse>1</cvn:reverse><cvn:favorite>true</cvn:favorite>"
                               "</cvn:extensions></extensions>" + points + "</trk>";
    const std::string timed = "<trk><name>T</name><trkseg><trkpt lat=\"1\" lon=\"2\"/></trkseg>"
                              "<trkseg><extensions><cvn:extensions><cvn:onroute>1</cvn:onroute></cvn:extensions>"
                              "</extensions><trkpt lat=\"1.5\" lon=\"2\"/></trkseg></trk>";
    std::string kept;
    for (int i = 0; i < 4; ++i)
        kept += "<cvn:note>" + std::string(300000, 'k') + "</cvn:note>";
    const struct {
        const char* name;
        std::string text;
        size_t files, parsed;
    } cases[] = {
        {"plain.gpx", head + "<metadata><time>2020-01-01T00:00:00Z</time></metadata>\n" + styled + "\n</gpx>", 1, 1},
        {"fields.gpx",
         head + "<time>2021-02-03T04:05:06Z</time><extensions><cvn:extensions><cvn:color>ff</cvn:color>"
                "</cvn:extensions></extensions>\n" + Wpt("w") + timed + "\n" + Wpt("v") + styled +
             "\n<rte><rtept lat=\"1\" lon=\"2\"/></rte>\n<extensions><cvn:extensions><cvn:time>2019-01-01T00:00:00Z"
             "</cvn:time><cvn:visibility>0</cvn:visibility></cvn:extensions></extensions>\n</gpx>",
         2, 2},
        {"wide.gpx", Utf16(std::regex_replace(head, std::regex("UTF-8"), "UTF-16") + timed + "</gpx>"), 1, 1},
        {"unnamed.gpx", head + "<trk>" + points + "</trk>" + timed + "</gpx>", 2, 1},
        {"old.gpx", std::regex_replace(head, std::regex("1\\.1|1/1"), "1.0") + timed + "</gpx>", 1, 0},
        {"bad.gpx", head + "<trk><name>n</name><trkseg><trkpt lat=\"x\" lon=\"2\"/></trkseg></trk>" + timed + "</gpx>",
         2, 1},
        // More kept between the tracks than the split holds: collecting ends there, for the
        // track before (its reader dropped) and the tracks after alike.
        {"kept.gpx", head + styled + "\n<extensions>" + kept + "</extensions>\n" + timed + styled + "</gpx>", 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearFolders();
        std::vector<XmlParsedTrack> parsed;
        ASSERT_TRUE(Split(c.name, c.text, 0x183, &parsed));
        ASSERT_EQ(lists[2].size(), c.files);
        ASSERT_EQ(parsed.size(), c.parsed);
        for (XmlParsedTrack& track : parsed) {
            std::string relative(track.path.begin() + 1, track.path.end());
            std::replace(relative.begin(), relative.end(), '\\', '/');
            EXPECT_NE(std::find(lists[2].begin(), lists[2].end(), Host(relative)), lists[2].end());
            std::vector<TrackPoint> points;
            TrackHeader header;
            header.flags = TrackHeaderFlags::kShown;
            uint32_t append = 0, firstSegment = 0;
            auto reader = XML_CreateReader(&Engine(), kXmlReaderGpx);
            EXPECT_EQ(reader->ReadTrackFile(track.path.c_str(), &points, &header, &append, &firstSegment), track.read);
            EXPECT_EQ(track.read, 1);
            EXPECT_EQ(track.firstSegment, firstSegment);
            ExpectTrackAsItsFileReads(track, points, header);
            const TrackHeader& h = track.header;
            EXPECT_NE(h.creationTime, 0u);
            EXPECT_EQ(ReadFile(Host(relative)).substr(h.trkEndOffset, 6), std::string(c.name[0] == 'w' ? "<\0/\0t\0" : "</trk>", 6));
        }
    }
}

// The waypoints and geocaches a split reads while copying register as the reading of their
// files registers them: the same cell points, identifier entries, kinds' counts and data-file
// records; so do those the classification reads in a file of one kind, which is copied whole.
// A file that cannot be read so (a 1.0 source, a deletion comment) is left to be read again.
TEST_F(GpxSplitTest, PointsReadWhileCopiedAreWhatTheirFilesRead)
{
    const std::string gs = "xmlns:groundspeak=\"http://www.groundspeak.com/cache/1/0\"";
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"me\" "
                             "xmlns=\"http://www.topografix.com/GPX/1/1\" xmlns:cvn=\"urn:cvn\" " + gs +
                             ">\n  <metadata><name>m</name></metadata>\n  ";
    auto cache = [](const std::string& code, const std::string& attributes, const std::string& logs) {
        return "<wpt lat=\"47.25\" lon=\"8.75\"><time>2024-05-01T10:20:30Z</time><name>" + code +
               "</name><desc>D " + code + "</desc><sym>Geocache</sym><type>Geocache|Traditional Cache</type>"
               "<groundspeak:cache id=\"1\" " + attributes + "><groundspeak:name>Cache " + code +
               "</groundspeak:name><groundspeak:type>Traditional Cache</groundspeak:type>"
               "<groundspeak:container>Small</groundspeak:container><groundspeak:difficulty>2.5"
               "</groundspeak:difficulty><groundspeak:terrain>4</groundspeak:terrain><groundspeak:favorite_points>7"
               "</groundspeak:favorite_points><groundspeak:logs>" + logs + "</groundspeak:logs></groundspeak:cache></wpt>\n";
    };
    auto log = [](const std::string& date, const std::string& type) {
        return "<groundspeak:log id=\"2\"><groundspeak:date>" + date + "T12:00:00Z</groundspeak:date>"
               "<groundspeak:type>" + type + "</groundspeak:type><groundspeak:text>t</groundspeak:text></groundspeak:log>";
    };
    const std::string waypoints =
        "<wpt lat=\"47.1\" lon=\"8.1\"><ele>400</ele><time>2024-05-01T10:00:00Z</time><name>Zürich</name>"
        "<desc>Straße</desc><sym>Flag</sym><extensions><cvn:extensions><cvn:favorite>true</cvn:favorite>"
        "</cvn:extensions></extensions></wpt>\n<wpt lat=\"-33.9\" lon=\"151.2\"><name>Harbour</name></wpt>\n"
        "<wpt lat=\"47.2\" lon=\"8.2\"/>\n";
    const std::string caches = cache("GC1AAA", "available=\"True\" archived=\"False\"",
                                     log("2024-04-03", "Found it") + log("2024-04-01", "Didn't find it")) +
                               cache("GC1BBB", "archived=\"True\"", "") +
                               cache("CV2CCC", "", log("2024-04-02", "Needs Maintenance") + log("2024-04-01", "Found it")) +
                               // The same cache again, logged later: it takes the first one's place.
                               cache("GC1AAA", "", log("2024-04-09", "Found it"));
    const std::string child = "<wpt lat=\"47.3\" lon=\"8.3\"><name>PK1AAA</name><desc>GC1AAA</desc>"
                              "<link href=\"http://www.geocaching.com/seek/wpt.aspx?WID=1\"/><type>Waypoint|Parking Area"
                              "</type></wpt>\n";
    const std::string track = "<trk><name>T</name><trkseg><trkpt lat=\"1\" lon=\"2\"/></trkseg></trk>\n";
    std::string many;
    for (int i = 0; i < 250; ++i)
        many += "<wpt lat=\"47." + std::to_string(1000 + i) + "\" lon=\"8.5\"><name>N" + std::to_string(i) + "</name></wpt>";
    const struct {
        const char* name;
        std::string text;
        uint32_t kinds;
        size_t parsed;  // files given read
    } cases[] = {
        {"mixed.gpx", head + waypoints + caches + child + track + "</gpx>\n", 0x183, 2},
        {"batches.gpx", head + many + caches + "</gpx>\n", 0x183, 2},
        {"wide.gpx", Utf16(std::regex_replace(head, std::regex("UTF-8"), "UTF-16") + "<wpt lat=\"1\" lon=\"2\"><name>W"
                           "</name></wpt>" + cache("GC9WWW", "", log("2024-01-01", "Found it")) + "</gpx>"),
         0x183, 2},
        // Not asked for, the child goes with the waypoints.
        {"nocaches.gpx", head + waypoints + child + track + "</gpx>\n", 0x181, 1},
        {"comment.gpx", head + "<!--cvnDel 123-->" + waypoints + caches + "</gpx>\n", 0x183, 0},
        {"old.gpx", std::regex_replace(head, std::regex("1\\.1|1/1"), "1.0") + waypoints + caches + "</gpx>\n", 0x183, 0},
    };
    struct Registered {
        uint32_t kind, lon, lat, flags, symbol;
        std::u16string name;
        uint32_t words[8];
        auto operator<=>(const Registered&) const = default;
    };
    struct File {
        int read;
        uint32_t fields[6];
        std::vector<Registered> points;
        bool operator==(const File&) const = default;
    };
    const UGDS_Object_e kinds[] = {UGDS_Object_e::Waypoint, UGDS_Object_e::Geocache, UGDS_Object_e::GeocacheChild};
    auto next = [&] {
        std::vector<uint32_t> n;
        for (UGDS_Object_e kind : kinds) {
            uint32_t counter = 0, chain = 0, entrySize = 0;
            EXPECT_TRUE(UGDS::KindTableOf(kind, counter, chain, entrySize));
            n.push_back(Engine().AddU32(counter));
        }
        return n;
    };
    // What a swallow of the file registered: the points of the identifiers it gave out (those
    // still stored), without the identifiers and the slot, and the file's record.
    auto swallow = [&](auto read) {
        const std::vector<uint32_t> before = next();
        File file{};
        file.read = read();
        const std::vector<uint32_t> after = next();
        uint32_t slot = 0;
        for (size_t k = 0; k < 3; ++k)
            for (uint32_t n = before[k] + 1; n <= after[k]; ++n) {
                const UgdsManager::UgdsID_t id = UgdsIds::Make(kinds[k], n);
                CSmart_IDT_Entry entry(Engine(), id);
                UgdsCellPoint point;
                if (!entry.Ok() || entry.CellReference() == 0 || CP_GetShortInfo(Engine(), id, point) != 1)
                    continue;
                Registered r{static_cast<uint32_t>(k), point.lon, point.lat, point.flags, point.symbol, point.name, {}};
                for (uint32_t w = 0; w < 8; ++w)
                    r.words[w] = w == 2 || w == 6 ? 0 : entry.Word(w);  // the cell reference and code position
                slot = r.words[1] >> 20;
                r.words[1] &= 0xFFFFF;
                file.points.push_back(r);
            }
        if (slot != 0) {
            UgdsXmlSlotAccess access(Engine(), slot, true);
            EXPECT_TRUE(access.Ok());
            if (access.Ok()) {
                const UgdsDataFileRecord record(access.Data());
                uint32_t i = 0;
                for (auto field : {UgdsDataFileRecord::kAppendPosition, UgdsDataFileRecord::kHeadLength,
                                   UgdsDataFileRecord::kLiveEntries, UgdsDataFileRecord::kKind,
                                   UgdsDataFileRecord::kDeletedBytes, UgdsDataFileRecord::kHeadCopyLength})
                    file.fields[i++] = record.U32(field);
            }
        }
        return std::pair(file, slot);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearFolders();
        std::vector<XmlParsedTrack> tracks;
        std::vector<XmlParsedPoints> parsed;
        ASSERT_TRUE(Split(c.name, c.text, c.kinds, &tracks, &parsed));
        EXPECT_EQ(parsed.size(), c.parsed);
        for (XmlParsedPoints& points : parsed) {
            const auto [given, slot] = swallow([&] { return Point_SwallowParsedPoints(Engine(), points, 0); });
            EXPECT_GT(given.read, 0);
            ASSERT_NE(slot, 0u);
            {
                UgdsLock lock(Engine().Lock());
                ASSERT_EQ(Engine().StartSession(), 1);
                EXPECT_EQ(PTHI_DeleteFileObjects(Engine(), slot, 1), 1);
                Engine().EndSession();
            }
            const auto [read, again] = swallow([&] { return Point_SwallowXmlFile(Engine(), points.path.c_str(), 0); });
            EXPECT_EQ(given, read);
            // Taken out again, so that no case meets another's points.
            UgdsLock lock(Engine().Lock());
            ASSERT_EQ(Engine().StartSession(), 1);
            EXPECT_EQ(PTHI_DeleteFileObjects(Engine(), again, 1), 1);
            Engine().EndSession();
        }
    }
    // A file of one kind is copied whole: the classification reads its points.
    const struct {
        const char* name;
        std::string text;
        uint32_t kind;
        size_t parsed;
    } whole[] = {
        {"waypoints.gpx", head + waypoints + many + "</gpx>\n", 1, 1},
        {"caches.gpx", head + caches + "\n<!-- a note -->\n</gpx>\n", 2, 1},
        {"widecaches.gpx", Utf16(std::regex_replace(head, std::regex("UTF-8"), "UTF-16") + caches + "</gpx>"), 2, 1},
        {"deleted.gpx", head + waypoints + "<!--cvnDel 12-->" + waypoints + "</gpx>\n", 1, 0},
        {"old.gpx", std::regex_replace(head, std::regex("1\\.1|1/1"), "1.0") + waypoints + "</gpx>\n", 0, 0},
    };
    for (const auto& c : whole) {
        SCOPED_TRACE(c.name);
        ClearFolders();
        WriteHost(std::string("SD/IN/") + c.name, c.text);
        WriteHost(std::string("SD/WPT/") + c.name, c.text);
        const std::u16string source = u"\\SD\\IN\\" + std::u16string(c.name, c.name + std::strlen(c.name));
        std::vector<XmlParsedPoints> parsed;
        uint32_t kind = 99;
        auto reader = XML_CreateReader(&Engine(), kXmlReaderGpx);
        EXPECT_EQ(reader->ClassifyImportFile(source.c_str(), 0x183, &kind, &parsed), c.kind == 0);
        EXPECT_EQ(kind, c.kind);
        ASSERT_EQ(parsed.size(), c.parsed);
        for (XmlParsedPoints& points : parsed) {
            EXPECT_EQ(points.sourceBytes, static_cast<int64_t>(c.text.size()));
            points.path = u"\\SD\\WPT\\" + std::u16string(c.name, c.name + std::strlen(c.name));
            const auto [given, slot] = swallow([&] { return Point_SwallowParsedPoints(Engine(), points, 0); });
            EXPECT_GT(given.read, 0);
            ASSERT_NE(slot, 0u);
            UgdsLock lock(Engine().Lock());
            ASSERT_EQ(Engine().StartSession(), 1);
            EXPECT_EQ(PTHI_DeleteFileObjects(Engine(), slot, 1), 1);
            Engine().EndSession();
            const auto [read, again] = swallow([&] { return Point_SwallowXmlFile(Engine(), points.path.c_str(), 0); });
            EXPECT_EQ(given, read);
            ASSERT_EQ(Engine().StartSession(), 1);
            EXPECT_EQ(PTHI_DeleteFileObjects(Engine(), again, 1), 1);
            Engine().EndSession();
        }
    }
}

// A source is read whole, or in pieces when larger than the bound: each way gives the same
// files, byte for byte, and the same tracks read while copied. Here every source goes both ways.
TEST_F(GpxSplitTest, SourcesReadInPiecesSplitAsReadWhole)
{
    const std::string cvn = "xmlns:cvn=\"urn:cvn\"";
    const std::string track = "<trk><name>T &amp; U</name><extensions><cvn:extensions><cvn:reverse>1</cvn:reverse>"
                              "</cvn:extensions></extensions><trkseg><trkpt lat=\"47.1\" lon=\"8.1\"><ele>412.5</ele>"
                              "<time>2024-05-01T10:00:00Z</time></trkpt>\n<trkpt lat=\"47.2\" lon=\"8.2\"/></trkseg></trk>";
    // Past a few pieces, with objects and a long track across the pieces' ends.
    std::string many = kHead;
    for (int i = 0; i < 2000; ++i) {
        many += i % 5 == 0 ? Wpt("c" + std::to_string(i), kCache) : Wpt("w" + std::to_string(i));
        if (i % 700 == 0)
            many += track;
        if (i == 1000) {
            many += "<trk><trkseg>";
            for (int k = 0; k < 3000; ++k)
                many += "<trkpt lat=\"47." + std::to_string(k) + "\" lon=\"8.5\"><ele>" + std::to_string(k) + "</ele></trkpt>";
            many += "</trkseg></trk>";
        }
    }
    const std::string head10 = "<?xml version=\"1.0\"?>\n<gpx version=\"1.0\" creator=\"old\" "
                               "xmlns=\"http://www.topografix.com/GPX/1/0\" " + cvn + "><name>N</name><url>u</url>\n";
    const struct {
        const char* name;
        std::string text;
    } sources[] = {
        {"many.gpx", many + "\n<extensions><cvn:extensions><cvn:visibility>0</cvn:visibility></cvn:extensions>"
                            "</extensions>\n</gpx>"},
        {"old.gpx", head10 + Wpt("w", "<course>1</course><urlname>n</urlname>") + track +
                        "<rte><rtept lat=\"1\" lon=\"2\"><speed>1</speed></rtept></rte><cvn:x/></gpx>"},
        {"wide.gpx", Utf16(std::regex_replace(kHead, std::regex("UTF-8"), "UTF-16") + Wpt("w") + track + "</gpx>")},
    };
    ASSERT_GT(sources[0].text.size(), 4 * kXmlPieceBytes);
    struct Result {
        std::vector<std::string> files[4];
        std::vector<XmlParsedTrack> parsed;
    };
    const auto split = [this](const char* name, const std::string& text, size_t whole) {
        XmlFileReader::SetWholeFileBytesForTest(whole);
        ClearFolders();
        Result r;
        const bool ok = Split(name, text, 0x183, &r.parsed);
        XmlFileReader::SetWholeFileBytesForTest(kXmlWholeFileBytes);
        EXPECT_TRUE(ok);
        for (int kind = 0; kind < 4; ++kind)
            for (size_t i = 0; i < lists[kind].size(); ++i)
                r.files[kind].push_back(Made(kind, i));
        return r;
    };
    for (const auto& source : sources) {
        SCOPED_TRACE(source.name);
        const Result whole = split(source.name, source.text, kXmlWholeFileBytes);
        const Result pieces = split(source.name, source.text, 0);
        for (int kind = 0; kind < 4; ++kind)
            EXPECT_TRUE(whole.files[kind] == pieces.files[kind]) << kind;  // long texts: not printed
        EXPECT_FALSE(whole.files[2].empty());
        ASSERT_EQ(whole.parsed.size(), pieces.parsed.size());
        for (size_t t = 0; t < whole.parsed.size(); ++t) {
            const XmlParsedTrack& a = whole.parsed[t];
            const XmlParsedTrack& b = pieces.parsed[t];
            EXPECT_EQ(a.read, b.read);
            EXPECT_EQ(a.firstSegment, b.firstSegment);
            EXPECT_EQ(a.header.trkEndOffset, b.header.trkEndOffset);
            EXPECT_EQ(a.header.flags, b.header.flags);
            EXPECT_EQ(std::u16string(a.header.name), std::u16string(b.header.name));
            ASSERT_EQ(a.points.size(), b.points.size());
            for (size_t i = 0; i < a.points.size(); ++i) {
                EXPECT_EQ(a.points[i].lat, b.points[i].lat);
                EXPECT_EQ(a.points[i].lon, b.points[i].lon);
                EXPECT_EQ(a.points[i].time, b.points[i].time);
                EXPECT_EQ(a.points[i].flags, b.points[i].flags);
            }
        }
    }
}

// Inside a track read while copied the parser's events go to the split's own handlers: the
// token bound still holds as read whole and in pieces alike, with the error at the last event
// before the overlong token, whichever event follows it: a text lying in the input, a line end
// or a reference (texts the parser hands from elsewhere), a start or an end.
TEST_F(GpxSplitTest, TokenBoundHoldsInATrackReadWhileCopied)
{
    const std::string open = kHead + "<trk><name>T</name><trkseg><trkpt lat=\"1\" lon=\"2\"><ele>3</ele>";
    const std::string close = "</trkpt><trkpt lat=\"4\" lon=\"5\"/></trkseg></trk>\n</gpx>";
    const auto pi = [](size_t n) { return "<?x " + std::string(n, 'p') + "?>"; };
    const size_t within = kXmlMaxTextBytes - 1000;
    const size_t past = kXmlMaxTextBytes + 3 * kXmlPieceBytes;
    const int64_t eleEnd = static_cast<int64_t>(open.size()) - 6;  // the last event before what each case puts in
    const std::string blanks(2000000, ' ');
    // A long text gives the pieces an event a piece: the bound counts from its last piece start.
    const int64_t blanksLastPiece =
        (static_cast<int64_t>(open.size() + blanks.size()) - 1) / kXmlPieceBytes * kXmlPieceBytes;
    const struct {
        const char* label;
        std::string inner;
        int64_t details;  // of the failure, -1 none
    } cases[] = {
        {"text", pi(within) + "x", -1},
        {"start", pi(within) + "<time>2024-05-01T10:00:00Z</time>", -1},
        {"text", pi(past) + "x", eleEnd},
        {"line end", pi(past) + "\r\n", eleEnd},
        {"reference", pi(past) + "&#65;&amp;", eleEnd},
        {"start", pi(past) + "<time>2024-05-01T10:00:00Z</time>", eleEnd},
        {"end", pi(past), eleEnd},
        {"after a long text", blanks + pi(within), -1},
        {"after a long text", blanks + pi(past) + "x", blanksLastPiece},
        {"after a long text", blanks + pi(past) + "\n", blanksLastPiece},
    };
    ASSERT_EQ(open.substr(static_cast<size_t>(eleEnd), 6), "</ele>");
    for (const auto& c : cases) {
        const std::string text = open + c.inner + close;
        SCOPED_TRACE(std::string(c.label) + " " + std::to_string(text.size()));
        ASSERT_LT(text.size(), kXmlWholeFileBytes);
        std::vector<XmlParsedTrack> parsed[2];
        std::string made[2];
        for (int way = 0; way < 2; ++way) {
            XmlFileReader::SetWholeFileBytesForTest(way == 0 ? kXmlWholeFileBytes : 0);
            ClearFolders();
            Engine().SetError(0, 0);
            const bool ok = Split("t.gpx", text, 0x183, &parsed[way]);
            XmlFileReader::SetWholeFileBytesForTest(kXmlWholeFileBytes);
            EXPECT_EQ(ok, c.details < 0) << way;
            if (c.details >= 0) {
                EXPECT_EQ(Engine().LastError(), UGDS_ERR_XML) << way;
                EXPECT_EQ(Engine().LastErrorDetails(), c.details) << way;
                EXPECT_EQ(FilesLeft(), 0u) << way;
                EXPECT_TRUE(parsed[way].empty()) << way;
            } else {
                ASSERT_EQ(lists[2].size(), 1u) << way;
                made[way] = Made(2);
                ASSERT_EQ(parsed[way].size(), 1u) << way;
                EXPECT_EQ(parsed[way][0].read, 1) << way;
            }
        }
        if (c.details >= 0)
            continue;
        EXPECT_TRUE(made[0] == made[1]);  // long texts: not printed
        const XmlParsedTrack& a = parsed[0][0];
        const XmlParsedTrack& b = parsed[1][0];
        EXPECT_EQ(a.firstSegment, b.firstSegment);
        EXPECT_EQ(a.header.trkEndOffset, b.header.trkEndOffset);
        ASSERT_EQ(a.points.size(), 2u);
        ASSERT_EQ(b.points.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(a.points[i].lat, b.points[i].lat);
            EXPECT_EQ(a.points[i].time, b.points[i].time);
        }
    }
}

// A point's time reads the same in every written form, while the track is copied and from its
// file: what the general time reader gives for the text, 0 for none it refuses.
TEST_F(GpxSplitTest, PointTimesReadAsTheTimeReaderGivesThem)
{
    const std::u16string times[] = {
        u"2024-05-01T10:20:30Z",  u"2024-05-01t10:20:30Z",     u"2024-05-01T10:20:30z",
        u"2024-05-01T10:20:30.5Z", u"2024-05-01T10:20:30+02:00", u"2024-05-01T10:20:30",
        u"2024-13-01T10:20:30Z",  u"2024-00-01T10:20:30Z",     u"2024-05-00T10:20:30Z",
        u"2024-05-32T10:20:30Z",  u"2024-02-30T10:20:30Z",     u"2024-05-01T29:61:99Z",
        u"2024-05-01T10:20:30Zx", u" 2024-05-01T10:20:30Z",    u"2024-5-01T10:20:30Z",
        u"2024-05-01T10:20:3Z",   u"1979-12-31T23:59:59Z",     u"1980-01-06T00:00:01Z",
        u"2106-02-07T06:28:15Z",  u"2200-01-01T00:00:00Z",     u"2024-05-01T10:20",
        u"2024",                  u"",                         u"2024-05-01T10:20:30-0x:00",
        // Characters beyond ASCII: fewer units than bytes around the common form's 20, digits
        // and blanks of other scripts, one beyond the 16 bits, and character references.
        u"\u00E9024-05-01T10:20:30",     u"2024-05-01T10:20:\u00E9Z",        u"\uFF12024-05-01T10:20:30Z",
        u"2024-05-01T10:20:3\u0660Z",    u"\u00A02024-05-01T10:20:30Z",      u"2024-05-01T10:20:30Z\u00A0",
        u"2024-05-01\u2003T10:20:30Z",   u"2024-05-01T10:20:30Z\u00E9",      u"2024-05-01T10:20:30\U0001D7D8Z",
        u"2024-05-01T10:20:30&#x5A;",    u"&#50;024-05-01T10:20:30Z",
    };
    // The text as the reader sees it: a character reference stands for its character.
    const auto resolved = [](std::u16string t) {
        for (const auto& [reference, character] : {std::pair{u"&#x5A;", u"Z"}, std::pair{u"&#50;", u"2"}})
            if (const size_t at = t.find(reference); at != std::u16string::npos)
                t.replace(at, std::u16string_view(reference).size(), character);
        return t;
    };
    // The common form's bytes are checked eight at a time: each of its places holding a
    // character next to the digits' range, a character of the form, another digit or one of
    // two bytes, and the form's last digits at their highest.
    std::vector<std::u16string> all(std::begin(times), std::end(times));
    const std::u16string common = u"2024-05-01T10:20:30Z";
    for (size_t at = 0; at < common.size(); ++at)
        for (const char16_t unit : {u'/', u':', u'0', u'9', u'-', u'T', u'Z', u'x', u' ', u'\u00E9'}) {
            std::u16string t = common;
            t[at] = unit;
            all.push_back(t);
        }
    all.push_back(u"2099-12-31T23:59:59Z");
    all.push_back(u"1999-09-09T09:09:09Z");
    std::string body = "<trk><name>t</name><trkseg>";
    for (const std::u16string& t : all)
        body += "<trkpt lat=\"1\" lon=\"2\"><time>" + Utf8(t) + "</time></trkpt>";
    body += "</trkseg></trk>";
    std::vector<XmlParsedTrack> parsed;
    ASSERT_TRUE(Split("times.gpx", kHead + body + "</gpx>", 0x183, &parsed));
    ASSERT_EQ(parsed.size(), 1u);
    std::vector<TrackPoint> points;
    TrackHeader header;
    auto reader = XML_CreateReader(&Engine(), kXmlReaderGpx);
    ASSERT_EQ(reader->ReadTrackFile(parsed[0].path.c_str(), &points, &header, nullptr, nullptr), 1);
    ASSERT_EQ(points.size(), all.size());
    ASSERT_EQ(parsed[0].points.size(), all.size());
    for (size_t i = 0; i < points.size(); ++i) {
        const std::string text = Utf8(all[i]);
        const uint32_t expected = cvnParseTimeToGpsSeconds(resolved(all[i]).c_str(), false);
        EXPECT_EQ(points[i].time, expected) << text;
        EXPECT_EQ(parsed[0].points[i].time, expected) << text;
    }
    EXPECT_NE(points[0].time, 0u);
    EXPECT_EQ(points[0].time, points[1].time);
    EXPECT_EQ(points[3].time, points[0].time);  // the fraction is cut
    EXPECT_EQ(points[5].time, 0u);              // no zone
    EXPECT_EQ(points[std::size(times) - 2].time, points[0].time);
    EXPECT_EQ(points[std::size(times) - 1].time, points[0].time);
}

// A point's coordinates and elevation read the same while the track is copied and from its
// file, whatever their texts hold: blanks, digits and signs of other scripts are refused (a
// point without its position refuses the track both ways), a text in several pieces
// (references, CDATA, a comment or an element inside) reads as one, and a text's bound counts
// UTF-16 units, not the bytes of the input.
TEST_F(GpxSplitTest, PointNumbersReadWhileCopiedAsFromTheirFiles)
{
    const size_t bound = kXmlMaxTextBytes / 2;  // units of a text
    const auto repeated = [](std::u16string_view character, size_t count) {
        std::u16string text;
        for (size_t i = 0; i < count; ++i)
            text += character;
        return text;
    };
    const struct {
        std::u16string lat, ele;
        bool read;      // the track, both ways
        double metres;  // the elevation read
    } cases[] = {
        // Two bytes a unit, and four bytes two units.
        {u"47.25", u"1" + repeated(u"\u00E9", bound - 1), true, 1.0},
        {u"47.25", u"1" + repeated(u"\u00E9", bound), false, 0.0},
        {u"47.25", u"2" + repeated(u"\U0001D7D9", (bound - 1) / 2), true, 2.0},
        {u"47.25", u"2" + repeated(u"\U0001D7D9", bound / 2 + 1), false, 0.0},
        {u"47.25", u"412.5", true, 412.5},
        {u" 47.25\n", u" 412.5 m", true, 412.5},
        {u"47.25", u"412.5\u00A0", true, 412.5},
        {u"47.25", u"\u00A0412.5", true, 0.0},
        {u"47.25", u"\uFF14\uFF11\uFF12", true, 0.0},
        {u"47.25", u"\u2212412", true, 0.0},
        {u"47.25", u"4\u066B5", true, 4.0},
        {u"47.25", u"\U0001D7D912", true, 0.0},
        {u"47.25", u"&#x34;1&#50;.5", true, 412.5},
        {u"47.25", u"<![CDATA[41]]>2.5", true, 412.5},
        {u"47.25", u"41<!-- c -->2.5", true, 412.5},
        {u"47.25", u"41<x/>2.5", true, 412.5},
        {u"4&#x37;.25", u"1", true, 1.0},
        {u"\u00A047.25", u"1", false, 0.0},
        {u"47.25\u2003", u"1", false, 0.0},
        {u"\u0664\u0667.25", u"1", false, 0.0},
        {u"47\uFF0E25", u"1", false, 0.0},
    };
    for (const auto& c : cases) {
        const std::string lat = Utf8(c.lat), ele = Utf8(c.ele);
        SCOPED_TRACE(lat + " / " + ele);
        ClearFolders();
        const std::string text = kHead + "<trk><name>n</name><trkseg><trkpt lat=\"" + lat + "\" lon=\"8.5\"><ele>" +
                                 ele + "</ele></trkpt><trkpt lat=\"1\" lon=\"2\"/></trkseg></trk></gpx>";
        std::vector<XmlParsedTrack> parsed;
        ASSERT_TRUE(Split("numbers.gpx", text, 0x183, &parsed));
        ASSERT_EQ(lists[2].size(), 1u);
        std::vector<TrackPoint> points;
        TrackHeader header;
        auto reader = XML_CreateReader(&Engine(), kXmlReaderGpx);
        const std::string made = lists[2][0].substr(lists[2][0].find_last_of('/') + 1);
        const std::u16string path = u"\\SD\\TRK\\" + std::u16string(made.begin(), made.end());
        const int read = reader->ReadTrackFile(path.c_str(), &points, &header, nullptr, nullptr);
        if (!c.read) {
            EXPECT_TRUE(parsed.empty());
            EXPECT_NE(read, 1);
            continue;
        }
        ASSERT_EQ(read, 1);
        ASSERT_EQ(parsed.size(), 1u);
        ASSERT_EQ(parsed[0].points.size(), 2u);
        ASSERT_EQ(points.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(parsed[0].points[i].lat, points[i].lat) << i;
            EXPECT_EQ(parsed[0].points[i].lon, points[i].lon) << i;
            EXPECT_EQ(parsed[0].points[i].flags, points[i].flags) << i;
        }
        EXPECT_EQ(points[0].flags >> 8, static_cast<int32_t>(static_cast<float>(c.metres) * 256.0f));
        UgdsStorePoint_t store;
        EXPECT_EQ(points[0].lat, UgdsApi::LatToStoreUnits(store, 47.25));
    }
}

// Inside a track the split takes the starts, texts and ends of points, elevations and times,
// and of whatever else the track holds, from the parser's own bytes; every other element of it
// goes the general way. Whatever the track's elements and their nesting, the track read while
// copied is what its file gives when read again (which goes the general way throughout).
TEST_F(GpxSplitTest, TrackElementsReadWhileCopiedAsFromTheirFiles)
{
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"me\" "
                             "xmlns=\"http://www.topografix.com/GPX/1/1\" xmlns:cvn=\"urn:cvn\" xmlns:x=\"urn:x\">\n";
    const std::string t1 = "2024-05-01T10:00:00Z", t2 = "2024-05-01T11:30:00Z";
    std::string deep;  // nested within the stacks' bound
    for (int i = 0; i < 40; ++i)
        deep += "<x:d>";
    deep += "<ele>9</ele><time>" + t2 + "</time>";
    for (int i = 0; i < 40; ++i)
        deep += "</x:d>";
    const struct {
        const char* name;
        std::string track;  // the <trk> element
        size_t points;      // read both ways
    } cases[] = {
        {"blanks.gpx",
         "<trk>\n  <name>n</name>\n  <trkseg>\n    <trkpt lat=\"47.1\" lon=\"8.1\">\n      <ele>412.5</ele>\n      "
         "<time>" + t1 + "</time>\n    </trkpt>\n    <trkpt lat=\"47.2\" lon=\"8.2\">\n    </trkpt>\n  </trkseg>\n"
         "  <trkseg>\n\t<trkpt lat=\"47.3\" lon=\"8.3\"/>\n  </trkseg>\n</trk>",
         3},
        // Texts kept after the points: the name, the colour and the flags of the extensions.
        {"after.gpx",
         "<trk><trkseg><trkpt lat=\"1\" lon=\"2\"><ele>5</ele></trkpt></trkseg><name>late</name>"
         "<extensions><cvn:extensions><cvn:color>ff00</cvn:color><cvn:favorite>true</cvn:favorite>"
         "</cvn:extensions></extensions><type>t</type></trk>",
         1},
        // Elevations and times not directly in a point are not the point's.
        {"nested.gpx",
         "<trk><name>n</name><trkseg><trkpt lat=\"1\" lon=\"2\"><ele>5</ele><extensions><x:e><ele>7</ele><time>" + t2 +
             "</time><x:f>text</x:f></x:e></extensions><time>" + t1 + "</time></trkpt>"
             "<trkpt lat=\"1.5\" lon=\"2\"><x:a><trkpt lat=\"9\" lon=\"9\"><ele>8</ele></trkpt></x:a></trkpt>"
             "</trkseg><x:ele>3</x:ele><ele>4</ele></trk>",
         2},
        // Repeated, empty, attributed and commented elements; texts in elements that keep none.
        {"odd.gpx",
         "<trk><name>n</name><trkseg>text<trkpt lat=\"1\" lon=\"2\">more<ele a=\"b\">5</ele><ele>6</ele><ele/>"
         "<time>" + t1 + "</time><time></time><!-- c --><time>" + t2 + "</time><name>p</name><desc>d</desc>"
         "<sym>s</sym><type>t</type></trkpt><trkpt lat=\"3\" lon=\"4\"><ele><![CDATA[1]]>2</ele>"
         "<time>2024-05-01T<!-- c -->12:00:00Z</time></trkpt></trkseg></trk>",
         2},
        {"deep.gpx", "<trk><name>n</name><trkseg><trkpt lat=\"1\" lon=\"2\">" + deep + "<ele>1</ele></trkpt>"
                         "<trkpt lat=\"2\" lon=\"2\"/></trkseg></trk>",
         2},
        // Segments with and without points, on route or not; a prefixed point is no point.
        {"segments.gpx",
         "<trk><name>n</name><trkseg/><trkseg><extensions><cvn:extensions><cvn:onroute>1</cvn:onroute>"
         "</cvn:extensions></extensions><trkpt lat=\"1\" lon=\"2\"/><trkpt lat=\"1\" lon=\"3\"/></trkseg><trkseg>"
         "<x:trkpt lat=\"5\" lon=\"5\"/></trkseg><trkseg><trkpt lat=\"2\" lon=\"3\"><ele>1</ele></trkpt></trkseg></trk>",
         3},
    };
    for (const auto& c : cases) {
        for (const bool wide : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (wide ? " UTF-16" : ""));
            ClearFolders();
            const std::string text = head + "<wpt lat=\"1\" lon=\"1\"/>\n" + c.track + "\n</gpx>";
            std::vector<XmlParsedTrack> parsed;
            ASSERT_TRUE(Split(c.name, wide ? Utf16(std::regex_replace(text, std::regex("UTF-8"), "UTF-16")) : text,
                              0x183, &parsed));
            ASSERT_EQ(lists[2].size(), 1u);
            ASSERT_EQ(parsed.size(), 1u);
            const XmlParsedTrack& track = parsed[0];
            std::vector<TrackPoint> points;
            TrackHeader header;
            header.flags = TrackHeaderFlags::kShown;
            uint32_t append = 0, firstSegment = 0;
            auto reader = XML_CreateReader(&Engine(), kXmlReaderGpx);
            ASSERT_EQ(reader->ReadTrackFile(track.path.c_str(), &points, &header, &append, &firstSegment), 1);
            EXPECT_EQ(track.read, 1);
            EXPECT_EQ(track.firstSegment, firstSegment);
            ASSERT_EQ(points.size(), c.points);
            ExpectTrackAsItsFileReads(track, points, header);
        }
    }
}

TEST_F(GpxSplitTest, AFailedSplitLeavesNoFile)
{
    const std::string cases[] = {
        kHead + Wpt("a") + "<trk><trkseg/></trk><rte/>" + Wpt("b") + "<wpt lat=\"1\"><name>x</wpt></gpx>",
        kHead + Wpt("a") + "<rte/></gpx>junk",
    };
    for (const std::string& text : cases) {
        EXPECT_FALSE(Split("bad.gpx", text)) << text.substr(0, 200);
        EXPECT_EQ(Engine().LastError(), UGDS_ERR_XML);
        EXPECT_EQ(Counts(), (std::vector<size_t>{0, 0, 0, 0}));
        EXPECT_EQ(FilesLeft(), 0u);
    }
    // A full medium, whichever kind of file meets it: the low-storage callback, then nothing left.
    int calls = 0;
    params_.storageFull = [](void* user) { ++*static_cast<int*>(user); };
    params_.user = &calls;
    api_.DeInit();
    ASSERT_TRUE(Open());
    UgdsTesting::FileRecorder recorder(".gpx");
    recorder.FailAllWrites(112);
    const std::string full[] = {
        kHead + Wpt("a") + std::string(70000, ' ') + Wpt("b") + "</gpx>",
        kHead + "<trk><trkseg><trkpt lat=\"1\" lon=\"2\"/></trkseg></trk></gpx>",
        kHead + "<rte><rtept lat=\"1\" lon=\"2\"/></rte></gpx>",
    };
    for (const std::string& text : full) {
        calls = 0;
        EXPECT_FALSE(Split("full.gpx", text)) << text.substr(kHead.size(), 40);
        EXPECT_EQ(calls, 1) << text.substr(kHead.size(), 40) << " " << Engine().LastError();
        EXPECT_EQ(FilesLeft(), 0u);
    }
}

// A track file is synced on a worker while the rest of the document is read; its commit waits
// for that sync, and a failed one fails the import as a failed sync at the commit does.
TEST_F(GpxSplitTest, TrackFileSyncsWhileReadAreWaitedForByTheCommit)
{
    using Kind = cvnHost::FileOperation::Kind;
    const std::string track = "<trk><trkseg><trkpt lat=\"1\" lon=\"2\"/></trkseg></trk>";
    const std::string text = kHead + Wpt("w") + track + track + "\n</gpx>";
    struct Case {
        const char* what;
        int slowTrack;  // whose first sync waits until its file's tail is written (0 none)
        int failTrack;  // whose first sync fails (0 none)
    };
    const Case cases[] = {
        {"slow", 1, 0},
        {"slow, then failing", 1, 1},
        {"failing", 0, 2},
    };
    int lowStorage = 0;
    params_.storageFull = [](void* user) { ++*static_cast<int*>(user); };
    params_.user = &lowStorage;
    api_.DeInit();
    ASSERT_TRUE(Open());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        struct Seen {
            std::string path;
            Kind kind;
            bool onWorker;
            uint64_t offset;
        };
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<Seen> seen;
        std::vector<std::string> trackPaths;  // in the order the track files were first written
        bool neverReleased = false;
        const std::thread::id main = std::this_thread::get_id();
        cvnHost::SetFileHook([&](const cvnHost::FileOperation& op) -> std::optional<cvnHost::FileFault> {
            if (op.hostPath.find("SD/TRK/.") == std::string::npos)
                return std::nullopt;
            std::unique_lock lock(mutex);
            const bool onWorker = std::this_thread::get_id() != main;
            if (std::find(trackPaths.begin(), trackPaths.end(), op.hostPath) == trackPaths.end())
                trackPaths.push_back(op.hostPath);
            const int number = static_cast<int>(std::find(trackPaths.begin(), trackPaths.end(), op.hostPath) -
                                                trackPaths.begin()) + 1;
            const auto count = [&](Kind kind) {
                return std::count_if(seen.begin(), seen.end(),
                                     [&](const Seen& e) { return e.kind == kind && e.path == op.hostPath; });
            };
            if (number == c.slowTrack && op.kind == Kind::Write && count(Kind::Write) > 0) {
                // The slow track's tail (its body went out in one write): a small document is
                // read to its end before the worker has begun, so the tail waits for that.
                neverReleased = neverReleased || !changed.wait_for(lock, std::chrono::seconds(20),
                                                                   [&] { return count(Kind::Sync) > 0; });
            }
            seen.push_back({op.hostPath, op.kind, onWorker, op.offset});
            changed.notify_all();
            const auto syncs = count(Kind::Sync);
            if (op.kind != Kind::Sync || syncs != 1)
                return std::nullopt;
            if (number == c.slowTrack) {
                // The tail is written only once the document has been read to its end: the
                // parse goes on meanwhile. Bounded, so that a sync on the reading thread
                // shows as a failure and not as a hang.
                const size_t at = seen.size();
                const bool tail = changed.wait_for(lock, std::chrono::seconds(20), [&] {
                    for (size_t i = at; i < seen.size(); ++i)
                        if (seen[i].path == op.hostPath && seen[i].kind == Kind::Write)
                            return true;
                    return false;
                });
                neverReleased = neverReleased || !tail;
            }
            if (number == c.failTrack)
                return cvnHost::FileFault{0, 5};
            return std::nullopt;
        });
        const bool ok = Split("sync.gpx", text);
        cvnHost::SetFileHook({});
        EXPECT_FALSE(neverReleased);
        ASSERT_EQ(trackPaths.size(), 2u);
        for (size_t t = 0; t < trackPaths.size(); ++t) {
            SCOPED_TRACE(t + 1);
            std::vector<Seen> syncs;
            size_t firstSync = seen.size(), lastWrite = 0;
            for (size_t i = 0; i < seen.size(); ++i) {
                if (seen[i].path != trackPaths[t])
                    continue;
                if (seen[i].kind == Kind::Sync) {
                    syncs.push_back(seen[i]);
                    firstSync = std::min(firstSync, i);
                } else if (seen[i].kind == Kind::Write) {
                    lastWrite = i;
                }
            }
            ASSERT_FALSE(syncs.empty());
            EXPECT_TRUE(syncs[0].onWorker);
            // The tail went out after the slow sync had begun.
            if (static_cast<int>(t + 1) == c.slowTrack) {
                EXPECT_GT(lastWrite, firstSync);
            }
            if (c.failTrack != 0 && static_cast<int>(t + 1) >= c.failTrack) {
                // A file whose sync failed is not synced again, nor is a later one committed.
                EXPECT_EQ(syncs.size(), 1u);
            } else {
                ASSERT_EQ(syncs.size(), 2u);
                EXPECT_FALSE(syncs[1].onWorker);
            }
        }
        if (c.failTrack) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(Engine().LastError(), UGDS_ERR_XML);
            EXPECT_EQ(FilesLeft(), 0u);
            EXPECT_EQ(lowStorage, 0);
        } else {
            ASSERT_TRUE(ok);
            ASSERT_EQ(Counts(), (std::vector<size_t>{1, 0, 2, 0}));
            EXPECT_EQ(Made(2, 0), kHead + "<trk><name>sync 01</name><trkseg><trkpt lat=\"1\" lon=\"2\"/></trkseg></trk>\n</gpx>");
            EXPECT_EQ(Made(2, 1), kHead + "<trk><name>sync 02</name><trkseg><trkpt lat=\"1\" lon=\"2\"/></trkseg></trk>\n</gpx>");
            ClearFolders();
        }
    }
}

}  // namespace
