#include "CHouseNumber.h"

#include <cstring>
#include <new>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char FoldAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

void CopyBounded(const char* text, char* out)
{
    size_t n = 0;
    if (text != nullptr) {
        while (n < kHouseNumberChars && text[n] != '\0') {
            ++n;
        }
        std::memcpy(out, text, n);
    }
    out[n] = '\0';
}

bool IsZeroText(const char* text) { return std::strcmp(text, "0") == 0; }

}  // namespace

void CHouseNumber::Set(const char* source)
{
    CopyBounded(source, text);
    ParseHouseNumber(*this);
}

void ParseHouseNumber(CHouseNumber& number)
{
    number.position = -1;
    number.flags = 0;
    number.value = 0;
    size_t end = ::strnlen(number.text, kHouseNumberChars);
    while (end > 0 && !IsDigit(number.text[end - 1])) {
        --end;
    }
    if (end == 0) {
        return;
    }
    size_t start = end;
    while (start > 0 && IsDigit(number.text[start - 1])) {
        --start;
    }
    number.position = static_cast<int16_t>(start);
    // At most 12 digits: the value wraps as an unsigned number would, never overflowing a signed one.
    uint32_t value = 0;
    for (size_t i = start; i < end; ++i) {
        value = value * 10u + static_cast<uint32_t>(number.text[i] - '0');
    }
    number.value = value;
    if ((value & 1u) != 0) {
        number.flags |= kHouseNumberOdd;
    }
}

int CompareHouseNumbers(const CHouseNumber& a, const CHouseNumber& b)
{
    if (a.position < 0 || b.position < 0) {
        return (a.position < 0 ? 0 : 1) - (b.position < 0 ? 0 : 1);
    }
    for (int16_t i = 0; i < a.position; ++i) {
        const char x = FoldAscii(a.text[i]);
        const char y = FoldAscii(b.text[i]);
        if (x != y) {
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
        }
        if (x == '\0') {
            break;
        }
    }
    if (a.value != b.value) {
        return a.value < b.value ? -1 : 1;
    }
    return 0;
}

bool IsInHouseRange(const CHouseRangeSide& side, const CHouseNumber& number)
{
    if ((side.flags & kHouseSideValid) == 0 || number.position < 0) {
        return false;
    }
    if ((side.flags & kHouseSideMixed) == 0) {
        const bool odd = (number.flags & kHouseNumberOdd) != 0;
        if (odd != ((side.flags & kHouseSideOdd) != 0)) {
            return false;
        }
    }
    return CompareHouseNumbers(number, side.low) >= 0 && CompareHouseNumbers(number, side.high) <= 0;
}

void CHouseRangeList::Clear()
{
    m_query = CHouseNumber{};
    m_sides.clear();
    m_candidates.clear();
    m_zipCandidates.clear();
}

bool CHouseRangeList::AddRecord(int32_t record, const CSegmentAddress& address)
{
    for (int i = 0; i < 2; ++i) {
        const CSegmentAddress::Side& from = address.sides[i];
        if (IsZeroText(from.from) && IsZeroText(from.to)) {
            continue;
        }
        CHouseRangeSide side;
        CHouseNumber first;
        CHouseNumber last;
        first.Set(from.from);
        last.Set(from.to);
        // With equal order the to-number is the lower end.
        const bool fromIsLower = CompareHouseNumbers(first, last) < 0;
        side.low = fromIsLower ? first : last;
        side.high = fromIsLower ? last : first;
        side.flags = kHouseSideValid | (i == 0 ? kHouseSideFirst : 0u);
        if (from.parity == 1) {
            side.flags |= kHouseSideOdd;
        } else if (from.parity == 2) {
            side.flags |= kHouseSideMixed;
        }
        side.record = record;
        CopyBounded(from.zip, side.zip);
        try {
            m_sides.push_back(side);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    return true;
}

bool CHouseRangeList::MatchQuery(const CHouseNumber& number, const Locator& locate)
{
    if (std::strcmp(number.text, m_query.text) != 0) {
        m_query = number;
        m_candidates.clear();
        m_zipCandidates.clear();
        for (size_t i = 0; i < m_sides.size(); ++i) {
            const CHouseRangeSide& side = m_sides[i];
            if (!IsInHouseRange(side, number) || !locate || !locate(side.record, number)) {
                continue;
            }
            const auto index = static_cast<int32_t>(i);
            bool newZip = true;
            for (int32_t other : m_zipCandidates) {
                if (std::strcmp(m_sides[other].zip, side.zip) == 0) {
                    newZip = false;
                    break;
                }
            }
            try {
                m_candidates.push_back(index);
                if (newZip) {
                    m_zipCandidates.push_back(index);
                }
            } catch (const std::bad_alloc&) {
                break;
            }
        }
    }
    return m_zipCandidates.size() > 1;
}

int32_t CHouseRangeList::ChooseCandidate(const char* zip) const
{
    int32_t chosen = -1;
    for (int32_t index : m_candidates) {
        const CHouseRangeSide& side = m_sides[index];
        if (zip != nullptr && std::strncmp(side.zip, zip, kHouseNumberChars) != 0) {
            continue;
        }
        if (chosen >= 0 &&
            !(IsInHouseRange(m_sides[chosen], side.low) && IsInHouseRange(m_sides[chosen], side.high))) {
            continue;
        }
        chosen = index;
    }
    return chosen;
}
