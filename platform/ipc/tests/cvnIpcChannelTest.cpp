// The packet queue and the channel within one process.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "cvnCIpcChannel.h"
#include "cvnCIpcPacket.h"
#include "cvnCIpcPacketQueue.h"
#include "cvnCIpcSharedMemory.h"
#include "cvnCIpcSlot.h"
#include "cvnIpcSupport.h"
#include "cvnIpcTestSupport.h"
#include "testing/cvnHostPeerProcess.h"
#include "testing/cvnHostThreadState.h"
#include "cvnTRefPtr.h"

namespace {

cvnTRefPtr<cvnCIpcPacket> MakePacket(uint8_t tag)
{
    return cvnTRefPtr<cvnCIpcPacket>(cvnCIpcPacket::Create(&tag, 1, 0, 0));
}

TEST(cvnIpcPacketQueue, BoundedFirstInFirstOut)
{
    cvnCIpcPacketQueue queue(8);
    ASSERT_TRUE(queue.IsValid());
    cvnTRefPtr<cvnCIpcPacket> out;
    EXPECT_FALSE(queue.Pop(0, &out));
    EXPECT_FALSE(queue.Push(nullptr, 0));
    for (uint8_t i = 0; i < 8; ++i)
        ASSERT_TRUE(queue.Push(MakePacket(i).Get(), 0));
    EXPECT_FALSE(queue.Push(MakePacket(8).Get(), 20));  // full
    for (uint8_t i = 0; i < 8; ++i) {
        ASSERT_TRUE(queue.Pop(10, &out));
        EXPECT_EQ(out->Bytes()[0], i);
    }
    EXPECT_FALSE(queue.Pop(10, &out));
    EXPECT_FALSE(out);

    // Packets left in the queue are released with it (the leak check sees the rest).
    ASSERT_TRUE(queue.Push(MakePacket(1).Get(), 0));
}

TEST(cvnIpcPacketQueue, WakeEventEndsBlockedPushAndPop)
{
    cvnCIpcPacketQueue queue(1);
    cvnHANDLE wake = cvnIpcCreateLocalEvent(true, false);
    ASSERT_TRUE(queue.Push(MakePacket(0).Get(), 0));
    const pid_t pushing = cvnHostTesting::CurrentThreadId();
    std::thread setter([wake, pushing] {
        EXPECT_TRUE(cvnHostTesting::EventuallyBlocked(pushing));  // inside the full queue's wait
        cvnOS_SetEvent(wake);
    });
    EXPECT_FALSE(queue.Push(MakePacket(1).Get(), CVN_INFINITE, wake));
    setter.join();
    cvnTRefPtr<cvnCIpcPacket> out;
    ASSERT_TRUE(queue.Pop(CVN_INFINITE, &out, wake));  // a packet wins over the wake
    EXPECT_FALSE(queue.Pop(CVN_INFINITE, &out, nullptr, wake));
    cvnOS_CloseEvent(wake);
}

// Packets are handed between threads and released on either side: many pushers and a popper.
TEST(cvnIpcPacketQueue, PacketsCrossThreadsIntact)
{
    cvnCIpcPacketQueue queue(8);
    constexpr int kPerThread = 500;
    std::vector<std::thread> pushers;
    for (int t = 0; t < 4; ++t)
        pushers.emplace_back([&queue, t] {
            for (int i = 0; i < kPerThread; ++i) {
                const uint8_t bytes[2] = {uint8_t(t), uint8_t(i)};
                cvnTRefPtr<cvnCIpcPacket> packet(cvnCIpcPacket::Create(bytes, 2, uint32_t(t), uint32_t(i)));
                ASSERT_TRUE(queue.Push(packet.Get(), CVN_INFINITE));
            }
        });
    std::vector<int> next(4, 0);
    for (int n = 0; n < 4 * kPerThread; ++n) {
        cvnTRefPtr<cvnCIpcPacket> out;
        ASSERT_TRUE(queue.Pop(CVN_INFINITE, &out));
        const uint32_t t = out->Source();
        ASSERT_LT(t, 4u);
        EXPECT_EQ(out->Destination(), uint32_t(next[t]++));  // each pusher's order is kept
        EXPECT_EQ(out->Bytes()[0], uint8_t(t));
    }
    for (std::thread& pusher : pushers)
        pusher.join();
}

class cvnIpcChannelTest : public cvnIpcIsolatedTest {
protected:
    cvnTRefPtr<cvnCIpcChannel> OpenChannel(uint32_t address)
    {
        cvnTRefPtr<cvnCIpcChannel> channel(new cvnCIpcChannel);
        EXPECT_TRUE(channel->Open());
        EXPECT_TRUE(channel->Bind(address));
        return channel;
    }
    // Receive with a bound on the wait.
    static bool ReceiveWithin(cvnCIpcChannel& channel, std::vector<uint8_t>& buffer, uint32_t* length,
                              uint32_t* sender, uint32_t timeoutMs = 10000)
    {
        cvnIpcTestDeadline deadline(timeoutMs);
        return channel.Receive(buffer.data(), uint32_t(buffer.size()), length, sender, deadline.Event());
    }
};

TEST_F(cvnIpcChannelTest, PacketsTravelBetweenChannelsWithTheirSender)
{
    cvnTRefPtr<cvnCIpcChannel> app = OpenChannel(CVN_IPC_ADDR_APPLICATION);
    cvnTRefPtr<cvnCIpcChannel> shell = OpenChannel(CVN_IPC_ADDR_SHELL);
    EXPECT_EQ(app->GetLocalAddress(), CVN_IPC_ADDR_APPLICATION);

    struct Case {
        uint32_t length;
        uint32_t bufferSize;
    };
    const Case cases[] = {{1, 100}, {1000, 1000}, {1000, 10}, {cvnCIpcChannel::kMaxPacket, cvnCIpcChannel::kMaxPacket}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " bytes into " + std::to_string(c.bufferSize));
        const std::vector<uint8_t> bytes = cvnIpcPattern(c.length, uint8_t(c.length));
        ASSERT_TRUE(app->Send(CVN_IPC_ADDR_SHELL, bytes.data(), c.length));
        std::vector<uint8_t> got(c.bufferSize);
        uint32_t length = 0;
        uint32_t sender = 0;
        ASSERT_TRUE(ReceiveWithin(*shell, got, &length, &sender));
        EXPECT_EQ(sender, CVN_IPC_ADDR_APPLICATION);
        EXPECT_EQ(length, std::min(c.length, c.bufferSize));  // the rest is dropped
        EXPECT_EQ(0, std::memcmp(got.data(), bytes.data(), length));
    }

    // One byte more than the slot carries is refused at once, not lost later.
    const std::vector<uint8_t> tooLong(cvnCIpcChannel::kMaxPacket + 1);
    EXPECT_FALSE(app->Send(CVN_IPC_ADDR_SHELL, tooLong.data(), uint32_t(tooLong.size())));
    EXPECT_EQ(shell->GetMissedCount(), 0);
    EXPECT_GT(app->GetAverageDeliveryTime(), 0u);
}

TEST_F(cvnIpcChannelTest, BindNeedsAnOpenChannelAndANodeBit)
{
    cvnTRefPtr<cvnCIpcChannel> channel(new cvnCIpcChannel);
    EXPECT_FALSE(channel->Bind(CVN_IPC_ADDR_APPLICATION));
    ASSERT_TRUE(channel->Open());
    EXPECT_FALSE(channel->Bind(0x00000020));
    EXPECT_EQ(channel->GetLocalAddress(), 0u);
    EXPECT_TRUE(channel->Bind(CVN_IPC_ADDR_APPLICATION));
}

// Close while the sender thread waits for a slot that a silent endpoint holds, and with the
// outgoing queue full: every thread stops, blocked calls return, nothing is reopened.
TEST_F(cvnIpcChannelTest, CloseStopsThreadsBlockedOnTheSlotAndTheQueue)
{
    cvnCIpcSharedMemory silentMemory(cvnIpcObjectName(CVN_IPC_SH_KEY));
    cvnCIpcSlot silentSlot;
    cvnTRefPtr<cvnCIpcChannel> app = OpenChannel(CVN_IPC_ADDR_APPLICATION);
    ASSERT_TRUE(silentMemory.Attach());
    ASSERT_TRUE(silentSlot.Bind(silentMemory, CVN_IPC_ADDR_SHELL));  // never takes

    const uint8_t byte = 7;
    for (int i = 0; i < 1 + 1 + 8; ++i)  // in the slot, in the sender thread, eight queued
        ASSERT_TRUE(app->Send(CVN_IPC_ADDR_SHELL, &byte, 1));
    std::atomic<pid_t> sending{0};
    std::atomic<pid_t> receiving{0};
    std::thread blocked([&] {
        sending = cvnHostTesting::CurrentThreadId();
        EXPECT_FALSE(app->Send(CVN_IPC_ADDR_SHELL, &byte, 1));  // no room
    });
    std::thread receiver([&] {
        receiving = cvnHostTesting::CurrentThreadId();
        uint8_t buffer[4];
        uint32_t length = 0;
        uint32_t sender = 0;
        EXPECT_FALSE(app->Receive(buffer, sizeof buffer, &length, &sender, nullptr));
    });
    ASSERT_TRUE(cvnHostTesting::Eventually([&] { return sending.load() != 0 && receiving.load() != 0; }));
    EXPECT_TRUE(cvnHostTesting::EventuallyBlocked(sending.load()));
    EXPECT_TRUE(cvnHostTesting::EventuallyBlocked(receiving.load()));
    app->Close();
    blocked.join();
    receiver.join();
    EXPECT_FALSE(app->Send(CVN_IPC_ADDR_SHELL, &byte, 1));
    EXPECT_FALSE(app->Open());
}

// One caller's packets arrive in the order it sent them, whether each went into the slot from
// the caller's thread or waited in the queue for the sender thread: first as fast as the
// receiver keeps up (the slot is often busy), then while another thread holds the segment's
// lock, when every Send that finds room in the queue returns without waiting.
TEST_F(cvnIpcChannelTest, OneCallersPacketsKeepTheirOrderWhetherPostedAtOnceOrQueued)
{
    cvnTRefPtr<cvnCIpcChannel> app = OpenChannel(CVN_IPC_ADDR_APPLICATION);
    cvnTRefPtr<cvnCIpcChannel> shell = OpenChannel(CVN_IPC_ADDR_SHELL);
    constexpr uint32_t kFast = 1000;
    constexpr uint32_t kHeld = 1 + 8;  // with the sender thread, waiting for the lock; queued
    std::atomic<uint32_t> received{0};
    std::atomic<bool> inOrder{true};
    std::thread receiver([&] {
        std::vector<uint8_t> buffer(64);
        for (uint32_t expected = 0; expected < kFast + kHeld; ++expected) {
            uint32_t length = 0;
            uint32_t sender = 0;
            if (!ReceiveWithin(*shell, buffer, &length, &sender) || length != sizeof expected)
                return;
            uint32_t number = 0;
            std::memcpy(&number, buffer.data(), sizeof number);
            if (number != expected)
                inOrder = false;
            received = expected + 1;
        }
    });
    const auto send = [&](uint32_t number) { return app->Send(CVN_IPC_ADDR_SHELL, &number, sizeof number); };

    // A few ahead of the receiver at most: the incoming queue never overflows.
    for (uint32_t number = 0; number < kFast; ++number) {
        ASSERT_TRUE(cvnHostTesting::Eventually([&] { return number - received.load() < 6; }));
        ASSERT_TRUE(send(number));
    }
    ASSERT_TRUE(cvnHostTesting::Eventually([&] { return received.load() == kFast; }));

    cvnCIpcSharedMemory other(cvnIpcObjectName(CVN_IPC_SH_KEY));
    ASSERT_TRUE(other.Attach());
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    std::thread holder([&] {
        held = other.Lock(CVN_INFINITE);
        cvnHostTesting::Eventually([&] { return release.load(); });
        if (held)
            other.Unlock();
    });
    ASSERT_TRUE(cvnHostTesting::Eventually([&] { return held.load(); }));
    for (uint32_t number = kFast; number < kFast + kHeld; ++number)
        ASSERT_TRUE(send(number));
    EXPECT_EQ(received.load(), kFast);  // nothing passed the held lock
    release = true;
    holder.join();
    receiver.join();
    EXPECT_EQ(received.load(), kFast + kHeld);
    EXPECT_TRUE(inOrder.load());
}

}  // namespace
