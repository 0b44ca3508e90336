#include "ZipCityTbl.h"

#include "CFastCacheCursor.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t kStatisticsSize = CFastCacheCursor::kDatabaseRecordSize;
constexpr size_t kWorkWords = 16;

uint32_t Word(const uint8_t* bytes, size_t index)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes + index * sizeof value, sizeof value);
    return value;
}

void CopyCut(const char* text, char* out, size_t room)
{
    if (out == nullptr || room == 0) {
        return;
    }
    const size_t length = std::min(std::strlen(text), room - 1);
    std::memmove(out, text, length);
    out[length] = '\0';
}

int Sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// Same collation: both given and built for the same index.
bool SameCollation(const CCollatedText& a, const CCollatedText& b)
{
    return a.collation != nullptr && b.collation != nullptr && a.collation->Mode() == b.collation->Mode();
}

int CollatedCompare(const CCollatedText& a, const CCollatedText& b)
{
    const char* left = a.text != nullptr ? a.text : "";
    const char* right = b.text != nullptr ? b.text : "";
    if (SameCollation(a, b)) {
        return Sign(a.collation->Compare(left, right, true));
    }
    return Sign(std::strcmp(left, right));
}

}  // namespace

void CZipCityRecord::Clear()
{
    zipNumber = 0;
    city.clear();
    zip.clear();
    settlement.clear();
    state.clear();
    cityAlternateCount = 0;
    settlementAlternateCount = 0;
    hasSettlementAndState = 0;
    zipIsText = 0;
    plainNumber = 1;
    sortOrder = 0;
}

const char* CZipCityRecord::Pick(const std::string& text, const uint16_t* offsets, uint32_t count, uint16_t index)
{
    if (index == kPrimary) {
        return text.c_str();
    }
    if (index < count && offsets[index] < text.size()) {
        return text.c_str() + offsets[index] + 1;
    }
    return nullptr;
}

bool SplitAlternatives(CZipCityRecord& record, EZipCityText which)
{
    const bool city = which == EZipCityText::City;
    std::string& text = city ? record.city : record.settlement;
    uint16_t* offsets = city ? record.cityAlternates : record.settlementAlternates;
    uint32_t& count = city ? record.cityAlternateCount : record.settlementAlternateCount;
    count = 0;
    // Texts come from 1100-byte buffers, so offsets fit 16 bits.
    for (size_t i = 0; i < text.size() && i <= UINT16_MAX; ++i) {
        if (text[i] != CZipCityRecord::kAlternateMark) {
            continue;
        }
        if (count == CZipCityRecord::kMaxAlternates) {
            // Beyond the alternates kept: the last one ends here instead of showing the mark.
            text.resize(i);
            break;
        }
        text[i] = '\0';
        offsets[count++] = static_cast<uint16_t>(i);
    }
    return count != 0;
}

bool CollatedEqual(const CCollatedText& a, const CCollatedText& b)
{
    return CollatedCompare(a, b) == 0;
}

bool CollatedLess(const CCollatedText& a, const CCollatedText& b)
{
    return CollatedCompare(a, b) < 0;
}

int CompareNameIds(uint32_t a, uint32_t b)
{
    const uint32_t slotA = a & 0x00FFFFFFu;
    const uint32_t slotB = b & 0x00FFFFFFu;
    if (slotA != slotB) {
        return slotA > slotB ? 1 : -1;
    }
    const uint32_t offsetA = a >> 24;
    const uint32_t offsetB = b >> 24;
    return offsetA > offsetB ? 1 : (offsetA < offsetB ? -1 : 0);
}

ZipCityTbl::ZipCityTbl()
{
    m_names.database = -1;
    m_names.recordType = -1;
}

void ZipCityTbl::Bind(EngDbTask dbTask, CDbRecordCache* nameCache)
{
    m_task = dbTask;
    m_names.task = dbTask;
    m_names.cache = nameCache;
}

void ZipCityTbl::Init(int32_t databaseNumber, int32_t fileNumber, int32_t type, int16_t nameFile, int32_t nameType,
                      int extendedLayout)
{
    m_database = databaseNumber;
    m_file = fileNumber;
    m_recordType = type;
    m_extended = extendedLayout;
    const uint8_t* entry =
        EngFastCacheCursor.Holds(kStatisticsSize) ? EngFastCacheCursor.Peek(kStatisticsSize) : nullptr;
    CountRecords(entry);
    // The name texts are always counted in the database, also with statistics.
    m_names.Begin(databaseNumber, nameFile, nameType, m_task, nullptr);
    if (entry != nullptr) {
        EngFastCacheCursor.Take(kStatisticsSize);
    }
}

void ZipCityTbl::CountRecords(const uint8_t* statisticsEntry)
{
    m_count = 0;
    if (!IsValid()) {
        return;
    }
    if (statisticsEntry != nullptr) {
        m_count = Word(statisticsEntry, 0);
        return;
    }
    m_count = EngDbCountSlots(m_task, m_database, m_recordType);
}

bool ZipCityTbl::ReadWords(uint32_t slot, CZipPlaceFields& out)
{
    if (slot == 0 || slot > m_count || !IsValid()) {
        return false;
    }
    IEngDbCalls& db = EngDbCalls();
    if (db.BeginRecordAt(m_database, static_cast<uint32_t>(m_file), slot, m_task) != 0) {
        return false;
    }
    uint8_t work[kWorkWords * sizeof(uint32_t)] = {};
    const int32_t read = db.ReadRecord(work, sizeof work, m_task);
    const int32_t end = db.End(m_task);
    if (read != 0 || end != 0) {
        return false;
    }
    out.zip = static_cast<int32_t>(Word(work, 0));
    out.city = Word(work, 1);
    out.settlement = m_extended != 0 ? Word(work, 2) : 0;
    out.state = m_extended != 0 ? Word(work, 3) : 0;
    return true;
}

bool ZipCityTbl::ReadRawRecord(uint32_t slot, CZipPlaceFields& out)
{
    return ReadWords(slot, out);
}

bool ZipCityTbl::ReadTextInto(uint32_t nameId, std::string& out)
{
    if (!m_names.GetText(nameId, m_text, kTextBufferSize - 1, false, false)) {
        return false;
    }
    out = m_text;
    return true;
}

bool ZipCityTbl::ReadRecord(uint32_t slot, CZipCityRecord& out)
{
    out.Clear();
    CZipPlaceFields fields;
    if (!ReadWords(slot, fields)) {
        return false;
    }
    out.hasSettlementAndState = m_extended;
    out.plainNumber = m_plainNumber;
    out.sortOrder = m_sortOrder;
    if (!ReadTextInto(fields.city, out.city)) {
        return false;
    }
    int isText = 0;
    if (!FormatZip(fields.zip, m_text, kTextBufferSize, &isText)) {
        return false;
    }
    out.zipIsText = isText;
    out.zipNumber = isText != 0 ? 0 : static_cast<uint32_t>(fields.zip);
    out.zip = m_text;
    if (m_extended != 0) {
        // Name id 0 stands for no settlement or state: an empty text, not an unreadable record.
        if ((fields.settlement != 0 && !ReadTextInto(fields.settlement, out.settlement)) ||
            (fields.state != 0 && !ReadTextInto(fields.state, out.state))) {
            return false;
        }
    }
    SplitAlternatives(out, EZipCityText::City);
    SplitAlternatives(out, EZipCityText::Settlement);
    return true;
}

bool ZipCityTbl::FormatZip(int32_t zip, char* out, size_t room, int* isText)
{
    if (m_extended != 0 && zip < 0) {
        if (isText != nullptr) {
            *isText = 1;
        }
        return ReadNameText(ZipToNameId(zip), out, room, false, CZipCityRecord::kPrimary, nullptr);
    }
    if (isText != nullptr) {
        *isText = 0;
    }
    const uint32_t number = static_cast<uint32_t>(zip);
    char digits[16];
    std::snprintf(digits, sizeof digits, number <= 1 || m_plainNumber != 0 ? "%" PRIu32 : "%05" PRIu32, number);
    CopyCut(digits, out, room);
    return true;
}

bool ZipCityTbl::ReadNameText(uint32_t nameId, char* out, size_t room, bool split, uint16_t alternate,
                              char** outText)
{
    if (outText != nullptr) {
        *outText = nullptr;
    }
    const bool read = m_names.GetText(nameId, out, room, false, false);
    if (!read || !split || outText == nullptr) {
        return read;
    }
    char* piece = out;
    *outText = piece;
    char* mark = std::strchr(piece, CZipCityRecord::kAlternateMark);
    if (mark == nullptr) {
        return true;
    }
    *mark = '\0';
    if (alternate == CZipCityRecord::kPrimary) {
        return true;
    }
    for (uint32_t passed = 1;; ++passed) {
        piece = mark + 1;
        *outText = piece;
        mark = std::strchr(piece, CZipCityRecord::kAlternateMark);
        if (mark == nullptr) {
            return true;
        }
        *mark = '\0';
        if (passed > alternate) {
            return true;
        }
    }
}

uint32_t ZipCityTbl::ZipToNameId(int32_t zip)
{
    if (zip >= 0) {
        return kNoNameId;
    }
    const uint32_t value = static_cast<uint32_t>(zip);
    return ((value >> 23) & 0xFFu) << 24 | (value & 0x007FFFFFu);
}

int ZipCityTbl::CompareZip(int32_t a, int32_t b)
{
    if (a >= 0) {
        if (b < 0) {
            return -1;
        }
        return a > b ? 1 : (a < b ? -1 : 0);
    }
    if (b >= 0) {
        return 1;
    }
    char left[kZipCompareRoom] = {};
    char right[kZipCompareRoom] = {};
    m_names.GetText(ZipToNameId(a), left, sizeof left, false, false);
    m_names.GetText(ZipToNameId(b), right, sizeof right, false, false);
    return Sign(std::strcmp(left, right));
}

int ZipCityTbl::CompareRecords(const CZipPlaceFields& a, const CZipPlaceFields& b)
{
    int result = CompareNameIds(a.city, b.city);
    if (result == 0 && m_extended != 0) {
        if (m_sortOrder == kSortCitySettlementState) {
            result = CompareNameIds(a.settlement, b.settlement);
            if (result == 0) {
                result = CompareNameIds(a.state, b.state);
            }
        } else if (m_sortOrder == kSortCityStateSettlement) {
            result = CompareNameIds(a.state, b.state);
            if (result == 0) {
                result = CompareNameIds(a.settlement, b.settlement);
            }
        }
    }
    return result != 0 ? result : CompareZip(a.zip, b.zip);
}

int ZipCityTbl::CloneFrom(const ZipCityTbl& source)
{
    *this = source;
    m_task = nullptr;
    m_names.task = nullptr;
    m_names.cache = nullptr;
    return 1;
}
