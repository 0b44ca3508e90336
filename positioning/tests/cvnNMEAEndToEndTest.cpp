#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "cvnCLDP_COM.h"
#include "cvnCManager.h"
#include "cvnFakeReceiver.h"
#include "cvnHost.h"
#include "cvnHostSerial.h"
#include "cvnNMEAComponent.h"
#include "testing/cvnHostTestRoot.h"
#include "cvnPositioningTestSupport.h"

namespace {

using cvntest::Eventually;
using cvntest::TestManager;
using cvntest::KeepComponent;

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The saved settings as far as the output needs them: the protocol.
class ProtocolSetting : public cvnBCComponent {
public:
    explicit ProtocolSetting(int32_t protocol)
    {
        SetItemsOnDemand();
        item.Record().SetInt(protocol);
    }
    cvnData* GetDataObject(uint32_t dataId) override
    {
        return dataId == cvnNMEAComponent::kProtocolSetting ? &item : nullptr;
    }
    cvnCDataItem<cvnCSettingValue> item{cvnNMEAComponent::kProtocolSetting, true};
};

// The application's forwarding: each published text goes to the line gpsd reads.
class Forwarder : public cvnBCComponent {
public:
    explicit Forwarder(cvntest::FakeReceiver& line) : m_line(line) {}
    cvnDataCallback GetCallback(uint32_t) override { return &Forwarder::Take; }
    int epochs() const { return m_epochs.load(); }

private:
    static int Take(cvnBCComponent* consumer, cvnBCComponent*, uint32_t dataId, cvnData* item)
    {
        auto* self = static_cast<Forwarder*>(consumer);
        auto* sentence = dynamic_cast<cvnCDataItem<cvnNMEASentence_t>*>(item);
        if (sentence == nullptr || sentence->Lock() != 0) {
            return 0;
        }
        const std::string text(sentence->Record().text, static_cast<size_t>(sentence->Record().length));
        sentence->Unlock();
        self->m_line.Play(text, ++self->m_seed, 64);
        if (dataId == cvnNMEAComponent::kGsv) {
            ++self->m_epochs;
        }
        return 0;
    }
    cvntest::FakeReceiver& m_line;
    uint32_t m_seed = 0;
    std::atomic<int> m_epochs{0};
};

pid_t Spawn(const std::vector<std::string>& arguments)
{
    // The argument list is made before the fork: the child of a threaded process must not
    // allocate (another thread may have held the allocator's lock at the fork).
    std::vector<char*> argv;
    for (const std::string& a : arguments) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

// Asks the process to end, and kills it when it has not after 3 s.
void End(pid_t pid)
{
    if (pid <= 0) {
        return;
    }
    ::kill(pid, SIGTERM);
    int status = 0;
    for (int waited = 0; waited < 300; ++waited) {
        if (::waitpid(pid, &status, WNOHANG) != 0) {
            return;
        }
        ::usleep(10000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
}

// Ends a helper process however the test leaves.
struct Child {
    pid_t pid = -1;
    ~Child() { End(pid); }
};

struct Reading {
    double latitude, longitude, altitude;
};

// gpsd's reading of the input log, as the reference script stored it: time to position.
std::map<std::string, Reading> InputReading()
{
    std::map<std::string, Reading> readings;
    std::istringstream lines(ReadFile(std::string(CVN_POSITIONING_DATA) + "/receiver.ref"));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string kind;
        std::string time;
        Reading r{};
        fields >> kind;
        if (kind == "E" && fields >> time >> r.latitude >> r.longitude >> r.altitude) {
            readings[time] = r;
        }
    }
    return readings;
}

class NmeaEndToEndTest : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        ASSERT_TRUE(input.Ready());
        ASSERT_TRUE(output.Ready());
        cvnHost::SetSerialDevice(u"COM1:", input.DevicePath());
    }
    void TearDown() override
    {
        TestManager().Shutdown();
        cvnHost::SetSerialDevice(u"COM1:", "");
        DeviceRootTest::TearDown();
    }
    cvntest::FakeReceiver input;
    cvntest::FakeReceiver output;
};

// A moving log in, protocol 3 texts out to a second line: gpsd's reading of what went out
// is its reading of what came in, to the four minute decimals, the millisecond and the
// metre the texts carry.
TEST_F(NmeaEndToEndTest, GpsdReadsTheOutputAsItReadTheInput)
{
    const std::map<std::string, Reading> expected = InputReading();
    ASSERT_GE(expected.size(), 20u);
    const std::string port = std::to_string(20000 + ::getpid() % 20000);
    const std::string json = Host("gpspipe.json");
    Child gpsd{Spawn({"gpsd", "-N", "-n", "-b", "-S", port, output.DevicePath()})};
    ASSERT_GT(gpsd.pid, 0);
    // gpspipe ends when gpsd does not listen yet; once connected it writes gpsd's greeting.
    Child pipe;
    ASSERT_TRUE(Eventually([&] {
        if (pipe.pid > 0 && ::waitpid(pipe.pid, nullptr, WNOHANG) == 0)
            return ReadFile(json).find("\"class\":\"VERSION\"") != std::string::npos;
        pipe.pid = Spawn({"gpspipe", "-w", "-o", json, "localhost:" + port});
        return false;
    })) << "gpspipe never reached gpsd";

    ProtocolSetting setting(3);
    ASSERT_EQ(cvnCManager::RegisterComponent(0x1B000000, &setting, &KeepComponent), 0);
    WriteHost("App/Tesca.ini", "[LDP]\nGpsNoActivityTimeout=2000\n");
    cvnCLDP_COM positioning(u"\\App\\Tesca.ini", 2);
    ASSERT_EQ(cvnCManager::RegisterComponent(cvnCLDP_COM::kComponentId, &positioning, &KeepComponent), 0);
    cvnNMEAComponent nmea;
    ASSERT_EQ(cvnCManager::RegisterComponent(cvnNMEAComponent::kComponentId, &nmea, &KeepComponent), 0);
    ASSERT_EQ(positioning.Init(), 0);
    ASSERT_EQ(nmea.Init(), 0);
    Forwarder forwarder(output);
    for (uint32_t id : {cvnNMEAComponent::kGll, cvnNMEAComponent::kGgaRmc, cvnNMEAComponent::kGsa,
                        cvnNMEAComponent::kGsv}) {
        ASSERT_EQ(forwarder.Subscribe(&nmea, id, CVN_DEFAULT_PRIORITY), 0);
    }
    ASSERT_TRUE(Eventually([&] { return nmea.Protocol() == 3; }));
    ASSERT_NE(positioning.WantedMask() & 0x20u, 0u);

    // gpsd drops what comes while it still hunts for the line's protocol: untimed sentences go
    // out until it reports the device as NMEA, so that every timed one after counts.
    const std::string warmUp = cvntest::Sentence("GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1") + "\r\n";
    uint32_t warmUps = 0;
    ASSERT_TRUE(Eventually([&] {
        output.Play(warmUp, ++warmUps);
        cvnOS_Sleep(20);
        return ReadFile(json).find("NMEA0183") != std::string::npos;
    })) << ReadFile(json).substr(0, 2000);

    const std::string log = ReadFile(std::string(CVN_POSITIONING_DATA) + "/receiver.nmea");
    size_t start = 0;
    int played = 0;
    while (start < log.size()) {
        size_t end = log.find("$GPGGA", start + 1);
        if (end == std::string::npos) {
            end = log.size();
        }
        input.Play(log.substr(start, end - start), static_cast<uint32_t>(++played), 40);
        start = end;
        ASSERT_TRUE(Eventually([&] { return forwarder.epochs() >= played; })) << played << " published " << forwarder.epochs();
    }
    const std::string lastTime = "2024-05-01T10:20:29.000Z";
    const bool seen = Eventually([&] { return ReadFile(json).find(lastTime) != std::string::npos; });
    positioning.Uninit();
    End(pipe.pid);
    pipe.pid = -1;
    End(gpsd.pid);
    gpsd.pid = -1;
    ASSERT_TRUE(seen) << ReadFile(json).substr(0, 2000);

    // The last timed report of each second, as gpsd gave it.
    const std::string command = std::string(CVN_SYSTEM_PYTHON) +
                                " -c \"import json,sys\n"
                                "last={}\n"
                                "for l in open(sys.argv[1]):\n"
                                "  try: r=json.loads(l)\n"
                                "  except ValueError: continue\n"
                                "  if r.get('class')=='TPV' and 'time' in r: last[r['time']]=r\n"
                                "for t,r in last.items():\n"
                                "  c=t.split('T')[1].rstrip('Z').replace(':','')\n"
                                "  print(c,r.get('lat',0),r.get('lon',0),r.get('altMSL',0))\" " +
                                json;
    FILE* reader = ::popen(command.c_str(), "r");
    ASSERT_NE(reader, nullptr);
    char line[512];
    size_t compared = 0;
    std::map<std::string, Reading> unseen = expected;
    while (std::fgets(line, sizeof line, reader) != nullptr) {
        char time[32];
        Reading r{};
        if (std::sscanf(line, "%31s %lf %lf %lf", time, &r.latitude, &r.longitude, &r.altitude) != 4) {
            continue;
        }
        const auto found = expected.find(time);
        ASSERT_NE(found, expected.end()) << "gpsd read a time the input did not have: " << line;
        SCOPED_TRACE(time);
        unseen.erase(time);
        const double minute = 1.0 / 60.0;
        EXPECT_NEAR(r.latitude, found->second.latitude, 0.0001 * minute + 1e-9);
        EXPECT_NEAR(r.longitude, found->second.longitude, 0.0001 * minute + 1e-9);
        EXPECT_NEAR(r.altitude, found->second.altitude, 0.5 + 1e-9);
        ++compared;
    }
    ::pclose(reader);
    std::string missing;
    for (const auto& [time, reading] : unseen) {
        missing += time + " ";
    }
    // gpsd may pass over an epoch while it learns which sentence ends a cycle, and a slow
    // (sanitized) run can make it drop one or two more.
    EXPECT_GE(compared, expected.size() - 5) << "not read: " << missing;
}

}  // namespace
