// The IPC between this test and separate peer processes.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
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

// What the channel writes for each packet it drops on closing.
constexpr const char* kDroppedOnClose = "dropped: the channel closed before it was";

std::vector<uint32_t> Codes(uint32_t first, uint32_t last)
{
    std::vector<uint32_t> codes;
    for (uint32_t code = first; code <= last; ++code)
        codes.push_back(code);
    return codes;
}

// Disconnect on a thread of its own, watched far beyond its limits: false when it had not
// returned by then. release() then frees what holds it, so that a regression fails instead
// of hanging.
bool DisconnectReturns(cvnCIpcClient& client, const std::function<void()>& release = {})
{
    std::promise<void> returned;
    std::future<void> done = returned.get_future();
    std::thread disconnect([&] {
        client.Disconnect();
        returned.set_value();
    });
    const bool inTime = done.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    if (!inTime && release)
        release();
    disconnect.join();
    return inTime;
}

// The codes of the application's consumer-removed notices that the peer printed, until there
// are count of them or its output pauses.
std::vector<uint32_t> RemovalsSeen(cvnIpcTestPeer& peer, size_t count)
{
    const std::string prefix = "msg " + cvnIpcHex(CVN_IPC_ADDR_APPLICATION) + " 1002 4 ";
    std::vector<uint32_t> codes;
    while (codes.size() < count) {
        const std::string line = peer.ReadLine(5000);
        if (line.empty())
            break;
        if (line.rfind(prefix, 0) == 0)
            codes.push_back(uint32_t(std::stoul(line.substr(prefix.size()))));
    }
    return codes;
}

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
    // The application connected with one consumer for each of the codes 1 to count, once the
    // shell peer has heard every registration.
    void ConnectWithConsumers(cvnCIpcClient& app, cvnIpcTestPeer& shell, uint32_t count)
    {
        ASSERT_TRUE(app.Connect(1000, CVN_IPC_ADDR_APPLICATION));
        for (uint32_t code = 1; code <= count; ++code)
            app.RegisterConsumer(code, m_consumer.Get());
        ASSERT_TRUE(shell.WaitFor(cvnIpcPeerMsgLine(CVN_IPC_ADDR_APPLICATION, 1000, 4, count)));
    }
    static bool ReceiveWithin(cvnCIpcChannel& channel, std::vector<uint8_t>& buffer, uint32_t* length,
                              uint32_t* sender, uint32_t timeoutMs = 20000)
    {
        cvnIpcTestDeadline deadline(timeoutMs);
        return channel.Receive(buffer.data(), uint32_t(buffer.size()), length, sender, deadline.Event());
    }

    cvnTRefPtr<Inbox> m_consumer{new Inbox};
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

// Disconnect with responsive peers: every removal notice reaches them, in order, before the
// address is unbound, and nothing is dropped.
TEST_F(cvnIpcTwoProcessTest, DisconnectAnnouncesEveryRemovalToResponsivePeers)
{
    auto shell = StartPeer({"client", cvnIpcHex(CVN_IPC_ADDR_SHELL), "99"});
    cvnCIpcClient app;
    ConnectWithConsumers(app, *shell, 12);  // more notices than the outgoing queue holds
    cvnIpcDebugCapture debug;
    ASSERT_TRUE(DisconnectReturns(app));
    EXPECT_EQ(RemovalsSeen(*shell, 12), Codes(1, 12));
    EXPECT_EQ(debug.Count(kDroppedOnClose), 0u);
    EXPECT_FALSE(debug.Contains("not unbound"));
    EXPECT_EQ(shell->Quit(), 0);
}

// Another program holds the segment's lock and never lets go: Disconnect still returns, and
// says what it could not do, each notice and the unbinding.
TEST_F(cvnIpcTwoProcessTest, DisconnectReturnsWhileAnotherProgramHoldsTheLock)
{
    auto shell = StartPeer({"client", cvnIpcHex(CVN_IPC_ADDR_SHELL), "99"});
    cvnCIpcClient app;
    ConnectWithConsumers(app, *shell, 12);
    cvnIpcDebugCapture debug;
    auto holder = StartPeer({"hold-lock"}, "locked");
    ASSERT_TRUE(DisconnectReturns(app, [&] { holder->Quit(); }));
    EXPECT_FALSE(app.IsConnected());
    EXPECT_EQ(debug.Count(kDroppedOnClose), 12u);
    EXPECT_TRUE(debug.Contains(cvnIpcHex(CVN_IPC_ADDR_APPLICATION) + " not unbound"));
    EXPECT_EQ(holder->Quit(), 0);
    EXPECT_EQ(shell->Quit(), 0);
}

// A peer killed while bound holds every packet up to its deadline. Disconnect posts what it
// can within its limit and drops the rest with a log line each: the responsive peer gets the
// first notices in order, none is lost unreported, and the address is unbound all the same.
TEST_F(cvnIpcTwoProcessTest, DisconnectPastAPeerKilledWhileBoundDropsWhatItCannotPost)
{
    constexpr uint32_t kConsumers = 42;
    auto shell = StartPeer({"client", cvnIpcHex(CVN_IPC_ADDR_SHELL), "99"});
    cvnCIpcClient app;
    ConnectWithConsumers(app, *shell, kConsumers);
    const uint32_t deadAddress = 0x02000001;
    StartPeer({"silent", cvnIpcHex(deadAddress)})->Kill();
    cvnIpcDebugCapture debug;
    ASSERT_TRUE(DisconnectReturns(app));

    const size_t dropped = debug.Count(kDroppedOnClose);
    ASSERT_LE(dropped, kConsumers);
    const uint32_t posted = kConsumers - uint32_t(dropped);
    EXPECT_GE(posted, 1u);  // the first found the slot free
    EXPECT_EQ(RemovalsSeen(*shell, posted), Codes(1, posted));
    EXPECT_FALSE(debug.Contains("not unbound"));

    cvnCIpcSharedMemory memory(cvnIpcObjectName(CVN_IPC_SH_KEY));
    ASSERT_TRUE(memory.Attach());
    ASSERT_TRUE(memory.Lock(0xFFFFFFFFu));
    EXPECT_EQ(memory.View().FindEntry(CVN_IPC_ADDR_APPLICATION), -1);
    EXPECT_GE(memory.View().FindEntry(deadAddress), 0);  // until the others evict it
    memory.Unlock();
    EXPECT_EQ(shell->Quit(), 0);
}

}  // namespace
