// The unit formatter's vocabulary: the unit abbreviations and signs (translated in the context
// "QObject" at each call, so a language change shows on the next text), the conversion factors
// to the base units, the tables from a unit setting to its display unit, and the currencies.
#pragma once

#include <QList>
#include <QString>

namespace UnitTexts {

// Distance, large and small units.
QString Kilometres();
QString Miles();
QString NauticalMiles();
QString Metres();
QString Feet();
QString Yards();
QString Fathoms();
// Elevation: the same source texts, own accessors.
QString ElevationMetres();
QString ElevationFeet();
QString ElevationYards();
// Speed.
QString KilometresPerHour();
QString MilesPerHour();
QString Knots();
// Pressure.
QString Pascals();
QString Kilopascals();
QString Millibars();
QString InchesOfMercury();
QString MillimetresOfMercury();
// Area.
QString SquareFeet();
QString SquareMiles();
QString SquareMetres();
QString SquareKilometres();
QString Hectares();
QString Acres();
QString Mu();
// Signs and letters of coordinate texts. The degree sign is Latin-1 0xB0.
QString DegreeSign();
QString MinuteSign();
QString SecondSign();
QString NorthText();
QString EastText();
QString NotAvailableText();

// Translated in the same context at the place of use.
QString Translated(const char* source);

// Conversion factors by conversion index. Distances, pressures and areas are divided by
// theirs for display, speeds multiplied.
inline constexpr double kDistanceFactors[] = {1.0, 0.3048, 0.9144, 1000.0, 1609.344, 1852.0, 1.8288};
inline constexpr double kSpeedFactors[] = {1.0, 3.6, 2.236936292054402, 1.9438444924406046};
// mmHg and inHg as the device has always shown them (a standard conversion gives 133.32239
// and 3386.3886 Pa); changing them would change every stored reading's text.
inline constexpr double kPressureFactors[] = {1.0, 1000.0, 133.322, 3386.3788, 100.0};
inline constexpr double kAreaFactors[] = {1.0,          0.09290304, 1000000.0,   2589988.110336,
                                          10000.0,      4046.8564224, 666.66666667};
inline constexpr int kDistanceFactorCount = 7;
inline constexpr int kPressureFactorCount = 5;

// Depths only: 39.370079 / 12 feet per metre, and a sixth of it in fathoms.
inline constexpr double kDepthFeetPerMetre = 3.2808399166666664;
inline constexpr double kDepthFathomsPerMetre = 0.5468066527777777;

struct UnitTableEntry {
    int settingValue;
    int conversionIndex;
    QString (*unitText)();
};

enum class UnitTable { LargeDistance, SmallDistance, Speed, Pressure, Area, Elevation };

// The entry of the setting value; the table's first when none has it.
const UnitTableEntry& FindUnit(UnitTable table, int settingValue);

// The seven currency entries (Dollars ($) ...). Entry 5 is the bare name for the settings
// list, "Won (?)" otherwise; entry 6 is the bare name. Chinese symbols are full width.
void AppendCurrencies(QList<QString>& list, bool forSettings, bool chineseSymbols);
// The symbol of a CURRENCY_UNITS value: the text in the entry's last parentheses, the name
// before them for "?", empty for none.
QString CurrencySymbol(int currencyUnit, bool chineseSymbols);

}  // namespace UnitTexts
