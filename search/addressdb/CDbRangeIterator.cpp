#include "CDbRangeIterator.h"

#include "DbEngMemory.h"

void* CDbRangeIterator::operator new(size_t size) noexcept
{
    return DbAlloc(size);
}

void CDbRangeIterator::operator delete(void* block) noexcept
{
    EngFreeIfSet(block);
}

int CDbRangeIterator::MoveToGroupEnd()
{
    CDbKeyPosition start;
    GetPosition(&start);
    if (start == CDbKeyPosition{}) {
        return 0;
    }
    if (Next() == 0) {
        return 1;
    }
    for (;;) {
        CDbKeyPosition at;
        GetPosition(&at);
        if (at.index != start.index) {
            Prev();
            return 1;
        }
        if (Next() == 0) {
            return 1;
        }
    }
}

int CDbRangeIterator::MoveToGroupStart()
{
    CDbKeyPosition start;
    GetPosition(&start);
    if (start == CDbKeyPosition{}) {
        return 0;
    }
    if (Prev() == 0) {
        return 1;
    }
    for (;;) {
        CDbKeyPosition at;
        GetPosition(&at);
        if (at.index != start.index) {
            Next();
            return 1;
        }
        if (Prev() == 0) {
            return 1;
        }
    }
}

// Plain iterator.

int CDbRecordRangeIterator::GoTo(const CDbKeyPosition& position)
{
    if (m_first == 0 || position.record < m_first || position.record > m_last) {
        return 0;
    }
    m_current = position.record;
    return 1;
}

int CDbRecordRangeIterator::Next()
{
    if (m_current == 0 || m_current >= m_last) {
        return 0;
    }
    ++m_current;
    return 1;
}

int CDbRecordRangeIterator::Prev()
{
    if (m_current == 0 || m_current <= m_first) {
        return 0;
    }
    --m_current;
    return 1;
}

int CDbRecordRangeIterator::First()
{
    if (m_first == 0) {
        return 0;
    }
    m_current = m_first;
    return 1;
}

int CDbRecordRangeIterator::Last()
{
    if (m_last == 0) {
        return 0;
    }
    m_current = m_last;
    return 1;
}

int CDbRecordRangeIterator::MoveToGroupStart()
{
    if (m_current == 0) {
        return 0;
    }
    if (m_current > m_first) {
        m_current = m_first;
    }
    return 1;
}

int CDbRecordRangeIterator::MoveToGroupEnd()
{
    if (m_current == 0) {
        return 0;
    }
    if (m_current < m_last) {
        m_current = m_last;
    }
    return 1;
}

int CDbRecordRangeIterator::GetPosition(CDbKeyPosition* position)
{
    *position = {m_current, 0};
    return 1;
}

int CDbRecordRangeIterator::Reset()
{
    m_current = 0;
    return 1;
}

int CDbRecordRangeIterator::GoToRecord(uint32_t record)
{
    return GoTo({record, 0});
}

// Index iterator.

int CDbIndexRangeIterator::GoToRecord(uint32_t record)
{
    uint32_t first = 0;
    uint32_t target = 0;
    if (m_owner == nullptr || m_first == 0 || record < m_first || record > m_last) {
        return 0;
    }
    if (!m_owner->ReadIndexRecord(record, &first, &target)) {
        m_target = 0;
        m_current = 0;
        return 0;
    }
    m_target = target;
    m_current = record;
    return 1;
}

int CDbIndexRangeIterator::GoTo(const CDbKeyPosition& position)
{
    if (position.record == 0 || m_first == 0 || m_last == 0 || position.index < m_first ||
        position.index > m_last) {
        return 0;
    }
    if (GoToRecord(position.index) == 0) {
        m_target = 0;
        m_current = 0;
        return 0;
    }
    return 1;
}

int CDbIndexRangeIterator::Next()
{
    if (m_target == 0 || m_current >= m_last) {
        return 0;
    }
    return GoToRecord(m_current + 1);
}

int CDbIndexRangeIterator::Prev()
{
    if (m_target == 0 || m_current <= m_first) {
        return 0;
    }
    return GoToRecord(m_current - 1);
}

int CDbIndexRangeIterator::First()
{
    return m_first != 0 ? GoToRecord(m_first) : 0;
}

int CDbIndexRangeIterator::Last()
{
    return m_last != 0 ? GoToRecord(m_last) : 0;
}

int CDbIndexRangeIterator::GetPosition(CDbKeyPosition* position)
{
    *position = {m_target, m_current};
    return 1;
}

// Run iterator.

bool CDbRunRangeIterator::ReadRun(uint32_t record, Run* run) const
{
    uint32_t word = 0;
    uint32_t second = 0;
    if (m_owner == nullptr || record == 0 || !m_owner->ReadIndexRecord(record, &word, &second)) {
        *run = Run();
        return false;
    }
    run->row = word & kRowMask;
    run->length = (word >> kRunShift & kRunMask) + 1;
    return true;
}

int CDbRunRangeIterator::Reset()
{
    const bool first = ReadRun(m_first, &m_firstRun);
    const bool last = ReadRun(m_last, &m_lastRun);
    m_run = Run();
    m_row = 0;
    m_current = 0;
    return first && last ? 1 : 0;
}

int CDbRunRangeIterator::GoToRecord(uint32_t record)
{
    if (m_first == 0 || record < m_first || record > m_last || !ReadRun(record, &m_run)) {
        m_run = Run();
        m_row = 0;
        m_current = 0;
        return 0;
    }
    m_current = record;
    m_row = m_run.row;
    return 1;
}

int CDbRunRangeIterator::GoTo(const CDbKeyPosition& position)
{
    if (m_owner == nullptr || position.record == 0 || m_first == 0 || m_last == 0 || m_firstRun.length == 0 ||
        m_lastRun.length == 0 || position.index < m_first || position.index > m_last) {
        return 0;
    }
    if (GoToRecord(position.index) == 0) {
        return 0;
    }
    m_row = position.record;
    m_current = position.index;
    return 1;
}

int CDbRunRangeIterator::First()
{
    if (m_first == 0 || m_firstRun.length == 0) {
        return 0;
    }
    m_run = m_firstRun;
    m_current = m_first;
    m_row = m_firstRun.row;
    return 1;
}

int CDbRunRangeIterator::Last()
{
    if (m_last == 0 || m_lastRun.length == 0) {
        return 0;
    }
    m_run = m_lastRun;
    m_current = m_last;
    m_row = m_lastRun.LastRow();
    return 1;
}

int CDbRunRangeIterator::Next()
{
    if (m_owner == nullptr || m_run.length == 0 || m_row == 0) {
        return 0;
    }
    if (m_row < m_run.LastRow()) {
        ++m_row;
        return 1;
    }
    if (m_current < m_last) {
        return GoToRecord(m_current + 1);
    }
    return 0;
}

int CDbRunRangeIterator::Prev()
{
    if (m_owner == nullptr || m_run.length == 0 || m_row == 0) {
        return 0;
    }
    if (m_row > m_run.row) {
        --m_row;
        return 1;
    }
    if (m_current > m_first && GoToRecord(m_current - 1) != 0) {
        m_row = m_run.LastRow();
        return 1;
    }
    return 0;
}

int CDbRunRangeIterator::GetPosition(CDbKeyPosition* position)
{
    *position = {m_row, m_current};
    return 1;
}
