#include "VigiloCapture.h"
#include "VigiloLog.h"
#include "VigiloMemoryLog.h"
#include "VigiloSounds.h"
#include "VigiloConfig.h"

#include "cvnHost.h"
#include "cvnHostFile.h"
#include "cvnHostHardware.h"
#include "cvnHostRegistry.h"
#include "cvnHostShared.h"
#include "testing/cvnHostPeerProcess.h"
#include "testing/cvnHostTestRoot.h"
#include "testing/cvnHostWindowTesting.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

class RoundRobin : public cvnHostTesting::DeviceRootTest {
protected:
    bool Arrange(int32_t limit)
    {
        return ArrangeCrashDumps("\\HDD\\DumpFiles.RoundRobin\\", "\\HDD\\DumpFiles\\", limit);
    }
    std::string Entry(int number, const std::string& name) const
    {
        char folder[16];
        std::snprintf(folder, sizeof folder, "%08i", number);
        return "HDD/DumpFiles.RoundRobin/" + std::string(folder) + "/" + name;
    }
};

TEST_F(RoundRobin, EachStartMovesTheDumpsIntoTheNextEntry)
{
    WriteHost("HDD/DumpFiles/.none", "");
    std::filesystem::remove(Host("HDD/DumpFiles/.none"));
    ASSERT_TRUE(Arrange(5242880));
    EXPECT_TRUE(ExistsHost("HDD/DumpFiles.RoundRobin"));
    EXPECT_FALSE(ExistsHost(Entry(1, "")));  // nothing to move, no entry

    WriteHost("HDD/DumpFiles/VGReport.txt", "report");
    WriteHost("HDD/DumpFiles.RoundRobin/stray.txt", "x");
    WriteHost("HDD/DumpFiles.RoundRobin/00000007/old.txt", "old");
    ASSERT_TRUE(Arrange(5242880));
    EXPECT_EQ(ReadHost(Entry(8, "VGReport.txt")), "report");
    EXPECT_FALSE(ExistsHost("HDD/DumpFiles/VGReport.txt"));
    EXPECT_FALSE(ExistsHost("HDD/DumpFiles.RoundRobin/stray.txt"));
    EXPECT_TRUE(ExistsHost(Entry(7, "old.txt")));
}

// Two dump folders holding files of the same name: both arrive, each in its own sub-folder.
TEST_F(RoundRobin, SubFoldersKeepTheirPlaceAndNothingIsLost)
{
    WriteHost("HDD/DumpFiles/a/dump.kdmp", "first");
    WriteHost("HDD/DumpFiles/b/dump.kdmp", "second");
    WriteHost("HDD/DumpFiles/b/deeper/c.txt", "third");
    WriteHost("HDD/DumpFiles/dump.kdmp", "top");
    ASSERT_TRUE(Arrange(5242880));
    EXPECT_EQ(ReadHost(Entry(1, "a/dump.kdmp")), "first");
    EXPECT_EQ(ReadHost(Entry(1, "b/dump.kdmp")), "second");
    EXPECT_EQ(ReadHost(Entry(1, "b/deeper/c.txt")), "third");
    EXPECT_EQ(ReadHost(Entry(1, "dump.kdmp")), "top");
    EXPECT_FALSE(ExistsHost("HDD/DumpFiles/a"));
    EXPECT_FALSE(ExistsHost("HDD/DumpFiles/b"));
}

// A dump that cannot be moved (held open) stays where it is, with its folder; the rest moves.
TEST_F(RoundRobin, WhatCannotBeMovedStaysInPlace)
{
    WriteHost("HDD/DumpFiles/a/held.kdmp", "held");
    WriteHost("HDD/DumpFiles/a/free.kdmp", "free");
    WriteHost("HDD/DumpFiles/loose.kdmp", "loose");
    {
        cvnHost::Ref<cvnHost::File> held = cvnHost::OpenFile(u"\\HDD\\DumpFiles\\a\\held.kdmp", cvnHost::kAccessRead,
                                                             cvnHost::Disposition::OpenExisting, cvnHost::Sharing::None);
        ASSERT_TRUE(held);
        ASSERT_TRUE(Arrange(5242880));
    }
    EXPECT_EQ(ReadHost("HDD/DumpFiles/a/held.kdmp"), "held");
    EXPECT_EQ(ReadHost(Entry(1, "loose.kdmp")), "loose");
    EXPECT_TRUE(ExistsHost(Entry(1, "a")));
    // Moved at the next start, into the next entry.
    ASSERT_TRUE(Arrange(5242880));
    EXPECT_FALSE(ExistsHost("HDD/DumpFiles/a"));
    const bool moved = ReadHost(Entry(2, "a/held.kdmp")) == "held";
    EXPECT_TRUE(moved);
    EXPECT_EQ(ReadHost(Entry(1, "a/free.kdmp")) + ReadHost(Entry(2, "a/free.kdmp")), "free");
}

TEST_F(RoundRobin, OldestEntriesGoFirstToTheLimit)
{
    WriteHost("HDD/DumpFiles.RoundRobin/00000002/f", std::string(100, 'b'));
    WriteHost("HDD/DumpFiles.RoundRobin/00000001/f", std::string(100, 'a'));
    WriteHost("HDD/DumpFiles.RoundRobin/notes/f", std::string(100, 'n'));  // counts as number 0
    WriteHost("HDD/DumpFiles/new", std::string(100, 'c'));
    ASSERT_TRUE(Arrange(250));
    EXPECT_FALSE(ExistsHost("HDD/DumpFiles.RoundRobin/notes"));
    EXPECT_FALSE(ExistsHost(Entry(1, "")));
    EXPECT_TRUE(ExistsHost(Entry(2, "f")));
    EXPECT_TRUE(ExistsHost(Entry(3, "new")));

    // The new entry alone over the limit: every old one goes, the new one stays.
    WriteHost("HDD/DumpFiles/big", std::string(400, 'd'));
    ASSERT_TRUE(Arrange(250));
    EXPECT_FALSE(ExistsHost(Entry(2, "")));
    EXPECT_FALSE(ExistsHost(Entry(3, "")));
    EXPECT_TRUE(ExistsHost(Entry(4, "big")));
}

TEST_F(RoundRobin, FolderRoutines)
{
    WriteHost("t/a/1", "12345");
    WriteHost("t/a/b/2", "123");
    EXPECT_EQ(GetFolderSize(u"\\t\\"), 8);
    EXPECT_TRUE(DeleteFolderTree(u"\\t\\a\\"));
    EXPECT_FALSE(ExistsHost("t/a"));
    EXPECT_EQ(GetFolderSize(u"\\t\\"), 0);
}

// The dump settings as the platform's error reporting keeps them, and the routines' lines on the
// kernel debug output.
class DumpSettings : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        cvnHost::SetDebugSink([this](std::u16string_view line) {
            if (line.rfind(u"Registry value", 0) == 0) {
                std::lock_guard<std::mutex> lock(mutex_);
                lines_.emplace_back(line);
            }
        });
    }
    void TearDown() override
    {
        cvnHost::SetDebugSink(nullptr);
        DeviceRootTest::TearDown();
    }
    std::vector<std::u16string> TakeLines()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(lines_, {});
    }
    static void Set(const std::u16string& name, const cvnHost::RegistryData& data)
    {
        if (const auto* number = std::get_if<uint32_t>(&data))
            ASSERT_TRUE(cvnHost::RegistrySetDword(cvnHost::RegistryRoot::LocalMachine, kDumpSettingsKey, name, *number));
        else
            ASSERT_TRUE(cvnHost::RegistrySetString(cvnHost::RegistryRoot::LocalMachine, kDumpSettingsKey, name,
                                                   std::get<std::u16string>(data)));
    }
    std::mutex mutex_;
    std::vector<std::u16string> lines_;
};

TEST_F(DumpSettings, DumpTypeIsMadeTwoOnlyWhereItIsANumber)
{
    const std::u16string read = u"Registry value read: DumpType\r\n";
    const std::u16string wrong = u"Registry value exist, but have invalid type: DumpType\r\n";
    const struct {
        std::optional<cvnHost::RegistryData> before;
        std::optional<cvnHost::RegistryData> after;
        std::vector<std::u16string> lines;
    } table[] = {
        {uint32_t(5), uint32_t(2), {read}},
        {uint32_t(2), uint32_t(2), {read}},
        {std::u16string(u"5"), std::u16string(u"5"), {wrong}},
        {std::nullopt, std::nullopt, {}},  // never created
    };
    for (std::size_t i = 0; i < std::size(table); ++i) {
        std::filesystem::remove_all(Host("Registry"));
        ASSERT_TRUE(cvnHost::RegistrySetDword(cvnHost::RegistryRoot::LocalMachine, kDumpSettingsKey, u"Other", 0));
        if (table[i].before)
            Set(u"DumpType", *table[i].before);
        TakeLines();
        EnsureDumpType();
        EXPECT_EQ(cvnHost::RegistryGetValue(cvnHost::RegistryRoot::LocalMachine, kDumpSettingsKey, u"DumpType"),
                  table[i].after)
            << i;
        EXPECT_EQ(TakeLines(), table[i].lines) << i;
    }
}

TEST_F(DumpSettings, DumpFolderOnlyFromAnEnabledNumberAndAFittingText)
{
    const struct {
        std::optional<cvnHost::RegistryData> enabled;
        std::optional<std::u16string> directory;
        std::string folder;
        std::vector<std::u16string> lines;
    } table[] = {
        {uint32_t(1), u"\\HDD\\Dumps", "\\HDD\\Dumps\\",
         {u"Registry value read: DumpEnabled\r\n", u"Registry value read: DumpDirectory\r\n"}},
        {uint32_t(0), u"\\HDD\\Dumps", "\\NULL\\",
         {u"Registry value read: DumpEnabled\r\n", u"Registry value read: DumpDirectory\r\n"}},
        {std::u16string(u"1"), u"\\HDD\\Dumps", "\\NULL\\",
         {u"Registry value exist, but have invalid type: DumpEnabled\r\n"}},
        // No folder must never leave the root as the dump folder.
        {uint32_t(1), std::nullopt, "\\NULL\\", {u"Registry value read: DumpEnabled\r\n"}},
        {uint32_t(1), u"\\" + std::u16string(258, u'd'), "\\" + std::string(258, 'd') + "\\",
         {u"Registry value read: DumpEnabled\r\n", u"Registry value read: DumpDirectory\r\n"}},
        {uint32_t(1), u"\\" + std::u16string(259, u'd'), "\\NULL\\", {u"Registry value read: DumpEnabled\r\n"}},
    };
    for (std::size_t i = 0; i < std::size(table); ++i) {
        std::filesystem::remove_all(Host("Registry"));
        if (table[i].enabled)
            Set(u"DumpEnabled", *table[i].enabled);
        if (table[i].directory)
            Set(u"DumpDirectory", *table[i].directory);
        TakeLines();
        EXPECT_EQ(DumpFolderFromSettings(), table[i].folder) << i;
        EXPECT_EQ(TakeLines(), table[i].lines) << i;
    }
}

// The dump step waits while the platform's dump writing holds its mutex, and captures once it
// is free; with no dump writer here the capture fails.
TEST_F(DumpSettings, DumpWaitsForTheDumpFilesMutex)
{
    ::setenv("CVN_DEVICE_SCOPE", ("vgdump" + std::to_string(::getpid())).c_str(), 1);
    ASSERT_TRUE(OpenVigiloLog("\\VGLog.txt"));
    std::mutex gate;
    std::condition_variable changed;
    bool held = false, release = false;
    std::thread platform([&] {
        std::unique_ptr<cvnHost::NamedMutex> mutex = cvnHost::NamedMutex::OpenOrCreate(kDumpFilesMutex);
        const bool locked = mutex && mutex->Lock() == cvnHost::LockResult::Acquired;
        std::unique_lock<std::mutex> lock(gate);
        held = true;
        changed.notify_all();
        changed.wait(lock, [&] { return release; });
        if (locked)
            mutex->Unlock();
    });
    {
        std::unique_lock<std::mutex> lock(gate);
        changed.wait(lock, [&] { return held; });
    }
    bool dumped = true;
    std::thread capture([&] { dumped = CreateFullDump(); });
    EXPECT_TRUE(cvnHostTesting::Eventually([&] { return ReadHost("VGLog.txt").find("CreateFullDump begin.\r\n") != std::string::npos; }));
    EXPECT_EQ(ReadHost("VGLog.txt").find("CaptureDump"), std::string::npos) << "captured under the platform's lock";
    {
        std::lock_guard<std::mutex> lock(gate);
        release = true;
    }
    changed.notify_all();
    platform.join();
    capture.join();
    CloseVigiloLog();
    cvnHost::NamedMutex::Unlink(kDumpFilesMutex);
    ::unsetenv("CVN_DEVICE_SCOPE");
    EXPECT_FALSE(dumped);
    const std::string log = ReadHost("VGLog.txt");
    const std::size_t ok = log.find("Waiting for dump file mutex OK. CaptureDump...\r\n");
    const std::size_t call = log.find("CaptureDumpFileOnDevice (PID=");
    ASSERT_NE(ok, std::string::npos);
    EXPECT_LT(ok, call);
    EXPECT_LT(call, log.find("Error.\r\n"));
}

class Sounds : public cvnHostTesting::DeviceRootTest {
protected:
    // (frequency, duration) of each tone started on the beeper.
    static std::vector<std::pair<uint32_t, uint32_t>> Tones()
    {
        std::vector<cvnHost::HardwareRequest> beeper;
        for (const cvnHost::HardwareRequest& request : cvnHost::HardwareRequests())
            if (request.kind == cvnHost::HardwareRequest::Kind::Beeper)
                beeper.push_back(request);
        std::vector<std::pair<uint32_t, uint32_t>> tones;
        for (std::size_t i = 2; i < beeper.size(); ++i)
            if (beeper[i].code == 0x430DC && beeper[i - 2].code == 0x430D4 && beeper[i - 1].code == 0x430D8)
                tones.emplace_back(beeper[i - 2].value, beeper[i - 1].value);
        return tones;
    }
};

TEST_F(Sounds, TonePatternsOnTheBeeperOpenedOnce)
{
    VigiloConfig config;
    config.useDorvelSoundPatch = true;
    cvnHost::ClearHardwareRequests();
    // A run whose first tone finds no beeper stays silent, also once the beeper is there.
    SetSoundFolder("\\");
    cvnHost::SetDriverPresent(u"Bep1:", false);
    PlayTone(1000, 1);
    cvnHost::SetDriverPresent(u"Bep1:", true);
    PlayTone(1000, 1);
    EXPECT_TRUE(Tones().empty());

    // The next run opens it: three short, three long and three short tones; then seven falling.
    SetSoundFolder("\\");
    PlaySuccessSound(config);
    PlayFailSound(config);
    std::vector<std::pair<uint32_t, uint32_t>> expected;
    for (const uint32_t ms : {100, 100, 100, 300, 300, 300, 100, 100, 100})
        expected.emplace_back(1050, ms);
    for (uint32_t hz = 1350; hz >= 750; hz -= 100)
        expected.emplace_back(hz, 200);
    EXPECT_EQ(Tones(), expected);
}

class MemoryLog : public cvnHostTesting::WindowTest {};

uint32_t Word(const std::string& bytes, std::size_t offset)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

// Two programs of this device: each has a record in every sample, and its path once.
TEST_F(MemoryLog, ProcessesOfThisDeviceWithTheirPathsOnce)
{
    ::setenv(cvnHost::kDeviceRootVariable, root_.c_str(), 1);
    cvnHostTesting::PeerProcess first(CVN_HOST_PEER, {"window", root_, "PEERA", Host("a.log"), "1", "1"});
    cvnHostTesting::PeerProcess second(CVN_HOST_PEER, {"window", root_, "PEERB", Host("b.log"), "1", "1"});
    ::unsetenv(cvnHost::kDeviceRootVariable);
    ASSERT_NE(AwaitWindow(u"PEERA"), 0u);
    ASSERT_NE(AwaitWindow(u"PEERB"), 0u);
    ASSERT_EQ(StartMemoryMonitor(MemoryMonitorType::Detailed, "\\MMLog.bin", 1), 0);
    MemoryMonitorStep();
    CloseMemoryMonitor();
    const std::string bytes = ReadHost("MMLog.bin");
    ASSERT_GE(bytes.size(), 64u);
    EXPECT_EQ(bytes.substr(0, 8), "CVN_MMON");
    EXPECT_EQ(Word(bytes, 8), 1u | 3u << 16);
    std::size_t at = 32;
    std::vector<uint32_t> counts;
    std::vector<std::vector<uint32_t>> offsets;
    while (at + 32 <= bytes.size()) {
        const uint32_t size = Word(bytes, at);
        const uint32_t count = Word(bytes, at + 4);
        ASSERT_GE(size, 32u + 24u * count);
        counts.push_back(count);
        std::vector<uint32_t> sample;
        for (uint32_t i = 0; i < count; ++i)
            sample.push_back(Word(bytes, at + 32 + 24 * i));
        offsets.push_back(sample);
        at += size;
    }
    EXPECT_EQ(at, bytes.size());
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_GE(counts[0], 3u);  // this test and its two peers
    EXPECT_EQ(counts[0], counts[1]);
    EXPECT_EQ(offsets[0], offsets[1]);  // paths written once, pointed at again
    // The second sample is only header and records: no path again.
    EXPECT_EQ(Word(bytes, 32 + Word(bytes, 32)), 32u + 24u * counts[1]);
    int peers = 0;
    for (const uint32_t offset : offsets[0]) {
        std::u16string path;
        for (std::size_t i = offset; i + 1 < bytes.size() && (bytes[i] || bytes[i + 1]); i += 2)
            path.push_back(char16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8));
        peers += cvnHost::ToUtf8(path).find("cvnHostPeer") != std::string::npos;
    }
    EXPECT_EQ(peers, 2);
}

TEST_F(MemoryLog, ShortWritesTheHeaderAlone)
{
    ASSERT_EQ(StartMemoryMonitor(MemoryMonitorType::Short, "\\MMLog.bin", 1), 0);
    MemoryMonitorStep();
    MemoryMonitorStep();
    CloseMemoryMonitor();
    EXPECT_EQ(ReadHost("MMLog.bin").size(), 32u);
    EXPECT_EQ(StartMemoryMonitor(MemoryMonitorType::Detailed, "\\no\\such\\MMLog.bin", 1), -13);
}

}  // namespace
