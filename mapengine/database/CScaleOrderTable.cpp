#include "CScaleOrderTable.h"

#include "EngMemory.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

const char* SkipBlanks(const char* p)
{
    while (IsBlank(*p)) {
        ++p;
    }
    return p;
}

// The end of the token at p: the next blank, closing brace or the end of the text. A stray
// closing brace is a token of its own, so that every read moves on.
const char* TokenEnd(const char* p)
{
    if (*p == '}') {
        return p + 1;
    }
    while (*p != '\0' && !IsBlank(*p) && *p != '}') {
        ++p;
    }
    return p;
}

// The token at cursor as a whole unsigned number; the cursor moves past the token.
bool ReadCount(const char*& cursor, uint32_t& value)
{
    const char* begin = SkipBlanks(cursor);
    const char* end = TokenEnd(begin);
    cursor = end;
    const auto result = std::from_chars(begin, end, value);
    return result.ec == std::errc() && result.ptr == end && begin != end;
}

// The token at cursor read as a decimal from its start (a token that is none reads as 0).
double ReadKey(const char*& cursor)
{
    const char* begin = SkipBlanks(cursor);
    const char* end = TokenEnd(begin);
    cursor = end;
    double value = 0;
    const char* digits = begin != end && *begin == '+' ? begin + 1 : begin;
    const auto result = std::from_chars(digits, end, value);
    return result.ec == std::errc() && std::isfinite(value) ? value : 0.0;
}

// Puts the entry held by source into the place target, which is left for dead.
void MoveInto(CScaleOrderTable::Entry& target, CScaleOrderTable::Entry& source)
{
    std::destroy_at(&target);
    new (&target) CScaleOrderTable::Entry(std::move(source));
}

}  // namespace

CScaleOrderTable::~CScaleOrderTable()
{
    ClearEntries();
    EngFree(firstFlags);
    EngFree(secondFlags);
}

int CScaleOrderTable::SetItemCount(uint16_t count)
{
    EngFree(firstFlags);
    EngFree(secondFlags);
    firstFlags = nullptr;
    secondFlags = nullptr;
    m_itemCount = 0;
    if (count == 0) {
        return 1;
    }
    firstFlags = static_cast<uint8_t*>(EngAlloc(count));
    secondFlags = static_cast<uint8_t*>(EngAlloc(count));
    if (firstFlags == nullptr || secondFlags == nullptr) {
        EngFree(firstFlags);
        EngFree(secondFlags);
        firstFlags = nullptr;
        secondFlags = nullptr;
        return 0;
    }
    std::memset(firstFlags, 0, count);
    std::memset(secondFlags, 0, count);
    m_itemCount = count;
    return 1;
}

int CScaleOrderTable::FindEntry(double scale) const
{
    if (m_entries.count == 0) {
        return -1;
    }
    const Entry* e = m_entries.items;
    int lo = 0;
    int hi = static_cast<int>(m_entries.count) - 1;
    const int last = hi;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (e[mid].key == scale) {
            return mid;
        }
        if (e[mid].key < scale) {
            if (mid == last || e[mid + 1].key > scale) {
                return mid;
            }
            lo = mid + 1;
        } else {
            if (mid == 0) {
                return 0;
            }
            if (e[mid - 1].key <= scale) {
                return mid - 1;
            }
            hi = mid - 1;
        }
    }
    // Only a scale that compares with nothing (NaN) gets here.
    return 0;
}

int CScaleOrderTable::GetList(int entry, CUShortArray& out) const
{
    out.Clear();
    if (entry < 0 || static_cast<uint32_t>(entry) >= m_entries.count) {
        for (uint32_t item = m_itemCount; item-- > 0;) {
            if (Wanted(static_cast<uint16_t>(item)) && !out.Append(static_cast<uint16_t>(item))) {
                return 0;
            }
        }
        return 1;
    }
    const CUShortArray& list = m_entries.items[entry].list;
    for (uint32_t i = 0; i < list.Length(); ++i) {
        if (Wanted(list[i]) && !out.Append(list[i])) {
            return 0;
        }
    }
    return 1;
}

int CScaleOrderTable::SetSingleList(const uint16_t* values, uint32_t count)
{
    parsed = 1;
    ClearEntries();
    Entry* single = m_entries.Append();
    if (single == nullptr || !single->list.Reserve(count)) {
        return 0;
    }
    for (uint32_t i = 0; i < count; ++i) {
        single->list.Append(values[i]);
    }
    return 1;
}

int CScaleOrderTable::ParseList(const char*& cursor, CUShortArray& out) const
{
    out.Clear();
    const char* p = SkipBlanks(cursor);
    if (*p != '{') {
        return 1;
    }
    ++p;
    for (;;) {
        p = SkipBlanks(p);
        if (*p == '}') {
            ++p;
            break;
        }
        if (*p == '\0') {
            break;
        }
        uint32_t item = 0;
        if (ReadCount(p, item) && item < m_itemCount && !out.Append(static_cast<uint16_t>(item))) {
            cursor = p;
            return 0;
        }
    }
    cursor = p;
    return 1;
}

int CScaleOrderTable::Parse(const char* text)
{
    parsed = 1;
    ClearEntries();
    const char* cursor = text != nullptr ? text : "";
    uint32_t pairs = 0;
    ReadCount(cursor, pairs);

    Entry first;
    if (!ParseList(cursor, first.list) || m_entries.Append(std::move(first)) == nullptr) {
        return 0;
    }
    for (uint32_t i = 0; i < pairs && *SkipBlanks(cursor) != '\0'; ++i) {
        Entry entry;
        entry.key = ReadKey(cursor);
        if (!ParseList(cursor, entry.list) || !InsertSorted(std::move(entry))) {
            return 0;
        }
    }

    for (uint32_t item = firstNewItem; item < m_itemCount; ++item) {
        for (uint32_t i = 0; i < m_entries.count; ++i) {
            if (!m_entries.items[i].list.InsertAt(static_cast<uint16_t>(item), 0)) {
                return 0;
            }
        }
    }
    return 1;
}

int CScaleOrderTable::InsertSorted(Entry&& entry)
{
    const double key = entry.key;
    if (m_entries.Append(std::move(entry)) == nullptr) {
        return 0;
    }
    Entry* e = m_entries.items;
    uint32_t place = m_entries.count - 1;
    if (place == 0 || !(key < e[place - 1].key)) {
        return 1;
    }
    Entry fresh(std::move(e[place]));
    while (place > 0 && key < e[place - 1].key) {
        MoveInto(e[place], e[place - 1]);
        --place;
    }
    MoveInto(e[place], fresh);
    return 1;
}

int CScaleOrderTable::Resize(uint32_t count, const Entry& templ)
{
    while (m_entries.count > count) {
        m_entries.RemoveAt(m_entries.count - 1);
    }
    while (m_entries.count < count) {
        Entry* copy = m_entries.Append(templ);
        // The copy of a list comes out empty when memory runs out.
        if (copy == nullptr || copy->list.Length() != templ.list.Length()) {
            return 0;
        }
    }
    return 1;
}

void CScaleOrderTable::ClearEntries()
{
    m_entries.Clear();
}
