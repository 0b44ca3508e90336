// The dialect's tables and vocabularies, and the store's number reader and writer.
#include "GpxDialect.h"
#include "GpxPointTime.h"
#include "UgdsNumber.h"

#include "cvnGpsTime.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

TEST(GpxDialect, ElementTableLooksUpByNameAndParentInOrder)
{
    using namespace GpxDialect;
    struct Case {
        std::u16string_view name;
        int parent;
        int code;
    };
    const Case cases[] = {
        {u"gpx", kDocument, kGpx},
        {u"time", kGpx, kFileTime},
        {u"wpt", kGpx, kWpt},
        {u"time", kWpt, kTime},
        {u"time", kTrkPt, kTime},
        {u"name", kWpt, kName},
        {u"name", kTrk, kTrkName},
        {u"name", kRte, kRteName},
        {u"name", kRtePt, kName},
        {u"ele", kWpt, kUnknown},  // a waypoint's elevation is not read
        {u"ele", kTrkPt, kEle},
        {u"cmt", kWpt, kUnknown},
        {u"desc", kTrk, kUnknown},
        {u"groundspeak:cache", kWpt, kGsCache},         // GPX 1.0 form
        {u"groundspeak:cache", kExtensions, kGsCache},  // GPX 1.1 form
        {u"groundspeak:type", kGsCache, kGsType},
        {u"groundspeak:type", kGsLog, kGsLogType},
        {u"groundspeak:owner", kGsCache, kUnknown},
        {u"cvn:extensions", kWpt, kCvnExtensions},
        {u"cvn:extensions", kExtensions, kCvnExtensions},
        {u"gpxx:extensions", kExtensions, kUnknown},  // other prefixes are ignored
        {u"cvn:sym3", kCvnExtensions, kCvnSym3},
        {u"cvn:color", kCvnExtensions, kCvnColor},
        {u"topografix:color", kRte, kRteColor},
        {u"topografix:color", kExtensions, kTrkColor},  // GPX 1.1 form, of tracks and routes
        {u"cvn:media", kCvnMediaList, kCvnMedia},
        {u"trkseg", kTrk, kTrkSeg},
        {u"trkpt", kTrkSeg, kTrkPt},
        {u"name", kUnknown, kUnknown},  // inside an unknown element, nothing is known
        {u"wpt", kDocument, kUnknown},
        {u"Wpt", kGpx, kUnknown},  // names compare exactly
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Lookup(c.name, c.parent), c.code) << std::string(c.name.begin(), c.name.end()) << "/" << c.parent;
        // The terminated form the readers use: also for a name that is a row's name cut short or
        // one with more after it.
        const std::u16string terminated(c.name);
        EXPECT_EQ(Lookup(terminated.c_str(), c.parent), c.code) << std::string(c.name.begin(), c.name.end());
        EXPECT_EQ(Lookup((terminated + u"x").c_str(), c.parent), Lookup(terminated + u"x", c.parent));
        if (!terminated.empty()) {
            EXPECT_EQ(Lookup(terminated.substr(0, terminated.size() - 1).c_str(), c.parent),
                      Lookup(std::u16string_view(terminated).substr(0, terminated.size() - 1), c.parent));
        }
    }

    // The terminated form looks only at its parent's rows: every row's name under every parent,
    // and parents that are no code, give what the whole table gives.
    for (const XmlElementRow& row : ElementTable()) {
        const std::u16string terminated(row.name);
        for (int parent = -1; parent <= kUnknown + 1; ++parent)
            EXPECT_EQ(Lookup(terminated.c_str(), parent), Lookup(row.name, parent))
                << std::string(row.name.begin(), row.name.end()) << "/" << parent;
    }

    // Every element code 1..48 has a row, and no (name, parent) pair appears twice.
    std::set<int> codes;
    std::set<std::pair<std::u16string_view, int>> keys;
    for (const XmlElementRow& row : ElementTable()) {
        codes.insert(row.code);
        EXPECT_TRUE(keys.insert({row.name, row.parent}).second);
    }
    EXPECT_EQ(ElementTable().size(), 64u);
    EXPECT_EQ(codes.size(), 48u);
    EXPECT_EQ(*codes.begin(), 1);
    EXPECT_EQ(*codes.rbegin(), 48);
}

TEST(GpxDialect, Vocabularies)
{
    using namespace GpxDialect;
    EXPECT_EQ(RatingCode(u"2.5"), 3);
    EXPECT_EQ(RatingCode(u"5"), 8);
    EXPECT_EQ(RatingCode(u"5.0"), 8);
    EXPECT_EQ(RatingCode(u"1"), 0);
    EXPECT_EQ(RatingCode(u"abc"), 3);
    EXPECT_EQ(RatingCode(u" 2"), 3);
    EXPECT_EQ(ContainerSizeCode(u"Micro"), 1);
    EXPECT_EQ(ContainerSizeCode(u"Other"), 6);
    EXPECT_EQ(ContainerSizeCode(u"micro"), 0);
    EXPECT_EQ(ContainerSizeCode(u"Unknown"), 0);
    EXPECT_EQ(PackedGeocacheAttributes(3, 4, 2), 3u * 81 + 4 * 9 + 2);
    EXPECT_EQ(LogStatus(u"Found it"), kFound);
    EXPECT_EQ(LogStatus(u"Didn't find it"), kNotFound);
    EXPECT_EQ(LogStatus(u"Needs Maintenance"), kNeedsMaintenance);
    EXPECT_EQ(LogStatus(u"Write note"), std::nullopt);
    EXPECT_EQ(LogStatus(u"found it"), std::nullopt);
    EXPECT_TRUE(ArchivedValue(u"True"));
    EXPECT_FALSE(ArchivedValue(u"true"));
    EXPECT_TRUE(TrueValue(u"TRUE"));
    EXPECT_TRUE(TrueValue(u"1"));
    EXPECT_TRUE(TrueValue(u"tRuE"));
    EXPECT_FALSE(TrueValue(u"yes"));
    EXPECT_FALSE(TrueValue(u" 1"));
    EXPECT_FALSE(TrueValue(u""));
    EXPECT_TRUE(TypeIsGeocache(u"Geocache|Traditional Cache"));
    EXPECT_FALSE(TypeIsGeocache(u"geocache"));
    EXPECT_TRUE(IsGeocacheWaypointUrl(u"http://www.geocaching.com/seek/wpt.aspx?WID=1"));
    EXPECT_FALSE(IsGeocacheWaypointUrl(u"http://www.geocaching.com/seek/cache_details.aspx"));
    EXPECT_TRUE(VersionAccepted(nullptr));
    EXPECT_TRUE(VersionAccepted(u"1.0"));
    EXPECT_TRUE(VersionAccepted(u"1.1"));
    EXPECT_FALSE(VersionAccepted(u"1.2"));
    EXPECT_FALSE(VersionAccepted(u""));
}

TEST(GpxDialect, RoutePointTypesReadBackAsWritten)
{
    using namespace GpxDialect;
    for (int kind : {1, 2, 3, 4, 8, 9, 10}) {
        const std::string name = RoutePointTypeName(kind);
        EXPECT_EQ(RoutePointKind(std::u16string(name.begin(), name.end())), kind) << name;
    }
    EXPECT_STREQ(RoutePointTypeName(0), "Geopoint");
    EXPECT_EQ(RoutePointKind(u"Geopoint"), 0);
    EXPECT_EQ(RoutePointKind(u"point"), 0);
}

TEST(GpxDialect, LocTable)
{
    using namespace LocDialect;
    EXPECT_EQ(Lookup(u"loc", kDocument), kLoc);
    EXPECT_EQ(Lookup(u"waypoint", kLoc), kWaypoint);
    EXPECT_EQ(Lookup(u"coord", kWaypoint), kCoord);
    EXPECT_EQ(Lookup(u"link", kWaypoint), kLink);
    EXPECT_EQ(Lookup(u"name", kLoc), kUnknown);
    EXPECT_EQ(Lookup(u"difficulty", kWaypoint), kUnknown);
}

TEST(UgdsNumber, ReadsDecimalsAsTheDialectSays)
{
    struct Case {
        std::u16string_view text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {u"8.5", 8.5},        {u" \t\r\n-12.25", -12.25}, {u"+3", 3.0},  {u".5", 0.5},
        {u"5.", 5.0},         {u"1.2.3", 1.2},             {u"", std::nullopt}, {u"-", std::nullopt},
        {u".", std::nullopt}, {u"abc", std::nullopt},      {u"1e5", 1.0}, {u"inf", std::nullopt},
        {u"nan", std::nullopt}, {u"8,5", 8.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UgdsNumber::ReadDecimal(c.text), c.value) << std::string(c.text.begin(), c.text.end());
        const std::string narrow(c.text.begin(), c.text.end());
        EXPECT_EQ(UgdsNumber::ReadDecimal(narrow), c.value) << narrow;
    }
    EXPECT_EQ(UgdsNumber::ReadDecimalExact(u" 48.1 "), 48.1);
    EXPECT_EQ(UgdsNumber::ReadDecimalExact(u"48.1x"), std::nullopt);
    // A thousand digits still read: the value, not a failure.
    const std::string longText = "1." + std::string(1000, '5');
    EXPECT_NEAR(*UgdsNumber::ReadDecimal(longText), 1.5555555, 1e-6);
    EXPECT_EQ(UgdsNumber::ReadDecimal(std::string(400, '9')), std::numeric_limits<double>::max());
}

// Short texts are read through a buffer on the stack, longer ones through the heap: the same
// number reads the same at every length around the switch, blanks and digits alike.
TEST(UgdsNumber, DecimalsReadAlikeAtEveryTextLength)
{
    for (size_t length = 24; length <= 40; ++length) {
        const std::string blanks = std::string(length - 5, ' ') + "-48.5";
        const std::string digits = "1." + std::string(length - 2, '5');
        const std::string trailing = "48.1" + std::string(length - 4, ' ');
        const std::string wholeDigits = std::string(length, '7');
        EXPECT_EQ(UgdsNumber::ReadDecimal(blanks), -48.5) << length;
        EXPECT_EQ(UgdsNumber::ReadDecimal(std::u16string(blanks.begin(), blanks.end())), -48.5) << length;
        EXPECT_NEAR(*UgdsNumber::ReadDecimal(std::u16string(digits.begin(), digits.end())), 1.5555555, 1e-6) << length;
        EXPECT_EQ(UgdsNumber::ReadDecimalExact(std::u16string(trailing.begin(), trailing.end())), 48.1) << length;
        EXPECT_EQ(UgdsNumber::ReadDecimalExact(std::u16string(trailing.begin(), trailing.end()) + u"x"), std::nullopt)
            << length;
        EXPECT_DOUBLE_EQ(*UgdsNumber::ReadDecimal(std::u16string(wholeDigits.begin(), wholeDigits.end())),
                         std::stod(wholeDigits))
            << length;
    }
}

// The general reading of a number: its decimal characters (blanks, '+' and decimals past 64
// characters dropped) through from_chars. The short numbers' own way must give the same double,
// bit for bit (the sign of a zero included), whatever the text.
std::optional<double> FromCharsReference(std::string_view text, bool exact)
{
    size_t i = 0;
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (i < text.size() && blank(text[i]))
        ++i;
    std::string digits;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        if (text[i++] == '-')
            digits.push_back('-');
    bool point = false, digit = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !point)
            point = true;
        else if (c >= '0' && c <= '9')
            digit = true;
        else
            break;
        if (digits.size() < 64 || !point)
            digits.push_back(c);
    }
    if (!digit)
        return std::nullopt;
    for (; exact && i < text.size(); ++i)
        if (!blank(text[i]))
            return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                              std::chars_format::fixed);
    if (error == std::errc::result_out_of_range)
        return digits[0] == '-' ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
    if (error != std::errc{} || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

void ExpectReadAsReference(const std::string& text)
{
    const std::u16string wide(text.begin(), text.end());
    for (const bool exact : {false, true}) {
        const std::optional<double> expected = FromCharsReference(text, exact);
        const std::optional<double> narrow =
            exact ? UgdsNumber::ReadDecimalExact(text) : UgdsNumber::ReadDecimal(text);
        const std::optional<double> widened =
            exact ? UgdsNumber::ReadDecimalExact(wide) : UgdsNumber::ReadDecimal(wide);
        // The reference forms (a track's numbers), UTF-8 and UTF-16.
        const auto into = [exact](const auto& view) -> std::optional<double> {
            double value = 0;
            const bool read = exact ? UgdsNumber::ReadDecimalExactTo(view, value) : UgdsNumber::ReadDecimalTo(view, value);
            return read ? std::optional<double>(value) : std::nullopt;
        };
        const std::optional<double> bytes = into(std::string_view(text));
        const std::optional<double> units = into(std::u16string_view(wide));
        for (const std::optional<double>& got : {narrow, widened, bytes, units}) {
            ASSERT_EQ(got.has_value(), expected.has_value()) << '"' << text << '"' << (exact ? " exact" : "");
            if (expected) {
                EXPECT_EQ(std::bit_cast<uint64_t>(*got), std::bit_cast<uint64_t>(*expected))
                    << '"' << text << '"' << (exact ? " exact" : "") << ": " << *got << " for " << *expected;
            }
        }
    }
}

TEST(UgdsNumber, DecimalsReadBitForBitAsFromChars)
{
    const char* const edges[] = {
        "-0.5", "1e3", "  12.5 ", "12.", ".5", "-.5", "1.0000005", "0", "-0", "-0.0", "+0.0", "0.", ".0",
        "", " ", "-", "+", ".", "-.", "abc", "12.5x", "48.1 x", "1.2.3", "0.1", "0.2", "0.3", "-48.123456",
        "11.5000001", "179.999999999", "-90.000000000000001",
        // Around 15 digits, the most read without from_chars, and long fractions.
        "123456789012345", "1234567890123456", "9007199254740993", "12345678901234567890",
        "0.000000000000000000001", "0.0000000000000000000001", "0.00000000000000000000001",
        "1.0000000000000000000001", "0.123456789012345", "0.1234567890123456", "000000000000000000001.5",
        "99999999999999.9", "999999999999999.9", "4.35", "2.675", "1.005", "8.5e2", "0x10",
        // Overflow and long texts.
        "1e400", "-1e400",
    };
    for (const char* text : edges)
        ExpectReadAsReference(text);
    ExpectReadAsReference(std::string(400, '9'));
    ExpectReadAsReference("-" + std::string(400, '9') + ".5");
    ExpectReadAsReference("0." + std::string(70, '0') + "1");
    // Past 64 kept characters decimals are dropped, the sign counted.
    for (const size_t zeros : {60, 61, 62, 63, 64, 70})
        for (const char* sign : {"", "-", "+"}) {
            ExpectReadAsReference(sign + std::string(zeros, '0') + "1.25");
            ExpectReadAsReference(sign + std::string("0.") + std::string(zeros, '0') + "25");
        }
    ExpectReadAsReference("1." + std::string(1000, '5'));

    // Generated texts of every length of integer and fraction up to 18 digits each.
    std::mt19937_64 random(129);
    for (int whole = 0; whole <= 18; ++whole)
        for (int fraction = 0; fraction <= 24; ++fraction)
            for (int round = 0; round < 20; ++round) {
                std::string text = round % 3 == 0 ? "-" : "";
                for (int i = 0; i < whole; ++i)
                    text.push_back(static_cast<char>('0' + random() % 10));
                if (fraction > 0 || round % 2 == 0)
                    text.push_back('.');
                // Every fourth a half-way looking fraction: zeros then a last 5.
                for (int i = 0; i < fraction; ++i) {
                    const int d = round % 4 == 1 ? (i + 1 == fraction ? 5 : 0) : static_cast<int>(random() % 10);
                    text.push_back(static_cast<char>('0' + d));
                }
                ExpectReadAsReference(text);
            }
}

// The usual coordinate forms are read from the UTF-8 text's last eight bytes at once. The same
// double as from_chars for each of them and for every near miss (a byte that is no digit at
// any place of those eight, too many digits either side of the point, signs, blanks, exponents),
// reading nothing outside the text: each text is read from a heap block of its own size (the
// sanitizer build sees a read past it) and from inside a longer run of digits.
TEST(UgdsNumber, UsualCoordinateFormsReadBitForBitAsFromChars)
{
    std::vector<std::string> texts = {
        "48.123456", "-11.123456", "+11.123456", "179.9999999", "-90.00000000", "1.2345678", "12.345678",
        "1.234567", "1.23456", "523.4", "-0.000000", "0.0000000", "00.000000", "0000000.00000001",
        // Seven whole digits and eight decimals at most: fifteen digits, still exact in a double.
        "1234567.8", "12345678.9", "1234567.12345678", "-1234567.12345678", "+1234567.12345678",
        "9999999.99999999", "-9999999.99999999", "12345678.12345678", "1234567.123456789", "0.123456789",
        "4503599.62737049", "9007199.25474099", "1.00000005", "2.67500000", "0.30000000",
        // Near misses around the number.
        " 48.123456", "48.123456 ", "48.123456x", "48.1234e5", "48.123456e1", "1e5.123456", "--48.123456",
        "-+48.123456", "+-1.1234567", "48..123456", ".12345678", "-.12345678", "48.", "48.123456.",
        "48,123456", "4812345678",
    };
    // A byte that is no digit at each place of the last eight, in decimals of every length.
    for (const std::string base : {"48.12345678", "1.2345678", "-7.123456", "123.45678"})
        for (size_t at = base.size() - 8; at < base.size(); ++at)
            for (const char bad : {'x', '/', ':', ' ', '.', '-', '\0', '\xC3', '\xFA', '\xFF', '\x80'}) {
                std::string text = base;
                text[at] = bad;
                texts.push_back(text);
            }
    for (const std::string& text : texts) {
        ExpectReadAsReference(text);
        for (const bool exact : {false, true}) {
            const std::optional<double> expected = FromCharsReference(text, exact);
            const auto read = [exact](std::string_view view) -> std::optional<double> {
                double value = 0;
                const bool got = exact ? UgdsNumber::ReadDecimalExactTo(view, value)
                                       : UgdsNumber::ReadDecimalTo(view, value);
                return got ? std::optional<double>(value) : std::nullopt;
            };
            const std::unique_ptr<char[]> own(new char[text.size()]);
            std::copy(text.begin(), text.end(), own.get());
            const std::string inside = "99" + text + "99";
            for (const std::optional<double>& got :
                 {read(std::string_view(own.get(), text.size())), read(std::string_view(inside).substr(2, text.size()))}) {
                ASSERT_EQ(got.has_value(), expected.has_value()) << '"' << text << '"' << (exact ? " exact" : "");
                if (expected) {
                    EXPECT_EQ(std::bit_cast<uint64_t>(*got), std::bit_cast<uint64_t>(*expected))
                        << '"' << text << '"' << (exact ? " exact" : "");
                }
            }
        }
    }
}

// A track's numbers are read from the input's UTF-8 bytes or from UTF-16: characters beyond
// ASCII (digits, blanks, signs and points of other scripts) are no part of a number either way,
// and a number before one still reads as far as it goes.
TEST(UgdsNumber, Utf8AndUtf16NumbersReadAlike)
{
    struct Case {
        std::u16string_view wide;
        std::string_view utf8;  // the same text
        std::optional<double> prefix, whole;
    };
    const Case cases[] = {
        {u"12.5", "12.5", 12.5, 12.5},
        {u"\u00A012.5", "\xC2\xA0" "12.5", std::nullopt, std::nullopt},  // no-break space
        {u"12.5\u00A0", "12.5\xC2\xA0", 12.5, std::nullopt},
        {u"\u300012.5", "\xE3\x80\x80" "12.5", std::nullopt, std::nullopt},  // ideographic space
        {u"12.5\u2003", "12.5\xE2\x80\x83", 12.5, std::nullopt},
        {u"\uFF11\uFF12", "\xEF\xBC\x91\xEF\xBC\x92", std::nullopt, std::nullopt},  // full-width digits
        {u"\u0661\u0662", "\xD9\xA1\xD9\xA2", std::nullopt, std::nullopt},          // Arabic-Indic digits
        {u"1\u066B5", "1\xD9\xAB" "5", 1.0, std::nullopt},                           // Arabic decimal point
        {u"4\uFF0E5", "4\xEF\xBC\x8E" "5", 4.0, std::nullopt},                      // full-width point
        {u"\u221212", "\xE2\x88\x92" "12", std::nullopt, std::nullopt},             // minus sign
        {u"-\u00A012", "-\xC2\xA0" "12", std::nullopt, std::nullopt},
        {u"\U0001D7D9", "\xF0\x9D\x9F\x99", std::nullopt, std::nullopt},           // mathematical digit
        {u"7\U0001D7D9", "7\xF0\x9D\x9F\x99", 7.0, std::nullopt},
        {u" -8.25 ", " -8.25 ", -8.25, -8.25},
        {u"8.25\u00E9", "8.25\xC3\xA9", 8.25, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.utf8));
        for (const bool exact : {false, true}) {
            const std::optional<double> expected = exact ? c.whole : c.prefix;
            double fromBytes = -1, fromUnits = -1;
            const bool bytes = exact ? UgdsNumber::ReadDecimalExactTo(c.utf8, fromBytes)
                                     : UgdsNumber::ReadDecimalTo(c.utf8, fromBytes);
            const bool units = exact ? UgdsNumber::ReadDecimalExactTo(c.wide, fromUnits)
                                     : UgdsNumber::ReadDecimalTo(c.wide, fromUnits);
            EXPECT_EQ(bytes, expected.has_value()) << exact;
            EXPECT_EQ(units, expected.has_value()) << exact;
            EXPECT_EQ(fromBytes, expected.value_or(-1)) << exact;  // left as it was when refused
            EXPECT_EQ(fromUnits, expected.value_or(-1)) << exact;
            EXPECT_EQ(exact ? UgdsNumber::ReadDecimalExact(c.utf8) : UgdsNumber::ReadDecimal(c.utf8), expected) << exact;
        }
    }
}

TEST(UgdsNumber, IntegersDigitsAndHex)
{
    EXPECT_EQ(UgdsNumber::ReadInteger(std::string_view("  -42x")), -42);
    EXPECT_EQ(UgdsNumber::ReadInteger(std::string_view("abc")), 0);
    EXPECT_EQ(UgdsNumber::ReadInteger(std::string_view("99999999999999999999999")), INT64_MAX);
    EXPECT_EQ(UgdsNumber::ReadInteger(std::u16string_view(u"360")), 360);
    EXPECT_EQ(UgdsNumber::ReadDigits(u"17"), 17u);
    EXPECT_EQ(UgdsNumber::ReadDigits(u"-1"), std::nullopt);
    EXPECT_EQ(UgdsNumber::ReadDigits(u""), std::nullopt);
    EXPECT_EQ(UgdsNumber::ReadHex(u"ff00AA"), 0xFF00AAu);
    EXPECT_EQ(UgdsNumber::ReadHex(u" 0x1f"), 0x1Fu);
    EXPECT_EQ(UgdsNumber::ReadHex(u"zz"), std::nullopt);
    EXPECT_EQ(UgdsNumber::WriteInteger(-7), "-7");
}

TEST(UgdsNumber, WritesFixedWithItsDecimals)
{
    EXPECT_EQ(UgdsNumber::WriteFixed(8.5, 6), "8.500000");
    EXPECT_EQ(UgdsNumber::WriteFixed(-0.0000001, 6), "0.000000");
    EXPECT_EQ(UgdsNumber::WriteFixed(NAN, 2), "0.00");
}


// Every date the common time form can hold, each with other hours, minutes and seconds
// (past their ends too), against the platform's calendar: leap years, centuries, the 400-year
// rule, days past a month's end and the years before 1970 and 1 included.
TEST(GpxPointTime, EveryDateOfTheTimeFormGivesThePlatformsSeconds)
{
    size_t differing = 0;
    for (int year = 0; year <= 9999; ++year)
        for (int month = 1; month <= 12; ++month)
            for (int day = 1; day <= 31; ++day) {
                const int hour = (year + day) % 100, minute = (year * 7 + month) % 100, second = (day * 13 + year) % 100;
                cvnTm_t tm{};
                tm.tm_year = year - 1900;
                tm.tm_mon = month - 1;
                tm.tm_mday = day;
                tm.tm_hour = hour;
                tm.tm_min = minute;
                tm.tm_sec = second;
                const int64_t expected = cvnTimeGm(&tm);
                const int64_t got = GpxPointTime::UnixSeconds(year, month, day, hour, minute, second);
                if (got != expected && ++differing <= 10)
                    ADD_FAILURE() << year << "-" << month << "-" << day << "T" << hour << ":" << minute << ":" << second
                                  << ": " << got << " against " << expected;
            }
    EXPECT_EQ(differing, 0u);
    // Fixed points of the calendar.
    EXPECT_EQ(GpxPointTime::UnixSeconds(1970, 1, 1, 0, 0, 0), 0);
    EXPECT_EQ(GpxPointTime::UnixSeconds(1980, 1, 6, 0, 0, 0), kGpsEpochUnixSeconds);
    EXPECT_EQ(GpxPointTime::UnixSeconds(2000, 3, 1, 0, 0, 0) - GpxPointTime::UnixSeconds(2000, 2, 28, 0, 0, 0), 2 * 86400);
    EXPECT_EQ(GpxPointTime::UnixSeconds(2100, 3, 1, 0, 0, 0) - GpxPointTime::UnixSeconds(2100, 2, 28, 0, 0, 0), 86400);
    EXPECT_EQ(GpxPointTime::UnixSeconds(1969, 12, 31, 23, 59, 59), -1);
    EXPECT_EQ(GpxPointTime::UnixSeconds(2024, 2, 30, 0, 0, 0), GpxPointTime::UnixSeconds(2024, 3, 1, 0, 0, 0));
}

}  // namespace
