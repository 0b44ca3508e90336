#include "HarmonicStations.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace tides {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadians = kPi / 180.0;

constexpr char kMagic[4] = {'T', 'D', 'S', '1'};
constexpr int kHeaderBytes = 8;
constexpr int kStationBytes = 4 + HarmonicStation::kNameUnits * 2 + 4 * 3 + 2 * 2 + 4;
constexpr int kConstantBytes = 6;

// Doodson numbers over (tau, s, h, p, N', p1) and the argument's extra quarter turns.
struct ConstituentRow {
    std::array<int, 6> doodson;
    int quarters;
};
constexpr std::array<ConstituentRow, static_cast<size_t>(HarmonicConstituent::Count)> kConstituents = {{
    {{2, 0, 0, 0, 0, 0}, 0},    // M2
    {{2, 2, -2, 0, 0, 0}, 0},   // S2
    {{2, -1, 0, 1, 0, 0}, 0},   // N2
    {{2, 2, 0, 0, 0, 0}, 0},    // K2
    {{1, 1, 0, 0, 0, 0}, 1},    // K1
    {{1, -1, 0, 0, 0, 0}, -1},  // O1
    {{1, 1, -2, 0, 0, 0}, -1},  // P1
    {{1, -2, 0, 1, 0, 0}, -1},  // Q1
    {{4, 0, 0, 0, 0, 0}, 0},    // M4
    {{4, 2, -2, 0, 0, 0}, 0},   // MS4
}};

// The astronomical longitudes (degrees) and their rates (degrees an hour).
struct Arguments {
    std::array<double, 6> value;  // tau, s, h, p, N' (= -N), p1
    double node;                  // N, the longitude of the moon's ascending node
};
constexpr std::array<double, 6> kRates = {15.0 + 0.04106864 - 0.54901653, 0.54901653, 0.04106864,
                                          0.00464183, 0.00220641, 0.00000196};

Arguments ArgumentsAt(double unixSeconds)
{
    const double days = unixSeconds / 86400.0 - 10957.5;  // from J2000.0
    const double t = days / 36525.0;
    const double s = 218.3164 + 481267.8812 * t;
    const double h = 280.4665 + 36000.7698 * t;
    const double p = 83.3535 + 4069.0137 * t;
    const double n = 125.0445 - 1934.1363 * t;
    const double p1 = 282.9384 + 1.7195 * t;
    const double hours = std::fmod(unixSeconds / 3600.0, 24.0);
    const double tau = 15.0 * hours + 180.0 + h - s;
    return {{tau, s, h, p, -n, p1}, n};
}

struct NodeFactor {
    double f = 1.0;
    double u = 0.0;  // degrees
};

NodeFactor NodeFactorOf(HarmonicConstituent c, double node)
{
    const double n = node * kRadians;
    const NodeFactor m2{1.0004 - 0.0373 * std::cos(n) + 0.0002 * std::cos(2 * n), -2.14 * std::sin(n)};
    switch (c) {
    case HarmonicConstituent::M2:
    case HarmonicConstituent::N2:
    case HarmonicConstituent::MS4:
        return m2;
    case HarmonicConstituent::M4:
        return {m2.f * m2.f, 2.0 * m2.u};
    case HarmonicConstituent::K2:
        return {1.0241 + 0.2863 * std::cos(n) + 0.0083 * std::cos(2 * n) - 0.0015 * std::cos(3 * n),
                -17.74 * std::sin(n) + 0.68 * std::sin(2 * n) - 0.04 * std::sin(3 * n)};
    case HarmonicConstituent::K1:
        return {1.0060 + 0.1150 * std::cos(n) - 0.0088 * std::cos(2 * n) + 0.0006 * std::cos(3 * n),
                -8.86 * std::sin(n) + 0.68 * std::sin(2 * n) - 0.07 * std::sin(3 * n)};
    case HarmonicConstituent::O1:
    case HarmonicConstituent::Q1:
        return {1.0089 + 0.1871 * std::cos(n) - 0.0147 * std::cos(2 * n) + 0.0014 * std::cos(3 * n),
                10.80 * std::sin(n) - 1.34 * std::sin(2 * n) + 0.19 * std::sin(3 * n)};
    default:
        return {};
    }
}

// The value and its rate (per hour) at a time; the slow nodal terms count as constant.
void Evaluate(const HarmonicStation& station, double unixSeconds, double& value, double& rate)
{
    const Arguments args = ArgumentsAt(unixSeconds);
    value = station.meanLevel;
    rate = 0.0;
    for (const ConstituentConstant& constant : station.constants) {
        const size_t index = static_cast<size_t>(constant.constituent);
        if (index >= kConstituents.size())
            continue;
        const ConstituentRow& row = kConstituents[index];
        double argument = 90.0 * row.quarters;
        double speed = 0.0;
        for (size_t k = 0; k < 6; ++k) {
            argument += row.doodson[k] * args.value[k];
            speed += row.doodson[k] * kRates[k];
        }
        const NodeFactor node = NodeFactorOf(constant.constituent, args.node);
        const double angle = (argument + node.u - constant.phase) * kRadians;
        value += node.f * constant.amplitude * std::cos(angle);
        rate -= node.f * constant.amplitude * speed * kRadians * std::sin(angle);
    }
}

double RateAt(const HarmonicStation& station, double unixSeconds)
{
    double value = 0.0;
    double rate = 0.0;
    Evaluate(station, unixSeconds, value, rate);
    return rate;
}

// The time in [a, b] where the function changes sign, to a second.
template <typename F>
double Bisect(double a, double b, F&& f)
{
    double fa = f(a);
    for (int i = 0; i < 40 && b - a > 1.0; ++i) {
        const double m = (a + b) / 2.0;
        const double fm = f(m);
        if ((fm < 0.0) == (fa < 0.0)) {
            a = m;
            fa = fm;
        } else {
            b = m;
        }
    }
    return (a + b) / 2.0;
}

double RoundToHalfMinute(double minute)
{
    return std::round(minute * 2.0) / 2.0;
}

uint16_t Clamp16(double value)
{
    return static_cast<uint16_t>(std::clamp(std::lround(value), 0L, 65535L));
}

int32_t Clamp32(double value)
{
    return static_cast<int32_t>(std::clamp(std::llround(value), -2147483647LL, 2147483647LL));
}

void Put16(QByteArray& out, uint16_t value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void Put32(QByteArray& out, uint32_t value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

uint16_t Get16(const char* p)
{
    return qFromLittleEndian<uint16_t>(p);
}

uint32_t Get32(const char* p)
{
    return qFromLittleEndian<uint32_t>(p);
}

// 360 degrees and more wrap; the field keeps 0 .. 359.99.
double Direction(double degrees)
{
    const double d = std::fmod(degrees, 360.0);
    return d < 0.0 ? d + 360.0 : d;
}

}  // namespace

std::vector<HarmonicStation> ReadStationFile(const QByteArray& bytes)
{
    std::vector<HarmonicStation> out;
    if (bytes.size() < kHeaderBytes || std::memcmp(bytes.constData(), kMagic, 4) != 0)
        return out;
    const char* data = bytes.constData();
    const qsizetype size = bytes.size();
    const int count = Get16(data + 4);
    qsizetype at = kHeaderBytes;
    for (int i = 0; i < count; ++i) {
        if (size - at < kStationBytes)
            return {};
        const char* p = data + at;
        HarmonicStation station;
        station.kind = static_cast<uint8_t>(p[0]);
        const int constants = static_cast<uint8_t>(p[1]);
        if (station.kind != HarmonicStation::kTideKind && station.kind != HarmonicStation::kCurrentKind)
            return {};
        std::array<char16_t, HarmonicStation::kNameUnits> name{};
        int length = 0;
        for (; length < HarmonicStation::kNameUnits; ++length) {
            name[static_cast<size_t>(length)] = static_cast<char16_t>(Get16(p + 4 + 2 * length));
            if (name[static_cast<size_t>(length)] == 0)
                break;
        }
        station.name = QString::fromUtf16(name.data(), length);
        const char* q = p + 4 + HarmonicStation::kNameUnits * 2;
        station.latitude = static_cast<int32_t>(Get32(q)) / 1e6;
        station.longitude = static_cast<int32_t>(Get32(q + 4)) / 1e6;
        station.meanLevel = static_cast<int32_t>(Get32(q + 8)) / 1000.0;
        station.floodDirection = Get16(q + 12) / 10.0;
        station.ebbDirection = Get16(q + 14) / 10.0;
        if (std::abs(station.latitude) > 90.0 || std::abs(station.longitude) > 180.0)
            return {};
        at += kStationBytes;
        if ((size - at) / kConstantBytes < constants)
            return {};
        for (int k = 0; k < constants; ++k, at += kConstantBytes) {
            const char* c = data + at;
            const uint8_t number = static_cast<uint8_t>(c[0]);
            if (number >= static_cast<uint8_t>(HarmonicConstituent::Count))
                return {};
            station.constants.push_back(ConstituentConstant{static_cast<HarmonicConstituent>(number),
                                                            Get16(c + 2) / 1000.0, Get16(c + 4) / 100.0});
        }
        out.push_back(std::move(station));
    }
    return out;
}

QByteArray WriteStationFile(const std::vector<HarmonicStation>& stations)
{
    QByteArray out(kMagic, 4);
    const size_t count = std::min<size_t>(stations.size(), 65535);
    Put16(out, static_cast<uint16_t>(count));
    Put16(out, 0);
    for (size_t i = 0; i < count; ++i) {
        const HarmonicStation& station = stations[i];
        const size_t constants = std::min<size_t>(station.constants.size(), 255);
        out.append(static_cast<char>(station.kind));
        out.append(static_cast<char>(constants));
        Put16(out, 0);
        const QString name = station.name.left(HarmonicStation::kNameUnits - 1);
        for (int u = 0; u < HarmonicStation::kNameUnits; ++u)
            Put16(out, u < name.size() ? name.at(u).unicode() : 0);
        Put32(out, static_cast<uint32_t>(Clamp32(station.latitude * 1e6)));
        Put32(out, static_cast<uint32_t>(Clamp32(station.longitude * 1e6)));
        Put32(out, static_cast<uint32_t>(Clamp32(station.meanLevel * 1000.0)));
        Put16(out, Clamp16(Direction(station.floodDirection) * 10.0));
        Put16(out, Clamp16(Direction(station.ebbDirection) * 10.0));
        Put32(out, 0);
        for (size_t k = 0; k < constants; ++k) {
            const ConstituentConstant& c = station.constants[k];
            out.append(static_cast<char>(c.constituent));
            out.append('\0');
            Put16(out, Clamp16(c.amplitude * 1000.0));
            Put16(out, Clamp16(Direction(c.phase) * 100.0));
        }
    }
    return out;
}

double PredictAt(const HarmonicStation& station, double unixSeconds)
{
    double value = 0.0;
    double rate = 0.0;
    Evaluate(station, unixSeconds, value, rate);
    return value;
}

DayEvents PredictDay(const HarmonicStation& station, double dayStart)
{
    DayEvents events;
    const bool current = station.kind == HarmonicStation::kCurrentKind;
    // Steps of six minutes are far shorter than any half period of the constituents.
    constexpr double kStep = 360.0;
    constexpr double kDay = 86400.0;
    double previous = dayStart - kStep;
    double previousRate = RateAt(station, previous);
    double previousValue = PredictAt(station, previous);
    for (double t = dayStart; t < dayStart + kDay + kStep; t += kStep) {
        const double rate = RateAt(station, t);
        const double value = PredictAt(station, t);
        if ((rate < 0.0) != (previousRate < 0.0)) {
            const double when = Bisect(previous, t, [&](double x) { return RateAt(station, x); });
            const double minute = RoundToHalfMinute((when - dayStart) / 60.0);
            if (minute >= 0.0 && minute < 1440.0) {
                const StationEvent event{minute, PredictAt(station, when)};
                const bool rising = previousRate > 0.0;  // a maximum
                if (rising && (!current || event.value > 0.0))
                    events.highs.push_back(event);
                else if (!rising && (!current || event.value < 0.0))
                    events.lows.push_back(event);
            }
        }
        if (current && (value < 0.0) != (previousValue < 0.0)) {
            const double when = Bisect(previous, t, [&](double x) { return PredictAt(station, x); });
            const double minute = RoundToHalfMinute((when - dayStart) / 60.0);
            if (minute >= 0.0 && minute < 1440.0)
                events.slacks.push_back({minute, 0.0});
        }
        previous = t;
        previousRate = rate;
        previousValue = value;
    }
    return events;
}

}  // namespace tides
