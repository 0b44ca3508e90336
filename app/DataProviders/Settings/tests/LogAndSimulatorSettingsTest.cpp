// The log player, recorder and route simulator settings on the real store, with a recording
// node in place of the positioning component.
#include "CPlayRecLogSettingsImp.h"
#include "LdpCommandsManager.h"
#include "SettingsAccess.h"
#include "SettingsStoreFixture.h"
#include "cvnRecordingComponent.h"

#include "cvnCManager.h"
#include "cvnCommandParams.h"
#include "cvnHost.h"
#include "cvnLDPRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace SettingsSchema;
using settingstest::Int;
using settingstest::ProcessUntil;
using settingstest::Real;
using settingstest::Text;
using Cmd = LdpCommandsManager;

// The commands as the positioning component receives them: the text command's path and flag,
// the value command's factor.
class PositioningNode : public RecordingComponent {
public:
    struct Sent {
        uint32_t id;
        QString file;
        bool flag;
        float factor;
    };
    PositioningNode()
    {
        onData = [this](cvnData* item) {
            Sent s{item->GetDataID(), {}, false, 0.0f};
            if (auto* text = dynamic_cast<cvnCDataItem<cvnCommandParams_t>*>(item)) {
                const char16_t* path = text->Record().path;
                s.file = QString::fromUtf16(path, std::find(path, path + cvnCommandParams_t::kPathChars, u'\0') - path);
                s.flag = text->Record().mode != 0;
            } else if (auto* value = dynamic_cast<cvnCDataItem<cvnSimulationParams_t>*>(item)) {
                s.factor = value->Record().speedFactor;
            }
            sent.push_back(s);
        };
    }
    std::vector<Sent> sent;
};

class LogSettings : public settingstest::SettingsStoreTest {
protected:
    static void Put(const QString& devicePath)
    {
        const std::optional<std::string> host = cvnHost::ResolvePath(devicePath.toStdU16String());
        ASSERT_TRUE(host.has_value());
        std::filesystem::create_directories(std::filesystem::path(*host).parent_path());
        std::ofstream(*host) << "x";
        cvnHost::FlushPathCache();
    }
    static void MakeCard()
    {
        const std::optional<std::string> host = cvnHost::ResolvePath(u"SDMMC");
        ASSERT_TRUE(host.has_value());
        std::filesystem::create_directories(*host);
        cvnHost::FlushPathCache();
    }
    int32_t IntAt(int key) { return store->GetValue(CurrentSettingId(key)).GetInt(); }
    QString TextAt(int key)
    {
        const cvnCSettingValue value = store->GetValue(CurrentSettingId(key));
        const char16_t* text = value.GetText();
        return text != nullptr ? QString::fromUtf16(text) : QString();
    }

    // Registered on first use: before it, sends find no positioning component.
    PositioningNode& Positioning()
    {
        if (positioning == nullptr) {
            positioning = new PositioningNode;
            EXPECT_EQ(cvnCManager::RegisterComponent(0x02000000, positioning), 0);
        }
        return *positioning;
    }

    void TearDown() override
    {
        positioning = nullptr;  // the manager's table deletes it
        SettingsStoreTest::TearDown();
    }

    PositioningNode* positioning = nullptr;
};

TEST_F(LogSettings, RecordingNamesTakeTheFirstFreeNumberOnTheCard)
{
    StartStore();
    QString name = QStringLiteral("untouched");
    EXPECT_FALSE(NextFreeLogName(name));
    EXPECT_EQ(name, QStringLiteral("untouched"));
    MakeCard();
    ASSERT_TRUE(NextFreeLogName(name));
    EXPECT_EQ(name, QStringLiteral("SDMMC\\Log_001.log"));
    for (const char* present : {"SDMMC\\Log_001.log", "SDMMC\\Log_002.log", "SDMMC\\Log_003.log"})
        Put(QString::fromLatin1(present));
    ASSERT_TRUE(NextFreeLogName(name));
    EXPECT_EQ(name, QStringLiteral("SDMMC\\Log_004.log"));
}

TEST_F(LogSettings, WithoutACardAFreshNameKeepsTheOldAndAStopStoresNone)
{
    StartStore({{CurrentSettingId(Key::RECORD_LOG_NAME), Text(u"SDMMC\\Log_007.log")},
                {CurrentSettingId(Key::RECORD_LOG_ON_OFF), Int(1)}});
    Positioning();
    CPlayRecLogSettingsImp settings;
    EXPECT_EQ(settings.GetRecordLogOnOff(), 1);
    EXPECT_EQ(settings.GetRecordLogName(true), QStringLiteral("SDMMC\\Log_007.log"));
    settings.StopLogRecord();
    EXPECT_EQ(settings.GetRecordLogName(false), QString());
    EXPECT_EQ(TextAt(Key::RECORD_LOG_NAME), QString());
    EXPECT_EQ(IntAt(Key::RECORD_LOG_ON_OFF), 0);
    EXPECT_EQ(Positioning().Ids(), std::vector<uint32_t>{Cmd::kStopRecordLog});
}

TEST_F(LogSettings, RecordingStartsPausesAndStopsNamingTheNextRecording)
{
    StartStore();
    MakeCard();
    Put(QStringLiteral("SDMMC\\Log_001.log"));
    PositioningNode& commands = Positioning();
    CPlayRecLogSettingsImp settings;
    EXPECT_EQ(settings.GetRecordLogOnOff(), -1);
    // An empty name is chosen even without fresh; a name once chosen stays until asked afresh.
    EXPECT_EQ(settings.GetRecordLogName(false), QStringLiteral("SDMMC\\Log_002.log"));
    Put(QStringLiteral("SDMMC\\Log_002.log"));
    EXPECT_EQ(settings.GetRecordLogName(false), QStringLiteral("SDMMC\\Log_002.log"));

    settings.SetRecordLogOnOff(QStringLiteral("SDMMC\\Mine.log"));
    ASSERT_EQ(commands.sent.size(), 1u);
    EXPECT_EQ(commands.sent[0].id, Cmd::kStartRecordLog);
    EXPECT_EQ(commands.sent[0].file, QStringLiteral("SDMMC\\Mine.log"));
    EXPECT_EQ(IntAt(Key::RECORD_LOG_ON_OFF), 1);
    EXPECT_EQ(TextAt(Key::RECORD_LOG_NAME), QStringLiteral("SDMMC\\Mine.log"));
    // A pause stops the recorder (else the file goes on growing) and keeps the name, so that
    // Record continues the same file.
    settings.PauseLogRecord();
    EXPECT_EQ(IntAt(Key::RECORD_LOG_ON_OFF), 2);
    ASSERT_TRUE(ProcessUntil([&] { return settings.GetRecordLogOnOff() == 2; }));
    EXPECT_EQ(commands.Ids(), (std::vector<uint32_t>{Cmd::kStartRecordLog, Cmd::kStopRecordLog}));
    EXPECT_EQ(settings.GetRecordLogName(false), QStringLiteral("SDMMC\\Mine.log"));
    settings.SetRecordLogOnOff(settings.GetRecordLogName(false));
    ASSERT_EQ(commands.sent.size(), 3u);
    EXPECT_EQ(commands.sent[2].id, Cmd::kStartRecordLog);
    EXPECT_EQ(commands.sent[2].file, QStringLiteral("SDMMC\\Mine.log"));
    EXPECT_EQ(IntAt(Key::RECORD_LOG_ON_OFF), 1);

    settings.StopLogRecord();
    EXPECT_EQ(IntAt(Key::RECORD_LOG_ON_OFF), 0);
    EXPECT_EQ(TextAt(Key::RECORD_LOG_NAME), QStringLiteral("SDMMC\\Log_003.log"));
    EXPECT_EQ(commands.Ids(), (std::vector<uint32_t>{Cmd::kStartRecordLog, Cmd::kStopRecordLog,
                                                     Cmd::kStartRecordLog, Cmd::kStopRecordLog}));
}

TEST_F(LogSettings, ReplayStartsWithTheReplayFlagAndStoresSimulationOff)
{
    struct Case {
        const char* what;
        int32_t rePlay;
        bool flag;
    };
    const Case cases[] = {{"replay on", 1, true}, {"replay off", 0, false}, {"not delivered yet", -1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartStore({{CurrentSettingId(Key::ROUTE_SIM_ON_OFF), Int(1)}});
        if (c.rePlay != -1)
            WriteIntSetting(CurrentSettingId(Key::RE_PLAY_LOG), c.rePlay, false);
        {
        PositioningNode& commands = Positioning();
        CPlayRecLogSettingsImp settings;
        ASSERT_EQ(settings.GetRePlayLog(), c.rePlay);
        EXPECT_FALSE(settings.IsLogPlaying());
        settings.StartLogPlay(QStringLiteral("SDMMC\\trip.log"));
        EXPECT_EQ(settings.GetPlayLogName(), QStringLiteral("SDMMC\\trip.log"));
        ASSERT_EQ(commands.Ids(), (std::vector<uint32_t>{Cmd::kStopPlayLog, Cmd::kStartPlayLog, Cmd::kRestartPlayLog}));
        EXPECT_EQ(commands.sent[1].file, QStringLiteral("SDMMC\\trip.log"));
        EXPECT_EQ(commands.sent[1].flag, c.flag);
        EXPECT_EQ(commands.sent[2].flag, c.flag);
        EXPECT_EQ(TextAt(Key::PLAY_LOG_NAME), QStringLiteral("SDMMC\\trip.log"));
        EXPECT_EQ(IntAt(Key::PLAY_LOG_ON_OFF), 1);
        EXPECT_EQ(IntAt(Key::ROUTE_SIM_ON_OFF), 0);
        ASSERT_TRUE(ProcessUntil([&] { return settings.IsLogPlaying(); }));

        settings.SetPlayLogOnOff();
        EXPECT_EQ(commands.sent.back().id, Cmd::kStopPlayLog);
        EXPECT_EQ(IntAt(Key::PLAY_LOG_ON_OFF), 0);
        ASSERT_TRUE(ProcessUntil([&] { return !settings.IsLogPlaying(); }));
        }
        TearDown();
        SetUp();
    }
}

TEST_F(LogSettings, PlainSettingsWriteAndFollowTheStore)
{
    StartStore({{CurrentSettingId(Key::AUTO_PLAY_LOG), Int(1)}, {CurrentSettingId(Key::PLAY_LOG_NAME), Text(u"a.log")}});
    PositioningNode& commands = Positioning();
    CPlayRecLogSettingsImp settings;
    EXPECT_EQ(settings.GetAutoPlayLog(), 1);
    EXPECT_EQ(settings.GetAutoRecordLog(), -1);
    EXPECT_EQ(settings.GetPlayLogName(), QStringLiteral("a.log"));
    settings.SetAutoRecordLog(1);
    settings.SetRePlayLog(0);
    settings.SetAutoPlayLog(0);
    ASSERT_TRUE(ProcessUntil([&] {
        return settings.GetAutoRecordLog() == 1 && settings.GetRePlayLog() == 0 && settings.GetAutoPlayLog() == 0;
    }));
    EXPECT_TRUE(commands.sent.empty());
    EXPECT_EQ(settings.qt_metacast("IPlayRecLogSettings"), static_cast<IPlayRecLogSettings*>(&settings));

    QStringList list;
    EXPECT_EQ(settings.GetLogFileList(list), -1);
    MakeCard();
    Put(QStringLiteral("SDMMC\\Log_001.log"));
    EXPECT_EQ(settings.GetLogFileList(list), 6);
    EXPECT_EQ(list, QStringList{QStringLiteral("SDMMC\\Log_001.log")});
}

TEST_F(LogSettings, SimulatorStartsStopsAndKeepsItsSpeedFactor)
{
    StartStore({{CurrentSettingId(Key::PLAY_LOG_ON_OFF), Int(1)}});
    CMmSimulatorSettingsImp simulator;
    EXPECT_EQ(simulator.GetRouteSimSpeedFactor(), 1.0);  // before the store answers
    EXPECT_FALSE(simulator.IsRouteSimOn());
    EXPECT_FALSE(simulator.RestartRouteSim()) << "no positioning component";
    PositioningNode& commands = Positioning();

    simulator.StartRouteSim();
    EXPECT_TRUE(simulator.IsRouteSimOn());
    EXPECT_EQ(IntAt(Key::ROUTE_SIM_ON_OFF), 1);
    EXPECT_EQ(IntAt(Key::PLAY_LOG_ON_OFF), 0);  // stored off; the replay itself is not told
    EXPECT_EQ(commands.Ids(), std::vector<uint32_t>{Cmd::kStartRouteSimulation});

    EXPECT_TRUE(simulator.RestartRouteSim());
    EXPECT_TRUE(simulator.RestartRouteSim());

    simulator.SetRouteSimSpeedFactor(2.5);
    EXPECT_EQ(commands.sent.back().factor, 2.5f);
    EXPECT_EQ(simulator.GetRouteSimSpeedFactor(), 2.5);
    EXPECT_EQ(store->GetValue(CurrentSettingId(Key::ROUTE_SIM_SPEED_FACTOR)).GetDouble(), 2.5);

    simulator.SetRouteSimOnOff();
    EXPECT_FALSE(simulator.IsRouteSimOn());
    EXPECT_EQ(IntAt(Key::ROUTE_SIM_ON_OFF), 0);
    EXPECT_EQ(commands.Ids(),
              (std::vector<uint32_t>{Cmd::kStartRouteSimulation, Cmd::kRestartRouteSimulation,
                                     Cmd::kRestartRouteSimulation, Cmd::kRouteSimulationSpeed, Cmd::kStopRouteSimulation}));
    EXPECT_EQ(simulator.qt_metacast("IMmSimulatorSettings"), static_cast<IMmSimulatorSettings*>(&simulator));
}

TEST_F(LogSettings, ASimulatorStartsFromTheStoredState)
{
    StartStore({{CurrentSettingId(Key::ROUTE_SIM_ON_OFF), Int(1)},
                {CurrentSettingId(Key::ROUTE_SIM_SPEED_FACTOR), Real(4.0)}});
    CMmSimulatorSettingsImp simulator;
    EXPECT_TRUE(simulator.IsRouteSimOn());
    EXPECT_EQ(simulator.GetRouteSimSpeedFactor(), 4.0);
}

}  // namespace
