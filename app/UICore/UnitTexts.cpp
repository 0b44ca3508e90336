#include "UnitTexts.h"

#include <QCoreApplication>

namespace UnitTexts {

namespace {

constexpr const char* kContext = "QObject";

const UnitTableEntry kLargeDistance[] = {
    {0, 3, &Kilometres},    {1, 4, &Miles},         {2, 4, &Miles},
    {3, 5, &NauticalMiles}, {4, 5, &NauticalMiles}, {5, 5, &NauticalMiles},
};
const UnitTableEntry kSmallDistance[] = {
    {0, 0, &Metres}, {1, 1, &Feet}, {2, 2, &Yards}, {3, 0, &Metres}, {4, 1, &Feet}, {5, 6, &Fathoms},
};
const UnitTableEntry kSpeed[] = {{0, 1, &KilometresPerHour}, {1, 2, &MilesPerHour}, {2, 3, &Knots}};
const UnitTableEntry kPressure[] = {
    {0, 0, &Pascals}, {1, 1, &Kilopascals}, {2, 2, &MillimetresOfMercury}, {3, 3, &InchesOfMercury}, {4, 4, &Millibars},
};
const UnitTableEntry kArea[] = {
    {0, 1, &SquareFeet}, {1, 3, &SquareMiles}, {2, 0, &SquareMetres}, {3, 2, &SquareKilometres},
    {4, 4, &Hectares},   {5, 5, &Acres},       {6, 6, &Mu},
};
const UnitTableEntry kElevation[] = {{0, 0, &ElevationMetres}, {1, 1, &ElevationFeet}, {2, 2, &ElevationYards}};

template <size_t N>
const UnitTableEntry& Find(const UnitTableEntry (&table)[N], int value)
{
    for (const UnitTableEntry& entry : table) {
        if (entry.settingValue == value)
            return entry;
    }
    return table[0];
}

struct Currency {
    const char* name;
    char16_t symbol;         // 0: none, or a text symbol below
    const char16_t* text;    // a symbol of more than one character
    char16_t chineseSymbol;  // 0: the same in Chinese
};

const Currency kCurrencies[] = {
    {QT_TRANSLATE_NOOP("QObject", "Dollars"), 0, u"$", 0},
    {QT_TRANSLATE_NOOP("QObject", "Euros"), 0x20AC, nullptr, 0},
    {QT_TRANSLATE_NOOP("QObject", "Pounds"), 0x00A3, nullptr, 0xFFE1},
    {QT_TRANSLATE_NOOP("QObject", "Yuan"), 0x00A5, nullptr, 0xFFE5},
    {QT_TRANSLATE_NOOP("QObject", "Reals"), 0, u"R$", 0},
    {QT_TRANSLATE_NOOP("QObject", "Won"), 0, u"?", 0},
    {QT_TRANSLATE_NOOP("QObject", "Other"), 0, nullptr, 0},
};
constexpr int kCurrencyCount = 7;
constexpr int kWon = 5;

QString Entry(int index, bool forSettings, bool chineseSymbols)
{
    const Currency& c = kCurrencies[index];
    const QString name = Translated(c.name);
    if (index == kWon && forSettings)
        return name;
    QString symbol;
    if (c.text != nullptr)
        symbol = QString::fromUtf16(c.text);
    else if (c.symbol != 0)
        symbol = QChar(chineseSymbols && c.chineseSymbol != 0 ? c.chineseSymbol : c.symbol);
    if (symbol.isEmpty())
        return name;
    return QStringLiteral("%1 (%2)").arg(name, symbol);
}

}  // namespace

QString Translated(const char* source)
{
    return QCoreApplication::translate(kContext, source);
}

QString Kilometres() { return Translated("km"); }
QString Miles() { return Translated("mi"); }
QString NauticalMiles() { return Translated("nm"); }
QString Metres() { return Translated("m"); }
QString Feet() { return Translated("ft"); }
QString Yards() { return Translated("yd"); }
QString Fathoms() { return Translated("ftm"); }
QString ElevationMetres() { return Translated("m"); }
QString ElevationFeet() { return Translated("ft"); }
QString ElevationYards() { return Translated("yd"); }
QString KilometresPerHour() { return Translated("Kph"); }
QString MilesPerHour() { return Translated("Mph"); }
QString Knots() { return Translated("Kts"); }
QString Pascals() { return Translated("Pa"); }
QString Kilopascals() { return Translated("kPa"); }
QString Millibars() { return Translated("mBar"); }
QString InchesOfMercury() { return Translated("inHg"); }
QString MillimetresOfMercury() { return Translated("mmHg"); }
QString SquareFeet() { return Translated("sqFt"); }
QString SquareMiles() { return Translated("sqMi"); }
QString SquareMetres() { return Translated("sqM"); }
QString SquareKilometres() { return Translated("sqKm"); }
QString Hectares() { return Translated("Hectares"); }
QString Acres() { return Translated("Acre"); }
QString Mu() { return Translated("Mu"); }
// Qt reads source texts as UTF-8: the Latin-1 degree sign is two bytes here.
QString DegreeSign() { return Translated("\xC2\xB0"); }
QString MinuteSign() { return Translated("'"); }
QString SecondSign() { return Translated("\""); }
QString NorthText() { return Translated("N"); }
QString EastText() { return Translated("E"); }
QString NotAvailableText() { return Translated("N/A"); }

const UnitTableEntry& FindUnit(UnitTable table, int settingValue)
{
    switch (table) {
    case UnitTable::LargeDistance: return Find(kLargeDistance, settingValue);
    case UnitTable::SmallDistance: return Find(kSmallDistance, settingValue);
    case UnitTable::Speed: return Find(kSpeed, settingValue);
    case UnitTable::Pressure: return Find(kPressure, settingValue);
    case UnitTable::Area: return Find(kArea, settingValue);
    case UnitTable::Elevation: break;
    }
    return Find(kElevation, settingValue);
}

void AppendCurrencies(QList<QString>& list, bool forSettings, bool chineseSymbols)
{
    for (int i = 0; i < kCurrencyCount; ++i)
        list.append(Entry(i, forSettings, chineseSymbols));
}

QString CurrencySymbol(int currencyUnit, bool chineseSymbols)
{
    if (currencyUnit < 0 || currencyUnit >= kCurrencyCount)
        return {};
    const QString entry = Entry(currencyUnit, false, chineseSymbols);
    const qsizetype open = entry.lastIndexOf(QLatin1Char('('));
    if (open <= 0)
        return {};
    if (open + 1 < entry.size() && entry.at(open + 1) == QLatin1Char('?')) {
        const qsizetype before = entry.lastIndexOf(QStringLiteral(" ("));
        return entry.left(before);
    }
    const qsizetype close = entry.indexOf(QLatin1Char(')'), open + 1);
    return entry.mid(open + 1, close < 0 ? -1 : close - open - 1);
}

}  // namespace UnitTexts
