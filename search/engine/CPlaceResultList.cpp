#include "CPlaceResultList.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

unsigned Utf8Length(uint8_t lead)
{
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

bool ValidRecordNumber(int32_t n)
{
    return n != 0 && n != -1;
}

template <typename T>
int Order(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

unsigned PlaceCopyCut(char* out, unsigned room, const char* text, bool utf8)
{
    unsigned n = 0;
    if (text != nullptr) {
        // Every byte below a lead byte is a step of one: such runs (all of a text without
        // UTF-8) are taken in one measure.
        const auto single = static_cast<unsigned>(strnlen(text, room));
        if (!utf8) {
            n = single;
        } else {
            while (n < single && static_cast<uint8_t>(text[n]) < 0xC0)
                ++n;
        }
        while (utf8 && n < room && text[n] != '\0') {
            const unsigned step = Utf8Length(static_cast<uint8_t>(text[n]));
            // A sequence cut short by the terminator ends the text.
            unsigned k = 1;
            while (k < step && text[n + k] != '\0')
                ++k;
            if (k < step || n + step > room)
                break;
            n += step;
        }
        std::memcpy(out, text, n);
    }
    out[n] = '\0';
    return n;
}

void CPlaceRecord::Reset()
{
    *this = CPlaceRecord{};
}

void CPlaceRecord::SetIdentifier(int32_t identifier)
{
    const uint32_t id = static_cast<uint32_t>(identifier);
    if ((id >> 24) == 0xF8) {
        recordNumber = static_cast<int32_t>(id & 0xFFFFFF);
        placeId = 0;
    } else {
        placeId = identifier;
        recordNumber = 0;
    }
}

void CPlaceRecord::SetName(const char* text, bool utf8)
{
    PlaceCopyCut(name, kNameBytes, text, utf8);
}

void CPlaceRecord::SetTexts(const char* text, bool utf8)
{
    PlaceCopyCut(texts, kTextBytes, text, utf8);
}

bool CPlaceRecord::AppendText(const char* text, bool utf8)
{
    const unsigned used = static_cast<unsigned>(std::strlen(texts));
    if (used >= kTextBytes)
        return false;
    PlaceCopyCut(texts + used, kTextBytes - used, text, utf8);
    return true;
}

bool IsDuplicatePlace(const CPlaceRecord& candidate, const CPlaceRecord& entry, bool byUniqueNumber)
{
    if (byUniqueNumber)
        return candidate.uniqueNumber != 0 && candidate.uniqueNumber == entry.uniqueNumber;
    return candidate.minX == entry.minX && candidate.minY == entry.minY && candidate.name[0] != '\0' &&
           std::strcmp(candidate.name, entry.name) == 0 && candidate.texts[0] != '\0' &&
           std::strcmp(candidate.texts, entry.texts) == 0;
}

bool SamePlace(CPlaceRecord& a, CPlaceRecord& b, IPlaceIdentity& identity)
{
    CPlaceRecord* first = &a;
    CPlaceRecord* second = &b;
    if (!ValidRecordNumber(first->recordNumber) && ValidRecordNumber(second->recordNumber))
        std::swap(first, second);
    if (ValidRecordNumber(first->recordNumber) && ValidRecordNumber(second->recordNumber))
        return first->recordNumber == second->recordNumber;
    if (ValidRecordNumber(first->recordNumber) && (first->placeId == 0 || first->placeId == -1))
        first->placeId = identity.PlaceIdOfRecord(first->recordNumber);
    if (first->placeId != second->placeId)
        return false;
    if (!ValidRecordNumber(first->recordNumber))
        first->recordNumber = identity.RecordOfPlace(first->placeId, first->position);
    second->recordNumber = identity.RecordOfPlace(second->placeId, second->position);
    return first->recordNumber == second->recordNumber;
}

int ComparePlaceEntries(const CPlaceResultEntry& a, const CPlaceResultEntry& b)
{
    // Keys compare unsigned, as the insertion tests them: a signed difference would put keys
    // above 2^31 before the small ones.
    if (int c = Order(a.key, b.key))
        return c;
    if (int c = Order(a.record.lineFlag, b.record.lineFlag))
        return c;
    const uint32_t a0 = static_cast<uint32_t>(a.record.position[0]);
    const uint32_t b0 = static_cast<uint32_t>(b.record.position[0]);
    const uint32_t a2 = static_cast<uint32_t>(a.record.position[2]);
    const uint32_t b2 = static_cast<uint32_t>(b.record.position[2]);
    if (int c = Order(a2 & 0xFFFF, b2 & 0xFFFF))
        return c;
    if (int c = Order(a.record.position[1], b.record.position[1]))
        return c;
    if (int c = Order(a0 >> 16, b0 >> 16))
        return c;
    return Order(a0 & 0xFFFF, b0 & 0xFFFF);
}

void CPlaceResultList::Reset(int capacity)
{
    if (capacity <= 0)
        capacity = 1;
    if (capacity > kMaxCapacity)
        capacity = 0;   // cannot be held: refuse everything
    if (capacity != m_capacity || m_entries.size() != static_cast<size_t>(capacity)) {
        m_entries.clear();
        m_entries.shrink_to_fit();
        m_order.clear();
        m_order.shrink_to_fit();
        m_capacity = 0;
        try {
            m_entries.resize(static_cast<size_t>(capacity));
            m_order.resize(static_cast<size_t>(capacity));
            m_capacity = capacity;
        } catch (const std::bad_alloc&) {
            // Left at capacity 0: the list refuses every insertion.
            m_entries.clear();
            m_entries.shrink_to_fit();
            m_order.clear();
            m_order.shrink_to_fit();
        }
    }
    for (size_t i = 0; i < m_order.size(); ++i)
        m_order[i] = static_cast<uint32_t>(i);
    m_count = 0;
    m_worstKey = 0;
}

void CPlaceResultList::Clear()
{
    m_count = 0;
    m_worstKey = 0;
}

void CPlaceResultList::ShiftUp(int from, int last)
{
    // Entries from..last-1 move one place on; entry last is overwritten (its storage becomes
    // rank from's).
    const uint32_t freed = m_order[static_cast<size_t>(last)];
    for (int i = last; i > from; --i)
        m_order[static_cast<size_t>(i)] = m_order[static_cast<size_t>(i - 1)];
    m_order[static_cast<size_t>(from)] = freed;
}

int CPlaceResultList::Insert(uint32_t key, const CPlaceRecord& candidate, bool byUniqueNumber)
{
    if (m_capacity <= 0)
        return -1;
    return m_sorted ? InsertSorted(key, candidate, byUniqueNumber) : InsertUnsorted(key, candidate, byUniqueNumber);
}

int CPlaceResultList::InsertSorted(uint32_t key, const CPlaceRecord& candidate, bool byUniqueNumber)
{
    if (key > m_worstKey) {
        if (IsFull())
            return -1;
        CPlaceResultEntry& e = At(m_count);
        e.key = key;
        m_worstKey = key;
        return m_count++;
    }
    if (key == m_worstKey && IsFull())
        return -1;
    int pos = 0;
    for (int i = m_count - 1; i >= 0; --i) {
        const CPlaceResultEntry& e = At(i);
        if (IsDuplicatePlace(candidate, e.record, byUniqueNumber))
            return -1;
        if (e.key <= key) {
            pos = i + 1;
            break;
        }
    }
    const int last = std::min(m_count, m_capacity - 1);
    ShiftUp(pos, last);
    At(pos).key = key;
    m_count = last + 1;
    m_worstKey = At(m_count - 1).key;
    return pos;
}

int CPlaceResultList::InsertUnsorted(uint32_t key, const CPlaceRecord& candidate, bool byUniqueNumber)
{
    if (IsFull() && key >= m_worstKey)
        return -1;
    int firstWorst = -1;
    uint32_t largestOther = 0;
    for (int i = 0; i < m_count; ++i) {
        const CPlaceResultEntry& e = At(i);
        if (IsDuplicatePlace(candidate, e.record, byUniqueNumber))
            return -1;
        if (firstWorst < 0 && e.key == m_worstKey)
            firstWorst = i;
        else
            largestOther = std::max(largestOther, e.key);
    }
    if (!IsFull()) {
        At(m_count).key = key;
        m_worstKey = std::max(m_worstKey, key);
        return m_count++;
    }
    if (firstWorst < 0)
        return -1;
    At(firstWorst).key = key;
    m_worstKey = std::max(largestOther, key);
    return firstWorst;
}

bool CPlaceResultList::ReplaceIfNearer(uint32_t key, const CPlaceRecord& candidate, IPlaceIdentity& identity)
{
    if (IsFull() && key >= m_worstKey)
        return true;
    CPlaceRecord probe = candidate;
    bool found = false;
    uint32_t worst = 0;
    for (int i = 0; i < m_count; ++i) {
        CPlaceResultEntry& e = At(i);
        if (SamePlace(probe, e.record, identity)) {
            found = true;
            if (key < e.key) {
                e.key = key;
                e.record = candidate;
            }
        }
        worst = std::max(worst, e.key);
    }
    m_worstKey = worst;
    return found;
}

int CPlaceResultList::Offer(uint32_t key, const CPlaceRecord& candidate, bool byUniqueNumber,
                            IPlaceIdentity* identity)
{
    if (identity != nullptr && ReplaceIfNearer(key, candidate, *identity))
        return -1;
    const int index = Insert(key, candidate, byUniqueNumber);
    if (index >= 0) {
        CPlaceRecord& r = At(index).record;
        r = candidate;
        // The fields are terminated within their room whatever the candidate held.
        r.name[CPlaceRecord::kNameBytes] = '\0';
        r.texts[CPlaceRecord::kTextBytes] = '\0';
    }
    return index;
}

void CPlaceResultList::Merge(const CPlaceResultList& other, int16_t mapIndex)
{
    if (m_capacity <= 0)
        return;
    if (m_count == 0) {
        const int n = std::min(other.m_count, m_capacity);
        for (int i = 0; i < n; ++i) {
            At(i) = other.At(i);
            At(i).mapIndex = mapIndex;
        }
        m_count = n;
    } else {
        int j = 0;
        for (int i = 0; i < other.m_count; ++i) {
            CPlaceResultEntry e = other.At(i);
            e.mapIndex = mapIndex;
            while (j < m_count && ComparePlaceEntries(At(j), e) <= 0)
                ++j;
            if (j >= m_capacity)
                break;   // everything further sorts after a full list
            ShiftUp(j, std::min(m_count, m_capacity - 1));
            At(j) = e;
            ++j;
            if (m_count < m_capacity)
                ++m_count;
        }
    }
    m_worstKey = m_count > 0 ? At(m_count - 1).key : 0;
}

void CPlaceResultList::Sort()
{
    std::stable_sort(m_order.begin(), m_order.begin() + m_count, [this](uint32_t a, uint32_t b) {
        return ComparePlaceEntries(m_entries[a], m_entries[b]) < 0;
    });
    if (m_count > 0)
        m_worstKey = At(m_count - 1).key;
}

int CPlaceResultCursor::Step(int how, int visibleCount, int* entry)
{
    switch (how) {
    case kPlaceStepCurrent:
        if (m_index < 0)
            return kPlaceIndexOutOfRange;
        break;
    case kPlaceStepNext:
        if (m_delivered > 0 && m_index < visibleCount)
            ++m_index;
        if (m_index >= visibleCount)
            return kPlaceNoFurtherEntry;
        break;
    case kPlaceStepPrevious:
        if (m_index < 1) {
            m_index = 0;
            return kPlaceNoFurtherEntry;
        }
        if (m_index > visibleCount)
            m_index = visibleCount;
        --m_index;
        break;
    case kPlaceStepFirst:
        m_index = 0;
        break;
    case kPlaceStepLast:
        m_index = visibleCount - 1;
        if (m_index < 0) {
            m_index = 0;
            return kPlaceIndexOutOfRange;
        }
        break;
    default:
        return kPlaceBadState;
    }
    if (m_index >= visibleCount)
        return kPlaceIndexOutOfRange;
    ++m_delivered;
    if (entry != nullptr)
        *entry = m_index;
    return kPlaceOk;
}

int CPlaceResultCursor::StepTo(int index, int visibleCount)
{
    m_index = index;
    if (index < 0 || index >= visibleCount)
        return kPlaceIndexOutOfRange;
    ++m_delivered;
    return kPlaceOk;
}
