#include "CScaleList.h"

#include "CScaleTable.h"
#include "CTokenizer.h"
#include "EngMemory.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// At most three pieces, each with a start and an end step, and a leading {0, 0}.
constexpr uint32_t kMaxMergedSteps = 7;
// Counts are 16-bit; Parse adds the {0, first level} step.
constexpr uint32_t kMaxParsedPairs = 0xFFFE;

bool IsEmpty(const ScaleRange& range)
{
    return range.from == 0.0 && range.to == 0.0;
}

// A positive number of the 0..1 products of a downward search, 0 otherwise.
double NotNegative(double value)
{
    return value < 0.0 ? 0.0 : value;
}

uint8_t ReadLevel(CTokenizer& tokens)
{
    int32_t level = 0;
    tokens.ReadInt(level);
    return static_cast<uint8_t>(level);
}

}  // namespace

// ---- Rows ---------------------------------------------------------------------------------

void CScaleList::Clear()
{
    for (uint16_t i = 0; i < m_rowCount; ++i) {
        EngPoolFree(m_rows[i]);
    }
    EngPoolFree(m_rows);
    EngPoolFree(m_counts);
    m_rows = nullptr;
    m_counts = nullptr;
    m_rowCount = 0;
}

void CScaleList::ClearRow(uint16_t row)
{
    if (row < m_rowCount) {
        EngPoolFree(m_rows[row]);
        m_rows[row] = nullptr;
        m_counts[row] = 0;
    }
}

int CScaleList::CreateRows(uint16_t count)
{
    Clear();
    if (count == 0) {
        return 1;
    }
    m_rows = static_cast<ScaleStep**>(EngPoolAlloc(sizeof(ScaleStep*) * count, 1));
    m_counts = static_cast<uint16_t*>(EngPoolAlloc(sizeof(uint16_t) * count, 1));
    if (m_rows == nullptr || m_counts == nullptr) {
        EngPoolFree(m_rows);
        EngPoolFree(m_counts);
        m_rows = nullptr;
        m_counts = nullptr;
        return 0;
    }
    m_rowCount = count;
    return 1;
}

int CScaleList::WriteRow(uint16_t row, const ScaleStep* steps, uint32_t count)
{
    ClearRow(row);
    if (count == 0) {
        return 1;
    }
    auto* fresh = static_cast<ScaleStep*>(EngPoolAlloc(sizeof(ScaleStep) * count, 0));
    if (fresh == nullptr) {
        return 0;
    }
    std::copy(steps, steps + count, fresh);
    m_rows[row] = fresh;
    m_counts[row] = static_cast<uint16_t>(count);
    return 1;
}

// ---- The scale table ------------------------------------------------------------------------

int CScaleList::ZoomLevel(double scale) const
{
    const CScaleTable* table = CScaleTable::GetInstance();
    const int level = table != nullptr ? table->FindLevel(scaleTable, scale) : 0;
    // Beyond the top of the table lies above every level.
    return level < 0 ? INT_MAX : level;
}

double CScaleList::SnapDown(double scale) const
{
    const CScaleTable* table = CScaleTable::GetInstance();
    return table != nullptr ? table->SnapToLowerLevel(scaleTable, scale) : scale;
}

double CScaleList::TopScale() const
{
    const CScaleTable* table = CScaleTable::GetInstance();
    return table != nullptr ? table->GetMaxScale(scaleTable) : CScaleTable::kTopScale;
}

bool CScaleList::AboveLowestLevel(double from) const
{
    // In snap mode a start at level 1 moves down to level 0, the lowest.
    return ZoomLevel(from) > (snap ? 1 : 0);
}

bool CScaleList::ConsecutiveLevels(double end, double start) const
{
    // Start and end on one zoom level leave no gap either.
    const int endLevel = ZoomLevel(end);
    return endLevel == INT_MAX || ZoomLevel(start) <= endLevel + 1;
}

// ---- Lookups ------------------------------------------------------------------------------

uint8_t CScaleList::FindNearest(double scale, uint16_t row) const
{
    const int r = ReadRow(row);
    if (r < 0 || m_counts[r] == 0) {
        return 0;
    }
    const ScaleStep* s = m_rows[r];
    const int last = m_counts[r] - 1;
    int lo = 0;
    int hi = last;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (s[mid].scale == scale) {
            return snap && mid > 0 ? s[mid - 1].level : s[mid].level;
        }
        if (s[mid].scale < scale) {
            if (mid == last || scale < s[mid + 1].scale || (snap && scale == s[mid + 1].scale)) {
                return s[mid].level;
            }
            lo = mid + 1;
        } else {
            if (mid == 0) {
                return s[mid].level;
            }
            if (s[mid - 1].scale < scale || (!snap && s[mid - 1].scale == scale)) {
                return s[mid - 1].level;
            }
            hi = mid - 1;
        }
    }
    return 0;
}

double CScaleList::GetAtEx(uint16_t row, uint8_t level) const
{
    const int r = ReadRow(row);
    if (r < 0) {
        return 0.0;
    }
    for (uint16_t i = 0; i < m_counts[r]; ++i) {
        const uint8_t l = m_rows[r][i].level;
        if (l != 0 && (level == kAnyLevel || l == level)) {
            return m_rows[r][i].scale;
        }
    }
    return 0.0;
}

double CScaleList::GetAt(uint16_t row, uint8_t level) const
{
    const int r = ReadRow(row);
    if (r < 0) {
        return 0.0;
    }
    for (uint16_t i = 0; i < m_counts[r]; ++i) {
        const uint8_t l = m_rows[r][i].level;
        if (l != 0 && (level == kAnyLevel || l == level)) {
            return i + 1 < m_counts[r] ? m_rows[r][i + 1].scale : TopScale();
        }
    }
    return 0.0;
}

uint16_t CScaleList::FindStepBelow(uint16_t row, double scale) const
{
    if (row >= m_rowCount || m_counts[row] == 0) {
        return kNoStep;
    }
    if (scale < 0.0) {
        return 0;
    }
    const ScaleStep* s = m_rows[row];
    for (uint16_t i = m_counts[row]; i-- > 0;) {
        if (s[i].scale < scale || (!snap && s[i].scale == scale)) {
            return i;
        }
    }
    return 0;
}

int CScaleList::FindScaleWithLevel(uint16_t row, double scale, uint8_t level, int upward, double& out) const
{
    const int r = ReadRow(row);
    if (r < 0) {
        if (level == 0) {
            return 0;
        }
        out = scale;
        return 1;
    }
    const uint16_t g = FindStepBelow(static_cast<uint16_t>(r), scale);
    if (g == kNoStep) {
        return 0;
    }
    const ScaleStep* s = m_rows[r];
    if (s[g].level == level) {
        out = scale;
        return 1;
    }
    if (upward) {
        for (uint32_t i = g + 1u; i < m_counts[r]; ++i) {
            if (s[i].level == level) {
                out = s[i].scale;
                return 1;
            }
        }
        return 0;
    }
    for (uint16_t n = g; n-- > 0;) {
        if (s[n].level == level) {
            out = NotNegative(NotNegative(0.9 * s[n + 1].scale) + NotNegative(0.1 * s[n].scale));
            return 1;
        }
    }
    return 0;
}

// ---- Setting rows -------------------------------------------------------------------------

int CScaleList::SetRow(uint16_t row, const ScaleRange& range, int replace)
{
    if (row >= m_rowCount) {
        return 0;
    }
    if (!replace) {
        const ScaleRange present{GetAtEx(row, kAnyLevel), GetAt(row, kAnyLevel), 1};
        return MergeRanges(row, present, range);
    }
    ClearRow(row);
    if (IsEmpty(range)) {
        const ScaleStep hidden{0.0, 0};
        return WriteRow(row, &hidden, 1);
    }
    ScaleStep steps[3];
    uint32_t count = 0;
    if (AboveLowestLevel(range.from)) {
        steps[count++] = {0.0, 0};
    }
    steps[count++] = {snap ? SnapDown(range.from) : range.from, range.level};
    steps[count++] = {range.to, 0};
    return WriteRow(row, steps, count);
}

int CScaleList::SetRowPair(uint16_t row, const ScaleRange& a, const ScaleRange& b)
{
    if (row >= m_rowCount) {
        return 0;
    }
    if (IsEmpty(a)) {
        return SetRow(row, b, 1);
    }
    if (IsEmpty(b)) {
        return SetRow(row, a, 1);
    }
    return MergeRanges(row, a, b);
}

int CScaleList::MergeRanges(uint16_t row, const ScaleRange& a, const ScaleRange& b)
{
    if (row >= m_rowCount) {
        return 0;
    }
    // Ranges that end at 0 or below, or not after their start, hold no scale.
    ScaleRange ranges[2];
    uint32_t used = 0;
    for (const ScaleRange* r : {&a, &b}) {
        if (r->to > 0.0 && r->to > r->from) {
            ranges[used++] = *r;
        }
    }
    if (used == 2 && ranges[1].from < ranges[0].from) {
        std::swap(ranges[0], ranges[1]);
    }

    ScaleRange pieces[3];
    uint32_t count = 0;
    const auto add = [&](double from, double to, uint8_t level) {
        if (to <= from) {
            return;
        }
        if (count > 0 && pieces[count - 1].level == level && pieces[count - 1].to == from) {
            pieces[count - 1].to = to;
        } else {
            pieces[count++] = {from, to, level};
        }
    };
    if (used == 1) {
        add(ranges[0].from, ranges[0].to, ranges[0].level);
    } else if (used == 2) {
        const ScaleRange& r1 = ranges[0];
        const ScaleRange& r2 = ranges[1];
        if (r1.to < r2.from) {
            if (snap && r1.level == r2.level && ConsecutiveLevels(r1.to, r2.from)) {
                add(r1.from, r2.to, r1.level);
            } else {
                add(r1.from, r1.to, r1.level);
                add(r2.from, r2.to, r2.level);
            }
        } else if (r1.level == r2.level) {
            add(r1.from, std::max(r1.to, r2.to), r1.level);
        } else {
            add(r1.from, r2.from, r1.level);
            add(r2.from, std::min(r1.to, r2.to), std::max(r1.level, r2.level));
            if (r1.to > r2.to) {
                add(r2.to, r1.to, r1.level);
            } else {
                add(r1.to, r2.to, r2.level);
            }
        }
    }

    ScaleStep steps[kMaxMergedSteps];
    uint32_t written = 0;
    if (count == 0 || AboveLowestLevel(pieces[0].from)) {
        steps[written++] = {0.0, 0};
    }
    for (uint32_t i = 0; i < count; ++i) {
        const bool continues = i > 0 && pieces[i].from == pieces[i - 1].to;
        steps[written++] = {snap && !continues ? SnapDown(pieces[i].from) : pieces[i].from, pieces[i].level};
        const bool followed = i + 1 < count && (pieces[i + 1].from == pieces[i].to ||
                                                (snap && ConsecutiveLevels(pieces[i].to, pieces[i + 1].from)));
        if (!followed) {
            steps[written++] = {pieces[i].to, 0};
        }
    }
    return WriteRow(row, steps, written);
}

int CScaleList::Load(const ScaleRange* ranges, uint16_t count, int replace)
{
    if (replace) {
        if (!CreateRows(count)) {
            return 0;
        }
    } else if (count != m_rowCount) {
        return 0;
    }
    for (uint16_t i = 0; i < count; ++i) {
        if (!SetRow(i, ranges[i], replace)) {
            return 0;
        }
    }
    return 1;
}

int CScaleList::LoadPair(const ScaleRange* a, const ScaleRange* b, uint16_t count)
{
    if (!CreateRows(count)) {
        return 0;
    }
    for (uint16_t i = 0; i < count; ++i) {
        if (!SetRowPair(i, a[i], b[i])) {
            return 0;
        }
    }
    return 1;
}

int CScaleList::Parse(char* text)
{
    if (!CreateRows(1)) {
        return 0;
    }
    if (text == nullptr) {
        return 1;
    }
    CTokenizer tokens(text);
    int32_t declared = 0;
    tokens.ReadInt(declared);
    const uint8_t first = ReadLevel(tokens);
    // Every pair needs at least its scale in the text.
    const uint32_t available = (tokens.CountRemaining() + 1) / 2;
    const uint32_t pairs =
        std::min({declared > 0 ? static_cast<uint32_t>(declared) : 0u, available, kMaxParsedPairs});
    if (pairs == 0) {
        return 1;
    }
    auto* steps = static_cast<ScaleStep*>(EngPoolAlloc(sizeof(ScaleStep) * (pairs + 1), 0));
    if (steps == nullptr) {
        return 0;
    }
    steps[0] = {0.0, first};
    for (uint32_t i = 1; i <= pairs; ++i) {
        double scale = 0;
        tokens.ReadDouble(scale);
        steps[i] = {scale, ReadLevel(tokens)};
    }
    m_rows[0] = steps;
    m_counts[0] = static_cast<uint16_t>(pairs + 1);
    return 1;
}
