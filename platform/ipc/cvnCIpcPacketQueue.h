// Bounded first-in first-out queue of packets between a channel's user threads and its
// sender and receiver threads. Each wait also ends when a wake event given by the caller is
// signalled, so a stopping owner never leaves a thread blocked in the queue.
#pragma once

#include <cstdint>
#include <vector>

#include "cvnCIpcPacket.h"
#include "cvnOSAbstraction.h"
#include "cvnTRefPtr.h"

class cvnCIpcPacketQueue {
public:
    explicit cvnCIpcPacketQueue(uint32_t capacity);
    ~cvnCIpcPacketQueue();  // releases the packets still queued
    cvnCIpcPacketQueue(const cvnCIpcPacketQueue&) = delete;
    cvnCIpcPacketQueue& operator=(const cvnCIpcPacketQueue&) = delete;

    bool IsValid() const { return m_notEmpty && m_hasRoom; }

    // Appends the packet (the queue takes a reference), waiting up to timeoutMs for a place
    // (CVN_INFINITE: no limit). False for a null packet, on time-out, or when wake is
    // signalled before a place is free.
    bool Push(cvnCIpcPacket* packet, uint32_t timeoutMs, cvnHANDLE wake = nullptr);
    // Takes the front packet into out, waiting up to timeoutMs when the queue is empty (0: no
    // wait). False without out, on time-out, when a wake event is signalled first, or empty.
    bool Pop(uint32_t timeoutMs, cvnTRefPtr<cvnCIpcPacket>* out, cvnHANDLE wakeA = nullptr,
             cvnHANDLE wakeB = nullptr);

    // Signalled while the queue holds a packet.
    cvnHANDLE NotEmptyEvent() const { return m_notEmpty; }
    uint32_t Count();

private:
    // Waits for first, or any of the wake events; true when first was signalled.
    static bool WaitFor(cvnHANDLE first, cvnHANDLE wakeA, cvnHANDLE wakeB, uint32_t timeoutMs);

    std::vector<cvnCIpcPacket*> m_ring;
    uint32_t m_head = 0;
    uint32_t m_count = 0;
    cvnHANDLE m_notEmpty;  // manual reset
    cvnHANDLE m_hasRoom;   // manual reset: the free-places count is above 0
    cvnOSCriticalSection_t m_cs;
};
