// Streets of a road layer: the records of one name and place, one per segment, with the house
// numbers of their two sides. Numbers come from the record's house-number range or, for simple
// address lists, from two fields; walks over a street group move the group position and put it
// back when they end.
#include "MainLayRecord.h"

#include "CAddressRange.h"
#include "CNameGroupTable.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t kNoId = 0xFFFFFFFFu;

uint32_t TextNumber(const char* text)
{
    return text != nullptr ? static_cast<uint32_t>(std::strtoul(text, nullptr, 10)) : 0;
}

bool AllDigits(const char* text)
{
    if (text == nullptr || *text == '\0') {
        return false;
    }
    for (; *text != '\0'; ++text) {
        if (std::isdigit(static_cast<unsigned char>(*text)) == 0) {
            return false;
        }
    }
    return true;
}

uint32_t NoneForZero(uint32_t id)
{
    return id == 0 ? kNoId : id;
}

int GroupKind(bool zip, bool settlement, bool zipWithSettlement)
{
    if (zipWithSettlement && settlement) {
        return kGroupNameCitySettlementZip;
    }
    if (settlement) {
        return kGroupNameCitySettlement;
    }
    if (zip || zipWithSettlement) {
        return kGroupNameCityZip;
    }
    return kGroupNameCity;
}

// Puts the group position back however a walk ends.
class CGroupPositionKeeper {
public:
    CGroupPositionKeeper(MainLayRecord& reader) : m_reader(reader), m_position(reader.GroupPosition()) {}
    ~CGroupPositionKeeper() { m_reader.SetGroupPosition(m_position); }
    CGroupPositionKeeper(const CGroupPositionKeeper&) = delete;
    CGroupPositionKeeper& operator=(const CGroupPositionKeeper&) = delete;

private:
    MainLayRecord& m_reader;
    uint32_t m_position;
};

}  // namespace

void UnionNumberRange(uint32_t numbers[4], uint32_t a, uint32_t b, bool second)
{
    if (a == 0 || b == 0) {
        return;
    }
    uint32_t* pair = numbers + (second ? 2 : 0);
    const uint32_t low = std::min(a, b);
    const uint32_t high = std::max(a, b);
    if (pair[0] == 0 && pair[1] == 0) {
        pair[0] = low;
        pair[1] = high;
        return;
    }
    pair[0] = std::min(pair[0], low);
    pair[1] = std::max(pair[1], high);
}

bool MainLayRecord::AddressInfo() const
{
    return m_group != nullptr && m_group->addressInfo != 0;
}

bool MainLayRecord::HasNoNumbers() const
{
    if (m_range != nullptr) {
        return m_range->IsEmpty();
    }
    if (!AddressInfo() || m_fromField == kNoIndex || m_toField == kNoIndex) {
        return true;
    }
    return TextNumber(GetFieldText(m_fromField)) == 0 && TextNumber(GetFieldText(m_toField)) == 0;
}

bool MainLayRecord::LocateNumber(const char* number, int* kind, double* fraction, char* text, size_t room) const
{
    int localKind = 3;
    double localFraction = 0.0;
    kind = kind != nullptr ? kind : &localKind;
    fraction = fraction != nullptr ? fraction : &localFraction;
    *kind = 3;
    *fraction = 0.0;
    if (text != nullptr && room != 0) {
        text[0] = '\0';
    }
    if (m_range != nullptr) {
        return m_range->FindNumber(number != nullptr ? number : "", kind, fraction, text, room) != 0;
    }
    if (!AddressInfo() || m_fromField == kNoIndex || m_toField == kNoIndex) {
        return false;
    }
    const uint32_t from = TextNumber(GetFieldText(m_fromField));
    const uint32_t to = TextNumber(GetFieldText(m_toField));
    if (text != nullptr && room != 0) {
        std::snprintf(text, room, "%u", from);
    }
    if (!AllDigits(number)) {
        return false;
    }
    const uint32_t n = TextNumber(number);
    const uint32_t clamped = std::clamp(n, std::min(from, to), std::max(from, to));
    *kind = 2;
    *fraction = from == to ? 0.0
                           : std::abs(static_cast<double>(clamped) - static_cast<double>(from)) /
                                 std::abs(static_cast<double>(to) - static_cast<double>(from));
    if (text != nullptr && room != 0) {
        std::snprintf(text, room, "%u", clamped);
    }
    return clamped == n;
}

bool MainLayRecord::GetSideRecords(CLayerSide* side1, CLayerSide* side2, int* hasSecondSide, bool force) const
{
    if (side1 == nullptr || side2 == nullptr || m_zipField == kNoIndex || m_zip == nullptr) {
        return false;
    }
    int localSecond = 0;
    hasSecondSide = hasSecondSide != nullptr ? hasSecondSide : &localSecond;
    *hasSecondSide = 0;
    side1->settlement = side1->state = nullptr;
    side2->settlement = side2->state = nullptr;
    const bool extended = m_zip->Extended() != 0;
    const auto z = static_cast<int32_t>(TextPosition(m_zipField));
    if (AddressInfo() && m_range != nullptr) {
        *hasSecondSide = 1;
        CLayerSide* sides[2] = {side1, side2};
        for (int s = 0; s < 2; ++s) {
            const CAddressRange::Side& numbers = m_range->GetSide(s);
            sides[s]->first = numbers.firstText;
            sides[s]->second = numbers.lastText;
            sides[s]->further = m_range->SideFormatText(s);
            sides[s]->parity = numbers.parity;
            m_range->GetSideList(sides[s]->stretches, s);
        }
        side1->zip = SlotText(z);
        side1->city = SlotText(z + 1);
        const auto p = static_cast<int32_t>(m_rangeField != kNoIndex ? TextPosition(m_rangeField) : 0);
        side2->zip = m_rangeField != kNoIndex ? SlotText(p + 6) : nullptr;
        side2->city = m_range->ZipRecord().GetCity(CZipCityRecord::kPrimary);
        if (extended) {
            side1->settlement = SlotText(z + 2);
            side1->state = SlotText(z + 3);
            side2->settlement = m_rangeField != kNoIndex ? SlotText(p + 8) : nullptr;
            side2->state = m_rangeField != kNoIndex ? SlotText(p + 9) : nullptr;
        }
        return true;
    }
    if (AddressInfo()) {
        if (m_fromField == kNoIndex || m_toField == kNoIndex) {
            return false;
        }
        side1->first = GetFieldText(m_fromField);
        side1->second = GetFieldText(m_toField);
    } else if (!force) {
        return false;
    }
    side1->zip = SlotText(z);
    side1->city = SlotText(z + 1);
    if (extended) {
        side1->settlement = SlotText(z + 2);
        side1->state = SlotText(z + 3);
    }
    return true;
}

bool MainLayRecord::ReadZipRefAt(uint32_t slot, uint32_t* zipSlot, uint32_t* rangePlaceSlot, int* flag)
{
    if (m_zip == nullptr || m_zip->RecordCount() == 0 || m_fields.empty() || m_zipField == kNoIndex ||
        zipSlot == nullptr) {
        return false;
    }
    uint32_t value = 0;
    if (!ReadZipValueAt(slot, &value)) {
        return false;
    }
    if (m_fields[m_zipField].type == 's') {
        *zipSlot = value;
    } else {
        if (flag != nullptr) {
            *flag = (value & 0x80000000u) != 0 ? 1 : 0;
        }
        *zipSlot = value & 0x7FFFFFFFu;
    }
    uint32_t place = *zipSlot;
    if (m_range != nullptr && m_rangeField != kNoIndex && m_rangeField < m_fields.size() && m_addFields != nullptr) {
        uint8_t bytes[8] = {};
        const FieldRead read{m_fields[m_rangeField].number, bytes, sizeof bytes};
        if (!ReadFieldsAt(slot, &read, 1)) {
            return false;
        }
        uint32_t range = 0;
        std::memcpy(&range, bytes, sizeof range);
        if (range == 0xFFFFFFFFu) {
            range = 0;
        }
        if ((range & 0x80000000u) != 0) {
            // The range names a list of address fields; its place is the list's zip field.
            const uint32_t position = (range >> 23 & 0xFFu) << 24 | (range & 0x007FFFFFu);
            if (!m_addFields->ReadAllFields(position)) {
                return false;
            }
            const CAddressFieldSlot* kind13 = nullptr;
            const CAddressFieldSlot* kind12 = nullptr;
            for (uint32_t i = 0; i < m_addFields->SlotCount(); ++i) {
                const CAddressFieldSlot* field = m_addFields->Slot(i);
                if (field == nullptr) {
                    continue;
                }
                if (kind12 == nullptr && field->typeCode >> 12 == 12) {
                    kind12 = field;
                }
                if (kind13 == nullptr && field->typeCode >> 12 == 13) {
                    kind13 = field;
                }
            }
            // As the range itself reads them: kind 12 one 16-bit unit, kind 13 two.
            if (kind12 != nullptr) {
                place = kind12->Unit(0);
            } else if (kind13 != nullptr) {
                place = kind13->Word(0);
            }
        }
    }
    if (rangePlaceSlot != nullptr) {
        *rangePlaceSlot = place;
    }
    return true;
}

bool MainLayRecord::ReadPlaceFields(uint32_t slot, CZipPlaceFields* place, CZipPlaceFields* rangePlace)
{
    const CZipPlaceFields none{0, kNoId, kNoId, kNoId};
    if (place != nullptr) {
        *place = none;
    }
    if (rangePlace != nullptr) {
        *rangePlace = none;
    }
    uint32_t zipSlot = 0;
    uint32_t rangeSlot = 0;
    if (place == nullptr || !ReadZipRefAt(slot, &zipSlot, &rangeSlot, nullptr) || !m_zip->ReadRawRecord(zipSlot, *place)) {
        return false;
    }
    if (rangePlace != nullptr && !m_zip->ReadRawRecord(rangeSlot, *rangePlace)) {
        return false;
    }
    for (CZipPlaceFields* fields : {place, rangePlace}) {
        if (fields != nullptr) {
            fields->city = NoneForZero(fields->city);
            fields->settlement = NoneForZero(fields->settlement);
            fields->state = NoneForZero(fields->state);
        }
    }
    return true;
}

// ---- Street groups --------------------------------------------------------------------------

bool MainLayRecord::ReadGroupPlace(uint32_t* city, int32_t* zip, uint32_t* settlement)
{
    if (city != nullptr) {
        *city = kNoId;
    }
    if (city == nullptr || m_zip == nullptr || m_zip->RecordCount() == 0 || m_fields.empty() || m_zipField == kNoIndex) {
        return false;
    }
    uint32_t value = 0;
    if (!ReadZipValueAt(m_groupPosition, &value)) {
        return false;
    }
    const uint32_t zipSlot = m_fields[m_zipField].type == 's' ? value : value & 0x7FFFFFFFu;
    CZipPlaceFields fields;
    if (!m_zip->ReadRawRecord(zipSlot, fields)) {
        return false;
    }
    *city = NoneForZero(fields.city);
    if (zip != nullptr) {
        *zip = fields.zip;
    }
    if (settlement != nullptr) {
        *settlement = NoneForZero(fields.settlement);
    }
    return true;
}

bool MainLayRecord::IsSameGroup(CLayerGroupState& state, int kind)
{
    uint32_t nameId = 0;
    if (!ReadNameIdAt(m_groupPosition, &nameId)) {
        nameId = 0;
    }
    bool same = nameId == state.nameId;
    state.nameId = nameId;
    if (kind == kGroupName) {
        return same;
    }
    uint32_t city = kNoId;
    int32_t zip = 0;
    uint32_t settlement = kNoId;
    if (!ReadGroupPlace(&city, &zip, &settlement)) {
        return true;
    }
    if (city != state.city) {
        state.city = city;
        same = false;
    }
    if ((kind == kGroupNameCityZip || kind == kGroupNameCitySettlementZip) && zip != state.zip) {
        state.zip = zip;
        same = false;
    }
    if ((kind == kGroupNameCitySettlement || kind == kGroupNameCitySettlementZip) && settlement != state.settlement) {
        state.settlement = settlement;
        same = false;
    }
    return same;
}

bool MainLayRecord::MoveGroupPosition(bool backward)
{
    if (m_table != nullptr || m_empty != 0) {
        return false;
    }
    if (backward) {
        if (m_groupPosition < 2) {
            return false;
        }
        --m_groupPosition;
        return true;
    }
    if (m_groupPosition >= m_count) {
        return false;
    }
    ++m_groupPosition;
    return true;
}

uint32_t MainLayRecord::CountCities(bool backward)
{
    CGroupPositionKeeper keep(*this);
    CLayerGroupState state;
    IsSameGroup(state, kGroupName);
    uint32_t count = 0;
    uint32_t previous = kNoId;
    for (;;) {
        uint32_t city = kNoId;
        ReadGroupPlace(&city, nullptr, nullptr);
        if (city != previous && city != kNoId) {
            ++count;
        }
        previous = city;
        if (count > 10 || !MoveGroupPosition(backward) || !IsSameGroup(state, kGroupName)) {
            break;
        }
    }
    return count;
}

bool MainLayRecord::SideNumbers(uint32_t numbers[2][2]) const
{
    numbers[0][0] = numbers[0][1] = numbers[1][0] = numbers[1][1] = 0;
    if (AddressInfo()) {
        if (m_range != nullptr) {
            for (int s = 0; s < 2; ++s) {
                numbers[s][0] = static_cast<uint32_t>(m_range->GetSide(s).first);
                numbers[s][1] = static_cast<uint32_t>(m_range->GetSide(s).last);
            }
        } else if (m_fromField != kNoIndex && m_toField != kNoIndex) {
            numbers[0][0] = TextNumber(GetFieldText(m_fromField));
            numbers[0][1] = TextNumber(GetFieldText(m_toField));
        }
    } else if (m_logicalCount == 4 && m_addField == kNoIndex && m_table == nullptr && m_empty == 0) {
        numbers[0][0] = TextNumber(GetFieldText(2));
        numbers[0][1] = TextNumber(GetFieldText(3));
    }
    return (numbers[0][0] != 0 && numbers[0][1] != 0) || (numbers[1][0] != 0 && numbers[1][1] != 0);
}

bool MainLayRecord::GetStreetRange(CLayerStreetRange* range, bool backward, bool zip, bool settlement,
                                   bool zipWithSettlement)
{
    if (range == nullptr) {
        return false;
    }
    CGroupPositionKeeper keep(*this);
    const int kind = GroupKind(zip, settlement, zipWithSettlement);
    CLayerGroupState state;
    IsSameGroup(state, kind);
    bool any = false;
    char buffer[kRecordBufferSize] = {};
    for (bool inGroup = true; inGroup;) {
        if (!ReadRecord(m_groupPosition, buffer, nullptr, true)) {
            return false;
        }
        uint32_t numbers[2][2];
        if (SideNumbers(numbers)) {
            UnionNumberRange(range->numbers, numbers[0][0], numbers[0][1], false);
            UnionNumberRange(range->numbers, numbers[1][0], numbers[1][1], true);
            any = true;
        }
        inGroup = MoveGroupPosition(backward) && IsSameGroup(state, kind);
    }
    uint32_t* n = range->numbers;
    n[4] = n[5] = 0;
    if (n[0] != 0 && n[1] >= n[0]) {
        n[4] = n[0];
        n[5] = n[1];
        if (n[3] > n[2]) {
            n[4] = std::min(n[4], n[2]);
            n[5] = std::max(n[5], n[3]);
        }
    }
    return any;
}

bool MainLayRecord::LocateHouseNumber(const char* number, bool zip, bool any, double* fraction, CDbRowItem* reference,
                                      bool settlement, bool zipWithSettlement)
{
    double localFraction = 0.5;
    fraction = fraction != nullptr ? fraction : &localFraction;
    *fraction = 0.5;
    CGroupPositionKeeper keep(*this);
    const int kind = GroupKind(zip, settlement, zipWithSettlement);
    const uint32_t n = TextNumber(number);
    any = any || n == 0;
    CLayerGroupState state;
    IsSameGroup(state, kind);
    char buffer[kRecordBufferSize] = {};
    std::vector<CDbRowItem> references;
    for (bool inGroup = true; inGroup; inGroup = MoveGroupPosition(false) && IsSameGroup(state, kind)) {
        if (!ReadRecord(m_groupPosition, buffer, &references, true) || references.empty()) {
            return false;
        }
        if (reference != nullptr) {
            *reference = references.front();
        }
        uint32_t numbers[2][2];
        if (!SideNumbers(numbers)) {
            continue;
        }
        if (any) {
            return true;
        }
        uint32_t highest = 0;
        uint32_t lowest = 999999;
        bool reversed = false;
        for (const auto& side : numbers) {
            const uint32_t high = std::max(side[0], side[1]);
            const uint32_t low = std::min(side[0], side[1]);
            if (high == 0) {
                continue;
            }
            highest = std::max(highest, high);
            lowest = std::min(lowest, low);
            reversed = reversed || side[1] < side[0];
        }
        if (highest != 0 && lowest <= n && n <= highest) {
            double at = highest == lowest ? 0.0 : static_cast<double>(n - lowest) / static_cast<double>(highest - lowest);
            *fraction = reversed ? 1.0 - at : at;
            return true;
        }
    }
    *fraction = 0.5;
    return false;
}
