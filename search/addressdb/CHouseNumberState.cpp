#include "CHouseNumberState.h"

#include "CAddressSearcher.h"
#include "EngResultCodes.h"

#include <cstring>
#include <new>

bool CHouseNumberState::Target(int32_t street)
{
    return SetStreet(street, 0);
}

bool CHouseNumberState::SetStreet(int32_t street, uint32_t flags)
{
    if (m_listMode || street != m_street || flags != m_flags) {
        m_listMode = false;
        m_runs.clear();
        m_street = street;
        m_flags = flags;
        Rebuild();
        return !m_finished || Restart();
    }
    return Restart();
}

bool CHouseNumberState::SetRecordList(const std::vector<CRecordRun>& runs)
{
    if (m_listMode && runs == m_runs) {
        return Restart();
    }
    try {
        m_runs = runs;
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_listMode = true;
    Rebuild();
    return Restart();
}

bool CHouseNumberState::Restart()
{
    m_finished = true;
    if (m_listMode) {
        m_position = 0;
        if (m_runs.empty()) {
            return false;
        }
    } else if (m_searcher.SetupIteration(0, m_street, m_flags, CAddressSearcher::kFilterNone, nullptr, -1) !=
               kEngDone) {
        return false;
    }
    m_finished = false;
    return true;
}

int32_t CHouseNumberState::CurrentRecord() const
{
    if (!m_listMode) {
        return m_searcher.CurrentRecord();
    }
    size_t before = 0;
    for (const CRecordRun& run : m_runs) {
        const auto count = static_cast<size_t>(run.count > 0 ? run.count : 0);
        if (m_position < before + count) {
            return run.first + static_cast<int32_t>(m_position - before);
        }
        before += count;
    }
    return -1;
}

bool CHouseNumberState::NextRecord(CStreetRecordValues* out)
{
    if (m_finished) {
        return false;
    }
    if (m_listMode) {
        const int32_t record = CurrentRecord();
        CStreetRecordValues values;
        if (record != -1 && m_searcher.ReadStreetRecord(record, nullptr, &values) == kEngDone) {
            if (out != nullptr) {
                *out = values;
            }
            ++m_position;
            return true;
        }
    } else if (m_searcher.Next() == kEngDone) {
        m_searcher.TakeCurrentAsResult();
        CStreetRecordValues values;
        m_searcher.ReadStreetRecord(m_searcher.CurrentRecord(), nullptr, &values);
        if (out != nullptr) {
            *out = values;
        }
        return true;
    }
    m_finished = true;
    return false;
}

int32_t CHouseNumberState::CountRecords(uint32_t maximum)
{
    if (!m_listMode) {
        return Restart() ? static_cast<int32_t>(m_searcher.CountResults(maximum)) : 0;
    }
    int32_t sum = 0;
    for (const CRecordRun& run : m_runs) {
        sum += run.count > 0 ? run.count : 0;
    }
    Restart();
    return sum;
}

void CHouseNumberState::Rebuild()
{
    ++m_rebuilds;
    m_ranges.Clear();
    if (!Restart()) {
        return;
    }
    CStreetRecordValues values;
    while (NextRecord(&values)) {
        CSegmentAddress address;
        // A record that cannot be read is left out; the others still count.
        if (m_searcher.GetSegmentAddress(values.record, &address) == kEngDone) {
            m_ranges.AddRecord(values.record, address);
        }
    }
}

bool CHouseNumberState::MatchQuery(const CHouseNumber& number)
{
    return m_ranges.MatchQuery(number, [this](int32_t record, const CHouseNumber& n) {
        int quality = 0;
        return m_searcher.LocateHouseNumber(record, n.text, nullptr, &quality, nullptr, false);
    });
}

bool CHouseNumberState::LocateCandidate(int32_t item, const CHouseNumber& number, CHouseLocation* out)
{
    const std::vector<CHouseRangeSide>& sides = m_ranges.Sides();
    if (item < 0 || static_cast<size_t>(item) >= sides.size()) {
        return false;
    }
    CStreetRecordValues values;
    CHouseLocation location;
    if (m_searcher.ReadStreetRecord(sides[static_cast<size_t>(item)].record, nullptr, &values) != kEngDone ||
        !m_searcher.LocateHouseNumber(values.record, number.text, &location.position, &location.quality, nullptr,
                                      false)) {
        return false;
    }
    location.record = values.record;
    location.zipRef = m_searcher.GetRecordZipRef(values.record);
    if (out != nullptr) {
        *out = location;
    }
    return true;
}

uint32_t CHouseNumberState::GetRangeText(char* smallest, char* largest)
{
    if (!Restart()) {
        return kEngNoMatch;
    }
    CHouseNumberBounds bounds(m_searcher.Collation());
    CStreetRecordValues values;
    while (NextRecord(&values)) {
        CSegmentAddress address;
        if (m_searcher.GetSegmentAddress(values.record, &address) != kEngDone) {
            return kEngNoMatch;
        }
        bounds.Add(address);
    }
    bounds.Get(smallest, largest);
    return kEngDone;
}

int CHouseNumberState::LocateOnAnyRange(const char* text)
{
    if (!Restart()) {
        return 0;
    }
    CStreetRecordValues values;
    while (NextRecord(&values)) {
        int quality = 0;
        if (m_searcher.LocateHouseNumber(values.record, text, nullptr, &quality, nullptr, false) && quality != 0) {
            return quality;
        }
    }
    return 0;
}
