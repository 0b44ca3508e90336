// Which semantic type and category code the entries of each field and sub-field of a POI
// table carry, for one layer, as the map configuration states them: "N" then N triples
// "field sub-field name" (sub-field -1: the field and all its sub-fields), or N pairs
// "field name" without sub-fields. Field numbers are 1-based, sub-field 0 is the field itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CDbTable;
class CSemanticTypeTable;

// The address database handle's dictionary table of the first layer whose name-group table
// carries the map index; null when none.
class IDbDictionaryTables {
public:
    virtual ~IDbDictionaryTables() = default;
    virtual CDbTable* FindDictionaryTable(uint16_t mapIndex) = 0;
};

struct CFieldDiversityName {
    const char* text;
    uint16_t code;
};

// What the map configuration passes: its name table (sorted case-insensitively), the codes
// for names it lacks, the engine's semantic types and its keep-configuration-text switch.
struct CFieldDiversityNames {
    const CFieldDiversityName* table = nullptr;
    uint16_t count = 0;
    uint16_t defaultCode = 0;
    uint16_t defaultSemanticCode = 0;
    const CSemanticTypeTable* semanticTypes = nullptr;
    bool keepText = false;
};

struct CFieldDiversityItem {
    uint16_t categoryCode = 0;
    uint8_t field = 0;
};

// {field number, sub-field number or 255 for the field itself}.
struct CFieldDiversityEntry {
    uint8_t field;
    uint8_t subField;
    bool operator==(const CFieldDiversityEntry&) const = default;
};

class CFieldDiversityTable {
public:
    static constexpr uint16_t kNone = 0xFFFF;
    static constexpr int kSemanticNameTable = 5;

    virtual ~CFieldDiversityTable() = default;

    int Load(uint16_t mapIndex, IDbDictionaryTables* handle, const char* text, bool useSubFields,
             const CFieldDiversityNames& names);
    int IsLoaded() const { return m_loaded; }

    uint16_t GetItemIndex(uint32_t field, uint32_t subField) const;
    uint16_t GetSemanticCode(uint32_t field, uint32_t subField) const;
    uint16_t GetItemCount() const { return m_loaded ? m_itemCount : 0; }
    const CFieldDiversityItem* GetItem(uint32_t index) const;
    uint16_t FindCode(const char* name) const;
    void FindFieldsOfSemanticCode(uint16_t code, std::vector<CFieldDiversityEntry>& out) const;
    void FindFieldsOfSemanticName(const char* name, std::vector<CFieldDiversityEntry>& out) const;

    uint16_t FieldCount() const { return m_fieldCount; }
    uint16_t SubFieldCount(uint32_t field) const
    {
        return field >= 1 && field <= m_fieldCount ? m_subFieldCounts[field - 1] : 0;
    }
    const std::string& Text() const { return m_text; }

private:
    // The entry of the field (index 0) or of its sub-field; null outside the table.
    const uint16_t* Entry(const std::vector<std::vector<uint16_t>>& matrix, uint32_t field, uint32_t subField) const;
    uint16_t SemanticCodeOf(const char* name) const;

    int m_loaded = 0;
    CFieldDiversityNames m_names{};
    std::vector<std::vector<uint16_t>> m_itemIndexes{};
    std::vector<CFieldDiversityItem> m_items{};
    std::vector<std::vector<uint16_t>> m_semanticCodes{};
    uint16_t m_totalSlots = 0;
    uint16_t m_itemCount = 0;
    uint16_t m_fieldCount = 0;
    std::vector<uint16_t> m_subFieldCounts{};
    bool m_useSubFields = false;
    std::string m_text{};
};
