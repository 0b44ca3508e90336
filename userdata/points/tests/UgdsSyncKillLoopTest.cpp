// A peer starts the store again and again, each second start compacting a data file with
// deleted entries, and is killed at random moments. After every kill the file is the old one
// or the compacted one, whole, and the store opens with all its points.
#include "UgdsPathText.h"
#include "UgdsTestStore.h"
#include "cvnHost.h"
#include "testing/cvnHostPeerProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <thread>

namespace {

using namespace UgdsTesting;

constexpr int kDefaultRounds = 30;
constexpr char kRoundsVariable[] = "CVN_UGDS_COMPACT_KILL_ROUNDS";

std::string Gpx(const std::string& entries)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"t\" "
           "xmlns=\"http://www.topografix.com/GPX/1/1\">\n" +
           entries + "</gpx>\n";
}

class SyncKillLoopTest : public StoreTest {};

TEST_F(SyncKillLoopTest, KilledCompactionsLeaveTheOldFileOrTheNewOne)
{
    int rounds = kDefaultRounds;
    if (const char* given = std::getenv(kRoundsVariable))
        rounds = std::max(1, std::atoi(given));
    std::string deleted;
    for (int i = 0; i < 200; ++i) {
        const std::string point =
            "<wpt lat=\"47." + std::to_string(i) + "\" lon=\"8.5\"><name>P" + std::to_string(i) + "</name></wpt>\n";
        // Every other entry commented out in place, as the store deletes one.
        deleted += point + "<!--cvnDel" + std::string(point.size() - 7, 'z') + "-->\n";
    }
    const std::string oldText = Gpx(deleted);
    WriteHost("old.txt", oldText);
    std::filesystem::create_directories(Host("HDD/USR/WP"));
    const std::u16string paths = BuildMutablePaths(StandardPathKeys(), false);
    params_.mutablePaths = paths.c_str();
    params_.mountedStorages = 1;
    std::mt19937 random(123);
    int compacted = 0, old = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string ready = Host("ready" + std::to_string(round));
        {
            cvnHostTesting::PeerProcess peer(CVN_UGDS_COMPACT_KILL_PEER,
                                             {root_, Host("HDD/USR/WP/data.gpx"), Host("old.txt"), ready});
            ASSERT_TRUE(peer.Started());
            ASSERT_TRUE(cvnHostTesting::Eventually([&] { return std::filesystem::exists(ready) || !peer.Running(); },
                                                   std::chrono::seconds(60)));
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 300000));
            ASSERT_TRUE(peer.Running()) << "the peer failed on its own";
            peer.Kill();
        }
        const std::string now = ReadHost("HDD/USR/WP/data.gpx");
        if (now == oldText) {
            ++old;
        } else {
            // The compaction drops each comment and keeps the line break after it.
            std::string expected = oldText;
            for (size_t at = expected.find("<!--"); at != std::string::npos; at = expected.find("<!--", at))
                expected.erase(at, expected.find("-->", at) + 3 - at);
            ASSERT_EQ(now, expected) << "the data file is cut";
            ++compacted;
        }
        ASSERT_TRUE(Open());
        EXPECT_EQ(api_.GetCount(UGDS_Object_e::Waypoint), 200);
        api_.DeInit();
    }
    // The loop proves something only when kills found both.
    EXPECT_GT(compacted, 0);
    EXPECT_GT(old, 0);
    RecordProperty("compacted", compacted);
    RecordProperty("old", old);
}

}  // namespace
