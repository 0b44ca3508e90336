// The engine's unit system: one process-wide choice of units (metric, statute, or nautical with
// metric or imperial small units) into which measures of map attributes are converted, scaled
// to a sensible magnitude, formatted with their unit's text or split into whole parts of
// descending units (degrees, minutes, seconds). Listeners hear of a change of system.
//
// Every operation on the shared state (system, listeners, split table) holds engine lock 10
// for its whole run; listeners are called with it held. The nautical mile is 1853 m and the
// knot 1.853 km/h, as the maps were made with, not the international 1852 m.
#pragma once

#include "EngMeasureFormat.h"

#include <cstdint>

// Quantities of a unit descriptor and their units.
constexpr int32_t kUnitKindLength = 0;   // units 0-7: mm, cm, m, km, in, ft, mi, nm
constexpr int32_t kUnitKindSpeed = 1;    // units 8-10: km/h, mi/h, knots
constexpr int32_t kUnitKindWeight = 2;   // unit 11: tonnes, passed through
constexpr int32_t kUnitKindTime = 3;     // units 12-14: seconds, minutes, hours
constexpr int32_t kUnitKindAngle = 4;    // units 15-17: arc seconds, arc minutes, degrees
constexpr int32_t kUnitKindNone = 5;     // unit 18: a plain number

enum EngUnit : int32_t {
    kUnitMm = 0, kUnitCm, kUnitM, kUnitKm, kUnitIn, kUnitFt, kUnitMi, kUnitNm,
    kUnitKmh, kUnitMph, kUnitKnot,
    kUnitTonne,
    kUnitSec, kUnitMin, kUnitHour,
    kUnitArcSec, kUnitArcMin, kUnitDeg,
    kUnitNone,
};

// Unit systems.
constexpr int32_t kUnitSystemMetric = 0;
constexpr int32_t kUnitSystemStatute = 1;
constexpr int32_t kUnitSystemNauticalMetric = 2;
constexpr int32_t kUnitSystemNauticalImperial = 3;

constexpr uint32_t kUnitListenerSlots = 10;
constexpr uint16_t kNoUnitListenerSlot = 0xFFFF;
constexpr uint32_t kSplitParts = 4;

class IUnitListener {
public:
    virtual ~IUnitListener() = default;
    virtual void OnUnitSystemChanged() = 0;
};

// A free slot 0-9 for the listener (not owned), kNoUnitListenerSlot when all are taken.
uint16_t EngRegisterUnitListener(IUnitListener* listener);
// Slots of 10 and above are ignored.
void EngUnregisterUnitListener(uint32_t slot);
// Stores the system and calls every listener in slot order.
void EngSetUnitSystem(int32_t system);

// The value in the current system's unit for its quantity. An unknown length or speed unit
// and an unknown quantity give the value unchanged with the descriptor (5, 18).
void EngConvertToSystem(EngUnitDescriptor* outUnit, double value, const EngUnitDescriptor& unit, double* outValue);
// The value in the largest unit of its quantity (lengths: of the system's list) in which it is
// at least 1; else the smallest. Angles in degrees are brought into 0-360 (a negative angle
// counted back from 360) once they reach a full turn. Other quantities pass unchanged.
void EngAutoScale(EngUnitDescriptor* outUnit, double value, const EngUnitDescriptor& unit, double* outValue);
// Converts, scales and writes the number with its unit's text behind a blank, cut to size - 1
// characters. An integral value is written as an integer; any other with `decimals` decimals
// (0-17) in a field of the integer digits plus the decimals (at most 17).
void EngFormatValue(double value, const EngUnitDescriptor& unit, char* text, uint32_t size, int decimals);
// Converts (no scaling), writes the converted unit's text when text is given, and returns the
// converted value.
double EngFormatUnitValue(double value, const EngUnitDescriptor& unit, char* text, uint32_t size);
// The text of a unit, "" for an unknown one.
const char* EngUnitText(int32_t unit);

// Splits a value into up to four whole parts of descending units (1.375 hr: 1 hr 22 min 30 sec).
void EngSplitValue(double value, const EngUnitDescriptor& unit);
void EngClearSplit();
// The part's value with its descriptor; 0 (and nothing written) for an index above 3.
double EngGetSplitPart(uint32_t index, EngUnitDescriptor* outUnit);
// The sum of the parts in the given unit; 0 unless it is a length, time or angle of the first
// part's quantity.
double EngJoinSplit(const EngUnitDescriptor& unit);

// Degrees, minutes and seconds of an angle; minutes and seconds are not negative, the degrees
// keep the sign.
void EngDegreesToDms(double degrees, double* outDegrees, double* outMinutes, double* outSeconds);
double EngDmsToDegrees(double degrees, double minutes, double seconds);

// Makes the map database's measure formatting (EngFormatMeasure) go through EngFormatValue.
void EngInstallUnitFormatter();
