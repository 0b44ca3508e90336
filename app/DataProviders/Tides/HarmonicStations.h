// Tide and current stations as a marine chart carries them: each station's harmonic constants
// (amplitude and Greenwich phase lag of its tidal constituents), from which its water heights or
// current speeds at any time, and its day's high and low waters or floods, ebbs and slacks, are
// predicted the standard way: the sum over the constituents of f H cos(V + u - g), with the
// equilibrium arguments V from the astronomical longitudes of the moment and the nodal factors
// f and u of the moon's node.
//
// The station file (little-endian):
//   header, 8 bytes: "TDS1", station count (uint16), reserved (uint16)
//   per station: kind (uint8: 5 current, 6 tide), constituent count (uint8), reserved (uint16),
//     name (48 UTF-16 units, NUL padded), latitude and longitude (int32 microdegrees),
//     mean level (int32: millimetres above chart datum for a tide station, thousandths of a
//     knot along the flood direction for a current station), flood and ebb directions (uint16
//     tenths of a degree), reserved (uint32); then per constituent: its number in
//     HarmonicConstituent (uint8), reserved (uint8), amplitude (uint16: millimetres or
//     thousandths of a knot), phase lag (uint16 hundredths of a degree, against UTC).
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace tides {

// A map's stations file inside its container.
inline constexpr const char* kStationFileName = "marine.tds";

enum class HarmonicConstituent : uint8_t { M2, S2, N2, K2, K1, O1, P1, Q1, M4, MS4, Count };

struct ConstituentConstant {
    HarmonicConstituent constituent = HarmonicConstituent::M2;
    double amplitude = 0.0;  // metres, or knots
    double phase = 0.0;      // degrees
};

struct HarmonicStation {
    static constexpr int kCurrentKind = 5;
    static constexpr int kTideKind = 6;
    static constexpr int kNameUnits = 48;

    int kind = kTideKind;
    QString name;
    double latitude = 0.0;
    double longitude = 0.0;
    double meanLevel = 0.0;  // metres above chart datum, or knots along the flood direction
    double floodDirection = 0.0;
    double ebbDirection = 0.0;
    std::vector<ConstituentConstant> constants;
};

// The stations of a file; empty for a file that is not one, is cut short, or names a
// constituent or kind it does not know.
std::vector<HarmonicStation> ReadStationFile(const QByteArray& bytes);
// Names are cut to 47 units; values are rounded to the file's steps and held within its fields.
QByteArray WriteStationFile(const std::vector<HarmonicStation>& stations);

// The height (metres) or the signed speed (knots, flood positive) at a time (seconds since 1970,
// UTC).
double PredictAt(const HarmonicStation& station, double unixSeconds);

struct StationEvent {
    double minute = 0.0;  // after 00:00 UTC of the day
    double value = 0.0;   // height, or signed speed
};

// The day's turning points (high and low waters; a current's strongest flood and ebb) and, for
// a current, its slacks (where the speed changes sign), each to the half minute, in time order.
// dayStart: 00:00 UTC of the day in seconds since 1970.
struct DayEvents {
    std::vector<StationEvent> highs;  // tide: high waters; current: floods
    std::vector<StationEvent> lows;   // tide: low waters; current: ebbs
    std::vector<StationEvent> slacks;
};
DayEvents PredictDay(const HarmonicStation& station, double dayStart);

}  // namespace tides
