#include "CAddressNameIterator.h"

#include "CAddressSearcher.h"
#include "CDbSearchCursor.h"
#include "CKeyRangeSearch.h"
#include "EngResultCodes.h"

#include <cstring>
#include <new>

namespace {

bool SameGroup(uint32_t a0, uint32_t a1, uint32_t b0, uint32_t b1)
{
    return a1 == b1 && ((a0 ^ b0) & 0x80000000u) == 0;
}

}  // namespace

CAddressNameIterator::CAddressNameIterator(CAddressSearcher& searcher) : m_searcher(searcher), m_state(searcher)
{
    m_runs.reserve(10);
}

CDbPlaceTableCursor* CAddressNameIterator::Places() const
{
    CDbSearchCursor* table = m_searcher.Table();
    return table != nullptr ? table->PlaceCursor() : nullptr;
}

bool CAddressNameIterator::IsValid() const
{
    CDbPlaceTableCursor* places = Places();
    return places != nullptr && places->HasNames();
}

uint32_t CAddressNameIterator::SelectRange(uint32_t flags, const char* text)
{
    CDbPlaceTableCursor* places = Places();
    if (places != nullptr) {
        if ((flags & kZipOrder) == kZipOrder) {
            places->UseZipCursor();
        } else {
            places->UseNameCursor();
        }
    }
    m_searcher.ClearPartsMode();
    if (places == nullptr || !places->IsValid()) {
        return kEngFailed;
    }
    const uint32_t row = (flags & kRowMask) == kRowMask ? 0xFFFFFFFFu : flags & kRowMask;
    uint32_t first = 0;
    uint32_t count = 0;
    if (!places->ReadPlaceValues(&first, &count, row, 1)) {
        return kEngFailed;
    }
    m_first = first;
    m_last = first == kNoEntry || count == 0 ? kNoEntry : first + count - 1;
    const size_t n = text == nullptr ? 0 : ::strnlen(text, kDbNameChars);
    if (n != 0) {
        std::memcpy(m_text, text, n);
    }
    m_text[n] = '\0';
    if (n != 0 && m_first != kNoEntry && m_last != kNoEntry) {
        CKeyTextComparator comparator(*places, m_searcher.Table()->GetKeyCollation(-1));
        int code = kBoundNothing;
        int32_t lower = -1;
        int32_t upper = -1;
        const auto from = static_cast<int32_t>(m_first);
        const auto to = static_cast<int32_t>(m_last);
        if (LowerBound(m_text, from, to, comparator, &code, &lower) && code != kBoundPastEnd) {
            m_first = static_cast<uint32_t>(lower);
        }
        m_last = UpperBound(m_text, from, to, comparator, &code, &upper) ? static_cast<uint32_t>(upper) : kNoEntry;
        if (m_last == kNoEntry || m_last < m_first) {
            m_first = m_last = kNoEntry;
            m_text[0] = '\0';
            return kEngFailed;
        }
    }
    if (m_first == kNoEntry || m_last == kNoEntry) {
        return 2;
    }
    m_current = m_first;
    m_moves = 0;
    m_havePrevious = false;
    return kEngDone;
}

uint32_t CAddressNameIterator::Start(uint32_t rangeFlags, const CStreetNameParts& parts, uint32_t searcherFlags,
                                     uint32_t scanLimit)
{
    const uint32_t selected = SelectRange(rangeFlags, parts.base);
    if (selected != kEngDone) {
        return selected;
    }
    m_searcher.SetPartsMode(parts, searcherFlags);
    if (Advance(1, nullptr, scanLimit) == -1) {
        return 2;
    }
    m_moves = 0;
    return kEngDone;
}

int32_t CAddressNameIterator::Advance(int direction, uint32_t* count, uint32_t scanLimit)
{
    CDbPlaceTableCursor* places = Places();
    if (places == nullptr || m_first == kNoEntry) {
        return -1;
    }
    const bool stopAtMiss = (m_searcher.SearchFlags() & kStopAtMiss) != 0;
    const bool valid = stopAtMiss && IsValid();
    uint32_t misses = 0;
    for (;;) {
        if (m_moves > 0 && direction != 0) {
            ++m_current;
        }
        if (m_current == kNoEntry || m_current > m_last) {
            return -1;
        }
        ++m_moves;
        uint32_t firstRow = 0;
        uint32_t runLength = 0;
        if (!places->DecodeIndexEntry(m_current, &firstRow, &runLength)) {
            return -1;
        }
        m_searcher.SetCurrentRecord(static_cast<int32_t>(firstRow));
        bool take = !m_searcher.InPartsMode();
        if (!take) {
            uint32_t w0 = 0;
            uint32_t w1 = 0;
            if (!places->ReadIndexRecord(m_current, &w0, &w1)) {
                take = true;
            } else {
                // The entry that Start found is delivered again by the first Next.
                const bool repeat = m_havePrevious && m_previousEntry != m_current &&
                                    SameGroup(w0, w1, m_previousWord0, m_previousWord1);
                m_havePrevious = true;
                m_previousEntry = m_current;
                m_previousWord0 = w0;
                m_previousWord1 = w1;
                if (repeat) {
                    continue;
                }
                char text[kDbNameBuffer] = {};
                if (!places->GetIndexName(m_current, text, sizeof text)) {
                    return -1;
                }
                if (valid && std::strchr(text, kDbLeadSeparator) != nullptr) {
                    continue;
                }
                int seen = 0;
                take = m_searcher.MatchNameParts(text, &seen);
                if (!take && stopAtMiss && seen == 0) {
                    return -1;
                }
            }
        }
        if (take) {
            if (count != nullptr) {
                *count = runLength;
            }
            return static_cast<int32_t>(firstRow);
        }
        ++misses;
        if (scanLimit > 0 && misses >= scanLimit) {
            return -1;
        }
    }
}

uint32_t CAddressNameIterator::Next(int direction, int32_t* record, uint32_t* count)
{
    const int32_t first = Advance(direction, count, 0);
    if (first == -1) {
        return kEngEndOfSequence;
    }
    if (record != nullptr) {
        *record = first;
    }
    return kEngDone;
}

uint32_t CAddressNameIterator::NextGroup(int direction, CNameEntryGroup* group, char* text, uint32_t scanLimit)
{
    CDbPlaceTableCursor* places = Places();
    if (Advance(direction, nullptr, scanLimit) == -1 || places == nullptr) {
        return kEngEndOfSequence;
    }
    CNameEntryGroup found{m_current, 1};
    if (text != nullptr) {
        text[0] = '\0';
        if (!places->GetIndexName(m_current, text, kDbNameBuffer)) {
            return kEngFailed;
        }
    }
    uint32_t w0 = 0;
    uint32_t w1 = 0;
    if (places->ReadIndexRecord(m_current, &w0, &w1)) {
        uint32_t n0 = 0;
        uint32_t n1 = 0;
        uint32_t row = 0;
        uint32_t length = 0;
        while (m_current < m_last && places->DecodeIndexEntry(m_current + 1, &row, &length) &&
               places->ReadIndexRecord(m_current + 1, &n0, &n1) && SameGroup(w0, w1, n0, n1)) {
            ++m_current;
            ++found.count;
            m_havePrevious = true;
            m_previousEntry = m_current;
            m_previousWord0 = n0;
            m_previousWord1 = n1;
        }
    }
    if (group != nullptr) {
        *group = found;
    }
    return kEngDone;
}

uint32_t CAddressNameIterator::GetCount() const
{
    return m_first == kNoEntry || m_last == kNoEntry ? 0 : m_last - m_first + 1;
}

uint32_t CAddressNameIterator::ReadEntryText(uint32_t entry, char* text)
{
    CDbPlaceTableCursor* places = Places();
    if (text == nullptr) {
        return kEngFailed;
    }
    text[0] = '\0';
    return places != nullptr && places->GetIndexName(entry, text, kDbNameBuffer) ? kEngDone : kEngFailed;
}

uint32_t CAddressNameIterator::ReadEntryItemName(uint32_t entry, char* text)
{
    if (text != nullptr) {
        text[0] = '\0';
    }
    if (!m_searcher.HasCodeTable()) {
        return kEngInvalidArgument;
    }
    CDbPlaceTableCursor* places = Places();
    uint32_t w0 = 0;
    uint32_t w1 = 0;
    if (places == nullptr || !places->ReadIndexRecord(entry, &w0, &w1)) {
        return kEngFailed;
    }
    return m_searcher.GetCodeText(w1, text);
}

int CAddressNameIterator::GetEntryRuns(const CNameEntryGroup& group, CRecordRun* runs, uint32_t maximum, uint32_t* count)
{
    CDbPlaceTableCursor* places = Places();
    uint32_t delivered = 0;
    if (count != nullptr) {
        *count = 0;
    }
    for (uint32_t i = 0; i < group.count && i < maximum; ++i) {
        uint32_t row = 0;
        uint32_t length = 0;
        if (places == nullptr || !places->DecodeIndexEntry(group.first + i, &row, &length)) {
            return -1;
        }
        if (runs != nullptr) {
            runs[i] = CRecordRun{static_cast<int32_t>(row), static_cast<int32_t>(length)};
        }
        delivered = i + 1;
    }
    if (count != nullptr) {
        *count = delivered;
    }
    return group.count > maximum ? 1 : 0;
}

uint32_t CAddressNameIterator::SumEntryCounts(const CNameEntryGroup& group)
{
    CDbPlaceTableCursor* places = Places();
    uint32_t sum = 0;
    for (uint32_t i = 0; i < group.count; ++i) {
        uint32_t row = 0;
        uint32_t length = 0;
        if (places == nullptr || !places->DecodeIndexEntry(group.first + i, &row, &length)) {
            return 0;
        }
        sum += length;
    }
    return sum;
}

bool CAddressNameIterator::FillRuns(const CNameEntryGroup& group)
{
    if (group.first == m_cacheKey.first && group.count == m_cacheKey.count) {
        return true;
    }
    CDbPlaceTableCursor* places = Places();
    m_runs.clear();
    ++m_runReads;
    for (uint32_t i = 0; i < group.count; ++i) {
        uint32_t row = 0;
        uint32_t length = 0;
        if (places == nullptr || !places->DecodeIndexEntry(group.first + i, &row, &length)) {
            return false;
        }
        try {
            m_runs.push_back(CRecordRun{static_cast<int32_t>(row), static_cast<int32_t>(length)});
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    m_cacheKey = group;
    return true;
}

uint32_t CAddressNameIterator::GetNumberBounds(const CNameEntryGroup& group, char* smallest, char* largest)
{
    if (!FillRuns(group)) {
        return kEngFailed;
    }
    m_state.SetRecordList(m_runs);
    return m_state.GetRangeText(smallest, largest);
}

int CAddressNameIterator::HasNumber(const CNameEntryGroup& group, const char* number)
{
    if (!FillRuns(group)) {
        return 0;
    }
    m_state.SetRecordList(m_runs);
    return m_state.LocateOnAnyRange(number);
}

uint32_t CAddressNameIterator::FindHouseNumber(const CNameEntryGroup& group, const char* number, CHousePosition* position,
                                               int32_t* record, CHouseLookupResult* result)
{
    if (!FillRuns(group)) {
        return kEngFailed;
    }
    m_state.SetRecordList(m_runs);
    return m_searcher.FindHouseNumber(m_state, number, position, record, result);
}

uint32_t CAddressNameIterator::ListHouseNumbers(const CNameEntryGroup& group, const char* number, uint32_t room,
                                                CHouseLocation* out, uint32_t* count)
{
    if (!FillRuns(group)) {
        return kEngFailed;
    }
    m_state.SetRecordList(m_runs);
    return m_searcher.ListHouseNumbers(m_state, number, room, out, count);
}

uint32_t CAddressNameIterator::ListNumberRanges(const CNameEntryGroup& group, uint32_t room, CHouseLocation* out,
                                                uint32_t* count)
{
    if (!FillRuns(group)) {
        return kEngFailed;
    }
    m_state.SetRecordList(m_runs);
    return m_searcher.ListNumberRanges(m_state, room, out, count);
}
