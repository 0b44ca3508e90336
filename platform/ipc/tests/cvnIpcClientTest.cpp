// The consumer registry, the message service, the dispatcher and the client's senders.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "cvnCIpcClient.h"
#include "cvnCIpcDispatcher.h"
#include "cvnCIpcMessageService.h"
#include "cvnCIpcSharedMemory.h"
#include "cvnCIpcSlot.h"
#include "cvnIpcSupport.h"
#include "cvnIpcTestSupport.h"
#include "testing/cvnHostThreadState.h"
#include "cvnShellMsgs.h"
#include "cvnTRefPtr.h"

namespace {

uint32_t Word(const uint8_t* at)
{
    uint32_t value = 0;
    std::memcpy(&value, at, 4);
    return value;
}

// Keeps what is sent through it; a message packet is decoded to (code, first payload word).
class FakeChannel : public cvnBCIpcChannel {
public:
    bool Open() override { return true; }
    void BeginClose() override {}
    void Close() override {}
    bool Bind(cvn_ipc_addr_t) override { return true; }
    void Unbind(cvn_ipc_addr_t) override {}
    bool Send(cvn_ipc_addr_t destination, const void* bytes, uint32_t length) override
    {
        const auto* b = static_cast<const uint8_t*>(bytes);
        EXPECT_EQ(destination, CVN_IPC_ADDR_ALL);
        EXPECT_EQ(length, 32u);
        EXPECT_EQ(Word(b), 1u);
        EXPECT_EQ(Word(b + 8), 16u);
        EXPECT_EQ(Word(b + 16), 4u);
        sent.push_back({Word(b + 12), Word(b + 20)});
        return true;
    }
    bool Receive(void*, uint32_t, uint32_t*, cvn_ipc_addr_t*, cvnHANDLE) override { return false; }
    cvn_ipc_addr_t GetLocalAddress() override { return 0; }
    uint16_t GetMissedCount() override { return 0; }
    uint64_t GetAverageDeliveryTime() override { return 0; }

    std::vector<std::pair<uint32_t, uint32_t>> sent;
};

// Writes "<name>:<code>" into a shared log for each message; may run an action inside the call.
class LogConsumer : public cvnBCIpcConsumer {
public:
    LogConsumer(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
    void OnIpcMessage(cvn_ipc_addr_t, uint32_t code, uint32_t, const void*) override
    {
        m_log.push_back(m_name + ":" + std::to_string(code));
        if (onMessage)
            onMessage();
    }
    void OnIpcRequest(cvn_ipc_addr_t, int) override {}
    std::function<void()> onMessage;

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};


TEST(cvnIpcConsumerRegistry, RegistrationsAreAnnouncedOncePerCode)
{
    cvnTRefPtr<cvnCIpcMessageService> service(new cvnCIpcMessageService);
    cvnTRefPtr<FakeChannel> channel(new FakeChannel);
    std::vector<std::string> log;
    cvnTRefPtr<LogConsumer> c1(new LogConsumer("c1", log));
    cvnTRefPtr<LogConsumer> c2(new LogConsumer("c2", log));
    const bool c1First = c1.Get() < c2.Get();  // removing all goes by the consumers' addresses

    using Sent = std::vector<std::pair<uint32_t, uint32_t>>;
    struct Step {
        const char* what;
        std::function<void()> run;
        Sent announced;
    };
    const std::vector<Step> steps = {
        {"c1 for 30", [&] { service->RegisterConsumer(30, c1.Get(), channel.Get()); }, {{1001, 30}}},
        {"c1 for 30 again", [&] { service->RegisterConsumer(30, c1.Get(), channel.Get()); }, {}},
        {"c1 for 1000", [&] { service->RegisterConsumer(1000, c1.Get(), channel.Get()); }, {}},
        {"null for 7", [&] { service->RegisterConsumer(7, nullptr, channel.Get()); }, {}},
        {"c1 for 25", [&] { service->RegisterConsumer(25, c1.Get(), channel.Get()); }, {{1001, 25}}},
        {"c2 for 30", [&] { service->RegisterConsumer(30, c2.Get(), channel.Get()); }, {{1001, 30}}},
        {"remove c1", [&] { service->UnregisterConsumer(c1.Get(), channel.Get()); }, {{1002, 25}, {1002, 30}}},
        {"remove c1 again", [&] { service->UnregisterConsumer(c1.Get(), channel.Get()); }, {}},
        {"c1 for 26", [&] { service->RegisterConsumer(26, c1.Get(), channel.Get()); }, {{1001, 26}}},
        {"remove all", [&] { service->UnregisterAllConsumers(channel.Get()); },
         c1First ? Sent{{1002, 26}, {1002, 30}} : Sent{{1002, 30}, {1002, 26}}},  // c1 has 26, c2 30
        {"without a channel", [&] { service->RegisterConsumer(5, c1.Get(), nullptr); }, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        channel->sent.clear();
        step.run();
        EXPECT_EQ(channel->sent, step.announced);
    }
    EXPECT_TRUE(log.empty());
}

TEST(cvnIpcConsumerRegistry, DeliveryByCodeAndToEveryoneForRequestsAndAnnouncements)
{
    cvnTRefPtr<cvnCIpcMessageService> service(new cvnCIpcMessageService);
    std::vector<std::string> log;
    cvnTRefPtr<LogConsumer> c1(new LogConsumer("c1", log));
    cvnTRefPtr<LogConsumer> c2(new LogConsumer("c2", log));
    service->RegisterConsumer(30, c2.Get(), nullptr);
    service->RegisterConsumer(30, c1.Get(), nullptr);
    service->RegisterConsumer(31, c2.Get(), nullptr);
    const bool c1First = c1.Get() < c2.Get();  // every consumer: in the order of their addresses

    struct Case {
        uint32_t code;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {30, {"c2:30", "c1:30"}},  // the order of registration
        {31, {"c2:31"}},
        {99, {}},
        {1000, c1First ? std::vector<std::string>{"c1:1000", "c2:1000"} : std::vector<std::string>{"c2:1000", "c1:1000"}},
        {1002, c1First ? std::vector<std::string>{"c1:1002", "c2:1002"} : std::vector<std::string>{"c2:1002", "c1:1002"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        log.clear();
        service->Deliver(CVN_IPC_ADDR_SHELL, c.code, 0, nullptr);
        EXPECT_EQ(log, c.calls);
    }
}

// A consumer that unregisters itself and another one while being called: the round finishes
// over the consumers it started with, and nobody is called after its removal.
TEST(cvnIpcConsumerRegistry, ConsumersMayUnregisterFromInsideTheirCall)
{
    cvnTRefPtr<cvnCIpcMessageService> service(new cvnCIpcMessageService);
    std::vector<std::string> log;
    cvnTRefPtr<LogConsumer> c1(new LogConsumer("c1", log));
    cvnTRefPtr<LogConsumer> c2(new LogConsumer("c2", log));
    service->RegisterConsumer(30, c1.Get(), nullptr);
    service->RegisterConsumer(30, c2.Get(), nullptr);
    c1->onMessage = [&] {
        service->UnregisterConsumer(c1.Get(), nullptr);
        service->UnregisterConsumer(c2.Get(), nullptr);
    };
    service->Deliver(CVN_IPC_ADDR_SHELL, 30, 0, nullptr);
    service->Deliver(CVN_IPC_ADDR_SHELL, 1000, 0, nullptr);
    service->Deliver(CVN_IPC_ADDR_SHELL, 30, 0, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"c1:30", "c2:30"}));
}

TEST(cvnIpcMessageService, MessagesAreBoundedByTheBytesReceived)
{
    cvnTRefPtr<cvnCIpcMessageService> service(new cvnCIpcMessageService);
    std::vector<std::string> log;
    cvnTRefPtr<LogConsumer> consumer(new LogConsumer("c", log));
    service->RegisterConsumer(5, consumer.Get(), nullptr);
    cvnIpcDebugCapture debug;

    struct Case {
        const char* what;
        uint32_t word2;
        uint32_t lengthField;
        uint32_t received;  // bytes from the message code on
        bool handled;
    };
    const Case cases[] = {
        {"exact", 16, 4, 16, true},
        {"trailer missing", 16, 4, 12, true},
        {"third word 0", 0, 4, 16, false},
        {"length beyond what arrived", 16, 5000, 16, false},
        {"length one byte beyond", 16, 9, 16, false},
        {"header cut", 16, 0, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        uint8_t message[16] = {};
        const uint32_t code = 5;
        std::memcpy(message, &code, 4);
        std::memcpy(message + 4, &c.lengthField, 4);
        EXPECT_EQ(service->OnPacket(0, CVN_IPC_ADDR_SHELL, c.word2, message, c.received), c.handled);
        EXPECT_EQ(log.size(), c.handled ? 1u : 0u);
    }
    EXPECT_TRUE(debug.Contains("payload length 5000, 8 bytes received"));
}

TEST(cvnIpcDispatcher, ServicesByIdOnce)
{
    cvnTRefPtr<cvnCIpcDispatcher> dispatcher(new cvnCIpcDispatcher(nullptr));
    cvnTRefPtr<cvnCIpcMessageService> first(new cvnCIpcMessageService);
    cvnTRefPtr<cvnCIpcMessageService> second(new cvnCIpcMessageService);
    EXPECT_FALSE(dispatcher->RegisterService(nullptr));
    EXPECT_TRUE(dispatcher->RegisterService(first.Get()));
    EXPECT_FALSE(dispatcher->RegisterService(second.Get()));  // same id
    EXPECT_TRUE(dispatcher->UnregisterService(cvnCIpcMessageService::kServiceId));
    EXPECT_FALSE(dispatcher->UnregisterService(cvnCIpcMessageService::kServiceId));
    EXPECT_TRUE(dispatcher->Start());
    EXPECT_TRUE(dispatcher->Start());
    dispatcher->Stop();
}

class cvnIpcClientTest : public cvnIpcIsolatedTest {};

TEST_F(cvnIpcClientTest, ConnectFailsCleanlyAndDisconnectWithoutConnectDoesNothing)
{
    cvnCIpcClient client;
    client.Disconnect();
    EXPECT_FALSE(client.IsConnected());
    EXPECT_FALSE(client.SendMessage(CVN_IPC_ADDR_ALL, 12, nullptr, 0));
    EXPECT_FALSE(client.Connect(1000, 0x00000020));  // no node bit
    EXPECT_FALSE(client.IsConnected());
    ASSERT_TRUE(client.Connect(1000, CVN_IPC_ADDR_APPLICATION));
    EXPECT_TRUE(client.IsConnected());
    EXPECT_FALSE(client.SendMessage(CVN_IPC_ADDR_ALL, 12, nullptr, 32768 - 28 + 1));  // beyond the slot
    client.Disconnect();
    EXPECT_FALSE(client.IsConnected());
}

// Every sender, from the application's client to the shell's consumer: code, length, bytes.
TEST_F(cvnIpcClientTest, SendersCarryTheirCodeAndLength)
{
    cvnCIpcClient app;
    cvnCIpcClient shell;
    ASSERT_TRUE(app.Connect(1000, CVN_IPC_ADDR_APPLICATION));
    ASSERT_TRUE(shell.Connect(1, CVN_IPC_ADDR_SHELL));
    cvnTRefPtr<cvnIpcRecordingConsumer> consumer(new cvnIpcRecordingConsumer);

    std::vector<uint8_t> block(40000, 0);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = uint8_t(i * 31 + 1);
    const uint8_t* p = block.data();
    const uint32_t records = 40;  // two application records
    std::memcpy(block.data() + CVN_SHELL_UNIT_RECORDS_LENGTH, &records, 4);
    const uint32_t S = CVN_IPC_ADDR_SHELL;

    enum Payload { Given, Zeros, None };
    struct Case {
        const char* name;
        std::function<bool()> send;
        uint32_t code;
        uint32_t length;
        Payload payload;
    };
    const std::vector<Case> cases = {
        {"GetUnitInfo", [&] { return app.SendGetUnitInfo(S, p); }, 1, 12, Given},
        {"GetUnitInfo zeros", [&] { return app.SendGetUnitInfo(S); }, 1, 12, Zeros},
        {"UnitInfo", [&] { return app.SendUnitInfo(S, p); }, 2, 988 + 40, Given},
        {"Backlight", [&] { return app.SendBacklight(S, p); }, 3, 8, Given},
        {"Backlight zeros", [&] { return app.SendBacklight(S); }, 3, 8, Zeros},
        {"Volume", [&] { return app.SendVolume(S, p); }, 4, 4, Given},
        {"SuspendTimeout", [&] { return app.SendSuspendTimeout(S); }, 5, 4, Zeros},
        {"SuspendTimerActivity", [&] { return app.SendSuspendTimerActivity(S); }, 6, 0, None},
        {"SdCardInserted", [&] { return app.SendSdCardInserted(S, p); }, 7, 32, Given},
        {"SdCardRemoved", [&] { return app.SendSdCardRemoved(S); }, 8, 0, None},
        {"BacklightTimeout", [&] { return app.SendBacklightTimeout(S, p); }, 9, 4, Given},
        {"BacklightTimerActivity", [&] { return app.SendBacklightTimerActivity(S); }, 10, 0, None},
        {"BatteryType", [&] { return app.SendBatteryType(S); }, 11, 4, Zeros},
        {"PowerOff", [&] { return app.SendPowerOff(S); }, 12, 0, None},
        {"Suspend", [&] { return app.SendSuspend(S); }, 13, 0, None},
        {"PowerOffTimeout", [&] { return app.SendPowerOffTimeout(S, p); }, 14, 4, Given},
        {"PowerOffTimerActivity", [&] { return app.SendPowerOffTimerActivity(S); }, 15, 0, None},
        {"SerialData", [&] { return app.SendSerialData(S, p); }, 16, 1028, Given},
        {"UsbMode", [&] { return app.SendUsbMode(S, p); }, 17, 4, Given},
        {"SerialParams", [&] { return app.SendSerialParams(S, p); }, 18, 132, Given},
        {"UsbSerialParams", [&] { return app.SendUsbSerialParams(S, p); }, 19, 132, Given},
        {"PowerChange", [&] { return app.SendPowerChange(S, p); }, 20, 24, Given},
        {"StoreVolume", [&] { return app.SendStoreVolume(S, p); }, 21, 4, Given},
        {"SuspendQuiet", [&] { return app.SendSuspendQuiet(S); }, 22, 0, None},
        {"Suspend2Timeout", [&] { return app.SendSuspend2Timeout(S); }, 23, 4, Zeros},
        {"Suspend2TimerActivity", [&] { return app.SendSuspend2TimerActivity(S); }, 24, 0, None},
        {"Resume", [&] { return app.SendResume(S, p); }, 25, 8, Given},
        {"UsbConnected", [&] { return app.SendUsbConnected(S); }, 26, 0, None},
        {"UsbDisconnected", [&] { return app.SendUsbDisconnected(S); }, 27, 0, None},
        {"CloseSplash", [&] { return app.SendCloseSplash(S); }, 28, 0, None},
        {"Language", [&] { return app.SendLanguage(S, p); }, 29, 128, Given},
        {"QueryAcceptA", [&] { return app.SendQueryAcceptA(S); }, 30, 0, None},
        {"AcceptedA", [&] { return app.SendAcceptedA(S); }, 31, 0, None},
        {"QueryAcceptB", [&] { return app.SendQueryAcceptB(S); }, 32, 0, None},
        {"AcceptedB", [&] { return app.SendAcceptedB(S); }, 33, 0, None},
        {"RestartApplication", [&] { return app.SendRestartApplication(S, p); }, 34, 16, Given},
        {"CloseApplication", [&] { return app.SendCloseApplication(S); }, 35, 0, None},
        {"ShellScreenShown", [&] { return app.SendShellScreenShown(S, p); }, 36, 8, Given},
        {"Pulse", [&] { return app.SendPulse(S, p); }, 37, 8, Given},
        {"Beep", [&] { return app.SendBeep(S, p); }, 38, 4, Given},
        {"BacklightSwitched", [&] { return app.SendBacklightSwitched(S, true); }, 40, 1, Given},
        {"EnableSerial", [&] { return app.SendEnableSerial(S, p); }, 41, 4, Given},
        {"SwitchToMassStorage", [&] { return app.SendSwitchToMassStorage(S); }, 42, 0, None},
    };
    for (const Case& c : cases)
        shell.RegisterConsumer(c.code, consumer.Get());

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.send());
        cvnIpcRecordingConsumer::Message got;
        ASSERT_TRUE(consumer->Next(&got));
        EXPECT_EQ(got.sender, CVN_IPC_ADDR_APPLICATION);
        EXPECT_EQ(got.code, c.code);
        ASSERT_EQ(got.payload.size(), c.length);
        if (c.code == 40) {
            EXPECT_EQ(got.payload[0], 1);
        } else if (c.payload == Given) {
            EXPECT_EQ(0, std::memcmp(got.payload.data(), p, c.length));
        } else if (c.payload == Zeros) {
            EXPECT_EQ(got.payload, std::vector<uint8_t>(c.length, 0));
        }
    }

    // Senders that need a payload refuse to send without one; so does a record length that
    // would not fit a packet.
    const std::vector<std::function<bool()>> refused = {
        [&] { return app.SendUnitInfo(S, nullptr); },          [&] { return app.SendSerialData(S, nullptr); },
        [&] { return app.SendUsbMode(S, nullptr); },           [&] { return app.SendSerialParams(S, nullptr); },
        [&] { return app.SendUsbSerialParams(S, nullptr); },   [&] { return app.SendPowerChange(S, nullptr); },
        [&] { return app.SendStoreVolume(S, nullptr); },       [&] { return app.SendResume(S, nullptr); },
        [&] { return app.SendLanguage(S, nullptr); },          [&] { return app.SendRestartApplication(S, nullptr); },
        [&] { return app.SendShellScreenShown(S, nullptr); },  [&] { return app.SendPulse(S, nullptr); },
        [&] { return app.SendBeep(S, nullptr); },              [&] { return app.SendEnableSerial(S, nullptr); },
    };
    for (size_t i = 0; i < refused.size(); ++i)
        EXPECT_FALSE(refused[i]()) << "refused sender " << i;
    const uint32_t tooMany = 32768;
    std::memcpy(block.data() + CVN_SHELL_UNIT_RECORDS_LENGTH, &tooMany, 4);
    EXPECT_FALSE(app.SendUnitInfo(S, p));

    cvnIpcRecordingConsumer::Message extra;
    ASSERT_TRUE(cvnHostTesting::EventuallyOthersBlocked());  // anything sent has been delivered
    EXPECT_FALSE(consumer->Next(&extra, 0));
    shell.UnregisterAllConsumers();
}

// Packets written by a forger straight into the slot: each is dropped with a debug line, and
// the next proper message still arrives.
TEST_F(cvnIpcClientTest, ForgedPacketsAreDroppedAndLogged)
{
    cvnCIpcClient app;
    ASSERT_TRUE(app.Connect(1000, CVN_IPC_ADDR_APPLICATION));
    cvnTRefPtr<cvnIpcRecordingConsumer> consumer(new cvnIpcRecordingConsumer);
    app.RegisterConsumer(5, consumer.Get());
    // Its announcements go out while it is alone, before the forger binds.
    ASSERT_TRUE(cvnHostTesting::EventuallyOthersBlocked());

    const uint32_t forger = 0x02000001;
    cvnCIpcSharedMemory memory(cvnIpcObjectName(CVN_IPC_SH_KEY));
    cvnCIpcSlot slot;
    ASSERT_TRUE(memory.Attach());
    ASSERT_TRUE(slot.Bind(memory, forger));
    cvnIpcDebugCapture debug;

    const auto message = [](uint32_t lengthField, uint32_t value) {
        std::vector<uint8_t> bytes(32, 0);
        const uint32_t words[6] = {1, 0, 16, 5, lengthField, value};
        std::memcpy(bytes.data(), words, sizeof words);
        return bytes;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        uint32_t slotLength;  // what the slot's length field says afterwards; 0: as posted
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"slot length beyond the slot", message(4, 1), 40000, "payload length 40000 is beyond the slot"},
        {"slot length one byte beyond", message(4, 1), 32769, "payload length 32769 is beyond the slot"},
        {"message length beyond the packet", message(5000, 1), 0, "payload length 5000, 12 bytes received"},
        {"packet shorter than its header", std::vector<uint8_t>(8, 1), 0, "packet of 8 bytes"},
    };
    uint32_t value = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // Post and overwrite under one hold of the lock: no receiver sees the packet between.
            cvnCIpcSharedMemory::Guard lock(memory, nullptr);
            ASSERT_TRUE(lock);
            ASSERT_TRUE(slot.Post(memory, forger, CVN_IPC_ADDR_APPLICATION, c.bytes.data(), uint32_t(c.bytes.size()),
                                  nullptr));
            if (c.slotLength != 0)
                memory.View().SetPayloadLength(c.slotLength);
        }
        EXPECT_TRUE(debug.WaitFor(c.logged));

        const std::vector<uint8_t> good = message(4, ++value);
        ASSERT_TRUE(slot.Post(memory, forger, CVN_IPC_ADDR_APPLICATION, good.data(), uint32_t(good.size()), nullptr));
        cvnIpcRecordingConsumer::Message got;
        ASSERT_TRUE(consumer->Next(&got));
        EXPECT_EQ(got.sender, forger);
        ASSERT_EQ(got.payload.size(), 4u);
        EXPECT_EQ(Word(got.payload.data()), value);  // the forged one never arrived
    }
    slot.Unbind(memory, forger);
}

}  // namespace
