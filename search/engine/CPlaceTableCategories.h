// The categories of a place search as the map's own tables hold them: categories and
// subcategories (with their codes and attribute names) from the place table's search cursor,
// the layer item of each category from the place layers' name group (its category
// distribution), and the place groups with the category pairs each holds.
#pragma once

#include "CPlaceCategoryFilter.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CDbSearchCursor;
class CNameGroupTable;

// A place group and the (category code, subcategory code) pairs of its places.
struct PlaceGroupPairs {
    int16_t group = 0;
    std::vector<std::pair<int16_t, int16_t>> pairs;
};

class CPlaceTableCategories final : public IPlaceCategorySource {
public:
    // None is owned; nameGroup may be null (no layer items then).
    CPlaceTableCategories(CDbSearchCursor& table, const CNameGroupTable* nameGroup,
                          std::vector<PlaceGroupPairs> groups = {});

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

private:
    CDbSearchCursor& m_table;
    const CNameGroupTable* m_nameGroup;
    std::vector<PlaceGroupPairs> m_groups;
};
