// A name group of a map: the layers whose names are searched together, the feature values
// each member layer serves, the group's sort order and street-name parts, its additional
// fields, and for the place group the distribution of categories over the member layers and
// the brand tables. Definitions come from map containers: every count is bounded (at most 255
// value items), and a refused definition leaves an empty group. Groups are filled on the
// configuration thread and only read afterwards, from any thread.
#pragma once

#include "DbBrandTables.h"
#include "DbStreetNames.h"
#include "INameGroupTable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CNameList;
class CNameWordListCache;
class CSemTypeSet;
class CStringPool;
struct CEngLayerRecord;

// What the definition parser reads and writes of a layer.
struct CNameGroupLayer {
    int16_t tableIndex = -1;   // the layer's address table in its database, -1 none
    uint16_t column = 0;
    uint16_t nameGroup = 0xFFFF;   // written by the parser
    uint8_t kind = 0;
};

struct CNameGroupItem {
    uint16_t member;
    uint16_t value;
    uint16_t semType;            // 0xFFFF none
    const char* semTypeName;     // the semantic type's name, owned by the type set
};

class CNameGroupTable : public INameGroupTable {
public:
    static constexpr uint16_t kNone = 0xFFFF;
    static constexpr uint32_t kMaxItems = 255;

    CNameGroupTable();
    ~CNameGroupTable() override;
    CNameGroupTable(const CNameGroupTable&) = delete;
    CNameGroupTable& operator=(const CNameGroupTable&) = delete;

    // All fields empty; the two signed words -1. The name pool (may be null: the group keeps
    // its own copy) stays.
    void Init();
    // What the groups of one configuration share: the name pool (null: each group keeps its
    // own copy), the word-list cache, the additional-field registry and the group array that
    // brand names are shared in. None is owned; any may be null.
    struct Context {
        CStringPool* names = nullptr;
        CNameWordListCache* lists = nullptr;
        CNameList* fieldNames = nullptr;
        const CNameGroupTable* const* groups = nullptr;
        uint32_t groupCount = 0;
    };
    void SetContext(const Context& context) { m_context = context; }
    void SetNamePool(CStringPool* pool) { m_context.names = pool; }

    // "name count" then per member "layer ( value ... )", split at blanks. layers[0 ..
    // layerCount) are the map's layers; usedLayers has one mark per layer. On success the
    // members' layers are marked and get groupNumber, and layerBase is added to the member
    // layers. False (the group cleared, nothing marked) on any error.
    bool ParseDefinition(const char* text, uint8_t* usedLayers, CNameGroupLayer* layers, uint32_t layerCount,
                         uint16_t groupNumber, uint16_t layerBase, bool isExtraGroup);
    void SetName(const char* text);
    // A count, then that many names each between two "!"; ids from the registry. A bad list
    // is dropped (count 0); false then.
    bool ParseAddFields(const char* text, CNameList& registry);
    // n, then per member "position ( category ... )". False when a code is out of 1..n or
    // assigned twice, a position is not a member, or not every code is assigned; what was read
    // stays.
    bool ParseDistribution(const char* text);
    void SetDistributionSize(uint16_t n);

    // ---- As the map configuration fills a group ----
    void Reset() override { Init(); }
    // Over the map's engine layer records: the address table is the record's data-base
    // reference, the column its type code, the kind its record kind; members get the group's
    // number as their search group.
    int ParseDefinition(char* text, uint8_t* marks, CEngLayerRecord* layers, uint32_t layerCount,
                        uint32_t engineGroup, uint32_t firstLayer, bool poi) override;
    void SetSingleLayer(uint16_t engineLayer, uint16_t tableCode, int16_t dbTable, const char* name) override;
    void SetAdditionalFields(const char* text) override;
    // Word lists read from a file are shared through the cache under the file's path.
    void SetWordList(int kind, const char* text, const char* alternative, bool fromFile,
                     const char* includePath) override;
    bool HasWordList(int kind) const override;
    void SetApostropheAsSpace(int value) override;
    int SetCategoryDistribution(const char* text) override;
    int SetBrandTables(const CStringPairArray& categoryBrands, const CStringPairArray& subcategoryBrands,
                       const char* optionsPath) override;

    bool HasIndexMap() const override { return m_hasDistribution; }
    int16_t GetDbTable() const override { return tableIndex; }
    uint16_t GetDistributionSize() const { return m_hasDistribution ? m_distributionSize : 0; }
    uint16_t GetMappedIndex(uint16_t category) const;
    uint16_t GetValue(uint32_t index) const;
    uint16_t GetValueColumn(uint32_t index) const;
    bool GetItemValues(uint16_t layer, std::vector<uint16_t>& out) const;
    bool GetLayerCategories(uint16_t layer, std::vector<uint16_t>& out) const;
    // Every item's semantic type from the map's types (null: none) by the kind of the item's
    // member layer; layers is the whole layer list the member layers index.
    void ResolveItemTypes(const CSemTypeSet* types, const CNameGroupLayer* layers, uint32_t layerCount);

    // Builds the category-brand table and attaches brand names, shared with an earlier group
    // of earlier[0 .. earlierCount) that has a distribution and names from the same file.
    bool SetupBrands(const CStringPairArray& categoryList, const CStringPairArray& subcategoryList,
                     const char* brandFile, const CNameGroupTable* const* earlier, uint32_t earlierCount);
    bool HasBrand(uint16_t brand, uint8_t category, uint8_t subcategory) const;
    bool GetBrandCategories(uint16_t brand, std::vector<uint8_t>& out) const;
    bool GetBrandCategoryPairs(uint16_t brand, std::vector<CCategoryPair>& out, uint8_t category) const;
    bool GetCategoryBrands(uint8_t category, CBrandList& out, bool sortByName) const;
    bool GetSubcategoryBrands(uint8_t category, uint8_t subcategory, CBrandList& out, bool sortByName) const;
    bool GetAllBrands(CBrandList& out, bool sortByName) const;
    // Null without brand names.
    const char* GetBrandName(uint16_t brand) const;
    uint8_t GetBrandClass(uint16_t brand) const;
    const std::shared_ptr<const CBrandNames>& BrandNames() const { return m_brandNames; }

    // Nothing fills a row table.
    bool HasRowTable() const { return false; }
    uint16_t GetRowValue(uint32_t /*row*/, uint32_t /*column*/) const { return 0; }

    // Empties the distribution and the category-brand table, keeping both; keeps the name,
    // the brand names and the address-information, properly-sorted and union-id flags.
    void Clear();

    const char* Name() const { return m_name; }
    uint16_t MemberCount() const { return static_cast<uint16_t>(m_memberLayers.size()); }
    uint16_t MemberLayer(uint16_t member) const { return member < m_memberLayers.size() ? m_memberLayers[member] : kNone; }
    uint16_t MemberColumn(uint16_t member) const { return member < m_memberColumns.size() ? m_memberColumns[member] : kNone; }
    const std::vector<CNameGroupItem>& Items() const { return m_items; }
    const std::vector<uint16_t>& AdditionalFields() const { return m_addFields; }
    const CCategoryBrandTable* BrandTable() const { return m_brandTable.get(); }

    CNamePartSet* nameParts = nullptr;   // owned
    // The address table all member layers name (-1 none). The map number, the database
    // number (-1 until the address database is created) and the sort order (the collation
    // index) are the interface's fields.
    int16_t tableIndex = -1;
    // The group's number in its configuration's set, the search group its member layers carry
    // (the key of its table in the map session's table set); kNone outside a set. Init keeps it.
    uint16_t groupNumber = kNone;

private:
    std::string SortKeyName(uint16_t brand) const;
    void SortByName(CBrandList& list) const;

    Context m_context;
    const char* m_name = "";
    std::string m_ownName;
    std::vector<uint16_t> m_addFields;
    std::vector<uint16_t> m_memberColumns;
    std::vector<uint16_t> m_memberLayers;
    bool m_hasDistribution = false;
    std::vector<uint16_t> m_distribution;   // member position per category 1..n, kNone none
    uint16_t m_distributionSize = 0;
    std::vector<CNameGroupItem> m_items;
    std::unique_ptr<CCategoryBrandTable> m_brandTable;
    std::shared_ptr<const CBrandNames> m_brandNames;
};

// The searchable groups of a map, relative to its first group.
class CSearchGroupList {
public:
    // A count, then that many group numbers below groupCount, each kept when its table index is
    // not -1; the map's first group with a distribution is appended last. groups is the
    // engine-wide array the map's run starts in at firstGroup.
    void Parse(const char* text, const CNameGroupTable* const* groups, uint16_t firstGroup, uint16_t groupCount);
    void Init(uint16_t count, uint16_t firstGroup);

    int16_t count = -1;
    std::vector<uint16_t> groups;
    uint16_t firstGroup = 0;
    int16_t reserved = -1;
};
