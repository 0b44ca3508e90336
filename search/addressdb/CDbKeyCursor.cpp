#include "CDbKeyCursor.h"

#include "DbEngMemory.h"

#include <algorithm>

void* CDbKeyCursor::operator new(size_t size) noexcept
{
    return DbPoolAlloc(size);
}

void CDbKeyCursor::operator delete(void* block) noexcept
{
    DbPoolFreeIfSet(block);
}

CDbKeyCursor::~CDbKeyCursor()
{
    delete m_iterator;
}

void CDbKeyCursor::SetIterator(CDbRangeIterator* iterator)
{
    if (iterator != m_iterator) {
        delete m_iterator;
    }
    m_iterator = iterator;
    if (m_iterator != nullptr && HasRange()) {
        m_iterator->SetBounds(m_first, m_last);
        m_iterator->Reset();
    }
}

void CDbKeyCursor::SetRange(uint32_t first, uint32_t last)
{
    m_first = first;
    m_last = last;
    if (m_iterator == nullptr) {
        return;
    }
    if (first <= last) {
        m_iterator->SetBounds(first, last);
        m_iterator->Reset();
    } else {
        m_iterator->SetBounds(0, 0);
    }
}

int CDbKeyCursor::SetBackward(int backward)
{
    const int old = m_backward;
    m_backward = backward;
    return old;
}

CDbKeyPosition CDbKeyCursor::GetPosition() const
{
    CDbKeyPosition position;
    if (m_iterator != nullptr) {
        m_iterator->GetPosition(&position);
    }
    return position;
}

int CDbKeyCursor::GoTo(const CDbKeyPosition& position)
{
    return m_iterator != nullptr ? m_iterator->GoTo(position) : 0;
}

int CDbKeyCursor::Next()
{
    return m_iterator != nullptr ? m_iterator->Next() : 0;
}

int CDbKeyCursor::Prev()
{
    return m_iterator != nullptr ? m_iterator->Prev() : 0;
}

int CDbKeyCursor::First()
{
    return m_iterator != nullptr && m_first != 0 ? m_iterator->First() : 0;
}

int CDbKeyCursor::Last()
{
    return m_iterator != nullptr && m_last != 0 ? m_iterator->Last() : 0;
}

bool CDbKeyCursor::CompareAt(uint32_t record, const char* key, int* sign) const
{
    char text[kTextRoom + 1] = {};
    if (m_provider == nullptr || m_provider->GetText(record, text, kTextRoom, 0, m_mode) == 0) {
        return false;
    }
    text[kTextRoom] = '\0';   // whatever the provider wrote
    *sign = m_collation.Compare(text, key, m_primaryOnly != 0);
    return true;
}

bool CDbKeyCursor::LetterRange(uint8_t c, uint32_t* lo, uint32_t* hi) const
{
    if (!HasRange()) {
        return false;
    }
    const CDbLetterRange* table = m_letters != nullptr ? m_letters->GetLetterIndex(m_letterKey) : nullptr;
    if (table == nullptr) {
        *lo = m_first;
        *hi = m_last;
        return true;
    }
    const uint8_t bucket = m_collation.GetLetterIndex(c);
    if (bucket >= kDbLetterPositions) {
        return false;
    }
    const CDbLetterRange& pair = table[bucket];
    if (pair.first == 0 || pair.first < m_first || pair.last > m_last || pair.first > pair.last) {
        return false;
    }
    *lo = pair.first;
    *hi = pair.last;
    return true;
}

bool CDbKeyCursor::NextBucketStart(uint8_t c, uint32_t* result) const
{
    if (m_letters == nullptr) {
        *result = m_last + 1;
        return true;
    }
    if (m_first > m_last) {
        return false;
    }
    *result = m_last + 1;
    const CDbLetterRange* table = m_letters->GetLetterIndex(m_letterKey);
    const uint8_t bucket = m_collation.GetLetterIndex(c);
    if (table != nullptr && bucket < kDbLetterPositions - 1) {
        for (size_t b = bucket + 1u; b < kDbLetterPositions; ++b) {
            const CDbLetterRange& pair = table[b];
            // Any letter with rows, inside the range or not: rows of a later letter that
            // begin past the range put the key above every row.
            if (pair.first != 0 && pair.first <= pair.last) {
                *result = pair.first;
                break;
            }
        }
    }
    return true;
}

bool CDbKeyCursor::PrevBucketEnd(uint8_t c, uint32_t* result) const
{
    if (m_letters == nullptr) {
        *result = m_first - 1;
        return true;
    }
    if (m_last < m_first) {
        return false;
    }
    *result = m_first - 1;
    const CDbLetterRange* table = m_letters->GetLetterIndex(m_letterKey);
    const uint8_t bucket = m_collation.GetLetterIndex(c);
    if (table != nullptr && bucket > 0 && bucket < kDbLetterPositions) {
        for (size_t b = bucket; b-- > 0;) {
            const CDbLetterRange& pair = table[b];
            if (pair.last != 0 && pair.last >= pair.first) {
                *result = pair.last;
                break;
            }
        }
    }
    return true;
}

bool CDbKeyCursor::LowerBound(uint32_t lo, uint32_t hi, const char* key, Bound* bound) const
{
    int sign = 0;
    if (!CompareAt(lo, key, &sign)) {
        return false;
    }
    if (sign >= 0) {
        *bound = {lo, sign == 0};
        return true;
    }
    if (!CompareAt(hi, key, &sign)) {
        return false;
    }
    if (sign < 0) {
        *bound = {hi + 1, false};
        return true;
    }
    uint32_t n = hi - lo + 1;
    while (n > 0) {
        const uint32_t half = n / 2;
        const uint32_t mid = lo + half;
        if (!CompareAt(mid, key, &sign)) {
            return false;
        }
        if (sign < 0) {
            lo = mid + 1;
            n = n - half - 1;
        } else {
            n = half;
        }
    }
    if (!CompareAt(lo, key, &sign) || sign < 0) {
        return false;
    }
    *bound = {lo, sign == 0};
    return true;
}

bool CDbKeyCursor::UpperBound(uint32_t lo, uint32_t hi, const char* key, Bound* bound) const
{
    int sign = 0;
    if (!CompareAt(hi, key, &sign)) {
        return false;
    }
    if (sign <= 0) {
        *bound = {hi, sign == 0};
        return true;
    }
    if (!CompareAt(lo, key, &sign)) {
        return false;
    }
    if (sign > 0) {
        *bound = {lo - 1, false};
        return true;
    }
    uint32_t n = hi - lo + 1;
    while (n > 0) {
        const uint32_t half = n / 2;
        const uint32_t mid = hi - half;
        if (!CompareAt(mid, key, &sign)) {
            return false;
        }
        if (sign > 0) {
            hi = mid - 1;
            n = n - half - 1;
        } else {
            n = half;
        }
    }
    if (!CompareAt(hi, key, &sign) || sign > 0) {
        return false;
    }
    *bound = {hi, sign == 0};
    return true;
}

int CDbKeyCursor::Find(const char* key, int* status)
{
    int unused = 0;
    int& result = status != nullptr ? *status : unused;
    result = 0;
    if (!HasRange() || key == nullptr) {
        return 0;
    }
    const auto c = static_cast<uint8_t>(key[0]);
    uint32_t lo = 0;
    uint32_t hi = 0;
    uint32_t position = 0;
    int found = 0;
    if (LetterRange(c, &lo, &hi)) {
        Bound bound{};
        if (m_backward == 0 ? !LowerBound(lo, hi, key, &bound) : !UpperBound(lo, hi, key, &bound)) {
            return 0;
        }
        position = bound.position;
        if (bound.exact) {
            found = kDbFindExact;
        } else if (m_backward == 0) {
            found = position > m_last ? kDbFindPastEnd : kDbFindAfter;
        } else {
            found = position < m_first ? kDbFindPastStart : kDbFindBefore;
        }
    } else if (m_backward == 0) {
        if (!NextBucketStart(c, &position)) {
            return 0;
        }
        found = position > m_last ? kDbFindPastEnd : kDbFindAfter;
    } else {
        if (!PrevBucketEnd(c, &position)) {
            return 0;
        }
        found = position < m_first ? kDbFindPastStart : kDbFindBefore;
    }
    if (found == kDbFindPastEnd) {
        position = m_last;
    } else if (found == kDbFindPastStart) {
        position = m_first;
    }
    result = found;
    if (m_iterator == nullptr) {
        return 1;
    }
    int moved = m_iterator->GoToRecord(position);
    if (moved != 0 && ((m_backward == 0 && found == kDbFindPastEnd) || (m_backward != 0 && found != kDbFindPastStart))) {
        moved = m_iterator->MoveToGroupEnd();
    }
    return moved;
}

int CDbKeyCursor::FindExact(const char* key, uint32_t lowest)
{
    if (!HasRange() || m_last < lowest || key == nullptr) {
        return 0;
    }
    uint32_t lo = 0;
    uint32_t hi = 0;
    if (!LetterRange(static_cast<uint8_t>(key[0]), &lo, &hi) || hi < lowest) {
        return 0;
    }
    Bound bound{};
    if (!LowerBound(std::max(lo, lowest), hi, key, &bound) || !bound.exact) {
        return 0;
    }
    return m_iterator != nullptr ? m_iterator->GoToRecord(bound.position) : 1;
}

void DbReadLetterRanges(const uint32_t words[kDbLetterPositions], uint32_t lowest, uint32_t highest,
                        CDbLetterRange out[kDbLetterPositions])
{
    bool valid = lowest <= highest;
    uint32_t previous = 0;
    for (size_t k = 0; k < kDbLetterPositions && valid; ++k) {
        if (words[k] != 0) {
            valid = words[k] >= lowest && words[k] <= highest && words[k] > previous;
            previous = words[k];
        }
    }
    for (size_t k = 0; k < kDbLetterPositions; ++k) {
        out[k] = valid ? CDbLetterRange{0, 0} : CDbLetterRange{lowest, highest};
    }
    if (!valid) {
        return;
    }
    uint32_t next = highest + 1;
    for (size_t k = kDbLetterPositions; k-- > 0;) {
        if (words[k] != 0) {
            out[k] = {words[k], next - 1};
            next = words[k];
        }
    }
}
