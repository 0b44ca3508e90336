#include "DbSemanticTypes.h"

#include "CMapData.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The next number of the text; false at the end or at something that is not a number.
bool NextNumber(const char*& p, unsigned long& out)
{
    while (IsSeparator(*p)) {
        ++p;
    }
    if (*p < '0' || *p > '9') {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    out = std::strtoul(p, &end, 10);
    if (errno != 0) {
        out = 0xFFFFFFFFul;
    }
    p = end;
    return true;
}

bool PairLess(const CSemTypePair& a, const CSemTypePair& b)
{
    return a.code != b.code ? a.code < b.code : a.value < b.value;
}

}  // namespace

void CSemType::Parse(const char* text)
{
    name.clear();
    pairs.clear();
    if (text == nullptr) {
        return;
    }
    const char* p = text;
    while (IsSeparator(*p)) {
        ++p;
    }
    if (*p != '!') {
        return;
    }
    ++p;
    const char* start = p;
    while (*p != '\0' && *p != '!') {
        ++p;
    }
    if (p == start) {
        return;
    }
    name.assign(start, std::min<size_t>(static_cast<size_t>(p - start), kMaxNameChars));
    if (*p == '!') {
        ++p;
    }
    unsigned long count = 0;
    if (!NextNumber(p, count)) {
        return;
    }
    for (unsigned long i = 0; i < count && pairs.size() < 0xFFFF; ++i) {
        unsigned long code = 0;
        unsigned long value = 0;
        if (!NextNumber(p, code) || !NextNumber(p, value)) {
            break;
        }
        pairs.push_back({static_cast<uint8_t>(code), static_cast<uint16_t>(value)});
    }
    std::sort(pairs.begin(), pairs.end(), PairLess);
}

bool CSemType::HasPair(uint8_t code, uint16_t value) const
{
    return std::binary_search(pairs.begin(), pairs.end(), CSemTypePair{code, value}, PairLess);
}

void CSemTypeSet::Init(uint16_t count)
{
    m_types.clear();
    m_index.clear();
    m_types.resize(count);
}

bool CSemTypeSet::SetType(const char* text, uint16_t number)
{
    if (number >= m_types.size()) {
        return false;
    }
    CSemType& type = m_types[number];
    type.Parse(text);
    type.number = number;
    for (const CSemTypePair& pair : type.pairs) {
        for (const CSemType& other : m_types) {
            if (&other != &type && !other.pairs.empty() && other.HasPair(pair.code, pair.value)) {
                return false;
            }
        }
    }
    return true;
}

void CSemTypeSet::BuildIndex()
{
    m_index.clear();
    for (const CSemType& type : m_types) {
        for (const CSemTypePair& pair : type.pairs) {
            m_index.push_back({pair.code, pair.value, type.number});
        }
    }
    std::stable_sort(m_index.begin(), m_index.end(), [](const IndexEntry& a, const IndexEntry& b) {
        return a.code != b.code ? a.code < b.code : a.value < b.value;
    });
}

const CSemType* CSemTypeSet::FindType(uint8_t code, uint16_t value) const
{
    const auto it = std::lower_bound(m_index.begin(), m_index.end(), IndexEntry{code, value, 0},
                                     [](const IndexEntry& a, const IndexEntry& b) {
                                         return a.code != b.code ? a.code < b.code : a.value < b.value;
                                     });
    if (it == m_index.end() || it->code != code || it->value != value || it->type >= m_types.size()) {
        return nullptr;
    }
    return &m_types[it->type];
}

void CSemTypeSets::Init(uint16_t mapCount)
{
    m_sets.clear();
    m_sets.resize(mapCount);
}

bool CSemTypeSets::CreateSet(uint16_t map, uint16_t count)
{
    if (map >= m_sets.size()) {
        return false;
    }
    auto set = std::make_shared<CSemTypeSet>();
    set->Init(count);
    m_sets[map] = std::move(set);
    return true;
}

bool CSemTypeSets::SetType(uint16_t map, const char* text, uint16_t number)
{
    if (map >= m_sets.size() || m_sets[map] == nullptr) {
        return false;
    }
    return m_sets[map]->SetType(text, number);
}

void CSemTypeSets::Finish(bool shareBaseMap)
{
    for (const auto& set : m_sets) {
        if (set != nullptr) {
            set->BuildIndex();
        }
    }
    if (shareBaseMap && !m_sets.empty() && m_sets[0] != nullptr) {
        for (auto& set : m_sets) {
            if (set == nullptr) {
                set = m_sets[0];
            }
        }
    }
}

int CSemTypeSets::MakeMapEntry(uint16_t map, uint32_t count)
{
    return count <= 0xFFFF && CreateSet(map, static_cast<uint16_t>(count)) ? 1 : 0;
}

int CSemTypeSets::AddLine(uint16_t map, const char* text, uint32_t size, uint32_t index)
{
    if (text == nullptr || index > 0xFFFF) {
        return 0;
    }
    const std::string line(text, strnlen(text, size));
    return SetType(map, line.c_str(), static_cast<uint16_t>(index)) ? 1 : 0;
}

const LegendTypeMember* CSemTypeSets::GetMembers(uint16_t map, uint32_t type, uint32_t* count) const
{
    if (count != nullptr) {
        *count = 0;
    }
    const CSemTypeSet* set = Set(map);
    const CSemType* found = set != nullptr && type <= 0xFFFF ? set->Type(static_cast<uint16_t>(type)) : nullptr;
    if (found == nullptr) {
        return nullptr;
    }
    m_members.clear();
    for (const CSemTypePair& pair : found->pairs) {
        m_members.push_back({pair.code, pair.value});
    }
    if (count != nullptr) {
        *count = static_cast<uint32_t>(m_members.size());
    }
    return m_members.data();
}

const CSemanticTypeTable* CSemTypeSets::GetSemanticTypes() const
{
    const CMapData* data = CMapData::Current();
    return data != nullptr ? data->semanticTypes : nullptr;
}
