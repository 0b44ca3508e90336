// The category, group and attribute-text filters of a place search: which place-database
// features a search keeps, and which layer items of the place layer it must read for them.
// Category index i has code i + 1 and subcategory index j of it code j + 1; -1 means all.
#pragma once

#include "CDbCollation.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// What the filters read of the map's place table and name-group table.
class IPlaceCategorySource {
public:
    virtual ~IPlaceCategorySource() = default;
    virtual int16_t CategoryCount() = 0;
    virtual int16_t SubcategoryCount(int16_t categoryIndex) = 0;
    // The code byte of a category (255 when unknown) and of a subcategory of it.
    virtual int16_t CategoryCode(int16_t categoryIndex) = 0;
    virtual int16_t SubcategoryCode(int16_t categoryIndex, int16_t subcategoryIndex) = 0;
    // The group holds places of (code, sub) in the name-group table.
    virtual bool GroupHolds(int16_t group, int16_t code, int16_t subcode) = 0;
    // The layer item serving a category code, 0xFFFF when none.
    virtual uint16_t ItemOfCategory(int16_t code) = 0;
    virtual bool CategoriesOfGroup(int16_t group, std::vector<int16_t>& codes) = 0;
    // Every value of the name-group table, in order.
    virtual void AllItems(std::vector<uint16_t>& items) = 0;
    // The attribute names of a subcategory (attribute k is the place's text k); false when the
    // database does not answer.
    virtual bool AttributeNames(int16_t categoryIndex, int16_t subcategoryIndex, std::vector<std::string>& names) = 0;
    // The (category code, subcategory code) pairs of a place type, in table order.
    virtual void PairsOfType(uint16_t /*type*/, std::vector<std::pair<int16_t, int16_t>>& pairs) { pairs.clear(); }
    // The groups holding places of (code, sub); false when the table does not answer.
    virtual bool GroupsOfPair(int16_t /*code*/, int16_t /*subcode*/, std::vector<int16_t>& groups)
    {
        groups.clear();
        return false;
    }
    // The places of a category (subcategory -1) or of one of its subcategories.
    virtual int32_t PlaceCount(int16_t /*categoryIndex*/, int16_t /*subcategoryIndex*/) { return 0; }
    // The display code of a category (subcategory -1) or subcategory, 0xFFFF when none.
    virtual uint16_t DisplayCode(int16_t /*categoryIndex*/, int16_t /*subcategoryIndex*/) { return 0xFFFF; }
    // The name of a category (subcategory -1) or subcategory, cut to size - 1 bytes; false
    // when it cannot be read.
    virtual bool CategoryName(int16_t /*categoryIndex*/, int16_t /*subcategoryIndex*/, char* /*out*/,
                              size_t /*size*/)
    {
        return false;
    }
    // Entry index of the name-group table's string table, null past it.
    virtual const char* GroupString(int /*index*/) { return nullptr; }
    // The name-group table has a group list.
    virtual bool HasGroups() { return false; }
};

// The category pair of a place type as indexes: 0 exactly one pair, 2 several (the first is
// given), 1 none. A subcategory code the category lacks gives index -1.
int PlaceCategoriesOfType(IPlaceCategorySource& source, uint16_t type, int16_t* categoryIndex,
                          int16_t* subcategoryIndex);
// The groups of a category and subcategory by index (-1: code 255); false when the table does
// not answer (the list may be empty on true).
bool PlaceGroupsOfCategory(IPlaceCategorySource& source, std::vector<int16_t>& groups, int16_t categoryIndex,
                           int16_t subcategoryIndex);

// One wanted attribute text of the caller's list.
struct PlaceAttributeText {
    char name[101] = {};
    char text[101] = {};
};

// What a filter knows of the feature it tests.
struct PlaceFeatureFacts {
    bool isPlace = false;   // a decodable place-database feature
    int16_t category = 0;
    int16_t subcategory = 0;
    int16_t group = 0;
    // The feature's text of an attribute number, null when it has none.
    const char* (*text)(const void* context, int16_t attribute) = nullptr;
    const void* context = nullptr;
};

class CPlaceCategoryFilter {
public:
    static constexpr int16_t kAll = -1;
    static constexpr int16_t kAnyGroup = -2;   // every place that has a group

    struct Pair {
        int16_t code;
        int16_t subcode;   // -1: every subcategory
    };

    // A category and subcategory by index (-1: all) and a group (-1: no group filter, -2:
    // every place with a group, 0: places without group). False when the group does not hold
    // the category.
    bool SetSingleCategory(IPlaceCategorySource& source, int16_t categoryIndex, int16_t subcategoryIndex,
                           int16_t group);
    // Several category pairs (kept sorted) and groups, as other searches set them.
    void AddPair(int16_t code, int16_t subcode);
    void AddGroup(int16_t group);
    void Clear();
    // Keeps the caller's list (null or empty: no attribute filter) and maps, per category to
    // cover, its attribute names onto the list's entries. Always true.
    bool SetAttributeTexts(IPlaceCategorySource& source, const CDbCollation& collation,
                           const PlaceAttributeText* list, int32_t count);

    bool Test(const PlaceFeatureFacts& feature) const;
    // The layer items of the place layer a search must read, each once.
    int ItemsToVisit(IPlaceCategorySource& source, std::vector<uint16_t>& items) const;

    const std::vector<Pair>& Pairs() const { return m_pairs; }
    const std::vector<int16_t>& Groups() const { return m_groups; }
    size_t AttributeEntries() const { return m_attributeMap.size(); }

private:
    struct AttributeItem {
        int16_t attribute;
        int16_t listIndex;
    };
    struct AttributeEntry {
        int16_t code;
        int16_t subcode;
        std::vector<AttributeItem> items;
    };

    bool TestPairs(int16_t code, int16_t subcode) const;
    bool TestGroups(int16_t group) const;
    bool TestAttributes(const PlaceFeatureFacts& feature) const;
    void FillEntry(IPlaceCategorySource& source, int16_t category, int16_t subcategory);

    std::vector<Pair> m_pairs;
    std::vector<int16_t> m_groups;
    const PlaceAttributeText* m_attributes = nullptr;
    int32_t m_attributeCount = 0;
    const CDbCollation* m_collation = nullptr;
    std::vector<AttributeEntry> m_attributeMap;
};
