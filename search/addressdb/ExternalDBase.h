// The address database handle: the address databases of all open map sets in one engine task,
// their record types laid out as tables (a zip/city table, a place index table and an
// additional-fields table per database, a layer table reader per address table), the work
// parts those tables share and the letter ranges of the last five layer tables asked for.
//
// The map context owns the handle that opened the databases; sessions with databases of
// their own read through clones, each with its own task, caches, text slots and tables. A
// handle belongs to one thread at a time; the name groups and map layer entries the opening
// rewrote are shared read-only between the owner and its clones.
#pragma once

#include "CLetterRangeCache.h"
#include "CNameTable.h"
#include "CPlaceIndexTable.h"
#include "IExternalDBase.h"
#include "MainLayRecord.h"
#include "ZipCityTbl.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CAddressTableRef;
class CEngineState;
class CNameGroupTable;
class CSimpleAddressInfo;
class CStringPool;
struct CEngLayerRecord;

// Makes, clones and frees the additional-fields tables of the databases; without it the
// handle walks over their record groups and links no such table.
class IAddFieldsTables {
public:
    static constexpr int kParts = 3;
    virtual ~IAddFieldsTables() = default;
    // A table reading through the handle's task.
    virtual ILayerAddFields* Create(uint16_t databaseIndex, EngDbTask task) = 0;
    // Over the group's record types (k + 2, k + 1, k); false when the table is not complete.
    virtual bool Init(ILayerAddFields& table, int32_t database, const int32_t files[kParts],
                      const int32_t types[kParts]) = 0;
    // A copy reading through the clone's task; null when it cannot be made.
    virtual ILayerAddFields* Clone(const ILayerAddFields& source, EngDbTask task) = 0;
    virtual void Destroy(ILayerAddFields* table) = 0;
};

// What the map configuration read for one database.
struct CExternalDbLayout {
    enum : int { kZipTable = 0, kAddFieldsTable = 1, kExtendedAddress = 2, kTableRefs = 3 };
    int16_t poiIndex = -1;
    int16_t helpIndex = -1;
    const CAddressTableRef* tables = nullptr;   // kTableRefs entries, or none
    const CSimpleAddressInfo* simple = nullptr;
};

// What the opening takes from the map engine.
struct CExternalDbServices {
    CEngineState* startupState = nullptr;   // the start-up statistics, null for none
    int32_t pages = 0;                      // database pages of the task
    IAddFieldsTables* addFields = nullptr;
};

class ExternalDBase final : public IExternalDBase {
public:
    static constexpr size_t kScratchBytes = 101;
    static constexpr uint16_t kNoMap = 0xFFFF;

    // names: ";"-joined, database n the n-th; layouts: one per name. The layers' and groups'
    // table indexes become global table indexes. holder: a word holding the task's work area.
    ExternalDBase(const char* names, CEngLayerRecord* layers, uint16_t layerCount, CNameGroupTable* const* groups,
                  uint16_t groupCount, const CExternalDbLayout* layouts, void* holder,
                  const CExternalDbServices& services = {});
    ~ExternalDBase() override;
    ExternalDBase(const ExternalDBase&) = delete;
    ExternalDBase& operator=(const ExternalDBase&) = delete;

    bool IsValidate() const { return m_valid != 0; }
    // A handle on the same databases for another thread; null when the source is not valid
    // or no memory is left, else a handle the caller tests with IsValidate.
    ExternalDBase* Clone(void* holder) override;
    // The 39 ranges of the layer table named by the key's low 16 bits; owned by the cache.
    const CDbLetterRange* GetLetterIndex(uint32_t key);

    // The list of the owner that opened last, "" when none is open.
    static std::string DatabaseList();

    EngDbTask Task() const { return m_parts.task; }
    uint16_t DatabaseCount() const { return m_databaseCount; }
    uint16_t TableCount() const { return m_tableCount; }
    MainLayRecord* LayerTable(uint32_t index) const { return index < m_tables.size() ? m_tables[index].get() : nullptr; }
    ZipCityTbl* ZipTable(uint32_t database) { return database < m_zips.size() ? &m_zips[database] : nullptr; }
    CPlaceIndexTable* PlaceTable(uint32_t database) const
    {
        return database < m_places.size() ? m_places[database].get() : nullptr;
    }
    ILayerAddFields* AddFieldsTable(uint32_t database) const
    {
        return database < m_addFields.size() ? m_addFields[database] : nullptr;
    }
    // The first global table index of a database.
    uint16_t FirstTable(uint32_t database) const { return database < m_firstTables.size() ? m_firstTables[database] : 0; }
    uint16_t MapIndexOf(uint32_t database) const
    {
        return database < m_mapIndexes.size() ? m_mapIndexes[database] : kNoMap;
    }
    // The global tables of the database that belongs to map number mapIndex (a name group
    // tied them); false when no database belongs to it or it has no tables.
    bool TablesOfMap(uint16_t mapIndex, uint16_t* firstTable, uint16_t* tableCount) const;
    CEngLayerRecord* Layers() const { return m_layers; }
    uint16_t LayerCount() const { return m_layerCount; }
    CLayerHandleParts& Parts() { return m_parts; }
    CDbRecordCache& PlaceNames() { return m_placeNames; }
    CDbRecordCache& ZipNames() { return m_zipNames; }
    char* Scratch() { return m_scratch; }
    ILayerFeatureNames* FeatureNames() const { return m_parts.featureNames; }
    void SetFeatureNames(ILayerFeatureNames* names) { m_parts.featureNames = names; }
    // Not owned; clones made afterwards share it.
    void SetFieldTable(CBitTable* table) { m_parts.fieldTable = table; }
    bool IsOwner() const { return m_owner == 0; }

private:
    struct Dictionary;
    struct DatabaseInfo;
    // The place index table's names of index records, read by the layer table linked to it.
    class PlaceNameReader final : public IPlaceNameReader {
    public:
        MainLayRecord* table = nullptr;
        bool ReadName(uint32_t id, char* buffer, uint32_t size, int flags) override
        {
            return table != nullptr && table->ReadName(id, buffer, size, flags != 0);
        }
    };

    explicit ExternalDBase(int owner);
    void Open(const char* names, CNameGroupTable* const* groups, uint16_t groupCount, const CExternalDbLayout* layouts,
              void* holder, const CExternalDbServices& services);
    bool ReadDictionary(Dictionary& dict) const;
    bool ReadDatabases(const char* names, const Dictionary& dict, std::vector<DatabaseInfo>& out) const;
    bool CountTables(const std::vector<DatabaseInfo>& infos, const CExternalDbLayout* layouts,
                     std::vector<uint16_t>& counts) const;
    void RewriteTableIndexes(CNameGroupTable* const* groups, uint16_t groupCount, const std::vector<uint16_t>& counts);
    bool CreateTables(const CExternalDbServices& services);
    bool WalkDatabase(uint16_t d, const DatabaseInfo& info, const Dictionary& dict, const CExternalDbLayout& layout,
                      uint16_t tables, const CExternalDbServices& services, uint32_t* largestCount, size_t* largestText);
    void LinkLayout(uint16_t d, const CExternalDbLayout& layout, uint16_t tables);
    void ResolveSimpleLists(CNameGroupTable* const* groups, uint16_t groupCount, const CExternalDbLayout* layouts);
    bool FillLetters(uint32_t key, CDbLetterRange out[kDbLetterPositions]);
    template <typename T>
    static int32_t IndexIn(const std::vector<T>& items, const void* item);

    int m_owner;
    CLayerHandleParts m_parts;
    // The POI tables' field names and values; a clone's tables keep the owner's description.
    std::unique_ptr<CStringPool> m_textPool;
    CDbRecordCache m_placeNames{};
    CDbRecordCache m_zipNames{};
    char m_scratch[kScratchBytes] = {};
    bool m_opened = false;
    CEngLayerRecord* m_layers = nullptr;
    uint16_t m_layerCount = 0;
    uint16_t m_tableCount = 0;
    std::vector<std::unique_ptr<MainLayRecord>> m_tables;
    int m_valid = 0;
    std::vector<ZipCityTbl> m_zips;
    std::vector<std::unique_ptr<CPlaceIndexTable>> m_places;
    std::vector<std::unique_ptr<PlaceNameReader>> m_placeReaders;
    uint16_t m_databaseCount = 0;
    std::vector<ILayerAddFields*> m_addFields;
    IAddFieldsTables* m_addFieldsMaker = nullptr;
    int32_t m_pages = 0;
    std::vector<uint16_t> m_firstTables;
    std::vector<uint16_t> m_mapIndexes;
    CLetterRangeCache m_letters;
};
