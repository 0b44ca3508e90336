#include "cvnCLockedCommandQueue.h"

#include <new>

namespace {

// Ring words for a capacity in nominal words; 0 (a queue that refuses everything) when that
// does not fit a 32-bit count.
uint32_t RingWords(uint32_t capacity, uint32_t scale, uint32_t slack)
{
    if (capacity == 0) {
        return 0;
    }
    const uint64_t words = static_cast<uint64_t>(capacity) * scale + slack;
    return words > UINT32_MAX ? 0 : static_cast<uint32_t>(words);
}

}  // namespace

// Why the ring's size suffices: a record's ring words (length word included) are at most
// kRingScale times what it counts, so the records within the capacity use at most
// kRingScale * capacity words. The ring loses at most one record's worth at its wrap point
// and offers its free words in at most two stretches, so the slack of three of the largest
// records leaves a stretch for any record that the capacity still admits.
cvnCLockedCommandQueue::cvnCLockedCommandQueue(uint32_t capacityWords)
    : m_ring(RingWords(capacityWords, kRingScale, kRingSlackWords), 0), m_capacity(capacityWords)
{
    cvnOS_InitCS(&m_lock);
}

cvnCLockedCommandQueue::~cvnCLockedCommandQueue()
{
    for (uint32_t* record = m_ring.Front(); record != nullptr; record = m_ring.Front()) {
        DestroyPayload(record);
        m_ring.Pop();
    }
    cvnOS_DeleteCS(&m_lock);
}

void* cvnCLockedCommandQueue::PayloadPlace(uint32_t* record)
{
    const auto after = reinterpret_cast<uintptr_t>(record + kHeaderWords);
    return reinterpret_cast<void*>((after + kPayloadAlign - 1) & ~static_cast<uintptr_t>(kPayloadAlign - 1));
}

cvnSerialObject* cvnCLockedCommandQueue::PayloadOf(uint32_t* record)
{
    if (record[kOffsetWord] == 0) {
        return nullptr;
    }
    auto* bytes = reinterpret_cast<unsigned char*>(record) + record[kOffsetWord];
    return std::launder(reinterpret_cast<cvnSerialObject*>(bytes));
}

void cvnCLockedCommandQueue::DestroyPayload(uint32_t* record)
{
    cvnSerialObject* payload = PayloadOf(record);
    if (payload != nullptr) {
        // The record's memory stays the ring's; only the object ends here.
        payload->~cvnSerialObject();
        record[kOffsetWord] = 0;
    }
}

uint32_t* cvnCLockedCommandQueue::Reserve(uint32_t words, uint32_t charge, bool urgent)
{
    if (charge > m_capacity - m_charged) {
        return nullptr;
    }
    uint32_t* record = urgent ? m_ring.ReserveFront(words) : m_ring.Reserve(words);
    if (record == nullptr) {
        return nullptr;
    }
    m_charged += charge;
    record[kChargeWord] = charge;
    record[kOffsetWord] = 0;
    return record;
}

void cvnCLockedCommandQueue::DropEmptyHeads()
{
    for (uint32_t* head = m_ring.Front(); head != nullptr && head != m_current && head[kOffsetWord] == 0;
         head = m_ring.Front()) {
        m_charged -= head[kChargeWord];
        m_ring.Pop();
    }
}

int cvnCLockedCommandQueue::PostRecord(uint32_t code, const cvnIntValue_t& record, bool urgent)
{
    const int32_t value = record.m_value;
    return Post<cvnIntValue_t, kRecordWords>(code, urgent, [value](cvnIntValue_t& payload) { payload.m_value = value; });
}

bool cvnCLockedCommandQueue::Front(uint32_t& code, cvnSerialObject*& payload)
{
    cvnCLockGuard guard(&m_lock);
    if (m_current == nullptr) {
        DropEmptyHeads();
        m_current = m_ring.Front();
        if (m_current == nullptr) {
            payload = nullptr;
            return false;
        }
    }
    code = m_current[kCodeWord];
    payload = PayloadOf(m_current);
    return true;
}

int cvnCLockedCommandQueue::Pop()
{
    cvnCLockGuard guard(&m_lock);
    uint32_t* record = m_current;
    m_current = nullptr;
    if (record == nullptr) {
        DropEmptyHeads();
        record = m_ring.Front();
        if (record == nullptr) {
            return 0;
        }
    }
    // A record that urgent ones were put in front of stays, empty, until they are gone.
    DestroyPayload(record);
    DropEmptyHeads();
    return 1;
}
