#include "CHouseNumber.h"

#include "CDbCollation.h"
#include "EngUtf8Step.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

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

namespace {

// An end whose digits stand where the number's do, behind the same prefix.
bool Comparable(const CHouseNumber& end, const CHouseNumber& number)
{
    if (number.position < 0 || end.position != number.position) {
        return false;
    }
    for (int16_t i = 0; i < number.position; ++i) {
        if (FoldAscii(end.text[i]) != FoldAscii(number.text[i])) {
            return false;
        }
    }
    return true;
}

uint32_t Difference(uint32_t a, uint32_t b) { return a > b ? a - b : b - a; }

}  // namespace

uint32_t HouseRangeDistance(const CHouseRangeSide& side, const CHouseNumber& number)
{
    if (IsInHouseRange(side, number)) {
        return 0;
    }
    uint32_t best = 0xFFFFFFFFu;
    for (const CHouseNumber* end : {&side.low, &side.high}) {
        if (Comparable(*end, number)) {
            best = std::min(best, Difference(end->value, number.value));
        }
    }
    return best;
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

namespace {

// A run of digits: its bytes without leading zeros.
struct DigitRun {
    const char* begin = nullptr;
    size_t length = 0;
};

DigitRun Trim(const char* begin, size_t length)
{
    while (length > 0 && *begin == '0') {
        ++begin;
        --length;
    }
    return {begin, length};
}

// Numeric order of two digit runs of any length, without converting them.
int CompareRuns(DigitRun a, DigitRun b)
{
    if (a.length != b.length) {
        return a.length < b.length ? -1 : 1;
    }
    const int result = a.length == 0 ? 0 : std::memcmp(a.begin, b.begin, a.length);
    return (result > 0) - (result < 0);
}

size_t LeadingDigits(const char* text)
{
    size_t n = 0;
    while (IsDigit(text[n])) {
        ++n;
    }
    return n;
}

size_t CharCount(const CDbCollation& collation, const char* text, size_t bytes)
{
    if (!collation.IsUtf8()) {
        return bytes;
    }
    std::string head(text, bytes);
    return EngUtf8Length(head.c_str());
}

}  // namespace

int CompareHouseNumberTexts(const CDbCollation& collation, const char* a, const char* b)
{
    a = a != nullptr ? a : "";
    b = b != nullptr ? b : "";
    const size_t lengthA = ::strnlen(a, kDbNameChars);
    const size_t lengthB = ::strnlen(b, kDbNameChars);
    const size_t leadA = LeadingDigits(a);
    const size_t leadB = LeadingDigits(b);
    if (lengthA > 0 && lengthB > 0 && leadA == lengthA && leadB == lengthB) {
        return CompareRuns(Trim(a, lengthA), Trim(b, lengthB));
    }
    size_t headA = lengthA;
    while (headA > 0 && IsDigit(a[headA - 1])) {
        --headA;
    }
    size_t headB = lengthB;
    while (headB > 0 && IsDigit(b[headB - 1])) {
        --headB;
    }
    int result = 0;
    if (leadA == 0 || leadB == 0) {
        const std::string x(a, headA);
        const std::string y(b, headB);
        result = headA != headB ? collation.Compare(x.c_str(), y.c_str(), true)
                                : collation.CompareN(x.c_str(), y.c_str(), CharCount(collation, a, headA), true);
    } else {
        result = CompareRuns(Trim(a, leadA), Trim(b, leadB));
    }
    if (result != 0) {
        return (result > 0) - (result < 0);
    }
    return CompareRuns(Trim(a + headA, lengthA - headA), Trim(b + headB, lengthB - headB));
}

void CHouseNumberBounds::Offer(const char* text)
{
    if (text[0] == '\0' || std::strcmp(text, "0") == 0) {
        return;
    }
    char bounded[kDbNameBuffer];
    const size_t n = ::strnlen(text, kDbNameChars);
    std::memcpy(bounded, text, n);
    bounded[n] = '\0';
    // Nothing yet stands for a smallest above every number.
    if (!m_any || CompareHouseNumberTexts(m_collation, m_smallest, bounded) > 0) {
        std::memcpy(m_smallest, bounded, n + 1);
        m_any = true;
    }
    if (CompareHouseNumberTexts(m_collation, m_largest, bounded) < 0) {
        std::memcpy(m_largest, bounded, n + 1);
    }
}

void CHouseNumberBounds::Add(const CSegmentAddress& address)
{
    for (const CSegmentAddress::Side& side : address.sides) {
        Offer(side.to);
        Offer(side.from);
    }
}

void CHouseNumberBounds::Get(char* smallest, char* largest) const
{
    std::strcpy(smallest, m_any ? m_smallest : "0");
    std::strcpy(largest, m_largest);
}
