// UgdsApi::ImportFile: the way by file type and content, where the produced files land, the
// statistics and the result; every produced file passes the GPX schema and reads back the same
// after gpsbabel has rewritten it.
#include "ImportTestSupport.h"
#include "UgdsDataFiles.h"
#include "UgdsPathText.h"
#include "UgdsPaths.h"
#include "UgdsCellGrid.h"
#include "UgdsPointIndex.h"
#include "UgdsTestStore.h"
#include "UgdsTrackFormat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <set>
#include <tuple>

namespace {

using namespace ImportTesting;

std::string Gpx(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"t\" "
           "xmlns=\"http://www.topografix.com/GPX/1/1\">\n" +
           body + "</gpx>\n";
}

std::string Points(int count, const std::string& inner = "", int from = 0)
{
    std::string text;
    for (int i = from; i < from + count; ++i)
        text += "<wpt lat=\"47." + std::to_string(i) + "\" lon=\"8.5\"><name>P" + std::to_string(i) + "</name>" +
                inner + "</wpt>\n";
    return text;
}

const std::string kCache = "<type>Geocache|Traditional Cache</type>";

std::string Tracks(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "<trk><name>T" + std::to_string(i) +
                "</name><trkseg><trkpt lat=\"47.1\" lon=\"8.1\"/><trkpt lat=\"47.2\" lon=\"8.2\"/></trkseg></trk>\n";
    return text;
}

const std::string kRoute = "<rte><name>R</name><rtept lat=\"47.1\" lon=\"8.1\"/><rtept lat=\"47.3\" lon=\"8.3\"/></rte>\n";

class ImportFileTest : public UgdsTesting::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        paths_ = UgdsTesting::BuildMutablePaths(UgdsTesting::StandardPathKeys(), false);
        params_.mutablePaths = paths_.c_str();
        params_.mountedStorages = 1;
        ASSERT_TRUE(Open());
        std::filesystem::create_directories(Host("IN"));
    }
    // Imports IN/<name> holding the bytes; the statistics start as 99s.
    int Import(const std::string& name, const std::string& bytes, uint32_t kinds = 0x183)
    {
        WriteHost("IN/" + name, bytes);
        stats = ImportStatistics{99, 99, 99, 99};
        const std::u16string path = u"\\IN\\" + std::u16string(name.begin(), name.end());
        return api_.ImportFile(path.c_str(), &stats, kinds);
    }
    std::string Folder(UgdsPathKey key)
    {
        const char16_t* selected = Engine().PathState().Set(key).GetSelectedPath();
        EXPECT_NE(selected, nullptr);
        const std::u16string folder = selected ? selected : u"\\none";
        std::string relative(folder.begin() + 1, folder.end());
        std::replace(relative.begin(), relative.end(), '\\', '/');
        return Host(relative);
    }
    // The data files a folder holds (the default new-point files left out).
    std::vector<std::string> Made(UgdsPathKey key)
    {
        std::vector<std::string> names;
        for (const std::string& name : Entries(Folder(key)))
            if (name != "new.gpx")
                names.push_back(Folder(key) + "/" + name);
        return names;
    }
    std::vector<size_t> Counts()
    {
        return {Made(UgdsPathKey::WpFolder).size(), Made(UgdsPathKey::GcFolder).size(),
                Made(UgdsPathKey::TrkFolder).size(), Made(UgdsPathKey::RteFolder).size()};
    }
    std::vector<uint32_t> Stats() const { return {stats.waypoints, stats.geocaches, stats.tracks, stats.routes}; }
    std::pair<int, int> Waypoints() { return ImportTesting::Waypoints(api_); }

    std::u16string paths_;
    ImportStatistics stats;
};

TEST_F(ImportFileTest, WaysByTypeAndContent)
{
    const struct {
        const char* name;
        std::string text;
        uint32_t kinds;
        std::vector<uint32_t> stats;  // 99: untouched
        std::vector<size_t> files;    // waypoint, geocache, track, route files afterwards
    } cases[] = {
        {"twenty.gpx", Gpx(Points(20)), 0x183, {20, 0, 0, 0}, {1, 0, 0, 0}},  // the fast path
        {"twenty.gpx", Gpx(Points(20)), 0x2, {99, 99, 99, 99}, {0, 0, 0, 0}},
        {"caches.gpx", Gpx(Points(4, kCache)), 0x183, {0, 4, 0, 0}, {0, 1, 0, 0}},
        {"mixed.gpx", Gpx(Points(3) + Points(2, kCache, 5) + Tracks(2) + kRoute), 0x183, {3, 2, 2, 1}, {1, 1, 2, 1}},
        {"mixed.gpx", Gpx(Points(3) + Points(2, kCache, 5) + Tracks(2) + kRoute), 0x80, {0, 0, 2, 0}, {0, 0, 2, 0}},
    };
    for (const auto& c : cases) {
        for (UgdsPathKey key : {UgdsPathKey::WpFolder, UgdsPathKey::GcFolder, UgdsPathKey::TrkFolder, UgdsPathKey::RteFolder})
            for (const std::string& file : Made(key))
                std::filesystem::remove(file);
        EXPECT_EQ(Import(c.name, c.text, c.kinds), 1) << c.name << " " << c.kinds << " " << api_.GetLastError();
        EXPECT_EQ(Stats(), c.stats) << c.name << " " << c.kinds;
        EXPECT_EQ(Counts(), c.files) << c.name << " " << c.kinds;
    }
}

TEST_F(ImportFileTest, TheFastPathCopiesWithTheSourcesTime)
{
    WriteHost("IN/walk.gpx", Gpx(Points(2)));
    ASSERT_EQ(cvnOS_SetFileTime(u"\\IN\\walk.gpx", 1234567890), 1);
    ASSERT_EQ(api_.ImportFile(u"\\IN\\walk.gpx", nullptr, 0x183), 1);
    const std::vector<std::string> made = Made(UgdsPathKey::WpFolder);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(std::regex_search(made[0], std::regex(R"(/walk_[0-9a-z]{8}\.gpx$)"))) << made[0];
    EXPECT_EQ(ReadFile(made[0]), Gpx(Points(2)));
    EXPECT_EQ(std::filesystem::last_write_time(made[0]), std::filesystem::last_write_time(Host("IN/walk.gpx")));
    EXPECT_EQ(ReadHost("IN/walk.gpx"), Gpx(Points(2)));  // the source untouched
}

TEST_F(ImportFileTest, RefusedPathsWriteNothing)
{
    const std::u16string inFolder = std::u16string(Engine().PathState().Set(UgdsPathKey::WpFolder).GetSelectedPath());
    std::filesystem::create_directories(Folder(UgdsPathKey::WpFolder));
    const std::string inside = Folder(UgdsPathKey::WpFolder) + "/x.gpx";
    std::ofstream(inside) << Gpx(Points(1));
    const std::u16string paths[] = {inFolder + u"x.gpx", u"\\IN\\a.KMZ", u"\\IN\\a.txt"};
    WriteHost("IN/a.KMZ", "PK");
    WriteHost("IN/a.txt", "text");
    for (const std::u16string& path : paths) {
        EXPECT_EQ(api_.ImportFile(path.c_str(), nullptr, 0x183), 0);
        EXPECT_EQ(api_.GetLastError(), UGDS_ERR_WRONG_DATA);
    }
    EXPECT_EQ(Counts(), (std::vector<size_t>{1, 0, 0, 0}));  // only the file put there
    EXPECT_EQ(api_.ImportFile(u"\\IN\\none.gpx", nullptr, 0x183), 0);
}

TEST_F(ImportFileTest, AMalformedThirdWaypointLeavesNoFile)
{
    const std::string text = Gpx(Points(2) + "<wpt lat=\"1\" lon=\"2\"><name>x</wpt>" + Tracks(1));
    EXPECT_EQ(Import("bad.gpx", text), 0);
    EXPECT_EQ(api_.GetLastError(), UGDS_ERR_XML);
    EXPECT_EQ(Counts(), (std::vector<size_t>{0, 0, 0, 0}));
    EXPECT_EQ(Stats(), (std::vector<uint32_t>{99, 99, 99, 99}));
}

TEST_F(ImportFileTest, HostileFilesEndWithErrorTwentyAndLeaveNothing)
{
    // A description 64 times the limit of one text, in a file of one kind (copied whole, then
    // refused by the reading) and in a mixed one (split, then refused).
    for (const std::string& tail : {std::string(), Tracks(1)}) {
        {
            std::ofstream out(Host("IN/big.gpx"), std::ios::binary);
            out << Gpx("").substr(0, Gpx("").size() - 7) << "<wpt lat=\"1\" lon=\"2\"><desc>";
            const std::string piece(1 << 20, 'd');
            for (int i = 0; i < 64; ++i)
                out << piece;
            out << "</desc></wpt>" << tail << "</gpx>";
        }
        EXPECT_EQ(api_.ImportFile(u"\\IN\\big.gpx", nullptr, 0x183), 0);
        EXPECT_EQ(api_.GetLastError(), UGDS_ERR_XML);
        // The refused waypoint file is gone; the mixed file's sound track stays indexed.
        EXPECT_EQ(Counts(), (std::vector<size_t>{0, 0, tail.empty() ? 0u : 1u, 0}));
    }
}

// A waypoint file that fails to read after its first points were registered leaves none of
// them: their texts would be gone with the refused file.
TEST_F(ImportFileTest, AFailedWaypointFileLeavesNoneOfItsPointsAlsoAfterARestart)
{
    const std::string longName = "<wpt lat=\"1\" lon=\"2\"><name>" + std::string(600 * 1024, 'n') + "</name></wpt>\n";
    const struct {
        const char* name;
        std::string text;
        int result;
        std::pair<int, int> waypoints;  // counted, readable
        std::vector<size_t> files;
    } cases[] = {
        {"long.gpx", Gpx(Points(1) + longName + Points(1, "", 5)), 0, {0, 0}, {0, 0, 0, 0}},  // copied whole
        {"longlater.gpx", Gpx(Points(150) + longName), 0, {0, 0}, {0, 0, 0, 0}},  // after a full batch
        {"longmixed.gpx", Gpx(Points(1) + longName + Tracks(1)), 0, {0, 0}, {0, 0, 1, 0}},  // split
        {"good.gpx", Gpx(Points(3)), 1, {3, 3}, {1, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Import(c.name, c.text), c.result);
        EXPECT_EQ(api_.GetLastError(), c.result == 0 ? UGDS_ERR_XML : UGDS_OK);
        EXPECT_EQ(Waypoints(), c.waypoints);
        EXPECT_EQ(Counts(), c.files);
        api_.DeInit();
        ASSERT_TRUE(Open());
        EXPECT_EQ(Waypoints(), c.waypoints);
        EXPECT_EQ(Counts(), c.files);
        ASSERT_EQ(api_.DeleteObjects(0x183, 0), 1);
        for (UgdsPathKey key : {UgdsPathKey::WpFolder, UgdsPathKey::GcFolder, UgdsPathKey::TrkFolder, UgdsPathKey::RteFolder})
            for (const std::string& file : Made(key))
                std::filesystem::remove(file);
    }
}

TEST_F(ImportFileTest, AFullTrackTableEndsWithWhatFitted)
{
    Engine().SetAddU32(UgdsTrackFormat::kAddSlotLimit, 3);  // slot 2 only
    EXPECT_EQ(Import("tracks.gpx", Gpx(Tracks(3))), 1);
    EXPECT_EQ(api_.GetLastError(), UGDS_ERR_NO_TRACK_SLOT);
    EXPECT_EQ(Stats(), (std::vector<uint32_t>{0, 0, 1, 0}));
}

TEST_F(ImportFileTest, AFullWaypointTableEndsWithWhatFitted)
{
    Engine().SetAddU32(UgdsPointWords::kWaypointLimit, 10000);
    EXPECT_EQ(Import("many.gpx", Gpx(Points(20000))), 1);
    EXPECT_EQ(api_.GetLastError(), UGDS_ERR_NO_ID);
    EXPECT_EQ(Stats(), (std::vector<uint32_t>{10000, 0, 0, 0}));
}

// The waypoint folder on the card, the geocache folder on internal storage: each produced file
// is recorded with its own folder's storage, by the whole copy and by the split alike.
class ImportStorageTest : public ImportFileTest {
protected:
    void SetUp() override
    {
        UgdsTesting::StoreTest::SetUp();
        std::vector<UgdsTesting::PathKey> keys = UgdsTesting::StandardPathKeys();
        paths_ = UgdsTesting::BuildMutablePaths({keys[0]}, true) +
                 UgdsTesting::BuildMutablePaths(std::vector<UgdsTesting::PathKey>(keys.begin() + 1, keys.end()), false);
        params_.mutablePaths = paths_.c_str();
        params_.mountedStorages = 3;
        ASSERT_TRUE(Open());
        std::filesystem::create_directories(Host("IN"));
    }
    // Storage of the data-file record of every file under a folder prefix.
    std::vector<uint32_t> StoragesUnder(const std::u16string& prefix)
    {
        std::vector<uint32_t> storages;
        for (uint32_t slot = Engine().Strips().XmlSlotNext(1); slot != 0; slot = Engine().Strips().XmlSlotNext(slot + 1)) {
            UgdsXmlSlotAccess access(Engine(), slot, true);
            if (!access.Ok())
                continue;
            const UgdsDataFileRecord record(access.Data());
            char16_t path[UgdsDataFileRecord::kPathUnits] = {};
            record.Path(path);
            const std::u16string text(path);
            if (text.starts_with(prefix) && !text.ends_with(u"new.gpx"))
                storages.push_back(record.U32(UgdsDataFileRecord::kStorage));
        }
        return storages;
    }
};

TEST_F(ImportStorageTest, EachProducedFileHasItsFoldersStorage)
{
    ASSERT_EQ(std::u16string(Engine().PathState().Set(UgdsPathKey::WpFolder).GetSelectedPath()), u"\\SDMMC\\USR\\WP\\");
    ASSERT_EQ(std::u16string(Engine().PathState().Set(UgdsPathKey::GcFolder).GetSelectedPath()), u"\\HDD\\USR\\GC\\");
    EXPECT_EQ(Import("only.gpx", Gpx(Points(2))), 1);  // copied whole
    EXPECT_EQ(Import("mixed.gpx", Gpx(Points(3) + Points(2, kCache, 5) + Tracks(1))), 1);  // split
    EXPECT_EQ(Stats(), (std::vector<uint32_t>{3, 2, 1, 0}));
    EXPECT_EQ(StoragesUnder(u"\\SDMMC\\USR\\WP\\"), (std::vector<uint32_t>{1, 1}));
    EXPECT_EQ(StoragesUnder(u"\\HDD\\USR\\GC\\"), (std::vector<uint32_t>{0}));
}

// Waypoints and geocaches packed so densely that their cells fill, narrow and split, every
// tenth on one shared position (a chain of its own): after the import, after a later import
// into the same cells that fails and is taken back, and after a restart, a map search over the
// area gives exactly the points imported, each identifier's reference reads its point and the
// cells count them.
TEST_F(ImportFileTest, EveryImportedPointIsFoundWhereItLiesAfterAFailedImportAndARestart)
{
    using Found = std::tuple<uint32_t, uint32_t, std::u16string>;  // lon, lat, name
    std::multiset<Found> expected;
    std::string body;
    auto add = [](std::string& text, int i, const std::string& inner, std::multiset<Found>* into) {
        char position[64];
        const double lat = i % 10 == 0 ? 47.5 : 47.3 + (i % 61) * 0.00031;
        const double lon = i % 10 == 0 ? 8.5 : 8.4 + (i / 61) * 0.00027;
        std::snprintf(position, sizeof position, "lat=\"%.6f\" lon=\"%.6f\"", lat, lon);
        const std::string name = "P" + std::to_string(i);
        text += std::string("<wpt ") + position + "><name>" + name + "</name>" + inner + "</wpt>\n";
        if (into) {
            UgdsStorePoint_t p;
            into->emplace(UgdsApi::LonToStoreUnits(p, std::stod(std::strchr(position + 12, '"') + 7)),
                          UgdsApi::LatToStoreUnits(p, std::stod(position + 5)), std::u16string(name.begin(), name.end()));
        }
    };
    for (int i = 0; i < 3000; ++i)
        add(body, i, i % 3 == 0 ? kCache : "", &expected);
    ASSERT_EQ(Import("dense.gpx", Gpx(body)), 1) << api_.GetLastError();
    EXPECT_EQ(Stats(), (std::vector<uint32_t>{2000, 1000, 0, 0}));

    auto search = [this] {
        UGDS& engine = Engine();
        UgdsLock lock(engine.Lock());
        EXPECT_EQ(engine.StartSession(), 1);
        std::multiset<Found> found;
        CP_BeginSearch(engine, 8.0, 48.0, 9.0, 47.0, 0, 0, 0, 0, 0, 0);
        std::vector<UgdsCellPoint> points;
        while (const UgdsCellPoint* p = CP_GetNext(engine))
            points.push_back(*p);
        CP_EndSearch(engine);
        for (const UgdsCellPoint& p : points) {
            found.emplace(p.lon, p.lat, std::u16string(p.name));
            UgdsCellPoint byId;
            EXPECT_EQ(CP_GetShortInfo(engine, p.id, byId), 1);
            EXPECT_EQ(std::u16string(byId.name), std::u16string(p.name));
            EXPECT_EQ(byId.lon, p.lon);
            EXPECT_EQ(byId.lat, p.lat);
        }
        // The cells count what they hold (the store holds nothing else).
        uint64_t counted = 0;
        for (uint32_t i = 0; i < UgdsGrid::CellCount(engine); ++i)
            counted += UgdsGrid::CellAt(engine, i).count;
        EXPECT_EQ(counted, points.size());
        engine.EndSession();
        return found;
    };
    EXPECT_EQ(search(), expected);

    // Waypoints into the same cells, then one the reading refuses: all of them are taken back
    // (the track makes the file split, as a mixed one is).
    std::string failing;
    for (int i = 3000; i < 4500; ++i)
        add(failing, i, "", nullptr);
    failing += "<wpt lat=\"47.4\" lon=\"8.45\"><name>" + std::string(600 * 1024, 'n') + "</name></wpt>\n";
    EXPECT_EQ(Import("failing.gpx", Gpx(failing + Tracks(1))), 0);
    EXPECT_EQ(api_.GetLastError(), UGDS_ERR_XML);
    EXPECT_EQ(search(), expected);
    api_.DeInit();
    ASSERT_TRUE(Open());
    EXPECT_EQ(search(), expected);
}

// A waypoint linked to a geocache's waypoint page, and caches known by their type alone, count as
// the reading of their produced files counts them (the store's folders lie in its geocache
// folders' set): with geocaches asked for, the linked one goes to the geocache file, else to
// the waypoint file.
TEST_F(ImportFileTest, LinkedWaypointsAndTypedCachesCountAsTheirFilesReadThem)
{
    const std::string child = "<wpt lat=\"47.3\" lon=\"8.3\"><name>PK1AAA</name><desc>GC1AAA</desc>"
                              "<link href=\"http://www.geocaching.com/seek/wpt.aspx?WID=1\"/></wpt>\n";
    const struct {
        uint32_t kinds;
        std::vector<int> counts;  // waypoints, geocaches, children
    } cases[] = {{0x183, {4, 0, 1}}, {0x181, {3, 0, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kinds);
        ASSERT_EQ(api_.DeleteObjects(0x183, 0), 1);
        ASSERT_EQ(Import("linked.gpx", Gpx(Points(2) + Points(2, kCache, 7) + child + Tracks(1)), c.kinds), 1);
        EXPECT_EQ((std::vector<int>{api_.GetCount(UGDS_Object_e::Waypoint), api_.GetCount(UGDS_Object_e::Geocache),
                                    api_.GetCount(UGDS_Object_e::GeocacheChild)}),
                  c.counts);
    }
}

TEST_F(ImportFileTest, TextFormatsLocAndKml)
{
    EXPECT_EQ(Import("ozi.wpt", DataFile("ozi.wpt")), 1);
    EXPECT_EQ(Stats(), (std::vector<uint32_t>{4, 0, 0, 0}));
    EXPECT_EQ(Import("ozi.plt", DataFile("ozi.plt")), 1);
    EXPECT_EQ(Stats(), (std::vector<uint32_t>{0, 0, 1, 0}));
    EXPECT_EQ(Import("ozi.rte", DataFile("ozi.rte")), 1);
    EXPECT_EQ(Stats(), (std::vector<uint32_t>{0, 0, 0, 1}));
    EXPECT_EQ(Import("geo.loc", DataFile("geo.loc")), 1);
    EXPECT_EQ(Stats(), (std::vector<uint32_t>{1, 1, 0, 0}));
    EXPECT_EQ(Import("track.kml", DataFile("track.kml")), 1);
    EXPECT_EQ(Stats(), (std::vector<uint32_t>{3, 0, 2, 0}));
    EXPECT_EQ(Import("geo.loc", DataFile("geo.loc"), 0x180), 1);
    EXPECT_EQ(Stats(), (std::vector<uint32_t>{0, 0, 0, 0}));
    EXPECT_EQ(Counts(), (std::vector<size_t>{3, 1, 3, 1}));
}

// Every produced file validates, and gpsbabel's rewrite of it imports as the same objects.
TEST_F(ImportFileTest, ProducedFilesValidateAndRoundTripThroughGpsbabel)
{
    if (!HaveTool("xmllint") || !HaveTool("gpsbabel"))
        GTEST_SKIP() << "xmllint or gpsbabel missing (scripts/packages.txt installs them)";
    ASSERT_EQ(Import("mixed.gpx", Gpx(Points(3) + Points(2, kCache, 5) + Tracks(2) + kRoute)), 1);
    ASSERT_EQ(Import("ozi.wpt", DataFile("ozi.wpt")), 1);
    ASSERT_EQ(Import("track.kml", DataFile("track.kml")), 1);
    ASSERT_EQ(Import("geo.loc", DataFile("geo.loc")), 1);
    std::vector<std::string> files;
    for (UgdsPathKey key : {UgdsPathKey::WpFolder, UgdsPathKey::GcFolder, UgdsPathKey::TrkFolder, UgdsPathKey::RteFolder})
        for (const std::string& file : Made(key))
            files.push_back(file);
    ASSERT_EQ(files.size(), 11u);
    for (const std::string& file : files) {
        const auto [lint, status] = RunTool("xmllint --noout --schema " + Quote(CVN_GPX_SCHEMA) + " " + Quote(file));
        EXPECT_EQ(status, 0) << lint;
        // gpsbabel's rewrite, imported: the same counts of objects.
        const std::string copy = Host("IN/copy.gpx");
        const auto [out, babel] = RunTool("gpsbabel -i gpx -f " + Quote(file) + " -o gpx -F " + Quote(copy));
        ASSERT_EQ(babel, 0) << out;
        const std::string original = ReadFile(file);
        const auto count = [](const std::string& text, const char* tag) {
            size_t n = 0;
            for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + 1))
                ++n;
            return n;
        };
        EXPECT_EQ(count(ReadFile(copy), "<wpt "), count(original, "<wpt ")) << file;
        EXPECT_EQ(count(ReadFile(copy), "<trkpt "), count(original, "<trkpt ")) << file;
        EXPECT_EQ(count(ReadFile(copy), "<rtept "), count(original, "<rtept ")) << file;
        ImportStatistics again;
        const bool point = file.find("/WP/") != std::string::npos || file.find("/GC/") != std::string::npos;
        EXPECT_EQ(api_.ImportFile(u"\\IN\\copy.gpx", &again, 0x183), 1) << file << " " << api_.GetLastError();
        if (point) {
            EXPECT_EQ(again.waypoints + again.geocaches, count(original, "<wpt ")) << file;
        } else {
            EXPECT_EQ(again.tracks + again.routes, 1u) << file;
        }
    }
}

}  // namespace
