// A peer adds, updates and deletes entries of the address book and of the scrambled logbook and
// is killed at random moments, inside file changes too. After each kill and a restart of the
// store every file parses, holds every change the peer saw returned, and the entry in flight as
// it was before or after; no journal or temporary file stays. The loop runs until kills have
// landed in flight of every kind of change, both before and after it took effect.
#include "UgdsAbKill.h"
#include "UgdsDataFiles.h"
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

constexpr int kDefaultMaxRounds = 400;
constexpr char kRoundsVariable[] = "CVN_UGDS_AB_KILL_MAX_ROUNDS";
// Kills wanted in flight of each operation (add, update, delete), before and after it landed.
constexpr int kWantedBefore = 3, kWantedAfter = 2;

using Entries = KillModel;  // name -> version

std::string Between(const std::string& text, size_t from, size_t to, const std::string& open, const std::string& close)
{
    const size_t a = text.find(open, from);
    const size_t b = a == std::string::npos ? a : text.find(close, a);
    return b == std::string::npos || b > to ? "" : text.substr(a + open.size(), b - a - open.size());
}

// The live entries of a plain file (comments skipped); false when one is there twice or a
// comment has no end.
bool LiveEntries(const std::string& text, Entries& out)
{
    for (size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
        if (text.compare(at, 4, "<!--") == 0) {
            at = text.find("-->", at);
            if (at == std::string::npos)
                return false;
        } else if (text.compare(at, 8, "<AbItem>") == 0) {
            const size_t end = text.find("</AbItem>", at);
            if (end == std::string::npos)
                return false;
            if (!out.emplace(Between(text, at, end, "<name>", "</name>"),
                             Between(text, at, end, "<WorkPhone>", "</WorkPhone>"))
                     .second)
                return false;
            at = end;
        }
    }
    return true;
}

class AbKillLoopTest : public StoreTest {};

TEST_F(AbKillLoopTest, EveryKillLeavesEachFileBeforeOrAfterTheEntryInFlight)
{
    int maxRounds = kDefaultMaxRounds;
    if (const char* given = std::getenv(kRoundsVariable))
        maxRounds = std::max(1, std::atoi(given));
    const std::u16string paths = AbKillPaths();
    SetAbKillParams(params_, paths);
    std::mt19937 random(7878);
    Entries model;
    int changes = 0, rounds = 0;
    int before[4] = {}, after[4] = {};  // by operation
    const auto covered = [&] {
        for (uint32_t op : {kKillAdd, kKillUpdate, kKillDelete})
            if (before[op] < kWantedBefore || after[op] < kWantedAfter)
                return false;
        return true;
    };
    for (; rounds < maxRounds && !covered(); ++rounds) {
        SCOPED_TRACE("round " + std::to_string(rounds));
        const std::string ack = Host("ack" + std::to_string(rounds) + ".bin");
        {
            cvnHostTesting::PeerProcess peer(CVN_UGDS_AB_KILL_PEER,
                                             {root_, std::to_string(random()), std::to_string(rounds), ack});
            ASSERT_TRUE(peer.Started());
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (ReadKillRecords(ack).empty() && peer.Running() && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 60000));
            ASSERT_TRUE(peer.Running()) << "the peer failed on its own (it reads the files back at its start)";
            peer.Kill();
        }
        // The restart undoes what the kill interrupted.
        ASSERT_TRUE(Open());
        api_.DeInit();
        Entries found;
        for (size_t f = 0; f < std::size(kAbKillFiles); ++f) {
            const std::string file = kAbKillFiles[f];
            EXPECT_FALSE(ExistsHost(file + ".undo~"));
            EXPECT_FALSE(ExistsHost(file + ".tmp"));
            if (!ExistsHost(file))
                continue;
            std::string text = ReadHost(file);
            if (f == 1)
                TXT_Scramble(reinterpret_cast<uint8_t*>(text.data()), text.size());
            WriteHost("plain.xml", text);
            ASSERT_EQ(std::system(("xmllint --noout '" + Host("plain.xml") + "' 2>/dev/null").c_str()), 0)
                << file << " does not parse";
            ASSERT_TRUE(LiveEntries(text, found)) << file;
        }
        std::optional<KillRecord> inFlight;
        ASSERT_TRUE(ReplayKillRecords(ReadKillRecords(ack), model, inFlight, changes));
        if (found == model) {
            if (inFlight)
                ++before[inFlight->op];
            continue;
        }
        ASSERT_TRUE(inFlight) << "an acknowledged change is missing";
        Entries next = model;
        ApplyKillRecord(next, *inFlight);
        ASSERT_EQ(found, next) << "the entry in flight is neither old nor new";
        model = next;
        ++after[inFlight->op];
    }
    EXPECT_TRUE(covered()) << "after " << rounds << " rounds: add " << before[kKillAdd] << "/" << after[kKillAdd]
                           << ", update " << before[kKillUpdate] << "/" << after[kKillUpdate] << ", delete "
                           << before[kKillDelete] << "/" << after[kKillDelete];
    EXPECT_GT(changes, 0);
    RecordProperty("rounds", rounds);
    RecordProperty("changes", changes);
    std::printf("kill loop: %d rounds, %d changes; in flight before/after: add %d/%d, update %d/%d, delete %d/%d\n",
                rounds, changes, before[kKillAdd], after[kKillAdd], before[kKillUpdate], after[kKillUpdate],
                before[kKillDelete], after[kKillDelete]);
}

}  // namespace
