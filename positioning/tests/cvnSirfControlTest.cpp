#include "cvnChipsetTestSupport.h"

namespace {
using namespace chipsettest;

TEST(SirfFrameTest, ChecksumKeepsFifteenBitsBigEndian)
{
    std::vector<uint8_t> payload(129, 0xFF);
    payload.push_back(0xA4);  // 129 * 0xFF + 0xA4 = 0x8123
    uint8_t frame[200];
    const size_t length = cvnSirf::BuildFrame(payload.data(), payload.size(), frame, sizeof frame);
    ASSERT_EQ(length, payload.size() + 8);
    EXPECT_EQ(frame[length - 4], 0x01);
    EXPECT_EQ(frame[length - 3], 0x23);
    EXPECT_EQ(cvnSirf::BuildFrame(payload.data(), payload.size(), frame, length - 1), 0u);
}

// Engine records against wire payloads: numbers swap field by field, other IDs travel as
// they are, and lengths that do not fit the layout are refused with the engine's codes.
TEST(SirfCodecTest, RecordsAndPayloadsConvertFieldByField)
{
    const uint8_t mask[] = {0x8B, 0x00, 0x32, 0x01, 0x2C};
    uint32_t id = 0;
    uint8_t record[600];
    size_t recordLength = 0;
    ASSERT_EQ(cvnSirf::DecodeSirfMessage(mask, sizeof mask, id, record, sizeof record, recordLength), 0);
    EXPECT_EQ(id, 0x8Bu);
    ASSERT_EQ(recordLength, 4u);
    uint16_t tracking = 0;
    uint16_t navigation = 0;
    std::memcpy(&tracking, record, 2);
    std::memcpy(&navigation, record + 2, 2);
    EXPECT_EQ(tracking, 50);
    EXPECT_EQ(navigation, 300);

    uint8_t frame[420];
    size_t frameLength = 0;
    ASSERT_EQ(cvnSirf::EncodeSirfMessage(0x8B, record, recordLength, frame, sizeof frame, frameLength), 0);
    ASSERT_EQ(frameLength, sizeof mask + 8);
    EXPECT_EQ(std::memcmp(frame + 4, mask, sizeof mask), 0);

    // A message with a sub-ID keeps it in the combined ID and passes unchanged.
    const uint8_t sub[] = {56, 2, 0x12, 0x34};
    ASSERT_EQ(cvnSirf::DecodeSirfMessage(sub, sizeof sub, id, record, sizeof record, recordLength), 0);
    EXPECT_EQ(id, 56u + 2 * 256);
    EXPECT_EQ(recordLength, 2u);
    EXPECT_EQ(record[0], 0x12);
    ASSERT_EQ(cvnSirf::EncodeSirfMessage(id, record, recordLength, frame, sizeof frame, frameLength), 0);
    EXPECT_EQ(std::memcmp(frame + 4, sub, sizeof sub), 0);

    const struct {
        std::vector<uint8_t> payload;
        int error;
    } refused[] = {
        {{0x8B, 0x00, 0x32, 0x01}, cvnSirf::kErrorLength},  // fields end past the payload
        {std::vector<uint8_t>(513, 0x02), cvnSirf::kErrorLength},
        {std::vector<uint8_t>(110, 45), cvnSirf::kErrorRecord},
    };
    for (const auto& c : refused) {
        id = 7;
        recordLength = 7;
        EXPECT_EQ(cvnSirf::DecodeSirfMessage(c.payload.data(), c.payload.size(), id, record, sizeof record,
                                             recordLength),
                  c.error);
        EXPECT_EQ(id, 0u);
        EXPECT_EQ(recordLength, 0u);
    }
    EXPECT_EQ(cvnSirf::EncodeSirfMessage(0x8B, record, 3, frame, sizeof frame, frameLength), cvnSirf::kErrorRecord);
    EXPECT_EQ(cvnSirf::EncodeSirfMessage(2, record, 405, frame, 405, frameLength), cvnSirf::kErrorLength);
}

// The port reader through the line: data holding B0 B3, NMEA in the chunk, lengths at and
// past the limit.
TEST_F(ChipsetTest, PortReaderFindsWholeFramesOnly)
{
    const auto frame = [](const std::string& payload) { return cvntest::SirfFrame(payload); };
    const std::string gga = Sentence("GPGGA,1") + "\r\n";
    const std::string rmc = Sentence("GPRMC,1") + "\r\n";
    const struct {
        const char* name;
        std::string bytes;
        std::vector<size_t> lengths;  // payload lengths of the messages read, in order
    } cases[] = {
        {"end bytes in the data", "xx" + frame(std::string("\x02\xB0\xB3\x01", 4)) + frame("\x04\x05"), {4, 2}},
        {"NMEA in the chunk", rmc + frame("\x02\x01"), {}},
        {"GGA before a frame", gga + frame("\x02\x01"), {}},
        {"400 and 396 bytes", frame("\x02" + std::string(399, 'a')) + frame("\x02" + std::string(395, 'b')),
         {400, 396}},
        {"401 bytes dropped", frame("\x02" + std::string(400, 'c')) + frame("\x04\x06"), {2}},
        {"bad checksum", [&] {
             std::string bad = frame("\x02\x07\x07");
             bad[5] ^= 1;
             return bad + frame("\x04\x08");
         }(), {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        cvnLDPGpsSirfControl control(port, settings, state, nullptr);
        ASSERT_EQ(control.Open(), 1);
        receiver->Play(c.bytes, 3, c.bytes.size());
        ASSERT_TRUE(receiver->WaitPlayed(5000));
        std::vector<size_t> lengths;
        while (control.ReadBinaryMessage() == 1) {
            const uint8_t* view = control.View();
            lengths.push_back(static_cast<size_t>(view[0]) << 8 | view[1]);
        }
        EXPECT_EQ(lengths, c.lengths);
        EXPECT_EQ(control.TalksBinary(), !c.lengths.empty());
    }
}

// Each SiRF operation against the fake receiver: what goes out, in order, and the result.
TEST_F(ChipsetTest, SirfOperationsSendTheirSequences)
{
    using Control = cvnLDPGpsSirfControl;
    cvntest::SirfState held;  // the outdoor defaults: 8 degrees, SNR 23, no smoothing, not static
    held.elevationMask = 80;
    held.powerMask = 23;
    cvntest::SirfState binary = held;
    binary.binary = true;
    const auto silent = [](cvntest::SirfState s) {
        s.answers = false;
        return s;
    };
    const struct {
        const char* name;
        std::function<void(cvnLDPGpsSettings_t&, cvnLDPPortConfig_t&)> configure;
        cvntest::SirfState fake;
        std::function<void(Control&)> prepare;
        std::function<int(Control&)> operation;
        int result;
        std::vector<std::string> sent;
        std::function<void(Control&, const cvntest::SirfState&)> check;
    } cases[] = {
        {"profile set, then confirmed", nullptr, cvntest::SirfState{}, nullptr,
         [](Control& c) { return c.ApplyNavigationProfile(1); }, 1,
         Join({kNmeaOff,
               {kSwitch, "98:9800", "8b:8b00320050", "8c:8c1c17", "88[14]", "8f:8f00", "85:85010000000000", "98:9800",
                "84:8400", "81[24]"},
               kNmeaOn}),
         [](Control& c, const cvntest::SirfState& fake) {
             EXPECT_EQ(c.GetReceiverInfo().confirmedProfile, 2);
             EXPECT_EQ(std::string(c.GetReceiverInfo().firmware), fake.version);
             EXPECT_FALSE(fake.binary);
             EXPECT_EQ(fake.elevationMask, 80);
         }},
        {"profile already held", nullptr, held, nullptr, [](Control& c) { return c.ApplyNavigationProfile(1); }, 1,
         Join({kNmeaOff, {kSwitch, "98:9800", "84:8400", "81[24]"}, kNmeaOn}), nullptr},
        {"vehicle profile", nullptr, held, nullptr, [](Control& c) { return c.SetNavigationMode(1); }, 0,
         Join({kNmeaOff,
               {kSwitch, "98:9800", "8b:8b00320064", "8c:8c1c08", "88[14]", "8f:8f01", "85:85010000000000", "98:9800",
                "84:8400", "81[24]"},
               kNmeaOn}),
         [](Control& c, const cvntest::SirfState&) { EXPECT_EQ(c.GetReceiverInfo().confirmedProfile, 1); }},
        {"two ports", [](cvnLDPGpsSettings_t& s, cvnLDPPortConfig_t&) { s.GpsUseTwoPorts = 1; }, held, nullptr,
         [](Control& c) { return c.ApplyNavigationProfile(1); }, 1, kNmeaOn, nullptr},
        {"mask -5 held", [](cvnLDPGpsSettings_t& s, cvnLDPPortConfig_t&) { s.OutdoorElevationMaskAngle = -5; },
         [&] {
             cvntest::SirfState s = held;
             s.elevationMask = 0xFFCE;
             return s;
         }(),
         nullptr, [](Control& c) { return c.ApplyNavigationProfile(1); }, 1,
         Join({kNmeaOff, {kSwitch, "98:9800", "84:8400", "81[24]"}, kNmeaOn}), nullptr},
        {"mask -5 not held: never sent", [](cvnLDPGpsSettings_t& s, cvnLDPPortConfig_t&) {
             s.OutdoorElevationMaskAngle = -5;
         },
         held, nullptr, [](Control& c) { return c.ApplyNavigationProfile(1); }, 0,
         Join({kNmeaOff,
               {kSwitch, "98:9800", "8c:8c1c17", "88[14]", "8f:8f00", "85:85010000000000", "98:9800", "8c:8c1c17",
                "88[14]", "8f:8f00", "85:85010000000000", "98:9800", "84:8400", "81[24]"},
               kNmeaOn}),
         [](Control& c, const cvntest::SirfState&) { EXPECT_EQ(c.GetReceiverInfo().confirmedProfile, 0); }},
        {"mismatch: no second poll", nullptr,
         [&] {
             cvntest::SirfState s = binary;
             s.trackSmoothing = 1;
             return s;
         }(),
         nullptr, [](Control& c) { return c.CheckGpsSettings(1); }, 0, {"98:9800"}, nullptr},
        {"unanswered profile", nullptr, silent(held), nullptr, [](Control& c) { return c.ApplyNavigationProfile(1); },
         0, {},
         [](Control& c, const cvntest::SirfState& fake) {
             EXPECT_EQ(fake.ids.find('\x84'), std::string::npos);
             EXPECT_EQ(c.GetReceiverInfo().confirmedProfile, 0);
         }},
        {"version unanswered", nullptr, silent(binary), nullptr, [](Control& c) { return c.GetSirfReceiverInfo(); },
         0, {"84:8400", "84:8400"},
         [](Control& c, const cvntest::SirfState&) {
             EXPECT_EQ(std::string(c.GetReceiverInfo().firmware), "Not obtained");
         }},
        {"restart without a mode", nullptr, held, nullptr, [](Control& c) { return c.Restart(0); }, 1,
         Join({kNmeaOff, {kSwitch, "80[25]:04", "81[24]"}, kNmeaOn}), nullptr},
        {"restart keeps the held settings", nullptr, held,
         [](Control& c) { EXPECT_EQ(c.SetNavigationMode(2), 0); }, [](Control& c) { return c.Restart(0); }, 1,
         Join({kNmeaOff, {kSwitch, "80[25]:04", "98:9800", "81[24]"}, kNmeaOn}), nullptr},
        {"factory restart applies the mode again", nullptr, held,
         [](Control& c) { EXPECT_EQ(c.SetNavigationMode(2), 0); }, [](Control& c) { return c.Restart(1); }, 1,
         Join({kNmeaOff, {kSwitch, "80[25]:08", "98:9800", "81[24]"}, kNmeaOn}), nullptr},
        {"static navigation", nullptr, held, nullptr, [](Control& c) { return c.EnableStaticNavigation(1); }, 1,
         Join({kNmeaOff, {kSwitch, "8f:8f01", "81[24]"}, kNmeaOn}), nullptr},
        {"option 207 inverted", nullptr, held, nullptr,
         [](Control& c) {
             c.SetReceiverOption207(1);
             c.SetReceiverOption205(0);
             return 1;
         },
         1, {"PSRF207,0", "PSRF205,0"}, nullptr},
        {"switch with two stop bits and even parity", [](cvnLDPGpsSettings_t&, cvnLDPPortConfig_t& p) {
             p.baudRate = 4800;
             p.stopBits = 2;
             p.parity = 2;
         },
         held, nullptr, [](Control& c) { return c.SwitchToBinaryMode(false); }, 1, {"PSRF100,0,4800,8,2,2"}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        receiver->EnableSirf(c.fake);
        cvnLDPGpsSettings_t rowSettings = settings;
        cvnLDPPortConfig_t rowPort = port;
        if (c.configure) {
            c.configure(rowSettings, rowPort);
        }
        Control control(rowPort, rowSettings, state, nullptr);
        ASSERT_EQ(control.Open(), 1);
        EXPECT_EQ(control.GetReceiverInfo().readyWord, 1);
        if (c.prepare) {
            c.prepare(control);
            ASSERT_TRUE(receiver->WaitQuiet(100, 5000));
        }
        const size_t before = receiver->Received().size();
        EXPECT_EQ(c.operation(control), c.result);
        ASSERT_TRUE(receiver->WaitQuiet(100, 5000));
        const std::vector<std::string> sent = Sequence(receiver->Received().substr(before));
        if (!c.sent.empty()) {
            EXPECT_EQ(sent, c.sent);
        }
        for (const Packet& packet : Lex(receiver->Sent())) {
            EXPECT_EQ(packet.type, 4) << Hex(packet.bytes);
        }
        if (c.check) {
            c.check(control, receiver->Sirf());
        }
        EXPECT_FALSE(control.IsBusy());
    }
    // The published payload lengths of the ten messages sent.
    const std::map<uint8_t, size_t> published = {{0x80, 25}, {0x81, 24}, {0x84, 2}, {0x85, 7}, {0x88, 14},
                                                 {0x8B, 5},  {0x8C, 3},  {0x8F, 2}, {0x98, 2}};
    for (const auto& [id, length] : published) {
        ASSERT_EQ(payloadLengths[id].size(), 1u) << std::hex << int{id};
        EXPECT_EQ(payloadLengths[id].begin()->first, length) << std::hex << int{id};
    }
}

TEST_F(ChipsetTest, DopMaskStepsTightenRelaxAndStays)
{
    cvntest::SirfState held;
    receiver->EnableSirf(held);
    cvnLDPGpsSirfControl control(port, settings, state, nullptr);
    ASSERT_EQ(control.Open(), 1);
    EXPECT_EQ(control.RelaxDopMask(), 0);
    EXPECT_EQ(receiver->Received(), "");
    const std::vector<std::pair<std::function<int()>, int>> steps = {
        {[&] { return control.TightenDopMask(); }, 5},
        {[&] { return control.RelaxDopMask(); }, 8},
        {[&] { return control.RelaxDopMask(); }, 10},
        {[&] { return control.RelaxDopMask(); }, 10},
    };
    std::vector<std::string> expected;
    for (const char* mask : {"89:8900050505", "89:8900080808", "89:89000a0a0a"}) {
        expected = Join({expected, kNmeaOff, {kSwitch, mask, "81[24]"}, kNmeaOn});
    }
    for (const auto& [step, value] : steps) {
        EXPECT_EQ(step(), value);
    }
    ASSERT_TRUE(receiver->WaitQuiet(100, 5000));
    EXPECT_EQ(Sequence(receiver->Received()), expected);
    EXPECT_EQ(control.DopMaskValue(), 10);
    const std::string ids = receiver->Sirf().ids;
    EXPECT_EQ(ids, "\x89\x81\x89\x81\x89\x81");
    ASSERT_EQ(payloadLengths[0x89].size(), 1u);
    EXPECT_EQ(payloadLengths[0x89].begin()->first, 5u);
}

// The published switch sentence goes out as is, and gpsd reads the frames as SiRF.
TEST_F(ChipsetTest, PublishedSwitchSentenceAndAFlippedByte)
{
    cvnLDPGpsSirfControl control(port, settings, state, nullptr);
    ASSERT_EQ(control.Open(), 1);
    EXPECT_EQ(control.SwitchToBinaryMode(false), 1);
    EXPECT_EQ(control.ColdRestart(1), 1);
    ASSERT_TRUE(receiver->WaitReceived(26 + 33, 5000));
    const std::string sent = receiver->Received();
    EXPECT_EQ(sent.substr(0, 26), "$PSRF100,0,9600,8,1,0*0C\r\n");
    std::string flipped = sent;
    flipped[26 + 10] ^= 0x01;
    const std::vector<Packet> good = Lex(sent);
    const std::vector<Packet> bad = Lex(flipped);
    ASSERT_EQ(good.size(), 2u);
    ASSERT_EQ(bad.size(), 2u);
    EXPECT_EQ(good[0].type, 1);
    EXPECT_EQ(good[1].type, 4);
    EXPECT_EQ(bad[1].type, -1);
}

}  // namespace
