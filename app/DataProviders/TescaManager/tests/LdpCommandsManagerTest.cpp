// The positioning commands on the bus: every operation's items and payload bytes against
// recording nodes, the road mode's remembered guided flag, the refusal of a path that does not
// fit, and the commands taking effect in the real positioning component.
#include "LdpCommandsManager.h"

#include "SettingsStoreFixture.h"
#include "bvErrorLog.h"
#include "cvnCLDP_COM.h"
#include "cvnCManager.h"
#include "cvnHost.h"
#include "cvnRecordingComponent.h"
#include "testing/cvnHostTestRoot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Sent = std::pair<uint32_t, Bytes>;

template <class T>
void Put(Bytes& bytes, T value)
{
    const size_t at = bytes.size();
    bytes.resize(at + sizeof value);
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

// The text command's 555 bytes: 260 text units, flag, longitude, latitude, third, then the
// three spare numbers (zero here).
Bytes Text(const std::u16string& path = {}, int32_t flag = 0, double longitude = 0, double latitude = 0,
           double third = 0)
{
    Bytes bytes;
    for (size_t i = 0; i < 260; ++i)
        Put(bytes, static_cast<uint16_t>(i < path.size() ? path[i] : 0));
    Put(bytes, flag);
    Put(bytes, longitude);
    Put(bytes, latitude);
    Put(bytes, third);
    bytes.resize(bytes.size() + 2 + 4 + 1, 0);
    return bytes;
}

// The value command: the factor as a 32-bit float and two zero integers.
Bytes Value(float factor)
{
    Bytes bytes;
    Put(bytes, factor);
    bytes.resize(12, 0);
    return bytes;
}

Bytes Int(int32_t value)
{
    Bytes bytes;
    Put(bytes, value);
    return bytes;
}

const Bytes kEmpty(20, 0);
const Bytes kBool{0};

class LdpCommands : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        LdpCommandsManager::ResetForTest();
        std::filesystem::create_directories(Host("Log"));
        bvErrorLog_ResetForTest();
        ASSERT_EQ(bvErrorLog_Init("\\Log\\", 0), 0);
        cvnHost::SetDebugSink([this](std::u16string_view line) {
            std::lock_guard<std::mutex> lock(mutex);
            debug += cvnHost::ToUtf8(line);
        });
    }
    void TearDown() override
    {
        settingstest::StoreManager manager;
        manager.Shutdown();
        cvnHost::SetDebugSink(nullptr);
        bvErrorLog_ResetForTest();
        LdpCommandsManager::ResetForTest();
        DeviceRootTest::TearDown();
    }
    // Recording nodes for positioning and for the receiver notices, in one list of sends.
    void AttachNodes()
    {
        for (uint32_t prefix : {0x02000000u, 0x1F000000u}) {
            auto* node = new RecordingComponent;
            node->onData = [this](cvnData* item) {
                uint8_t* bytes = nullptr;
                uint32_t length = 0;
                uint16_t tag = 0;
                EXPECT_EQ(item->ToBytes(bytes, length, tag), 0) << std::hex << item->GetDataID();
                sent.emplace_back(item->GetDataID(), Bytes(bytes, bytes + length));
                delete[] bytes;
            };
            ASSERT_EQ(cvnCManager::RegisterComponent(prefix, node), 0);
        }
    }
    std::vector<uint32_t> Ids() const
    {
        std::vector<uint32_t> ids;
        for (const Sent& s : sent)
            ids.push_back(s.first);
        return ids;
    }
    int Reports(const std::string& words)
    {
        std::lock_guard<std::mutex> lock(mutex);
        int count = 0;
        for (size_t at = debug.find(words); at != std::string::npos; at = debug.find(words, at + 1))
            ++count;
        return count;
    }

    std::vector<Sent> sent;
    std::mutex mutex;
    std::string debug;
};

TEST_F(LdpCommands, EachOperationSendsItsItemsInOrderAndIsFalseWithoutPositioning)
{
    using M = LdpCommandsManager;
    const std::u16string path = u"\\SDMMC\\Log_001.log";
    const QString qpath = QString::fromStdU16String(path);
    struct Row {
        const char* name;
        std::function<bool(M&)> run;
        std::vector<Sent> expected;
    };
    const Row rows[] = {
        {"GPS on", [](M& m) { return m.SetGpsOnOff(true); }, {{0x1F000006, kBool}, {0x02001001, Text()}}},
        {"GPS off", [](M& m) { return m.SetGpsOnOff(false); }, {{0x1F000005, kBool}, {0x02001002, Text()}}},
        {"SBAS on", [](M& m) { return m.SetSbasOnOff(true); }, {{0x02001003, Text()}}},
        {"SBAS off", [](M& m) { return m.SetSbasOnOff(false); }, {{0x02001004, Text()}}},
        {"initial position", [](M& m) { return m.SetInitialPosition(47.25, 8.5, 0.0); },
         {{0x02002001, Text(u"", 0, 8.5, 47.25, 0.0)}}},
        {"record", [&](M& m) { return m.StartRecordLog(qpath); }, {{0x02004001, Text(path)}}},
        {"record stop", [](M& m) { return m.StopRecordLog(); }, {{0x02004002, Text()}}},
        {"play, repeating", [&](M& m) { return m.StartPlayLog(qpath, true); },
         {{0x02004004, Text()}, {0x02004003, Text(path, 1)}}},
        {"play once", [&](M& m) { return m.StartPlayLog(qpath, false); },
         {{0x02004004, Text()}, {0x02004003, Text(path, 0)}}},
        {"path up to its terminator",
         [](M& m) { return m.StartRecordLog(QString::fromStdU16String(std::u16string(u"a\0bc", 4))); },
         {{0x02004001, Text(u"a")}}},
        {"play stop", [](M& m) { return m.StopPlayLog(); }, {{0x02004004, Text()}}},
        {"replay, repeating", [](M& m) { return m.RestartPlayLog(true); }, {{0x02004005, Text(u"", 1)}}},
        {"replay once", [](M& m) { return m.RestartPlayLog(false); }, {{0x02004005, Text()}}},
        {"forward", [](M& m) { return m.PlayLogForward(); }, {{0x02004006, Text()}}},
        {"back", [](M& m) { return m.PlayLogBack(); }, {{0x02004007, Text()}}},
        {"simulation start", [](M& m) { return m.StartRouteSimulation(); }, {{0x02005001, Text()}}},
        {"simulation stop", [](M& m) { return m.StopRouteSimulation(); }, {{0x02005002, kEmpty}}},
        {"simulation restart", [](M& m) { return m.RestartRouteSimulation(); }, {{0x02005003, Value(1.0f)}}},
        {"simulation speed", [](M& m) { return m.SetRouteSimulationSpeed(2.5); }, {{0x02005004, Value(2.5f)}}},
        {"speed as a float", [](M& m) { return m.SetRouteSimulationSpeed(0.1); },
         {{0x02005004, Value(static_cast<float>(0.1))}}},
    };
    M manager;
    EXPECT_TRUE(manager.Initialize());
    for (const Row& row : rows)
        EXPECT_FALSE(row.run(manager)) << row.name << ": no positioning component";
    AttachNodes();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        sent.clear();
        EXPECT_TRUE(row.run(manager));
        ASSERT_EQ(Ids().size(), row.expected.size());
        for (size_t i = 0; i < sent.size(); ++i) {
            EXPECT_EQ(sent[i].first, row.expected[i].first) << i;
            EXPECT_EQ(sent[i].second, row.expected[i].second) << std::hex << sent[i].first;
        }
    }
}

TEST_F(LdpCommands, TheRoadModeRemembersTheGuidedFlagAcrossInstances)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> calls;  // (guided, onRoad), each on a fresh instance
        std::vector<Sent> expected;
    };
    const Case cases[] = {
        {"unchanged after start", {{-1, 0}}, {{0x02003002, Text()}}},
        {"guided twice", {{1, 1}, {1, 1}},
         {{0x02001005, kBool}, {0x02003001, Text()}, {0x02003005, Int(1)}, {0x02003001, Text()},
          {0x02003005, Int(1)}}},
        {"guided, then on-road only", {{1, 1}, {0, 1}},
         {{0x02001005, kBool}, {0x02003001, Text()}, {0x02003005, Int(1)}, {0x02001006, kBool},
          {0x02003001, Text()}, {0x02003005, Int(2)}}},
        {"off road, not guided", {{0, 0}}, {{0x02001006, kBool}, {0x02003002, Text()}}},
        {"guided stays remembered", {{1, 0}, {-1, 0}},
         {{0x02001005, kBool}, {0x02003002, Text()}, {0x02003005, Int(1)}, {0x02003002, Text()},
          {0x02003005, Int(1)}}},
    };
    EXPECT_FALSE(LdpCommandsManager().SetRoadMode(-1, 1)) << "no positioning component";
    AttachNodes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LdpCommandsManager::ResetForTest();
        sent.clear();
        for (const auto& [guided, onRoad] : c.calls)
            EXPECT_TRUE(LdpCommandsManager().SetRoadMode(guided, onRoad));
        ASSERT_EQ(Ids().size(), c.expected.size());
        for (size_t i = 0; i < sent.size(); ++i) {
            EXPECT_EQ(sent[i].first, c.expected[i].first) << i;
            EXPECT_EQ(sent[i].second, c.expected[i].second) << std::hex << sent[i].first;
        }
    }
}

TEST_F(LdpCommands, APathWithoutRoomForItsTerminatorIsRefusedAndNothingIsSent)
{
    AttachNodes();
    const std::u16string longest(259, u'x');
    const QString tooLong = QString(260, QChar(u'y'));
    const char* const kReport = "Log file path too long";
    LdpCommandsManager manager;

    EXPECT_FALSE(manager.StartRecordLog(tooLong));
    EXPECT_FALSE(manager.StartPlayLog(tooLong + QStringLiteral("zz"), true));
    EXPECT_TRUE(sent.empty()) << "not even the replay stop";
    EXPECT_EQ(Reports(kReport), 2);

    ASSERT_TRUE(manager.StartRecordLog(QString::fromStdU16String(longest)));
    ASSERT_TRUE(manager.StartPlayLog(QString::fromStdU16String(longest), false));
    EXPECT_EQ(Ids(), (std::vector<uint32_t>{0x02004001, 0x02004004, 0x02004003}));
    EXPECT_EQ(sent[0].second, Text(longest));
    EXPECT_EQ(sent[2].second, Text(longest));
    EXPECT_EQ(Reports(kReport), 2);
}

// The real positioning component, without a receiver on its port.
TEST_F(LdpCommands, RecordPlayRepeatAndSimulationSpeedTakeEffectInPositioning)
{
    WriteHost("App/Tesca.ini", "[LDP]\nGpsNoActivityTimeout=2000\n");
    // Paced at one second per fix: the replay outlasts the test.
    std::string log;
    for (int i = 0; i < 100; ++i)
        log += "$GPGGA,1200" + std::to_string(10 + i % 50) + ",4715.000,N,00830.000,E,1,08,1.0,400.0,M,48.0,M,,*00\r\n";
    WriteHost("HDD/play.log", log);
    auto positioning = std::make_unique<cvnCLDP_COM>(u"\\App\\Tesca.ini", 2);
    ASSERT_EQ(cvnCManager::RegisterComponent(0x02000000, positioning.get(), [](cvnBCComponent*) {}), 0);
    ASSERT_EQ(positioning->Init(), 0);
    auto state = [&] { return positioning->RecorderState().load(); };
    LdpCommandsManager commands;

    ASSERT_TRUE(commands.StartRecordLog(QStringLiteral("\\HDD\\rec.log")));
    EXPECT_EQ(state(), cvnBCLDP::kRecording);
    ASSERT_TRUE(commands.StopRecordLog());
    EXPECT_EQ(state(), cvnBCLDP::kRecorderIdle);
    EXPECT_TRUE(ExistsHost("HDD/rec.log"));

    ASSERT_TRUE(commands.StartPlayLog(QStringLiteral("\\HDD\\play.log"), false));
    EXPECT_EQ(state(), cvnBCLDP::kReplayLog);
    ASSERT_TRUE(commands.RestartPlayLog(true));
    EXPECT_EQ(state(), cvnBCLDP::kReplayLogLoop);
    ASSERT_TRUE(commands.StopPlayLog());
    EXPECT_EQ(state(), cvnBCLDP::kRecorderIdle);
    ASSERT_TRUE(commands.StartPlayLog(QStringLiteral("\\HDD\\play.log"), true));
    EXPECT_EQ(state(), cvnBCLDP::kReplayLogLoop);
    ASSERT_TRUE(commands.StopPlayLog());

    ASSERT_TRUE(commands.StartRouteSimulation());
    EXPECT_TRUE(positioning->RouteSimulation());
    ASSERT_TRUE(commands.SetRouteSimulationSpeed(2.5));
    EXPECT_EQ(positioning->Simulator().SpeedFactor(), 2.5f);
    ASSERT_TRUE(commands.StopRouteSimulation());
    EXPECT_FALSE(positioning->RouteSimulation());

    EXPECT_EQ(positioning->Uninit(), 0);
}

}  // namespace
