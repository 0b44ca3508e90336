#include "CFieldDiversityTable.h"

#include "CDbTable.h"
#include "CSemanticTypeTable.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <strings.h>

namespace {

// Blank-separated tokens of the configuration text.
class CTokens {
public:
    explicit CTokens(const char* text) : m_at(text != nullptr ? text : "") {}

    bool Next(std::string& out)
    {
        while (*m_at == ' ' || *m_at == '\t' || *m_at == '\r' || *m_at == '\n') {
            ++m_at;
        }
        if (*m_at == '\0') {
            return false;
        }
        const char* start = m_at;
        while (*m_at != '\0' && *m_at != ' ' && *m_at != '\t' && *m_at != '\r' && *m_at != '\n') {
            ++m_at;
        }
        out.assign(start, m_at);
        return true;
    }
    // A decimal number; a token that is none reads as 0.
    bool Number(long& out)
    {
        std::string token;
        if (!Next(token)) {
            return false;
        }
        char* end = nullptr;
        errno = 0;
        out = std::strtol(token.c_str(), &end, 10);
        if (end == token.c_str() || *end != '\0' || errno != 0) {
            out = 0;
        }
        return true;
    }

private:
    const char* m_at;
};

}  // namespace

int CFieldDiversityTable::Load(uint16_t mapIndex, IDbDictionaryTables* handle, const char* text, bool useSubFields,
                               const CFieldDiversityNames& names)
{
    if (m_loaded) {
        return 1;
    }
    if (names.keepText) {
        m_text = text != nullptr ? text : "";
    }
    m_useSubFields = useSubFields;
    m_names = names;
    if (handle == nullptr) {
        return 0;
    }
    CDbTable* table = handle->FindDictionaryTable(mapIndex);
    if (table == nullptr) {
        return 0;
    }
    if (table->FieldCount() == 0) {
        table->EnsureLoaded();
    }

    m_fieldCount = static_cast<uint16_t>(std::min<uint32_t>(table->FieldCount(), 0xFF));
    m_subFieldCounts.assign(m_fieldCount, 0);
    m_itemIndexes.assign(m_fieldCount, {});
    m_semanticCodes.assign(m_fieldCount, {});
    uint32_t total = m_fieldCount;
    for (uint16_t f = 0; f < m_fieldCount; ++f) {
        const CDbFieldSlot* slot = table->Slot(f);
        if (useSubFields && slot != nullptr && slot->descriptor != nullptr) {
            m_subFieldCounts[f] = static_cast<uint16_t>(std::min<uint32_t>(slot->descriptor->subFieldCount, 0xFF));
        }
        m_itemIndexes[f].assign(m_subFieldCounts[f] + 1u, 0);
        m_semanticCodes[f].assign(m_subFieldCounts[f] + 1u, names.defaultSemanticCode);
        total += m_subFieldCounts[f];
    }
    m_totalSlots = static_cast<uint16_t>(std::min<uint32_t>(total, 0xFFFE));
    m_items.assign(m_totalSlots + 1u, CFieldDiversityItem{});
    m_items[0] = {names.defaultCode, 0xFF};
    m_itemCount = 1;

    CTokens tokens(text);
    long count = 0;
    if (tokens.Number(count)) {
        const auto n = static_cast<uint16_t>(count);
        const uint32_t limit = std::min<uint32_t>(useSubFields ? m_totalSlots : m_fieldCount, n);
        std::string name;
        for (uint32_t i = 0; i < limit; ++i) {
            long f = 0;
            long s = 0;
            if (!tokens.Number(f) || (useSubFields && !tokens.Number(s)) || !tokens.Next(name)) {
                break;
            }
            if (f < 1 || f > m_fieldCount || m_itemCount > m_totalSlots) {
                continue;
            }
            const auto field = static_cast<size_t>(f - 1);
            const uint16_t semantic = SemanticCodeOf(name.c_str());
            const CFieldDiversityItem item{FindCode(name.c_str()), static_cast<uint8_t>(f)};
            if (useSubFields && s == -1) {
                std::fill(m_itemIndexes[field].begin(), m_itemIndexes[field].end(), m_itemCount);
                std::fill(m_semanticCodes[field].begin(), m_semanticCodes[field].end(), semantic);
            } else if (!useSubFields || (s >= 0 && s <= m_subFieldCounts[field])) {
                const auto slot = static_cast<size_t>(useSubFields ? s : 0);
                m_itemIndexes[field][slot] = m_itemCount;
                m_semanticCodes[field][slot] = semantic;
            } else {
                continue;
            }
            m_items[m_itemCount++] = item;
        }
    }
    m_loaded = 1;
    return 1;
}

const uint16_t* CFieldDiversityTable::Entry(const std::vector<std::vector<uint16_t>>& matrix, uint32_t field,
                                            uint32_t subField) const
{
    if (!m_loaded || field < 1 || field > m_fieldCount) {
        return nullptr;
    }
    const std::vector<uint16_t>& slots = matrix[field - 1];
    const bool sub = m_useSubFields && subField >= 1 && subField <= m_subFieldCounts[field - 1];
    return &slots[sub ? subField : 0];
}

uint16_t CFieldDiversityTable::GetItemIndex(uint32_t field, uint32_t subField) const
{
    const uint16_t* entry = Entry(m_itemIndexes, field, subField);
    return entry != nullptr ? *entry : kNone;
}

uint16_t CFieldDiversityTable::GetSemanticCode(uint32_t field, uint32_t subField) const
{
    const uint16_t* entry = Entry(m_semanticCodes, field, subField);
    return entry != nullptr ? *entry : kNone;
}

const CFieldDiversityItem* CFieldDiversityTable::GetItem(uint32_t index) const
{
    return m_loaded && index <= m_totalSlots && index < m_items.size() ? &m_items[index] : nullptr;
}

uint16_t CFieldDiversityTable::FindCode(const char* name) const
{
    if (name == nullptr || m_names.table == nullptr) {
        return m_names.defaultCode;
    }
    uint32_t lo = 0;
    uint32_t hi = m_names.count;
    while (lo < hi) {
        const uint32_t mid = lo + (hi - lo) / 2;
        const int order = strcasecmp(m_names.table[mid].text, name);
        if (order == 0) {
            return m_names.table[mid].code;
        }
        if (order < 0) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return m_names.defaultCode;
}

uint16_t CFieldDiversityTable::SemanticCodeOf(const char* name) const
{
    return m_names.semanticTypes != nullptr ? m_names.semanticTypes->Find(name, kSemanticNameTable) : 0;
}

void CFieldDiversityTable::FindFieldsOfSemanticCode(uint16_t code, std::vector<CFieldDiversityEntry>& out) const
{
    out.clear();
    for (uint16_t f = 0; f < m_semanticCodes.size(); ++f) {
        for (size_t j = 0; j < m_semanticCodes[f].size(); ++j) {
            if (m_semanticCodes[f][j] == code) {
                out.push_back({static_cast<uint8_t>(f + 1), static_cast<uint8_t>(j == 0 ? 0xFF : j)});
            }
        }
    }
}

void CFieldDiversityTable::FindFieldsOfSemanticName(const char* name, std::vector<CFieldDiversityEntry>& out) const
{
    FindFieldsOfSemanticCode(SemanticCodeOf(name), out);
}
