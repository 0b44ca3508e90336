// The place index table of an address database: place records (cities and settlements of the
// zip/city table, each with the run of index records that name its streets), index records in
// name order, optional zip index records in zip order or a pure zip index. It finds places by
// name or zip, walks them in sorted order and reads their names, zip texts, values and
// positions. One table belongs to one thread; a cloned handle copies it (CloneFrom).
#pragma once

#include "CDbKeyCursor.h"
#include "CDbRangeIterator.h"
#include "CNameTable.h"
#include "ZipCityTbl.h"

#include <cstddef>
#include <cstdint>

// Reads one record of a record type in a file as 32-bit words (4-byte fields in order).
bool EngDbReadWords(EngDbTask task, int32_t database, int32_t file, uint32_t slot, uint32_t* words, size_t count);

// The pure zip index: pure records {zip/city row, value 1, value 2, x, y} sorted by zip text,
// with index records like the table's.
class CPureZipIndex : public IDbTextProvider {
public:
    void Init(int32_t database, int32_t indexFile, int32_t indexType, int32_t pureFile, int32_t pureType,
              EngDbTask task, ZipCityTbl* zipTable, bool coordinates);
    void CloneFrom(const CPureZipIndex& source, EngDbTask task, ZipCityTbl* zipTable);
    bool IsValid() const { return m_indexFile >= 0 && m_indexType >= 10000 && m_pureFile >= 0 && m_pureType >= 10000; }
    bool Bind(uint32_t record);
    bool GetValues(uint32_t record, uint32_t* value1, uint32_t* value2);
    bool GetZipRow(uint32_t record, uint32_t* row);
    bool GetPosition(uint32_t record, double* x, double* y);
    bool ReadIndexRecord(uint32_t n, uint32_t* w0, uint32_t* w1);
    // The zip text of the record's zip/city row.
    int GetText(uint32_t record, char* buffer, uint32_t size, int flag, int mode) override;
    uint32_t PureCount() const { return m_pureCount; }
    uint32_t IndexCount() const { return m_indexCount; }

private:
    void Count();

    uint32_t m_pureCount = 0;
    uint32_t m_indexCount = 0;
    int32_t m_database = -1;
    EngDbTask m_task = nullptr;
    bool m_coordinates = false;
    int32_t m_pureFile = -1;
    int32_t m_pureType = -1;
    int32_t m_indexFile = -1;
    int32_t m_indexType = -1;
    ZipCityTbl* m_zipTable = nullptr;
    uint32_t m_cacheWords[5] = {};
    uint32_t m_cached = 0;
};

// How the layer's record reader gives the text of an index record's id whose top bit is
// clear (set by the handle with the owning layer).
class IPlaceNameReader {
public:
    virtual ~IPlaceNameReader() = default;
    virtual bool ReadName(uint32_t id, char* buffer, uint32_t size, int flags) = 0;
};

struct CPlaceIndexRecord {
    uint32_t nameReference = 0xFFFFFFFFu;
    uint32_t value1 = 0;
    uint32_t value2 = 0;
    double x = 0;
    double y = 0;
    bool hasPosition = false;
};

struct CPlaceTableNumbers {
    int32_t database = -1;
    int32_t indexFile = -1, indexType = -1;
    int32_t placeFile = -1, placeType = -1;
    int16_t nameFile = -1;
    int32_t nameType = -1;
    int32_t zipFile = -1, zipType = -1;
    int32_t pureIndexFile = -1, pureIndexType = -1, pureFile = -1, pureType = -1;
    int32_t nameField = -1, value1Field = -1, value2Field = -1, xField = -1, yField = -1;
};

class CPlaceIndexTable : public IDbTextProvider, public IDbIndexRecordSource {
public:
    static constexpr size_t kWorkBytes = 1100;
    static constexpr size_t kNameCompareRoom = 100;

    CPlaceIndexTable();
    ~CPlaceIndexTable() override;
    CPlaceIndexTable(const CPlaceIndexTable&) = delete;
    CPlaceIndexTable& operator=(const CPlaceIndexTable&) = delete;

    void Init(const CPlaceTableNumbers& numbers, EngDbTask task, CDbRecordCache* nameCache, ZipCityTbl* zipTable,
              bool cityCheck, bool usePureIndex);
    void CloneFrom(const CPlaceIndexTable& source, EngDbTask task, CDbRecordCache* nameCache, ZipCityTbl* zipTable);
    void SetCollation(uint16_t index);
    void SetNameReader(IPlaceNameReader* reader) { m_nameReader = reader; }
    bool IsValid() const;
    bool HasNames() const { return IsValid() && m_names.count != 0; }
    bool HasZipIndex() const;

    bool ReadIndexRecord(uint32_t n, uint32_t* w0, uint32_t* w1) override;
    bool DecodeIndexEntry(uint32_t n, uint32_t* firstRow, uint32_t* runLength);
    bool GetIndexName(uint32_t n, char* buffer, uint32_t size, int flags);
    bool GetZipTextOfIndex(uint32_t n, char* buffer, uint32_t size);
    bool ReadPlace(uint32_t row, CPlaceIndexRecord& out);
    bool ReadPlaceValues(uint32_t row, uint32_t* value1, uint32_t* value2);
    bool ReadPlacePosition(const CDbKeyPosition& position, double* x, double* y);
    bool ReadZipIndexRecord(uint32_t n, uint32_t* zipRow, uint32_t* placeRow);
    bool GetZipText(const CDbKeyPosition& position, char* buffer, uint32_t size);
    bool GetPlaceName(const CDbKeyPosition& position, char* buffer, uint32_t size, int* isCity, uint32_t* zipRow,
                      int* hasAlternate);
    int GetText(uint32_t row, char* buffer, uint32_t size, int flag, int mode) override;

    bool UseNameCursor();
    bool UseZipCursor();
    bool Find(const char* text, int* status);
    bool GoTo(CDbKeyPosition position);
    bool First();
    bool Last();
    bool Next();
    bool Prev();
    bool GetCurrent(uint32_t* row, uint32_t* value1, uint32_t* value2);
    void ClearPositioned() { m_positioned = false; }
    const CDbCollation& GetCollation() const;
    bool FindPlace(const char* text, bool cityWanted, const CZipCityRecord& zip, CDbKeyPosition* out,
                   bool useZipCursor, bool exact);
    bool FindPlacePosition(const char* text, bool cityWanted, const CZipCityRecord& zip, bool useZipCursor,
                           double* x, double* y);

    uint32_t IndexCount() const { return m_ni; }
    uint32_t FullIndexCount() const { return m_fullIndexCount; }
    uint32_t PlaceCount() const { return m_np; }
    uint32_t ZipIndexCount() const { return m_nz; }
    bool HasTerminator() const { return m_terminator; }
    bool InZipOrder() const { return m_zipMode; }
    bool UsesPureIndex() const { return m_usePure; }
    bool HasCoordinates() const { return m_coordinates; }
    bool CityCheck() const { return m_cityCheck; }
    bool IsPositioned() const { return m_positioned; }
    CDbKeyPosition Position() const { return m_position; }

    // The texts of index records, for a key cursor that walks a place's runs.
    IDbTextProvider* IndexNameProvider() { return &m_indexNames; }

    uint16_t ownIndex = 0;

private:
    // Text providers over the table's index-record names and zip index records.
    class IndexNames final : public IDbTextProvider {
    public:
        explicit IndexNames(CPlaceIndexTable& table) : m_table(table) {}
        int GetText(uint32_t n, char* buffer, uint32_t size, int flag, int) override
        {
            return m_table.GetIndexName(n, buffer, size, flag) ? 1 : 0;
        }

    private:
        CPlaceIndexTable& m_table;
    };
    class ZipTexts final : public IDbTextProvider {
    public:
        explicit ZipTexts(CPlaceIndexTable& table) : m_table(table) {}
        int GetText(uint32_t n, char* buffer, uint32_t size, int, int) override
        {
            return m_table.GetZipTextOfIndex(n, buffer, size) ? 1 : 0;
        }

    private:
        CPlaceIndexTable& m_table;
    };

    class ZipIndexes final : public IDbIndexRecordSource {
    public:
        explicit ZipIndexes(CPlaceIndexTable& table) : m_table(table) {}
        bool ReadIndexRecord(uint32_t n, uint32_t* zipRow, uint32_t* placeRow) override
        {
            return m_table.ReadZipIndexRecord(n, zipRow, placeRow);
        }

    private:
        CPlaceIndexTable& m_table;
    };

    void ReadCounts(const uint8_t* statistics);
    void CreateCursors(uint16_t nameCollation, uint16_t zipCollation);
    void FreeCursors();
    bool ZipModePure() const { return m_usePure && m_zipMode; }
    bool Take(int ok);
    bool ZipTextOfRow(uint32_t zipRow, char* buffer, uint32_t size);
    uint32_t Field(const uint32_t* words, int32_t field) const;
    bool ReadPlaceWords(uint32_t row, uint32_t* words);

    CPlaceTableNumbers m_n;
    EngDbTask m_task = nullptr;
    CPureZipIndex m_pure;
    bool m_usePure = false;
    bool m_coordinates = false;
    bool m_cityCheck = false;
    uint32_t m_ni = 0;
    uint32_t m_np = 0;
    uint32_t m_nz = 0;
    uint32_t m_fullIndexCount = 0;
    bool m_terminator = false;
    ZipCityTbl* m_zipTable = nullptr;
    CZipCityRecord m_zipRecord;
    CDbKeyCursor* m_nameCursor = nullptr;
    CDbKeyCursor* m_zipCursor = nullptr;
    CDbKeyCursor* m_current = nullptr;
    bool m_zipMode = false;
    CNameTable m_names;
    IPlaceNameReader* m_nameReader = nullptr;
    IndexNames m_indexNames{*this};
    ZipTexts m_zipTexts{*this};
    ZipIndexes m_zipIndexes{*this};
    bool m_positioned = false;
    CDbKeyPosition m_position{};
    char m_work[kWorkBytes + 1] = {};
};
