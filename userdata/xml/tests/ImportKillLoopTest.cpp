// A peer imports a mixed GPX file and a KML file again and again and is killed at random
// moments. After every kill the source is untouched and every file the folders show (names
// without a leading ".") is a whole document; only hidden files can be cut.
#include "ImportTestSupport.h"
#include "UgdsGpxCheck.h"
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

class ImportKillLoopTest : public UgdsTesting::StoreTest {};

TEST_F(ImportKillLoopTest, KilledImportsLeaveOnlyWholeFilesInTheFolders)
{
    int rounds = kDefaultRounds;
    if (const char* given = std::getenv(kRoundsVariable))
        rounds = std::max(1, std::atoi(given));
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

}  // namespace
