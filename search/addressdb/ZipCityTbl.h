// The zip/city table of an address database: zip records (a zip value and the name ids of
// city, settlement and state) over the database's name-text records. It turns a record into
// texts, formats zip values, reads names with their alternates and compares records in the
// order the database sorts them. A table and its name-record cache belong to one thread.
#pragma once

#include "CDbCollation.h"
#include "CNameTable.h"
#include "EngDbCalls.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The texts of one zip/city record. The city and settlement texts hold the primary name and
// then alternates, each behind a byte 0x04; after SplitAlternatives every recorded separator
// is a 0 and its offset is kept, so alternate i begins one past offset i.
struct CZipCityRecord {
    static constexpr uint32_t kMaxAlternates = 10;
    static constexpr uint16_t kPrimary = 0xFFFF;
    static constexpr char kAlternateMark = 0x04;

    // The four texts empty, zip number, counts, flags and sort order 0, plain-number flag 1.
    void Clear();
    void Assign(const CZipCityRecord& other) { *this = other; }

    const char* GetState() const { return state.c_str(); }
    // The primary name for kPrimary, alternate index below the count, else null.
    const char* GetCity(uint16_t index) const { return Pick(city, cityAlternates, cityAlternateCount, index); }
    const char* GetSettlement(uint16_t index) const
    {
        return Pick(settlement, settlementAlternates, settlementAlternateCount, index);
    }

    uint32_t zipNumber = 0;   // 0 when the zip code is a text
    std::string city{};
    std::string zip{};
    std::string settlement{};
    std::string state{};
    uint16_t cityAlternates[kMaxAlternates] = {};
    uint32_t cityAlternateCount = 0;
    uint16_t settlementAlternates[kMaxAlternates] = {};
    uint32_t settlementAlternateCount = 0;
    int hasSettlementAndState = 0;
    int zipIsText = 0;
    int plainNumber = 1;
    int sortOrder = 0;

private:
    static const char* Pick(const std::string& text, const uint16_t* offsets, uint32_t count, uint16_t index);
};

enum class EZipCityText { City, Settlement };

// Splits the record's city or settlement text at its 0x04 separators (at most
// kMaxAlternates; the text ends at a further one). True when one was found.
bool SplitAlternatives(CZipCityRecord& record, EZipCityText which);

// A text of a sorted list with the collation it is compared under (null: none).
struct CCollatedText {
    const char* text = nullptr;
    const CDbCollation* collation = nullptr;
};
// Under the collation (primary only) when both carry the same one, else byte-wise; a missing
// text is empty.
bool CollatedEqual(const CCollatedText& a, const CCollatedText& b);
bool CollatedLess(const CCollatedText& a, const CCollatedText& b);

// The four numbers of a zip record as stored.
struct CZipPlaceFields {
    int32_t zip = 0;
    uint32_t city = 0;
    uint32_t settlement = 0;
    uint32_t state = 0;
};

// Record number (bits 0-23) first, then byte offset (bits 24-31): -1, 0 or 1.
int CompareNameIds(uint32_t a, uint32_t b);

class ZipCityTbl {
public:
    static constexpr size_t kTextBufferSize = 1101;
    static constexpr size_t kZipCompareRoom = 101;
    static constexpr uint32_t kNoNameId = 0xFFFFFFFFu;
    static constexpr int kSortCitySettlementState = 1;   // "CI SE ST ZI"
    static constexpr int kSortCityStateSettlement = 2;   // "CI ST SE ZI"

    ZipCityTbl();

    void Bind(EngDbTask dbTask, CDbRecordCache* nameCache);
    // Counts from the start-up statistics when they are loaded (one 164-byte entry per
    // table), else from the database; sets up the name table.
    void Init(int32_t databaseNumber, int32_t fileNumber, int32_t type, int16_t nameFile, int32_t nameType,
              int extendedLayout);
    bool IsValid() const { return m_database >= 0 && m_file >= 0 && m_recordType >= CNameTable::kFirstRecordType; }
    // The entry's first word, else the slot of the type's last record; 0 on any failure.
    void CountRecords(const uint8_t* statisticsEntry);

    bool ReadRecord(uint32_t slot, CZipCityRecord& out);
    bool ReadRawRecord(uint32_t slot, CZipPlaceFields& out);
    // The zip text, cut to room - 1; a text zip (negative, extended layout) is read as a name.
    bool FormatZip(int32_t zip, char* out, size_t room, int* isText);
    // With split and out pointer: *outText names the primary name (index kPrimary), the
    // alternate of that index, or the last piece when there are fewer.
    bool ReadNameText(uint32_t nameId, char* out, size_t room, bool split, uint16_t alternate, char** outText);
    static uint32_t ZipToNameId(int32_t zip);
    int CompareZip(int32_t a, int32_t b);
    int CompareRecords(const CZipPlaceFields& a, const CZipPlaceFields& b);
    // A copy for a cloned handle: no task, no cache until Bind.
    int CloneFrom(const ZipCityTbl& source);

    int32_t Database() const { return m_database; }
    int Extended() const { return m_extended; }
    int PlainNumber() const { return m_plainNumber; }
    int SortOrder() const { return m_sortOrder; }
    uint32_t RecordCount() const { return m_count; }
    const CDbCollation& Collation() const { return m_collation; }
    CNameTable& Names() { return m_names; }

    void SetPlainNumber(int plain) { m_plainNumber = plain; }
    void SetSortOrder(int order) { m_sortOrder = order; }
    void SetCollationIndex(uint16_t index) { m_collation.Build(index); }

    uint16_t ownIndex = 0;

private:
    // Begin, read into the work words, End; false on any failure or a slot outside 1..count.
    bool ReadWords(uint32_t slot, CZipPlaceFields& out);
    bool ReadTextInto(uint32_t nameId, std::string& out);

    EngDbTask m_task = nullptr;
    int32_t m_database = -1;
    int32_t m_file = -1;
    int32_t m_recordType = -1;
    uint32_t m_count = 0;
    CNameTable m_names;
    int m_extended = 0;
    CDbCollation m_collation{kCollationCase};
    int m_plainNumber = 1;
    int m_sortOrder = 0;
    char m_text[kTextBufferSize] = {};
};
