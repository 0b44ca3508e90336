#include "CPlaceTableCategories.h"

#include "CDbSearchCursor.h"
#include "CNameGroupTable.h"

#include <algorithm>

namespace {

constexpr uint16_t kNoItem = 0xFFFF;

// The table's 8-bit code: -1 (every code) is its 255.
uint8_t TableCode(int16_t code)
{
    return code == -1 ? kDbAnyCategory : static_cast<uint8_t>(code);
}

}  // namespace

CPlaceTableCategories::CPlaceTableCategories(CDbSearchCursor& table, const CNameGroupTable* nameGroup)
    : m_table(table), m_nameGroup(nameGroup)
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
    // Group numbers are 16-bit; -1 (0xFFFF) would be the table's "any group".
    return m_nameGroup != nullptr && group > 0 &&
           m_nameGroup->HasBrand(static_cast<uint16_t>(group), TableCode(code), TableCode(subcode));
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
    std::vector<uint8_t> found;
    if (m_nameGroup == nullptr || group <= 0 || !m_nameGroup->GetBrandCategories(static_cast<uint16_t>(group), found)) {
        return false;
    }
    codes.assign(found.begin(), found.end());
    return true;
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
    CBrandList found;
    if (m_nameGroup == nullptr ||
        !m_nameGroup->GetSubcategoryBrands(TableCode(code), TableCode(subcode), found, false)) {
        return false;
    }
    for (uint16_t group : found) {
        // Beyond 16 signed bits a group cannot be asked for again.
        if (group <= 0x7FFF) {
            groups.push_back(static_cast<int16_t>(group));
        }
    }
    return true;
}

namespace {

// A category index the table describes, and a subcategory index of it (-1: none asked).
bool ValidIndexes(CDbSearchCursor& table, int16_t categoryIndex, int16_t subcategoryIndex)
{
    if (categoryIndex < 0 || static_cast<uint32_t>(categoryIndex) >= table.GetFieldCount()) {
        return false;
    }
    return subcategoryIndex == -1 ||
           (subcategoryIndex >= 0 &&
            static_cast<uint32_t>(subcategoryIndex) < table.GetSubFieldCount(static_cast<uint32_t>(categoryIndex)));
}

}  // namespace

int32_t CPlaceTableCategories::PlaceCount(int16_t categoryIndex, int16_t subcategoryIndex)
{
    if (!ValidIndexes(m_table, categoryIndex, subcategoryIndex)) {
        return 0;
    }
    const auto field = static_cast<uint32_t>(categoryIndex);
    const uint32_t first = m_table.GetFieldFirstRecord(field);
    // The range comes from the map: held to the table's own records.
    const uint32_t last = std::min(m_table.GetFieldLastRecord(field), m_table.GetRecordCount());
    if (first == 0 || last < first) {
        return 0;
    }
    CDbTable* rows = m_table.Table();
    const CDbFieldDesc* desc = rows != nullptr ? CDbTable::GetRecordType(rows, field) : nullptr;
    if (desc == nullptr) {
        return 0;
    }
    // A field whose range holds exactly its rows (the table keys only such fields) counts
    // them at once.
    const bool ownRange = desc->lastRow >= desc->firstRow && desc->rowCount == desc->lastRow - desc->firstRow + 1 &&
                          desc->lastRow == last;
    if (subcategoryIndex == -1 && ownRange) {
        return static_cast<int32_t>(std::min<uint32_t>(last - first + 1, 0x7FFFFFFF));
    }
    // Rows carry field and sub-field numbers; within a category they run by name, not by
    // subcategory, so the range is read through.
    const auto fieldNumber = static_cast<uint8_t>(categoryIndex + 1);
    const auto subNumber = static_cast<uint8_t>(subcategoryIndex + 1);
    int32_t count = 0;
    for (uint32_t row = first; row <= last; ++row) {
        CDbRowInfo info;
        if (rows->ReadRowInfo(row, &info) && info.field == fieldNumber &&
            (subcategoryIndex == -1 || info.subField == subNumber)) {
            ++count;
        }
    }
    return count;
}

uint16_t CPlaceTableCategories::DisplayCode(int16_t categoryIndex, int16_t subcategoryIndex)
{
    if (!ValidIndexes(m_table, categoryIndex, subcategoryIndex)) {
        return 0xFFFF;
    }
    return m_table.GetFieldValueType(static_cast<uint32_t>(categoryIndex), subcategoryIndex);
}

bool CPlaceTableCategories::CategoryName(int16_t categoryIndex, int16_t subcategoryIndex, char* out, size_t size)
{
    if (out == nullptr || size == 0) {
        return false;
    }
    out[0] = '\0';
    if (!ValidIndexes(m_table, categoryIndex, subcategoryIndex)) {
        return false;
    }
    m_table.GetFieldName(out, size, static_cast<uint32_t>(categoryIndex), subcategoryIndex);
    return true;
}

const char* CPlaceTableCategories::GroupString(int index)
{
    if (m_nameGroup == nullptr || m_nameGroup->BrandNames() == nullptr || index < 0 ||
        index > m_nameGroup->BrandNames()->Count()) {
        return nullptr;
    }
    return m_nameGroup->GetBrandName(static_cast<uint16_t>(index));
}

bool CPlaceTableCategories::HasGroups()
{
    return m_nameGroup != nullptr && m_nameGroup->BrandTable() != nullptr &&
           !m_nameGroup->BrandTable()->Categories().empty();
}
