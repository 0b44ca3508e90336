#include "CZipPlaceIterator.h"

#include "EngResultCodes.h"
#include "ZipCityTbl.h"

namespace {

int32_t NameIdOrNone(uint32_t id) { return id == 0 ? -1 : static_cast<int32_t>(id); }

bool SamePlace(const CZipPlace& a, const CZipPlace& b, bool ignoreZip, bool ignoreSettlement)
{
    return a.city == b.city && a.state == b.state && (ignoreSettlement || a.settlement == b.settlement) &&
           (ignoreZip || a.zip == b.zip);
}

}  // namespace

bool CZipPlaceIterator::Read(int32_t record, CZipPlace& out)
{
    CZipPlaceFields fields;
    if (record < 1 || !m_table.ReadRawRecord(static_cast<uint32_t>(record), fields)) {
        return false;
    }
    out.record = record;
    out.zip = fields.zip;
    out.city = NameIdOrNone(fields.city);
    out.settlement = NameIdOrNone(fields.settlement);
    out.state = NameIdOrNone(fields.state);
    return true;
}

uint32_t CZipPlaceIterator::Start(int32_t first, int32_t last)
{
    m_steps = 0;
    m_first = m_last = -1;
    m_current = m_previous = CZipPlace{};
    if (first < 1 || last < first || !Read(first, m_current)) {
        return kEngFailed;
    }
    m_first = first;
    m_last = last;
    m_previous = m_current;
    return kEngDone;
}

uint32_t CZipPlaceIterator::Next(CZipPlace* out, bool ignoreZip, bool ignoreSettlement)
{
    if (m_current.record < m_first || m_current.record > m_last || m_first < 1) {
        return kEngEndOfSequence;
    }
    if (m_steps > 0) {
        CZipPlace next;
        int32_t record = m_current.record;
        do {
            if (record >= m_last) {
                return kEngEndOfSequence;
            }
            ++record;
            if (!Read(record, next)) {
                return kEngFailed;
            }
        } while (SamePlace(next, m_previous, ignoreZip, ignoreSettlement));
        m_current = next;
    }
    m_previous = m_current;
    if (out != nullptr) {
        *out = m_current;
    }
    ++m_steps;
    return kEngDone;
}

uint32_t CZipPlaceIterator::SetPlace(int32_t record)
{
    CZipPlace place;
    if (!Read(record, place)) {
        return kEngFailed;
    }
    m_current = place;
    return kEngDone;
}
