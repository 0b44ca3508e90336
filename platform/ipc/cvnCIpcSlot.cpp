#include "cvnCIpcSlot.h"

#include <algorithm>

#include "cvnHost.h"
#include "cvnIpcSupport.h"

namespace {

constexpr uint32_t kWaitSignalled = 0;
constexpr uint32_t kWaitFailed = 0xFFFFFFFFu;

// Whether a stored tick (a packet's deadline, the next eviction check) has passed. Both are
// set at most 500 ms ahead of their writer's clock, so a value further ahead is stale (or was
// written across the wrap of the 32-bit tick count) and counts as passed: otherwise a sender
// would wait for it for up to 49 days.
bool Passed(uint32_t tick, uint32_t now)
{
    constexpr uint32_t kMostAhead = std::max(cvnCIpcSlot::kDeliveryTimeoutMs, cvnCIpcSlot::kEvictionIntervalMs);
    const int32_t ahead = static_cast<int32_t>(tick - now);
    return ahead < 0 || ahead > static_cast<int32_t>(kMostAhead);
}

}  // namespace

cvnCIpcSlot::cvnCIpcSlot()
    : m_dtr(cvnHost::NamedEvent::OpenOrCreate(cvnIpcObjectName(CVN_IPC_SH_PKT_DTR_KEY), true, false)),
      m_cts(cvnHost::NamedEvent::OpenOrCreate(cvnIpcObjectName(CVN_IPC_SH_PKT_CTS_KEY), false, true)),
      m_rts(cvnHost::NamedEvent::OpenOrCreate(cvnIpcObjectName(CVN_IPC_SH_PKT_RTS_KEY), true, true))
{
}

cvnCIpcSlot::~cvnCIpcSlot() = default;

bool cvnCIpcSlot::Bind(cvnCIpcSharedMemory& memory, cvn_ipc_addr_t address)
{
    if (!memory.IsAttached())
        return false;
    const int node = cvnIpcNodeIndex(address);
    if (node < 0)
        return false;  // it would select no node word, and no packet could ever be acknowledged
    cvnCIpcSharedMemory::Guard lock(memory, nullptr);
    if (!lock)
        return false;
    cvnCIpcSegmentView view = memory.View();
    if (view.FindEntry(address) >= 0)
        return true;  // another program bound it: both share the entry
    const uint32_t count = view.EntryCount();
    if (count >= cvnCIpcSegmentView::kMaxEntries)
        return false;  // the next entry would lie past the table

    // Insert in order: the table stays sorted for the binary searches of every program.
    uint32_t at = count;
    while (at > 0 && view.EntryAddress(at - 1) > address) {
        view.SetEntry(at, view.EntryAddress(at - 1), view.EntryMissCount(at - 1));
        --at;
    }
    view.SetEntry(at, address, 0);
    view.SetEntryCount(count + 1);
    view.SetPortMask(node, view.PortMask(node) | cvnIpcAddrPorts(address));
    view.SetNodeMask(view.NodeMask() | cvnIpcAddrNode(address));
    return true;
}

bool cvnCIpcSlot::Unbind(cvnCIpcSharedMemory& memory, cvn_ipc_addr_t address, const cvnCIpcStop* stop)
{
    if (!memory.IsAttached())
        return false;
    cvnCIpcSharedMemory::Guard lock(memory, stop);
    if (!lock)
        return false;
    cvnCIpcSegmentView view = memory.View();
    UnbindLocked(view, address);
    return true;
}

void cvnCIpcSlot::UnbindLocked(cvnCIpcSegmentView& view, cvn_ipc_addr_t address)
{
    uint32_t count = view.EntryCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (view.EntryAddress(i) != address)
            continue;
        const int node = cvnIpcNodeIndex(address);
        view.SetPortMask(node, view.PortMask(node) & ~cvnIpcAddrPorts(address));
        for (uint32_t j = i + 1; j < count; ++j)
            view.SetEntry(j - 1, view.EntryAddress(j), view.EntryMissCount(j));
        --count;
        view.SetEntryCount(count);
        break;
    }
    const uint32_t nodeField = cvnIpcAddrNode(address);
    for (uint32_t i = 0; i < count; ++i) {
        if (cvnIpcAddrNode(view.EntryAddress(i)) == nodeField)
            return;
    }
    view.SetNodeMask(view.NodeMask() & ~nodeField);
}

bool cvnCIpcSlot::Post(cvnCIpcSharedMemory& memory, cvn_ipc_addr_t sender, cvn_ipc_addr_t destination,
                       const void* bytes, uint32_t length, const cvnCIpcStop* stop)
{
    if (!bytes)
        return false;
    if (length == 0)
        return true;
    if (length > cvnCIpcSegmentView::kMaxPayload || !memory.IsAttached() || !IsValid())
        return false;
    const auto stopping = [stop] { return stop && stop->Stopped(); };

    // The send permission. A slot held past its deadline is freed here (after the endpoints
    // that did not acknowledge are counted), which also gives the permission back.
    for (;;) {
        if (stopping())
            return false;
        const uint32_t wait = m_cts->Wait(stop ? stop->Bound(kTokenWaitMs) : kTokenWaitMs);
        if (wait == kWaitSignalled)
            break;
        if (wait == kWaitFailed || stopping())
            return false;
        cvnCIpcSharedMemory::Guard lock(memory, stop);
        if (!lock)
            return false;
        cvnCIpcSegmentView view = memory.View();
        const uint32_t now = cvnHost::TickCount();
        if (Passed(view.DeliveryDeadline(), now) && Passed(view.NextEvictionCheck(), now))
            EvictLocked(view, now);
    }

    cvnCIpcSharedMemory::Guard lock(memory, stop);
    if (!lock) {
        m_cts->Set();
        return false;
    }
    cvnCIpcSegmentView view = memory.View();
    return PostLocked(view, sender, destination, bytes, length);
}

bool cvnCIpcSlot::TryPost(cvnCIpcSharedMemory& memory, cvn_ipc_addr_t sender, cvn_ipc_addr_t destination,
                          const void* bytes, uint32_t length, bool* posted)
{
    if (!bytes || length == 0 || length > cvnCIpcSegmentView::kMaxPayload || !memory.IsAttached() || !IsValid())
        return false;
    if (m_cts->Wait(0) != kWaitSignalled)
        return false;
    if (!memory.Lock(0)) {
        m_cts->Set();  // the permission goes back untouched
        return false;
    }
    cvnCIpcSegmentView view = memory.View();
    const bool result = PostLocked(view, sender, destination, bytes, length);
    memory.Unlock();
    if (posted)
        *posted = result;
    return true;
}

bool cvnCIpcSlot::PostLocked(cvnCIpcSegmentView& view, cvn_ipc_addr_t sender, cvn_ipc_addr_t destination,
                             const void* bytes, uint32_t length)
{
    view.SetPostTick(cvnHost::TickCount());
    const int node = cvnIpcNodeIndex(sender);
    if (node < 0 || view.FindEntry(sender) < 0) {
        m_cts->Set();
        m_rts->Set();
        return false;
    }
    const uint32_t ports = cvnIpcAddrPorts(sender);
    if (view.NodeMask() == cvnIpcAddrNode(sender) && view.PortMask(node) == ports) {
        m_cts->Set();  // nobody else to tell
        m_rts->Set();
        return true;
    }

    for (int i = 0; i < static_cast<int>(cvnCIpcSegmentView::kNodes); ++i)
        view.SetAckPortMask(i, 0);
    view.SetAckPortMask(node, ports);  // the sender has its own packet
    view.SetAckNodeMask(ports == view.PortMask(node) ? cvnIpcAddrNode(sender) : 0);

    view.WritePayload(bytes, length);
    view.SetPayloadLength(length);
    view.SetPacketDestination(destination);
    view.SetPacketSender(sender);
    const uint32_t now = cvnHost::TickCount();
    view.SetPostTick(now);
    view.SetDeliveryDeadline(now + kDeliveryTimeoutMs);
    view.SetPostTime(cvnIpcPerformanceCounter());

    m_dtr->Set();
    m_rts->Reset();
    return true;
}

void cvnCIpcSlot::EvictLocked(cvnCIpcSegmentView& view, uint32_t now)
{
    const uint32_t nodeMask = view.NodeMask();
    const uint32_t ackNodeMask = view.AckNodeMask();
    if ((ackNodeMask & nodeMask) != nodeMask) {
        for (int i = 0; i < static_cast<int>(cvnCIpcSegmentView::kNodes); ++i) {
            const uint32_t bit = 1u << i;
            if (!(nodeMask & bit) || (ackNodeMask & bit))
                continue;
            const uint32_t missing = view.PortMask(i) & ~view.AckPortMask(i);
            const cvn_ipc_addr_t silent = cvnIpcMakeAddr(bit, missing);
            // Each silent endpoint once; a removed entry brings the next one to the same place.
            for (uint32_t j = 0; j < view.EntryCount();) {
                const cvn_ipc_addr_t address = view.EntryAddress(j);
                if ((address & silent) != address) {
                    ++j;
                    continue;
                }
                const uint32_t misses = view.EntryMissCount(j) + 1u;
                if (misses > kMaxMisses) {
                    UnbindLocked(view, address);
                    continue;
                }
                view.SetEntryMissCount(j, static_cast<uint16_t>(misses));
                ++j;
            }
        }
    }
    view.SetNextEvictionCheck(now + kEvictionIntervalMs);
    view.SetPostTick(0);
    FreeSlot();
}

bool cvnCIpcSlot::Take(cvnCIpcSharedMemory& memory, cvn_ipc_addr_t local, void* buffer, uint32_t size,
                       uint32_t* length, cvn_ipc_addr_t* sender, const cvnCIpcStop* stop)
{
    const int node = cvnIpcNodeIndex(local);
    if (!buffer || size == 0 || node < 0 || !memory.IsAttached() || !IsValid())
        return false;
    if (m_dtr->Wait(kTakeWaitMs) != kWaitSignalled)
        return false;

    // The test and the acknowledgement in one hold of the lock: between two holds the slot
    // could be freed, and its stale payload taken for a new packet.
    bool hadIt = false;
    bool copied = false;
    {
        cvnCIpcSharedMemory::Guard lock(memory, stop);
        if (!lock)
            return false;
        cvnCIpcSegmentView view = memory.View();
        const uint32_t ports = cvnIpcAddrPorts(local);
        if ((view.AckPortMask(node) & ports) == ports) {
            hadIt = true;
        } else {
            copied = AcknowledgeLocked(view, local, node, buffer, size, length, sender);
        }
    }
    if (hadIt)
        m_rts->Wait(kTakeWaitMs);  // this endpoint has had the packet: let the others finish
    return copied;
}

bool cvnCIpcSlot::AcknowledgeLocked(cvnCIpcSegmentView& view, cvn_ipc_addr_t local, int node, void* buffer,
                                    uint32_t size, uint32_t* length, cvn_ipc_addr_t* sender)
{
    bool copied = false;
    const uint32_t payloadLength = view.PayloadLength();
    if (payloadLength > cvnCIpcSegmentView::kMaxPayload) {
        cvnIpcDebugLine("cvnIpc: packet from 0x%08X dropped: payload length %u is beyond the slot",
                        view.PacketSender(), payloadLength);
    } else if (cvnIpcAddressedTo(view.PacketDestination(), local) && payloadLength <= size) {
        view.ReadPayload(buffer, payloadLength);
        if (length)
            *length = payloadLength;
        if (sender)
            *sender = view.PacketSender();
        copied = true;
    }

    const int entry = view.FindEntry(local);
    if (entry >= 0)
        view.SetEntryMissCount(static_cast<uint32_t>(entry), 0);
    // Covered, not equal: a sender that unbound with its packet in flight left its own
    // acknowledgement (and perhaps its node's bit) behind, and the slot must still be freed.
    const uint32_t acked = view.AckPortMask(node) | cvnIpcAddrPorts(local);
    view.SetAckPortMask(node, acked);
    const uint32_t ports = view.PortMask(node);
    if ((acked & ports) == ports)
        view.SetAckNodeMask(view.AckNodeMask() | (1u << node));
    const uint32_t nodes = view.NodeMask();
    if ((view.AckNodeMask() & nodes) == nodes) {
        view.SetDeliveredPackets(view.DeliveredPackets() + 1);
        view.SetDeliveryTimeSum(view.DeliveryTimeSum() + (cvnIpcPerformanceCounter() - view.PostTime()));
        FreeSlot();
    }
    return copied;
}

uint16_t cvnCIpcSlot::MissedCount(cvnCIpcSharedMemory& memory, cvn_ipc_addr_t address)
{
    if (!memory.IsAttached())
        return 0;
    cvnCIpcSharedMemory::Guard lock(memory, nullptr);
    if (!lock)
        return 0;
    const cvnCIpcSegmentView view = memory.View();
    const int entry = view.FindEntry(address);
    return entry >= 0 ? view.EntryMissCount(static_cast<uint32_t>(entry)) : 0;
}

uint64_t cvnCIpcSlot::AverageDeliveryTime(cvnCIpcSharedMemory& memory)
{
    if (!memory.IsAttached())
        return 0;
    cvnCIpcSharedMemory::Guard lock(memory, nullptr);
    if (!lock)
        return 0;
    const cvnCIpcSegmentView view = memory.View();
    const uint64_t delivered = view.DeliveredPackets();
    return delivered == 0 ? 0 : view.DeliveryTimeSum() / delivered;
}

uint32_t cvnCIpcSlot::WaitForPacket(uint32_t timeoutMs)
{
    return m_dtr ? m_dtr->Wait(timeoutMs) : kWaitFailed;
}

void cvnCIpcSlot::Interrupt()
{
    for (cvnHost::NamedEvent* event : {m_dtr.get(), m_cts.get(), m_rts.get()}) {
        if (event)
            event->Interrupt();
    }
}

void cvnCIpcSlot::FreeSlot()
{
    m_dtr->Reset();
    m_cts->Set();
    m_rts->Set();
}
