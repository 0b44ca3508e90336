#include "cvnNMEAFormatter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

constexpr double kKnotsPerMs = 1.9438444924406046;
constexpr double kMilesPerMetre = 0.0005399568034557236;
constexpr size_t kSentenceBytes = 128;

// Heights of the geoid above WGS 84, metres: 19 rows from 90 N to 90 S, 36 columns from 0 E.
constexpr int8_t kGeoid[19][36] = {
    {13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13,
     13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13},
    {33, 34, 28, 23, 17, 13, 9, 4, 4, 1, -2, -2, 0, 2, 3, 2, 1, 1,
     3, 1, -2, -3, -3, -3, -1, 3, 1, 5, 9, 11, 19, 27, 31, 34, 33, 34},
    {51, 43, 29, 20, 12, 5, -2, -10, -14, -12, -10, -14, -12, -6, -2, 3, 6, 4,
     2, 2, 1, -1, -3, -7, -14, -24, -27, -25, -19, 3, 24, 37, 47, 60, 61, 58},
    {47, 41, 21, 18, 14, 7, -3, -22, -29, -32, -32, -26, -15, -2, 13, 17, 19, 6,
     2, 9, 17, 10, 13, 1, -14, -30, -39, -46, -42, -21, 6, 29, 49, 65, 60, 57},
    {47, 48, 42, 28, 12, -10, -19, -33, -43, -42, -43, -29, -2, 17, 23, 22, 6, 2,
     -8, 8, 8, 1, -11, -19, -16, -18, -22, -35, -40, -26, -12, 24, 45, 63, 62, 59},
    {52, 48, 35, 40, 33, -9, -28, -39, -48, -59, -50, -28, 3, 23, 37, 18, -1, -11,
     -12, -10, -13, -20, -31, -34, -21, -16, -26, -34, -33, -35, -26, 2, 33, 59, 52, 51},
    {36, 28, 29, 17, 12, -20, -15, -40, -33, -34, -34, -28, 7, 29, 43, 20, 4, -6,
     -7, -5, -8, -15, -28, -40, -42, -29, -22, -26, -32, -51, -40, -17, 17, 31, 34, 44},
    {31, 26, 15, 6, 1, -29, -44, -61, -67, -59, -36, -11, 21, 39, 49, 39, 22, 10,
     5, 10, 7, -7, -23, -39, -47, -34, -9, -10, -20, -45, -48, -32, -9, 17, 25, 31},
    {22, 23, 2, -3, -7, -36, -59, -90, -95, -63, -24, 12, 53, 60, 58, 46, 36, 26,
     13, 12, 11, 2, -11, -28, -38, -29, -10, 3, 1, -11, -41, -42, -16, 3, 17, 33},
    {18, 12, -13, -9, -28, -49, -62, -89, -102, -63, -9, 33, 58, 73, 74, 63, 50, 32,
     22, 16, 17, 13, 1, -12, -23, -20, -14, -3, 14, 10, -15, -27, -18, 3, 12, 20},
    {12, 13, -2, -14, -25, -32, -38, -60, -75, -63, -26, 0, 35, 52, 68, 76, 64, 52,
     36, 22, 11, 6, -1, -8, -10, -8, -11, -9, 1, 32, 4, -18, -13, -9, 4, 14},
    {17, 23, 21, 8, -9, -10, -11, -20, -40, -47, -45, -25, 5, 23, 45, 58, 57, 63,
     51, 27, 10, 0, -9, -11, -5, -2, -3, -1, 9, 35, 20, -5, -6, -5, 0, 13},
    {22, 27, 34, 29, 14, 15, 15, 7, -9, -25, -37, -39, -23, -14, 15, 33, 34, 45,
     46, 22, 5, -2, -8, -13, -10, -7, -4, 1, 9, 32, 16, 4, -8, 4, 12, 15},
    {18, 26, 31, 33, 39, 41, 30, 24, 13, -2, -20, -32, -33, -27, -14, -2, 5, 20,
     21, 6, 1, -7, -12, -12, -12, -10, -7, -1, 8, 23, 15, -2, -6, 6, 21, 24},
    {25, 26, 34, 39, 45, 45, 38, 39, 28, 13, -1, -15, -22, -22, -18, -15, -14, -10,
     -15, -18, -18, -16, -17, -15, -10, -10, -8, -2, 6, 14, 13, 3, 3, 10, 20, 27},
    {16, 19, 25, 30, 35, 35, 33, 30, 27, 10, -2, -14, -23, -30, -33, -29, -35, -43,
     -45, -43, -37, -32, -30, -26, -23, -22, -16, -10, -2, 10, 20, 20, 21, 24, 22, 17},
    {16, 16, 17, 21, 20, 26, 26, 22, 16, 10, -1, -16, -29, -36, -46, -55, -54, -59,
     -61, -60, -61, -55, -49, -44, -38, -31, -25, -16, -6, 1, 4, 5, 4, 2, 6, 12},
    {-4, -1, 1, 4, 4, 6, 5, 4, 2, -6, -15, -24, -33, -40, -48, -50, -53, -52,
     -53, -54, -55, -52, -48, -42, -38, -38, -29, -26, -26, -24, -23, -21, -19, -16, -12, -8},
    {-30, -30, -30, -30, -30, -30, -30, -30, -30, -30, -30, -30, -30, -30, -30, -30, -30, -30,
     -30, -30, -30, -30, -30, -30, -30, -30, -30, -30, -30, -30, -30, -30, -30, -30, -30, -30},
};

// One sentence under construction; overlong text is cut and then not used.
class Sentence {
public:
    explicit Sentence(const char* start) { Text(start); }
    void Text(const char* text)
    {
        for (; *text != '\0'; ++text) {
            Char(*text);
        }
    }
    void Char(char c)
    {
        if (m_length < kSentenceBytes) {
            m_bytes[m_length] = c;
        }
        ++m_length;
    }
    void Number(double value, const char* format)
    {
        char digits[32];
        const size_t width = std::strtoul(format + std::strspn(format, "%+0"), nullptr, 10);
        if (width < sizeof digits && cvnNMEAFormatNumber(value, format, digits)) {
            for (size_t i = 0; i < width; ++i) {
                Char(digits[i]);
            }
        }
    }
    // Fixed decimals, as printf's "%0.Nf" in the C locale.
    void Fixed(double value, int decimals)
    {
        char digits[64];
        if (!std::isfinite(value)) {
            value = 0.0;
        }
        const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
        if (result.ec == std::errc()) {
            for (const char* c = digits; c < result.ptr; ++c) {
                Char(*c);
            }
        }
    }
    void TwoDigits(int value)
    {
        value = std::clamp(value, 0, 99);
        Char(static_cast<char>('0' + value / 10));
        Char(static_cast<char>('0' + value % 10));
    }
    // Checksum and line end, then onto the caller's text when it fits whole.
    void Finish(char* text, int16_t& length)
    {
        uint8_t sum = 0;
        for (size_t i = 1; i < m_length && i < kSentenceBytes; ++i) {
            sum ^= static_cast<uint8_t>(m_bytes[i]);
        }
        static constexpr char kHex[] = "0123456789ABCDEF";
        Char('*');
        Char(kHex[sum >> 4]);
        Char(kHex[sum & 0xF]);
        Char('\r');
        Char('\n');
        if (m_length > kSentenceBytes || length < 0 || length + m_length > static_cast<size_t>(cvnNMEAFormatter::kTextBytes)) {
            return;
        }
        std::memcpy(text + length, m_bytes, m_length);
        length = static_cast<int16_t>(length + m_length);
    }

private:
    char m_bytes[kSentenceBytes] = {};
    size_t m_length = 0;
};

bool Valid(const cvnDetailedPVTData_t& fix) { return fix.pvt.position.status == 1; }

int Dimension(const cvnDetailedPVTData_t& fix)
{
    if (std::strcmp(fix.fixDimension, "2D") == 0) {
        return 2;
    }
    return std::strcmp(fix.fixDimension, "3D") == 0 ? 3 : 0;
}

bool Guided(const cvnDetailedPVTData_t& fix, const cvnOffRoadGuidanceData_t& guidance)
{
    return Valid(fix) && guidance.valid != 0;
}

void PositionGroup(Sentence& s, double latitude, double longitude, int decimals)
{
    const double limit = 60.0 - 0.5 * std::pow(10.0, -decimals);
    const char* minutesFormat = decimals == 4 ? "07.4" : "05.2";
    auto split = [&](double value, double& degrees, double& minutes) {
        const double magnitude = std::isfinite(value) ? std::fabs(value) : 0.0;
        degrees = std::trunc(magnitude);
        minutes = (magnitude - degrees) * 60.0;
        if (minutes >= limit) {
            minutes = 0.0;
            degrees += 1.0;
        }
    };
    double degrees = 0.0;
    double minutes = 0.0;
    split(latitude, degrees, minutes);
    s.Char(',');
    s.Number(degrees, "02");
    s.Number(minutes, minutesFormat);
    s.Text(latitude < 0.0 ? ",S" : ",N");
    split(longitude, degrees, minutes);
    s.Char(',');
    s.Number(degrees, "03");
    s.Number(minutes, minutesFormat);
    s.Text(longitude < 0.0 ? ",W" : ",E");
}

void TimeGroup(Sentence& s, double secondsOfWeek, int decimals)
{
    if (!std::isfinite(secondsOfWeek) || secondsOfWeek < 0.0) {
        secondsOfWeek = 0.0;
    }
    const double whole = std::trunc(secondsOfWeek);
    const int64_t daySeconds = static_cast<int64_t>(std::fmod(whole, 86400.0));
    int hours = static_cast<int>(daySeconds / 3600);
    int minutes = static_cast<int>((daySeconds % 3600) / 60);
    double seconds = static_cast<double>(daySeconds % 60) + (secondsOfWeek - whole);
    if (seconds >= 60.0 - 0.5 * std::pow(10.0, -decimals)) {
        seconds = 0.0;
        if (++minutes == 60) {
            minutes = 0;
            hours = hours == 23 ? 0 : hours + 1;
        }
    }
    s.Char(',');
    s.Number(hours, "02");
    s.Number(minutes, "02");
    s.Number(seconds, decimals == 3 ? "06.3" : "05.2");
}

void Bearing(Sentence& s, double degrees)
{
    s.Number(degrees >= 359.5 || !(degrees >= 0.0) ? 0.0 : degrees, "03");
}

void Waypoint(Sentence& s, int32_t index)
{
    s.Text("001");
    s.Number(index, "03");
}

void DestinationId(Sentence& s, const cvnOffRoadGuidanceData_t& g) { Waypoint(s, g.targetIndex + 1); }
void OriginId(Sentence& s, const cvnOffRoadGuidanceData_t& g) { Waypoint(s, std::max(g.targetIndex, 0)); }

void CrossTrack(Sentence& s, const cvnOffRoadGuidanceData_t& g)
{
    const double miles = static_cast<float>(static_cast<uint32_t>(g.crossTrackError) * kMilesPerMetre);
    s.Number(std::min(miles, 9.99), "04.2");
}

void Range(Sentence& s, const cvnOffRoadGuidanceData_t& g)
{
    const double miles = static_cast<float>(static_cast<uint32_t>(g.distanceToTarget) * kMilesPerMetre);
    s.Number(std::min(miles, 999.9), "05.1");
}

double Knots(double metresPerSecond) { return static_cast<float>(metresPerSecond * kKnotsPerMs); }

double Dop(float value) { return std::min(static_cast<double>(value), 99.9); }

double DestinationLatitude(const cvnOffRoadGuidanceData_t& g) { return g.targetLatitude; }
double DestinationLongitude(const cvnOffRoadGuidanceData_t& g) { return g.targetLongitude; }

}  // namespace

bool cvnNMEAFormatNumber(double value, const char* format, char* buffer)
{
    if (format == nullptr || buffer == nullptr) {
        return false;
    }
    const char* f = format;
    if (*f == '%') {
        ++f;
    }
    bool plus = false;
    bool zero = false;
    if (*f == '+') {
        plus = true;
        ++f;
    }
    if (*f == '0') {
        zero = true;
        ++f;
    }
    int width = 0;
    while (*f >= '0' && *f <= '9') {
        width = width * 10 + (*f++ - '0');
    }
    int decimals = 0;
    bool point = false;
    if (*f == '.') {
        point = true;
        ++f;
        while (*f >= '0' && *f <= '9') {
            decimals = decimals * 10 + (*f++ - '0');
        }
    }
    const int integerDigits = point ? width - decimals - 1 : width;
    if (*f != '\0' || width <= 0 || width > 20 || decimals > 9 || integerDigits < 1) {
        return false;
    }
    if (!std::isfinite(value)) {
        value = 0.0;
    }
    const bool negative = value < 0.0;
    double magnitude = std::fabs(value);
    double integer = std::trunc(magnitude);
    const double scale = std::pow(10.0, decimals);
    double rounded = std::trunc((magnitude - integer) * scale + 0.5);
    if (rounded >= scale) {
        integer += 1.0;
        rounded = 0.0;
    }
    // Integer digits, most significant first; a leading position over 9 shows "*".
    char* out = buffer;
    for (int k = integerDigits - 1; k >= 0; --k) {
        const double place = std::pow(10.0, k);
        const double digit = std::trunc(integer / place);
        if (k == integerDigits - 1 && digit > 9.0) {
            *out++ = '*';
        } else {
            *out++ = static_cast<char>('0' + static_cast<int>(std::fmod(digit, 10.0)));
        }
    }
    if (point) {
        *out++ = '.';
        for (int k = decimals - 1; k >= 0; --k) {
            *out++ = static_cast<char>('0' + static_cast<int>(std::fmod(std::trunc(rounded / std::pow(10.0, k)), 10.0)));
        }
    }
    const bool signed_ = negative || plus;
    const char sign = negative ? '-' : '+';
    if (zero) {
        if (signed_) {
            buffer[0] = sign;
        }
        return true;
    }
    // Leading zeros but the last integer digit become blanks; the sign stands before the
    // first significant digit.
    int first = 0;
    while (first < integerDigits - 1 && buffer[first] == '0') {
        buffer[first++] = ' ';
    }
    if (signed_) {
        buffer[first > 0 ? first - 1 : 0] = sign;
    }
    return true;
}

void cvnNMEAFormatter::Gll(const cvnDetailedPVTData_t& fix, char* text, int16_t& length)
{
    Sentence s("$GPGLL");
    PositionGroup(s, fix.pvt.position.latitude, fix.pvt.position.longitude, m_protocol == 3 ? 4 : 2);
    TimeGroup(s, fix.pvt.time.secondsOfWeek, 3);
    s.Text(Valid(fix) ? ",A,A" : ",V,N");
    s.Finish(text, length);
}

void cvnNMEAFormatter::Vtg(const cvnDetailedPVTData_t& fix, char* text, int16_t& length)
{
    if (!Valid(fix)) {
        Sentence s("$GPVTG,,T,,M,,N,,K");
        s.Finish(text, length);
        return;
    }
    Sentence s("$GPVTG,");
    s.Fixed(fix.pvt.course, 1);
    s.Text(",T,,M,");
    s.Fixed(Knots(fix.pvt.speed), 2);
    s.Text(",N,");
    s.Fixed(fix.pvt.speed * 3.6, 2);
    s.Text(",K");
    s.Finish(text, length);
}

void cvnNMEAFormatter::Gga(const cvnDetailedPVTData_t& fix, char* text, int16_t& length)
{
    const cvnPositionData_t& p = fix.pvt.position;
    Sentence s("$GPGGA");
    TimeGroup(s, fix.pvt.time.secondsOfWeek, 2);
    PositionGroup(s, p.latitude, p.longitude, m_protocol == 3 ? 4 : 2);
    s.Char(',');
    const int32_t kind = fix.fixType;
    s.Char(!Valid(fix) || kind == cvnPVTData_t::kNoFix ? '0' : kind == 0 ? '1' : '2');
    s.Char(',');
    s.Number(fix.satellitesUsed, "02");
    s.Char(',');
    if (fix.hdop > 99.9f) {
        s.Text("99.9");
    } else {
        s.Number(fix.hdop, fix.hdop > 9.9f ? "4.1" : "3.1");
    }
    s.Char(',');
    s.Number(static_cast<float>(p.altitude), "05");
    s.Text(",M,");
    s.Number(GeoidSeparation(p.latitude, p.longitude), "05");
    s.Text(",M,,");
    s.Finish(text, length);
}

void cvnNMEAFormatter::Rmc(const cvnDetailedPVTData_t& fix, char* text, int16_t& length)
{
    const cvnGPSTime_t& t = fix.pvt.time;
    Sentence s("$GPRMC,");
    s.TwoDigits(t.hour);
    s.TwoDigits(t.minute);
    s.TwoDigits(t.second);
    // Milliseconds in three digits: 19.050 s stays 19.050.
    s.Char('.');
    s.Number(std::clamp(t.milliseconds, 0, 999), "03");
    s.Text(Valid(fix) ? ",A" : ",V");
    PositionGroup(s, fix.pvt.position.latitude, fix.pvt.position.longitude, m_protocol == 3 ? 4 : 2);
    s.Char(',');
    s.Fixed(Knots(fix.pvt.speed), 2);
    s.Char(',');
    s.Fixed(fix.pvt.course, 1);
    s.Char(',');
    s.TwoDigits(t.day);
    s.TwoDigits(t.month);
    s.TwoDigits(t.year - 2000);
    s.Text(",,");
    s.Finish(text, length);
}

void cvnNMEAFormatter::Gsa(const cvnDetailedPVTData_t& fix, const cvnSatelliteInfo_t& satellites, char* text,
                           int16_t& length)
{
    Sentence s("$GPGSA,A,");
    const int dimension = Dimension(fix);
    if (!Valid(fix) || dimension == 0) {
        s.Text("1,,,,,,,,,,,,,,,");
        s.Finish(text, length);
        return;
    }
    s.Char(static_cast<char>('0' + dimension));
    // The satellites of the used list, at most twelve.
    const int used = std::min<int>(fix.satellitesUsed, 12);
    for (int i = 0; i < 12; ++i) {
        s.Char(',');
        if (i < used && satellites.usedList[i] != 0) {
            s.Number(satellites.usedList[i], "02");
        }
    }
    s.Char(',');
    s.Number(Dop(fix.pdop), "04.1");
    s.Char(',');
    s.Number(Dop(fix.hdop), "04.1");
    s.Char(',');
    if (dimension == 3) {
        s.Number(Dop(fix.vdop), "04.1");
    }
    s.Finish(text, length);
}

void cvnNMEAFormatter::Gsv(const cvnSatelliteInfo_t& satellites, char* text, int16_t& length)
{
    const int count = std::min<int>(satellites.inViewCount, cvnSatelliteInfo_t::kMaxSatellites);
    for (int j = 1; j <= 3; ++j) {
        Sentence s("$GPGSV,3,");
        s.Char(static_cast<char>('0' + j));
        s.Char(',');
        s.Number(count, "02");
        for (int k = (j - 1) * 4; k < j * 4; ++k) {
            if (k >= count) {
                s.Text(",,,,");
                continue;
            }
            const cvnSatelliteEntry_t& entry = satellites.details[k];
            s.Char(',');
            s.Number(entry.number, "02");
            s.Char(',');
            s.Number(static_cast<int8_t>(entry.elevation), "02");
            s.Char(',');
            s.Number(entry.azimuth, "03");
            s.Char(',');
            // The receiver's own signal-to-noise ratio in dB-Hz, as it came in; none when 0.
            if (entry.signal != 0) {
                s.Number(std::min<int>(entry.signal, 99), "02");
            }
        }
        s.Finish(text, length);
    }
}

void cvnNMEAFormatter::Rmb(const cvnDetailedPVTData_t& fix, const cvnOffRoadGuidanceData_t& g, char* text,
                           int16_t& length)
{
    if (!Guided(fix, g)) {
        Sentence s("$GPRMB,V,,,,,,,,,,,,V");
        s.Finish(text, length);
        return;
    }
    Sentence s("$GPRMB,A,");
    CrossTrack(s, g);
    s.Text(g.steerLeft != 0 ? ",L," : ",R,");
    // Origin before destination, as NMEA 0183 orders them.
    OriginId(s, g);
    s.Char(',');
    DestinationId(s, g);
    PositionGroup(s, DestinationLatitude(g), DestinationLongitude(g), m_protocol == 3 ? 4 : 2);
    s.Char(',');
    Range(s, g);
    s.Char(',');
    Bearing(s, g.bearingToTarget);
    s.Char(',');
    s.Number(std::clamp(Knots(g.closingSpeed), 0.0, 999.9), "05.1");
    s.Text(g.arrived != 0 ? ",A" : ",V");
    s.Finish(text, length);
}

void cvnNMEAFormatter::Bwc(const cvnDetailedPVTData_t& fix, const cvnOffRoadGuidanceData_t& g, char* text,
                           int16_t& length)
{
    Sentence s("$GPBWC");
    TimeGroup(s, fix.pvt.time.secondsOfWeek, 3);
    if (!Guided(fix, g)) {
        s.Text(",,,,,,T,,M,,N,");
        s.Finish(text, length);
        return;
    }
    PositionGroup(s, DestinationLatitude(g), DestinationLongitude(g), m_protocol == 3 ? 4 : 2);
    s.Char(',');
    Bearing(s, g.bearingToTarget);
    s.Text(",T,,M,");
    Range(s, g);
    s.Text(",N,");
    DestinationId(s, g);
    s.Finish(text, length);
}

void cvnNMEAFormatter::Apa(const cvnDetailedPVTData_t& fix, const cvnOffRoadGuidanceData_t& g, char* text,
                           int16_t& length)
{
    if (!Guided(fix, g)) {
        Sentence s("$GPAPA,V,A,,,N,A,A,,M,");
        s.Finish(text, length);
        return;
    }
    Sentence s("$GPAPA,A,A,");
    CrossTrack(s, g);
    s.Text(g.steerLeft != 0 ? ",L,N," : ",R,N,");
    s.Text(g.arrived != 0 ? "A,V," : "V,V,");
    Bearing(s, g.desiredTrack);
    s.Text(",T,");
    DestinationId(s, g);
    s.Finish(text, length);
}

void cvnNMEAFormatter::Apb(const cvnDetailedPVTData_t& fix, const cvnOffRoadGuidanceData_t& g, char* text,
                           int16_t& length)
{
    if (!Guided(fix, g)) {
        Sentence s("$GPAPB,V,A,,,N,A,A,,,,,T,,T");
        s.Finish(text, length);
        return;
    }
    Sentence s("$GPAPB,A,A,");
    CrossTrack(s, g);
    s.Text(g.steerLeft != 0 ? ",L,N," : ",R,N,");
    s.Text(g.arrived != 0 ? "A,A," : "V,A,");
    Bearing(s, g.desiredTrack);
    s.Text(",T,");
    DestinationId(s, g);
    s.Char(',');
    Bearing(s, g.bearingToTarget);
    s.Text(",T,");
    Bearing(s, g.bearingToTarget);
    s.Text(",T");
    s.Finish(text, length);
}

void cvnNMEAFormatter::Xte(const cvnDetailedPVTData_t& fix, const cvnOffRoadGuidanceData_t& g, char* text,
                           int16_t& length)
{
    if (!Guided(fix, g)) {
        // Without guidance both status fields say the data is not valid.
        Sentence s("$GPXTE,V,V,,,N");
        s.Finish(text, length);
        return;
    }
    Sentence s("$GPXTE,A,A,");
    CrossTrack(s, g);
    s.Text(g.steerLeft != 0 ? ",L,N" : ",R,N");
    s.Finish(text, length);
}

float cvnNMEAFormatter::GeoidSeparation(double latitude, double longitude)
{
    if (!std::isfinite(latitude) || !std::isfinite(longitude)) {
        return 0.0f;
    }
    if (m_geoidKnown && std::fabs(latitude - m_geoidLatitude) < 0.02 && std::fabs(longitude - m_geoidLongitude) < 0.02) {
        return m_geoidResult;
    }
    // Indices stay inside the grid whatever the input.
    const double t = (90.0 - std::clamp(latitude, -90.0, 90.0)) * 0.1;
    const int row = std::clamp(static_cast<int>(t), 0, 18);
    const double ft = t - row;
    double lon = std::fmod(longitude, 360.0);
    if (lon < 0.0) {
        lon += 360.0;
    }
    const double u = lon * 0.1;
    const int column = std::clamp(static_cast<int>(u), 0, 35);
    const double fu = u - column;
    const int next = column == 35 ? 0 : column + 1;
    auto at = [&](int c) {
        const double here = kGeoid[row][c];
        if (ft == 0.0 || row == 18) {
            return here;
        }
        return here - (here - kGeoid[row + 1][c]) * ft;
    };
    const double a = at(column);
    const double b = at(next);
    m_geoidResult = static_cast<float>(a - (a - b) * fu);
    m_geoidLatitude = latitude;
    m_geoidLongitude = longitude;
    m_geoidKnown = true;
    return m_geoidResult;
}
