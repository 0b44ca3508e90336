#include "UgdsKmlShapes.h"

#include "UGDS.h"
#include "UgdsCategories.h"
#include "UgdsCellGrid.h"
#include "UgdsMapPointTexts.h"
#include "UgdsStoreWide.h"
#include "UgdsPathText.h"
#include "UgdsTestStore.h"
#include "UgdsTrackStats.h"
#include "XmlTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <locale>
#include <set>
#include <sstream>
#include <map>
#include <string>
#include <vector>

using UgdsManager::UgdsID_t;

namespace {

struct Lookup {
    uint32_t kind;
    std::u16string text;
    bool operator==(const Lookup&) const = default;
};
std::vector<Lookup> lookups;

uint16_t RecordLookup(void*, uint32_t kind, const char16_t* text, uint16_t* symbol)
{
    lookups.push_back({kind, text});
    *symbol = static_cast<uint16_t>(100 + lookups.size());
    return *symbol;
}

std::string Points(int n, double lat = 47)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += "<Placemark><name>p" + std::to_string(i) + "</name><Point><coordinates>8." + std::to_string(i) + "," +
               std::to_string(lat) + "</coordinates></Point></Placemark>";
    return out;
}

class KmlDataFileTest : public UgdsTesting::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        params_.mountedStorages = 1;
        params_.symbolLookup = RecordLookup;
        ASSERT_TRUE(Open());
        lookups.clear();
    }
    int Swallow(const std::string& host, const std::string& text, bool kmz = false)
    {
        if (kmz) {
            std::filesystem::create_directories(std::filesystem::path(Host(host)).parent_path());
            XmlTesting::ZipWriter zip(Host(host));
            EXPECT_TRUE(zip.Ok());
            EXPECT_TRUE(zip.Add("doc.kml", text, 8));
            EXPECT_TRUE(zip.Add("files/hut.png", "png", 0));
        } else {
            WriteHost(host, text);
        }
        std::u16string path = u"\\";
        for (char c : host)
            path += c == '/' ? u'\\' : char16_t(c);
        path_ = path;
        return PTHI_SwallowCustomPoiFile(Engine(), path.c_str(), 0);
    }
    std::vector<UgdsCellPoint> CustomPois()
    {
        std::vector<UgdsCellPoint> out;
        uint32_t counter = 0, chain = 0, size = 0;
        UGDS::KindTableOf(UGDS_Object_e::CustomPoi, counter, chain, size);
        for (uint32_t n = 1; n <= Engine().AddU32(counter); ++n) {
            UgdsCellPoint p;
            if (CP_GetShortInfo(Engine(), UgdsIds::Make(UGDS_Object_e::CustomPoi, n), p) == 1)
                out.push_back(p);
        }
        return out;
    }
    uint32_t CategoryOf(UgdsID_t poi)
    {
        CSmart_IDT_Entry entry(Engine(), poi, true);
        return entry.Ok() ? entry.Word(4) : 0;
    }
    // "name<parent name" of a category.
    std::string CategoryPath(uint32_t category)
    {
        std::string out;
        while (category != 0) {
            const std::string text = CAT_GetText(Engine(), category);
            const size_t a = text.find("<name>") + 6, b = text.find("</name>");
            if (!out.empty())
                out += '<';
            out += text.substr(a, b - a);
            const size_t p = text.find("<parent_category_id>") + 20;
            category = static_cast<uint32_t>(std::stoul(text.substr(p)));
            if (category == kUgdsRootCategory)
                break;
        }
        return out;
    }
    std::vector<KmlShapeHeader> Shapes(UGDS_Object_e kind)
    {
        std::vector<KmlShapeHeader> out;
        uint32_t counter = 0, chain = 0, size = 0;
        UGDS::KindTableOf(kind, counter, chain, size);
        for (uint32_t n = 1; n <= Engine().AddU32(counter); ++n) {
            KmlShapeHeader h;
            uint8_t entry[32];
            if (KMAPI_ReadBinHeader(Engine(), reinterpret_cast<uint8_t*>(&h), entry, UgdsIds::Make(kind, n)) == 1)
                out.push_back(h);
        }
        return out;
    }
    std::u16string path_;
};

constexpr char kHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><kml xmlns=\"http://www.opengis.net/kml/2.2\">";

}  // namespace

TEST_F(KmlDataFileTest, PointsInBatchesWithTheFilesCategoryAndItsLeaf)
{
    const int result = Swallow("SD/POI/trails.kml", std::string(kHead) + "<Document>" + Points(250) + "</Document></kml>");
    EXPECT_EQ(result, 252) << "250 points, the file's category and its leaf";
    const std::vector<UgdsCellPoint> pois = CustomPois();
    ASSERT_EQ(pois.size(), 250u);
    EXPECT_EQ(std::u16string(pois[249].name), u"p249");
    EXPECT_EQ(CategoryPath(CategoryOf(pois[0].id)), "trails<trails.kml");
    EXPECT_EQ(CategoryPath(CategoryOf(pois[249].id)), "trails<trails.kml");
    EXPECT_TRUE(lookups.empty()) << "no style, no symbol lookup";
}

// Style maps follow their normal pair only; a later Style of the same id replaces the first.
TEST_F(KmlDataFileTest, StylesAndStyleMapsGiveTheSymbols)
{
    const std::string kml = std::string(kHead) + "<Document>"
        "<Style id=\"a\"><IconStyle><Icon><href>old.png</href></Icon></IconStyle></Style>"
        "<Style id=\"a\"><IconStyle><Icon><href>a.png</href></Icon></IconStyle></Style>"
        "<Style id=\"b\"><IconStyle><Icon><href>b.png</href></Icon></IconStyle>"
        "<LineStyle><color>ff0000ff</color><width>3</width></LineStyle>"
        "<PolyStyle><color>7f00ff00</color><fill>1</fill></PolyStyle></Style>"
        "<StyleMap id=\"m\"><Pair><key>normal</key><styleUrl>#a</styleUrl></Pair>"
        "<Pair><key>highlight</key><styleUrl>#b</styleUrl></Pair></StyleMap>"
        "<StyleMap id=\"h\"><Pair><key>highlight</key><styleUrl>#b</styleUrl></Pair></StyleMap>"
        "<Placemark><name>m</name><styleUrl>#m</styleUrl><Point><coordinates>8,47</coordinates></Point></Placemark>"
        "<Placemark><name>h</name><styleUrl>#h</styleUrl><Point><coordinates>8,47</coordinates></Point></Placemark>"
        "<Placemark><name>l</name><styleUrl>#b</styleUrl><LineString><coordinates>8,47 8.1,47.1</coordinates>"
        "</LineString></Placemark>"
        "<Placemark><name>g</name><styleUrl>#b</styleUrl><Polygon><outerBoundaryIs><LinearRing><coordinates>"
        "8,47 8.1,47 8.1,47.1 8,47</coordinates></LinearRing></outerBoundaryIs></Polygon></Placemark>"
        "</Document></kml>";
    ASSERT_GT(Swallow("SD/POI/styles.kml", kml), 0);
    const std::vector<Lookup> expected{{16, u"KMO|PT|/SD/POI/a.png"},
                                       {4096, u"KMO|PL|ff0000ff|3"},
                                       {8192, u"KMO|PG|ff0000ff|3|1|7f00ff00"}};
    EXPECT_EQ(lookups, expected);
    const std::vector<UgdsCellPoint> pois = CustomPois();
    ASSERT_EQ(pois.size(), 2u);
    EXPECT_EQ(pois[0].symbol, 101);
    EXPECT_EQ(pois[1].symbol, 0) << "a style map with only a highlight pair gives no style";
    ASSERT_EQ(Shapes(UGDS_Object_e::Polyline).size(), 1u);
    EXPECT_EQ(Shapes(UGDS_Object_e::Polyline)[0].symbol, 102);
    ASSERT_EQ(Shapes(UGDS_Object_e::Polygon).size(), 1u);
    EXPECT_EQ(Shapes(UGDS_Object_e::Polygon)[0].symbol, 103);
}

// An icon names a member of the archive or a file in the KML file's folder, nothing else.
TEST_F(KmlDataFileTest, IconReferencesStayInTheArchiveOrTheFilesFolder)
{
    struct Case {
        const char* file;
        bool kmz;
        const char* href;
        const char16_t* expected;  // null: no icon, no lookup
    } cases[] = {
        {"SD/POI/a.kmz", true, "files/hut.png", u"KMO|PT|files/hut.png"},
        {"SD/POI/b.kmz", true, "files\\hut.png", u"KMO|PT|files/hut.png"},
        {"SD/POI/c.kml", false, "http://example.com/icons/hut.png", u"KMO|PT|/SD/POI/CommonIcons/hut.png"},
        {"SD/d.kml", false, "hut.png", u"KMO|PT|/SD/hut.png"},
        {"SD/POI/e.kml", false, "../../x.png", nullptr},
        {"SD/POI/f.kml", false, "/etc/x", nullptr},
        {"SD/POI/g.kml", false, "C:\\x", nullptr},
        {"SD/POI/h.kmz", true, "../x.png", nullptr},
        {"SD/POI/i.kmz", true, "\\\\server\\x.png", nullptr},
        {"SD/POI/j.kml", false, "http://example.com/..", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        lookups.clear();
        const std::string kml = std::string(kHead) + "<Document><Style id=\"s\"><IconStyle><Icon><href>" + c.href +
                                "</href></Icon></IconStyle></Style><Placemark><styleUrl>#s</styleUrl>"
                                "<Point><coordinates>8,47</coordinates></Point></Placemark></Document></kml>";
        ASSERT_GT(Swallow(c.file, kml, c.kmz), 0);
        if (c.expected) {
            EXPECT_EQ(lookups, (std::vector<Lookup>{{16, c.expected}}));
        } else {
            EXPECT_TRUE(lookups.empty()) << (lookups.empty() ? "" : cvnHost::ToUtf8(lookups[0].text));
        }
    }
}

TEST_F(KmlDataFileTest, PlacemarkEdgeCases)
{
    const std::string longName(130, 'n');
    const std::string kml = std::string(kHead) +
        "<Folder><name>Outside</name><Placemark><name>o</name><Point><coordinates>8,47</coordinates></Point>"
        "</Placemark></Folder>"
        "<Document><Folder><name>Huts</name>"
        "<Placemark><name>none</name><Point></Point></Placemark>"
        "<Placemark><name>" + longName + "</name><Point><coordinates>8,47</coordinates></Point></Placemark>"
        "<Placemark><name>two</name><MultiGeometry><LineString><coordinates>8,47 8.1,47</coordinates></LineString>"
        "<LineString><coordinates>9,47 9.1,47</coordinates></LineString></MultiGeometry></Placemark>"
        "</Folder></Document></kml>";
    ASSERT_GT(Swallow("SD/POI/edge.kml", kml), 0);
    const std::vector<UgdsCellPoint> pois = CustomPois();
    ASSERT_EQ(pois.size(), 3u);
    EXPECT_EQ(CategoryPath(CategoryOf(pois[0].id)), "edge<edge.kml") << "a folder outside a Document is no category";
    EXPECT_EQ(pois[1].lon, 0u);
    EXPECT_EQ(pois[1].lat, 0u);
    EXPECT_EQ(CategoryPath(CategoryOf(pois[1].id)), "Huts<Huts<edge.kml");
    EXPECT_EQ(std::u16string(pois[2].name), std::u16string(119, u'n'));
    const std::vector<KmlShapeHeader> lines = Shapes(UGDS_Object_e::Polyline);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(std::u16string(lines[0].name), u"two");
    EXPECT_EQ(std::u16string(lines[1].name), u"two");
    EXPECT_EQ(lines[0].textOffset, lines[1].textOffset);
    EXPECT_EQ(lines[0].textWord, lines[1].textWord);
    EXPECT_EQ(CategoryPath(lines[0].category), "Huts<Huts<edge.kml");
    // The text position leads to the placemark's start tag.
    const std::string text = ReadHost("SD/POI/edge.kml");
    EXPECT_EQ(text.compare(lines[0].textOffset, 10, "<Placemark"), 0);
}

// A folder's icon (its own style reference, else the style named after it) gives its category's
// symbol; a shape keeps its folder's draw order and the length of its placemark's text up to the
// geometry, from which its description is read.
TEST_F(KmlDataFileTest, FolderSymbolsDrawOrderAndShapeTexts)
{
    const std::string kml = std::string(kHead) + "<Document>"
        "<Style id=\"Huts\"><IconStyle><Icon><href>hut.png</href></Icon></IconStyle></Style>"
        "<Style id=\"lake\"><IconStyle><Icon><href>lake.png</href></Icon></IconStyle></Style>"
        "<Folder><name>Huts</name><drawOrder>300</drawOrder>"
        "<Placemark><name>l</name><description>Open in summer</description>"
        "<LineString><coordinates>8,47 8.1,47.1</coordinates></LineString></Placemark></Folder>"
        "<Folder><name>Lakes</name><styleUrl>#lake</styleUrl>"
        "<Placemark><name>g</name><Polygon><outerBoundaryIs><LinearRing><coordinates>"
        "8,47 8.1,47 8.1,47.1 8,47</coordinates></LinearRing></outerBoundaryIs></Polygon></Placemark></Folder>"
        "</Document></kml>";
    ASSERT_GT(Swallow("SD/POI/folders.kml", kml), 0);
    const std::vector<Lookup> folderLookups = [] {
        std::vector<Lookup> out;
        for (const Lookup& l : lookups)
            if (l.kind == 1024)
                out.push_back(l);
        return out;
    }();
    EXPECT_EQ(folderLookups, (std::vector<Lookup>{{1024, u"\\SD\\POI\\hut.png"}, {1024, u"\\SD\\POI\\lake.png"}}));
    const std::vector<KmlShapeHeader> lines = Shapes(UGDS_Object_e::Polyline);
    const std::vector<KmlShapeHeader> areas = Shapes(UGDS_Object_e::Polygon);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(lines[0].drawOrder, 300 & 0xFF);
    EXPECT_EQ(areas[0].drawOrder, 0) << "each folder keeps its own draw order";
    const std::string text = ReadHost("SD/POI/folders.kml");
    const size_t placemark = text.find("<Placemark><name>l"), geometry = text.find("<LineString>");
    EXPECT_EQ(lines[0].textOffset, placemark);
    EXPECT_EQ(lines[0].textWord & 0xFFFFF, geometry - placemark);
    const char* xml = KMAP_GetXml(Engine(), UgdsIds::Make(UGDS_Object_e::Polyline, 1), false);
    ASSERT_NE(xml, nullptr);
    EXPECT_NE(std::string(xml).find("<desc>Open in summer</desc>"), std::string::npos) << xml;
}

// Many programs write a KMZ's document into a folder: it is read like one at the root. An
// archive without any document is refused, not taken for a file without objects.
TEST_F(KmlDataFileTest, KmzDocumentsInFoldersAreReadAndArchivesWithoutOneRefused)
{
    std::filesystem::create_directories(Host("SD/POI"));
    {
        XmlTesting::ZipWriter zip(Host("SD/POI/folder.kmz"));
        ASSERT_TRUE(zip.Add("__MACOSX/files/._doc.kml", std::string("\x00\x05\x16\x07<<<", 7), 0));
        ASSERT_TRUE(zip.Add("files/hut.png", "png", 0));
        ASSERT_TRUE(zip.Add("files/doc.kml", std::string(kHead) + "<Document>" + Points(4) + "</Document></kml>", 8));
    }
    {
        XmlTesting::ZipWriter zip(Host("SD/POI/images.kmz"));
        ASSERT_TRUE(zip.Add("files/hut.png", "png", 0));
    }
    EXPECT_EQ(PTHI_SwallowCustomPoiFile(Engine(), u"\\SD\\POI\\folder.kmz", 0), 6) << "4 points and 2 categories";
    EXPECT_EQ(CustomPois().size(), 4u);
    Engine().SetError(0, 0);
    EXPECT_EQ(PTHI_SwallowCustomPoiFile(Engine(), u"\\SD\\POI\\images.kmz", 0), -1);
    EXPECT_EQ(Engine().LastError(), UGDS_ERR_WRONG_DATA);
    EXPECT_EQ(CustomPois().size(), 4u);
}

// A shape too long for its header block is refused; the file goes on.
TEST_F(KmlDataFileTest, AnOverlongLineIsRefusedAndTheRestRead)
{
    std::string coords;
    for (int i = 0; i < 70000; ++i)
        coords += std::to_string(8 + i * 1e-5) + ",47 ";
    const std::string kml = std::string(kHead) + "<Document><Placemark><name>long</name><LineString><coordinates>" +
                            coords + "</coordinates></LineString></Placemark>" + Points(3) + "</Document></kml>";
    ASSERT_GT(Swallow("SD/POI/long.kml", kml), 0);
    EXPECT_TRUE(Shapes(UGDS_Object_e::Polyline).empty());
    EXPECT_EQ(CustomPois().size(), 3u);
}

// The synchronisation reads the KML and KMZ files of the folder, leaves the rest alone and
// deletes nothing; a vanished file's objects go with it.
class KmlDataFileSyncTest : public KmlDataFileTest {
protected:
    void SetUp() override
    {
        UgdsTesting::StoreTest::SetUp();
        paths_ = UgdsTesting::BuildMutablePaths(UgdsTesting::StandardPathKeys(), false);
        params_.mutablePaths = paths_.c_str();
        params_.mountedStorages = 1;
        params_.symbolLookup = RecordLookup;
        WriteHost("HDD/USR/POI/huts.kml", std::string(kHead) + "<Document>" + Points(3) +
                                              "<Placemark><name>l</name><LineString><coordinates>8,47 8.1,47.1"
                                              "</coordinates></LineString></Placemark></Document></kml>");
        {
            XmlTesting::ZipWriter zip(Host("HDD/USR/POI/lakes.kmz"));
            ASSERT_TRUE(zip.Add("doc.kml", std::string(kHead) + "<Document>" + Points(2, 46) + "</Document></kml>", 8));
        }
        WriteHost("HDD/USR/POI/README", "Custom points of interest go here.\n");
        WriteHost("HDD/USR/POI/hut.png", std::string("\x89PNG\r\n\x1a\n", 8));
        ASSERT_TRUE(Open());
    }
    std::u16string paths_;
};

TEST_F(KmlDataFileSyncTest, OnlyTheKmlFilesBecomeObjectsAndNothingIsDeleted)
{
    EXPECT_EQ(CustomPois().size(), 5u);
    EXPECT_EQ(Shapes(UGDS_Object_e::Polyline).size(), 1u);
    for (const char* file : {"huts.kml", "lakes.kmz", "README", "hut.png"})
        EXPECT_TRUE(std::filesystem::exists(Host(std::string("HDD/USR/POI/") + file))) << file;
    EXPECT_EQ(ReadHost("HDD/USR/POI/README"), "Custom points of interest go here.\n");
    api_.DeInit();
    ASSERT_TRUE(Open());
    EXPECT_EQ(CustomPois().size(), 5u) << "unchanged files are not read again";
    std::filesystem::remove(Host("HDD/USR/POI/huts.kml"));
    api_.DeInit();
    ASSERT_TRUE(Open());
    EXPECT_EQ(CustomPois().size(), 2u);
    EXPECT_TRUE(Shapes(UGDS_Object_e::Polyline).empty());
    EXPECT_TRUE(std::filesystem::exists(Host("HDD/USR/POI/lakes.kmz")));
}

namespace {

struct Feature {
    std::string layer, name, type;
    std::vector<double> coords;  // lon, lat pairs
};

// What GDAL reads from the file: one layer per folder, each feature's name and geometry.
std::vector<Feature> SecondReader(const std::string& hostPath)
{
    std::vector<Feature> out;
    FILE* pipe = popen(("ogrinfo -ro -al -geom=ISO_WKT " + XmlTesting::Quote(hostPath) + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr)
        return out;
    std::string layer, name;
    char buffer[65536];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        std::string line(buffer);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        if (line.rfind("Layer name: ", 0) == 0) {
            layer = line.substr(12);
        } else if (line.rfind("  Name (String) = ", 0) == 0) {
            name = line.substr(18);
        } else if (line.rfind("  POINT", 0) == 0 || line.rfind("  LINESTRING", 0) == 0 || line.rfind("  POLYGON", 0) == 0) {
            Feature f{layer, name, line.substr(2, line.find(' ', 2) - 2), {}};
            std::string numbers = line.substr(line.find('('));
            for (char& c : numbers)
                if (c == '(' || c == ')' || c == ',')
                    c = ' ';
            std::istringstream in(numbers);
            in.imbue(std::locale::classic());
            for (double v; in >> v;)
                f.coords.push_back(v);
            out.push_back(f);
        }
    }
    pclose(pipe);
    return out;
}

}  // namespace

// GeographicLib's areas of the test's polygons, from area_reference.py.
constexpr double kLakeArea = 534033496.1;
constexpr double kPondArea = 842029.2;

// GDAL's KML and LIBKML drivers read the same file and its KMZ: every folder is a category
// holding the objects GDAL puts into its layer, every point and shape at the same place.
TEST_F(KmlDataFileTest, ASecondReaderSeesTheSameObjects)
{
    std::string ring;
    for (int i = 0; i <= 600; ++i) {
        const double a = 2 * M_PI * (i % 600) / 600;
        ring += std::to_string(7.5 + 0.2 * std::cos(a)) + "," + std::to_string(46.5 + 0.1 * std::sin(a)) + " ";
    }
    const std::string kml = std::string(kHead) + "<Document><name>Doc</name>"
        "<Folder><name>Huts</name>" + Points(3) + "</Folder>"
        "<Folder><name>Trails</name><Placemark><name>ridge</name><LineString><coordinates>"
        "8.123456,47.1 8.2,47.25 8.31,47.3 8.4,47.2</coordinates></LineString></Placemark>"
        "<Placemark><name>lake</name><Polygon><outerBoundaryIs><LinearRing><coordinates>" + ring +
        "</coordinates></LinearRing></outerBoundaryIs></Polygon></Placemark>"
        "<Placemark><name>pond</name><Polygon><outerBoundaryIs><LinearRing><coordinates>"
        "8,47 8.01,47 8.01,47.01 8,47.01 8,47</coordinates></LinearRing></outerBoundaryIs></Polygon></Placemark>"
        "</Folder></Document></kml>";
    for (bool kmz : {false, true}) {
        SCOPED_TRACE(kmz ? "kmz" : "kml");
        const std::string file = kmz ? "SD/POI/second.kmz" : "SD/POI/second.kml";
        api_.DeInit();
        ASSERT_TRUE(Open());
        const UgdsID_t firstPoi = static_cast<UgdsID_t>(CustomPois().size());
        (void)firstPoi;
        ASSERT_GT(Swallow(file, kml, kmz), 0);
        const std::vector<Feature> features = SecondReader(Host(file));
        ASSERT_EQ(features.size(), 6u) << "ogrinfo (gdal-bin) reads the file";
        std::map<std::string, UgdsCellPoint> pois;
        for (const UgdsCellPoint& p : CustomPois())
            pois[cvnHost::ToUtf8(p.name)] = p;
        std::map<std::string, std::pair<UgdsID_t, KmlShapeHeader>> shapes;
        for (UGDS_Object_e kind : {UGDS_Object_e::Polyline, UGDS_Object_e::Polygon}) {
            uint32_t counter = 0, chain = 0, size = 0;
            UGDS::KindTableOf(kind, counter, chain, size);
            for (uint32_t n = 1; n <= Engine().AddU32(counter); ++n) {
                KmlShapeHeader h;
                uint8_t entry[32];
                const UgdsID_t id = UgdsIds::Make(kind, n);
                if (KMAPI_ReadBinHeader(Engine(), reinterpret_cast<uint8_t*>(&h), entry, id) == 1)
                    shapes[cvnHost::ToUtf8(h.name)] = {id, h};
            }
        }
        auto units = [](double lon, double lat) {
            UgdsStorePoint_t p;
            return std::pair<uint32_t, uint32_t>{UgdsApi::LonToStoreUnits(p, lon), UgdsApi::LatToStoreUnits(p, lat)};
        };
        auto near = [](uint32_t a, uint32_t b) { return (a > b ? a - b : b - a) <= 1; };
        for (const Feature& f : features) {
            SCOPED_TRACE(f.name);
            if (f.type == "POINT") {
                ASSERT_EQ(pois.count(f.name), 1u);
                const UgdsCellPoint& p = pois[f.name];
                const auto [x, y] = units(f.coords[0], f.coords[1]);
                EXPECT_TRUE(near(p.lon, x) && near(p.lat, y));
                EXPECT_EQ(CategoryPath(CategoryOf(p.id)), f.layer + "<" + f.layer + "<" + (kmz ? "second.kmz" : "second.kml"));
                continue;
            }
            ASSERT_EQ(shapes.count(f.name), 1u);
            const auto& [id, h] = shapes[f.name];
            EXPECT_EQ(CategoryPath(h.category), f.layer + "<" + f.layer + "<" + (kmz ? "second.kmz" : "second.kml"));
            EXPECT_EQ(h.points, f.coords.size() / 2);
            uint8_t entry[32];
            KmlShapeHeader unused;
            ASSERT_EQ(KMAPI_ReadBinHeader(Engine(), reinterpret_cast<uint8_t*>(&unused), entry, id), 1);
            uint32_t headerBlock = 0;
            std::memcpy(&headerBlock, entry + 16, 4);
            const uint8_t* header = Blocks().BlockGet(headerBlock);
            std::vector<uint32_t> stored;
            std::vector<std::vector<uint32_t>> pieces;
            for (uint32_t i = 0; i < header[UgdsKmlShapes::kLevelTable + 1]; ++i) {
                uint32_t box[4], block = 0, count = 0;
                std::memcpy(box, header + UgdsKmlShapes::kPieceTable + 16 * i, 16);
                UgdsKmlShapes::UnpackPieceBox(box, block, count);
                const uint8_t* b = Blocks().BlockGet(block);
                pieces.emplace_back(reinterpret_cast<const uint32_t*>(b), reinterpret_cast<const uint32_t*>(b) + 2 * count);
                Blocks().BlockRelease(const_cast<uint8_t*>(b));
            }
            Blocks().BlockRelease(const_cast<uint8_t*>(header));
            if (f.type == "POLYGON") {
                // The pieces tile the polygon: their areas add up to GeographicLib's.
                double area = 0;
                for (const auto& piece : pieces) {
                    TrackStatistics stats;
                    TRKI_StatReset(stats);
                    for (size_t i = 0; i < piece.size() / 2; ++i)
                        TRKI_StatAddPoint(stats, piece[2 * i], piece[2 * i + 1], true);
                    area += TRKI_StatArea(stats);
                }
                const double expected = f.name == "lake" ? kLakeArea : kPondArea;
                EXPECT_NEAR(area, expected, expected * 2e-3);
            }
            if (pieces.size() == 1) {
                ASSERT_EQ(pieces[0].size(), f.coords.size());
                for (size_t i = 0; i < f.coords.size() / 2; ++i) {
                    const auto [x, y] = units(f.coords[2 * i], f.coords[2 * i + 1]);
                    EXPECT_TRUE(near(pieces[0][2 * i], x) && near(pieces[0][2 * i + 1], y)) << i;
                }
            } else {
                // A cut polygon: every point of GDAL's ring lies in one of the pieces.
                EXPECT_EQ(f.name, "lake");
                std::set<std::pair<uint32_t, uint32_t>> all;
                for (const auto& piece : pieces)
                    for (size_t i = 0; i < piece.size() / 2; ++i)
                        all.insert({piece[2 * i], piece[2 * i + 1]});
                for (size_t i = 0; i < f.coords.size() / 2; ++i) {
                    const auto [x, y] = units(f.coords[2 * i], f.coords[2 * i + 1]);
                    const auto it = all.lower_bound({x > 0 ? x - 1 : 0, 0});
                    bool found = false;
                    for (auto j = it; j != all.end() && j->first <= x + 1 && !found; ++j)
                        found = near(j->second, y);
                    EXPECT_TRUE(found) << i;
                }
            }
        }
    }
}

TEST_F(KmlDataFileTest, SelectingACustomPoiGivesItsKmlMapObjectText)
{
    const std::string placemarks =
        "<Placemark><name>Hut &amp; Co</name><description>Open <b>daily</b></description>"
        "<address>Alp 1</address><phoneNumber>+41 1</phoneNumber>"
        "<Point><coordinates>8.5,47.25</coordinates></Point></Placemark>"
        "<Placemark><name>Bare</name><Point><coordinates>9,46</coordinates></Point></Placemark>";
    ASSERT_EQ(Swallow("SD/POI/huts.kml", std::string(kHead) + "<Document>" + placemarks + "</Document></kml>"), 4);
    const std::vector<UgdsCellPoint> pois = CustomPois();
    ASSERT_EQ(pois.size(), 2u);
    uint32_t parent = 0;
    {
        CSmart_IDT_Entry category(Engine(), CategoryOf(pois[0].id), true);
        ASSERT_TRUE(category.Ok());
        parent = category.Word(3);
    }
    const std::string lead = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<KmlMapObject lat=\"47.250000\" lon=\"8.500000\">\r\n"
                             "  <type>point</type>\r\n  <name>Hut &amp; Co</name>\r\n  <ele>0</ele>\r\n  <category>huts</category>\r\n"
                             "  <category_id>" + std::to_string(parent) + "</category_id>\r\n  <sym>0</sym>\r\n";
    struct Case {
        size_t poi;
        bool skipDetails;
        std::string details;
    };
    const Case cases[] = {
        {0, false, "  <address>Alp 1</address>\r\n  <phoneNumber>+41 1</phoneNumber>\r\n  <desc>Open <b>daily</b></desc>\r\n"},
        {0, true, "  <address></address>\r\n  <phoneNumber></phoneNumber>\r\n  <desc></desc>\r\n"},
    };
    for (const Case& c : cases) {
        uint32_t length = 0;
        const uint8_t* text = CP_Select(Engine(), pois[c.poi].id, false, c.skipDetails, &length);
        ASSERT_NE(text, nullptr) << c.skipDetails;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(text), length), lead + c.details + "</KmlMapObject>")
            << c.skipDetails;
    }
    uint32_t length = 0;
    const uint8_t* bare = CP_Select(Engine(), pois[1].id, false, false, &length);
    ASSERT_NE(bare, nullptr);
    EXPECT_NE(std::string(reinterpret_cast<const char*>(bare), length)
                  .find("  <address></address>\r\n  <phoneNumber></phoneNumber>\r\n  <desc></desc>\r\n</KmlMapObject>"),
              std::string::npos)
        << "missing elements give empty values";
}
