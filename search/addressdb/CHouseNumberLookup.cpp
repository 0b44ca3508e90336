// The house-number lookups of the address searcher: a typed number placed on a street, the
// candidates of each zip code, the middles of a street's records.
#include "CAddressSearcher.h"

#include "CDbSearchCursor.h"
#include "EngResultCodes.h"
#include "MainLayRecord.h"

#include <new>
#include <cstring>

namespace {

void CopyName(char* out, const char* text)
{
    const size_t n = text == nullptr ? 0 : ::strnlen(text, kDbNameChars);
    if (n != 0) {
        std::memcpy(out, text, n);
    }
    out[n] = '\0';
}

int QualityOfKind(int kind)
{
    return kind == 0 ? 2 : kind == 1 ? 1 : kind == 2 ? 3 : 0;
}

}  // namespace

bool CAddressSearcher::LocateHouseNumber(int32_t record, const char* number, CHousePosition* position, int* quality,
                                         char* text, bool middle)
{
    if (quality != nullptr) {
        *quality = 0;
    }
    if (!m_open) {
        return false;
    }
    if (m_placer == nullptr) {
        if (m_ownPlacer == nullptr) {
            IFeaturePointSource* points = m_map != nullptr ? m_map->GetFeaturePoints() : nullptr;
            if (points != nullptr) {
                m_ownPlacer.reset(new (std::nothrow) CFeaturePointPlacer(*m_table, *points));
            } else {
                m_ownPlacer.reset(new (std::nothrow) CRecordRangePlacer(*m_table));
            }
        }
        m_placer = m_ownPlacer.get();
    }
    CHousePosition placed;
    int kind = -1;
    char formatted[kDbNameBuffer] = {};
    const bool placedIt = m_placer != nullptr && m_placer->PlaceNumber(record, number != nullptr ? number : "", middle,
                                                                       &placed, &kind, formatted, sizeof formatted);
    // The number as the record formats it is given also when it could not be placed: the
    // nearest range shows it.
    if (text != nullptr) {
        CopyName(text, formatted);
    }
    if (!placedIt) {
        return false;
    }
    if (position != nullptr) {
        *position = placed;
    }
    if (quality != nullptr) {
        *quality = QualityOfKind(kind);
    }
    return true;
}

uint32_t CAddressSearcher::GetRecordCenter(int32_t record, CHousePosition* position)
{
    CHousePosition placed;
    if (!m_open) {
        return kEngInvalidArgument;
    }
    LocateHouseNumber(-1, nullptr, nullptr, nullptr, nullptr, true);   // makes the placer
    if (m_placer == nullptr || !m_placer->RecordCenter(record, &placed)) {
        return kEngFailed;
    }
    if (position != nullptr) {
        *position = placed;
    }
    return kEngDone;
}

int32_t CAddressSearcher::GetRecordZipRef(int32_t record)
{
    uint32_t zip = 0;
    uint32_t rangePlace = 0;
    int flag = 0;
    if (!m_open || record < 1 || !m_table->GetZipLinkValue(static_cast<uint32_t>(record), &zip, &rangePlace, &flag)) {
        return -1;
    }
    return static_cast<int32_t>(zip);
}

// ---- Handle operations over the searcher's own state ----

uint32_t CAddressSearcher::GetRangeText(int32_t street, char* smallest, char* largest)
{
    if (!m_open) {
        return kEngInvalidArgument;
    }
    m_houseNumbers.Target(street);
    return m_houseNumbers.GetRangeText(smallest, largest);
}

int CAddressSearcher::LocateOnAnyRange(int32_t street, const char* number)
{
    if (!m_open) {
        return 0;
    }
    m_houseNumbers.Target(street);
    return m_houseNumbers.LocateOnAnyRange(number);
}

uint32_t CAddressSearcher::FindHouseNumber(int32_t street, const char* number, CHousePosition* position,
                                           int32_t* record, CHouseLookupResult* result)
{
    if (!m_open) {
        return kEngInvalidArgument;
    }
    m_houseNumbers.Target(street);
    return FindHouseNumber(m_houseNumbers, number, position, record, result);
}

uint32_t CAddressSearcher::ListHouseNumbers(int32_t street, const char* number, uint32_t room, CHouseLocation* out,
                                            uint32_t* count)
{
    if (!m_open) {
        return kEngInvalidArgument;
    }
    m_houseNumbers.Target(street);
    return ListHouseNumbers(m_houseNumbers, number, room, out, count);
}

uint32_t CAddressSearcher::ListNumberRanges(int32_t street, uint32_t room, CHouseLocation* out, uint32_t* count)
{
    if (!m_open) {
        return kEngInvalidArgument;
    }
    m_houseNumbers.Target(street);
    return ListNumberRanges(m_houseNumbers, room, out, count);
}

// ---- Lookups over a state ----

uint32_t CAddressSearcher::FindHouseNumber(CHouseNumberState& state, const char* text, CHousePosition* position,
                                           int32_t* record, CHouseLookupResult* result)
{
    CHouseLookupResult local;
    CHouseLookupResult& out = result != nullptr ? *result : local;
    out = CHouseLookupResult{};
    if (record != nullptr) {
        *record = -1;
    }
    if (!m_open || !state.Restart()) {
        return kEngFailed;
    }
    CHouseNumber number;
    number.Set(text);
    if (state.MatchQuery(number)) {
        return 1;
    }
    const CHouseRangeList& ranges = state.Ranges();
    const std::vector<CHouseRangeSide>& sides = ranges.Sides();
    if (ranges.Candidates().empty()) {
        if (sides.empty()) {
            const int32_t street = state.FirstRecord();
            if (record != nullptr) {
                *record = street;
            }
            const uint32_t code = GetRecordCenter(street, position);
            return code == kEngDone ? 2u : code;
        }
        size_t nearest = 0;
        uint32_t best = 0xFFFFFFFFu;
        for (size_t i = 0; i < sides.size(); ++i) {
            const uint32_t d = HouseRangeDistance(sides[i], number);
            if (d < best) {
                best = d;
                nearest = i;
            }
        }
        const CHouseRangeSide& side = sides[nearest];
        char formatted[kDbNameBuffer] = {};
        LocateHouseNumber(side.record, number.text, position, nullptr, formatted, false);
        if (record != nullptr) {
            *record = side.record;
        }
        out.flag = 1;
        CopyName(out.low, side.low.text);
        CopyName(out.high, side.high.text);
        CopyName(out.number, formatted);
        return kEngDone;
    }
    int32_t item = ranges.Candidates().size() > 1 ? ranges.ChooseCandidate(nullptr) : ranges.Candidates().front();
    if (item < 0) {
        item = ranges.Candidates().front();
    }
    CHouseLocation location;
    if (!state.LocateCandidate(item, number, &location)) {
        return kEngFailed;
    }
    if (position != nullptr) {
        *position = location.position;
    }
    if (record != nullptr) {
        *record = location.record;
    }
    const CHouseRangeSide& side = sides[static_cast<size_t>(item)];
    out.flag = 0;
    CopyName(out.low, side.low.text);
    CopyName(out.high, side.high.text);
    CopyName(out.number, number.text);
    return kEngDone;
}

uint32_t CAddressSearcher::ListHouseNumbers(CHouseNumberState& state, const char* text, uint32_t room,
                                            CHouseLocation* out, uint32_t* count)
{
    if (count != nullptr) {
        *count = 0;
    }
    if (!m_open) {
        return kEngFailed;
    }
    CHouseNumber number;
    number.Set(text);
    state.MatchQuery(number);
    const CHouseRangeList& ranges = state.Ranges();
    if (ranges.Candidates().empty()) {
        return kEngFailed;
    }
    uint32_t found = 0;
    for (int32_t zipItem : ranges.ZipCandidates()) {
        if (found >= room || out == nullptr) {
            break;
        }
        const int32_t item = ranges.ChooseCandidate(ranges.Sides()[static_cast<size_t>(zipItem)].zip);
        if (item >= 0 && state.LocateCandidate(item, number, &out[found])) {
            ++found;
        }
    }
    if (count != nullptr) {
        *count = found;
    }
    return found > 0 ? kEngDone : kEngFailed;
}

uint32_t CAddressSearcher::ListNumberRanges(CHouseNumberState& state, uint32_t room, CHouseLocation* out,
                                            uint32_t* count)
{
    if (count != nullptr) {
        *count = 0;
    }
    if (!m_open || !state.Restart()) {
        return kEngFailed;
    }
    uint32_t listed = 0;
    uint32_t lastName = 0xFFFFFFFFu;
    int32_t lastPlace = -2;
    CStreetRecordValues values;
    while (listed < room && out != nullptr && state.NextRecord(&values)) {
        const int32_t place = GetRecordZipRef(values.record);
        if (listed > 0 && values.nameId == lastName && place == lastPlace) {
            continue;
        }
        CHouseLocation location;
        if (!LocateHouseNumber(values.record, "", &location.position, &location.quality, nullptr, true)) {
            continue;
        }
        location.record = values.record;
        location.zipRef = place;
        out[listed++] = location;
        lastName = values.nameId;
        lastPlace = place;
        if (count != nullptr) {
            *count = listed;
        }
    }
    return kEngDone;
}
