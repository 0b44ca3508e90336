#include "EngUnits.h"

#include "EngLocks.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

// Bases of the factor table: metres, km/h, seconds, arc seconds. factor(a -> b) = base(a) /
// base(b), held as an 8 x 8 length matrix and 3 x 3 matrices for speed, time and angle.
constexpr double kLengthBase[8] = {0.001, 0.01, 1.0, 1000.0, 0.0254, 0.3048, 1609.344, 1853.0};
constexpr double kSpeedBase[3] = {1.0, 1.609344, 1.853};
constexpr double kTimeBase[3] = {1.0, 60.0, 3600.0};
constexpr double kAngleBase[3] = {1.0, 60.0, 3600.0};

struct FactorTable {
    double length[8][8];
    double speed[3][3];
    double time[3][3];
    double angle[3][3];
};

constexpr FactorTable MakeFactors()
{
    FactorTable t{};
    for (int a = 0; a < 8; ++a) {
        for (int b = 0; b < 8; ++b) {
            t.length[a][b] = kLengthBase[a] / kLengthBase[b];
        }
    }
    for (int a = 0; a < 3; ++a) {
        for (int b = 0; b < 3; ++b) {
            t.speed[a][b] = kSpeedBase[a] / kSpeedBase[b];
            t.time[a][b] = kTimeBase[a] / kTimeBase[b];
            t.angle[a][b] = kAngleBase[a] / kAngleBase[b];
        }
    }
    return t;
}

constexpr FactorTable kFactors = MakeFactors();

const char* const kUnitTexts[] = {"mm",  "sm",  "m",   "km",  "in",  "ft",  "mi",  "nm",  "km/h", "mi/h",
                                  "knt", "tn",  "sec", "min", "hr",  "sec", "min", "deg", ""};

// The first unit of each quantity (the row of its matrix).
constexpr int32_t kFirstUnit[5] = {kUnitMm, kUnitKmh, kUnitTonne, kUnitSec, kUnitArcSec};
constexpr int32_t kUnitsOf[5] = {8, 3, 1, 3, 3};

// Auto-scale lists of lengths per system; the first entry is the fallback.
constexpr int32_t kScaleLists[4][4] = {
    {kUnitMm, kUnitCm, kUnitM, kUnitKm},
    {kUnitMm, kUnitIn, kUnitFt, kUnitMi},
    {kUnitMm, kUnitCm, kUnitM, kUnitNm},
    {kUnitMm, kUnitIn, kUnitFt, kUnitNm},
};

struct SplitPart {
    double value;
    EngUnitDescriptor unit;
};

struct UnitState {
    int32_t system = kUnitSystemMetric;
    IUnitListener* listeners[kUnitListenerSlots] = {};
    SplitPart split[kSplitParts] = {};
};

UnitState g_units;

bool IsUnitOf(const EngUnitDescriptor& d)
{
    return d.quantity >= 0 && d.quantity <= 4 && d.unit >= kFirstUnit[d.quantity] &&
           d.unit < kFirstUnit[d.quantity] + kUnitsOf[d.quantity];
}

// factor(from -> to) within one quantity; 1 for units that do not share one.
double Factor(int32_t quantity, int32_t from, int32_t to)
{
    const EngUnitDescriptor a{quantity, from};
    const EngUnitDescriptor b{quantity, to};
    if (!IsUnitOf(a) || !IsUnitOf(b)) {
        return 1.0;
    }
    const int32_t i = from - kFirstUnit[quantity];
    const int32_t j = to - kFirstUnit[quantity];
    switch (quantity) {
    case kUnitKindLength:
        return kFactors.length[i][j];
    case kUnitKindSpeed:
        return kFactors.speed[i][j];
    case kUnitKindTime:
        return kFactors.time[i][j];
    case kUnitKindAngle:
        return kFactors.angle[i][j];
    default:
        return 1.0;
    }
}

// The unit of the current system for a length or speed unit.
int32_t SystemUnit(int32_t unit, int32_t s)
{
    const bool imperialSmall = s == kUnitSystemStatute || s == kUnitSystemNauticalImperial;
    const bool metricSmall = s == kUnitSystemMetric || s == kUnitSystemNauticalMetric;
    const bool nautical = s == kUnitSystemNauticalMetric || s == kUnitSystemNauticalImperial;
    switch (unit) {
    case kUnitCm:
        return imperialSmall ? kUnitIn : unit;
    case kUnitM:
        return imperialSmall ? kUnitFt : unit;
    case kUnitKm:
        return s == kUnitSystemStatute ? kUnitMi : nautical ? kUnitNm : unit;
    case kUnitIn:
        return metricSmall ? kUnitCm : unit;
    case kUnitFt:
        return metricSmall ? kUnitM : unit;
    case kUnitMi:
        return s == kUnitSystemMetric ? kUnitKm : nautical ? kUnitNm : unit;
    case kUnitNm:
        return s == kUnitSystemMetric ? kUnitKm : s == kUnitSystemStatute ? kUnitMi : unit;
    case kUnitKmh:
        return s == kUnitSystemStatute ? kUnitMph : nautical ? kUnitKnot : unit;
    case kUnitMph:
        return s == kUnitSystemMetric ? kUnitKmh : nautical ? kUnitKnot : unit;
    case kUnitKnot:
        return s == kUnitSystemMetric ? kUnitKmh : s == kUnitSystemStatute ? kUnitMph : unit;
    default:
        return unit;
    }
}

void Convert(EngUnitDescriptor* outUnit, double value, const EngUnitDescriptor& unit, double* outValue)
{
    EngUnitDescriptor result = unit;
    double converted = value;
    if (unit.quantity == kUnitKindLength || unit.quantity == kUnitKindSpeed) {
        if (!IsUnitOf(unit)) {
            result = EngUnitDescriptor{kUnitKindNone, kUnitNone};
        } else {
            result.unit = SystemUnit(unit.unit, g_units.system);
            converted = value * Factor(unit.quantity, unit.unit, result.unit);
        }
    } else if (unit.quantity < 0 || unit.quantity > 4) {
        result = EngUnitDescriptor{kUnitKindNone, kUnitNone};
    }
    *outUnit = result;
    *outValue = converted;
}

void AutoScale(EngUnitDescriptor* outUnit, double value, const EngUnitDescriptor& unit, double* outValue)
{
    *outUnit = unit;
    *outValue = value;
    if (std::fabs(value) < 1e-8) {
        *outValue = 0.0;
        return;
    }
    const int32_t* list = nullptr;
    if (unit.quantity == kUnitKindLength) {
        if (g_units.system < 0 || g_units.system > 3 || !IsUnitOf(unit)) {
            return;
        }
        list = kScaleLists[g_units.system];
    } else if (unit.quantity == kUnitKindTime || unit.quantity == kUnitKindAngle) {
        if (!IsUnitOf(unit)) {
            return;
        }
        static constexpr int32_t kTime[4] = {kUnitSec, kUnitSec, kUnitMin, kUnitHour};
        static constexpr int32_t kAngle[4] = {kUnitArcSec, kUnitArcSec, kUnitArcMin, kUnitDeg};
        list = unit.quantity == kUnitKindTime ? kTime : kAngle;
    } else {
        return;
    }
    int32_t chosen = list[0];
    for (int k = 3; k >= 1; --k) {
        if (std::fabs(value * Factor(unit.quantity, unit.unit, list[k])) >= 1.0) {
            chosen = list[k];
            break;
        }
    }
    double scaled = value * Factor(unit.quantity, unit.unit, chosen);
    if (unit.quantity == kUnitKindAngle && chosen == kUnitDeg && std::fabs(scaled) >= 360.0) {
        const double turnless = std::fabs(scaled) - 360.0 * std::floor(std::fabs(scaled) / 360.0);
        scaled = scaled < 0 ? 360.0 - turnless : turnless;
    }
    outUnit->unit = chosen;
    *outValue = scaled;
}

// Characters of a number in a field of width, right-aligned; the decimal point is always a
// point, whatever the locale.
size_t WriteNumber(char* out, size_t room, double value, int decimals, int width)
{
    char digits[400];
    std::to_chars_result r = std::isfinite(value)
                                 ? std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals)
                                 : std::to_chars(digits, digits + sizeof digits, value);
    if (r.ec != std::errc()) {
        return 0;
    }
    const size_t length = static_cast<size_t>(r.ptr - digits);
    const size_t pad = static_cast<size_t>(width) > length ? static_cast<size_t>(width) - length : 0;
    size_t n = 0;
    for (size_t i = 0; i < pad && n < room; ++i) {
        out[n++] = ' ';
    }
    for (size_t i = 0; i < length && n < room; ++i) {
        out[n++] = digits[i];
    }
    return n;
}

void Split(double value, const EngUnitDescriptor& unit)
{
    for (SplitPart& part : g_units.split) {
        part = SplitPart{0.0, EngUnitDescriptor{kUnitKindNone, kUnitNone}};
    }
    EngUnitDescriptor u = unit;
    double v = value;
    for (uint32_t i = 0; i < kSplitParts; ++i) {
        EngUnitDescriptor w;
        double scaled = 0;
        AutoScale(&w, v, u, &scaled);
        const double whole = std::trunc(scaled);
        g_units.split[i] = SplitPart{whole, w};
        const double fraction = scaled - whole;
        // A fraction that keeps its unit has no smaller unit to go to (or is 0).
        EngUnitDescriptor next;
        double ignored = 0;
        AutoScale(&next, fraction, w, &ignored);
        if (next.unit == w.unit || !std::isfinite(fraction)) {
            break;
        }
        u = w;
        v = fraction;
    }
}

}  // namespace

uint16_t EngRegisterUnitListener(IUnitListener* listener)
{
    CEngLockGuard lock(kEngLockUnitFormat);
    for (uint32_t i = 0; i < kUnitListenerSlots; ++i) {
        if (g_units.listeners[i] == nullptr) {
            g_units.listeners[i] = listener;
            return static_cast<uint16_t>(i);
        }
    }
    return kNoUnitListenerSlot;
}

void EngUnregisterUnitListener(uint32_t slot)
{
    CEngLockGuard lock(kEngLockUnitFormat);
    if (slot < kUnitListenerSlots) {
        g_units.listeners[slot] = nullptr;
    }
}

void EngSetUnitSystem(int32_t system)
{
    CEngLockGuard lock(kEngLockUnitFormat);
    g_units.system = system;
    for (IUnitListener* listener : g_units.listeners) {
        if (listener != nullptr) {
            listener->OnUnitSystemChanged();
        }
    }
}

void EngConvertToSystem(EngUnitDescriptor* outUnit, double value, const EngUnitDescriptor& unit, double* outValue)
{
    CEngLockGuard lock(kEngLockUnitFormat);
    Convert(outUnit, value, unit, outValue);
}

void EngAutoScale(EngUnitDescriptor* outUnit, double value, const EngUnitDescriptor& unit, double* outValue)
{
    CEngLockGuard lock(kEngLockUnitFormat);
    AutoScale(outUnit, value, unit, outValue);
}

void EngFormatValue(double value, const EngUnitDescriptor& unit, char* text, uint32_t size, int decimals)
{
    if (text == nullptr || size == 0) {
        return;
    }
    CEngLockGuard lock(kEngLockUnitFormat);
    std::memset(text, 0, size);
    EngUnitDescriptor converted;
    double inSystem = 0;
    Convert(&converted, value, unit, &inSystem);
    EngUnitDescriptor scaledUnit;
    double scaled = 0;
    AutoScale(&scaledUnit, inSystem, converted, &scaled);

    char work[100] = {};
    const size_t room = sizeof work - 1;
    size_t n = 0;
    if (scaled == std::trunc(scaled) && scaled >= INT32_MIN && scaled <= INT32_MAX) {
        n = WriteNumber(work, room, static_cast<double>(static_cast<int32_t>(scaled)), 0, 0);
    } else {
        // Integer digits, bounded: an infinite value would never leave the count.
        int digits = 1;
        for (double x = std::fabs(scaled) * 0.1; x >= 1.0 && digits < 17; x *= 0.1) {
            ++digits;
        }
        const int places = std::clamp(decimals, 0, 17);
        n = WriteNumber(work, room, scaled, places, std::isfinite(scaled) ? std::min(digits + places, 17) : 0);
    }
    const char* unitText = EngUnitText(scaledUnit.unit);
    if (n < room) {
        work[n++] = ' ';
    }
    for (const char* p = unitText; *p != '\0' && n < room; ++p) {
        work[n++] = *p;
    }
    const size_t copied = std::min(n, static_cast<size_t>(size) - 1);
    std::memcpy(text, work, copied);
    text[copied] = '\0';
}

double EngFormatUnitValue(double value, const EngUnitDescriptor& unit, char* text, uint32_t size)
{
    CEngLockGuard lock(kEngLockUnitFormat);
    EngUnitDescriptor converted;
    double inSystem = 0;
    Convert(&converted, value, unit, &inSystem);
    if (text != nullptr && size > 0) {
        const char* unitText = EngUnitText(converted.unit);
        const size_t copied = std::min(std::strlen(unitText), static_cast<size_t>(size) - 1);
        std::memcpy(text, unitText, copied);
        text[copied] = '\0';
    }
    return inSystem;
}

const char* EngUnitText(int32_t unit)
{
    return unit >= 0 && unit <= kUnitNone ? kUnitTexts[unit] : "";
}

void EngSplitValue(double value, const EngUnitDescriptor& unit)
{
    CEngLockGuard lock(kEngLockUnitFormat);
    Split(value, unit);
}

void EngClearSplit()
{
    CEngLockGuard lock(kEngLockUnitFormat);
    for (SplitPart& part : g_units.split) {
        part.value = 0.0;
    }
}

double EngGetSplitPart(uint32_t index, EngUnitDescriptor* outUnit)
{
    if (index >= kSplitParts) {
        return 0.0;
    }
    CEngLockGuard lock(kEngLockUnitFormat);
    if (outUnit != nullptr) {
        *outUnit = g_units.split[index].unit;
    }
    return g_units.split[index].value;
}

double EngJoinSplit(const EngUnitDescriptor& unit)
{
    CEngLockGuard lock(kEngLockUnitFormat);
    const int32_t q = unit.quantity;
    if (q != g_units.split[0].unit.quantity || (q != kUnitKindLength && q != kUnitKindTime && q != kUnitKindAngle)) {
        return 0.0;
    }
    double sum = 0.0;
    for (const SplitPart& part : g_units.split) {
        if (part.value != 0.0) {
            sum += part.value / Factor(q, unit.unit, part.unit.unit);
        }
    }
    return sum;
}

void EngDegreesToDms(double degrees, double* outDegrees, double* outMinutes, double* outSeconds)
{
    double d = 0;
    double m = 0;
    double s = 0;
    {
        CEngLockGuard lock(kEngLockUnitFormat);
        Split(degrees, EngUnitDescriptor{kUnitKindAngle, kUnitDeg});
        const SplitPart* p = g_units.split;
        if (p[0].value != 0.0) {
            switch (p[0].unit.unit) {
            case kUnitArcSec:
                s = p[0].value;
                break;
            case kUnitArcMin:
                m = p[0].value;
                s = p[1].value;
                break;
            case kUnitDeg:
                d = p[0].value;
                if (p[1].unit.unit == kUnitArcSec) {
                    s = p[1].value;
                } else {
                    m = p[1].value;
                    s = p[2].value;
                }
                break;
            default:
                break;
            }
        }
    }
    if (outDegrees != nullptr) {
        *outDegrees = d;
    }
    if (outMinutes != nullptr) {
        *outMinutes = std::fabs(m);
    }
    if (outSeconds != nullptr) {
        *outSeconds = std::fabs(s);
    }
}

double EngDmsToDegrees(double degrees, double minutes, double seconds)
{
    const double value = std::fabs(degrees) + minutes / 60.0 + seconds / 3600.0;
    return degrees < 0 ? -value : value;
}

namespace {

class CUnitFormatter final : public IMeasureFormatter {
public:
    void FormatMeasure(double value, const EngUnitDescriptor& unit, char* out, uint32_t capacity,
                       int extraDigits) override
    {
        EngFormatValue(value, unit, out, capacity, extraDigits);
    }
};

CUnitFormatter g_formatter;

}  // namespace

void EngInstallUnitFormatter()
{
    EngSetMeasureFormatter(&g_formatter);
}
