// Which brands (chains) occur in which place category and subcategory, and the brand names
// with their class bytes. The category sections and the brand-names file come from map
// containers: ids are bounded, names cut to their record and always terminated. Built on the
// configuration thread, read-only afterwards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CStringPairArray;

constexpr uint16_t kDbNoPosition = 0xFFFF;
constexpr uint16_t kDbAnyBrand = 0xFFFF;
constexpr uint8_t kDbAnyCategory = 255;
constexpr uint8_t kDbNoClass = 255;

using CBrandList = std::vector<uint16_t>;   // ascending, repeats kept

// A count n, then n brand ids (1-65535) inserted in ascending order. False on an id 0, a
// missing or bad number.
bool ParseBrandList(const char* text, CBrandList& list);

struct CSubcategoryEntry {
    uint8_t id;
    CBrandList brands;
};
// Position of the first entry with that id, or kDbNoPosition.
uint16_t FindSubcategory(const std::vector<CSubcategoryEntry>& list, uint8_t id);

struct CCategoryPair {
    uint8_t category;
    uint8_t subcategory;
};

// Entries with the same id stand side by side, the later after the earlier; a query for an id
// is answered by the first of them.
class CCategoryBrandTable {
public:
    struct CategoryEntry {
        uint8_t id;
        CBrandList brands;
        std::vector<CSubcategoryEntry> subcategories;
    };

    // "CAT_TO_BRANDS" entries (key: category id) and "CAT_SCAT_TO_BRANDS" entries (key:
    // "category,subcategory"), values brand lists. False on any error, with the table emptied.
    bool Merge(const CStringPairArray& categoryEntries, const CStringPairArray& subcategoryEntries);
    bool AddCategory(uint8_t id, const char* text);
    bool AddSubcategory(uint8_t category, uint8_t subcategory, const char* text);
    uint16_t FindCategory(uint8_t id) const;

    bool GetCategoryBrands(uint8_t category, CBrandList& out) const;
    bool GetSubcategoryBrands(uint8_t category, uint8_t subcategory, CBrandList& out) const;
    bool GetAllBrands(CBrandList& out) const;
    bool HasBrand(uint16_t brand, uint8_t category, uint8_t subcategory) const;
    bool GetBrandCategories(uint16_t brand, std::vector<uint8_t>& out) const;
    bool GetBrandCategoryPairs(uint16_t brand, std::vector<CCategoryPair>& out, uint8_t category) const;
    void Clear() { m_categories.clear(); }

    const std::vector<CategoryEntry>& Categories() const { return m_categories; }

private:
    std::vector<CategoryEntry> m_categories;
};

// The brand-names file: "BRAND INFO ", a 3-character version (at most 0.1), the brand count
// c (not 0), the record count r, a reserved word, then r records of 46 bytes: id (0-c), a
// name of up to 42 bytes, the class byte (255 none) and a reserved byte. Little-endian.
class CBrandNames {
public:
    static constexpr size_t kHeaderBytes = 20;
    static constexpr size_t kRecordBytes = 46;
    static constexpr size_t kNameBytes = 42;

    // Reads the file through the engine's file functions; false (names empty) on failure.
    bool Load(const char* path);
    // The same over the file's bytes.
    bool Parse(const uint8_t* data, size_t size);

    // "" beyond the count or without a name.
    const char* GetName(uint16_t brand) const;
    // The class of brand modulo count + 1; 255 when no record gave a class.
    uint8_t GetClass(uint16_t brand) const;
    uint16_t Count() const { return m_count; }
    const std::string& FileName() const { return m_fileName; }

private:
    void Reset();

    std::vector<std::string> m_names;
    std::vector<uint8_t> m_classes;   // empty until a record gives a class
    uint16_t m_count = 0;
    std::string m_fileName;
};
