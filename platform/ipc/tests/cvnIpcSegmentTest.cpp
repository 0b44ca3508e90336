// The segment's byte layout and the procedures on it, driven from one thread.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "cvnCIpcSegmentView.h"
#include "cvnCIpcSharedMemory.h"
#include "cvnCIpcSlot.h"
#include "cvnHost.h"
#include "cvnHostShared.h"
#include "cvnIpcSupport.h"
#include "cvnIpcTestSupport.h"

namespace {

using View = cvnCIpcSegmentView;

TEST(cvnIpcSegmentLayout, EveryFieldAtItsOffsetLittleEndian)
{
    struct Field {
        const char* name;
        uint32_t offset;
        uint32_t width;
        std::function<void(View&, uint64_t)> set;
    };
    const std::vector<Field> fields = {
        {"next eviction check", 0, 4, [](View& v, uint64_t x) { v.SetNextEvictionCheck(uint32_t(x)); }},
        {"delivered packets", 4, 4, [](View& v, uint64_t x) { v.SetDeliveredPackets(uint32_t(x)); }},
        {"delivery time sum", 8, 8, [](View& v, uint64_t x) { v.SetDeliveryTimeSum(x); }},
        {"entry count", 16, 4, [](View& v, uint64_t x) { v.SetEntryCount(uint32_t(x)); }},
        {"entry 0 address", 20, 4, [](View& v, uint64_t x) { v.SetEntry(0, uint32_t(x), 0); }},
        {"entry 0 miss count", 24, 2, [](View& v, uint64_t x) { v.SetEntryMissCount(0, uint16_t(x)); }},
        {"entry 191 address", 20 + 191 * 12, 4, [](View& v, uint64_t x) { v.SetEntry(191, uint32_t(x), 0); }},
        {"entry 191 miss count", 20 + 191 * 12 + 4, 2,
         [](View& v, uint64_t x) { v.SetEntryMissCount(191, uint16_t(x)); }},
        {"port mask 0", 2324, 4, [](View& v, uint64_t x) { v.SetPortMask(0, uint32_t(x)); }},
        {"port mask 7", 2352, 4, [](View& v, uint64_t x) { v.SetPortMask(7, uint32_t(x)); }},
        {"node mask", 2356, 4, [](View& v, uint64_t x) { v.SetNodeMask(uint32_t(x)); }},
        {"packet sender", 2376, 4, [](View& v, uint64_t x) { v.SetPacketSender(uint32_t(x)); }},
        {"packet destination", 2380, 4, [](View& v, uint64_t x) { v.SetPacketDestination(uint32_t(x)); }},
        {"delivery deadline", 2384, 4, [](View& v, uint64_t x) { v.SetDeliveryDeadline(uint32_t(x)); }},
        {"post tick", 2388, 4, [](View& v, uint64_t x) { v.SetPostTick(uint32_t(x)); }},
        {"ack port mask 0", 2392, 4, [](View& v, uint64_t x) { v.SetAckPortMask(0, uint32_t(x)); }},
        {"ack port mask 7", 2420, 4, [](View& v, uint64_t x) { v.SetAckPortMask(7, uint32_t(x)); }},
        {"ack node mask", 2424, 4, [](View& v, uint64_t x) { v.SetAckNodeMask(uint32_t(x)); }},
        {"post time", 2432, 8, [](View& v, uint64_t x) { v.SetPostTime(x); }},
        {"payload length", 2440, 4, [](View& v, uint64_t x) { v.SetPayloadLength(uint32_t(x)); }},
    };
    const uint64_t value = 0x8877665544332211ull;
    for (const Field& field : fields) {
        SCOPED_TRACE(field.name);
        std::vector<uint8_t> bytes(View::kSize, 0);
        View view(bytes.data());
        field.set(view, value);
        for (uint32_t i = 0; i < View::kSize; ++i) {
            const bool inField = i >= field.offset && i < field.offset + field.width;
            const uint8_t expected = inField ? uint8_t(value >> (8 * (i - field.offset))) : 0;
            ASSERT_EQ(bytes[i], expected) << "byte " << i;
        }
    }

    std::vector<uint8_t> bytes(View::kSize, 0);
    View view(bytes.data());
    const uint8_t payload[3] = {1, 2, 3};
    view.WritePayload(payload, 3);
    EXPECT_EQ(0, std::memcmp(&bytes[2444], payload, 3));
}

// The segment is written by other programs: what they store is bounded before use.
TEST(cvnIpcSegmentLayout, StoredCountsAndIndexesStayInsideTheSegment)
{
    auto bytes = std::make_unique<uint8_t[]>(View::kSize);  // exact size: a stray access trips ASan
    std::memset(bytes.get(), 0, View::kSize);
    View view(bytes.get());

    view.SetEntryCount(100000);
    EXPECT_EQ(view.EntryCount(), View::kMaxEntries);
    EXPECT_EQ(view.FindEntry(0xFFFFFFFFu), -1);
    EXPECT_EQ(view.EntryAddress(View::kMaxEntries), 0u);

    view.SetEntryCount(0);
    view.SetEntry(View::kMaxEntries, 0x01000001, 1);
    view.SetPortMask(-1, 1);
    view.SetPortMask(8, 1);
    view.SetAckPortMask(8, 1);
    for (uint32_t i = 0; i < View::kSize; ++i)
        ASSERT_EQ(bytes[i], 0) << "byte " << i;

    std::vector<uint8_t> out(View::kMaxPayload + 1);
    EXPECT_FALSE(view.ReadPayload(out.data(), View::kMaxPayload + 1));
    EXPECT_FALSE(view.WritePayload(out.data(), View::kMaxPayload + 1));
    EXPECT_TRUE(view.ReadPayload(out.data(), View::kMaxPayload));
}

class cvnIpcSlotTest : public cvnIpcIsolatedTest {
protected:
    void SetUp() override
    {
        cvnIpcIsolatedTest::SetUp();
        memory = std::make_unique<cvnCIpcSharedMemory>(cvnIpcObjectName(CVN_IPC_SH_KEY));
        ASSERT_TRUE(memory->Create());
        slot = std::make_unique<cvnCIpcSlot>();
        ASSERT_TRUE(slot->IsValid());
    }
    void TearDown() override
    {
        slot.reset();
        memory.reset();
        cvnIpcIsolatedTest::TearDown();
    }

    std::vector<uint32_t> Entries()
    {
        std::vector<uint32_t> entries;
        View view = memory->View();
        for (uint32_t i = 0; i < view.EntryCount(); ++i)
            entries.push_back(view.EntryAddress(i));
        return entries;
    }
    bool InFlight() { return slot->WaitForPacket(0) == 0; }

    std::unique_ptr<cvnCIpcSharedMemory> memory;
    std::unique_ptr<cvnCIpcSlot> slot;
};

TEST_F(cvnIpcSlotTest, BindAndUnbindKeepTableAndMasks)
{
    enum Action { Bind, Unbind, ForgeNodeMask };
    struct Step {
        Action action;
        uint32_t address;
        bool result;
        std::vector<uint32_t> entries;
        uint32_t nodeMask;
        uint32_t ports0;
        uint32_t ports1;
    };
    const std::vector<Step> steps = {
        {Bind, 0x01000020, true, {0x01000020}, 0x01, 0x20, 0},
        {Bind, 0x01000001, true, {0x01000001, 0x01000020}, 0x01, 0x21, 0},
        {Bind, 0x02000004, true, {0x01000001, 0x01000020, 0x02000004}, 0x03, 0x21, 0x04},
        {Bind, 0x01000001, true, {0x01000001, 0x01000020, 0x02000004}, 0x03, 0x21, 0x04},  // shared entry
        {Bind, 0x00000001, false, {0x01000001, 0x01000020, 0x02000004}, 0x03, 0x21, 0x04},  // no node bit
        {Unbind, 0x01000001, true, {0x01000020, 0x02000004}, 0x03, 0x20, 0x04},
        {Unbind, 0x02000008, true, {0x01000020, 0x02000004}, 0x03, 0x20, 0x04},  // absent, node still used
        {Unbind, 0x02000004, true, {0x01000020}, 0x01, 0x20, 0},
        {ForgeNodeMask, 0x05, true, {0x01000020}, 0x05, 0x20, 0},  // a stale node bit
        {Unbind, 0x04000001, true, {0x01000020}, 0x01, 0x20, 0},   // absent: clears it
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        bool result = true;
        if (step.action == Bind) {
            result = slot->Bind(*memory, step.address);
        } else if (step.action == Unbind) {
            slot->Unbind(*memory, step.address);
        } else {
            memory->View().SetNodeMask(step.address);
        }
        EXPECT_EQ(result, step.result);
        EXPECT_EQ(Entries(), step.entries);
        EXPECT_EQ(memory->View().NodeMask(), step.nodeMask);
        EXPECT_EQ(memory->View().PortMask(0), step.ports0);
        EXPECT_EQ(memory->View().PortMask(1), step.ports1);
    }
}

TEST_F(cvnIpcSlotTest, FullTableRefusesAnotherEndpointWithoutWritingPastIt)
{
    for (uint32_t i = 0; i < View::kMaxEntries; ++i)
        ASSERT_TRUE(slot->Bind(*memory, cvnIpcMakeAddr(1u << (i % 2), i + 1)));
    View view = memory->View();
    const uint32_t ports0 = view.PortMask(0);
    const uint32_t ports1 = view.PortMask(1);
    const uint32_t nodes = view.NodeMask();

    EXPECT_FALSE(slot->Bind(*memory, cvnIpcMakeAddr(1, 0x800000)));
    EXPECT_TRUE(slot->Bind(*memory, cvnIpcMakeAddr(1, 1)));  // already there: adopted
    EXPECT_EQ(view.RawEntryCount(), View::kMaxEntries);
    EXPECT_EQ(view.PortMask(0), ports0);  // the word right after the table
    EXPECT_EQ(view.PortMask(1), ports1);
    EXPECT_EQ(view.NodeMask(), nodes);
}

// Sender X on node 1 posts; the application and the shell (node 0) take in turn.
TEST_F(cvnIpcSlotTest, EachEndpointAcknowledgesAndOnlyAddresseesCopy)
{
    const uint32_t x = 0x02000001;
    const uint32_t app = CVN_IPC_ADDR_APPLICATION;
    const uint32_t shell = CVN_IPC_ADDR_SHELL;
    for (uint32_t address : {x, app, shell})
        ASSERT_TRUE(slot->Bind(*memory, address));

    struct Case {
        uint32_t destination;
        bool appCopies;
        bool shellCopies;
    };
    const Case cases[] = {
        {shell, false, true}, {app, true, false},        {CVN_IPC_ADDR_ALL, true, true},
        {x, false, false},    {0x01000021, true, true},  {0x01000002, false, false},
    };
    uint32_t delivered = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(cvnIpcHex(c.destination));
        const std::vector<uint8_t> bytes = cvnIpcPattern(300, uint8_t(c.destination));
        ASSERT_TRUE(slot->Post(*memory, x, c.destination, bytes.data(), 300, nullptr));
        ASSERT_TRUE(InFlight());

        std::vector<uint8_t> got(View::kMaxPayload, 0);
        uint32_t length = 0;
        uint32_t sender = 0;
        EXPECT_EQ(slot->Take(*memory, app, got.data(), uint32_t(got.size()), &length, &sender, nullptr), c.appCopies);
        if (c.appCopies) {
            EXPECT_EQ(length, 300u);
            EXPECT_EQ(sender, x);
            EXPECT_EQ(0, std::memcmp(got.data(), bytes.data(), 300));
        }
        EXPECT_FALSE(slot->Take(*memory, app, got.data(), uint32_t(got.size()), &length, &sender, nullptr));  // had it
        EXPECT_TRUE(InFlight());  // the shell has not acknowledged
        EXPECT_EQ(slot->Take(*memory, shell, got.data(), uint32_t(got.size()), &length, &sender, nullptr),
                  c.shellCopies);
        EXPECT_FALSE(InFlight());
        EXPECT_EQ(memory->View().DeliveredPackets(), ++delivered);
    }
    EXPECT_GT(slot->AverageDeliveryTime(*memory), 0u);
}

// A sender that unbinds while its packet is in flight (a program that closes right after its
// last send): the acknowledgements of those still bound free the slot, whether the sender
// shared its node or was its node's last endpoint.
TEST_F(cvnIpcSlotTest, SenderUnboundWithItsPacketInFlightLeavesTheSlotToTheOthers)
{
    const uint32_t x = 0x02000001;
    const uint32_t app = CVN_IPC_ADDR_APPLICATION;
    const uint32_t shell = CVN_IPC_ADDR_SHELL;
    for (uint32_t sender : {app, x}) {
        SCOPED_TRACE(cvnIpcHex(sender));
        for (uint32_t address : {x, app, shell})
            ASSERT_TRUE(slot->Bind(*memory, address));
        const std::vector<uint8_t> bytes = cvnIpcPattern(20, 3);
        ASSERT_TRUE(slot->Post(*memory, sender, CVN_IPC_ADDR_ALL, bytes.data(), 20, nullptr));
        ASSERT_TRUE(slot->Unbind(*memory, sender));

        std::vector<uint8_t> got(64);
        uint32_t length = 0;
        uint32_t from = 0;
        for (uint32_t receiver : {x, app, shell}) {
            if (receiver != sender) {
                EXPECT_TRUE(slot->Take(*memory, receiver, got.data(), 64, &length, &from, nullptr));
            }
        }
        EXPECT_FALSE(InFlight());
        for (uint32_t address : {x, app, shell})
            slot->Unbind(*memory, address);
    }
}

TEST_F(cvnIpcSlotTest, PostLimitsAndSendersThatPostNothing)
{
    const uint32_t app = CVN_IPC_ADDR_APPLICATION;
    const uint32_t shell = CVN_IPC_ADDR_SHELL;
    std::vector<uint8_t> bytes = cvnIpcPattern(View::kMaxPayload + 1, 9);
    std::vector<uint8_t> got(View::kMaxPayload);
    uint32_t length = 0;
    uint32_t sender = 0;

    // Alone in the table: nothing to tell anyone.
    ASSERT_TRUE(slot->Bind(*memory, app));
    EXPECT_TRUE(slot->Post(*memory, app, CVN_IPC_ADDR_ALL, bytes.data(), 10, nullptr));
    EXPECT_FALSE(InFlight());

    ASSERT_TRUE(slot->Bind(*memory, shell));
    EXPECT_FALSE(slot->Post(*memory, app, shell, nullptr, 10, nullptr));
    EXPECT_TRUE(slot->Post(*memory, app, shell, bytes.data(), 0, nullptr));
    EXPECT_FALSE(slot->Post(*memory, app, shell, bytes.data(), View::kMaxPayload + 1, nullptr));
    EXPECT_FALSE(slot->Post(*memory, 0x04000001, shell, bytes.data(), 10, nullptr));  // not bound
    EXPECT_FALSE(InFlight());

    // Every failure gave the send permission back: this post does not wait for a time-out.
    auto cts = cvnHost::NamedEvent::OpenOrCreate(cvnIpcObjectName(CVN_IPC_SH_PKT_CTS_KEY), false, true);
    ASSERT_EQ(cts->Wait(0), 0u);
    cts->Set();

    // The largest payload, into a buffer of exactly its size.
    ASSERT_TRUE(slot->Post(*memory, app, shell, bytes.data(), View::kMaxPayload, nullptr));
    ASSERT_TRUE(slot->Take(*memory, shell, got.data(), View::kMaxPayload, &length, &sender, nullptr));
    EXPECT_EQ(length, View::kMaxPayload);
    EXPECT_EQ(0, std::memcmp(got.data(), bytes.data(), View::kMaxPayload));
    EXPECT_FALSE(InFlight());

    // A buffer too small: acknowledged, not copied.
    ASSERT_TRUE(slot->Post(*memory, app, shell, bytes.data(), 200, nullptr));
    EXPECT_FALSE(slot->Take(*memory, shell, got.data(), 199, &length, &sender, nullptr));
    EXPECT_FALSE(InFlight());
}

// A packet nobody takes stays until its deadline; the next sender counts the silent endpoints
// and frees the slot.
TEST_F(cvnIpcSlotTest, TimedOutPacketRaisesMissCountsAndFreesTheSlot)
{
    const uint32_t app = CVN_IPC_ADDR_APPLICATION;
    const uint32_t shell = CVN_IPC_ADDR_SHELL;
    ASSERT_TRUE(slot->Bind(*memory, app));
    ASSERT_TRUE(slot->Bind(*memory, shell));
    const std::vector<uint8_t> bytes = cvnIpcPattern(16, 1);

    ASSERT_TRUE(slot->Post(*memory, app, shell, bytes.data(), 16, nullptr));
    ASSERT_TRUE(slot->Post(*memory, app, shell, bytes.data(), 16, nullptr));  // waits out the first
    EXPECT_EQ(slot->MissedCount(*memory, shell), 1);
    EXPECT_EQ(slot->MissedCount(*memory, app), 0);
    EXPECT_EQ(memory->View().DeliveredPackets(), 0u);

    std::vector<uint8_t> got(64);
    uint32_t length = 0;
    uint32_t sender = 0;
    ASSERT_TRUE(slot->Take(*memory, shell, got.data(), 64, &length, &sender, nullptr));
    EXPECT_EQ(slot->MissedCount(*memory, shell), 0);
    EXPECT_EQ(slot->MissedCount(*memory, 0x04000001), 0);  // not in the table
    EXPECT_FALSE(InFlight());
}

// Ticks that another program left far ahead (stale, or written across the wrap of the tick
// count) never hold a sender: the slot is freed as for a deadline that passed.
TEST_F(cvnIpcSlotTest, StaleTicksInTheSegmentDoNotHoldTheSender)
{
    const uint32_t app = CVN_IPC_ADDR_APPLICATION;
    const uint32_t shell = CVN_IPC_ADDR_SHELL;
    ASSERT_TRUE(slot->Bind(*memory, app));
    ASSERT_TRUE(slot->Bind(*memory, shell));
    const std::vector<uint8_t> bytes = cvnIpcPattern(16, 1);

    struct Case {
        const char* what;
        uint32_t deadlineAhead;
        uint32_t checkAhead;
    };
    const Case cases[] = {
        {"deadline an hour ahead", 3600000, 0},
        {"eviction check an hour ahead", 0, 3600000},
        {"both half the tick range ahead", 0x80000000u, 0x80000000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(slot->Post(*memory, app, shell, bytes.data(), 16, nullptr));
        {
            cvnCIpcSharedMemory::Guard lock(*memory, nullptr);
            const uint32_t now = cvnHost::TickCount();
            memory->View().SetDeliveryDeadline(now + c.deadlineAhead);
            memory->View().SetNextEvictionCheck(now + c.checkAhead);
        }
        // Frees the first; a sender held by the stale ticks gives up at the test's own limit.
        cvnCIpcStop limit;
        limit.RaiseIn(10000);
        ASSERT_TRUE(slot->Post(*memory, app, shell, bytes.data(), 16, &limit));
        EXPECT_EQ(slot->MissedCount(*memory, shell), 1);
        std::vector<uint8_t> got(64);
        uint32_t length = 0;
        uint32_t sender = 0;
        ASSERT_TRUE(slot->Take(*memory, shell, got.data(), 64, &length, &sender, nullptr));  // misses back to 0
    }
}

}  // namespace
