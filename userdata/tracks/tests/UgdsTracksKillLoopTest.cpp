// A peer records points into the active track and is killed at random moments: in batch
// writes and block stores, and in the start-up trim of a file that grew too long. After each
// kill and a restart the file holds whole records that are a prefix of the points recorded
// (at most the batch not yet written missing), and the store's active track equals it.
#include "UGDS.h"
#include "UgdsBlockFileChecker.h"
#include "UgdsPathText.h"
#include "UgdsTestStore.h"
#include "UgdsTrackChains.h"
#include "UgdsTrackStore.h"
#include "UgdsTracksKill.h"
#include "testing/cvnHostPeerProcess.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

using namespace UgdsTesting;

namespace {

constexpr int kDefaultRounds = 40;
constexpr char kRoundsVariable[] = "CVN_UGDS_TRACKS_KILL_ROUNDS";

std::vector<TrackKillRecord> ReadRecords(const std::string& path)
{
    std::vector<TrackKillRecord> records;
    std::ifstream in(path, std::ios::binary);
    TrackKillRecord record;
    while (in.read(reinterpret_cast<char*>(&record), sizeof record))
        records.push_back(record);
    return records;
}

class TracksKillLoopTest : public StoreTest {};

TEST_F(TracksKillLoopTest, EveryKillLeavesTheFileAPrefixOfThePointsAndTheStoreEqualToIt)
{
    int rounds = kDefaultRounds;
    if (const char* given = std::getenv(kRoundsVariable))
        rounds = std::max(1, std::atoi(given));
    cvnHost::SetDebugSink([](std::u16string_view) {});
    const UgdsInitParams_t base = TrackKillParams();
    const std::u16string paths = BuildMutablePaths(StandardPathKeys(), false);
    const bool lint = std::system("command -v xmllint >/dev/null 2>&1") == 0;
    std::mt19937 random(7171);
    uint32_t lastDone = 0;
    int checks = 0, trims = 0, early = 0, saves = 0;
    // A slow machine writes fewer points per round: beyond the rounds asked for, the loop goes
    // on (up to four times as many) until it has trimmed, saved and recorded past the limit.
    const int maxRounds = rounds * 4;
    const auto enough = [&] {
        return trims > 0 && saves > 0 && lastDone > kTrackKillBase + kTrackKillMaxPoints;
    };
    for (int round = 0; round < maxRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string ack = Host("ack" + std::to_string(round) + ".bin");
        // Now and then the kill comes early, while the peer restores and trims the file.
        const bool killEarly = random() % 3 == 0;
        const uint64_t before = ReadHost(kTrackKillActiveHost).size();
        {
            cvnHostTesting::PeerProcess peer(CVN_UGDS_TRACKS_KILL_PEER, {root_, ack});
            ASSERT_TRUE(peer.Started());
            if (killEarly) {
                std::this_thread::sleep_for(std::chrono::microseconds(random() % 40000));
                ++early;
            } else {
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
                while (ReadRecords(ack).empty() && peer.Running() && std::chrono::steady_clock::now() < deadline)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                std::this_thread::sleep_for(std::chrono::microseconds(random() % 400000));
            }
            ASSERT_TRUE(peer.Running()) << "the peer failed on its own";
            peer.Kill();
        }
        if (before > 16ull * kTrackKillMaxPoints)
            ++trims;
        for (const TrackKillRecord& r : ReadRecords(ack)) {
            if (r.type == kTrackKillDone)
                lastDone = std::max(lastDone, r.time);
            if (r.type == kTrackKillSaveDone)
                ++saves;
        }
        // Every other round the next peer finds the file as the kill left it (and trims it).
        const bool last = round + 1 == maxRounds || (round + 1 >= rounds && enough());
        if (round % 2 == 1 && !last)
            continue;
        ++checks;
        params_ = base;
        params_.binFile = kBinPath;
        params_.mutablePaths = paths.c_str();
        ASSERT_TRUE(Open());
        // Saved tracks' files: whole, or not there at all.
        if (std::filesystem::exists(Host(kTrackKillFolder))) {
            for (const auto& entry : std::filesystem::directory_iterator(Host(kTrackKillFolder))) {
                const std::string name = entry.path().string();
                ASSERT_NE(name.substr(name.size() - 5), ".new~") << "a leftover stayed: " << name;
                const std::string text = ReadHost(name.substr(root_.size() + 1));
                ASSERT_GE(text.size(), 6u) << name;
                ASSERT_EQ(text.substr(text.size() - 6), "</gpx>") << name;
                if (lint) {
                    ASSERT_EQ(std::system(("xmllint --noout '" + name + "' >/dev/null 2>&1").c_str()), 0) << name;
                }
            }
        }
        const std::string bytes = ReadHost(kTrackKillActiveHost);
        ASSERT_EQ(bytes.size() % 16, 0u);
        std::vector<TrackPoint> file(bytes.size() / 16);
        if (!bytes.empty())
            std::memcpy(file.data(), bytes.data(), bytes.size());
        ASSERT_LE(file.size(), kTrackKillMaxPoints);
        for (size_t i = 0; i < file.size(); ++i) {
            const TrackPoint want = TrackKillPoint(file[i].time);
            ASSERT_EQ(file[i].lon, want.lon) << i;
            ASSERT_EQ(file[i].lat, want.lat) << i;
            ASSERT_EQ(file[i].flags & ~TrackFlags::kSegmentEnd, want.flags) << i;
            if (i > 0) {
                ASSERT_EQ(file[i].time, file[i - 1].time + 1) << "a point is missing or doubled at " << i;
            }
        }
        if (lastDone != 0) {
            const uint32_t newest = file.empty() ? kTrackKillBase - 1 : file.back().time;
            EXPECT_LE(lastDone, newest + 16) << "more than the unwritten batch is missing";
        }
        const int n = TRK_ReadTrackPoints(Engine(), 0x17, 0, 0, nullptr);
        std::vector<TrackPoint> stored(static_cast<size_t>(std::max(n, 0)));
        if (n > 0) {
            ASSERT_EQ(TRK_ReadTrackPoints(Engine(), 0x17, 0, n, stored.data()), n);
        }
        ASSERT_EQ(stored.size(), file.size());
        for (size_t i = 0; i < file.size(); ++i) {
            ASSERT_EQ(std::memcmp(&stored[i], &file[i], 16), 0) << "store and file differ at " << i;
        }
        EXPECT_FALSE(ExistsHost(std::string(kTrackKillActiveHost) + ".tmp"));
        api_.DeInit();
        const BlockFileImage image = CheckBlockFile(Host(kBinHost), {}).image;
        const CheckResult check = CheckBlockFile(Host(kBinHost), TrackChains(image));
        ASSERT_EQ(check.verdict, Verdict::Sound) << check.problem << " (" << static_cast<int>(check.verdict) << ")";
        if (last)
            break;
    }
    EXPECT_GT(lastDone, kTrackKillBase + kTrackKillMaxPoints) << "the loop recorded enough to trim";
    EXPECT_GT(trims, 0);
    EXPECT_GT(saves, 0);
    RecordProperty("saves", saves);
    RecordProperty("checks", checks);
    RecordProperty("trims", trims);
    RecordProperty("early", early);
    cvnHost::SetDebugSink({});
}

}  // namespace
