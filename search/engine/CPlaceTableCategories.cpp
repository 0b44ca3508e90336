#include "CPlaceTableCategories.h"

#include "CDbSearchCursor.h"
#include "CNameGroupTable.h"

#include <algorithm>

namespace {

constexpr uint16_t kNoItem = 0xFFFF;

bool Matches(const std::pair<int16_t, int16_t>& pair, int16_t code, int16_t subcode)
{
    // 255 (or -1) asks for every code at that level.
    const bool anyCode = code == 255 || code == -1;
    const bool anySub = subcode == 255 || subcode == -1;
    return (anyCode || pair.first == code) && (anySub || pair.second == subcode);
}

}  // namespace

CPlaceTableCategories::CPlaceTableCategories(CDbSearchCursor& table, const CNameGroupTable* nameGroup,
                                             std::vector<PlaceGroupPairs> groups)
    : m_table(table), m_nameGroup(nameGroup), m_groups(std::move(groups))
{
}

int16_t CPlaceTableCategories::CategoryCount()
{
    return static_cast<int16_t>(std::min<uint32_t>(m_table.GetFieldCount(), 0x7FFF));
}

int16_t CPlaceTableCategories::SubcategoryCount(int16_t categoryIndex)
{
    if (categoryIndex < 0) {
        return 0;
    }
    return static_cast<int16_t>(std::min<uint32_t>(m_table.GetSubFieldCount(static_cast<uint32_t>(categoryIndex)), 0x7FFF));
}

int16_t CPlaceTableCategories::CategoryCode(int16_t categoryIndex)
{
    return categoryIndex < 0 ? 255 : m_table.GetFieldType(static_cast<uint32_t>(categoryIndex));
}

int16_t CPlaceTableCategories::SubcategoryCode(int16_t categoryIndex, int16_t subcategoryIndex)
{
    if (categoryIndex < 0 || subcategoryIndex < 0) {
        return 255;
    }
    return m_table.GetSubFieldType(static_cast<uint32_t>(categoryIndex), static_cast<uint32_t>(subcategoryIndex));
}

bool CPlaceTableCategories::GroupHolds(int16_t group, int16_t code, int16_t subcode)
{
    for (const PlaceGroupPairs& g : m_groups) {
        if (g.group != group) {
            continue;
        }
        return std::any_of(g.pairs.begin(), g.pairs.end(),
                           [&](const std::pair<int16_t, int16_t>& p) { return Matches(p, code, subcode); });
    }
    return false;
}

uint16_t CPlaceTableCategories::ItemOfCategory(int16_t code)
{
    if (m_nameGroup == nullptr || !m_nameGroup->HasIndexMap() || code < 1 || code > m_nameGroup->GetDistributionSize()) {
        return kNoItem;
    }
    return m_nameGroup->GetValue(static_cast<uint32_t>(code));
}

bool CPlaceTableCategories::CategoriesOfGroup(int16_t group, std::vector<int16_t>& codes)
{
    codes.clear();
    for (const PlaceGroupPairs& g : m_groups) {
        if (g.group != group) {
            continue;
        }
        for (const auto& p : g.pairs) {
            if (std::find(codes.begin(), codes.end(), p.first) == codes.end()) {
                codes.push_back(p.first);
            }
        }
        return true;
    }
    return false;
}

void CPlaceTableCategories::AllItems(std::vector<uint16_t>& items)
{
    items.clear();
    if (m_nameGroup == nullptr) {
        return;
    }
    if (m_nameGroup->HasIndexMap()) {
        for (uint32_t code = 1; code <= m_nameGroup->GetDistributionSize(); ++code) {
            const uint16_t item = m_nameGroup->GetValue(code);
            if (item != kNoItem && std::find(items.begin(), items.end(), item) == items.end()) {
                items.push_back(item);
            }
        }
        return;
    }
    for (uint16_t member = 0; member < m_nameGroup->MemberCount(); ++member) {
        items.push_back(m_nameGroup->MemberLayer(member));
    }
}

bool CPlaceTableCategories::AttributeNames(int16_t categoryIndex, int16_t subcategoryIndex,
                                           std::vector<std::string>& names)
{
    names.clear();
    if (categoryIndex < 0 || subcategoryIndex < 0) {
        return false;
    }
    std::vector<CSubFieldValue> values;
    if (!m_table.CollectSubFieldValues(static_cast<uint32_t>(categoryIndex), static_cast<uint32_t>(subcategoryIndex),
                                       values)) {
        return false;
    }
    for (const CSubFieldValue& v : values) {
        names.emplace_back(v.value != nullptr ? v.value : "");
    }
    return true;
}

void CPlaceTableCategories::PairsOfType(uint16_t type, std::vector<std::pair<int16_t, int16_t>>& pairs)
{
    pairs.clear();
    // Without a diversity table every pair answers "no type".
    if (type == 0xFFFF) {
        return;
    }
    const uint32_t fields = m_table.GetFieldCount();
    for (uint32_t i = 0; i < fields; ++i) {
        const uint32_t subs = m_table.GetSubFieldCount(i);
        for (uint32_t j = 0; j < subs; ++j) {
            if (m_table.GetFieldValueType(i, static_cast<int32_t>(j)) == type) {
                pairs.emplace_back(m_table.GetFieldType(i), m_table.GetSubFieldType(i, j));
            }
        }
    }
}

bool CPlaceTableCategories::GroupsOfPair(int16_t code, int16_t subcode, std::vector<int16_t>& groups)
{
    groups.clear();
    for (const PlaceGroupPairs& g : m_groups) {
        if (std::any_of(g.pairs.begin(), g.pairs.end(),
                        [&](const std::pair<int16_t, int16_t>& p) { return Matches(p, code, subcode); })) {
            groups.push_back(g.group);
        }
    }
    return true;
}
