// The attribute fields of a layer record as texts: the field layout, the conversion of a record
// into the handle's text slots (zip references and house-number ranges expanded, additional
// fields decoded into items), the logical view with its labels, and the export to the field
// table.
#include "MainLayRecord.h"

#include "CAddressRange.h"
#include "CBitTable.h"
#include "CNameGroupTable.h"
#include "CNameList.h"
#include "CPlaceIndexTable.h"
#include "CRefStrStd.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t kZipExtra = 1;
constexpr uint32_t kZipExtraExtended = 3;
constexpr uint32_t kRangeExtra = 7;
constexpr uint32_t kRangeExtraExtended = 9;
constexpr uint32_t kLabelRoom = 100;

uint32_t Alignment(char type)
{
    switch (type) {
    case 'F':
        return 8;
    case 'f':
    case 'i':
    case 'l':
        return 4;
    case 's':
        return 2;
    default:
        return 1;
    }
}

// Bytes a number of the type takes; 0 for texts and unknown types.
size_t ValueSize(char type)
{
    switch (type) {
    case 'F':
        return 8;
    case 'f':
    case 'i':
    case 'l':
        return 4;
    case 's':
        return 2;
    default:
        return 0;
    }
}

// The dictionary's length is believed only when it holds the whole number.
bool HoldsValue(const CLayerFieldDesc& field)
{
    return field.length >= ValueSize(field.type);
}

bool IsWord(const CLayerFieldDesc& field)
{
    return (field.type == 'i' || field.type == 'l') && HoldsValue(field);
}

bool IsUnsigned(const CLayerFieldDesc& field)
{
    return (field.flags & CLayerFieldDesc::kUnsigned) != 0;
}

char LowerAZ(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringAZCase(const char* a, const char* b)
{
    a = a != nullptr ? a : "";
    b = b != nullptr ? b : "";
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (LowerAZ(*a) != LowerAZ(*b)) {
            return false;
        }
    }
    return *a == *b;
}

template <typename T>
T LoadAt(const uint8_t* bytes)
{
    T value{};
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

}  // namespace

ZipCityTbl* MainLayRecord::SetFields(const CLayerFieldDesc* fields, uint32_t count, uint32_t* largestCount,
                                     size_t* largestText)
{
    FreeFields();
    if (fields == nullptr) {
        count = 0;
    }
    m_fields.assign(fields, fields + count);
    size_t position = 0;
    size_t longest = 0;
    for (uint32_t i = 0; i < count; ++i) {
        CLayerFieldDesc& field = m_fields[i];
        field.stride = field.length;
        if (i > 0) {
            const size_t alignment = Alignment(field.type);
            const size_t padding = (alignment - position % alignment) % alignment;
            m_fields[i - 1].stride = static_cast<uint16_t>(m_fields[i - 1].stride + padding);
            position += padding;
        }
        position += field.length;
        longest = std::max<size_t>(longest, field.length);
    }
    m_bufferSize = position;
    m_recordBuffer.assign(position, 0);
    m_logicalCount = count;

    if (m_addField != kNoIndex &&
        (m_addField >= count || !IsUnsigned(m_fields[m_addField]) || !IsWord(m_fields[m_addField]))) {
        m_addField = kNoIndex;
        m_addFields = nullptr;
    }
    if (m_zip != nullptr) {
        const bool usable = m_zipField < count && IsUnsigned(m_fields[m_zipField]) && HoldsValue(m_fields[m_zipField]);
        const char type = usable ? m_fields[m_zipField].type : 0;
        if (usable && (IsWord(m_fields[m_zipField]) || type == 's')) {
            m_logicalCount += m_zip->Extended() != 0 ? kZipExtraExtended : kZipExtra;
            if (m_places != nullptr && !m_places->IsValid()) {
                m_places = nullptr;
            }
        } else {
            m_zip = nullptr;
            m_places = nullptr;
            m_zipField = kNoIndex;
        }
    }
    if (m_zip != nullptr && m_range != nullptr && m_rangeField != kNoIndex) {
        if (m_rangeField < m_logicalCount && m_rangeField < count && IsUnsigned(m_fields[m_rangeField]) &&
            IsWord(m_fields[m_rangeField])) {
            m_logicalCount += m_zip->Extended() != 0 ? kRangeExtraExtended : kRangeExtra;
        } else {
            m_rangeField = kNoIndex;
        }
    }
    if (largestCount != nullptr) {
        *largestCount = std::max(*largestCount, m_logicalCount);
    }
    if (largestText != nullptr) {
        *largestText = std::max(*largestText, longest + 100);
    }
    return m_zip;
}

uint32_t MainLayRecord::TextPosition(uint32_t field) const
{
    uint32_t position = field;
    const bool extended = m_zip != nullptr && m_zip->Extended() != 0;
    if (m_zip != nullptr && m_zipField != kNoIndex && m_zipField < field) {
        position += extended ? kZipExtraExtended : kZipExtra;
    }
    if (m_zip != nullptr && m_range != nullptr && m_rangeField != kNoIndex && m_rangeField < field) {
        position += extended ? kRangeExtraExtended : kRangeExtra;
    }
    return position;
}

uint32_t MainLayRecord::GetTextsBeforeAddFields() const
{
    return m_addField != kNoIndex ? TextPosition(m_addField) - m_addField : 0;
}

bool MainLayRecord::ReadCurrentFields()
{
    if (m_fields.empty()) {
        return true;
    }
    IEngDbCalls& db = EngDbCalls();
    size_t offset = 0;
    for (const CLayerFieldDesc& field : m_fields) {
        if (offset + field.length > m_recordBuffer.size() ||
            db.CrRead(field.number, m_recordBuffer.data() + offset, field.length, Task(), m_database) != 0) {
            return false;
        }
        offset += field.stride;
    }
    return ConvertFields();
}

void MainLayRecord::SetSlot(uint32_t slot, const char* text, size_t length)
{
    if (m_handle == nullptr || slot >= m_handle->texts.size() || m_handle->textSize == 0) {
        return;
    }
    std::vector<char>& out = m_handle->texts[slot];
    length = std::min({length, m_handle->textSize - 1, out.size() - 1});
    std::memcpy(out.data(), text, length);
    out[length] = '\0';
}

const char* MainLayRecord::SlotText(int32_t slot) const
{
    if (m_handle == nullptr || slot < 0 || static_cast<size_t>(slot) >= m_handle->texts.size() ||
        m_handle->texts[static_cast<size_t>(slot)].empty()) {
        return nullptr;
    }
    return m_handle->texts[static_cast<size_t>(slot)].data();
}

bool MainLayRecord::ConvertFields()
{
    if (m_fields.empty()) {
        return true;
    }
    // Slots the handle has not made room for are never written.
    if (m_handle == nullptr || m_handle->texts.size() < m_logicalCount || m_handle->textSize == 0) {
        return false;
    }
    const bool rangeSet = m_range != nullptr && m_rangeField != kNoIndex;
    if (rangeSet) {
        m_range->Clear();
    }
    if (m_addFields != nullptr && m_addField != kNoIndex) {
        m_addFields->ClearItems();
    }
    const bool extended = m_zip != nullptr && m_zip->Extended() != 0;
    const size_t room = m_handle->textSize;
    std::vector<char> text(room, '\0');
    uint32_t zipSlot = CAddressRange::kNone;
    uint32_t rangeValue = 0;
    bool rangeRead = false;
    uint32_t slot = 0;
    size_t offset = 0;
    for (uint32_t i = 0; i < m_fields.size(); ++i) {
        const CLayerFieldDesc& field = m_fields[i];
        uint8_t* data = m_recordBuffer.data() + offset;
        offset += field.stride;
        if (m_zip != nullptr && i == m_zipField) {
            zipSlot = field.type == 's' ? LoadAt<uint16_t>(data) : LoadAt<uint32_t>(data) & 0x7FFFFFFFu;
            const uint32_t texts = extended ? 4 : 2;
            if (m_zip->ReadRecord(zipSlot, m_zipRecord)) {
                const char* values[4] = {m_zipRecord.zip.c_str(), m_zipRecord.GetCity(CZipCityRecord::kPrimary),
                                         m_zipRecord.GetSettlement(CZipCityRecord::kPrimary), m_zipRecord.GetState()};
                for (uint32_t t = 0; t < texts; ++t) {
                    const char* value = values[t] != nullptr ? values[t] : "";
                    SetSlot(slot + t, value, std::strlen(value));
                }
            } else {
                m_zipRecord.Clear();
                for (uint32_t t = 0; t < texts; ++t) {
                    SetSlot(slot + t, "", 0);
                }
            }
            slot += texts;
            continue;
        }
        if (m_addFields != nullptr && i == m_addField) {
            SetSlot(slot, "", 0);
            m_addFields->DecodeItems(LoadAt<uint32_t>(data));
            ++slot;
            continue;
        }
        if (rangeSet && m_zip != nullptr && i == m_rangeField) {
            rangeValue = LoadAt<uint32_t>(data);
            if (rangeValue == 0xFFFFFFFFu) {
                rangeValue = 0;
                std::memcpy(data, &rangeValue, sizeof rangeValue);
            }
            rangeRead = true;
            const uint32_t texts = extended ? kRangeExtraExtended + 1 : kRangeExtra + 1;
            for (uint32_t t = 0; t < texts; ++t) {
                SetSlot(slot + t, "", 0);
            }
            slot += texts;
            continue;
        }
        // A number shorter than its type cannot be read from the record.
        if (!HoldsValue(field)) {
            return false;
        }
        int written = 0;
        switch (field.type) {
        case 'F':
            // A large double needs more room than the slot has: cut, never run past it.
            written = std::snprintf(text.data(), room, "%f", LoadAt<double>(data));
            break;
        case 'f':
            written = std::snprintf(text.data(), room, "%f", static_cast<double>(LoadAt<float>(data)));
            break;
        case 'i':
        case 'l':
            written = std::snprintf(text.data(), room, "%d", LoadAt<int32_t>(data));
            break;
        case 's':
            if (IsUnsigned(field)) {
                written = std::snprintf(text.data(), room, "%u", unsigned{LoadAt<uint16_t>(data)});
            } else {
                written = std::snprintf(text.data(), room, "%d", int{LoadAt<int16_t>(data)});
            }
            break;
        case 'c':
            SetSlot(slot, reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), field.length));
            ++slot;
            continue;
        default:
            return false;
        }
        const size_t length = written < 0 ? 0 : std::min(static_cast<size_t>(written), room - 1);
        SetSlot(slot, text.data(), length);
        ++slot;
    }
    if (rangeSet && rangeRead) {
        m_range->SetRecord(rangeValue, m_zipField != kNoIndex ? zipSlot : CAddressRange::kNone);
        m_range->ReadFull(&m_zipRecord);
    }
    return true;
}

void MainLayRecord::FillRangeTexts()
{
    if (m_range == nullptr || m_rangeField == kNoIndex || m_zip == nullptr || !m_range->IsLoaded()) {
        return;
    }
    m_range->Normalize();
    const uint32_t p = TextPosition(m_rangeField);
    char parity[CAddressRange::kTextRoom] = {};
    m_range->GetParityText(parity, sizeof parity, true);
    SetSlot(p, parity, std::strlen(parity));
    parity[0] = '\0';
    m_range->GetParityText(parity, sizeof parity, false);
    SetSlot(p + 3, parity, std::strlen(parity));
    for (int side = 0; side < 2; ++side) {
        const CAddressRange::Side& numbers = m_range->GetSide(side);
        const uint32_t at = p + 1 + 3 * static_cast<uint32_t>(side);
        SetSlot(at, numbers.firstText, strnlen(numbers.firstText, sizeof numbers.firstText));
        SetSlot(at + 1, numbers.lastText, strnlen(numbers.lastText, sizeof numbers.lastText));
    }
    const CZipCityRecord& place = m_range->ZipRecord();
    const char* city = place.GetCity(CZipCityRecord::kPrimary);
    SetSlot(p + 6, place.zip.c_str(), place.zip.size());
    SetSlot(p + 7, city != nullptr ? city : "", city != nullptr ? std::strlen(city) : 0);
    if (m_zip->Extended() != 0) {
        const char* settlement = place.GetSettlement(CZipCityRecord::kPrimary);
        SetSlot(p + 8, settlement != nullptr ? settlement : "", settlement != nullptr ? std::strlen(settlement) : 0);
        SetSlot(p + 9, place.GetState(), place.state.size());
    }
    ComputeNumberIndexes();
}

// ---- The logical view -------------------------------------------------------------------------

uint32_t MainLayRecord::GetViewCount() const
{
    if (m_addFields != nullptr && m_addField != kNoIndex && m_logicalCount != 0) {
        return m_logicalCount + m_addFields->ItemCount() - 1;
    }
    return m_logicalCount;
}

bool MainLayRecord::InItems(uint32_t position, uint32_t* item) const
{
    if (m_addFields == nullptr || m_addField == kNoIndex) {
        return false;
    }
    const uint32_t a = TextPosition(m_addField);
    if (position >= a && position - a < m_addFields->ItemCount()) {
        *item = position - a;
        return true;
    }
    return false;
}

int32_t MainLayRecord::SlotOfPosition(uint32_t position) const
{
    if (position >= GetViewCount()) {
        return -1;
    }
    if (m_addFields == nullptr || m_addField == kNoIndex) {
        return static_cast<int32_t>(position);
    }
    const uint32_t a = TextPosition(m_addField);
    const uint32_t items = m_addFields->ItemCount();
    if (position < a) {
        return static_cast<int32_t>(position);
    }
    if (position < a + items) {
        return -1;
    }
    return static_cast<int32_t>(position - items + 1);
}

const char* MainLayRecord::GetFieldText(uint32_t position) const
{
    if (m_table != nullptr) {
        return m_table->GetPartText(position);
    }
    if (position >= GetViewCount()) {
        return nullptr;
    }
    uint32_t item = 0;
    if (InItems(position, &item)) {
        return m_addFields->ItemText(item);
    }
    return SlotText(SlotOfPosition(position));
}

bool MainLayRecord::FullAddress() const
{
    return m_range != nullptr && m_rangeField != kNoIndex && m_zipField != kNoIndex && m_zip != nullptr &&
           m_table == nullptr;
}

bool MainLayRecord::RangeSidesEqual() const
{
    if (m_rangeField == kNoIndex) {
        return false;
    }
    const auto p = static_cast<int32_t>(TextPosition(m_rangeField));
    return EqualIgnoringAZCase(SlotText(p + 1), SlotText(p + 4)) && EqualIgnoringAZCase(SlotText(p + 2), SlotText(p + 5));
}

bool MainLayRecord::RangeZipEqual() const
{
    if (m_rangeField == kNoIndex || m_zipField == kNoIndex || m_zip == nullptr) {
        return false;
    }
    const auto p = static_cast<int32_t>(TextPosition(m_rangeField));
    const auto z = static_cast<int32_t>(TextPosition(m_zipField));
    if (!EqualIgnoringAZCase(SlotText(z + 1), SlotText(p + 7))) {
        return false;
    }
    return m_zip->Extended() == 0 ||
           (EqualIgnoringAZCase(SlotText(z + 2), SlotText(p + 8)) && EqualIgnoringAZCase(SlotText(z + 3), SlotText(p + 9)));
}

const char* MainLayRecord::GetDisplayText(uint32_t position) const
{
    if (!FullAddress()) {
        return GetFieldText(position);
    }
    uint32_t item = 0;
    if (InItems(position, &item)) {
        return m_addFields->ItemText(item);
    }
    const int32_t slot = SlotOfPosition(position);
    if (slot < 0) {
        return nullptr;
    }
    const auto p = static_cast<int32_t>(TextPosition(m_rangeField));
    const int32_t placeTexts = m_zip->Extended() != 0 ? 4 : 2;
    if (slot == p || slot == p + 3) {
        return nullptr;
    }
    if ((slot == p + 4 || slot == p + 5) && RangeSidesEqual()) {
        return nullptr;
    }
    if (slot >= p + 6 && slot < p + 6 + placeTexts && RangeZipEqual()) {
        return nullptr;
    }
    return SlotText(slot);
}

const char* MainLayRecord::GetFieldLabel(uint32_t position) const
{
    uint32_t item = 0;
    if (FullAddress()) {
        if (InItems(position, &item)) {
            return m_addFields->ItemLabel(item);
        }
        const int32_t slot = SlotOfPosition(position);
        const auto p = static_cast<int32_t>(TextPosition(m_rangeField));
        const auto z = static_cast<int32_t>(TextPosition(m_zipField));
        const bool extended = m_zip->Extended() != 0;
        if (slot == p || slot == p + 3) {
            return nullptr;
        }
        if (RangeSidesEqual()) {
            if (slot == p + 1) {
                return "From Address";
            }
            if (slot == p + 2) {
                return "To Address";
            }
            if (slot == p + 4 || slot == p + 5) {
                return nullptr;
            }
        }
        if (RangeZipEqual()) {
            static const char* const kPlaceLabels[4] = {"ZipCode", "City", "Settlement", "State"};
            const int32_t placeTexts = extended ? 4 : 2;
            if (slot >= z && slot < z + placeTexts) {
                return kPlaceLabels[slot - z];
            }
            if (slot >= p + 6 && slot < p + 6 + placeTexts) {
                return nullptr;
            }
        }
    }
    // Behind the items the group's names go by the field shown, not by the view position.
    return GetReaderFieldName(position);
}

// ---- Export to the field table ------------------------------------------------------------------

void MainLayRecord::ExportTexts()
{
    if (m_handle == nullptr || m_handle->fieldTable == nullptr || m_group == nullptr) {
        return;
    }
    const auto row = static_cast<uint32_t>(static_cast<uint16_t>(m_group->tableIndex));
    if (m_table != nullptr) {
        // The table's parts are its texts, rewritten within their buffers.
        std::vector<std::vector<char>>& parts = m_handle->table.partBuffers;
        for (uint32_t part = 0; part < m_table->PartCount() && part < parts.size(); ++part) {
            if (parts[part].empty()) {
                continue;
            }
            CRefStrStd value(parts[part].data());
            m_handle->fieldTable->FormatValue(row, part, value);
            const size_t length = std::min(std::strlen(value.c_str()), parts[part].size() - 1);
            std::memmove(parts[part].data(), value.c_str(), length);
            parts[part][length] = '\0';
        }
        return;
    }
    const uint32_t count = GetViewCount();
    for (uint32_t position = 0; position < count; ++position) {
        const int32_t slot = SlotOfPosition(position);
        const char* text = SlotText(slot);
        if (slot < 0 || text == nullptr) {
            continue;
        }
        CRefStrStd value(text);
        m_handle->fieldTable->FormatValue(row, static_cast<uint32_t>(slot), value);
        SetSlot(static_cast<uint32_t>(slot), value.c_str(), std::strlen(value.c_str()));
    }
}

bool MainLayRecord::IsFieldShown(uint32_t position) const
{
    uint32_t item = 0;
    if (m_handle == nullptr || m_handle->fieldTable == nullptr || InItems(position, &item)) {
        return true;
    }
    const uint32_t row = m_group != nullptr ? static_cast<uint16_t>(m_group->tableIndex) : 0xFFFFu;
    if (m_table != nullptr) {
        return m_handle->fieldTable->Get(row, position) != 0;
    }
    const int32_t slot = SlotOfPosition(position);
    return slot < 0 || m_handle->fieldTable->Get(row, static_cast<uint32_t>(slot)) != 0;
}

bool MainLayRecord::ReadFoundRecord(char* buffer, uint32_t* slot, bool withFields, bool format)
{
    if (buffer == nullptr) {
        return false;
    }
    if (m_table != nullptr) {
        return m_table->ReadSeekRow(buffer, slot, withFields ? 1 : 0) != 0;
    }
    if (m_cursorActive == 0 || m_active == nullptr) {
        return false;
    }
    buffer[101] = static_cast<char>(255);
    buffer[99] = '\0';
    const uint32_t found = m_active->GetPosition().record;
    uint8_t code = 0;
    if (!SlotInRange(found) || !ReadMain(found, nullptr, nullptr, nullptr, &code)) {
        return false;
    }
    buffer[100] = static_cast<char>(code);
    if (withFields && !ReadCurrentFields()) {
        return false;
    }
    if (!ReadNameByNumber(found, buffer, kNameRoom, format)) {
        return false;
    }
    if (withFields) {
        FillRangeTexts();
        ExportTexts();
    }
    if (slot != nullptr) {
        *slot = found;
    }
    return true;
}

// ---- House-number range link ----------------------------------------------------------------------

bool MainLayRecord::SetRangeField(uint16_t field)
{
    if (!m_fields.empty()) {
        return false;
    }
    m_rangeField = field;
    // The numbers' places are zip/city records: a range needs the record's own zip reference,
    // in a field of its own (a range field on the zip field fails the validity test).
    if (m_range == nullptr && m_zip != nullptr && m_zipField != kNoIndex && field != m_zipField) {
        m_range = std::make_unique<CAddressRange>(m_addFields, m_zip);
    }
    return m_range != nullptr;
}

void MainLayRecord::MarkAddressInfo()
{
    if (m_group != nullptr && m_range != nullptr && m_rangeField != kNoIndex) {
        m_group->addressInfo = 1;
    }
}

void MainLayRecord::ParseRangeNumbers(char* text, bool cut)
{
    // Number formats carried by the name are the record's unless its field list gave them; a
    // formatted name loses them.
    if (m_range == nullptr || m_rangeField == kNoIndex || m_range->HasFormats()) {
        return;
    }
    m_range->ParseNumbers(text, cut);
    m_range->FormatSide(0);
    m_range->FormatSide(1);
}

void MainLayRecord::ComputeNumberIndexes()
{
    m_lowText = kNoIndex;
    m_highText = kNoIndex;
    if (m_group == nullptr || m_group->addressInfo == 0) {
        return;
    }
    if (m_range != nullptr && m_range->IsLoaded() && m_rangeField != kNoIndex) {
        const auto p = static_cast<uint16_t>(TextPosition(m_rangeField));
        bool any = false;
        uint32_t low = 0;
        uint32_t high = 0;
        for (int side = 0; side < 2; ++side) {
            const CAddressRange::Side& numbers = m_range->GetSide(side);
            if (numbers.parity == kParityUndefined) {
                continue;
            }
            const auto at = static_cast<uint16_t>(p + 1 + 3 * side);
            const uint32_t values[2] = {static_cast<uint32_t>(numbers.first), static_cast<uint32_t>(numbers.last)};
            for (int k = 0; k < 2; ++k) {
                const auto position = static_cast<uint16_t>(at + k);
                if (!any || values[k] < low) {
                    low = values[k];
                    m_lowText = position;
                }
                if (!any || values[k] > high) {
                    high = values[k];
                    m_highText = position;
                }
                any = true;
            }
        }
        if (!any) {
            m_lowText = static_cast<uint16_t>(p + 1);
            m_highText = static_cast<uint16_t>(p + 1);
        }
        return;
    }
    if (m_fromField != kNoIndex && m_toField != kNoIndex) {
        const char* fromText = GetFieldText(m_fromField);
        const char* toText = GetFieldText(m_toField);
        const unsigned long from = std::strtoul(fromText != nullptr ? fromText : "", nullptr, 10);
        const unsigned long to = std::strtoul(toText != nullptr ? toText : "", nullptr, 10);
        m_lowText = to < from ? m_toField : m_fromField;
        m_highText = from >= to ? m_fromField : m_toField;
    }
}
