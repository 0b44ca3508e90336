#include "DbBrandTables.h"

#include "CStringPairArray.h"
#include "EngFileStream.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>

namespace {

// The next number of the text (after spaces and tabs) into out; false when there is none or
// it is above limit.
bool NextNumber(const char*& p, unsigned long limit, unsigned long& out)
{
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') {
        ++p;
    }
    if (*p < '0' || *p > '9') {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    out = std::strtoul(p, &end, 10);
    p = end;
    return errno == 0 && out <= limit;
}

void InsertBrand(CBrandList& list, uint16_t brand)
{
    list.insert(std::upper_bound(list.begin(), list.end(), brand), brand);
}

bool Holds(const CBrandList& list, uint16_t brand)
{
    return std::binary_search(list.begin(), list.end(), brand);
}

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// The largest brand-names file: every record of the 16-bit count.
constexpr int32_t kMaxBrandFileBytes =
    static_cast<int32_t>(CBrandNames::kHeaderBytes + 0xFFFF * CBrandNames::kRecordBytes);

}  // namespace

bool ParseBrandList(const char* text, CBrandList& list)
{
    if (text == nullptr) {
        return false;
    }
    const char* p = text;
    unsigned long count = 0;
    if (!NextNumber(p, 0xFFFF, count)) {
        return false;
    }
    CBrandList parsed = list;
    for (unsigned long i = 0; i < count; ++i) {
        unsigned long brand = 0;
        if (!NextNumber(p, 0xFFFF, brand) || brand == 0) {
            return false;
        }
        InsertBrand(parsed, static_cast<uint16_t>(brand));
    }
    list = std::move(parsed);
    return true;
}

uint16_t FindSubcategory(const std::vector<CSubcategoryEntry>& list, uint8_t id)
{
    const auto it = std::lower_bound(list.begin(), list.end(), id,
                                     [](const CSubcategoryEntry& e, uint8_t key) { return e.id < key; });
    return it != list.end() && it->id == id ? static_cast<uint16_t>(it - list.begin()) : kDbNoPosition;
}

uint16_t CCategoryBrandTable::FindCategory(uint8_t id) const
{
    const auto it = std::lower_bound(m_categories.begin(), m_categories.end(), id,
                                     [](const CategoryEntry& e, uint8_t key) { return e.id < key; });
    return it != m_categories.end() && it->id == id ? static_cast<uint16_t>(it - m_categories.begin())
                                                    : kDbNoPosition;
}

bool CCategoryBrandTable::AddCategory(uint8_t id, const char* text)
{
    CategoryEntry entry{id, {}, {}};
    if (id == 0 || !ParseBrandList(text, entry.brands) || m_categories.size() >= 0xFFFF) {
        return false;
    }
    const auto at = std::upper_bound(m_categories.begin(), m_categories.end(), id,
                                     [](uint8_t key, const CategoryEntry& e) { return key < e.id; });
    m_categories.insert(at, std::move(entry));
    return true;
}

bool CCategoryBrandTable::AddSubcategory(uint8_t category, uint8_t subcategory, const char* text)
{
    const uint16_t position = FindCategory(category);
    if (position == kDbNoPosition) {
        return false;
    }
    CSubcategoryEntry entry{subcategory, {}};
    std::vector<CSubcategoryEntry>& list = m_categories[position].subcategories;
    if (!ParseBrandList(text, entry.brands) || list.size() >= 0xFFFF) {
        return false;
    }
    const auto at = std::upper_bound(list.begin(), list.end(), subcategory,
                                     [](uint8_t key, const CSubcategoryEntry& e) { return key < e.id; });
    list.insert(at, std::move(entry));
    return true;
}

bool CCategoryBrandTable::Merge(const CStringPairArray& categoryEntries, const CStringPairArray& subcategoryEntries)
{
    Clear();
    bool ok = true;
    for (uint32_t i = 0; ok && i < categoryEntries.GetCount(); ++i) {
        const CStringPairArray::Pair& pair = categoryEntries.GetAt(i);
        const uint8_t id = static_cast<uint8_t>(std::atoi(pair.key.c_str()));
        ok = AddCategory(id, pair.value.c_str());
    }
    for (uint32_t i = 0; ok && i < subcategoryEntries.GetCount(); ++i) {
        const CStringPairArray::Pair& pair = subcategoryEntries.GetAt(i);
        const char* key = pair.key.c_str();
        const char* comma = std::strchr(key, ',');
        if (comma == nullptr) {
            ok = false;
            break;
        }
        const uint8_t category = static_cast<uint8_t>(std::atoi(key));
        const uint8_t subcategory = static_cast<uint8_t>(std::atoi(comma + 1));
        ok = AddSubcategory(category, subcategory, pair.value.c_str());
    }
    if (!ok) {
        Clear();
    }
    return ok;
}

bool CCategoryBrandTable::GetCategoryBrands(uint8_t category, CBrandList& out) const
{
    const uint16_t position = FindCategory(category);
    if (position == kDbNoPosition) {
        return false;
    }
    out = m_categories[position].brands;
    return true;
}

bool CCategoryBrandTable::GetSubcategoryBrands(uint8_t category, uint8_t subcategory, CBrandList& out) const
{
    if (category == kDbAnyCategory) {
        return GetAllBrands(out);
    }
    if (subcategory == kDbAnyCategory) {
        return GetCategoryBrands(category, out);
    }
    const uint16_t position = FindCategory(category);
    if (position == kDbNoPosition) {
        return false;
    }
    const auto& list = m_categories[position].subcategories;
    const uint16_t sub = FindSubcategory(list, subcategory);
    if (sub == kDbNoPosition) {
        return false;
    }
    out = list[sub].brands;
    return true;
}

bool CCategoryBrandTable::GetAllBrands(CBrandList& out) const
{
    out.clear();
    for (const CategoryEntry& entry : m_categories) {
        out.insert(out.end(), entry.brands.begin(), entry.brands.end());
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return true;
}

bool CCategoryBrandTable::HasBrand(uint16_t brand, uint8_t category, uint8_t subcategory) const
{
    if (brand == kDbAnyBrand) {
        return true;
    }
    if (subcategory == kDbAnyCategory) {
        if (category == kDbAnyCategory) {
            return std::any_of(m_categories.begin(), m_categories.end(),
                               [&](const CategoryEntry& e) { return Holds(e.brands, brand); });
        }
        const uint16_t position = FindCategory(category);
        return position != kDbNoPosition && Holds(m_categories[position].brands, brand);
    }
    const uint16_t position = category == kDbAnyCategory ? (m_categories.empty() ? kDbNoPosition : 0)
                                                         : FindCategory(category);
    if (position == kDbNoPosition) {
        return false;
    }
    const auto& list = m_categories[position].subcategories;
    const uint16_t sub = FindSubcategory(list, subcategory);
    return sub != kDbNoPosition && Holds(list[sub].brands, brand);
}

bool CCategoryBrandTable::GetBrandCategories(uint16_t brand, std::vector<uint8_t>& out) const
{
    out.clear();
    for (const CategoryEntry& entry : m_categories) {
        if (brand == kDbAnyBrand || Holds(entry.brands, brand)) {
            out.push_back(entry.id);
        }
    }
    return true;
}

bool CCategoryBrandTable::GetBrandCategoryPairs(uint16_t brand, std::vector<CCategoryPair>& out,
                                                uint8_t category) const
{
    out.clear();
    auto collect = [&](const CategoryEntry& entry) {
        if (!Holds(entry.brands, brand)) {
            return;
        }
        for (const CSubcategoryEntry& sub : entry.subcategories) {
            if (Holds(sub.brands, brand)) {
                out.push_back({entry.id, sub.id});
            }
        }
    };
    if (category == kDbAnyCategory) {
        std::for_each(m_categories.begin(), m_categories.end(), collect);
        return true;
    }
    const uint16_t position = FindCategory(category);
    if (position == kDbNoPosition) {
        return false;
    }
    collect(m_categories[position]);
    return true;
}

// ---- CBrandNames ----

void CBrandNames::Reset()
{
    m_names.clear();
    m_classes.clear();
    m_count = 0;
}

bool CBrandNames::Parse(const uint8_t* data, size_t size)
{
    Reset();
    if (data == nullptr || size < kHeaderBytes || std::memcmp(data, "BRAND INFO ", 11) != 0) {
        return false;
    }
    // The version is a decimal text such as "0.1"; anything above 0.1 is a newer layout.
    double version = 0.0;
    const char* text = reinterpret_cast<const char*>(data + 11);
    const auto parsed = std::from_chars(text, text + 3, version);
    if (parsed.ec != std::errc() || version > 0.1) {
        return false;
    }
    const uint16_t count = Le16(data + 14);
    const uint16_t records = Le16(data + 16);
    if (count == 0 || size < kHeaderBytes + size_t{records} * kRecordBytes) {
        return false;
    }
    std::vector<std::string> names(size_t{count} + 1);
    std::vector<uint8_t> classes;
    for (uint32_t r = 0; r < records; ++r) {
        const uint8_t* record = data + kHeaderBytes + size_t{r} * kRecordBytes;
        const uint16_t id = Le16(record);
        if (id > count) {
            continue;
        }
        // A name of the full 42 bytes has no terminator: never read past its field.
        const char* name = reinterpret_cast<const char*>(record + 2);
        names[id].assign(name, strnlen(name, kNameBytes));
        const uint8_t cls = record[44];
        if (cls != kDbNoClass) {
            if (classes.empty()) {
                classes.assign(size_t{count} + 1, kDbNoClass);
            }
            classes[id] = cls;
        }
    }
    m_names = std::move(names);
    m_classes = std::move(classes);
    m_count = count;
    return true;
}

bool CBrandNames::Load(const char* path)
{
    Reset();
    m_fileName = path != nullptr ? path : "";
    if (m_fileName.empty()) {
        return false;
    }
    std::vector<uint8_t> bytes;
    CEngineStream stream;
    if (EngFileOpen(m_fileName.c_str(), &stream) == 0) {
        EngFileCloseLocked(&stream);
        return false;
    }
    if (EngFileMap(&stream) != 0) {
        const int32_t size = EngFileSeek(&stream, 2, 0);
        if (size > 0) {
            const int32_t wanted = std::min(size, kMaxBrandFileBytes);
            bytes.resize(static_cast<size_t>(wanted));
            if (EngFileReadExact(&stream, 0, 0, wanted, bytes.data()) != wanted) {
                bytes.clear();
            }
        }
    }
    EngFileCloseLocked(&stream);
    return Parse(bytes.data(), bytes.size());
}

const char* CBrandNames::GetName(uint16_t brand) const
{
    return brand < m_names.size() ? m_names[brand].c_str() : "";
}

uint8_t CBrandNames::GetClass(uint16_t brand) const
{
    if (m_classes.empty()) {
        return kDbNoClass;
    }
    return m_classes[brand % (size_t{m_count} + 1)];
}
