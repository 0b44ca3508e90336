// A peer adds, updates and deletes waypoints and is killed at random moments, inside file
// changes too. After each kill and a restart of the store the new-waypoint file parses and
// validates, holds every change the peer saw returned, and the one in flight as it was before
// or after; no journal or leftover stays.
#include "UgdsGpxCheck.h"
#include "UgdsPathText.h"
#include "UgdsPointsKill.h"
#include "UgdsTestStore.h"
#include "testing/cvnHostPeerProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <thread>

using namespace UgdsTesting;

namespace {

constexpr int kDefaultRounds = 100;
constexpr char kRoundsVariable[] = "CVN_UGDS_POINTS_KILL_ROUNDS";

using Points = KillModel;  // name -> latitude text

class PointsKillLoopTest : public StoreTest {};

TEST_F(PointsKillLoopTest, EveryKillLeavesEachFileBeforeOrAfterTheChangeInFlight)
{
    int rounds = kDefaultRounds;
    if (const char* given = std::getenv(kRoundsVariable))
        rounds = std::max(1, std::atoi(given));
    const bool lint = std::system("command -v xmllint >/dev/null 2>&1") == 0;
    const std::u16string paths = BuildMutablePaths(StandardPathKeys(), false);
    params_.mutablePaths = paths.c_str();
    params_.mountedStorages = 1;
    const std::string file = "HDD/USR/WP/new.gpx";
    std::mt19937 random(4242);
    Points model;
    int inFlightNew = 0, inFlightOld = 0, changes = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string ack = Host("ack" + std::to_string(round) + ".bin");
        {
            cvnHostTesting::PeerProcess peer(CVN_UGDS_POINTS_KILL_PEER,
                                             {root_, std::to_string(random()), std::to_string(round), ack});
            ASSERT_TRUE(peer.Started());
            // The kill lands among the changes, not in the start-up (slow under the sanitizers).
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (ReadKillRecords(ack).empty() && peer.Running() && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 60000));
            ASSERT_TRUE(peer.Running()) << "the peer failed on its own";
            peer.Kill();
        }
        // The restart undoes what the kill interrupted.
        ASSERT_TRUE(Open());
        api_.DeInit();
        EXPECT_FALSE(ExistsHost(file + ".undo~"));
        EXPECT_FALSE(ExistsHost(file + "_"));
        EXPECT_FALSE(ExistsHost(file + ".new~"));

        std::optional<KillRecord> inFlight;
        ASSERT_TRUE(ReplayKillRecords(ReadKillRecords(ack), model, inFlight, changes));
        Points found;
        if (ExistsHost(file)) {
            const std::optional<std::vector<GpxPoint>> points = ParseGpxPoints(ReadHost(file));
            ASSERT_TRUE(points) << "the file does not parse";
            for (const GpxPoint& p : *points)
                ASSERT_TRUE(found.emplace(p.name, p.lat).second) << "two live entries of " << p.name;
            if (lint) {
                const std::string command = "xmllint --noout --schema '" + std::string(CVN_GPX_SCHEMA) + "' '" +
                                            Host(file) + "' >/dev/null 2>&1";
                ASSERT_EQ(std::system(command.c_str()), 0) << "the file does not validate";
            }
        }
        if (found == model) {
            if (inFlight)
                ++inFlightOld;
            continue;
        }
        ASSERT_TRUE(inFlight) << "an acknowledged change is missing";
        Points after = model;
        ApplyKillRecord(after, *inFlight);
        ASSERT_EQ(found, after) << "the change in flight is neither old nor new";
        model = after;
        ++inFlightNew;
    }
    // The loop proves something only when changes completed and kills landed inside others.
    EXPECT_GT(changes, 0);
    EXPECT_GT(inFlightOld + inFlightNew, rounds / 10);
    RecordProperty("changes", changes);
    RecordProperty("inFlightOld", inFlightOld);
    RecordProperty("inFlightNew", inFlightNew);
}

}  // namespace
