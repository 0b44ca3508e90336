#include "CAddressRange.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char* const kParityTexts[] = {"Even", "Odd", "Mixed", "Undefined"};

constexpr int kKindNumber = 0;
constexpr int kKindPrefixLetter = 1;
constexpr int kKindLetterMiddle = 2;
constexpr int kKindTexts = 3;

void CopyCut(const char* begin, size_t length, char* out, size_t room)
{
    length = std::min(length, room - 1);
    std::memmove(out, begin, length);
    out[length] = '\0';
}

void CopyCut(const char* text, char* out, size_t room)
{
    CopyCut(text, std::strlen(text), out, room);
}

char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool StartsWithFolded(const char* text, const char* head)
{
    for (; *head != '\0'; ++head, ++text) {
        if (*text == '\0' || Upper(*text) != Upper(*head)) {
            return false;
        }
    }
    return true;
}

// Decimal digits only, at least one, and the value fits 31 bits.
bool ParseDigits(const char* begin, const char* end, int32_t* value)
{
    if (begin == end) {
        return false;
    }
    int64_t number = 0;
    for (const char* p = begin; p != end; ++p) {
        if (*p < '0' || *p > '9') {
            return false;
        }
        number = number * 10 + (*p - '0');
        if (number > INT32_MAX) {
            return false;
        }
    }
    *value = static_cast<int32_t>(number);
    return true;
}

bool AllDigits(const char* begin, const char* end)
{
    return std::all_of(begin, end, [](char c) { return c >= '0' && c <= '9'; });
}

uint8_t LargerHalf(uint8_t byte)
{
    return std::max<uint8_t>(byte >> 4, byte & 0x0F);
}

// Numbers from the database wrap like the 32-bit values they are stored as.
int32_t WrapAdd(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int32_t NextEven(int32_t v) { return WrapAdd(v, v & 1); }
int32_t PrevEven(int32_t v) { return WrapAdd(v, -(v & 1)); }
int32_t NextOdd(int32_t v) { return (v & 1) == 0 ? WrapAdd(v, 1) : v; }
int32_t PrevOdd(int32_t v) { return (v & 1) == 0 ? WrapAdd(v, -1) : v; }

double Fraction(int32_t value, int32_t from, int32_t to)
{
    return (static_cast<double>(value) - from) / (static_cast<double>(to) - from);
}

struct Packed {
    int32_t first;
    int32_t last;
    int32_t parity;
};

Packed DecodePacked(uint32_t value)
{
    const int32_t distance = static_cast<int32_t>(value & 0x0FFF);
    const int32_t first = static_cast<int32_t>(value >> 13 & 0xFFFF);
    const bool down = (value >> 12 & 1) != 0;
    return {first, down ? first - distance : first + distance, static_cast<int32_t>(value >> 29 & 3)};
}

Packed DecodeWide(uint32_t word1, uint32_t word2)
{
    const int32_t distance = static_cast<int32_t>(word1 & 0x1FFFFFFF);
    const int32_t first = static_cast<int32_t>(word2);
    const bool down = (word1 >> 29 & 1) != 0;
    return {first, WrapAdd(first, down ? -distance : distance), static_cast<int32_t>(word1 >> 30 & 3)};
}

}  // namespace

char* EngIntToText(int32_t value, char* out, int base)
{
    if (base < 2 || base > 36) {
        base = 10;
    }
    char digits[34];
    size_t n = 0;
    const bool negative = base == 10 && value < 0;
    uint32_t rest = negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    do {
        const uint32_t digit = rest % static_cast<uint32_t>(base);
        digits[n++] = static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10);
        rest /= static_cast<uint32_t>(base);
    } while (rest != 0);
    char* p = out;
    if (negative) {
        *p++ = '-';
    }
    while (n > 0) {
        *p++ = digits[--n];
    }
    *p = '\0';
    return out;
}

void CAddressRange::Clear()
{
    for (Side& side : m_sides) {
        side = Side{};
    }
    std::fill(std::begin(m_unwidened), std::end(m_unwidened), 0);
    m_rangeValue = kNone;
    m_recordZip = kNone;
    m_zipInUse = kNone;
    m_scheme.reset();
    m_loaded = 0;
}

void CAddressRange::SetSide(int side, int32_t parity, int32_t first, int32_t last)
{
    m_sides[side].parity = parity;
    m_sides[side].first = first;
    m_sides[side].last = last;
    m_unwidened[2 * side] = first;
    m_unwidened[2 * side + 1] = last;
}

void CAddressRange::DerivePair(int32_t first, int32_t last, int32_t parity)
{
    Side& one = m_sides[0];
    Side& two = m_sides[1];
    auto set = [](Side& side, int32_t p, int32_t f, int32_t l) {
        side.parity = p;
        side.first = f;
        side.last = l;
    };
    if (parity == kParityEven || parity == kParityOdd) {
        const int32_t other = parity == kParityEven ? kParityOdd : kParityEven;
        if (first == last) {
            const bool matchesSide1 = ((first & 1) == 0) == (parity == kParityEven);
            set(one, matchesSide1 ? parity : kParityUndefined, matchesSide1 ? first : 0, matchesSide1 ? first : 0);
            set(two, matchesSide1 ? kParityUndefined : other, matchesSide1 ? 0 : first, matchesSide1 ? 0 : first);
            return;
        }
        if (parity == kParityEven) {
            set(one, kParityEven, NextEven(first), PrevEven(last));
            set(two, kParityOdd, NextOdd(first), PrevOdd(last));
        } else {
            set(one, kParityOdd, NextOdd(first), PrevOdd(last));
            set(two, kParityEven, NextEven(first), PrevEven(last));
        }
        return;
    }
    if (parity == kParityMixed) {
        set(one, kParityMixed, first, last);
        set(two, kParityMixed, first, last);
        return;
    }
    set(one, kParityUndefined, 0, 0);
    set(two, kParityUndefined, 0, 0);
}

void CAddressRange::TakeOwnField(int side, const CAddressFieldSlot& slot)
{
    const Packed p = slot.typeCode >> 12 == 11 ? DecodeWide(slot.Word(0), slot.Word(1)) : DecodePacked(slot.Word(0));
    m_sides[side].parity = p.parity;
    m_sides[side].first = p.first;
    m_sides[side].last = p.last;
}

bool CAddressRange::ReadFull(const CZipCityRecord* recordZip)
{
    if (m_rangeValue == kNone || m_recordZip == kNone) {
        return false;
    }
    m_zipInUse = m_recordZip;
    if ((m_rangeValue & 0x80000000u) == 0) {
        const Packed p = DecodePacked(m_rangeValue);
        DerivePair(p.first, p.last, p.parity);
    } else {
        if (m_fields == nullptr) {
            return false;
        }
        const uint32_t position = (m_rangeValue >> 23) << 24 | (m_rangeValue & 0x007FFFFFu);
        if (!m_fields->ReadAllFields(position)) {
            return false;
        }
        const CAddressFieldSlot* ranges[2] = {};
        uint32_t rangeCount = 0;
        char formatText[kFormatTextBytes + 1] = {};
        size_t formatLength = 0;
        for (uint32_t i = 0; i < m_fields->SlotCount(); ++i) {
            const CAddressFieldSlot* slot = m_fields->Slot(i);
            if (slot == nullptr || slot->typeCode < 0xA000) {
                return false;
            }
            switch (slot->typeCode >> 12) {
            case 12: m_zipInUse = slot->Unit(0); break;
            case 13: m_zipInUse = slot->Word(0); break;
            case 14: {
                if (formatLength == 0) {
                    formatText[formatLength++] = kFormatMark;
                }
                // Texts beyond the format's room are cut.
                const char* text = reinterpret_cast<const char*>(slot->value);
                const size_t length = strnlen(text, CAddressFieldSlot::kValueBytes - 1);
                const size_t take = std::min(length, kFormatTextBytes - formatLength);
                std::memcpy(formatText + formatLength, text, take);
                formatLength += take;
                formatText[formatLength] = '\0';
                break;
            }
            case 15: m_scheme = slot->scheme; break;
            default:   // 10, 11
                if (rangeCount < 2) {
                    ranges[rangeCount] = slot;
                }
                ++rangeCount;
                break;
            }
        }
        if (formatLength != 0) {
            ParseNumbers(formatText, true);
            FormatSide(0);
            FormatSide(1);
            m_hasFormats = 1;
        }
        if (rangeCount == 0) {
            return false;
        }
        if (rangeCount >= 2) {
            TakeOwnField(0, *ranges[0]);
            TakeOwnField(1, *ranges[1]);
        } else {
            TakeOwnField(0, *ranges[0]);
            DerivePair(m_sides[0].first, m_sides[0].last, m_sides[0].parity);
        }
    }
    for (int s = 0; s < 2; ++s) {
        m_unwidened[2 * s] = m_sides[s].first;
        m_unwidened[2 * s + 1] = m_sides[s].last;
        if (m_scheme == nullptr) {
            continue;
        }
        Side& side = m_sides[s];
        int32_t low = std::min(side.first, side.last);
        int32_t high = std::max(side.first, side.last);
        for (const CHouseScheme::Point& point : m_scheme->sides[s].points) {
            const int32_t number = WrapAdd(m_unwidened[2 * s], point.offset);
            low = std::min(low, number);
            high = std::max(high, number);
        }
        side.first = low;
        side.last = high;
    }
    if (m_zipInUse == m_recordZip) {
        if (recordZip != nullptr && recordZip != &m_zip) {
            m_zip.Assign(*recordZip);
        }
    } else {
        m_zip.Clear();
        if (m_zipTable == nullptr || !m_zipTable->ReadRecord(m_zipInUse, m_zip)) {
            return false;
        }
    }
    m_loaded = 1;
    return true;
}

void CAddressRange::Normalize()
{
    for (int s = 0; s < 2; ++s) {
        FormatNumber(s, m_sides[s].first, m_sides[s].firstText);
        FormatNumber(s, m_sides[s].last, m_sides[s].lastText);
    }
}

void CAddressRange::GetParityText(char* out, size_t room, bool side1) const
{
    const int32_t parity = m_sides[side1 ? 0 : 1].parity;
    if (out == nullptr || room == 0 || parity < 0 || parity > 3) {
        return;
    }
    CopyCut(kParityTexts[parity], out, room);
}

bool CAddressRange::IsEmpty() const
{
    return m_sides[0].first == 0 && m_sides[0].last == 0 && m_sides[1].first == 0 && m_sides[1].last == 0;
}

void CAddressRange::ParseNumbers(char* text, bool cut)
{
    m_formatTexts[0][0] = '\0';
    m_formatTexts[1][0] = '\0';
    char* mark = std::strchr(text, kFormatMark);
    if (mark == nullptr) {
        return;
    }
    const char* start = mark + 1;
    const char* end = std::strchr(start, kFormatMark);
    if (end != nullptr) {
        const char* percent1 = std::strchr(start, '%');
        const char* percent2 = percent1 != nullptr && percent1 < end ? std::strchr(percent1 + 1, '%') : nullptr;
        if (percent2 != nullptr && percent2 < end && (end == percent2 + 1 || end == percent2 + 2)) {
            // A width byte, not the end: look behind both width bytes (when the text has them).
            end = percent2[1] != '\0' && percent2[2] != '\0' ? std::strchr(percent2 + 3, kFormatMark) : nullptr;
        }
    }
    const size_t startLength = std::strlen(start);
    if (cut) {
        const size_t oneLength = end != nullptr ? static_cast<size_t>(end - start) : startLength;
        CopyCut(start, oneLength, m_formatTexts[0], kTextRoom);
        if (end != nullptr) {
            CopyCut(end + 1, m_formatTexts[1], kTextRoom);
        } else {
            CopyCut(start, oneLength, m_formatTexts[1], kTextRoom);
        }
        *mark = '\0';
        return;
    }
    auto untilEnd = [](const char* from) {
        const char* stop = std::strchr(from, kFormatEnd);
        return stop != nullptr ? static_cast<size_t>(stop - from) : std::strlen(from);
    };
    if (end != nullptr) {
        CopyCut(start, static_cast<size_t>(end - start), m_formatTexts[0], kTextRoom);
        CopyCut(end + 1, untilEnd(end + 1), m_formatTexts[1], kTextRoom);
    } else {
        CopyCut(start, untilEnd(start), m_formatTexts[0], kTextRoom);
        CopyCut(start, untilEnd(start), m_formatTexts[1], kTextRoom);
    }
}

void CAddressRange::FormatSide(int side)
{
    Format& format = m_formats[side];
    format = Format{};
    const char* text = m_formatTexts[side];
    const char* percent1 = std::strchr(text, '%');
    if (percent1 == nullptr) {
        return;
    }
    CopyCut(text, static_cast<size_t>(percent1 - text), format.prefix, kPartRoom);
    const char* percent2 = std::strchr(percent1 + 1, '%');
    if (percent2 != nullptr) {
        CopyCut(percent1 + 1, static_cast<size_t>(percent2 - percent1 - 1), format.middle, kPartRoom);
        if (percent2[1] == '\0' || percent2[2] == '\0') {
            format.prefix[0] = '\0';
            format.middle[0] = '\0';
            return;
        }
        format.width[0] = static_cast<uint8_t>(percent2[1]);
        format.width[1] = static_cast<uint8_t>(percent2[2]);
        format.twoPart = 1;
        CopyCut(percent2 + 3, format.separator, kPartRoom);
    } else {
        CopyCut(percent1 + 1, format.middle, kPartRoom);
    }
    if (format.prefix[0] == '#') {
        format.kind = kKindLetterMiddle;
        format.prefix[0] = '\0';
    } else if (format.middle[0] == '#') {
        format.kind = kKindPrefixLetter;
        format.middle[0] = '\0';
    } else if (format.prefix[0] != '\0' || format.middle[0] != '\0' || format.separator[0] != '\0') {
        format.kind = kKindTexts;
    }
}

void CAddressRange::FormatNumber(int side, int32_t number, char* out) const
{
    const Format& format = m_formats[side];
    char digits[34];
    EngIntToText(number, digits, 10);
    const char letter[2] = {static_cast<char>(number), '\0'};
    switch (format.kind) {
    case kKindLetterMiddle:
        std::snprintf(out, kTextRoom, "%s%s", letter, format.middle);
        return;
    case kKindPrefixLetter:
        std::snprintf(out, kTextRoom, "%s%s", format.prefix, letter);
        return;
    case kKindTexts:
        break;
    default:
        CopyCut(digits, out, kTextRoom);
        return;
    }
    if (format.twoPart == 0) {
        std::snprintf(out, kTextRoom, "%s%s%s", format.prefix, digits, format.middle);
        return;
    }
    const uint8_t y = format.width[1];
    const size_t split = y < 16 || (y & 0x0F) == 0 ? 0 : LargerHalf(y);
    const size_t length = std::strlen(digits);
    const size_t highLength = split >= length ? 0 : length - split;
    const char* high = digits;
    const char* highEnd = digits + highLength;
    const char* low = highEnd;
    while (high < highEnd && *high == '0') {
        ++high;
    }
    while (*low == '0') {
        ++low;
    }
    // Built piece by piece: zero padding of digit strings, not of numbers.
    std::string text = format.prefix;
    const std::string highPart(high, highEnd);
    const size_t highWidth = LargerHalf(format.width[0]);
    if (highPart.size() < highWidth) {
        text.append(highWidth - highPart.size(), '0');
    }
    text += highPart;
    text += format.separator;
    const std::string lowPart(low);
    if (lowPart.size() < split) {
        text.append(split - lowPart.size(), '0');
    }
    text += lowPart;
    text += format.middle;
    CopyCut(text.c_str(), out, kTextRoom);
}

bool CAddressRange::ParseTyped(int side, const char* typed, int32_t* value) const
{
    const Format& format = m_formats[side];
    char text[kTextRoom];
    CopyCut(typed, text, kTextRoom);
    const char* begin = text;
    char* end = text + std::strlen(text);
    if (format.prefix[0] != '\0') {
        if (!StartsWithFolded(begin, format.prefix)) {
            return false;
        }
        begin += std::strlen(format.prefix);
    }
    if (format.middle[0] != '\0') {
        const size_t middle = std::strlen(format.middle);
        if (static_cast<size_t>(end - begin) < middle || !StartsWithFolded(end - middle, format.middle)) {
            return false;
        }
        end -= middle;
        *end = '\0';
    }
    if (format.kind == kKindPrefixLetter || format.kind == kKindLetterMiddle) {
        if (end - begin != 1) {
            return false;
        }
        *value = static_cast<uint8_t>(Upper(*begin));
        return true;
    }
    if (format.kind != kKindTexts || format.separator[0] == '\0') {
        return ParseDigits(begin, end, value);
    }
    for (char* p = const_cast<char*>(begin); p != end; ++p) {
        *p = Upper(*p);
    }
    const char* separator = std::strstr(begin, format.separator);
    if (separator == nullptr) {
        return false;
    }
    const char* after = separator + std::strlen(format.separator);
    if (!AllDigits(begin, separator) || !AllDigits(after, end)) {
        return false;
    }
    while (after < end && *after == '0') {
        ++after;
    }
    std::string joined(begin, static_cast<const char*>(separator));
    const std::string lowPart(after, static_cast<const char*>(end));
    const size_t width = LargerHalf(format.width[1]);
    if (lowPart.size() < width) {
        joined.append(width - lowPart.size(), '0');
    }
    joined += lowPart;
    return ParseDigits(joined.data(), joined.data() + joined.size(), value);
}

int CAddressRange::MatchOnSide(int side, int32_t value, double* position, int32_t* nearest) const
{
    const Side& s = m_sides[side];
    *position = 0.0;
    if (s.parity == kParityUndefined) {
        *nearest = value;
        return 0;
    }
    const int32_t low = std::min(s.first, s.last);
    const int32_t high = std::max(s.first, s.last);
    int result = 0;
    if (value < low) {
        *nearest = low;
    } else if (value > high) {
        *nearest = high;
    } else if ((s.parity == kParityEven && (value & 1) != 0) || (s.parity == kParityOdd && (value & 1) == 0)) {
        // The next number has the side's parity; at the top of the range of values, the one below.
        *nearest = value == INT32_MAX ? value - 1 : value + 1;
    } else {
        *nearest = value;
        result = 1;
    }
    const CHouseScheme::Side* scheme = m_scheme != nullptr ? &m_scheme->sides[side] : nullptr;
    if (s.first == s.last) {
        *position = scheme != nullptr ? (static_cast<double>(scheme->start) + scheme->end) / 131070.0 : 0.5;
        return result;
    }
    if (scheme == nullptr) {
        *position = Fraction(*nearest, s.first, s.last);
        return result;
    }
    std::vector<CHouseSubRange> list;
    GetSideList(list, side);
    const int32_t n = *nearest;
    bool tracking = false;
    int64_t bestDistance = 0;
    int32_t bestNumber = n;
    double bestPosition = 0.0;
    auto consider = [&](int32_t number, uint16_t at) {
        const int64_t distance = std::llabs(static_cast<int64_t>(number) - n);
        if (!tracking || distance < bestDistance) {
            tracking = true;
            bestDistance = distance;
            bestNumber = number;
            bestPosition = at / 65535.0;
        }
    };
    for (const CHouseSubRange& item : list) {
        const int32_t itemLow = std::min(item.first, item.last);
        const int32_t itemHigh = std::max(item.first, item.last);
        if (item.hasNumbers && n >= itemLow && n <= itemHigh) {
            const double t = item.first == item.last ? 0.0 : Fraction(n, item.first, item.last);
            const double start = item.start / 65535.0;
            const double end = item.end / 65535.0;
            *position = start + (end - start) * t;
            return result;
        }
        consider(item.first, item.start);
        consider(item.last, item.end);
    }
    *position = bestPosition;
    *nearest = bestNumber;
    return result == 1 ? 2 : result;
}

int CAddressRange::FindOnSide(int side, const char* typed, double* position, char* nearest,
                              uint32_t* distance) const
{
    *position = 0.0;
    *distance = 0xFFFFFFFFu;
    CopyCut(m_sides[side].firstText, nearest, kTextRoom);
    if (m_sides[side].parity == kParityUndefined || typed[0] == '\0') {
        return 0;
    }
    int32_t value = 0;
    if (!ParseTyped(side, typed, &value)) {
        return 0;
    }
    int32_t number = value;
    const int result = MatchOnSide(side, value, position, &number);
    *distance = static_cast<uint32_t>(std::llabs(static_cast<int64_t>(value) - number));
    FormatNumber(side, number, nearest);
    return result;
}

int CAddressRange::FindNumber(const char* typed, int* sideCode, double* position, char* nearest, size_t room) const
{
    *sideCode = 3;
    *position = 0.0;
    if (nearest != nullptr && room != 0) {
        nearest[0] = '\0';
    }
    char text[100];
    CopyCut(typed != nullptr ? typed : "", text, sizeof text);
    const char* begin = text;
    while (*begin == ' ' || *begin == '\t') {
        ++begin;
    }
    char* end = text + std::strlen(text);
    while (end > begin && (end[-1] == ' ' || end[-1] == '\t')) {
        *--end = '\0';
    }
    double positions[2] = {};
    char texts[2][kTextRoom] = {};
    uint32_t distances[2] = {};
    const int a = FindOnSide(0, begin, &positions[0], texts[0], &distances[0]);
    const int b = FindOnSide(1, begin, &positions[1], texts[1], &distances[1]);
    const bool first = a == 1 || (a == 2 && b == 0) || distances[1] >= distances[0];
    const int winner = first ? 0 : 1;
    *sideCode = winner;
    *position = positions[winner];
    if (a == b && positions[0] == positions[1] && distances[0] == distances[1] &&
        m_sides[0].parity == kParityMixed && m_sides[1].parity == kParityMixed &&
        m_sides[0].first == m_sides[1].first && m_sides[0].last == m_sides[1].last) {
        *sideCode = 2;
    }
    if (nearest != nullptr && room != 0) {
        CopyCut(texts[winner], nearest, room);
    }
    return first ? a : b;
}

bool CAddressRange::GetSideList(std::vector<CHouseSubRange>& out, int side) const
{
    if (side != 0 && side != 1) {
        return false;
    }
    const int32_t first = m_unwidened[2 * side];
    const int32_t last = m_unwidened[2 * side + 1];
    const CHouseScheme::Side* scheme = m_scheme != nullptr ? &m_scheme->sides[side] : nullptr;
    if (scheme == nullptr || scheme->points.empty()) {
        if (first == 0 && last == 0) {
            return true;
        }
        out.push_back({scheme != nullptr ? scheme->start : uint16_t{0}, scheme != nullptr ? scheme->end : uint16_t{0xFFFF},
                       first, last, true});
        return true;
    }
    const std::vector<CHouseScheme::Point>& points = scheme->points;
    const size_t c = points.size();
    uint16_t start = scheme->start;
    int32_t startNumber = first;
    for (size_t k = 0; k <= c; ++k) {
        CHouseSubRange item;
        item.start = start;
        item.first = startNumber;
        if (k < c) {
            item.end = points[k].position;
            item.last = WrapAdd(first, points[k].offset);
        } else {
            item.end = scheme->end;
            item.last = last;
        }
        if (k == 0) {
            item.hasNumbers = (points[0].flags & 1) != 0;
        } else if (k < c) {
            item.hasNumbers = (points[k].flags & 1) != 0 || (points[k - 1].flags & 2) != 0;
        } else {
            item.hasNumbers = (points[c - 1].flags & 2) != 0;
        }
        out.push_back(item);
        start = item.end;
        startNumber = item.last;
    }
    return true;
}
