// The per-message consumer: which handler each code reaches, and payloads too short for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cvnBCShellMsgConsumer.h"
#include "cvnCIpcMessageService.h"
#include "cvnIpcTestSupport.h"
#include "cvnShellMsgs.h"
#include "cvnTRefPtr.h"

namespace {

#define CVN_RECORD0(name) \
    void name(cvn_ipc_addr_t sender) override { calls.push_back(#name + Sender(sender)); }
#define CVN_RECORD1(name)                                                           \
    void name(cvn_ipc_addr_t sender, const void*, uint32_t length) override        \
    {                                                                               \
        calls.push_back(#name + Sender(sender) + "/" + std::to_string(length));     \
    }

class RecordingShellConsumer : public cvnBCShellMsgConsumer {
public:
    std::vector<std::string> calls;

    void OnIpcRequest(cvn_ipc_addr_t sender, int code) override
    {
        calls.push_back("OnIpcRequest" + Sender(sender) + "/" + std::to_string(code));
    }
    CVN_RECORD1(OnMsgGetUnitInfo)
    CVN_RECORD1(OnMsgUnitInfo)
    CVN_RECORD1(OnMsgSetBacklight)
    CVN_RECORD1(OnMsgSetVolume)
    CVN_RECORD1(OnMsgSetSuspendTimeout)
    CVN_RECORD0(OnMsgSuspendTimerActivity)
    CVN_RECORD1(OnMsgSdCardInserted)
    CVN_RECORD0(OnMsgSdCardRemoved)
    CVN_RECORD1(OnMsgSetBacklightTimeout)
    CVN_RECORD0(OnMsgBacklightTimerActivity)
    CVN_RECORD1(OnMsgSetBatteryType)
    CVN_RECORD0(OnMsgPowerOff)
    CVN_RECORD0(OnMsgSuspend)
    CVN_RECORD1(OnMsgSetPowerOffTimeout)
    CVN_RECORD0(OnMsgPowerOffTimerActivity)
    CVN_RECORD1(OnMsgSerialWrite)
    CVN_RECORD1(OnMsgEnableSerial)
    CVN_RECORD1(OnMsgSetUsbMode)
    CVN_RECORD1(OnMsgSetSerialParams)
    CVN_RECORD1(OnMsgSetUsbSerialParams)
    CVN_RECORD1(OnMsgPowerChange)
    CVN_RECORD1(OnMsgStoreVolume)
    CVN_RECORD1(OnMsgSetSuspend2Timeout)
    CVN_RECORD0(OnMsgSuspend2TimerActivity)
    CVN_RECORD1(OnMsgResume)
    CVN_RECORD0(OnMsgUsbConnected)
    CVN_RECORD0(OnMsgUsbDisconnected)
    CVN_RECORD1(OnMsgSetLanguage)
    CVN_RECORD0(OnMsgQueryAcceptA)
    CVN_RECORD0(OnMsgAcceptedA)
    CVN_RECORD0(OnMsgQueryAcceptB)
    CVN_RECORD0(OnMsgAcceptedB)
    CVN_RECORD0(OnMsgCloseApplication)
    CVN_RECORD1(OnMsgShellScreenShown)

private:
    static std::string Sender(cvn_ipc_addr_t sender) { return sender == CVN_IPC_ADDR_SHELL ? "" : "?"; }
};

TEST(cvnBCShellMsgConsumer, EachCodeReachesItsHandler)
{
    struct Case {
        uint32_t code;
        uint32_t length;
        const char* handler;  // "" for codes that do nothing
    };
    const Case cases[] = {
        {1, 12, "OnMsgGetUnitInfo/12"},        {2, 1028, "OnMsgUnitInfo/1028"},
        {3, 8, "OnMsgSetBacklight/8"},         {4, 4, "OnMsgSetVolume/4"},
        {5, 4, "OnMsgSetSuspendTimeout/4"},    {6, 0, "OnMsgSuspendTimerActivity"},
        {7, 32, "OnMsgSdCardInserted/32"},     {8, 0, "OnMsgSdCardRemoved"},
        {9, 4, "OnMsgSetBacklightTimeout/4"},  {10, 0, "OnMsgBacklightTimerActivity"},
        {11, 4, "OnMsgSetBatteryType/4"},      {12, 0, "OnMsgPowerOff"},
        {13, 0, "OnMsgSuspend"},               {14, 4, "OnMsgSetPowerOffTimeout/4"},
        {15, 0, "OnMsgPowerOffTimerActivity"}, {16, 1028, "OnMsgSerialWrite/1028"},
        {17, 4, "OnMsgSetUsbMode/4"},          {18, 132, "OnMsgSetSerialParams/132"},
        {19, 132, "OnMsgSetUsbSerialParams/132"}, {20, 24, "OnMsgPowerChange/24"},
        {21, 4, "OnMsgStoreVolume/4"},         {22, 0, ""},
        {23, 4, "OnMsgSetSuspend2Timeout/4"},  {24, 0, "OnMsgSuspend2TimerActivity"},
        {25, 8, "OnMsgResume/8"},              {26, 0, "OnMsgUsbConnected"},
        {27, 0, "OnMsgUsbDisconnected"},       {28, 0, ""},
        {29, 128, "OnMsgSetLanguage/128"},     {30, 0, "OnMsgQueryAcceptA"},
        {31, 0, "OnMsgAcceptedA"},             {32, 0, "OnMsgQueryAcceptB"},
        {33, 0, "OnMsgAcceptedB"},             {34, 16, ""},
        {35, 0, "OnMsgCloseApplication"},      {36, 8, "OnMsgShellScreenShown/8"},
        {37, 8, ""},                           {38, 4, ""},
        {39, 4, ""},                           {40, 1, ""},
        {41, 4, "OnMsgEnableSerial/4"},        {42, 0, ""},
        {1000, 4, "OnIpcRequest/-123"},        {1001, 4, ""},
        {1002, 4, ""},                         {0, 4, ""},
        {5000, 4, ""},
    };
    std::vector<uint8_t> payload(2000, 0);
    payload[0] = 0x85;  // a request names its code in a signed byte
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        cvnTRefPtr<RecordingShellConsumer> consumer(new RecordingShellConsumer);
        consumer->OnIpcMessage(CVN_IPC_ADDR_SHELL, c.code, c.length, c.length ? payload.data() : nullptr);
        const std::vector<std::string> expected =
            *c.handler ? std::vector<std::string>{c.handler} : std::vector<std::string>{};
        EXPECT_EQ(consumer->calls, expected);
    }
}

// The requested code is the first payload byte, signed.
TEST(cvnBCShellMsgConsumer, RequestsNameTheirCodeInASignedByte)
{
    const std::pair<uint8_t, const char*> cases[] = {{7, "OnIpcRequest/7"}, {0xFF, "OnIpcRequest/-1"}, {0x7F, "OnIpcRequest/127"}};
    for (const auto& [first, expected] : cases) {
        cvnTRefPtr<RecordingShellConsumer> consumer(new RecordingShellConsumer);
        const uint8_t payload[4] = {first, 0, 0, 0};
        consumer->OnIpcMessage(CVN_IPC_ADDR_SHELL, 1000, 4, payload);
        EXPECT_EQ(consumer->calls, std::vector<std::string>{expected});
    }
}

// Counts the references others hold; the last Release still destroys it.
class CountedShellConsumer : public RecordingShellConsumer {
public:
    CountedShellConsumer(int& held, bool& destroyed) : m_held(held), m_destroyed(destroyed) {}
    void AddRef() override
    {
        ++m_held;
        RecordingShellConsumer::AddRef();
    }
    void Release() override
    {
        --m_held;
        RecordingShellConsumer::Release();
    }

private:
    ~CountedShellConsumer() override { m_destroyed = true; }
    int& m_held;
    bool& m_destroyed;
};

// The registry owns a consumer through its references: one per code it is registered for and
// one in the set of all consumers. Unregistering drops them all and destroys it.
TEST(cvnBCShellMsgConsumer, TheRegistrysReferencesOwnTheConsumer)
{
    cvnTRefPtr<cvnCIpcMessageService> service(new cvnCIpcMessageService);
    int held = 0;
    bool destroyed = false;
    auto* consumer = new CountedShellConsumer(held, destroyed);  // its maker keeps no reference
    service->RegisterConsumer(2, consumer, nullptr);
    service->RegisterConsumer(20, consumer, nullptr);
    service->RegisterConsumer(20, consumer, nullptr);  // known for 20 already
    EXPECT_EQ(held, 3);

    std::vector<uint8_t> payload(2000, 0);
    service->Deliver(CVN_IPC_ADDR_SHELL, 2, 988, payload.data());
    consumer->AddRef();
    consumer->Release();
    EXPECT_EQ(held, 3);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(consumer->calls, std::vector<std::string>{"OnMsgUnitInfo/988"});

    service->UnregisterConsumer(consumer, nullptr);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(held, 0);
}

// A payload one byte short of its message never reaches the handler, which reads fixed fields.
TEST(cvnBCShellMsgConsumer, ShortPayloadsAreDropped)
{
    cvnIpcDebugCapture debug;
    std::vector<uint8_t> payload(2000, 0);
    uint32_t checked = 0;
    for (uint32_t code = 0; code <= 1002; ++code) {
        const uint32_t minimum = cvnBCShellMsgConsumer::MinimumLength(code);
        if (minimum == 0)
            continue;
        SCOPED_TRACE(code);
        ++checked;
        cvnTRefPtr<RecordingShellConsumer> consumer(new RecordingShellConsumer);
        consumer->OnIpcMessage(CVN_IPC_ADDR_SHELL, code, minimum - 1, payload.data());
        consumer->OnIpcMessage(CVN_IPC_ADDR_SHELL, code, minimum, nullptr);
        EXPECT_TRUE(consumer->calls.empty());
        consumer->OnIpcMessage(CVN_IPC_ADDR_SHELL, code, minimum, payload.data());
        EXPECT_EQ(consumer->calls.size(), 1u);
    }
    EXPECT_EQ(checked, 21u);  // every message with a payload that has a handler, and 1000
    EXPECT_TRUE(debug.Contains("message 2 from 0x01000001 dropped: 987 payload bytes, 988 needed"));
}

}  // namespace
