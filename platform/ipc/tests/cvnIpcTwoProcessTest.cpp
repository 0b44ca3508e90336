// The IPC between this test and separate peer processes.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "cvnCIpcChannel.h"
#include "cvnCIpcClient.h"
#include "cvnCIpcSharedMemory.h"
#include "cvnIpcSupport.h"
#include "cvnIpcTestPeerProtocol.h"
#include "cvnIpcTestSupport.h"
#include "cvnShellMsgs.h"
#include "cvnTRefPtr.h"

namespace {

uint32_t Word(const std::vector<uint8_t>& bytes)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes.data(), 4);
    return value;
}

using Inbox = cvnIpcRecordingConsumer;

class cvnIpcTwoProcessTest : public cvnIpcIsolatedTest {
protected:
    std::unique_ptr<cvnIpcTestPeer> StartPeer(const std::vector<std::string>& args, const char* ready = "ready")
    {
        auto peer = std::make_unique<cvnIpcTestPeer>(Prefix(), args);
        EXPECT_TRUE(peer->Running());
        EXPECT_TRUE(peer->WaitFor(ready)) << args[0];
        return peer;
    }
    cvnTRefPtr<cvnCIpcChannel> OpenChannel(uint32_t address)
    {
        cvnTRefPtr<cvnCIpcChannel> channel(new cvnCIpcChannel);
        EXPECT_TRUE(channel->Open());
        EXPECT_TRUE(channel->Bind(address));
        return channel;
    }
    static bool ReceiveWithin(cvnCIpcChannel& channel, std::vector<uint8_t>& buffer, uint32_t* length,
                              uint32_t* sender, uint32_t timeoutMs = 20000)
    {
        cvnIpcTestDeadline deadline(timeoutMs);
        return channel.Receive(buffer.data(), uint32_t(buffer.size()), length, sender, deadline.Event());
    }
};

// The application here, the shell in the peer: messages both ways, answers to the sender.
TEST_F(cvnIpcTwoProcessTest, ClientsExchangeMessagesBothWays)
{
    cvnCIpcClient app;
    ASSERT_TRUE(app.Connect(1000, CVN_IPC_ADDR_APPLICATION));
    cvnTRefPtr<Inbox> inbox(new Inbox);
    app.RegisterConsumer(CVN_SHELL_MSG_SET_BACKLIGHT, inbox.Get());
    app.RegisterConsumer(CVN_SHELL_MSG_POWER_CHANGE, inbox.Get());

    // The peer registers for 3: its announcement and its request reach every consumer here.
    auto shell = StartPeer({"client", cvnIpcHex(CVN_IPC_ADDR_SHELL), "3"});
    Inbox::Message got;
    ASSERT_TRUE(inbox->Next(&got));
    EXPECT_EQ(got.sender, CVN_IPC_ADDR_SHELL);
    EXPECT_EQ(got.code, CVN_IPC_MSG_CONSUMER_ADDED);
    EXPECT_EQ(Word(got.payload), 3u);
    ASSERT_TRUE(inbox->Next(&got));
    EXPECT_EQ(got.code, CVN_IPC_MSG_REQUEST);
    EXPECT_EQ(Word(got.payload), 3u);

    // To the shell and back: the peer answers the sender with the same message.
    const uint8_t backlight[8] = {1, 0, 0, 0, 50, 0, 0, 0};
    ASSERT_TRUE(app.SendBacklight(CVN_IPC_ADDR_ALL, backlight));
    EXPECT_TRUE(shell->WaitFor(cvnIpcPeerMsgLine(CVN_IPC_ADDR_APPLICATION, 3, 8, 1)));
    ASSERT_TRUE(inbox->Next(&got));
    EXPECT_EQ(got.sender, CVN_IPC_ADDR_SHELL);
    EXPECT_EQ(got.code, 3u);
    EXPECT_EQ(got.payload, std::vector<uint8_t>(backlight, backlight + 8));

    // From the shell unasked.
    shell->Write("send 0xFFFFFFFF 20 77");
    ASSERT_TRUE(inbox->Next(&got));
    EXPECT_EQ(got.sender, CVN_IPC_ADDR_SHELL);
    EXPECT_EQ(got.code, 20u);
    EXPECT_EQ(Word(got.payload), 77u);

    EXPECT_EQ(shell->Quit(), 0);
    app.Disconnect();
}

// What a peer sees of this program's consumer registrations: 1001 once per code, 1000 for
// every registration, 1002 per code on removal.
TEST_F(cvnIpcTwoProcessTest, RegistrationsAnnounceAndRequestAcrossPrograms)
{
    auto shell = StartPeer({"client", cvnIpcHex(CVN_IPC_ADDR_SHELL), "99"});
    cvnCIpcClient app;
    ASSERT_TRUE(app.Connect(1000, CVN_IPC_ADDR_APPLICATION));
    cvnTRefPtr<Inbox> consumer(new Inbox);
    const uint32_t A = CVN_IPC_ADDR_APPLICATION;

    struct Step {
        const char* what;
        std::function<void()> run;
        std::vector<std::string> peerSees;
    };
    const std::vector<Step> steps = {
        {"register for 30", [&] { app.RegisterConsumer(30, consumer.Get()); },
         {cvnIpcPeerMsgLine(A, 1001, 4, 30), cvnIpcPeerMsgLine(A, 1000, 4, 30)}},
        {"again for 30", [&] { app.RegisterConsumer(30, consumer.Get()); }, {cvnIpcPeerMsgLine(A, 1000, 4, 30)}},
        {"for 1000", [&] { app.RegisterConsumer(1000, consumer.Get()); }, {cvnIpcPeerMsgLine(A, 1000, 4, 1000)}},
        {"for 25", [&] { app.RegisterConsumer(25, consumer.Get()); },
         {cvnIpcPeerMsgLine(A, 1001, 4, 25), cvnIpcPeerMsgLine(A, 1000, 4, 25)}},
        {"unregister", [&] { app.UnregisterConsumer(consumer.Get()); },
         {cvnIpcPeerMsgLine(A, 1002, 4, 25), cvnIpcPeerMsgLine(A, 1002, 4, 30)}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.run();
        for (const std::string& line : step.peerSees)
            EXPECT_EQ(shell->ReadLine(), line);
    }
    EXPECT_EQ(shell->Quit(), 0);
}

TEST_F(cvnIpcTwoProcessTest, BroadcastReachesEveryNodeAndAddressesSelect)
{
    const std::vector<uint32_t> addresses = {CVN_IPC_ADDR_SHELL, 0x02000004, 0x80000001};
    std::vector<std::unique_ptr<cvnIpcTestPeer>> peers;
    for (uint32_t address : addresses)
        peers.push_back(StartPeer({"channel", cvnIpcHex(address)}));
    cvnTRefPtr<cvnCIpcChannel> app = OpenChannel(CVN_IPC_ADDR_APPLICATION);

    const std::vector<uint8_t> first = cvnIpcPattern(100, 1, 'B');
    const std::vector<uint8_t> targeted = cvnIpcPattern(60, 2, 'T');
    const std::vector<uint8_t> second = cvnIpcPattern(70, 3, 'B');
    const auto line = [](const std::vector<uint8_t>& bytes) {
        return cvnIpcPeerRecvLine(CVN_IPC_ADDR_APPLICATION, uint32_t(bytes.size()),
                                  cvnIpcPeerHash(bytes.data(), uint32_t(bytes.size())));
    };
    ASSERT_TRUE(app->Send(CVN_IPC_ADDR_ALL, first.data(), uint32_t(first.size())));
    ASSERT_TRUE(app->Send(0x02000004, targeted.data(), uint32_t(targeted.size())));
    ASSERT_TRUE(app->Send(CVN_IPC_ADDR_ALL, second.data(), uint32_t(second.size())));
    for (size_t i = 0; i < peers.size(); ++i) {
        SCOPED_TRACE(cvnIpcHex(addresses[i]));
        EXPECT_EQ(peers[i]->ReadLine(), line(first));
        if (addresses[i] == 0x02000004) {
            EXPECT_EQ(peers[i]->ReadLine(), line(targeted));
        }
        EXPECT_EQ(peers[i]->ReadLine(), line(second));
    }
    for (auto& peer : peers)
        EXPECT_EQ(peer->Quit(), 0);
}

TEST_F(cvnIpcTwoProcessTest, LargestPayloadTravelsBothWaysAndOneByteMoreIsRefused)
{
    auto shell = StartPeer({"channel", cvnIpcHex(CVN_IPC_ADDR_SHELL)});
    cvnTRefPtr<cvnCIpcChannel> app = OpenChannel(CVN_IPC_ADDR_APPLICATION);
    const uint32_t kMax = cvnCIpcChannel::kMaxPacket;

    const std::vector<uint8_t> bytes = cvnIpcPattern(kMax, 5, kIpcPeerEchoMark);
    ASSERT_TRUE(app->Send(CVN_IPC_ADDR_SHELL, bytes.data(), kMax));
    EXPECT_EQ(shell->ReadLine(), cvnIpcPeerRecvLine(CVN_IPC_ADDR_APPLICATION, kMax, cvnIpcPeerHash(bytes.data(), kMax)));
    std::vector<uint8_t> got(kMax + 1);
    uint32_t length = 0;
    uint32_t sender = 0;
    ASSERT_TRUE(ReceiveWithin(*app, got, &length, &sender));  // the echo
    EXPECT_EQ(sender, CVN_IPC_ADDR_SHELL);
    ASSERT_EQ(length, kMax);
    EXPECT_EQ(0, std::memcmp(got.data(), bytes.data(), kMax));

    shell->Write("send " + cvnIpcHex(CVN_IPC_ADDR_APPLICATION) + " " + std::to_string(kMax));
    ASSERT_TRUE(ReceiveWithin(*app, got, &length, &sender));
    EXPECT_EQ(sender, CVN_IPC_ADDR_SHELL);
    EXPECT_EQ(length, kMax);

    const std::vector<uint8_t> tooLong = cvnIpcPattern(kMax + 1, 6, 'X');
    EXPECT_FALSE(app->Send(CVN_IPC_ADDR_SHELL, tooLong.data(), kMax + 1));
    const std::vector<uint8_t> after = cvnIpcPattern(10, 7, 'A');
    ASSERT_TRUE(app->Send(CVN_IPC_ADDR_SHELL, after.data(), 10));
    EXPECT_EQ(shell->ReadLine(), cvnIpcPeerRecvLine(CVN_IPC_ADDR_APPLICATION, 10, cvnIpcPeerHash(after.data(), 10)));
    EXPECT_EQ(shell->Quit(), 0);
}

// The peer dies holding the segment's lock: the next locker takes it over.
TEST_F(cvnIpcTwoProcessTest, PeerKilledHoldingTheLock)
{
    cvnIpcDebugCapture debug;
    auto holder = StartPeer({"hold-lock"}, "locked");
    holder->Kill();

    cvnTRefPtr<cvnCIpcChannel> app = OpenChannel(CVN_IPC_ADDR_APPLICATION);
    cvnTRefPtr<cvnCIpcChannel> shell = OpenChannel(CVN_IPC_ADDR_SHELL);
    EXPECT_TRUE(debug.Contains("WAIT_ABANDONED"));
    const uint8_t bytes[3] = {1, 2, 3};
    ASSERT_TRUE(app->Send(CVN_IPC_ADDR_SHELL, bytes, 3));
    std::vector<uint8_t> got(16);
    uint32_t length = 0;
    uint32_t sender = 0;
    ASSERT_TRUE(ReceiveWithin(*shell, got, &length, &sender));
    EXPECT_EQ(length, 3u);
}

// The peer dies while a packet waits for its acknowledgement, without unbinding. Each later
// packet waits out one deadline until its eleventh miss removes the entry; nothing is lost.
TEST_F(cvnIpcTwoProcessTest, PeerKilledWithPacketInFlightIsEvicted)
{
    const uint32_t silent = 0x02000001;
    auto peer = StartPeer({"silent", cvnIpcHex(silent)});
    cvnTRefPtr<cvnCIpcChannel> app = OpenChannel(CVN_IPC_ADDR_APPLICATION);
    cvnTRefPtr<cvnCIpcChannel> shell = OpenChannel(CVN_IPC_ADDR_SHELL);
    std::vector<uint8_t> got(64);
    uint32_t length = 0;
    uint32_t sender = 0;

    uint8_t serial = 0;
    ASSERT_TRUE(app->Send(CVN_IPC_ADDR_SHELL, &serial, 1));
    ASSERT_TRUE(ReceiveWithin(*shell, got, &length, &sender));  // copied; the slot waits for the peer
    peer->Kill();

    for (serial = 1; serial <= 12; ++serial) {
        SCOPED_TRACE(int(serial));
        ASSERT_TRUE(app->Send(CVN_IPC_ADDR_SHELL, &serial, 1));
        ASSERT_TRUE(ReceiveWithin(*shell, got, &length, &sender));
        ASSERT_EQ(length, 1u);
        EXPECT_EQ(got[0], serial);
    }

    cvnCIpcSharedMemory memory(cvnIpcObjectName(CVN_IPC_SH_KEY));
    ASSERT_TRUE(memory.Attach());
    ASSERT_TRUE(memory.Lock(0xFFFFFFFFu));
    const cvnCIpcSegmentView view = memory.View();
    EXPECT_EQ(view.EntryCount(), 2u);
    EXPECT_EQ(view.FindEntry(silent), -1);
    EXPECT_EQ(view.NodeMask(), 0x01u);
    EXPECT_EQ(view.PortMask(1), 0u);
    memory.Unlock();
    EXPECT_EQ(shell->GetMissedCount(), 0);
}

}  // namespace
