#include "cvnChipsetTestSupport.h"

#include <set>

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

// Decodes the payload and encodes the record again: the frame, or empty on any error.
std::vector<uint8_t> RoundTrip(const std::vector<uint8_t>& payload, uint32_t& combinedId,
                               std::vector<uint8_t>& record)
{
    uint8_t bytes[600];
    size_t recordLength = 0;
    if (cvnSirf::DecodeSirfMessage(payload.data(), payload.size(), combinedId, bytes, sizeof bytes,
                                   recordLength) != 0) {
        return {};
    }
    record.assign(bytes, bytes + recordLength);
    uint8_t frame[620];
    size_t frameLength = 0;
    if (cvnSirf::EncodeSirfMessage(combinedId, bytes, recordLength, frame, sizeof frame, frameLength) != 0) {
        return {};
    }
    return {frame, frame + frameLength};
}

std::vector<uint8_t> FrameOf(const std::vector<uint8_t>& payload)
{
    uint8_t frame[620];
    return {frame, frame + cvnSirf::BuildFrame(payload.data(), payload.size(), frame, sizeof frame)};
}

// ID, the sub-ID when it has one, then length data bytes that differ from each other.
std::vector<uint8_t> Payload(uint32_t combinedId, size_t length)
{
    const auto id = static_cast<uint8_t>(combinedId & 0xFF);
    std::vector<uint8_t> payload{id};
    if (cvnSirf::HasSubId(id)) {
        payload.push_back(static_cast<uint8_t>(combinedId >> 8));
    }
    for (size_t i = 0; i < length; ++i) {
        payload.push_back(static_cast<uint8_t>(0x11 + 37 * i + id));
    }
    return payload;
}

// Every ID of the engine's conversion list survives decode and encode whole. The messages this
// system builds carry their numbers in native order in the record; the others have no fields
// known here, so their record is their wire data.
TEST(SirfCodecTest, EveryListedIdComesBackAsTheSameFrame)
{
    constexpr auto sub = [](uint32_t id, uint32_t subId) { return id + 256 * subId; };
    struct Number {
        size_t offset;  // in the record
        size_t width;   // 2 or 4; 0: the record is the wire data
    };
    const struct {
        uint32_t id;
        size_t length;  // data bytes after the ID and sub-ID
        Number number;
    } listed[] = {
        {0x80, 24, {0, 4}}, {0x81, 23, {21, 2}}, {0x84, 1, {}},      {0x85, 6, {1, 4}}, {0x88, 13, {3, 2}},
        {0x89, 4, {}},      {0x8B, 4, {2, 2}},   {0x8C, 2, {}},      {0x8F, 1, {}},
        {2, 40, {}},        {4, 187, {}},        {5, 50, {}},        {7, 19, {}},       {9, 8, {}},
        {13, 1 + 2 * 14, {}}, {14, 89, {}},      {15, 89, {}},       {18, 1, {}},       {20, 28, {}},
        {27, 18, {}},       {28, 55, {}},        {29, 23, {}},       {30, 50, {}},      {41, 90, {}},
        {45, 110, {}},      {50, 12, {}},        {126, 14, {}},      {144, 4, {}},      {146, 3, {}},
        {147, 12, {}},      {150, 2, {}},        {166, 3, {}},       {167, 12, {}},     {170, 7, {}},
        {sub(54, 1), 5, {}},  {sub(56, 1), 6, {}},  {sub(56, 2), 7, {}},  {sub(56, 3), 8, {}},
        {sub(56, 17), 9, {}}, {sub(56, 255), 1, {}}, {sub(161, 1), 10, {}}, {sub(161, 2), 11, {}},
        {sub(161, 3), 12, {}}, {sub(161, 6), 13, {}}, {sub(232, 1), 14, {}}, {sub(232, 2), 15, {}},
        {sub(232, 17), 16, {}}, {sub(232, 255), 17, {}},
        // Converted when they come from the receiver; sent back they are copied.
        {8, 42, {}},        {151, 9, {}},        {sub(56, 4), 20, {}},
    };
    for (const auto& c : listed) {
        SCOPED_TRACE(testing::Message() << "combined ID " << c.id);
        const std::vector<uint8_t> payload = Payload(c.id, c.length);
        uint32_t id = 0;
        std::vector<uint8_t> record;
        EXPECT_EQ(RoundTrip(payload, id, record), FrameOf(payload));
        EXPECT_EQ(id, c.id);
        ASSERT_EQ(record.size(), c.length);
        const std::vector<uint8_t> data(payload.end() - static_cast<long>(c.length), payload.end());
        if (c.number.width == 0) {
            EXPECT_EQ(record, data);
            continue;
        }
        uint64_t wire = 0;
        uint32_t native = 0;
        for (size_t k = 0; k < c.number.width; ++k) {
            wire = wire << 8 | data[c.number.offset + k];
        }
        if (c.number.width == 2) {
            uint16_t value = 0;
            std::memcpy(&value, record.data() + c.number.offset, 2);
            native = value;
        } else {
            std::memcpy(&native, record.data() + c.number.offset, 4);
        }
        EXPECT_EQ(native, wire);
        // A record that is not the message's length is refused.
        uint8_t frame[620];
        size_t frameLength = 0;
        EXPECT_EQ(cvnSirf::EncodeSirfMessage(c.id, record.data(), record.size() - 1, frame, sizeof frame,
                                             frameLength),
                  cvnSirf::kErrorRecord);
    }
}

// Every ID off the list, with every sub-ID of the five that carry one, travels byte for byte:
// the text messages, the replies the controller reads (11, 19) and the settings poll 0x98 too.
TEST(SirfCodecTest, EveryOtherIdIsCopiedByteForByte)
{
    constexpr auto sub = [](uint32_t id, uint32_t subId) { return id + 256 * subId; };
    const std::set<uint32_t> listed = {
        2,   4,   5,   7,   9,   13,  14,  15,  18,  20,  27,  28,  29,  30,  41,  45,  50,  126,
        128, 129, 132, 133, 136, 137, 139, 140, 143, 144, 146, 147, 150, 166, 167, 170, 8,   151,
        sub(54, 1),  sub(56, 1),  sub(56, 2),  sub(56, 3),  sub(56, 4),  sub(56, 17), sub(56, 255),
        sub(161, 1), sub(161, 2), sub(161, 3), sub(161, 6), sub(232, 1), sub(232, 2), sub(232, 17), sub(232, 255)};
    std::vector<uint32_t> others;
    for (uint32_t id = 0; id < 256; ++id) {
        if (!cvnSirf::HasSubId(static_cast<uint8_t>(id))) {
            others.push_back(id);
            continue;
        }
        // A zero sub-ID names the bare ID, which is written without one (225 always has one).
        for (uint32_t subId = id == 225 ? 0 : 1; subId < 256; ++subId) {
            others.push_back(sub(id, subId));
        }
    }
    size_t checked = 0;
    for (const uint32_t combined : others) {
        if (listed.count(combined) != 0) {
            continue;
        }
        for (const size_t length : {size_t{0}, size_t{64}}) {
            SCOPED_TRACE(testing::Message() << "combined ID " << combined << ", " << length << " bytes");
            const std::vector<uint8_t> payload = Payload(combined, length);
            uint32_t id = 0;
            std::vector<uint8_t> record;
            ASSERT_EQ(RoundTrip(payload, id, record), FrameOf(payload));
            EXPECT_EQ(id, combined);
            EXPECT_EQ(record, std::vector<uint8_t>(payload.end() - static_cast<long>(length), payload.end()));
        }
        ++checked;
    }
    EXPECT_EQ(checked, others.size() - listed.size());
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
            ASSERT_TRUE(receiver->WaitQuiet(20000));
        }
        const size_t before = receiver->Received().size();
        EXPECT_EQ(c.operation(control), c.result);
        ASSERT_TRUE(receiver->WaitQuiet(20000));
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
    ASSERT_TRUE(receiver->WaitQuiet(20000));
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
