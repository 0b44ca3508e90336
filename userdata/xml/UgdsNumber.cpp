#include "UgdsNumber.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace UgdsNumber {
namespace {

// Longest number text the store reads: beyond it digits are not significant for a double.
constexpr size_t kMaxNumberChars = 64;

bool IsBlank(char32_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

bool IsDigit(char32_t c)
{
    return c >= u'0' && c <= u'9';
}

// The ASCII number at the start of the text (after blanks), copied into out; the count of
// characters taken from the text (blanks included), 0 when there is no number.
template <class Char, class Out>
size_t TakeDecimal(std::basic_string_view<Char> text, Out& out)
{
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    out.clear();
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        if (text[i] == '-')
            out.push_back('-');
        ++i;
    }
    bool point = false;
    bool digit = false;
    for (; i < text.size(); ++i) {
        const Char c = text[i];
        if (c == '.' && !point) {
            point = true;
        } else if (IsDigit(c)) {
            digit = true;
        } else {
            break;
        }
        if (out.size() < kMaxNumberChars || !point)
            out.push_back(static_cast<char>(c));
    }
    return digit ? i : 0;
}

// The characters of a number of a short text, on the stack: TakeDecimal keeps at most one
// character a character of the text. A point's coordinates and elevation come this way.
constexpr size_t kShortChars = 32;
struct ShortChars {
    char chars[kShortChars] = {};
    size_t count = 0;
    void clear() { count = 0; }
    void push_back(char c) { chars[count++] = c; }
    size_t size() const { return count; }
    const char* data() const { return chars; }
    char operator[](size_t i) const { return chars[i]; }
};

// The common short number (a coordinate, an elevation) read in one pass over the text, without
// from_chars: with at most 15 digits both the digits' integer and the power of ten are exact
// doubles, so their one correctly rounded quotient is the value from_chars gives for
// TakeDecimal's characters. kLong for more digits and for a text TakeDecimal might cut short.
enum class ShortRead { kValue, kNone, kLong };

constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// A track's usual numbers in UTF-8 bytes ("48.123456", "-11.5000001", "523.4", "523"): an
// optional sign, 1 to 7 whole digits, then, if any, a point and at most 8 decimals ending the
// text; no blanks. In a text of 8 bytes or more the decimals are taken eight at once from its
// last eight bytes (the bytes before them set to '0'). The integer of all digits and its one
// division are ShortDecimal's own, so the double is too. False, with `value` untouched, for any
// other text, which the general way then reads. A leaf with few registers, called before the
// general reader so that the usual number pays for none of its setup.
[[gnu::always_inline]] inline bool PlainDecimal(std::string_view text, double& value)
{
    static constexpr uint32_t kScales[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
    constexpr uint64_t kZeros = 0x3030303030303030;
    constexpr uint64_t kHigh = 0xF0F0F0F0F0F0F0F0;
    if constexpr (std::endian::native != std::endian::little)
        return false;
    const size_t size = text.size();
    if (size == 0 || size > 17)
        return false;
    const char* p = text.data();
    const char* const end = p + size;
    const bool negative = *p == '-';
    if (negative || *p == '+')
        ++p;
    const char* const first = p;
    uint64_t mantissa = 0;
    for (uint32_t d; p < end && (d = static_cast<uint8_t>(*p) - uint32_t{'0'}) <= 9; ++p)
        mantissa = mantissa * 10 + d;
    const size_t wholeDigits = static_cast<size_t>(p - first);
    if (wholeDigits == 0 || wholeDigits > 7)
        return false;
    size_t decimals = 0;
    if (p < end) {
        if (*p != '.')
            return false;
        decimals = static_cast<size_t>(end - ++p);
        if (decimals > 8)
            return false;
    }
    if (decimals > 0 && size >= 8) {
        uint64_t word;
        std::memcpy(&word, end - 8, sizeof word);
        const uint64_t kept = ~uint64_t{0} << (8 * (8 - decimals));
        word = (word & kept) | (kZeros & ~kept);
        // Every byte '0'..'9': its high half 3, and still 3 with 6 added (a carry out of a byte
        // comes only from a byte that already fails).
        if (((word & kHigh) | (((word + 0x0606060606060606) & kHigh) >> 4)) != 0x3333333333333333)
            return false;
        word -= kZeros;
        word = word * 10 + (word >> 8);
        const uint64_t fraction = (((word & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
                                   (((word >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >>
                                  32;
        mantissa = mantissa * kScales[decimals] + static_cast<uint32_t>(fraction);
    } else {
        // A text of fewer than 8 bytes (at most 6 decimals), or none to read.
        for (uint32_t d; p < end; ++p) {
            if ((d = static_cast<uint8_t>(*p) - uint32_t{'0'}) > 9)
                return false;
            mantissa = mantissa * 10 + d;
        }
    }
    // At most 15 digits: the integer and the power of ten are exact doubles.
    const double magnitude = static_cast<double>(static_cast<int64_t>(mantissa)) / kPowers[decimals];
    value = negative ? -magnitude : magnitude;
    return true;
}

// Inlined into each reader, where the character type and `exact` are fixed.
template <class Char>
[[gnu::always_inline]] inline ShortRead ShortDecimal(std::basic_string_view<Char> text, bool exact, double& value)
{
    constexpr size_t kMaxDigits = 15;
    const size_t size = text.size();
    size_t i = 0;
    while (i < size && IsBlank(text[i]))
        ++i;
    if (size - i >= kMaxNumberChars)
        return ShortRead::kLong;
    bool negative = false;
    if (i < size && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    uint64_t mantissa = 0;
    // A unit below '0' wraps to a large value: one comparison tells a digit.
    const auto digitAt = [&text](size_t at) { return static_cast<uint32_t>(text[at]) - uint32_t{'0'}; };
    const size_t whole = i;
    for (uint32_t d; i < size && (d = digitAt(i)) <= 9; ++i)
        mantissa = mantissa * 10 + d;
    size_t digits = i - whole;
    size_t decimals = 0;
    if (i < size && text[i] == '.') {
        const size_t fraction = ++i;
        for (uint32_t d; i < size && (d = digitAt(i)) <= 9; ++i)
            mantissa = mantissa * 10 + d;
        decimals = i - fraction;
        digits += decimals;
    }
    if (digits == 0)
        return ShortRead::kNone;
    if (digits > kMaxDigits)
        return ShortRead::kLong;  // the integer may have wrapped: from_chars reads it
    if (exact) {
        for (; i < size; ++i)
            if (!IsBlank(text[i]))
                return ShortRead::kNone;
    }
    const double magnitude = static_cast<double>(mantissa) / kPowers[decimals];
    value = negative ? -magnitude : magnitude;
    return ShortRead::kValue;
}

template <class Char, class Out>
std::optional<double> Decimal(std::basic_string_view<Char> text, bool exact, Out& digits)
{
    const size_t taken = TakeDecimal(text, digits);
    if (taken == 0)
        return std::nullopt;
    if (exact) {
        for (size_t i = taken; i < text.size(); ++i)
            if (!IsBlank(text[i]))
                return std::nullopt;
    }
    double value = 0;
    const char* first = digits.data();
    const char* last = digits.data() + digits.size();
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::fixed);
    if (error == std::errc::result_out_of_range)
        return digits[0] == '-' ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
    if (error != std::errc{} || end != last)
        return std::nullopt;
    return value;
}

template <class Char>
[[gnu::noinline]] std::optional<double> LongDecimal(std::basic_string_view<Char> text, bool exact)
{
    if (text.size() <= kShortChars) {
        ShortChars digits;
        return Decimal(text, exact, digits);
    }
    std::string digits;
    return Decimal(text, exact, digits);
}

template <class Char>
std::optional<double> Decimal(std::basic_string_view<Char> text, bool exact)
{
    double value = 0;
    switch (ShortDecimal(text, exact, value)) {
    case ShortRead::kValue: return value;
    case ShortRead::kNone: return std::nullopt;
    case ShortRead::kLong: break;
    }
    return LongDecimal(text, exact);
}

// Out of line: the UTF-8 readers try PlainDecimal first, without this one's setup.
template <class Char>
[[gnu::noinline]] bool DecimalTo(std::basic_string_view<Char> text, bool exact, double& value)
{
    double read = 0;
    switch (ShortDecimal(text, exact, read)) {
    case ShortRead::kValue: value = read; return true;
    case ShortRead::kNone: return false;
    case ShortRead::kLong: break;
    }
    const std::optional<double> long_read = LongDecimal(text, exact);
    if (long_read)
        value = *long_read;
    return long_read.has_value();
}

template <class Char>
int64_t Integer(std::basic_string_view<Char> text)
{
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    uint64_t value = 0;
    constexpr uint64_t kLimit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        value = value * 10 + static_cast<uint64_t>(text[i] - '0');
        if (value > kLimit) {
            value = kLimit;
            while (i + 1 < text.size() && IsDigit(text[i + 1]))
                ++i;
        }
    }
    return negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
}

}  // namespace

std::optional<double> ReadDecimal(std::string_view text)
{
    double value = 0;
    if (PlainDecimal(text, value))
        return value;
    return Decimal(text, false);
}
std::optional<double> ReadDecimal(std::u16string_view text)
{
    return Decimal(text, false);
}
std::optional<double> ReadDecimalExact(std::string_view text)
{
    double value = 0;
    if (PlainDecimal(text, value))
        return value;
    return Decimal(text, true);
}
std::optional<double> ReadDecimalExact(std::u16string_view text)
{
    return Decimal(text, true);
}
bool ReadDecimalTo(std::u16string_view text, double& value)
{
    return DecimalTo(text, false, value);
}
bool ReadDecimalExactTo(std::u16string_view text, double& value)
{
    return DecimalTo(text, true, value);
}
bool ReadDecimalTo(std::string_view utf8, double& value)
{
    return PlainDecimal(utf8, value) || DecimalTo(utf8, false, value);
}
bool ReadDecimalExactTo(std::string_view utf8, double& value)
{
    return PlainDecimal(utf8, value) || DecimalTo(utf8, true, value);
}
int64_t ReadInteger(std::string_view text)
{
    return Integer(text);
}
int64_t ReadInteger(std::u16string_view text)
{
    return Integer(text);
}

std::optional<uint32_t> ReadDigits(std::u16string_view text)
{
    if (text.empty())
        return std::nullopt;
    uint64_t value = 0;
    for (char16_t c : text) {
        if (!IsDigit(c))
            return std::nullopt;
        value = std::min<uint64_t>(value * 10 + (c - u'0'), std::numeric_limits<uint32_t>::max());
    }
    return static_cast<uint32_t>(value);
}

std::optional<uint32_t> ReadHex(std::u16string_view text)
{
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X'))
        i += 2;
    std::string digits;
    for (; i < text.size() && digits.size() < 8; ++i) {
        const char16_t c = text[i];
        if (!IsDigit(c) && !(c >= u'a' && c <= u'f') && !(c >= u'A' && c <= u'F'))
            break;
        digits.push_back(static_cast<char>(c));
    }
    uint32_t value = 0;
    if (digits.empty() || std::from_chars(digits.data(), digits.data() + digits.size(), value, 16).ec != std::errc{})
        return std::nullopt;
    return value;
}

std::string WriteFixed(double value, int decimals)
{
    if (!std::isfinite(value))
        value = 0;
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc{})
        return "0";
    std::string text(buffer, result.ptr);
    // "-0.000000" reads back as 0 but looks like a sign error in a file.
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return text;
}

std::string WriteInteger(int64_t value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}


}  // namespace UgdsNumber
