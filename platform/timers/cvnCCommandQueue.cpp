#include "cvnCCommandQueue.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Words between two positions of the same buffer, from <= to.
uint64_t Words(const uint32_t* from, const uint32_t* to)
{
    return static_cast<uint64_t>(to - from);
}

}  // namespace

cvnCCommandQueue::cvnCCommandQueue(uint32_t capacityWords, uint32_t growthWords)
    : m_start(nullptr), m_end(nullptr), m_count(0), m_growth(growthWords)
{
    if (capacityWords != 0) {
        m_start = new (std::nothrow) uint32_t[capacityWords];
        if (m_start != nullptr)
            m_end = m_start + capacityWords;
    }
    ResetPositions();
}

cvnCCommandQueue::~cvnCCommandQueue()
{
    delete[] m_start;
}

void cvnCCommandQueue::ResetPositions()
{
    m_head = m_tail = m_resume = m_start;
    m_wrap = m_end;
    m_count = 0;
}

uint32_t* cvnCCommandQueue::WriteAt(uint32_t* at, uint32_t n)
{
    *at = n;
    ++m_count;
    return at + 1;
}

uint32_t* cvnCCommandQueue::Reserve(uint32_t n)
{
    const uint64_t need = static_cast<uint64_t>(n) + 1;
    if (IsWrapped()) {
        // The free gap runs from tail to head.
        if (need > Words(m_tail, m_head) && !Grow(need))
            return nullptr;
    } else if (need > Words(m_tail, m_end)) {
        if (need <= Words(m_start, m_head)) {
            // The head skips the words left free before the buffer end.
            m_wrap = m_tail;
            m_tail = m_start;
        } else if (!Grow(need)) {
            return nullptr;
        }
    }
    uint32_t* record = m_tail;
    m_tail += need;
    return WriteAt(record, n);
}

uint32_t* cvnCCommandQueue::ReserveFront(uint32_t n)
{
    const uint64_t need = static_cast<uint64_t>(n) + 1;
    if (IsWrapped()) {
        if (need > Words(m_tail, m_head)) {
            if (!Grow(need))
                return nullptr;
            // After growing the records start at the buffer start (the resume position).
            m_head = m_end;
        }
    } else if (need > Words(m_start, m_head)) {
        // Place the record at the buffer end; the head goes on at the old first record.
        if (need <= Words(m_tail, m_end))
            m_resume = m_head;
        else if (!Grow(need))
            return nullptr;
        if (m_count == 0)
            m_tail = m_end;
        m_head = m_end;
    }
    m_head -= need;
    return WriteAt(m_head, n);
}

uint32_t* cvnCCommandQueue::Front() const
{
    return m_count == 0 ? nullptr : m_head + 1;
}

void cvnCCommandQueue::Pop()
{
    if (m_count == 0)
        return;
    uint32_t* next = m_head + 1 + *m_head;
    if (next == m_wrap) {
        m_head = m_resume;
        m_resume = m_start;
        m_wrap = m_end;
    } else {
        m_head = next;
    }
    if (--m_count == 0)
        ResetPositions();
}

bool cvnCCommandQueue::Grow(uint64_t need)
{
    if (m_growth == 0)
        return false;
    const uint64_t capacity = Words(m_start, m_end) + std::max<uint64_t>(m_growth, need);
    uint32_t* buffer = new (std::nothrow) uint32_t[capacity];
    if (buffer == nullptr)
        return false;

    // Copy the records in reading order to the new start.
    uint32_t* out = buffer;
    auto copy = [&out](const uint32_t* from, const uint32_t* to) {
        const uint64_t words = Words(from, to);
        if (words != 0)
            std::memcpy(out, from, words * sizeof(uint32_t));
        out += words;
    };
    if (m_count > 0) {
        if (IsWrapped()) {
            copy(m_head, m_wrap);
            copy(m_resume, m_tail);
        } else {
            copy(m_head, m_tail);
        }
    }

    delete[] m_start;
    m_start = buffer;
    m_end = buffer + capacity;
    m_head = m_resume = m_start;
    m_wrap = m_end;
    m_tail = out;
    return true;
}
