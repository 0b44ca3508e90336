// Shared by the chipset controller tests: the fake receiver per case, gpsd's packet lexer
// over what was sent, and the sent packets as short texts.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "bvErrorLog.h"
#include "cvnCLDP_COM.h"
#include "cvnFakeReceiver.h"
#include "cvnFakeSirfEngine.h"
#include "cvnHost.h"
#include "cvnHostSerial.h"
#include "cvnISirfEngine.h"
#include "cvnLDPGpsAtherosControl.h"
#include "cvnLDPGpsCentralityControl.h"
#include "cvnLDPGpsSirfControl.h"
#include "cvnLDPWorker.h"
#include "cvnPositionData.h"
#include "cvnPositioningTestSupport.h"
#include "cvnSirfCodec.h"
#include "cvnSirfFrame.h"
#include "testing/cvnHostTestRoot.h"

namespace chipsettest {

using cvntest::Eventually;
using cvntest::Sentence;

inline std::string Hex(const std::string& bytes)
{
    std::string out;
    char two[3];
    for (char c : bytes) {
        std::snprintf(two, sizeof two, "%02x", static_cast<uint8_t>(c));
        out += two;
    }
    return out;
}

struct Packet {
    int type;
    std::string bytes;
};

class ChipsetTest : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        Fresh();
        settings.GpsDelayBeforeSwitchToNMEA = 0;
        settings.GpsDelayAfterCommand = 0;
        settings.GpsDelayAfterNmeaWrite = 0;
        settings.GpsDelayAfterModeSwitch = 0;
    }
    void TearDown() override
    {
        cvnSirfEngine_Install(nullptr);
        cvnHost::SetSerialDevice(u"COM1:", "");
        DeviceRootTest::TearDown();
    }
    void Fresh()
    {
        receiver = std::make_unique<cvntest::FakeReceiver>();
        ASSERT_TRUE(receiver->Ready());
        cvnHost::SetSerialDevice(u"COM1:", receiver->DevicePath());
    }

    // gpsd's packet lexer over the bytes: each packet's type (1 NMEA, 4 SiRF, -1 bad).
    std::vector<Packet> Lex(const std::string& bytes)
    {
        WriteHost("lex.bin", bytes);
        const std::string command = std::string(CVN_SYSTEM_PYTHON) +
                                    " -c \"import gps.packet as p,sys,os\n"
                                    "l=p.new(); fd=os.open(sys.argv[1],os.O_RDONLY)\n"
                                    "while True:\n"
                                    "  n,t,b,c=l.get(fd)\n"
                                    "  if n<=0: break\n"
                                    "  sys.stdout.write(str(t)+' '+b.hex()+chr(10))\" " +
                                    Host("lex.bin");
        std::vector<Packet> packets;
        FILE* lexer = ::popen(command.c_str(), "r");
        if (lexer == nullptr) {
            ADD_FAILURE() << "no lexer";
            return packets;
        }
        char line[4096];
        while (std::fgets(line, sizeof line, lexer) != nullptr) {
            int type = 0;
            char hex[4000] = {};
            if (std::sscanf(line, "%d %3999s", &type, hex) < 1) {
                continue;
            }
            std::string raw;
            for (size_t i = 0; hex[i] != '\0' && hex[i + 1] != '\0'; i += 2) {
                raw += static_cast<char>(std::stoi(std::string(hex + i, 2), nullptr, 16));
            }
            packets.push_back({type, raw});
        }
        EXPECT_EQ(::pclose(lexer), 0);
        return packets;
    }

    // NMEA: the sentence without checksum and line end. SiRF: "id:payload" in hex for short
    // payloads, "id[length]" for longer ones ("80[25]:rr" with the reset byte).
    std::vector<std::string> Sequence(const std::string& bytes)
    {
        std::vector<std::string> items;
        for (const Packet& packet : Lex(bytes)) {
            if (packet.type == 1) {
                const std::string& s = packet.bytes;
                EXPECT_EQ(s.substr(s.size() - 5, 1), "*") << s;
                EXPECT_EQ(Sentence(s.substr(1, s.size() - 6)) + "\r\n", s);
                items.push_back(s.substr(1, s.size() - 6));
            } else if (packet.type == 4) {
                const std::string payload = packet.bytes.substr(4, packet.bytes.size() - 8);
                const std::string id = Hex(payload.substr(0, 1));
                ++payloadLengths[static_cast<uint8_t>(payload[0])][payload.size()];
                if (payload.size() <= 7) {
                    items.push_back(id + ":" + Hex(payload));
                } else {
                    items.push_back(id + "[" + std::to_string(payload.size()) + "]" +
                                    (payload[0] == '\x80' ? ":" + Hex(payload.substr(24)) : ""));
                }
            } else {
                ADD_FAILURE() << "packet of type " << packet.type << ": " << Hex(packet.bytes);
            }
        }
        return items;
    }

    std::unique_ptr<cvntest::FakeReceiver> receiver;
    cvnLDPPortConfig_t port;
    cvnLDPGpsSettings_t settings;
    std::atomic<int> state{0};
    // Payload lengths seen per message ID, over the whole test.
    std::map<uint8_t, std::map<size_t, int>> payloadLengths;
};

inline const std::vector<std::string> kNmeaOff = {"PSRF103,00,00,00,01", "PSRF103,02,00,00,01", "PSRF103,03,00,00,01",
                                           "PSRF103,04,00,00,01", "PSRF103,05,00,00,01"};
inline const std::vector<std::string> kNmeaOn = {"PSRF103,00,00,01,01", "PSRF103,02,00,01,01", "PSRF103,03,00,01,01",
                                          "PSRF103,04,00,01,01"};
inline const std::string kSwitch = "PSRF100,0,9600,8,1,0";

inline std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

}  // namespace chipsettest
