#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "bvErrorLog.h"
#include "cvnCLDP_COM.h"
#include "testing/cvnHostThreadState.h"
#include "cvnCLockGuard.h"
#include "cvnCManager.h"
#include "cvnCSettingValue.h"
#include "cvnFakeReceiverRoot.h"
#include "cvnHost.h"
#include "cvnHostSerial.h"
#include "cvnLDPUartThread.h"
#include "cvnLDPWorker.h"
#include "cvnSatelliteInfo.h"
#include "testing/cvnHostTestRoot.h"
#include "cvnPositioningTestSupport.h"

namespace {

using cvntest::Eventually;
using cvntest::Sentence;
using cvntest::TestManager;
using cvntest::KeepComponent;

struct RecordingParser : cvnILDPSentenceParser {
    std::mutex lock;
    std::vector<std::string> sentences;
    void ParseSentence(const char* sentence, size_t length) override
    {
        std::lock_guard<std::mutex> guard(lock);
        sentences.emplace_back(sentence, length);
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> guard(lock);
        return sentences.size();
    }
    std::vector<std::string> Taken()
    {
        std::lock_guard<std::mutex> guard(lock);
        return sentences;
    }
};

class PositioningTest : public cvntest::FakeReceiverRootTest {
protected:
    std::unique_ptr<cvnCLDP_COM> Make(const std::string& ldp = "")
    {
        WriteHost("App/Tesca.ini", "[LDP]\n" + ldp + "GpsNoActivityTimeout=2000\n");
        return std::make_unique<cvnCLDP_COM>(u"\\App\\Tesca.ini", 2);
    }

    RecordingParser parser;
};

TEST_F(PositioningTest, ConfigurationKeepsDefaultsForMissingAndOutOfRangeValues)
{
    const struct {
        std::string ini;
        std::function<bool(cvnCLDP_COM&)> holds;
    } cases[] = {
        {"[OTHER]\nx=1\n", [](cvnCLDP_COM& c) {
             return c.PortConfig().chipsetKind == 0 && std::u16string(c.PortConfig().portName) == u"COM1:" &&
                    c.PortConfig().baudRate == 9600 && c.NavigationMode() == 2;
         }},
        {"[LDP]\nGPSchipset=sirfstar\n", [](cvnCLDP_COM& c) { return c.PortConfig().chipsetKind == 1; }},
        {"[LDP]\nGPSchipset=SiRF\n", [](cvnCLDP_COM& c) { return c.PortConfig().chipsetKind == 0; }},
        {"[LDP]\nGPSchipset=ATHEROS\n", [](cvnCLDP_COM& c) { return c.PortConfig().chipsetKind == 3; }},
        {"[LDP]\nParams=4800,8,0\n", [](cvnCLDP_COM& c) {
             const auto& p = c.PortConfig();
             return p.baudRate == 9600 && p.byteSize == 8 && p.parity == 0 && p.stopBits == 0;
         }},
        {"[LDP]\nParams=4800,7,2,2\n", [](cvnCLDP_COM& c) {
             const auto& p = c.PortConfig();
             return p.baudRate == 4800 && p.byteSize == 7 && p.parity == 2 && p.stopBits == 2;
         }},
        {"[LDP]\nGpsComReadBufferSize=9\nGpsNoActivityTimeout=1999\n", [](cvnCLDP_COM& c) {
             return c.GpsSettings().GpsComReadBufferSize == 100 && c.GpsSettings().GpsNoActivityTimeout == 10000;
         }},
        {"[LDP]\nOutdoorElevationMaskAngle=-20\nVehicleNavSNRPowerMask=51\n", [](cvnCLDP_COM& c) {
             return c.GpsSettings().OutdoorElevationMaskAngle == -20 && c.GpsSettings().VehicleNavSNRPowerMask == 8;
         }},
        {"[LDP]\nCOM=COM12:\nExternalEphemeris=calculated\nGPSDelay=3.5\n", [](cvnCLDP_COM& c) {
             return std::u16string(c.PortConfig().portName) == u"COM1:" && c.EngineMode() == 2 && c.GpsDelay() == 0.0f;
         }},
        {"[LDP]\nLogFile=\\SDMMC\\trip.log\nAutoPvtCollection=1\n", [](cvnCLDP_COM& c) {
             return c.LogRecordingOn() && c.AutoPvtCollection() == 0 && c.InitDebugPvtTrace() == 0 &&
                    c.LogFile() == u"\\SDMMC\\trip.log";
         }},
        {"[MM_Vehicle]\nHeadingDeviation=181\nMinSegmentFom=0\n[MM_Moped]\nHeadingDeviation=90\n",
         [](cvnCLDP_COM& c) {
             const auto& m = c.MatcherParams().Modes;
             return m[1].HeadingDeviation == 15 && m[1].MinSegmentFom == 0 && m[4].HeadingDeviation == 90 &&
                    m[2].MinSegmentFom == 5000;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini);
        WriteHost("App/case.ini", c.ini);
        cvnCLDP_COM component(u"\\App\\case.ini", 2);
        EXPECT_TRUE(c.holds(component));
    }
}

// The committed sentences are the NMEA packets that gpsd's own lexer finds in the same CR LF
// stream, less foreign talkers and sentences over 94 characters, whatever the chunking.
TEST_F(PositioningTest, PortBytesBecomeTheSentencesGpsdFinds)
{
    std::mt19937 random(4242);
    std::string stream;
    std::vector<std::string> lines;
    const char* talkers[] = {"GPGGA", "GPRMC", "GPGSV", "PSRFTXT", "PGRMZ", "GLGSV"};
    for (int i = 0; i < 400; ++i) {
        std::string body = talkers[random() % 6];
        const size_t fill = random() % 95;
        for (size_t k = 0; k < fill; ++k) {
            body += static_cast<char>("0123456789,.ABC"[random() % 15]);
        }
        lines.push_back(Sentence(body) + "\r\n");
        stream += lines.back();
    }
    WriteHost("stream.nmea", stream);

    std::vector<std::string> expected;
    const std::string command = std::string(CVN_SYSTEM_PYTHON) +
                                " -c \"import gps.packet as p,sys,os\n"
                                "l=p.new(); fd=os.open(sys.argv[1],os.O_RDONLY)\n"
                                "while True:\n"
                                "  n,t,b,c=l.get(fd)\n"
                                "  if n<=0: break\n"
                                "  if t==p.NMEA_PACKET: sys.stdout.write(b.decode().rstrip()+chr(10))\" " +
                                Host("stream.nmea");
    FILE* lexer = ::popen(command.c_str(), "r");
    ASSERT_NE(lexer, nullptr);
    char line[512];
    while (std::fgets(line, sizeof line, lexer) != nullptr) {
        std::string s(line);
        s.pop_back();
        const bool ours = s.rfind("$GP", 0) == 0 || s.rfind("$PSRFTXT", 0) == 0;
        if (ours && s.size() <= cvnLDPSentenceRing::kMaxSentenceChars) {
            expected.push_back(s);
        }
    }
    ASSERT_EQ(::pclose(lexer), 0);
    ASSERT_GT(expected.size(), 100u);

    auto component = Make();
    component->SetSentenceParser(&parser);
    ASSERT_EQ(component->Init(), 0);
    ASSERT_NE(component->Controller(), nullptr);
    // Groups of ten sentences, each sent once the worker has taken the one before, so the
    // ring never fills however slow the machine; the chunks inside a group are random.
    size_t wanted = 0;
    for (size_t first = 0; first < lines.size(); first += 10) {
        std::string group;
        for (size_t i = first; i < std::min(lines.size(), first + 10); ++i) {
            group += lines[i];
            const std::string& line = lines[i];
            const bool ours = line.rfind("$GP", 0) == 0 || line.rfind("$PSRFTXT", 0) == 0;
            wanted += ours && line.size() - 2 <= cvnLDPSentenceRing::kMaxSentenceChars ? 1 : 0;
        }
        receiver.Play(group, static_cast<uint32_t>(first + 1), 48);
        ASSERT_TRUE(Eventually([&] { return parser.Count() >= wanted; }, 20000));
    }
    EXPECT_TRUE(Eventually([&] { return parser.Count() >= expected.size(); }));
    EXPECT_EQ(parser.Taken(), expected);
    EXPECT_EQ(component->Ring().Dropped(), 0u);
    EXPECT_LE(component->Worker()->SentenceWakeups(), expected.size());
    EXPECT_EQ(component->Uninit(), 0);
}

// A drive log with faulty sentences among its seconds, written whole to the line while the
// worker is held back (the ring fills after fourteen sentences): the reader waits for room
// instead of dropping, and every sentence with a good checksum is parsed, in order, whatever
// the read time-out and read size.
TEST_F(PositioningTest, AStalledWorkerLosesNoSentenceWhateverTheReadTimeouts)
{
    std::string log;
    std::vector<std::string> expected;
    const auto add = [&](const std::string& sentence, bool good) {
        log += sentence + "\r\n";
        if (good) {
            expected.push_back(sentence);
        }
    };
    for (int second = 0; second < 24; ++second) {
        char t[16];
        std::snprintf(t, sizeof t, "1310%02d.000", second);
        const std::string gga =
            Sentence(std::string("GPGGA,") + t + ",4656.880,N,00726.844,E,1,08,0.9,540.0,M,48.0,M,,");
        if (second % 5 == 2) {
            // A digit changed under the old checksum: it takes a slot and is refused by the check.
            std::string faulty = gga;
            faulty[8] = faulty[8] == '9' ? '8' : static_cast<char>(faulty[8] + 1);
            add(faulty, false);
        } else {
            add(gga, true);
        }
        add(Sentence("GPGSA,A,3,02,05,07,12,15,18,21,24,,,,,1.9,0.9,1.4"), true);
        for (int m = 1; m <= 3; ++m) {
            add(Sentence("GPGSV,3," + std::to_string(m) + ",09,02,10,040,30,05,18,080,31,07,26,120,32"), true);
        }
        if (second % 7 == 3) {
            // A foreign talker and line noise, which no slot holds.
            log += "$PGRMZ,93,f,3*21\r\n\x01\xfe";
        }
        add(Sentence(std::string("GPRMC,") + t + ",A,4656.880,N,00726.844,E,24.00,90.00,150624,,"), true);
        add(Sentence("GPVTG,90.00,T,,M,24.00,N,44.45,K"), true);
    }
    ASSERT_GT(expected.size(), 10u * cvnLDPSentenceRing::kSlots);

    const char* const configurations[] = {"", "GpsComReadTimeout=0\n", "GpsComReadBufferSize=10\n",
                                          "GpsComReadTimeout=2000\nGpsComReadBufferSize=1200\n"};
    uint32_t seed = 7;
    for (const char* configuration : configurations) {
        SCOPED_TRACE(configuration);
        RecordingParser recorded;
        auto component = Make(configuration);
        component->SetSentenceParser(&recorded);
        ASSERT_EQ(component->Init(), 0);
        ASSERT_NE(component->Controller(), nullptr);
        {
            cvnCLockGuard stall(component->LdpLock());
            receiver.Play(log, seed++, 64);
            ASSERT_TRUE(receiver.WaitPlayed(20000));
            // The ring is full and the reader has more: it waits (or, dropping, has dropped).
            ASSERT_TRUE(
                Eventually([&] { return component->Ring().WriterWaiting() || component->Ring().Dropped() > 0; }));
        }
        ASSERT_TRUE(Eventually([&] { return recorded.Count() >= expected.size(); }))
            << recorded.Count() << " of " << expected.size() << " parsed, " << component->Ring().Dropped()
            << " dropped";
        EXPECT_EQ(recorded.Taken(), expected);
        EXPECT_EQ(component->Ring().Dropped(), 0u);
        EXPECT_EQ(component->Uninit(), 0);
    }
}

uint8_t Activity(cvnCLDP_COM& component)
{
    auto* item = static_cast<cvnCDataItem<cvnLDPByte_t>*>(component.GetDataObject(cvnBCLDP::kReceiverActivity));
    cvnCLockGuard guard(nullptr);
    item->Lock();
    const uint8_t value = item->Record().value;
    item->Unlock();
    return value;
}

TEST_F(PositioningTest, ActivityFollowsTheLineAndASilentReceiverStopsPromptly)
{
    auto component = Make();
    ASSERT_EQ(component->Init(), 0);
    receiver.Play(Sentence("GPGGA,1") + "\r\n", 3);
    EXPECT_TRUE(Eventually([&] { return Activity(*component) == 1; }));
    EXPECT_TRUE(Eventually([&] { return Activity(*component) == 0; }, 20000));
    EXPECT_EQ(component->Uninit(), 0);
    EXPECT_EQ(component->Reader(), nullptr);
}

TEST_F(PositioningTest, SecondInitFailsAndLeavesTheFirstRunning)
{
    auto first = Make();
    ASSERT_EQ(first->Init(), 0);
    auto second = Make();
    EXPECT_EQ(second->Init(), -1);
    EXPECT_EQ(first->Init(), -1);
    EXPECT_NE(first->Reader(), nullptr);
    second.reset();
    first->SetSentenceParser(&parser);
    receiver.Play(Sentence("GPRMC,1") + "\r\n", 5);
    EXPECT_TRUE(Eventually([&] { return parser.Count() == 1; }));
    first->Uninit();
}

TEST_F(PositioningTest, WorkerWithoutDatabaseLogsAndGoesOn)
{
    std::filesystem::create_directories(Host("log"));
    ASSERT_EQ(bvErrorLog_Init("\\log\\", 0), 0);
    std::mutex lock;
    std::vector<std::string> lines;
    cvnHost::SetDebugSink([&](std::u16string_view text) {
        std::lock_guard<std::mutex> guard(lock);
        lines.push_back(cvnHost::ToUtf8(text));
    });
    auto component = Make();
    component->SetSentenceParser(&parser);
    ASSERT_EQ(component->Init(), 0);
    receiver.Play(Sentence("GPGGA,9") + "\r\n", 9);
    EXPECT_TRUE(Eventually([&] { return parser.Count() == 1; }));
    component->Uninit();
    cvnHost::SetDebugSink(nullptr);
    bvErrorLog_ResetForTest();
    bool logged = false;
    for (const std::string& line : lines) {
        logged = logged || line.find("LDP FAILED TO GET DB HANDLE") != std::string::npos;
    }
    EXPECT_TRUE(logged);
}

// The route list is subscribed at the component owning it, given back at shutdown; only a
// producer that refuses is a failure worth a report: without one no route list ever comes.
TEST_F(PositioningTest, TheActiveRouteListIsSubscribedAtItsProducerIfThereIsOne)
{
    struct Producer : cvnBCComponent {
        int AddSubscriber(cvnBCComponent* consumer, cvnDataCallback callback, uint32_t dataId, uint8_t priority,
                          bool suspended) override
        {
            if (refuse)
                return -1;
            return cvnBCComponent::AddSubscriber(consumer, callback, dataId, priority, suspended);
        }
        int OnItemStart(uint32_t dataId) override
        {
            started += dataId == cvnBCLDP::kActiveRouteList ? 1 : 0;
            return 0;
        }
        int OnItemStop(uint32_t dataId) override
        {
            stopped += dataId == cvnBCLDP::kActiveRouteList ? 1 : 0;
            return 0;
        }
        bool refuse = false;
        int started = 0;
        int stopped = 0;
    };
    struct Case {
        const char* what;
        bool producer;
        bool refuse;
        bool reported;
    };
    const Case cases[] = {
        {"no component owns the item", false, false, false},
        {"the owner takes the subscription", true, false, false},
        {"the owner refuses it", true, true, true},
    };
    std::filesystem::create_directories(Host("log"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(bvErrorLog_Init("\\log\\", 0), 0);
        std::mutex lock;
        std::vector<std::string> lines;
        cvnHost::SetDebugSink([&](std::u16string_view text) {
            std::lock_guard<std::mutex> guard(lock);
            lines.push_back(cvnHost::ToUtf8(text));
        });
        Producer producer;
        producer.refuse = c.refuse;
        if (c.producer) {
            // Under the identifier's prefix, as a component owns its items.
            ASSERT_EQ(cvnCManager::RegisterComponent(0x03000000, &producer, &KeepComponent), 0);
        }
        auto component = Make();
        ASSERT_EQ(component->Init(), 0);
        EXPECT_EQ(producer.started, c.producer && !c.refuse ? 1 : 0);
        component->Uninit();
        EXPECT_EQ(producer.stopped, producer.started);
        TestManager().Shutdown();
        cvnHost::SetDebugSink(nullptr);
        bvErrorLog_ResetForTest();

        bool reported = false;
        for (const std::string& line : lines)
            reported = reported || line.find("Can not subscribe to ACTIVE_ROUTELIST") != std::string::npos;
        EXPECT_EQ(reported, c.reported);
    }
}

TEST_F(PositioningTest, NmeaCommandsUpToTheLimitGoOutWithTheirChecksum)
{
    cvnLDPPortConfig_t port;
    cvnLDPGpsSettings_t settings;
    settings.GpsDelayAfterNmeaWrite = 0;
    std::atomic<int> state{0};
    cvnLDPGpsControl control(port, settings, state, nullptr);
    ASSERT_EQ(control.Open(), 1);
    EXPECT_EQ(control.SetEngineMode(2), 0);
    EXPECT_EQ(control.Restart(0), 1);
    const std::string max = "$PPLMG," + std::string(113, '0');
    ASSERT_EQ(max.size(), 120u);
    EXPECT_EQ(control.WriteNmeaCommand((max + "0").c_str()), 0);
    EXPECT_EQ(control.WriteNmeaCommand("$PPLMG,0"), 1);
    EXPECT_EQ(control.WriteNmeaCommand(max.c_str()), 1);
    ASSERT_TRUE(receiver.WaitReceived(13 + 125, 5000));
    const std::string sent = receiver.Received();
    EXPECT_EQ(sent.substr(0, 13), "$PPLMG,0*5A\r\n");
    WriteHost("sent.nmea", sent);
    const std::string command = std::string(CVN_SYSTEM_PYTHON) +
                                " -c \"import gps.packet as p,sys,os\n"
                                "l=p.new(); fd=os.open(sys.argv[1],os.O_RDONLY)\n"
                                "while True:\n"
                                "  n,t,b,c=l.get(fd)\n"
                                "  if n<=0: break\n"
                                "  sys.stdout.write(str(t)+' '+str(len(b))+chr(10))\" " +
                                Host("sent.nmea");
    FILE* lexer = ::popen(command.c_str(), "r");
    ASSERT_NE(lexer, nullptr);
    std::string seen;
    char line[128];
    while (std::fgets(line, sizeof line, lexer) != nullptr) {
        seen += line;
    }
    ::pclose(lexer);
    EXPECT_EQ(seen, "1 13\n1 125\n");
}

TEST_F(PositioningTest, PortReadFailsAfterTheMasterHangsUpAndWakeEndsAWait)
{
    std::unique_ptr<cvnHost::SerialPort> port = cvnHost::SerialPort::Open(u"COM1:");
    ASSERT_NE(port, nullptr);
    EXPECT_TRUE(port->Configure({4800, 7, 3, 2}));
    EXPECT_FALSE(port->Configure({4800, 8, 0, 1}));  // 1.5 stop bits
    EXPECT_FALSE(port->Configure({4800, 9, 0, 0}));
    EXPECT_TRUE(port->Purge());
    char byte = 0;
    port->Wake();
    EXPECT_EQ(port->Read(&byte, 1, 60000), 0u);
    receiver.Play("$", 1);
    EXPECT_EQ(port->Read(&byte, 1, 10000), 1u);
    receiver.Hangup();
    EXPECT_TRUE(Eventually([&] { return !port->Read(&byte, 1, 100).has_value(); }));
    EXPECT_EQ(cvnHost::SerialPort::Open(u"COM7:"), nullptr);
}

TEST_F(PositioningTest, ReaderRunsTimeCriticalAndWorkerHighest)
{
    auto component = Make();
    ASSERT_EQ(component->Init(), 0);
    ASSERT_NE(component->Reader(), nullptr);
    ASSERT_NE(component->Worker(), nullptr);
    EXPECT_EQ(component->Reader()->GetPriority(), CVN_THREAD_PRIORITY_TIME_CRITICAL);
    EXPECT_EQ(component->Worker()->GetPriority(), CVN_THREAD_PRIORITY_HIGHEST);
    component->Uninit();
}

TEST_F(PositioningTest, TheReceiverLineOpensWithTheConfiguredReadTimeout)
{
    // Missing and out of range keep 200 ms.
    const struct {
        const char* key;
        uint32_t interval;
    } cases[] = {{"", 200}, {"GpsComReadTimeout=0\n", 0}, {"GpsComReadTimeout=2000\n", 2000},
                 {"GpsComReadTimeout=2001\n", 200}, {"GpsComReadTimeout=750\n", 750}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        auto component = Make(c.key);
        ASSERT_EQ(component->Init(), 0);
        ASSERT_NE(component->Controller(), nullptr);
        const std::optional<cvnHost::SerialTimeouts> line = component->Controller()->LineTimeouts();
        ASSERT_TRUE(line.has_value());
        EXPECT_EQ(line->readInterval, c.interval);
        EXPECT_EQ(line->readTotalMultiplier, 5u);
        EXPECT_EQ(line->readTotalConstant, 100u);
        EXPECT_EQ(line->writeTotalMultiplier, 5u);
        EXPECT_EQ(line->writeTotalConstant, 100u);
        component->Uninit();
        EXPECT_FALSE(component->Controller() != nullptr && component->Controller()->LineTimeouts().has_value());
    }
}

TEST_F(PositioningTest, PortReadsRunUnderTheLineTimeouts)
{
    std::unique_ptr<cvnHost::SerialPort> port = cvnHost::SerialPort::Open(u"COM1:");
    ASSERT_NE(port, nullptr);
    ASSERT_TRUE(port->Configure({9600, 8, 0, 0}));
    char buffer[64] = {};

    // No time-outs: a read waits for its whole count, however the line cuts it, or a Wake.
    const std::string sentence = Sentence("GPGGA,123519,4807.038,N") + "\r\n";
    ASSERT_TRUE(port->SetTimeouts({}));
    receiver.Play(sentence, 7, 3);
    ASSERT_EQ(port->Read(buffer, static_cast<uint32_t>(sentence.size())), sentence.size());
    EXPECT_EQ(std::string(buffer, sentence.size()), sentence);
    port->Wake();
    EXPECT_EQ(port->Read(buffer, 10), 0u);

    // A total bound ends a read on a silent line; "at once" does not wait at all.
    ASSERT_TRUE(port->SetTimeouts({0, 0, 1, 0, 0}));
    EXPECT_EQ(port->Read(buffer, 10), 0u);
    ASSERT_TRUE(port->SetTimeouts({cvnHost::SerialTimeouts::kReadReturnAtOnce, 0, 0, 0, 0}));
    EXPECT_EQ(port->Read(buffer, 10), 0u);

    // An interval without a total: the first byte is waited for, then a pause ends the read
    // short of its count.
    ASSERT_TRUE(port->SetTimeouts({1, 0, 0, 0, 0}));
    receiver.Play("AB", 3, 1);
    std::string taken;
    while (taken.size() < 2) {
        const std::optional<uint32_t> got = port->Read(buffer, sizeof buffer);
        ASSERT_TRUE(got.has_value());
        ASSERT_GT(*got, 0u);
        taken.append(buffer, *got);
    }
    EXPECT_EQ(taken, "AB");

    ASSERT_TRUE(port->SetTimeouts({0, 0, 0, 0, 0}));
    EXPECT_EQ(port->Write("$", 1), 1u);
    ASSERT_TRUE(receiver.WaitReceived(1, 5000));
    receiver.Hangup();
    EXPECT_FALSE(port->Read(buffer, 10).has_value());
}

}  // namespace

namespace {

// Answers the saved settings it was given, as the saved-settings component does.
class FakeSettings : public cvnBCComponent {
public:
    FakeSettings() { SetItemsOnDemand(); }
    void Set(uint32_t dataId, const cvnCSettingValue& value)
    {
        auto item = std::make_unique<cvnCDataItem<cvnCSettingValue>>(dataId, true);
        item->SetRecord(value);
        m_items[dataId] = std::move(item);
    }
    cvnData* GetDataObject(uint32_t dataId) override
    {
        const auto found = m_items.find(dataId);
        return found == m_items.end() ? nullptr : found->second.get();
    }

private:
    std::map<uint32_t, std::unique_ptr<cvnCDataItem<cvnCSettingValue>>> m_items;
};

// The component with the player's questions and the aiding data seen from outside.
class ObservedComponent : public cvnCLDP_COM {
public:
    using cvnCLDP_COM::cvnCLDP_COM;
    bool PlayerRuns() const override { return playerRuns.load(); }
    int SimulationStep() override
    {
        ++steps;
        return stepResult.load();
    }
    void SetAidingData(const cvnPositionData_t& position, uint16_t week, double secondsOfWeek) override
    {
        aiding = position;
        aidingWeek = week;
        aidingSeconds = secondsOfWeek;
        cvnCLDP_COM::SetAidingData(position, week, secondsOfWeek);
    }
    void GenerateManeuvers() override { ++maneuverRuns; }
    std::atomic<bool> playerRuns{false};
    std::atomic<int> maneuverRuns{0};
    std::atomic<int> stepResult{0};
    std::atomic<int> steps{0};
    cvnPositionData_t aiding;
    uint16_t aidingWeek = 0;
    double aidingSeconds = -1.0;
};

}  // namespace

TEST_F(PositioningTest, InitDeclaresThePublishedItemsInOrder)
{
    auto component = Make();
    ASSERT_EQ(component->Init(), 0);
    const std::vector<uint32_t> expected = {0x02000001, 0x02000002, 0x02000003, 0x02000004, 0x02000005, 0x02000006,
                                            0x02000007, 0x02000010, 0x02000008, 0x02000014, 0x0200000A, 0x02000011};
    EXPECT_EQ(component->DeclaredItems(), expected);
    for (uint32_t id : expected) {
        EXPECT_NE(component->Publish(id), CVN_BUS_NOT_PUBLISHED) << std::hex << id;
        EXPECT_NE(component->GetDataObject(id), nullptr) << std::hex << id;
    }
    for (uint32_t id : {0x0200000Bu, 0x0200000Eu}) {
        EXPECT_EQ(component->Publish(id), CVN_BUS_NOT_PUBLISHED) << std::hex << id;
    }
    EXPECT_EQ(component->GetDataObject(0x02007001), nullptr);
    EXPECT_EQ(component->GetDataObject(0x02000009), nullptr);

    // A subscriber of a declared item gets what is published.
    struct Counter : cvnBCComponent {
        cvnDataCallback GetCallback(uint32_t) override { return &Counter::Count; }
        static int Count(cvnBCComponent* consumer, cvnBCComponent*, uint32_t, cvnData* item)
        {
            static_cast<Counter*>(consumer)->delivered += item != nullptr ? 1 : 0;
            return 0;
        }
        std::atomic<int> delivered{0};
    } counter;
    ASSERT_EQ(counter.Subscribe(component.get(), cvnBCLDP::kPvtSatellites, CVN_DEFAULT_PRIORITY), 0);
    const int before = counter.delivered.load();
    component->Publish(cvnBCLDP::kPvtSatellites);
    EXPECT_EQ(counter.delivered.load(), before + 1);
    counter.Unsubscribe(component.get(), cvnBCLDP::kPvtSatellites);
    component->Uninit();
}

TEST_F(PositioningTest, InitRestoresTheSavedPositionAsAidingAndRestoredRecords)
{
    FakeSettings settings;
    settings.Set(cvnBCLDP::kLatitudeSetting, cvnCSettingValue(47.25));
    settings.Set(cvnBCLDP::kLongitudeSetting, cvnCSettingValue(-122.5));
    settings.Set(cvnBCLDP::kAltitudeSetting, cvnCSettingValue(120.0));
    settings.Set(cvnBCLDP::kHeadingSetting, cvnCSettingValue(271.6));
    settings.Set(cvnBCLDP::kGpsWeekSetting, cvnCSettingValue(int32_t{2300}));
    settings.Set(cvnBCLDP::kGpsSecondSetting, cvnCSettingValue(345600.5));
    ASSERT_EQ(cvnCManager::RegisterComponent(0x1B000000, &settings, &KeepComponent), 0);
    {
        WriteHost("App/Tesca.ini", "[LDP]\nGpsNoActivityTimeout=2000\n");
        ObservedComponent component(u"\\App\\Tesca.ini", 2);
        ASSERT_EQ(component.Init(), 0);
        EXPECT_EQ(component.aiding.latitude, 47.25);
        EXPECT_EQ(component.aiding.longitude, -122.5);
        EXPECT_EQ(component.aidingWeek, 2300);
        EXPECT_EQ(component.aidingSeconds, 345600.5);
        EXPECT_EQ(component.LastKnownPosition().latitudeMicro, 47250000);
        EXPECT_EQ(component.LastKnownPosition().longitudeMicro, -122500000);

        auto& pvt = *static_cast<cvnCDataItem<cvnPVTData_t>*>(component.GetDataObject(cvnBCLDP::kPvt));
        EXPECT_EQ(pvt.Record().position.latitude, 47.25);
        EXPECT_EQ(pvt.Record().position.altitude, 120.0);
        EXPECT_FLOAT_EQ(pvt.Record().course, 271.6f);
        EXPECT_EQ(pvt.Record().source, cvnPVTData_t::kSourceRestored);
        auto& match = *static_cast<cvnCDataItem<cvnMMResult_t>*>(component.GetDataObject(cvnBCLDP::kMMResult));
        EXPECT_EQ(match.Record().matchedLatitude, 47250000);
        EXPECT_EQ(match.Record().matchedLongitude, -122500000);
        component.Uninit();
    }
    TestManager().Shutdown();
}

TEST_F(PositioningTest, WorkerTimerStepsThePlayerUntilAStepFails)
{
    WriteHost("App/Tesca.ini", "[LDP]\nGpsNoActivityTimeout=2000\n");
    ObservedComponent component(u"\\App\\Tesca.ini", 2);
    ASSERT_EQ(component.Init(), 0);
    cvnLDPWorker& worker = *component.Worker();
    EXPECT_FALSE(worker.TimerRuns());

    // Without a player the ticks come and step nothing.
    worker.Signal(cvnBCLDP::kWorkerStartTimer);
    EXPECT_TRUE(Eventually([&] { return worker.TimerTicks() >= 2; }));
    EXPECT_EQ(component.steps.load(), 0);

    component.playerRuns = true;
    EXPECT_TRUE(Eventually([&] { return component.steps.load() >= 1; }));
    // A running player owns the position: the receiver's sentences wait in the ring.
    component.SetSentenceParser(&parser);
    receiver.Play(Sentence("GPRMC,1") + "\r\n", 5);
    EXPECT_TRUE(Eventually([&] { return worker.SentenceWakeups() >= 1; }));
    EXPECT_EQ(parser.Count(), 0u);

    component.stepResult = -1;
    EXPECT_TRUE(Eventually([&] { return !worker.TimerRuns(); }));

    worker.Signal(cvnBCLDP::kWorkerStartTimer);
    EXPECT_TRUE(Eventually([&] { return worker.TimerRuns(); }));
    worker.Signal(cvnBCLDP::kWorkerStopTimer);
    EXPECT_TRUE(Eventually([&] { return !worker.TimerRuns(); }));
    component.Uninit();
}

// The first subscriber of the maneuver list has the worker generate maneuvers; the last one
// leaving the text or the upcoming segments empties them. Without a database handle the
// speed-limit request publishes nothing and the value stays.
TEST_F(PositioningTest, ManeuverItemsFollowTheirSubscribers)
{
    WriteHost("App/Tesca.ini", "[LDP]\nGpsNoActivityTimeout=2000\n");
    ObservedComponent component(u"\\App\\Tesca.ini", 2);
    ASSERT_EQ(component.Init(), 0);
    component.OnItemStart(cvnBCLDP::kManeuvers);
    EXPECT_TRUE(Eventually([&] { return component.maneuverRuns.load() == 1; }));

    auto& text = *static_cast<cvnCDataItem<cvnManeuverText_t>*>(component.GetDataObject(cvnBCLDP::kManeuverText));
    auto& upcoming =
        *static_cast<cvnCDataItem<cvnSegmentListData_t>*>(component.GetDataObject(cvnBCLDP::kUpcomingSegments));
    auto& limit = *static_cast<cvnCDataItem<cvnSpeedLimitData_t>*>(component.GetDataObject(cvnBCLDP::kSpeedLimit));
    text.Record().Assign(u"Keep right");
    upcoming.Record().segments.resize(3);
    upcoming.Record().value = 2;
    limit.Record().limit = 90.0f;
    limit.Record().state = 1;

    component.OnItemStart(cvnBCLDP::kSpeedLimit);
    component.OnItemStart(cvnBCLDP::kManeuverText);
    component.OnItemStart(cvnBCLDP::kUpcomingSegments);
    component.OnItemStop(cvnBCLDP::kManeuverText);
    component.OnItemStop(cvnBCLDP::kUpcomingSegments);
    EXPECT_TRUE(text.Record().View().empty());
    EXPECT_TRUE(upcoming.Record().segments.empty());
    EXPECT_EQ(upcoming.Record().value, -1);
    // The worker has taken event 11 once the next event after it comes through.
    component.OnItemStart(cvnBCLDP::kManeuvers);
    EXPECT_TRUE(Eventually([&] { return component.maneuverRuns.load() == 2; }));
    EXPECT_EQ(limit.Record().limit, 90.0f);
    EXPECT_EQ(limit.Record().state, 1);
    EXPECT_NE(component.WantedMask() & 0x4000u, 0u);
    component.OnItemStop(cvnBCLDP::kSpeedLimit);
    EXPECT_EQ(limit.Record().limit, 0.0f);
    EXPECT_EQ(limit.Record().state, cvnSpeedLimitData_t::kUnknown);
    component.Uninit();
}

namespace {

std::string PvtRecord(uint32_t timestamp, const std::string& sentence)
{
    std::string bytes(8, '\0');
    const uint32_t words[2] = {timestamp, static_cast<uint32_t>(sentence.size())};
    std::memcpy(bytes.data(), words, 8);
    return bytes + sentence;
}

// The looping states play the file again from its start; the others end the replay at the
// end of the file and return the recorder to idle, with nothing replayed twice.
TEST_F(PositioningTest, LoopingReplayPlaysAgainAndPlainReplayEnds)
{
    const std::vector<std::string> sentences = {Sentence("GPRMC,1"), Sentence("GPGSV,2"), Sentence("GPVTG,3")};
    std::string pvt;
    std::string log;
    for (size_t i = 0; i < sentences.size(); ++i) {
        pvt += PvtRecord(static_cast<uint32_t>(40 * i), sentences[i]);
        log += sentences[i] + "\r\n";
    }
    WriteHost("loop.bin", pvt);
    WriteHost("loop.log", log);
    const struct {
        int state;
        bool text;
        bool loops;
    } cases[] = {
        {cvnBCLDP::kReplayPvtLoop, false, true},
        {cvnBCLDP::kReplayLogLoop, true, true},
        {cvnBCLDP::kReplayPvt, false, false},
        {cvnBCLDP::kReplayLog, true, false},
        // A looping state of the other kind than the open file does not loop it.
        {cvnBCLDP::kReplayPvtLoop, true, false},
        {cvnBCLDP::kReplayLogLoop, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.state) + (c.text ? " text" : " pvt"));
        RecordingParser seen;
        auto component = Make();
        component->SetSentenceParser(&seen);
        ASSERT_EQ(component->Init(), 0);
        cvnRecorder& recorder = *component->Recorder();
        ASSERT_TRUE(c.text ? recorder.OpenLogReplay(u"\\loop.log", 0) : recorder.OpenPvtReplay(u"\\loop.bin", 0));
        component->RecorderState().store(c.state);
        if (c.loops) {
            ASSERT_TRUE(Eventually([&] { return seen.Count() >= 2 * sentences.size() + 1; }));
            EXPECT_EQ(component->RecorderState().load(), c.state);
            EXPECT_TRUE(c.text ? recorder.IsLogReplaying() : recorder.IsPvtReplaying());
        } else {
            ASSERT_TRUE(Eventually([&] { return component->RecorderState().load() == cvnBCLDP::kRecorderIdle; }));
            EXPECT_FALSE(recorder.IsLogReplaying());
            EXPECT_FALSE(recorder.IsPvtReplaying());
            // The worker may still be taking the last sentence from the ring.
            EXPECT_TRUE(Eventually([&] { return seen.Count() >= sentences.size(); }));
            // Asleep again, the component's threads have nothing more to hand on.
            EXPECT_TRUE(cvnHostTesting::EventuallyOthersBlocked());
        }
        component->Uninit();
        const std::vector<std::string> taken = seen.Taken();
        if (!c.loops) {
            EXPECT_EQ(taken, sentences);
        }
        for (size_t i = 0; i < taken.size(); ++i) {
            EXPECT_EQ(taken[i], sentences[i % sentences.size()]) << i;
        }
    }
}

}  // namespace
