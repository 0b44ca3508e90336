#include "CNameGroupTable.h"

#include "CDbCollation.h"
#include "CEngLayerRecord.h"
#include "CNameList.h"
#include "CStringPairArray.h"
#include "CStringPool.h"
#include "DbSemanticTypes.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Words of a definition: runs of non-blanks, with "(" and ")" words of their own.
class CDefinitionWords {
public:
    explicit CDefinitionWords(const char* text) : m_p(text != nullptr ? text : "") {}

    // The next word, or empty at the end.
    std::string Next()
    {
        while (IsBlank(*m_p)) {
            ++m_p;
        }
        if (*m_p == '(' || *m_p == ')') {
            return std::string(1, *m_p++);
        }
        const char* start = m_p;
        while (*m_p != '\0' && !IsBlank(*m_p) && *m_p != '(' && *m_p != ')') {
            ++m_p;
        }
        return std::string(start, m_p);
    }
    // The next word as a number up to limit.
    bool Number(unsigned long limit, unsigned long& out)
    {
        const std::string word = Next();
        return ToNumber(word, limit, out);
    }
    static bool ToNumber(const std::string& word, unsigned long limit, unsigned long& out)
    {
        if (word.empty() || word[0] < '0' || word[0] > '9') {
            return false;
        }
        char* end = nullptr;
        errno = 0;
        out = std::strtoul(word.c_str(), &end, 10);
        return errno == 0 && *end == '\0' && out <= limit;
    }
    const char* Position() const { return m_p; }
    void Skip(const char* to) { m_p = to; }

private:
    const char* m_p;
};

}  // namespace

CNameGroupTable::CNameGroupTable() { Init(); }

CNameGroupTable::~CNameGroupTable() { delete nameParts; }

void CNameGroupTable::Init()
{
    delete nameParts;
    nameParts = nullptr;
    m_name = "";
    m_ownName.clear();
    m_addFields.clear();
    m_memberColumns.clear();
    m_memberLayers.clear();
    m_hasDistribution = false;
    m_distribution.clear();
    m_distributionSize = 0;
    m_items.clear();
    m_brandTable.reset();
    m_brandNames.reset();
    sortOrder = 0;
    tableIndex = -1;
    dbNumber = -1;
    mapNumber = 0;
    addressInfo = properlySorted = newFieldLogic = noNames = unionIds = 0;
}

void CNameGroupTable::Clear()
{
    delete nameParts;
    nameParts = nullptr;
    m_addFields.clear();
    m_memberColumns.clear();
    m_memberLayers.clear();
    m_distribution.clear();
    m_distributionSize = 0;
    m_items.clear();
    if (m_brandTable != nullptr) {
        m_brandTable->Clear();
    }
    tableIndex = -1;
    dbNumber = -1;
}

void CNameGroupTable::SetName(const char* text)
{
    const char* name = text != nullptr ? text : "";
    const char* pooled = m_context.names != nullptr ? m_context.names->Intern(name) : nullptr;
    if (pooled != nullptr) {
        m_ownName.clear();
        m_name = pooled;
    } else {
        m_ownName = name;
        m_name = m_ownName.c_str();
    }
}

bool CNameGroupTable::ParseDefinition(const char* text, uint8_t* usedLayers, CNameGroupLayer* layers,
                                      uint32_t layerCount, uint16_t groupNumber, uint16_t layerBase, bool isExtraGroup)
{
    Clear();
    CDefinitionWords words(text);
    std::string name = words.Next();
    if (name.empty()) {
        name = "not_defined";
    } else if (mapNumber != 0 && !isExtraGroup) {
        // Added maps number their groups ("12_STREETS"); the group's name drops the number.
        size_t digits = 0;
        while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') {
            ++digits;
        }
        if (digits > 0 && digits + 1 < name.size() && name[digits] == '_') {
            name.erase(0, digits + 1);
        }
    }
    SetName(name.c_str());

    unsigned long members = 0;
    if (!words.Number(0xFFFF, members) || members > layerCount || (members > 0 && layers == nullptr) ||
        (members > 0 && usedLayers == nullptr)) {
        Clear();
        return false;
    }
    // Items are collected into a bounded scratch area: the 256th item is refused before it is
    // written.
    CNameGroupItem scratch[kMaxItems];
    uint32_t itemCount = 0;
    std::vector<uint16_t> memberLayers;
    std::vector<uint16_t> memberColumns;
    int16_t table = -1;
    bool ok = true;
    for (unsigned long j = 0; ok && j < members; ++j) {
        unsigned long f = 0;
        ok = words.Number(0xFFFF, f) && f < layerCount && usedLayers[f] == 0 &&
             std::find(memberLayers.begin(), memberLayers.end(), static_cast<uint16_t>(f)) == memberLayers.end();
        if (!ok) {
            break;
        }
        const CNameGroupLayer& layer = layers[f];
        if (j == 0) {
            table = layer.tableIndex;
        } else if (layer.tableIndex != table) {
            ok = false;
            break;
        }
        memberLayers.push_back(static_cast<uint16_t>(f));
        memberColumns.push_back(layer.column);
        if (words.Next() != "(") {
            ok = false;
            break;
        }
        for (;;) {
            const std::string word = words.Next();
            if (word == ")") {
                break;
            }
            unsigned long value = 0;
            if (!CDefinitionWords::ToNumber(word, 0xFFFF, value) || itemCount >= kMaxItems) {
                ok = false;
                break;
            }
            scratch[itemCount++] = {static_cast<uint16_t>(j), static_cast<uint16_t>(value), kNone, nullptr};
        }
    }
    if (!ok) {
        Clear();
        return false;
    }
    for (size_t j = 0; j < memberLayers.size(); ++j) {
        usedLayers[memberLayers[j]] = 1;
        layers[memberLayers[j]].nameGroup = groupNumber;
        memberLayers[j] = static_cast<uint16_t>(memberLayers[j] + layerBase);
    }
    m_memberLayers = std::move(memberLayers);
    m_memberColumns = std::move(memberColumns);
    m_items.assign(scratch, scratch + itemCount);
    tableIndex = table;
    dbNumber = -1;
    return true;
}

bool CNameGroupTable::ParseAddFields(const char* text, CNameList& registry)
{
    m_addFields.clear();
    CDefinitionWords words(text);
    unsigned long count = 0;
    if (!words.Number(0xFFFF, count)) {
        return false;
    }
    const char* p = words.Position();
    std::vector<uint16_t> ids;
    for (unsigned long i = 0; i < count; ++i) {
        while (IsBlank(*p)) {
            ++p;
        }
        if (*p != '!') {
            return false;
        }
        const char* start = ++p;
        while (*p != '\0' && *p != '!') {
            ++p;
        }
        if (*p != '!' || p == start) {
            return false;
        }
        const std::string name(start, p);
        ++p;
        uint16_t id = registry.IndexOf(name.c_str());
        if (id == CNameList::kNone) {
            id = registry.Add(name.c_str());
        }
        if (id == CNameList::kNone) {
            return false;
        }
        ids.push_back(id);
    }
    m_addFields = std::move(ids);
    return true;
}

bool CNameGroupTable::ParseDistribution(const char* text)
{
    m_hasDistribution = true;
    m_distribution.clear();
    m_distributionSize = 0;
    if (text == nullptr || *text == '\0') {
        return true;
    }
    CDefinitionWords words(text);
    unsigned long n = 0;
    if (!words.Number(0xFFFF, n)) {
        return false;
    }
    m_distributionSize = static_cast<uint16_t>(n);
    m_distribution.assign(n, kNone);
    long lastPosition = -1;
    for (size_t j = 0; j < m_memberLayers.size(); ++j) {
        unsigned long position = 0;
        if (!words.Number(0xFFFF, position) || position >= m_memberLayers.size() || words.Next() != "(") {
            return false;
        }
        lastPosition = static_cast<long>(position);
        for (;;) {
            const std::string word = words.Next();
            if (word == ")") {
                break;
            }
            unsigned long code = 0;
            if (!CDefinitionWords::ToNumber(word, 0xFFFF, code) || code < 1 || code > n ||
                m_distribution[code - 1] != kNone) {
                return false;
            }
            m_distribution[code - 1] = static_cast<uint16_t>(position);
        }
    }
    const bool complete = std::find(m_distribution.begin(), m_distribution.end(), kNone) == m_distribution.end();
    return complete && lastPosition == static_cast<long>(m_memberLayers.size()) - 1;
}

void CNameGroupTable::SetDistributionSize(uint16_t n)
{
    if (m_hasDistribution && m_distributionSize == 0 && m_distribution.empty()) {
        m_distributionSize = n;
    }
}

uint16_t CNameGroupTable::GetMappedIndex(uint16_t category) const
{
    if (!m_hasDistribution) {
        return kNone;
    }
    if (category < 1 || category > m_distributionSize || m_distribution.empty()) {
        return 0;
    }
    return m_distribution[category - 1];
}

uint16_t CNameGroupTable::GetValue(uint32_t index) const
{
    uint32_t member = 0;
    if (m_hasDistribution) {
        if (index >= 1 && index <= m_distributionSize && !m_distribution.empty() &&
            m_distribution[index - 1] != kNone) {
            member = m_distribution[index - 1];
        }
    } else if (index < m_items.size()) {
        member = m_items[index].member;
    }
    return MemberLayer(static_cast<uint16_t>(member));
}

uint16_t CNameGroupTable::GetValueColumn(uint32_t index) const
{
    const uint16_t layer = GetValue(index);
    const auto it = std::find(m_memberLayers.begin(), m_memberLayers.end(), layer);
    return it != m_memberLayers.end() ? m_memberColumns[static_cast<size_t>(it - m_memberLayers.begin())] : kNone;
}

bool CNameGroupTable::GetItemValues(uint16_t layer, std::vector<uint16_t>& out) const
{
    out.clear();
    const auto it = std::find(m_memberLayers.begin(), m_memberLayers.end(), layer);
    if (m_hasDistribution || it == m_memberLayers.end()) {
        return false;
    }
    const uint16_t member = static_cast<uint16_t>(it - m_memberLayers.begin());
    for (const CNameGroupItem& item : m_items) {
        if (item.member == member) {
            out.push_back(item.value);
        }
    }
    return !out.empty();
}

bool CNameGroupTable::GetLayerCategories(uint16_t layer, std::vector<uint16_t>& out) const
{
    out.clear();
    const auto it = std::find(m_memberLayers.begin(), m_memberLayers.end(), layer);
    if (!m_hasDistribution || it == m_memberLayers.end()) {
        return false;
    }
    const uint16_t member = static_cast<uint16_t>(it - m_memberLayers.begin());
    for (size_t c = 0; c < m_distribution.size(); ++c) {
        if (m_distribution[c] == member) {
            out.push_back(static_cast<uint16_t>(c + 1));
        }
    }
    return !out.empty();
}

void CNameGroupTable::ResolveItemTypes(const CSemTypeSet* types, const CNameGroupLayer* layers, uint32_t layerCount)
{
    for (CNameGroupItem& item : m_items) {
        item.semType = kNone;
        item.semTypeName = nullptr;
        const uint16_t layer = MemberLayer(item.member);
        if (types == nullptr || layers == nullptr || layer >= layerCount) {
            continue;
        }
        if (const CSemType* type = types->FindType(layers[layer].kind, item.value)) {
            item.semType = type->number;
            item.semTypeName = type->name.c_str();
        }
    }
}

bool CNameGroupTable::SetupBrands(const CStringPairArray& categoryList, const CStringPairArray& subcategoryList,
                                  const char* brandFile, const CNameGroupTable* const* earlier, uint32_t earlierCount)
{
    bool result = true;
    if (categoryList.GetCount() != 0 || subcategoryList.GetCount() != 0) {
        if (m_brandTable == nullptr) {
            m_brandTable = std::make_unique<CCategoryBrandTable>();
        }
        result = m_brandTable->Merge(categoryList, subcategoryList);
    }
    if (brandFile == nullptr || *brandFile == '\0') {
        return result;
    }
    for (uint32_t i = 0; earlier != nullptr && i < earlierCount; ++i) {
        const CNameGroupTable* other = earlier[i];
        if (other == this) {
            break;
        }
        if (other != nullptr && other->HasIndexMap() && other->m_brandNames != nullptr &&
            other->m_brandNames->FileName() == brandFile) {
            m_brandNames = other->m_brandNames;
            return result;
        }
    }
    if (!result) {
        return false;
    }
    auto names = std::make_shared<CBrandNames>();
    if (!names->Load(brandFile)) {
        return false;
    }
    m_brandNames = std::move(names);
    return true;
}

std::string CNameGroupTable::SortKeyName(uint16_t brand) const
{
    return m_brandNames != nullptr ? m_brandNames->GetName(brand) : "";
}

void CNameGroupTable::SortByName(CBrandList& list) const
{
    const CDbCollation collation(static_cast<uint16_t>(sortOrder));
    std::stable_sort(list.begin(), list.end(), [&](uint16_t a, uint16_t b) {
        return collation.Compare(SortKeyName(a).c_str(), SortKeyName(b).c_str(), false) < 0;
    });
}

bool CNameGroupTable::HasBrand(uint16_t brand, uint8_t category, uint8_t subcategory) const
{
    return m_brandTable != nullptr && m_brandTable->HasBrand(brand, category, subcategory);
}

bool CNameGroupTable::GetBrandCategories(uint16_t brand, std::vector<uint8_t>& out) const
{
    out.clear();
    return m_brandTable != nullptr && m_brandTable->GetBrandCategories(brand, out);
}

bool CNameGroupTable::GetBrandCategoryPairs(uint16_t brand, std::vector<CCategoryPair>& out, uint8_t category) const
{
    out.clear();
    return m_brandTable != nullptr && m_brandTable->GetBrandCategoryPairs(brand, out, category);
}

bool CNameGroupTable::GetCategoryBrands(uint8_t category, CBrandList& out, bool sortByName) const
{
    out.clear();
    if (m_brandTable == nullptr || !m_brandTable->GetCategoryBrands(category, out)) {
        return false;
    }
    if (sortByName) {
        SortByName(out);
    }
    return true;
}

bool CNameGroupTable::GetSubcategoryBrands(uint8_t category, uint8_t subcategory, CBrandList& out,
                                           bool sortByName) const
{
    out.clear();
    if (m_brandTable == nullptr || !m_brandTable->GetSubcategoryBrands(category, subcategory, out)) {
        return false;
    }
    if (sortByName) {
        SortByName(out);
    }
    return true;
}

bool CNameGroupTable::GetAllBrands(CBrandList& out, bool sortByName) const
{
    out.clear();
    if (m_brandTable == nullptr || !m_brandTable->GetAllBrands(out)) {
        return false;
    }
    if (sortByName) {
        SortByName(out);
    }
    return true;
}

const char* CNameGroupTable::GetBrandName(uint16_t brand) const
{
    return m_brandNames != nullptr ? m_brandNames->GetName(brand) : nullptr;
}

uint8_t CNameGroupTable::GetBrandClass(uint16_t brand) const
{
    return m_brandNames != nullptr ? m_brandNames->GetClass(brand) : kDbNoClass;
}

// ---- As the map configuration fills a group ----

int CNameGroupTable::ParseDefinition(char* text, uint8_t* marks, CEngLayerRecord* layers, uint32_t layerCount,
                                     uint32_t engineGroup, uint32_t firstLayer, bool poi)
{
    if (engineGroup > 0xFFFF || firstLayer > 0xFFFF || (layers == nullptr && layerCount != 0)) {
        Clear();
        return 0;
    }
    std::vector<CNameGroupLayer> view(layerCount);
    for (uint32_t i = 0; i < layerCount; ++i) {
        view[i].tableIndex = layers[i].dbReference;
        view[i].column = layers[i].typeCode;
        view[i].kind = layers[i].recordKind;
    }
    if (!ParseDefinition(text, marks, view.data(), layerCount, static_cast<uint16_t>(engineGroup),
                         static_cast<uint16_t>(firstLayer), poi)) {
        return 0;
    }
    for (uint16_t member = 0; member < MemberCount(); ++member) {
        layers[m_memberLayers[member] - firstLayer].searchGroup = static_cast<uint16_t>(engineGroup);
    }
    return 1;
}

void CNameGroupTable::SetSingleLayer(uint16_t engineLayer, uint16_t tableCode, int16_t dbTable, const char* name)
{
    Clear();
    SetName(name != nullptr ? name : "not_defined");
    m_memberLayers.assign(1, engineLayer);
    m_memberColumns.assign(1, tableCode);
    tableIndex = dbTable;
}

void CNameGroupTable::SetAdditionalFields(const char* text)
{
    if (m_context.fieldNames != nullptr) {
        ParseAddFields(text, *m_context.fieldNames);
    }
}

void CNameGroupTable::SetWordList(int kind, const char* text, const char* alternative, bool fromFile,
                                  const char* includePath)
{
    if (kind < 0 || kind >= CNamePartSet::kListCount) {
        return;
    }
    SetNameList(nameParts, static_cast<uint16_t>(sortOrder), text, alternative, kind, m_context.lists,
                fromFile ? includePath : nullptr);
}

bool CNameGroupTable::HasWordList(int kind) const
{
    return nameParts != nullptr && kind >= 0 && kind < CNamePartSet::kListCount &&
           nameParts->List(kind).Count() != 0;
}

void CNameGroupTable::SetApostropheAsSpace(int value)
{
    if (nameParts != nullptr) {
        nameParts->SetApostropheFlag(value != 0);
    }
}

int CNameGroupTable::SetCategoryDistribution(const char* text) { return ParseDistribution(text) ? 1 : 0; }

int CNameGroupTable::SetBrandTables(const CStringPairArray& categoryBrands, const CStringPairArray& subcategoryBrands,
                                    const char* optionsPath)
{
    return SetupBrands(categoryBrands, subcategoryBrands, optionsPath, m_context.groups, m_context.groupCount) ? 1
                                                                                                                : 0;
}

// ---- CSearchGroupList ----

void CSearchGroupList::Init(uint16_t n, uint16_t first)
{
    groups.assign(n, 0);
    count = static_cast<int16_t>(n);
    firstGroup = first;
    reserved = -1;
}

void CSearchGroupList::Parse(const char* text, const CNameGroupTable* const* all, uint16_t first, uint16_t groupCount)
{
    groups.clear();
    firstGroup = first;
    reserved = -1;
    int32_t distributionGroup = -1;
    for (uint16_t g = 0; all != nullptr && g < groupCount; ++g) {
        const CNameGroupTable* group = all[first + g];
        if (group != nullptr && group->HasIndexMap()) {
            distributionGroup = g;
            break;
        }
    }
    CDefinitionWords words(text);
    unsigned long listed = 0;
    if (words.Number(0xFFFF, listed)) {
        for (unsigned long i = 0; i < listed; ++i) {
            unsigned long g = 0;
            if (!words.Number(0xFFFF, g)) {
                break;
            }
            if (g < groupCount && all != nullptr && all[first + g] != nullptr && all[first + g]->tableIndex != -1) {
                groups.push_back(static_cast<uint16_t>(g));
            }
        }
    }
    if (distributionGroup >= 0) {
        groups.push_back(static_cast<uint16_t>(distributionGroup));
    }
    count = groups.empty() ? int16_t{-1} : static_cast<int16_t>(groups.size());
}
