// The categories of a place search as the map's own tables hold them: categories and
// subcategories (with their codes and attribute names) from the place table's search cursor;
// from the place layers' name group the layer item of each category (its category
// distribution) and the place groups of each category pair (its category-brand table: a
// place's group number is its brand).
#pragma once

#include "CPlaceCategoryFilter.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CDbSearchCursor;
class CNameGroupTable;

class CPlaceTableCategories final : public IPlaceCategorySource {
public:
    // Neither is owned; nameGroup may be null (no layer items and no groups then).
    CPlaceTableCategories(CDbSearchCursor& table, const CNameGroupTable* nameGroup);

    int16_t CategoryCount() override;
    int16_t SubcategoryCount(int16_t categoryIndex) override;
    int16_t CategoryCode(int16_t categoryIndex) override;
    int16_t SubcategoryCode(int16_t categoryIndex, int16_t subcategoryIndex) override;
    bool GroupHolds(int16_t group, int16_t code, int16_t subcode) override;
    uint16_t ItemOfCategory(int16_t code) override;
    bool CategoriesOfGroup(int16_t group, std::vector<int16_t>& codes) override;
    void AllItems(std::vector<uint16_t>& items) override;
    bool AttributeNames(int16_t categoryIndex, int16_t subcategoryIndex, std::vector<std::string>& names) override;
    void PairsOfType(uint16_t type, std::vector<std::pair<int16_t, int16_t>>& pairs) override;
    bool GroupsOfPair(int16_t code, int16_t subcode, std::vector<int16_t>& groups) override;
    // A category's count is its record range when that holds only its rows, else its rows
    // counted there; a subcategory's rows are always counted over its category's range.
    int32_t PlaceCount(int16_t categoryIndex, int16_t subcategoryIndex) override;
    // The value type the map's field diversity table gives the field or sub-field.
    uint16_t DisplayCode(int16_t categoryIndex, int16_t subcategoryIndex) override;
    bool CategoryName(int16_t categoryIndex, int16_t subcategoryIndex, char* out, size_t size) override;
    // The brand names of the name group; null without them or past their count.
    const char* GroupString(int index) override;
    // The name group has a category-brand table with entries.
    bool HasGroups() override;

private:
    CDbSearchCursor& m_table;
    const CNameGroupTable* m_nameGroup;
};
