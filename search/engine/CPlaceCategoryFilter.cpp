#include "CPlaceCategoryFilter.h"

#include <algorithm>

namespace {

bool PairLess(const CPlaceCategoryFilter::Pair& a, const CPlaceCategoryFilter::Pair& b)
{
    return a.code != b.code ? a.code < b.code : a.subcode < b.subcode;
}

void AddOnce(std::vector<uint16_t>& items, uint16_t item)
{
    if (item != 0xFFFF && std::find(items.begin(), items.end(), item) == items.end())
        items.push_back(item);
}

}  // namespace

void CPlaceCategoryFilter::Clear()
{
    m_pairs.clear();
    m_groups.clear();
    m_attributes = nullptr;
    m_attributeCount = 0;
    m_attributeMap.clear();
}

bool CPlaceCategoryFilter::SetSingleCategory(IPlaceCategorySource& source, int16_t categoryIndex,
                                             int16_t subcategoryIndex, int16_t group)
{
    const int16_t code = categoryIndex == kAll ? kAll : source.CategoryCode(categoryIndex);
    const int16_t sub = subcategoryIndex == kAll ? kAll : source.SubcategoryCode(categoryIndex, subcategoryIndex);
    if (group != 0 && group != kAll && group != kAnyGroup && !source.GroupHolds(group, code, sub))
        return false;
    m_pairs.clear();
    m_groups.clear();
    if (code != kAll)
        m_pairs.push_back(Pair{code, sub});
    if (group != kAll)
        m_groups.push_back(group);
    return true;
}

void CPlaceCategoryFilter::AddPair(int16_t code, int16_t subcode)
{
    const Pair p{code, subcode};
    auto at = std::lower_bound(m_pairs.begin(), m_pairs.end(), p, PairLess);
    if (at == m_pairs.end() || at->code != code || at->subcode != subcode)
        m_pairs.insert(at, p);
}

void CPlaceCategoryFilter::AddGroup(int16_t group)
{
    auto at = std::lower_bound(m_groups.begin(), m_groups.end(), group);
    if (at == m_groups.end() || *at != group)
        m_groups.insert(at, group);
}

bool CPlaceCategoryFilter::SetAttributeTexts(IPlaceCategorySource& source, const CDbCollation& collation,
                                             const PlaceAttributeText* list, int32_t count)
{
    m_attributeMap.clear();
    m_attributes = list;
    m_attributeCount = list != nullptr && count > 0 ? count : 0;
    m_collation = &collation;
    if (m_attributeCount == 0) {
        m_attributes = nullptr;
        return true;
    }
    if (m_pairs.empty()) {
        const int16_t n = source.CategoryCount();
        for (int16_t i = 0; i < n; ++i)
            FillEntry(source, i, kAll);
    } else {
        for (const Pair& p : m_pairs)
            FillEntry(source, static_cast<int16_t>(p.code - 1), p.subcode == kAll ? kAll : int16_t(p.subcode - 1));
    }
    std::sort(m_attributeMap.begin(), m_attributeMap.end(), [](const AttributeEntry& a, const AttributeEntry& b) {
        return a.code != b.code ? a.code < b.code : a.subcode < b.subcode;
    });
    return true;
}

void CPlaceCategoryFilter::FillEntry(IPlaceCategorySource& source, int16_t category, int16_t subcategory)
{
    if (subcategory == kAll) {
        const int16_t n = source.SubcategoryCount(category);
        for (int16_t j = 0; j < n && j < 255; ++j)
            FillEntry(source, category, j);
        return;
    }
    std::vector<std::string> names;
    if (!source.AttributeNames(category, subcategory, names))
        return;
    struct Named {
        const std::string* name;
        int16_t number;
    };
    std::vector<Named> sorted;
    for (size_t k = 0; k < names.size() && k < 0x7FFF; ++k)
        sorted.push_back(Named{&names[k], static_cast<int16_t>(k)});
    const CDbCollation& c = *m_collation;
    std::sort(sorted.begin(), sorted.end(),
              [&c](const Named& a, const Named& b) { return c.Compare(a.name->c_str(), b.name->c_str(), true) < 0; });
    AttributeEntry entry{static_cast<int16_t>(category + 1), static_cast<int16_t>(subcategory + 1), {}};
    for (int32_t i = 0; i < m_attributeCount && i < 0x7FFF; ++i) {
        char wanted[101];
        std::copy(m_attributes[i].name, m_attributes[i].name + 100, wanted);
        wanted[100] = '\0';
        auto at = std::lower_bound(sorted.begin(), sorted.end(), wanted, [&c](const Named& a, const char* w) {
            return c.Compare(a.name->c_str(), w, true) < 0;
        });
        if (at != sorted.end() && c.Compare(at->name->c_str(), wanted, true) == 0)
            entry.items.push_back(AttributeItem{at->number, static_cast<int16_t>(i)});
    }
    if (!entry.items.empty())
        m_attributeMap.push_back(std::move(entry));
}

bool CPlaceCategoryFilter::TestPairs(int16_t code, int16_t subcode) const
{
    if (m_pairs.empty())
        return true;
    if (m_pairs.size() == 1)
        return m_pairs[0].code == code && (m_pairs[0].subcode == kAll || m_pairs[0].subcode == subcode);
    auto first = std::lower_bound(m_pairs.begin(), m_pairs.end(), Pair{code, kAll}, PairLess);
    if (first != m_pairs.end() && first->code == code && first->subcode == kAll)
        return true;
    return std::binary_search(m_pairs.begin(), m_pairs.end(), Pair{code, subcode}, PairLess);
}

bool CPlaceCategoryFilter::TestGroups(int16_t group) const
{
    if (m_groups.empty())
        return true;
    if (m_groups[0] == kAnyGroup)
        return group != 0;
    if (m_groups.size() == 1)
        return m_groups[0] == group;
    return std::binary_search(m_groups.begin(), m_groups.end(), group);
}

bool CPlaceCategoryFilter::TestAttributes(const PlaceFeatureFacts& feature) const
{
    if (m_attributes == nullptr)
        return true;
    auto at = std::lower_bound(m_attributeMap.begin(), m_attributeMap.end(), feature,
                               [](const AttributeEntry& e, const PlaceFeatureFacts& f) {
                                   return e.code != f.category ? e.code < f.category : e.subcode < f.subcategory;
                               });
    if (at == m_attributeMap.end() || at->code != feature.category || at->subcode != feature.subcategory)
        return false;
    for (const AttributeItem& item : at->items) {
        const PlaceAttributeText& wanted = m_attributes[item.listIndex];
        if (wanted.text[0] == '\0')
            return true;
        const char* text = feature.text != nullptr ? feature.text(feature.context, item.attribute) : nullptr;
        char bounded[101];
        std::copy(wanted.text, wanted.text + 100, bounded);
        bounded[100] = '\0';
        if (text != nullptr && m_collation->Find(text, bounded, true) != nullptr)
            return true;
    }
    return false;
}

bool CPlaceCategoryFilter::Test(const PlaceFeatureFacts& feature) const
{
    return feature.isPlace && TestPairs(feature.category, feature.subcategory) && TestGroups(feature.group) &&
           TestAttributes(feature);
}

int CPlaceCategoryFilter::ItemsToVisit(IPlaceCategorySource& source, std::vector<uint16_t>& items) const
{
    items.clear();
    if (!m_pairs.empty()) {
        for (const Pair& p : m_pairs)
            AddOnce(items, source.ItemOfCategory(p.code));
    } else if (!m_groups.empty() && m_groups[0] != kAnyGroup && m_groups[0] != 0) {
        std::vector<int16_t> codes;
        for (int16_t g : m_groups) {
            codes.clear();
            if (source.CategoriesOfGroup(g, codes))
                for (int16_t code : codes)
                    AddOnce(items, source.ItemOfCategory(code));
        }
    } else {
        source.AllItems(items);
    }
    return static_cast<int>(items.size());
}

int PlaceCategoriesOfType(IPlaceCategorySource& source, uint16_t type, int16_t* categoryIndex,
                          int16_t* subcategoryIndex)
{
    std::vector<std::pair<int16_t, int16_t>> pairs;
    source.PairsOfType(type, pairs);
    if (pairs.empty())
        return 1;
    const int16_t category = static_cast<int16_t>(pairs[0].first - 1);
    int16_t sub = -1;
    const int16_t subCount = category >= 0 ? source.SubcategoryCount(category) : 0;
    for (int16_t j = 0; j < subCount; ++j) {
        if (source.SubcategoryCode(category, j) == pairs[0].second) {
            sub = j;
            break;
        }
    }
    if (categoryIndex != nullptr)
        *categoryIndex = category;
    if (subcategoryIndex != nullptr)
        *subcategoryIndex = sub;
    return pairs.size() == 1 ? 0 : 2;
}

bool PlaceGroupsOfCategory(IPlaceCategorySource& source, std::vector<int16_t>& groups, int16_t categoryIndex,
                           int16_t subcategoryIndex)
{
    const int16_t code = categoryIndex == CPlaceCategoryFilter::kAll ? 255 : source.CategoryCode(categoryIndex);
    const int16_t sub = categoryIndex == CPlaceCategoryFilter::kAll || subcategoryIndex == CPlaceCategoryFilter::kAll
                            ? 255
                            : source.SubcategoryCode(categoryIndex, subcategoryIndex);
    return source.GroupsOfPair(code, sub, groups);
}
