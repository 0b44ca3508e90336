// A peer imports a mixed GPX file and a KML file again and again and is killed at random
// moments. After every kill the source is untouched and every file the folders show (names
// without a leading ".") is a whole document; only hidden files can be cut. A peer whose
// import fails on its file's second batch of waypoints leaves, after every kill and a restart,
// no waypoint of that file in the store.
#include "ImportTestSupport.h"
#include "UgdsGpxCheck.h"
#include "UgdsPathText.h"
#include "UgdsTestStore.h"
#include "testing/cvnHostPeerProcess.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>

namespace {

using namespace ImportTesting;

constexpr int kDefaultRounds = 40;
constexpr char kRoundsVariable[] = "CVN_UGDS_IMPORT_KILL_ROUNDS";

std::string MixedGpx()
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"t\" "
                       "xmlns=\"http://www.topografix.com/GPX/1/1\">\n";
    for (int i = 0; i < 300; ++i)
        text += "<wpt lat=\"47." + std::to_string(i) + "\" lon=\"8.5\"><name>P" + std::to_string(i) + "</name>" +
                (i % 3 == 0 ? "<type>Geocache|Traditional Cache</type>" : "") + "</wpt>\n";
    for (int t = 0; t < 3; ++t) {
        text += "<trk><trkseg>";
        for (int i = 0; i < 300; ++i)
            text += "<trkpt lat=\"47." + std::to_string(i) + "\" lon=\"8." + std::to_string(t) + "\"/>\n";
        text += "</trkseg></trk>\n";
    }
    return text + "<rte><rtept lat=\"1\" lon=\"2\"/></rte></gpx>\n";
}

// 150 waypoints, then one whose name is over the limit of a text: the first 100 are registered
// before the reading fails.
std::string FailingGpx()
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"t\" "
                       "xmlns=\"http://www.topografix.com/GPX/1/1\">\n";
    for (int i = 0; i < 150; ++i)
        text += "<wpt lat=\"47." + std::to_string(i) + "\" lon=\"8.5\"><name>P" + std::to_string(i) + "</name></wpt>\n";
    return text + "<wpt lat=\"1\" lon=\"2\"><name>" + std::string(600 * 1024, 'n') + "</name></wpt>\n</gpx>\n";
}

int Rounds()
{
    const char* given = std::getenv(kRoundsVariable);
    return given ? std::max(1, std::atoi(given)) : kDefaultRounds;
}

class ImportKillLoopTest : public UgdsTesting::StoreTest {};

TEST_F(ImportKillLoopTest, KilledImportsLeaveOnlyWholeFilesInTheFolders)
{
    const int rounds = Rounds();
    const struct {
        const char* name;
        std::string bytes;
    } sources[] = {{"mixed.gpx", MixedGpx()}, {"track.kml", DataFile("track.kml")}};
    for (const auto& s : sources)
        WriteHost("IN/" + std::string(s.name), s.bytes);
    std::mt19937 random(77);
    int hidden = 0, whole = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const auto& source = sources[round % 2];
        const std::string ready = Host("ready" + std::to_string(round));
        {
            cvnHostTesting::PeerProcess peer(CVN_UGDS_IMPORT_KILL_PEER,
                                             {root_, std::string("\\IN\\") + source.name, ready});
            ASSERT_TRUE(peer.Started());
            ASSERT_TRUE(cvnHostTesting::Eventually([&] { return std::filesystem::exists(ready) || !peer.Running(); },
                                                   std::chrono::seconds(60)));
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 200000));
            ASSERT_TRUE(peer.Running()) << "the peer failed on its own";
            peer.Kill();
        }
        EXPECT_EQ(ReadHost("IN/" + std::string(source.name)), source.bytes);
        for (const char* folder : {"HDD/USR/WP", "HDD/USR/GC", "HDD/USR/TRK", "HDD/USR/RTE"}) {
            for (const std::string& name : Entries(Host(folder))) {
                const std::string file = std::string(folder) + "/" + name;
                if (name.starts_with(".")) {
                    ++hidden;
                    std::filesystem::remove(Host(file));  // as the start-up clean-up would
                    continue;
                }
                const std::string bytes = ReadHost(file);
                ASSERT_TRUE(UgdsTesting::ParseGpxPoints(bytes)) << file << " is cut";
                ++whole;
            }
        }
    }
    // The loop proves something only when kills landed inside the writing of produced files.
    EXPECT_GT(hidden, 0);
    EXPECT_GT(whole, 0);
    RecordProperty("hidden", hidden);
    RecordProperty("whole", whole);
}

TEST_F(ImportKillLoopTest, KilledFailingImportsLeaveNoWaypointOfTheFile)
{
    const int rounds = Rounds();
    const std::u16string paths = UgdsTesting::BuildMutablePaths(UgdsTesting::StandardPathKeys(), false);
    params_.mutablePaths = paths.c_str();
    params_.mountedStorages = 1;
    const std::string source = FailingGpx();
    WriteHost("IN/long.gpx", source);
    std::mt19937 random(78);
    int leftovers = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string ready = Host("ready" + std::to_string(round));
        {
            cvnHostTesting::PeerProcess peer(CVN_UGDS_IMPORT_KILL_PEER, {root_, "\\IN\\long.gpx", ready, "fails"});
            ASSERT_TRUE(peer.Started());
            ASSERT_TRUE(cvnHostTesting::Eventually([&] { return std::filesystem::exists(ready) || !peer.Running(); },
                                                   std::chrono::seconds(60)));
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 200000));
            ASSERT_TRUE(peer.Running()) << "the peer failed on its own";
            peer.Kill();
        }
        EXPECT_EQ(ReadHost("IN/long.gpx"), source);
        // The restart undoes what the kill interrupted and reads what the folders hold; a copy
        // the kill kept from its removal is refused again, and leaves nothing registered.
        ASSERT_TRUE(Open());
        EXPECT_EQ(ImportTesting::Waypoints(api_), std::make_pair(0, 0));
        api_.DeInit();
        for (const std::string& name : Entries(Host("HDD/USR/WP"))) {
            EXPECT_FALSE(name.ends_with(".undo~")) << name;
            if (name == "new.gpx")
                continue;
            leftovers += name.starts_with(".") ? 0 : 1;
            std::filesystem::remove(Host("HDD/USR/WP/" + name));
        }
    }
    RecordProperty("leftovers", leftovers);
}

}  // namespace
