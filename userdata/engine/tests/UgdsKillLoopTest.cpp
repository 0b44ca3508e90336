// A peer runs write sessions and is killed at random moments, inside flushes too. After each
// kill the file is either rebuilt by the store or sound and holding one completed session no
// older than the last one a FlushNow acknowledged.
#include "UgdsBlockFileChecker.h"
#include "UgdsTestStore.h"
#include "testing/cvnHostPeerProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

using namespace UgdsTesting;

namespace {

constexpr int kDefaultRounds = 200;
constexpr char kRoundsVariable[] = "CVN_UGDS_KILL_ROUNDS";

class KillLoopTest : public StoreTest {};

uint32_t LastAcknowledged(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    uint32_t last = 0, value = 0;
    while (in.read(reinterpret_cast<char*>(&value), sizeof value))
        last = value;
    return last;
}

// The chains the peer keeps, with their contents checked against the writing session.
std::string CheckSessions(const BlockFileImage& image, uint32_t acknowledged)
{
    const uint32_t session = image.Add(kKillSessionWord);
    if (session < acknowledged)
        return "session " + std::to_string(session) + " older than acknowledged " + std::to_string(acknowledged);
    for (uint32_t chain = 0; chain < kKillChains; ++chain) {
        const KillChain k = KillChainOf(chain);
        const uint32_t bytes = image.Add(k.counter) * k.entrySize;
        if (bytes == 0)
            continue;
        const std::vector<uint8_t> data = image.ReadChain(image.Add(k.start), bytes);
        if (data.size() != bytes)
            return "chain " + std::to_string(chain) + " short";
        const uint32_t writer = data[0] | data[1] << 8 | data[2] << 16 | static_cast<uint32_t>(data[3]) << 24;
        if (writer == 0 || writer > session)
            return "chain " + std::to_string(chain) + " written by session " + std::to_string(writer);
        for (uint32_t i = 4; i < bytes; ++i)
            if (data[i] != PatternByte(writer, chain, i))
                return "chain " + std::to_string(chain) + " torn at byte " + std::to_string(i);
    }
    // Every placed point's reference reads a cell point of that identifier.
    const uint32_t points = image.Add(kKillPointCounter);
    const std::vector<uint8_t> entries = image.ReadChain(image.Add(kKillPointChain), points * kKillPointEntry);
    if (entries.size() != points * kKillPointEntry)
        return "point entries short";
    for (uint32_t n = 1; n <= points; ++n) {
        const size_t at = (n - 1) * kKillPointEntry + 8;
        const uint32_t reference = entries[at] | entries[at + 1] << 8 | entries[at + 2] << 16 |
                                   static_cast<uint32_t>(entries[at + 3]) << 24;
        if (reference == 0)
            continue;
        if (image.Bat(reference / image.blockSize) != UgdsFormat::kTagCell || image.U32(reference + 8) != n << 4)
            return "point " + std::to_string(n) + " has a wrong reference";
    }
    return {};
}

TEST_F(KillLoopTest, EveryKillLeavesARebuildOrACompletedSession)
{
    int rounds = kDefaultRounds;
    if (const char* given = std::getenv(kRoundsVariable))
        rounds = std::max(1, std::atoi(given));
    const std::string ack = Host("ack.bin");
    std::mt19937 random(12345);
    int sound = 0, rebuilt = 0;
    uint64_t points = 0;  // placed points found in sound files
    // A slow machine (the sanitizer, a loaded host) gets less done before each kill: beyond the
    // rounds asked for, the loop goes on (up to four times as many) until a sound file has
    // shown placed points.
    for (int round = 0; round < rounds || (round < rounds * 4 && (sound == 0 || points == 0)); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        {
            cvnHostTesting::PeerProcess peer(CVN_UGDS_KILL_PEER, {root_, std::to_string(random()), ack});
            ASSERT_TRUE(peer.Started());
            // Past the rounds asked for, each further 50 rounds double the time the peer gets
            // (at most sixteen times), so that a loaded machine still reaches its points.
            const int stretch = round < rounds ? 1 : 1 << std::min(4, (round - rounds) / 50 + 1);
            std::this_thread::sleep_for(std::chrono::microseconds((2000 + random() % 60000) * stretch));
            ASSERT_TRUE(peer.Running()) << "the peer failed on its own";
            peer.Kill();
        }
        std::vector<ChainDef> chains;
        const CheckResult check = CheckBlockFile(Host(kBinHost), {});
        if (check.verdict != Verdict::Missing && check.verdict != Verdict::Rejected) {
            for (uint32_t chain = 0; chain < kKillChains; ++chain) {
                const KillChain k = KillChainOf(chain);
                chains.push_back({check.image.Add(k.start), check.image.Add(k.counter) * k.entrySize});
            }
            chains.push_back({check.image.Add(kKillPointChain), check.image.Add(kKillPointCounter) * kKillPointEntry});
        }
        const CheckResult full = CheckBlockFile(Host(kBinHost), chains);
        ASSERT_NE(full.verdict, Verdict::Broken) << full.problem;
        if (full.verdict == Verdict::Sound) {
            ASSERT_EQ(CheckSessions(full.image, LastAcknowledged(ack)), "");
            points += full.image.Add(kKillPointCounter);
            ++sound;
        } else {
            ++rebuilt;
        }
        // The store agrees: a sound file is opened as it is, anything else is rebuilt.
        ASSERT_TRUE(Open());
        EXPECT_EQ((Engine().Flags() & UGDS::kFlagCreated) != 0, full.verdict != Verdict::Sound);
        if (full.verdict != Verdict::Sound)
            std::filesystem::remove(ack);  // a new file starts the sessions again
        api_.DeInit();
    }
    EXPECT_GT(sound, 0);
    EXPECT_GT(points, 0u);
    RecordProperty("sound", sound);
    RecordProperty("rebuilt", rebuilt);
}

}  // namespace
