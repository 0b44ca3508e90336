// The result iteration of the address searcher: which records of the active range belong to
// the result group, which of them are new results, and the steps over them.
#include "CAddressSearcher.h"

#include "CAddressSearcherRanges.h"
#include "CDbSearchCursor.h"
#include "EngResultCodes.h"

#include <cstring>

namespace {

constexpr int kInGroup = 1;
constexpr int kOutOfGroup = 0;
constexpr int kReadFailed = -1;
constexpr int kAccept = 0;
constexpr int kSkip = 1;
constexpr int kMaxMode = 6;

void CopyFilter(char* out, const char* text)
{
    const size_t n = text == nullptr ? 0 : ::strnlen(text, kDbNameChars);
    if (n != 0) {
        std::memcpy(out, text, n);
    }
    out[n] = '\0';
}

bool SamePlace(const CZipPlaceFields& a, const CZipPlaceFields& b, bool city, bool state, bool settlement)
{
    return (!city || a.city == b.city) && (!state || a.state == b.state) &&
           (!settlement || a.settlement == b.settlement);
}

}  // namespace

bool CAddressSearcher::HasFilter() const
{
    return (m_filterKind == kFilterCity && m_filterZip > 0) ||
           (m_filterKind == kFilterZipText && m_filterText[0] != '\0');
}

uint32_t CAddressSearcher::SetupIteration(int mode, int32_t first, uint32_t flags, int filterKind,
                                          const char* filterText, int32_t filterZip)
{
    if (!m_open) {
        return kEngInvalidArgument;
    }
    if (m_partsGiven && (flags & kIterateAll) != 0) {
        return kEngNotAllowed;
    }
    m_firstRecord = first;
    m_lastRecord = -1;
    m_mode = mode;
    CopyFilter(m_filterText, filterText);
    m_filterZip = filterZip;
    m_filterKind = filterKind;
    m_modeFlags = flags;
    m_active = nullptr;
    m_cityRunStart = m_cityRunEnd = -1;
    if (mode < 0 || mode > kMaxMode) {
        return kEngInvalidArgument;
    }
    Ranges& ranges = *m_ranges;
    if (mode == 1) {
        if (ranges.name.First() == -1 || ranges.name.Last() == -1) {
            return kEngNoMatch;
        }
        m_active = &ranges.name;
    }
    if (mode == 2 && filterKind == kFilterZipText && m_filterText[0] != '\0') {
        const auto count = static_cast<int32_t>(m_table->GetZipRecordCount());
        if (count < 1 || !ranges.zip.SetRange(1, count, kSearcherRangeZip, m_filterText)) {
            return kEngFailed;
        }
    }
    if (mode == 3 && filterKind == kFilterZipText && m_filterText[0] != '\0') {
        if (!ranges.fullName.SetRange(first, ranges.name.Last(), kSearcherRangeFullName, nullptr) ||
            !ranges.textWithin.SetRange(first, ranges.fullName.Last(), kSearcherRangeLinkedName, m_filterText)) {
            return kEngNoMatch;
        }
        m_active = &ranges.textWithin;
        m_firstRecord = ranges.textWithin.First();
        m_filterKind = kFilterNone;
    }
    if (m_active == nullptr) {
        if ((flags & kIterateSameName) == 0 || m_foundByFull || m_partsGiven) {
            m_active = &ranges.name;
        } else {
            ranges.sameName.SetRange(first, -1, kSearcherRangeSameName, nullptr);
            m_active = &ranges.sameName;
        }
    }
    if (m_filterKind == kFilterCity && filterZip > 0) {
        if (mode != 2) {
            return kEngNotAllowed;
        }
        SetCityRun();
    }
    return Start() ? kEngDone : kEngFailed;
}

void CAddressSearcher::SetCityRun()
{
    CCityRangeCursor& city = m_ranges->city;
    city.SetRange(m_active->First(), m_active->Last(), kSearcherRangeFullName, nullptr);
    m_cityRunStart = m_cityRunEnd = m_filterZip;
    CZipPlaceFields filter;
    if (!m_table->ReadZipPlaceFields(static_cast<uint32_t>(m_filterZip), filter)) {
        return;
    }
    CZipPlaceFields fields;
    const auto count = static_cast<int32_t>(m_table->GetZipRecordCount());
    while (m_cityRunEnd < count && m_table->ReadZipPlaceFields(static_cast<uint32_t>(m_cityRunEnd + 1), fields) &&
           fields.city == filter.city) {
        ++m_cityRunEnd;
    }
    while (m_cityRunStart > 1 && m_table->ReadZipPlaceFields(static_cast<uint32_t>(m_cityRunStart - 1), fields) &&
           fields.city == filter.city) {
        --m_cityRunStart;
    }
    const CLinkedValueKey run{static_cast<uint32_t>(m_cityRunStart), static_cast<uint32_t>(m_cityRunEnd)};
    CLinkedValueComparator comparator(*m_table);
    int code = kBoundNothing;
    int32_t first = -1;
    int32_t last = -1;
    if (city.First() == -1 || !LowerBound(run, city.First(), city.Last(), comparator, &code, &first) ||
        code == kBoundPastEnd || !UpperBound(run, first, city.Last(), comparator, &code, &last) || last < first) {
        city.Reset();
        return;
    }
    city.Narrow(first, last);
}

bool CAddressSearcher::Start()
{
    if (!m_open) {
        return false;
    }
    m_first.SetRecord(m_firstRecord, CStreetRecordCache::kRecord);
    m_first.Load(m_mode == 1   ? CStreetRecordCache::kParts
                 : m_mode == 2 ? CStreetRecordCache::kRecord
                               : CStreetRecordCache::kZipRef | CStreetRecordCache::kPlace);
    m_steps = 0;
    m_lastRecord = -1;
    m_current = m_first;
    m_previous = m_first;
    m_currentRecord = m_first.Has(CStreetRecordCache::kRecord) ? m_first.Record() : -1;
    m_pending = true;
    m_groupNameId = m_first.GetNameId();
    return !m_first.Failed();
}

int CAddressSearcher::InGroup()
{
    const bool all = (m_modeFlags & kIterateAll) != 0;
    if (all && (m_modeFlags & kIterateSameName) == 0) {
        return kInGroup;
    }
    if (m_currentRecord < 1 || m_currentRecord > EndRecord()) {
        return kOutOfGroup;
    }
    if (m_active != nullptr && m_active->First() != -1 && m_active->Last() != -1 &&
        !m_active->ContainsRecord(m_currentRecord)) {
        return kOutOfGroup;
    }
    if (all) {
        return kInGroup;
    }
    if (!m_current.SetRecord(m_currentRecord, CStreetRecordCache::kRecord)) {
        return kReadFailed;
    }
    bool in = true;
    switch (m_mode) {
    case 0:
    case 6:
        in = m_current.GetNameId() == m_first.GetNameId() &&
             SamePlace(m_current.GetPlaceFields(), m_first.GetPlaceFields(), true, true, true);
        break;
    case 4:
        in = m_current.GetNameId() == m_first.GetNameId() &&
             SamePlace(m_current.GetPlaceFields(), m_first.GetPlaceFields(), true, !m_cityStateOrder, false);
        break;
    case 5:
        in = m_current.GetNameId() == m_first.GetNameId() &&
             SamePlace(m_current.GetPlaceFields(), m_first.GetPlaceFields(), true, false, m_cityStateOrder);
        break;
    case 1:
        in = !m_foundByBase || m_currentRecord == m_firstRecord;
        break;
    case 3:
        in = m_current.GetNameId() == m_first.GetNameId();
        break;
    default:
        break;
    }
    if (m_current.Failed() || m_first.Failed()) {
        return kReadFailed;
    }
    return in ? kInGroup : kOutOfGroup;
}

bool CAddressSearcher::PartsMatch()
{
    const bool byParts = m_mode == 1 || m_mode == 2 || (m_modeFlags & kIterateAll) != 0;
    if (!byParts || !(m_foundByBase || m_partsGiven)) {
        return true;
    }
    return MatchNameParts(nullptr, nullptr);
}

int CAddressSearcher::Accept()
{
    if (!m_current.SetRecord(m_currentRecord, CStreetRecordCache::kRecord)) {
        return kReadFailed;
    }
    const uint32_t id = m_current.GetNameId();
    const bool same = id == m_groupNameId;
    if (!same) {
        m_groupNameId = id;
    }
    const bool all = (m_modeFlags & kIterateAll) != 0;
    if (all && (m_mode == 1 || m_mode == 2)) {
        if (same && !m_pending) {
            return kSkip;
        }
        if (!same) {
            m_pending = PartsMatch();
            if (!m_pending) {
                return kSkip;
            }
        }
    }
    int result = kSkip;
    switch (m_mode) {
    case 0:
        m_current.GetPlaceRef();
        result = kAccept;
        break;
    case 1:
        if (same || !PartsMatch()) {
            result = kSkip;
        } else if (!m_pending || all) {
            result = Collation().Compare(m_current.GetNameParts().base, m_previous.GetNameParts().base, true) != 0
                         ? kAccept
                         : kSkip;
        } else {
            result = kAccept;
        }
        break;
    case 2: {
        const bool filter = HasFilter();
        if (!same) {
            if (!PartsMatch()) {
                m_pending = false;
                m_groupNameId = id;
                return m_current.Failed() ? kReadFailed : kSkip;
            }
            if (!filter) {
                result = kAccept;
                break;
            }
            m_pending = true;
        }
        if (filter && m_pending) {
            const int32_t zip = m_current.GetPlaceRef();
            const bool inside = m_filterKind == kFilterCity ? m_cityRunStart <= zip && zip <= m_cityRunEnd
                                                            : m_ranges->zip.ContainsRecord(zip);
            if (inside) {
                m_pending = false;
                result = kAccept;
            }
        }
        break;
    }
    default:
        if (m_pending || !same) {
            result = kAccept;
        } else if (m_mode == 6) {
            result = m_current.GetPlaceRef() != m_previous.GetPlaceRef() ? kAccept : kSkip;
        } else {
            const CZipPlaceFields& place = m_current.GetPlaceFields();
            const CZipPlaceFields& previous = m_previous.GetPlaceFields();
            bool same_place = place.city == previous.city;
            if (m_mode == 4) {
                same_place = same_place && place.settlement == previous.settlement &&
                             (!m_cityStateOrder || place.state == previous.state);
            } else if (m_mode == 5) {
                same_place = same_place && place.state == previous.state &&
                             (m_cityStateOrder || place.settlement == previous.settlement);
            }
            result = same_place ? kSkip : kAccept;
        }
        break;
    }
    if (m_current.Failed() || m_previous.Failed()) {
        return kReadFailed;
    }
    return result;
}

uint32_t CAddressSearcher::Next()
{
    if (!m_open) {
        return kEngInvalidArgument;
    }
    const int32_t remembered = m_currentRecord;
    while (m_lastRecord == -1 || m_currentRecord < m_lastRecord) {
        if (m_steps > 0) {
            ++m_currentRecord;
        }
        ++m_steps;
        const int group = InGroup();
        if (group != kInGroup) {
            m_lastRecord = remembered;
            m_currentRecord = remembered;
            return group == kReadFailed ? kEngFailed : kEngEndOfSequence;
        }
        if (m_steps == 1) {
            if (m_mode == 1 && m_foundByBase && m_ranges->name.ContainsRecord(m_currentRecord)) {
                return kEngDone;
            }
            const bool byParts = m_mode == 1 || m_mode == 2 || (m_modeFlags & kIterateAll) != 0;
            if (byParts && (m_foundByBase || m_partsGiven)) {
                if (!m_current.SetRecord(m_currentRecord, CStreetRecordCache::kRecord) ||
                    !MatchNameParts(nullptr, nullptr)) {
                    continue;
                }
            }
            if (!HasFilter()) {
                return kEngDone;
            }
        }
        const int accepted = Accept();
        if (accepted == kAccept) {
            return kEngDone;
        }
        if (accepted == kReadFailed) {
            return kEngFailed;
        }
    }
    return kEngEndOfSequence;
}

void CAddressSearcher::TakeCurrentAsResult()
{
    m_current.SetRecord(m_currentRecord, CStreetRecordCache::kRecord | CStreetRecordCache::kZipRef);
    m_previous = m_current;
    m_groupNameId = m_current.GetNameId();
    m_pending = false;
}

uint32_t CAddressSearcher::StepResult(int kind, CStreetRecordValues* out)
{
    if (!m_open) {
        return kEngInvalidArgument;
    }
    switch (kind) {
    case kStepCurrent:
        if (m_currentRecord == -1) {
            return kEngFailed;
        }
        break;
    case kStepNext:
        if (const uint32_t code = Next(); code != kEngDone) {
            return code;
        }
        break;
    case kStepPrevious:
        return kEngInvalidArgument;
    case kStepFirst:
        m_currentRecord = m_firstRecord;
        break;
    case kStepLast:
        if (m_lastRecord == -1) {
            return kEngFailed;
        }
        m_currentRecord = m_lastRecord;
        break;
    default:
        return kEngFailed;
    }
    TakeCurrentAsResult();
    if (m_current.Failed() || !m_current.Has(CStreetRecordCache::kRecord)) {
        return kEngFailed;
    }
    if (out != nullptr) {
        *out = m_current.GetValues();
    }
    return kEngDone;
}

uint32_t CAddressSearcher::CountResults(uint32_t maximum)
{
    if (!m_open) {
        return 0;
    }
    uint32_t count = 0;
    while (count < maximum && Next() == kEngDone) {
        TakeCurrentAsResult();
        ++count;
    }
    Start();
    return count;
}

int32_t CAddressSearcher::CountRecordRange(int32_t record, bool fullName)
{
    if (!m_open || record < 1) {
        return 0;
    }
    CKeyRangeCursor& range = fullName ? m_ranges->fullName : m_ranges->sameName;
    if (range.First() != record) {
        range.SetRange(record, -1, fullName ? kSearcherRangeFullName : kSearcherRangeSameName, nullptr);
    }
    return range.First() == -1 ? 0 : range.Last() - range.First() + 1;
}
