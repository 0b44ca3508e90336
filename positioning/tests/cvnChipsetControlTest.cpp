#include "cvnChipsetTestSupport.h"

namespace {
using namespace chipsettest;

TEST_F(ChipsetTest, OtherChipsetsSendTheirSentences)
{
    using Make = std::function<std::unique_ptr<cvnLDPGpsControl>(cvnLDPPortConfig_t&, cvnLDPGpsSettings_t&)>;
    const Make centrality = [&](cvnLDPPortConfig_t& p, cvnLDPGpsSettings_t& s) {
        return std::make_unique<cvnLDPGpsCentralityControl>(p, s, state, nullptr);
    };
    const Make atheros = [&](cvnLDPPortConfig_t& p, cvnLDPGpsSettings_t& s) {
        return std::make_unique<cvnLDPGpsAtherosControl>(p, s, state, nullptr);
    };
    cvnPositionData_t sydney;
    sydney.latitude = -33.5;
    sydney.longitude = 151.25;
    const struct {
        const char* name;
        Make make;
        uint32_t baud;
        std::function<int(cvnLDPGpsControl&)> operation;
        int result;
        std::string sent;  // after the open
    } cases[] = {
        {"centrality restart", centrality, 9600, [](cvnLDPGpsControl& c) { return c.Restart(1); }, 1,
         "$PPLMG,0*5A\r\n" + Sentence("PPLMG,3") + "\r\n"},
        {"centrality aiding", centrality, 9600,
         [&](cvnLDPGpsControl& c) { return c.SetAidingData(sydney, 2300, 1.0); }, 1,
         "$PPLMP,-3330.0000,15115.0000*4E\r\n"},
        {"centrality outdoor", centrality, 9600, [](cvnLDPGpsControl& c) { return c.SetNavigationMode(2); }, 0,
         Sentence("PPLMC,36,0") + "\r\n"},
        {"centrality vehicle", centrality, 9600, [](cvnLDPGpsControl& c) { return c.SetNavigationMode(1); }, 0,
         Sentence("PPLMC,36,1") + "\r\n"},
        {"centrality engine mode 2", centrality, 9600, [](cvnLDPGpsControl& c) { return c.SetEngineMode(2); }, 1,
         Sentence("PPLMB,24,1") + "\r\n" + Sentence("PPLMC,87,2") + "\r\n"},
        {"centrality engine mode 3", centrality, 9600, [](cvnLDPGpsControl& c) { return c.SetEngineMode(3); }, 0, ""},
        {"centrality other mode", centrality, 9600, [](cvnLDPGpsControl& c) { return c.SetNavigationMode(7); }, -1,
         ""},
        {"atheros restart", atheros, 38400, [](cvnLDPGpsControl& c) { return c.Restart(0); }, 1,
         Sentence("PUNV,START,COLD") + "\r\n"},
        {"atheros factory", atheros, 38400, [](cvnLDPGpsControl& c) { return c.Restart(1); }, 1,
         Sentence("PUNV,START,FACTORY") + "\r\n"},
        {"atheros static off", atheros, 38400, [](cvnLDPGpsControl& c) { return c.EnableStaticNavigation(0); }, 1,
         Sentence("PUNV,CONFIG,17,0,0,120,600,0") + "\r\n"},
        {"atheros close", atheros, 38400,
         [](cvnLDPGpsControl& c) {
             c.Close();
             return c.IsOpen() ? 1 : 0;
         },
         0, Sentence("PUNV,SLEEP") + "\r\n"},
        {"atheros modes", atheros, 38400,
         [](cvnLDPGpsControl& c) { return c.SetEngineMode(3) + 2 * c.SetEngineMode(4) + 4 * c.SetNavigationMode(2); },
         1, ""},
    };
    const std::string centralityOpen = Sentence("PPLMB,24,0") + "\r\n" + Sentence("PPLMC,87,3") + "\r\n" +
                                       Sentence("PPLMN,1,0,1,1,0,1,0,0") + "\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        cvnLDPPortConfig_t rowPort = port;
        rowPort.baudRate = c.baud;
        cvnLDPGpsSettings_t rowSettings = settings;
        std::unique_ptr<cvnLDPGpsControl> control = c.make(rowPort, rowSettings);
        EXPECT_EQ(std::string(control->GetReceiverInfo().firmware), "GPS firmware version unknown");
        ASSERT_EQ(control->Open(), 1);
        const std::string open = c.make.target_type() == centrality.target_type() && c.baud == 9600
                                     ? centralityOpen
                                     : Sentence("PUNV,WAKEUP") + "\r\n" +
                                           Sentence("PUNV,CONFIG,00,0000,0,1000,38400,23D") + "\r\n" +
                                           Sentence("PUNV,CONFIG,17,30,1.3,120,600,0") + "\r\n";
        ASSERT_TRUE(receiver->WaitReceived(open.size(), 5000));
        EXPECT_EQ(receiver->Received(), open);
        EXPECT_EQ(c.operation(*control), c.result);
        if (!c.sent.empty()) {
            ASSERT_TRUE(receiver->WaitReceived(open.size() + c.sent.size(), 5000));
        }
        const std::string all = receiver->Received();
        EXPECT_EQ(all.substr(open.size()), c.sent);
        for (const Packet& packet : Lex(all)) {
            EXPECT_EQ(packet.type, 1) << packet.bytes;
        }
    }
}

}  // namespace

namespace {

std::string TypeOf(cvnLDPGpsControl* control)
{
    if (control == nullptr) {
        return "none";
    }
    if (dynamic_cast<cvnLDPGpsSirfControl*>(control) != nullptr) {
        return "sirf";
    }
    if (dynamic_cast<cvnLDPGpsCentralityControl*>(control) != nullptr) {
        return "centrality";
    }
    if (dynamic_cast<cvnLDPGpsAtherosControl*>(control) != nullptr) {
        return "atheros";
    }
    return "base";
}

struct CountingParser : cvnILDPSentenceParser {
    std::mutex lock;
    std::vector<std::string> sentences;
    void ParseSentence(const char* sentence, size_t length) override
    {
        std::lock_guard<std::mutex> guard(lock);
        sentences.emplace_back(sentence, length);
    }
    std::vector<std::string> Taken()
    {
        std::lock_guard<std::mutex> guard(lock);
        return sentences;
    }
};

// The receiver information as the reader thread last published it, read under the item's lock:
// the controller's own record belongs to the reader thread while it configures the receiver.
cvnLDPReceiverInfo_t PublishedReceiverInfo(cvnCLDP_COM& component)
{
    auto* item = static_cast<cvnCDataItem<cvnLDPReceiverInfo_t>*>(component.GetDataObject(cvnBCLDP::kReceiverInfo));
    cvnLDPReceiverInfo_t info{};
    if (item != nullptr && item->Lock() == 0) {
        info = item->Record();
        item->Unlock();
    }
    return info;
}

const char* kQuickLdp = "GpsDelayBeforeSwitchToNMEA=0\nGpsDelayAfterCommand=0\nGpsDelayAfterNmeaWrite=0\n"
                        "GpsDelayAfterModeSwitch=0\nGpsNoActivityTimeout=2000\n";

}  // namespace

TEST_F(ChipsetTest, ChipsetSettingChoosesTheControllerAndAnEngineThatCannotStartLeavesNone)
{
    const struct {
        std::string ldp;
        std::string controller;
    } cases[] = {
        {"", "base"},
        {"GPSchipset=SiRFstar\n", "sirf"},
        {"GPSchipset=centrality\n", "centrality"},
        {"GPSchipset=Atheros\n", "atheros"},
        {"GPSchipset=SiRFstar\nExternalEphemeris=Calculated\n", "none"},
        {"GPSchipset=SiRFstar\nExternalEphemeris=Downloaded\n", "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ldp);
        Fresh();
        cvntest::SirfState held;
        held.elevationMask = 80;
        held.powerMask = 23;
        receiver->EnableSirf(held);
        WriteHost("App/Tesca.ini", "[LDP]\n" + c.ldp + kQuickLdp);
        cvnCLDP_COM component(u"\\App\\Tesca.ini", 2);
        ASSERT_EQ(component.Init(), 0);
        EXPECT_EQ(TypeOf(component.Controller()), c.controller);
        EXPECT_EQ(component.Uninit(), 0);
    }
}

TEST_F(ChipsetTest, ReaderBringsBackNmeaFromAReceiverLeftInBinary)
{
    cvntest::SirfState held;
    held.elevationMask = 80;
    held.powerMask = 23;
    receiver->EnableSirf(held);
    WriteHost("App/Tesca.ini", std::string("[LDP]\nGPSchipset=SiRFstar\n") + kQuickLdp);
    cvnCLDP_COM component(u"\\App\\Tesca.ini", 2);
    CountingParser parser;
    component.SetSentenceParser(&parser);
    ASSERT_EQ(component.Init(), 0);
    ASSERT_EQ(TypeOf(component.Controller()), "sirf");
    // The start-up configuration ends back in NMEA.
    ASSERT_TRUE(Eventually([&] {
        const cvntest::SirfState s = receiver->Sirf();
        return s.ids.find('\x81') != std::string::npos && !s.binary && !component.Controller()->IsBusy();
    }));
    EXPECT_EQ(component.Controller()->GetReceiverInfo().confirmedProfile, 2);

    cvntest::SirfState binary = held;
    binary.binary = true;
    receiver->EnableSirf(binary);
    receiver->Play(cvntest::SirfFrame(std::string("\x04\x01\x02", 3)) + cvntest::SirfFrame(std::string("\x04\x03", 2)),
                   11);
    ASSERT_TRUE(Eventually([&] { return !receiver->Sirf().binary; }));
    EXPECT_EQ(receiver->Sirf().ids, "\x81");
    ASSERT_TRUE(Eventually([&] { return !component.Controller()->IsBusy(); }));
    receiver->Play(Sentence("GPGGA,5") + "\r\n", 12);
    EXPECT_TRUE(Eventually([&] {
        const std::vector<std::string> taken = parser.Taken();
        return !taken.empty() && taken.back() == Sentence("GPGGA,5");
    }));
    EXPECT_EQ(component.Uninit(), 0);
}

TEST_F(ChipsetTest, EngineModeExchangesRecordsThroughTheEngine)
{
    cvntest::FakeSirfEngine engine;
    cvntest::FakeSirfEngine::Settings engineSettings;
    engineSettings.chatter = true;
    engine.Configure(engineSettings);
    cvnSirfEngine_Install(&engine);
    receiver->EnableSirf(cvntest::SirfState{});
    port.engineMode = 2;
    cvnLDPGpsSirfControl control(port, settings, state, nullptr);
    ASSERT_EQ(control.Open(), 1);
    EXPECT_TRUE(control.IsEngineActive());
    EXPECT_TRUE(control.IsOpen());
    EXPECT_EQ(engine.configuration, 0x01080000u);
    EXPECT_EQ(engine.portNumber, 1);
    EXPECT_EQ(engine.baudRate, 9600u);
    ASSERT_TRUE(receiver->WaitQuiet(20000));
    // The receiver is left in binary for the engine.
    EXPECT_EQ(Sequence(receiver->Received()), std::vector<std::string>{kSwitch});
    EXPECT_TRUE(receiver->Sirf().binary);
    const size_t portBytes = receiver->Received().size();

    EXPECT_EQ(control.SetNavigationMode(1), 0);
    EXPECT_EQ(control.GetReceiverInfo().confirmedProfile, 1);
    EXPECT_EQ(std::string(control.GetReceiverInfo().firmware), engineSettings.version);
    std::string ids;
    uint16_t navigationMask = 0;
    for (const auto& [id, record] : engine.Sent()) {
        ids += static_cast<char>(id);
        if (id == 0x8B) {
            ASSERT_EQ(record.size(), 4u);
            std::memcpy(&navigationMask, record.data() + 2, 2);
        }
    }
    EXPECT_EQ(ids, "\x98\x8B\x8C\x88\x8F\x85\x98\x84");
    EXPECT_EQ(navigationMask, 100);
    EXPECT_EQ(control.WriteNmeaCommand("$PSRF205,1"), 0);
    EXPECT_EQ(receiver->Received().size(), portBytes);

    // An acknowledgement later than ten seconds is not seen, and it does not answer the
    // next exchange either.
    engineSettings.chatter = false;
    engineSettings.replyDelayMs = 10500;
    engine.Configure(engineSettings);
    EXPECT_EQ(control.ChangeDOPMaskValue(5), 0);
    EXPECT_EQ(control.DopMaskValue(), 0);
    engineSettings.replyDelayMs = 0;
    engine.Configure(engineSettings);
    EXPECT_EQ(control.GetSirfReceiverInfo(), 1);

    EXPECT_EQ(control.SetEngineMode(1), 1);
    EXPECT_FALSE(engine.Running());
    EXPECT_FALSE(control.IsEngineActive());
    EXPECT_EQ(control.GetReceiverInfo().engineMode, 1);
    ASSERT_TRUE(Eventually([&] { return !receiver->Sirf().binary; }, 5000));
}

TEST_F(ChipsetTest, EngineMessagesTooLongForTheBufferAreLoggedAndDropped)
{
    std::filesystem::create_directories(Host("log"));
    ASSERT_EQ(bvErrorLog_Init("\\log\\", 0), 0);
    std::mutex lock;
    std::vector<std::string> lines;
    cvnHost::SetDebugSink([&](std::u16string_view text) {
        std::lock_guard<std::mutex> guard(lock);
        lines.push_back(cvnHost::ToUtf8(text));
    });
    cvntest::FakeSirfEngine engine;
    cvnSirfEngine_Install(&engine);
    receiver->EnableSirf(cvntest::SirfState{});
    port.engineMode = 2;
    cvnLDPGpsSirfControl control(port, settings, state, nullptr);
    ASSERT_EQ(control.Open(), 1);
    const std::string record(400, '\x05');
    // Frames of 409, 404 and 400 bytes are refused; 399 bytes is taken.
    for (uint32_t length : {400u, 395u, 391u}) {
        control.Await(cvnLDPGpsSirfControl::kAnyMessage);
        cvnSirfEngine_OnMessage(2, record.data(), length);
    }
    control.Await(cvnLDPGpsSirfControl::kAnyMessage);
    cvnSirfEngine_OnMessage(2, record.data(), 390);
    ASSERT_EQ(control.ReadBinaryMessage(), 1);
    const uint8_t* view = control.View();
    EXPECT_EQ(static_cast<size_t>(view[0]) << 8 | view[1], 391u);
    EXPECT_EQ(view[2], 2);
    EXPECT_EQ(view[3 + 389], 5);
    // Not awaited: dropped.
    cvnSirfEngine_OnMessage(2, record.data(), 10);
    control.Close();
    cvnHost::SetDebugSink(nullptr);
    bvErrorLog_ResetForTest();
    int tooLong = 0;
    for (const std::string& line : lines) {
        tooLong += line.find("SiRF CLM bin message is too long") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(tooLong, 3);
}

TEST_F(ChipsetTest, EngineTextReachesTheRingOnceAndNotDuringAReplay)
{
    cvntest::FakeSirfEngine engine;
    cvntest::FakeSirfEngine::Settings engineSettings;
    engineSettings.chatter = true;
    engineSettings.elevationMask = 80;
    engineSettings.powerMask = 23;
    engine.Configure(engineSettings);
    cvnSirfEngine_Install(&engine);
    receiver->EnableSirf(cvntest::SirfState{});
    WriteHost("App/Tesca.ini", std::string("[LDP]\nGPSchipset=SiRFstar\nExternalEphemeris=Calculated\n") + kQuickLdp);
    cvnCLDP_COM component(u"\\App\\Tesca.ini", 2);
    CountingParser parser;
    component.SetSentenceParser(&parser);
    ASSERT_EQ(component.Init(), 0);
    ASSERT_EQ(TypeOf(component.Controller()), "sirf");
    ASSERT_TRUE(Eventually([&] { return PublishedReceiverInfo(component).confirmedProfile == 2; }));
    ASSERT_TRUE(Eventually([&] { return !component.Controller()->IsBusy(); }));

    const std::string gga = Sentence("GPGGA,1,2");
    std::string spaced = gga;
    spaced.insert(7, "\t ");
    const uint32_t before = component.Worker()->SentenceWakeups();
    engine.Text(spaced + "\r\n\r\n" + Sentence("GPRMC,3"));
    ASSERT_TRUE(Eventually([&] { return parser.Taken().size() == 2; }));
    EXPECT_EQ(parser.Taken(), (std::vector<std::string>{gga, Sentence("GPRMC,3")}));
    EXPECT_TRUE(Eventually([&] { return component.Worker()->SentenceWakeups() == before + 1; }));

    component.RecorderState().store(cvnBCLDP::kReplayPvt);
    engine.Text(gga + "\r\n");
    EXPECT_TRUE(component.Ring().Empty());
    component.RecorderState().store(cvnBCLDP::kRecorderIdle);
    EXPECT_EQ(component.Uninit(), 0);
    EXPECT_FALSE(engine.Running());
}
