#include "CScaleTable.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <new>

#include "CTokenizer.h"
#include "EngMemory.h"

namespace {

constexpr double kDefaultScales[CScaleTable::kDefaultCount] = {
    0,      50,     100,     200,     500,     1000,    3000,    5000,    10000,   20000,
    30000,  60000,  120000,  250000,  500000,  1000000, 2000000, 4000000, 6000000, CScaleTable::kTopScale,
};

std::atomic<CScaleTable*> g_instance{nullptr};

// The number at the start of token, read like atof but independent of the locale; false
// when the token does not start with one.
bool ReadScale(const char* token, double& value)
{
    const char* begin = token;
    if (*begin == '+') {
        ++begin;
    }
    const auto [end, error] = std::from_chars(begin, begin + std::strlen(begin), value);
    return error == std::errc() && end != begin;
}

}  // namespace

CScaleTable* CScaleTable::GetInstance()
{
    CScaleTable* table = g_instance.load(std::memory_order_acquire);
    if (table != nullptr) {
        return table;
    }
    void* memory = EngAlloc(sizeof(CScaleTable));
    if (memory == nullptr) {
        return nullptr;
    }
    auto* fresh = new (memory) CScaleTable;
    if (!g_instance.compare_exchange_strong(table, fresh, std::memory_order_acq_rel)) {
        fresh->~CScaleTable();
        EngFree(memory);
        return table;
    }
    return fresh;
}

void CScaleTable::Destroy()
{
    if (CScaleTable* table = g_instance.exchange(nullptr, std::memory_order_acq_rel)) {
        table->~CScaleTable();
        EngFree(table);
    }
}

CScaleTable::~CScaleTable()
{
    for (uint32_t i = 0; i < m_rowCount; ++i) {
        UseDefault(m_rows[i]);
    }
    EngFree(m_rows);
}

int CScaleTable::Allocate(uint32_t count)
{
    if (m_rows != nullptr || count == 0 || count > SIZE_MAX / sizeof(Row)) {
        return 0;
    }
    auto* rows = static_cast<Row*>(EngAlloc(static_cast<size_t>(count) * sizeof(Row)));
    if (rows == nullptr) {
        return 0;
    }
    for (uint32_t i = 0; i < count; ++i) {
        rows[i] = Row{nullptr, 0, false};
    }
    m_rows = rows;
    m_rowCount = count;
    return 1;
}

void CScaleTable::UseDefault(Row& row)
{
    if (row.owned) {
        EngFree(row.entries);
    }
    row = Row{nullptr, kDefaultCount, false};
}

int CScaleTable::LoadRow(uint32_t index, const char* text)
{
    if (index >= m_rowCount) {
        return 0;
    }
    Row& row = m_rows[index];
    UseDefault(row);
    if (text == nullptr) {
        return 0;
    }
    // The tokenizer splits in place; the configuration's text stays untouched.
    const size_t length = std::strlen(text);
    auto* copy = static_cast<char*>(EngAlloc(length + 1));
    if (copy == nullptr) {
        return 0;
    }
    std::memcpy(copy, text, length + 1);
    CTokenizer tokens(copy);

    uint32_t count = 0;
    // The scales must be in the text, which bounds the count before anything is allocated.
    if (tokens.ReadUInt(count) == 0 || count == 0 || count == UINT32_MAX || count - 1 > tokens.CountRemaining()) {
        EngFree(copy);
        return 0;
    }
    auto* entries = static_cast<double*>(EngAlloc((static_cast<size_t>(count) + 1) * sizeof(double)));
    bool usable = entries != nullptr;
    if (usable) {
        entries[0] = 0;
        for (uint32_t i = 1; usable && i < count; ++i) {
            double scale = 0;
            usable = ReadScale(tokens.SkipBlanks().NextToken(), scale) && std::isfinite(scale) &&
                     scale > entries[i - 1] && scale < kTopScale;
            entries[i] = scale;
        }
        tokens.RestoreToken();
        entries[count] = kTopScale;
    }
    EngFree(copy);
    if (!usable) {
        EngFree(entries);
        return 0;
    }
    row = Row{entries, count + 1, true};
    return 1;
}

const double* CScaleTable::EntriesOf(uint32_t row, uint32_t& count) const
{
    if (row < m_rowCount && m_rows[row].entries != nullptr) {
        count = m_rows[row].count;
        return m_rows[row].entries;
    }
    count = kDefaultCount;
    return kDefaultScales;
}

int CScaleTable::FindLevel(uint32_t row, double scale) const
{
    uint32_t count = 0;
    const double* t = EntriesOf(row, count);
    const int top = static_cast<int>(count) - 1;

    // Downward from the top, four entries a step (rows ascend, so the lowest of the four
    // decides), then one at a time; the search never goes below entry 0.
    int i = top;
    while (i >= 4 && t[i - 3] > scale) {
        i -= 4;
    }
    while (i > 0 && !(t[i] <= scale)) {
        --i;
    }
    if (i < top) {
        return t[i + 1] - scale < scale - t[i] ? i + 1 : i;
    }
    return scale > 1.5 * t[top] - 0.5 * t[top - 1] ? -1 : top;
}

double CScaleTable::GetScale(uint32_t row, int level) const
{
    uint32_t count = 0;
    const double* t = EntriesOf(row, count);
    return level >= 0 && static_cast<uint32_t>(level) < count ? t[level] : t[count - 1];
}

int CScaleTable::GetLastLevel(uint32_t row) const
{
    uint32_t count = 0;
    EntriesOf(row, count);
    return static_cast<int>(count) - 1;
}

double CScaleTable::GetMaxScale(uint32_t row) const
{
    uint32_t count = 0;
    const double* t = EntriesOf(row, count);
    return t[count - 1];
}

bool CScaleTable::IsScaleInRange(double scale, const ScaleLevelSpan& range) const
{
    const auto level = static_cast<uint8_t>(FindLevel(range.row, scale));
    return level >= range.firstLevel && level <= range.lastLevel;
}

double CScaleTable::SnapToLowerLevel(uint32_t row, double scale) const
{
    const int level = FindLevel(row, scale);
    return level > 0 ? GetScale(row, level - 1) : scale;
}
