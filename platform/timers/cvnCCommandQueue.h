// Ring of 32-bit words holding variable-length records: a length word n followed by n payload
// words. Other threads hand commands to a component's worker through it. Not thread-safe and
// never blocking: every user holds its own lock around Reserve/ReserveFront plus filling the
// payload, and around Front plus reading plus Pop.
#pragma once

#include <cstdint>

class cvnCCommandQueue {
public:
    // capacityWords 0 leaves the queue without a buffer; growthWords 0 fixes the capacity.
    cvnCCommandQueue(uint32_t capacityWords, uint32_t growthWords);
    ~cvnCCommandQueue();

    cvnCCommandQueue(const cvnCCommandQueue&) = delete;
    cvnCCommandQueue& operator=(const cvnCCommandQueue&) = delete;

    // Payload address of n words for a new last record; null when there is no room.
    uint32_t* Reserve(uint32_t n);
    // Payload address of n words for a new first record (read next); null when there is no room.
    uint32_t* ReserveFront(uint32_t n);
    // Payload address of the first record; null when empty.
    uint32_t* Front() const;
    // Drops the first record; nothing when empty.
    void Pop();

private:
    bool IsWrapped() const { return m_count > 0 && m_tail <= m_head; }
    bool Grow(uint64_t need);
    uint32_t* WriteAt(uint32_t* at, uint32_t n);
    void ResetPositions();

    uint32_t* m_start;
    uint32_t* m_end;
    uint32_t* m_head;    // length word of the record read next
    uint32_t* m_tail;    // where the next appended record's length word goes
    uint32_t* m_resume;  // where the head continues when it reaches the wrap point
    uint32_t* m_wrap;    // end of the records of the head's stretch
    int32_t m_count;
    uint32_t m_growth;
};
