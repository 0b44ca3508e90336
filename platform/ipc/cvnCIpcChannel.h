// The shared-memory IPC channel of one program: two attachments of the segment, a sender
// thread that posts queued packets into the shared slot, and a receiver thread that takes
// packets out of the slot into an incoming queue. Its users only touch the two queues of 8
// packets, never the segment.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "cvnBCIpcChannel.h"
#include "cvnCIpcPacketQueue.h"
#include "cvnCIpcSharedMemory.h"
#include "cvnCIpcSegmentView.h"
#include "cvnCIpcSlot.h"
#include "cvnCIpcStop.h"

class cvnCIpcChannel : public cvnBCIpcChannel {
public:
    static constexpr uint32_t kQueueCapacity = 8;
    static constexpr uint32_t kMaxPacket = cvnCIpcSegmentView::kMaxPayload;
    // How long a closing channel still posts what was sent (the time Close gives a thread).
    static constexpr uint32_t kCloseLimitMs = 1000;
    // How long the channel's threads and the dispatcher look for a packet before they sleep:
    // in an exchange of messages the next one is usually microseconds away, and a sleeping
    // thread takes far longer to wake (cvnHostSpin.h).
    static constexpr uint32_t kHandOverSpinUs = 50;

    cvnCIpcChannel();

    bool Open() override;
    // The deadline is kCloseLimitMs from now.
    void BeginClose() override;
    // Stops both threads cooperatively (their waits are woken) and detaches. Returns once
    // they have ended; the stop stays in force. Packets still queued are dropped and logged.
    void Close() override;
    // Refused before Open, for an address without a node bit, and when the table is full.
    bool Bind(cvn_ipc_addr_t address) override;
    // Once closing, first lets the sender thread post what was sent (until the deadline), so
    // that those packets still leave from a bound address. Gives up, with a log line, when the
    // segment's lock is not free before the deadline (Close from another thread ends the wait
    // too); the entry is then left to the other programs' eviction.
    void Unbind(cvn_ipc_addr_t address) override;
    // A packet with nothing queued before it goes into the slot from the calling thread when
    // the slot and its lock are free at that moment (a look, never a wait: a peer that holds
    // them blocks nobody); otherwise it is queued for the sender thread.
    // Waits for room in the outgoing queue: without a limit, or once closing until the
    // deadline (the packet is then dropped and logged). False when the packet cannot be
    // made, for more than 32768 bytes (the slot could never carry it), and once the channel
    // is closed.
    bool Send(cvn_ipc_addr_t destination, const void* bytes, uint32_t length) override;
    bool Receive(void* buffer, uint32_t size, uint32_t* length, cvn_ipc_addr_t* sender, cvnHANDLE wake) override;
    cvn_ipc_addr_t GetLocalAddress() override { return m_localAddress.load(std::memory_order_acquire); }
    uint16_t GetMissedCount() override;
    uint64_t GetAverageDeliveryTime() override;

protected:
    ~cvnCIpcChannel() override;

private:
    static uint32_t SenderEntry(void* self);
    static uint32_t ReceiverEntry(void* self);
    void SenderThread();
    void ReceiverThread();
    // The calling thread's post of Send; false when the packet is to be queued instead.
    bool PostNow(cvn_ipc_addr_t destination, const void* bytes, uint32_t length);
    bool PostToSlot(cvn_ipc_addr_t destination, const void* bytes, uint32_t length);
    bool TakeFromSlot(void* buffer, uint32_t size, uint32_t* length, cvn_ipc_addr_t* sender);
    void StopThread(cvnHANDLE& thread);
    // Releases the packets left in the outgoing queue, each with a log line.
    void DropUnposted();
    static void LogDropped(const cvnCIpcPacket& packet, const char* notYet);

    cvnHANDLE m_stopEvent;  // set by Close, with m_stop raised at once
    cvnCIpcStop m_stop;
    std::atomic<uint32_t> m_unposted{0};  // sent and neither posted nor dropped yet
    std::mutex m_postNow;  // held by a caller's post; Close takes it before detaching
    cvnHANDLE m_receiverThread = nullptr;
    cvnHANDLE m_senderThread = nullptr;
    cvnCIpcPacketQueue m_outgoing;
    cvnCIpcPacketQueue m_incoming;
    uint8_t* m_receiveBuffer;  // kMaxPacket bytes, receiver thread only
    cvnCIpcSharedMemory m_memoryA;  // receiver thread, bind and statistics
    cvnCIpcSharedMemory m_memoryB;  // sender thread and unbind
    cvnCIpcSlot m_slot;
    std::atomic<cvn_ipc_addr_t> m_localAddress{0};
    std::atomic<int> m_nodeIndex{-1};
};
