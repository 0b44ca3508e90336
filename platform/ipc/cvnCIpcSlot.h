// The procedures every program runs on the shared segment: bind, unbind, post (sending side),
// take (receiving side), eviction of endpoints that stopped acknowledging, and the delivery
// statistics. One packet is in flight system-wide; every bound endpoint acknowledges it and
// the last acknowledgement frees the slot. Holds this program's handles of the slot's three
// events. Every segment access happens under the segment's lock.
#pragma once

#include <cstdint>
#include <memory>

#include "cvnCIpcSharedMemory.h"
#include "cvnCIpcStop.h"
#include "cvnHostShared.h"
#include "cvnIpcAddr.h"

class cvnCIpcSlot {
public:
    static constexpr uint32_t kTokenWaitMs = 500;       // one wait for the send permission
    static constexpr uint32_t kDeliveryTimeoutMs = 500;  // a packet's deadline after its post
    static constexpr uint32_t kEvictionIntervalMs = 500;
    static constexpr uint32_t kTakeWaitMs = 10;  // longest single wait of the receiving side
    static constexpr uint32_t kMaxMisses = 10;   // one more and the endpoint is removed

    // Opens or creates the events "CVN_IPC_SH_PKT_DTR_KEY" (manual, reset),
    // "CVN_IPC_SH_PKT_CTS_KEY" (automatic, set) and "CVN_IPC_SH_PKT_RTS_KEY" (manual, set).
    cvnCIpcSlot();
    ~cvnCIpcSlot();
    cvnCIpcSlot(const cvnCIpcSlot&) = delete;
    cvnCIpcSlot& operator=(const cvnCIpcSlot&) = delete;

    bool IsValid() const { return m_dtr && m_cts && m_rts; }

    // Enters the address in the endpoint table, or finds it there. Refused: a memory not
    // attached, an address without a node bit, a full table.
    bool Bind(cvnCIpcSharedMemory& memory, cvn_ipc_addr_t address);
    // Removes the address from the table. False when the lock could not be taken before stop
    // (see cvnCIpcSharedMemory::LockUnless; without stop it waits for the lock).
    bool Unbind(cvnCIpcSharedMemory& memory, cvn_ipc_addr_t address, const cvnCIpcStop* stop = nullptr);

    // Posts length bytes from sender to destination, waiting for the send permission and
    // freeing a slot held past its deadline on the way. False without bytes, above 32768
    // bytes, for a sender not in the table, or when stop comes first: every wait is cut to
    // stop's deadline. Length 0 and a sender alone in the table: true, nothing posted.
    bool Post(cvnCIpcSharedMemory& memory, cvn_ipc_addr_t sender, cvn_ipc_addr_t destination, const void* bytes,
              uint32_t length, const cvnCIpcStop* stop);

    // Post without any wait: only when the send permission and the lock are free at once
    // (nothing is evicted on the way). False when either was not, or for what Post refuses
    // before its wait: then nothing was done. True when the post ran, with its result in posted.
    bool TryPost(cvnCIpcSharedMemory& memory, cvn_ipc_addr_t sender, cvn_ipc_addr_t destination, const void* bytes,
                 uint32_t length, bool* posted);

    // Acknowledges the packet in the slot for the bound address local, copying it when it is
    // addressed there and fits in size. True with the length and sender when copied.
    bool Take(cvnCIpcSharedMemory& memory, cvn_ipc_addr_t local, void* buffer, uint32_t size, uint32_t* length,
              cvn_ipc_addr_t* sender, const cvnCIpcStop* stop);

    // Time-outs since the address last acknowledged; 0 for an address not in the table.
    uint16_t MissedCount(cvnCIpcSharedMemory& memory, cvn_ipc_addr_t address);
    // Performance-counter ticks (ns) from post to last acknowledgement, averaged; 0 before any.
    uint64_t AverageDeliveryTime(cvnCIpcSharedMemory& memory);

    // Waits for a packet in the slot: 0 when one is there, 258 on time-out or Interrupt.
    uint32_t WaitForPacket(uint32_t timeoutMs);
    // Wakes this program's threads that wait on the slot's events now.
    void Interrupt();

private:
    void UnbindLocked(cvnCIpcSegmentView& view, cvn_ipc_addr_t address);
    // Post's steps once the permission and the lock are held; the permission is given back
    // when nothing is posted.
    bool PostLocked(cvnCIpcSegmentView& view, cvn_ipc_addr_t sender, cvn_ipc_addr_t destination, const void* bytes,
                    uint32_t length);
    void EvictLocked(cvnCIpcSegmentView& view, uint32_t now);
    bool AcknowledgeLocked(cvnCIpcSegmentView& view, cvn_ipc_addr_t local, int node, void* buffer, uint32_t size,
                           uint32_t* length, cvn_ipc_addr_t* sender);
    // The slot is free again: no packet, send permission back, released.
    void FreeSlot();

    std::unique_ptr<cvnHost::NamedEvent> m_dtr;
    std::unique_ptr<cvnHost::NamedEvent> m_cts;
    std::unique_ptr<cvnHost::NamedEvent> m_rts;
};
