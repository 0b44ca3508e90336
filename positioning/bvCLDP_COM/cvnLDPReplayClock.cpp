#include "cvnLDPReplayClock.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "cvnGpsTime.h"
#include "cvnHostDevice.h"
#include "cvnNMEAParser.h"

namespace {

constexpr int64_t kMsPerDay = 86400000;

struct Field {
    uint32_t begin = 0;
    uint32_t end = 0;
    uint32_t Width() const { return end - begin; }
};

// Field n (0 the sentence name) between the commas, up to the "*".
bool FindField(const char* text, uint32_t star, int n, Field& field)
{
    uint32_t at = 0;
    for (int i = 0; i < n; ++i) {
        while (at < star && text[at] != ',') {
            ++at;
        }
        if (at >= star) {
            return false;
        }
        ++at;
    }
    field.begin = at;
    while (at < star && text[at] != ',') {
        ++at;
    }
    field.end = at;
    return true;
}

bool AllDigits(const char* text, Field f)
{
    for (uint32_t i = f.begin; i < f.end; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    return f.Width() > 0;
}

// hhmmss with optional decimals: the seconds of day, false for anything else.
bool TimeOfDay(const char* text, Field f, double& seconds)
{
    if (f.Width() < 6 || !AllDigits(text, {f.begin, f.begin + 6})) {
        return false;
    }
    if (f.Width() > 6 && (text[f.begin + 6] != '.' || (f.Width() > 7 && !AllDigits(text, {f.begin + 7, f.end})))) {
        return false;
    }
    double value = 0.0;
    const auto parsed = std::from_chars(text + f.begin, text + f.end, value);
    if (parsed.ec != std::errc() || parsed.ptr != text + f.end) {
        return false;
    }
    const double hours = std::trunc(value * 0.0001);
    const double minutes = std::trunc(value * 0.01) - 100.0 * hours;
    seconds = 3600.0 * hours + 60.0 * minutes + (value - 100.0 * std::trunc(value * 0.01));
    return true;
}

// Digits written over a field of exactly their width.
void Put(char* text, Field f, int value, int width)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%0*d", width, value);
    std::memcpy(text + f.begin, digits, static_cast<size_t>(width));
}

int Hex(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

int64_t cvnLDPReplayClock::DeviceNowMs()
{
    const cvnHost::SystemTime now = cvnHost::GetSystemTime();
    return cvnDaysFromCivil(now.year, now.month, now.day) * kMsPerDay +
           ((now.hour * 60 + now.minute) * 60 + now.second) * int64_t{1000} + now.milliseconds;
}

void cvnLDPReplayClock::Restamp(char* text, uint32_t length, int64_t nowMs)
{
    if (text == nullptr || length < 10 || text[0] != '$') {
        return;
    }
    const char* star = static_cast<const char*>(std::memchr(text, '*', length));
    if (star == nullptr || star + 3 > text + length) {
        return;
    }
    const uint32_t starAt = static_cast<uint32_t>(star - text);
    const int high = Hex(star[1]);
    const int low = Hex(star[2]);
    uint8_t sum = 0;
    for (uint32_t i = 1; i < starAt; ++i) {
        sum ^= static_cast<uint8_t>(text[i]);
    }
    if (high < 0 || low < 0 || ((high << 4) | low) != sum) {
        return;
    }
    int timeField = -1;
    int dateField = -1;
    const char* kind = text + 3;
    if (std::memcmp(kind, "GGA,", 4) == 0) {
        timeField = 1;
    } else if (std::memcmp(kind, "RMC,", 4) == 0) {
        timeField = 1;
        dateField = 9;
    } else if (std::memcmp(kind, "GLL,", 4) == 0) {
        timeField = 5;
    } else if (std::memcmp(kind, "ZDA,", 4) == 0) {
        timeField = 1;
        dateField = 2;
    } else {
        return;
    }
    Field time;
    double recorded = 0.0;
    if (!FindField(text, starAt, timeField, time) || !TimeOfDay(text, time, recorded)) {
        return;
    }
    // A new recorded second takes the clock's time; the rest of its second keeps that time.
    if (!m_haveSecond || std::fabs(recorded - m_recorded) >= cvnNMEAParser::kEpochWindow) {
        int64_t stamp = nowMs;
        if (m_haveSecond && stamp < m_stampMs + kMinStepMs) {
            stamp = m_stampMs + kMinStepMs;
        }
        m_haveSecond = true;
        m_recorded = recorded;
        m_stampMs = stamp;
    }
    const int64_t day = m_stampMs >= 0 ? m_stampMs / kMsPerDay : (m_stampMs - kMsPerDay + 1) / kMsPerDay;
    const int64_t ofDay = m_stampMs - day * kMsPerDay;
    const int ms = static_cast<int>(ofDay % 1000);
    const int s = static_cast<int>(ofDay / 1000);
    Put(text, {time.begin, time.begin + 6}, (s / 3600) * 10000 + (s / 60 % 60) * 100 + s % 60, 6);
    // The decimals the recording had, from the clock's milliseconds.
    int scale = 100;
    for (uint32_t i = time.begin + 7; i < time.end; ++i, scale /= 10) {
        text[i] = static_cast<char>('0' + (scale > 0 ? ms / scale % 10 : 0));
    }
    int64_t civilYear = 0;
    int64_t civilMonth = 0;
    int64_t civilDay = 0;
    cvnCivilFromDays(day, civilYear, civilMonth, civilDay);
    const int year = static_cast<int>(civilYear);
    const int month = static_cast<int>(civilMonth);
    const int dayOfMonth = static_cast<int>(civilDay);
    Field date;
    if (dateField == 9 && FindField(text, starAt, 9, date) && date.Width() == 6 && AllDigits(text, date)) {
        Put(text, date, dayOfMonth * 10000 + month * 100 + year % 100, 6);
    } else if (dateField == 2) {
        Field m;
        Field y;
        if (FindField(text, starAt, 2, date) && FindField(text, starAt, 3, m) && FindField(text, starAt, 4, y) &&
            date.Width() == 2 && m.Width() == 2 && y.Width() == 4 && AllDigits(text, date) && AllDigits(text, m) &&
            AllDigits(text, y)) {
            Put(text, date, dayOfMonth, 2);
            Put(text, m, month, 2);
            Put(text, y, year, 4);
        }
    }
    sum = 0;
    for (uint32_t i = 1; i < starAt; ++i) {
        sum ^= static_cast<uint8_t>(text[i]);
    }
    static constexpr char kDigits[] = "0123456789ABCDEF";
    text[starAt + 1] = kDigits[sum >> 4];
    text[starAt + 2] = kDigits[sum & 0xF];
}
