#include "CSemanticTypeTable.h"

#include "CTypeNameList.h"

namespace {

unsigned char Fold(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

int CompareFolded(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        const unsigned char x = Fold(*a);
        const unsigned char y = Fold(*b);
        if (x != y || x == 0) {
            return x < y ? -1 : (x > y ? 1 : 0);
        }
    }
}

bool IsTable(int index)
{
    return index >= 0 && index < CSemanticTypeTable::kTableCount;
}

}  // namespace

void CSemanticTypeTable::Clear()
{
    m_codeTable = nullptr;
    for (int i = 0; i < kTableCount; ++i) {
        m_tables[i] = nullptr;
        m_counts[i] = 0;
    }
}

void CSemanticTypeTable::SetTable(const SemanticTypeEntry* table, uint16_t count, int index)
{
    if (IsTable(index)) {
        m_tables[index] = table;
        m_counts[index] = table != nullptr ? count : 0;
    }
}

const SemanticTypeEntry* CSemanticTypeTable::Table(int index) const
{
    return IsTable(index) ? m_tables[index] : nullptr;
}

uint16_t CSemanticTypeTable::Count(int index) const
{
    return IsTable(index) ? m_counts[index] : 0;
}

uint16_t CSemanticTypeTable::Find(const char* name, int index, int* found) const
{
    if (found != nullptr) {
        *found = 0;
    }
    if (name == nullptr || !IsTable(index)) {
        return 0;
    }
    const SemanticTypeEntry* table = m_tables[index];
    uint32_t low = 0;
    uint32_t high = m_counts[index];
    while (low < high) {
        const uint32_t mid = low + (high - low) / 2;
        const int order = CompareFolded(name, table[mid].name);
        if (order == 0) {
            if (found != nullptr) {
                *found = 1;
            }
            return table[mid].code;
        }
        if (order < 0) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    return 0;
}

int CSemanticTypeTable::TableForKind(int kind)
{
    switch (kind) {
    case 11:
    case 19:
    case 20:
    case 21:
    case 22:
    case 23:
    case 24:
        return 0;
    case 13:
    case 17:
    case 18:
        return 1;
    case 12:
        return 2;
    case 15:
        return 4;
    case 16:
        return 5;
    default:
        return kNoTable;
    }
}

uint16_t CSemanticTypeTable::FindForKind(const char* name, int kind) const
{
    if (kind == kAllKinds) {
        for (int i = 0; i < kTableCount; ++i) {
            int found = 0;
            const uint16_t code = Find(name, i, &found);
            if (found != 0) {
                return code;
            }
        }
        return 0;
    }
    const int index = TableForKind(kind);
    return index != kNoTable ? Find(name, index) : 0;
}

uint32_t CSemanticTypeTable::GetNamesByCode(int index, uint16_t code, CTypeNameList& names) const
{
    names.Empty();
    if (!IsTable(index)) {
        return 0;
    }
    const SemanticTypeEntry* table = m_tables[index];
    uint32_t matches = 0;
    for (uint32_t i = 0; i < m_counts[index]; ++i) {
        matches += table[i].code == code ? 1 : 0;
    }
    // Room for all first, so the answer never counts names the list lacks.
    if (names.Reserve(matches) == 0) {
        return 0;
    }
    for (uint32_t i = 0; i < m_counts[index]; ++i) {
        if (table[i].code == code) {
            names.Append(table[i].name);
        }
    }
    return matches;
}
