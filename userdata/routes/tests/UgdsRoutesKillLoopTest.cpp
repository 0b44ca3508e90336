// A peer rewrites a route's file and replaces its head in turn and is killed at random
// moments. After every kill the route file is whole (the old text or the new one) and reads
// as GPX, with the points of one step.
#include "UgdsPathText.h"
#include "UgdsRouteFiles.h"
#include "UgdsRouteStore.h"
#include "UgdsRoutesKill.h"
#include "UgdsTestStore.h"
#include "testing/cvnHostPeerProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <thread>

using namespace UgdsTesting;
using namespace UgdsRouteKill;

namespace {

constexpr int kDefaultRounds = 30;
constexpr char kRoundsVariable[] = "CVN_UGDS_ROUTES_KILL_ROUNDS";

std::vector<Record> ReadRecords(const std::string& path)
{
    std::vector<Record> records;
    std::ifstream in(path, std::ios::binary);
    Record record;
    while (in.read(reinterpret_cast<char*>(&record), sizeof record))
        records.push_back(record);
    return records;
}

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

class RoutesKillLoopTest : public StoreTest {};

TEST_F(RoutesKillLoopTest, EveryKillLeavesTheOldFileOrTheNewOneWhole)
{
    int rounds = kDefaultRounds;
    if (const char* given = std::getenv(kRoundsVariable))
        rounds = std::max(1, std::atoi(given));
    const bool lint = std::system("command -v xmllint >/dev/null 2>&1") == 0;
    std::mt19937 random(7676);
    // The route the peers work on, made and stored here.
    cvnHost::SetDebugSink([](std::u16string_view) {});
    const std::u16string paths = BuildMutablePaths(StandardPathKeys(), false);
    params_.mutablePaths = paths.c_str();
    params_.mountedStorages = 1;
    ASSERT_TRUE(Open());
    const std::string head = Head(0);
    std::vector<RoutePoint> first = Points(0);
    ASSERT_EQ(RTE_ExportGpx(Engine(), u"Kill.gpx", head.data(), head.size(), first.data(),
                            static_cast<uint32_t>(first.size())),
              UgdsRoutes::IdOf(2));
    api_.DeInit();
    uint32_t steps = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string ack = Host("ack" + std::to_string(round) + ".bin");
        {
            cvnHostTesting::PeerProcess peer(CVN_UGDS_ROUTES_KILL_PEER, {root_, ack});
            ASSERT_TRUE(peer.Started());
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (ReadRecords(ack).empty() && peer.Running() && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 300000));
            if (!peer.Running()) {
                uint32_t code = 0;
                for (const Record& r : ReadRecords(ack))
                    code = r.type == kFailed ? r.step : code;
                FAIL() << "the peer failed on its own: " << code;
            }
            peer.Kill();
        }
        for (const Record& r : ReadRecords(ack))
            if (r.type == kDone)
                ++steps;
        size_t files = 0;
        ASSERT_TRUE(std::filesystem::exists(Host(kFolder)));
        for (const auto& entry : std::filesystem::directory_iterator(Host(kFolder))) {
            const std::string name = entry.path().string();
            if (name.size() < 4 || name.substr(name.size() - 4) != ".gpx")
                continue;
            ++files;
            std::ifstream in(name, std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), {});
            ASSERT_GE(text.size(), 12u) << name;
            ASSERT_EQ(text.substr(text.size() - 12), "</rte></gpx>") << name;
            ASSERT_EQ(Count(text, "<rte>"), 1u) << text;
            const size_t points = Count(text, "<rtept ");
            ASSERT_GE(points, 2u) << text;
            ASSERT_LE(points, 8u) << text;
            ASSERT_EQ(Count(text, "</rtept>"), points) << text;
            ASSERT_TRUE(std::regex_search(text, std::regex("<name>H[0-9]+</name>"))) << text.substr(0, 300);
            if (lint) {
                ASSERT_EQ(std::system(("xmllint --noout '" + name + "' >/dev/null 2>&1").c_str()), 0) << name;
            }
        }
        ASSERT_EQ(files, 1u) << "one route, one file";
    }
    EXPECT_GT(steps, static_cast<uint32_t>(rounds)) << "the peers did work between kills";
    RecordProperty("steps", static_cast<int>(steps));
    cvnHost::SetDebugSink({});
}

}  // namespace
