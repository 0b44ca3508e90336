// The place-group database of a map set: "gplaces.ini" names an embedded database of zip
// records, name texts, places and a zip index (or a pure zip link), with the zip table's sort
// and format rules and an optional state list. It finds places by name or zip, walks them and
// reads their names, zip texts and positions. One object belongs to one thread; Clone gives
// another thread its own task and cursors over the same databases.
#pragma once

#include "CDbKeyCursor.h"
#include "CDbRangeIterator.h"
#include "ZipCityTbl.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// States of a state file, in name order.
class CPlaceGroupStateList {
public:
    static constexpr uint16_t kNoState = 0xFFFF;
    struct Entry {
        std::string name{};
        uint16_t number = kNoState;
        CDbCollation collation{};
    };

    virtual ~CPlaceGroupStateList() = default;
    // Section "STATES": "QTY" entries "0".."QTY - 1", each words of a name then its number
    // (plus numberBase, 16 bits). False when the file cannot be opened or QTY is 0; a line of
    // fewer than two words ends the reading and keeps what was read.
    bool Load(const char* path, uint16_t numberBase, const CDbCollation& collation);
    uint16_t Find(const char* name) const;
    bool IsLoaded() const { return m_loaded; }
    size_t Count() const { return m_entries.size(); }
    const Entry* At(size_t i) const { return i < m_entries.size() ? &m_entries[i] : nullptr; }

private:
    std::vector<Entry> m_entries;
    bool m_loaded = false;
};

class CPlaceGroupDatabase;

// Records of 10003 as a pure zip link: zip/city row, and x, y when the places have them.
class CPureZipLink : public IDbTextProvider {
public:
    void Init(int32_t database, int32_t file, int32_t type, EngDbTask task, CPlaceGroupDatabase* owner);
    void CloneFrom(const CPureZipLink& source, EngDbTask task, CPlaceGroupDatabase* owner);
    bool IsValid() const { return m_file >= 0 && m_type >= 10000; }
    bool ReadFields(uint32_t record);
    bool GetZipRow(uint32_t record, uint32_t* row);
    bool GetPosition(uint32_t record, double* x, double* y);
    int GetText(uint32_t record, char* buffer, uint32_t size, int flag, int mode) override;
    bool GetZipRecord(uint32_t record, char* buffer, uint32_t size, CZipCityRecord& out);
    uint32_t Count() const { return m_count; }

private:
    int32_t m_database = -1;
    EngDbTask m_task = nullptr;
    int32_t m_file = -1;
    int32_t m_type = -1;
    CPlaceGroupDatabase* m_owner = nullptr;
    uint32_t m_count = 0;
    uint32_t m_words[3] = {};
};

class CPlaceGroupDatabase : public IDbTextProvider, public IDbIndexRecordSource {
public:
    static constexpr size_t kWorkBytes = 1100;
    static constexpr int32_t kPlaceFile = 2;
    static constexpr int32_t kPlaceType = 10002;
    static constexpr int32_t kZipIndexFile = 3;
    static constexpr int32_t kZipIndexType = 10003;

    CPlaceGroupDatabase(const char* configurationPath, uint16_t numberBase);
    ~CPlaceGroupDatabase() override;
    CPlaceGroupDatabase(const CPlaceGroupDatabase&) = delete;
    CPlaceGroupDatabase& operator=(const CPlaceGroupDatabase&) = delete;

    // holder: a one-word engine block whose word is the decompression work area of the task
    // (null: the task reserves its own), as the map context makes it.
    bool Open(void* holder);
    // On a task of the holder's work area; null unless opened, or when the clone cannot be made.
    CPlaceGroupDatabase* Clone(void* holder);
    bool IsOpen() const { return m_opened; }

    bool UseNameCursor();
    bool UseZipCursor();
    bool Find(const char* text, int* status);
    bool GoTo(CDbKeyPosition position);
    bool First();
    bool Last();
    bool Next();
    bool Prev();
    void ClearPositioned() { m_positioned = false; }
    const CDbCollation& GetCollation() const;
    CDbKeyPosition Position() const { return m_position; }

    bool GetPlaceName(const CDbKeyPosition& position, char* buffer, uint32_t size, int* isCity, uint32_t* zipRow,
                      int* hasAlternate);
    int GetText(uint32_t row, char* buffer, uint32_t size, int flag, int mode) override;
    bool GetZipText(const CDbKeyPosition& position, char* buffer, uint32_t size);
    bool GetPosition(const CDbKeyPosition& position, double* x, double* y);
    bool ReadZipCityRecord(uint32_t row, CZipCityRecord& out);
    bool HasZipIndex() const;
    uint16_t FindStateNumber(const char* name) const;
    uint16_t GetStateCount() const;
    CPlaceGroupStateList::Entry GetStateEntry(size_t index) const;

    bool ReadIndexRecord(uint32_t n, uint32_t* zipRow, uint32_t* placeRow) override;
    ZipCityTbl& Zips() { return m_zips; }
    bool PlacesHaveCoordinates() const { return m_coordinates; }
    // The order in use, and whether the zip order is a pure zip link (its keys are records).
    bool InZipOrder() const { return m_zipMode; }
    bool UsesPureZipLink() const { return m_link.IsValid(); }
    uint32_t PlaceCount() const { return m_placeCount; }

private:
    class ZipTexts final : public IDbTextProvider {
    public:
        explicit ZipTexts(CPlaceGroupDatabase& db) : m_db(db) {}
        int GetText(uint32_t n, char* buffer, uint32_t size, int, int) override;

    private:
        CPlaceGroupDatabase& m_db;
    };

    bool OpenDatabase(const char* path, void* holder);
    void CreateCursors(uint16_t collation);
    void FreeCursors();
    bool Take(int ok);
    bool ZipModeLink() const { return m_link.IsValid() && m_zipMode; }
    bool ReadPlace(uint32_t row, uint32_t* words);

    std::string m_configPath;
    uint16_t m_numberBase;
    bool m_opened = false;
    EngDbTask m_task = nullptr;
    bool m_databaseOpen = false;
    int32_t m_database = -1;
    ZipCityTbl m_zips;
    CZipCityRecord m_zipRecord;
    CDbRecordCache m_nameCache;
    uint32_t m_placeCount = 0;
    bool m_coordinates = false;
    int32_t m_zipIndexFile = -1;
    int32_t m_zipIndexType = -1;
    uint32_t m_zipIndexCount = 0;
    CPureZipLink m_link;
    CDbKeyCursor* m_nameCursor = nullptr;
    CDbKeyCursor* m_zipCursor = nullptr;
    CDbKeyCursor* m_current = nullptr;
    bool m_zipMode = false;
    ZipTexts m_zipTexts{*this};
    bool m_positioned = false;
    CDbKeyPosition m_position{};
    std::shared_ptr<CPlaceGroupStateList> m_states;
    bool m_clone = false;
    char m_work[kWorkBytes + 1] = {};
};
