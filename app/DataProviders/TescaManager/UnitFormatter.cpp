#include "UnitFormatter.h"

#include "UIResourceManager.h"
#include "cvnCDataItem.h"
#include "cvnCSettingValue.h"
#include "cvnSavedSettingsComponent.h"

#include <cmath>
#include <vector>

namespace {

using UnitTexts::FindUnit;
using UnitTexts::UnitTable;

// Qt 4's number of Chinese, as the translation files give it.
constexpr int kChineseLanguage = 25;

// The subscription order: units, date and time, coordinate systems, user grids and datums,
// currency.
std::vector<uint32_t> SubscribedSettings()
{
    std::vector<uint32_t> ids = {
        UnitFormatter::kDepthUnits,         UnitFormatter::kDistanceUnits,       UnitFormatter::kSpeedUnits,
        UnitFormatter::kBarometerUnits,     UnitFormatter::kAreaUnits,           UnitFormatter::kElevationUnits,
        UnitFormatter::kDateFormat,         UnitFormatter::kTimeFormat,          UnitFormatter::kTimeZoneMode,
        UnitFormatter::kTimeZoneShiftAuto,  UnitFormatter::kTimeZoneShiftManual, UnitFormatter::kDaylightSavingManual,
        UnitFormatter::kDaylightSavingAuto, UnitFormatter::kPrimarySystem,       UnitFormatter::kSecondarySystem,
        UnitFormatter::kPrimaryAccuracy,    UnitFormatter::kSecondaryAccuracy,   UnitFormatter::kPrimaryZone,
        UnitFormatter::kSecondaryZone,      UnitFormatter::kPrimaryDatum,        UnitFormatter::kSecondaryDatum,
    };
    for (uint32_t base : {UnitFormatter::kPrimaryUserGrid, UnitFormatter::kSecondaryUserGrid})
        for (int key = 0; key < UnitFormatter::kUserGridKeys; ++key)
            ids.push_back(base + static_cast<uint32_t>(key));
    for (uint32_t base : {UnitFormatter::kPrimaryUserDatum, UnitFormatter::kSecondaryUserDatum})
        for (int key = 0; key < UnitFormatter::kUserDatumKeys; ++key)
            ids.push_back(base + static_cast<uint32_t>(key));
    ids.push_back(UnitFormatter::kCurrencyUnits);
    ids.push_back(UnitFormatter::kCurrencyValue);
    return ids;
}

int InRangeOr(int value, int lowest, int highest, int fallback)
{
    return value < lowest || value > highest ? fallback : value;
}

// Fixed notation without a sign on a number that shows as zero.
QString Fixed(double value, int decimals)
{
    QString text = QString::number(value, 'f', decimals);
    if (text.startsWith(QLatin1Char('-'))) {
        bool zero = true;
        for (qsizetype i = 1; i < text.size() && zero; ++i)
            zero = text.at(i) == QLatin1Char('0') || text.at(i) == QLatin1Char('.');
        if (zero)
            text.remove(0, 1);
    }
    return text;
}

void ApplyUserGridKey(UserGridRecord& grid, int key, double value)
{
    switch (key) {
    case 0: grid.kind = static_cast<int16_t>(value); break;
    case 1: grid.variant = static_cast<int16_t>(value); break;
    case 2: grid.lat0 = value; break;
    case 3: grid.lon0 = value; break;
    case 4: grid.parallel1 = value; break;
    case 5: grid.lon1 = value; break;
    case 6: grid.parallel2 = value; break;
    case 7: grid.lon2 = value; break;
    case 8: grid.k0 = value; break;
    case 9: grid.unitToMetre = value; break;
    case 10: grid.falseEasting = value; break;
    case 11: grid.falseNorthing = value; break;
    case 12: grid.azimuth = value; break;
    default: break;
    }
}

// The settings give the user datum as differences: the ellipsoid from WGS 84's, the
// transformation with the opposite sign of the table's.
void ApplyUserDatumKey(DatumRecord& datum, int key, double value)
{
    const DatumRecord& wgs84 = *DatumGetRecord(kDatumWgs84);
    switch (key) {
    case 0: datum.a = wgs84.a - value; break;
    case 1: datum.f = wgs84.f - value * 0.0001; break;
    case 2: datum.dx = -value; break;
    case 3: datum.dy = -value; break;
    case 4: datum.dz = -value; break;
    case 5: datum.rx = -value; break;
    case 6: datum.ry = -value; break;
    case 7: datum.rz = -value; break;
    case 8: datum.scale = -value; break;
    default: break;
    }
}

bool ChineseInterface()
{
    const UIResourceManager* resources = UIResourceManager::Instance();
    return resources != nullptr && resources->CurrentLanguage().qtLanguage == kChineseLanguage;
}

}  // namespace

namespace {

// The user datum starts as WGS 84 under its own number: the transform skips a record numbered
// as WGS 84, so a copy of row 0 would never apply the user's parameters.
DatumRecord InitialUserDatum()
{
    return *DatumGetRecord(kDatumUser);
}

}  // namespace

UnitFormatter::UnitFormatter()
{
    m_primaryUserDatum = InitialUserDatum();
    m_secondaryUserDatum = InitialUserDatum();
}

UnitFormatter::~UnitFormatter()
{
    // Only what this node holds: a store that is gone has already let go of it.
    UnsubscribeAll();
}

bool UnitFormatter::Initialize()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_primaryUserDatum = InitialUserDatum();
        m_secondaryUserDatum = InitialUserDatum();
        m_primaryUserGrid.name = nullptr;
        m_secondaryUserGrid.name = nullptr;
    }
    cvnSavedSettingsComponent* store = cvnSavedSettingsComponent::Instance();
    if (store == nullptr)
        return false;
    for (uint32_t id : SubscribedSettings())
        Subscribe(store, id, CVN_DEFAULT_PRIORITY);
    return true;
}

cvnDataCallback UnitFormatter::GetCallback(uint32_t)
{
    return &UnitFormatter::OnSettingChanged;
}

int UnitFormatter::OnSettingChanged(cvnBCComponent* consumer, cvnBCComponent*, uint32_t dataId, cvnData* item)
{
    auto* self = dynamic_cast<UnitFormatter*>(consumer);
    auto* valueItem = dynamic_cast<cvnCDataItem<cvnCSettingValue>*>(item);
    if (self == nullptr || valueItem == nullptr || valueItem->Lock() != 0)
        return 0;
    cvnCSettingValue value;
    valueItem->GetRecord(value);
    if (valueItem->Unlock() == -1)
        return 0;
    self->ApplySetting(dataId, value);
    return 0;
}

void UnitFormatter::ApplySetting(uint32_t id, const cvnCSettingValue& value)
{
    const int32_t kind = value.GetKind();
    const int number = kind == cvnCSettingValue::kInt ? value.GetInt() : 0;
    const double real = kind == cvnCSettingValue::kDouble ? value.GetDouble() : 0.0;
    const QString text = kind == cvnCSettingValue::kString && value.GetText() != nullptr
                             ? QString::fromUtf16(value.GetText())
                             : QString();

    if (id >= kPrimaryUserGrid && id < kPrimaryUserGrid + kUserGridKeys) {
        std::lock_guard<std::mutex> guard(m_lock);
        ApplyUserGridKey(m_primaryUserGrid, static_cast<int>(id - kPrimaryUserGrid), id - kPrimaryUserGrid < 2 ? number : real);
        return;
    }
    if (id >= kSecondaryUserGrid && id < kSecondaryUserGrid + kUserGridKeys) {
        std::lock_guard<std::mutex> guard(m_lock);
        ApplyUserGridKey(m_secondaryUserGrid, static_cast<int>(id - kSecondaryUserGrid),
                         id - kSecondaryUserGrid < 2 ? number : real);
        return;
    }
    if (id >= kPrimaryUserDatum && id < kPrimaryUserDatum + kUserDatumKeys) {
        std::lock_guard<std::mutex> guard(m_lock);
        ApplyUserDatumKey(m_primaryUserDatum, static_cast<int>(id - kPrimaryUserDatum), real);
        return;
    }
    if (id >= kSecondaryUserDatum && id < kSecondaryUserDatum + kUserDatumKeys) {
        std::lock_guard<std::mutex> guard(m_lock);
        ApplyUserDatumKey(m_secondaryUserDatum, static_cast<int>(id - kSecondaryUserDatum), real);
        return;
    }

    switch (id) {
    case kDistanceUnits: m_distanceUnit.store(InRangeOr(number, 0, 5, 0)); break;
    case kSpeedUnits: m_speedUnit.store(InRangeOr(number, 0, 2, 0)); break;
    case kElevationUnits: m_elevationUnit.store(InRangeOr(number, 0, 2, 0)); break;
    case kBarometerUnits: m_barometerUnit.store(InRangeOr(number, 0, 4, 2)); break;
    case kAreaUnits: m_areaUnit.store(InRangeOr(number, 0, 6, 3)); break;
    case kDepthUnits: m_depthUnit.store(InRangeOr(number, 0, 3, 1)); break;
    case kCurrencyUnits: {
        const QString symbol = UnitTexts::CurrencySymbol(number, ChineseInterface());
        std::lock_guard<std::mutex> guard(m_lock);
        m_currencySymbol = symbol;
        break;
    }
    case kCurrencyValue: {
        std::lock_guard<std::mutex> guard(m_lock);
        m_currencyValue = text;
        break;
    }
    case kDateFormat: m_dateFormat.store(number); break;
    case kTimeFormat: m_timeFormat.store(number); break;
    case kTimeZoneMode: m_timeZoneMode.store(number); break;
    case kTimeZoneShiftAuto: m_timeZoneShiftAuto.store(number); break;
    case kTimeZoneShiftManual: m_timeZoneShiftManual.store(number); break;
    case kDaylightSavingManual: daylightSavingManual = number; break;
    case kDaylightSavingAuto: daylightSavingAuto = number; break;
    case kPrimarySystem: m_primarySystem.store(number); break;
    case kSecondarySystem: m_secondarySystem.store(number); break;
    case kPrimaryAccuracy: m_primaryAccuracy.store(number); break;
    case kSecondaryAccuracy: m_secondaryAccuracy.store(number); break;
    case kPrimaryDatum: m_primaryDatum.store(number); break;
    case kSecondaryDatum: m_secondaryDatum.store(number); break;
    case kPrimaryZone: {
        std::lock_guard<std::mutex> guard(m_lock);
        m_primaryZone = text;
        break;
    }
    case kSecondaryZone: {
        std::lock_guard<std::mutex> guard(m_lock);
        m_secondaryZone = text;
        break;
    }
    default: break;
    }
}

QString UnitFormatter::FormatDistanceText(double metres, bool compact)
{
    QString value;
    QString unit;
    FormatDistanceParts(metres, value, unit, compact);
    return QStringLiteral("%1 %2").arg(value, unit);
}

bool UnitFormatter::FormatDistanceParts(double metres, QString& value, QString& unit, bool compact)
{
    if (!IsValid(metres)) {
        value = MissingText();
        unit.clear();
        return false;
    }
    const int setting = m_distanceUnit.load();
    const UnitTexts::UnitTableEntry& large = FindUnit(UnitTable::LargeDistance, setting);
    const UnitTexts::UnitTableEntry& small = FindUnit(UnitTable::SmallDistance, setting);
    const double inLarge = metres / UnitTexts::kDistanceFactors[large.conversionIndex];
    double shown = inLarge;
    int decimals = 0;
    if (std::fabs(inLarge) < (compact ? 0.1 : 1.0)) {
        shown = metres / UnitTexts::kDistanceFactors[small.conversionIndex];
        unit = small.unitText();
        // Feet are always whole; metres, yards and fathoms show a tenth below one.
        const bool tenths = small.conversionIndex != 1;
        decimals = tenths && std::fabs(shown) + 0.05 < 1.0 ? 1 : 0;
    } else {
        unit = large.unitText();
        const double a = std::fabs(inLarge);
        if (compact)
            decimals = a + 0.005 < 10.0 ? 1 : 0;
        else
            decimals = a + 0.005 < 10.0 ? 2 : (a + 0.05 < 100.0 ? 1 : 0);
    }
    value = Fixed(shown, decimals);
    return true;
}

QString UnitFormatter::FormatElevation(double metres, bool whole)
{
    if (!IsValid(metres) && !whole)
        return MissingText();
    const UnitTexts::UnitTableEntry& entry = FindUnit(UnitTable::Elevation, m_elevationUnit.load());
    if (!IsValidAltitude(metres)) {
        if (whole)
            return QStringLiteral("%1 %2").arg(MissingText(), entry.unitText());
        return MissingText();
    }
    double x = metres / UnitTexts::kDistanceFactors[entry.conversionIndex];
    int decimals = 0;
    if (!whole) {
        if (entry.conversionIndex == 1) {
            if (std::fabs(x) + 0.5 < 1.0)
                x = 0.0;
        } else if (std::fabs(x) + 0.05 < 0.1) {
            x = 0.0;
        } else {
            decimals = std::fabs(x) + 0.05 < 10.0 ? 1 : 0;
        }
    }
    return QStringLiteral("%1 %2").arg(Fixed(x, decimals), entry.unitText());
}

QString UnitFormatter::FormatDepth(double metres)
{
    double x = metres;
    QString unit;
    switch (m_depthUnit.load()) {
    case 2:
        x *= UnitTexts::kDepthFeetPerMetre;
        unit = UnitTexts::Feet();
        break;
    case 3:
        x *= UnitTexts::kDepthFathomsPerMetre;
        unit = UnitTexts::Fathoms();
        break;
    default: unit = UnitTexts::Metres(); break;
    }
    return QStringLiteral("%1%2").arg(Fixed(x, x < 100.0 ? 1 : 0), unit);
}

QString UnitFormatter::FormatHeading(double degrees)
{
    if (!IsValid(degrees))
        return MissingText();
    const double rounded = std::trunc(degrees + 0.5);
    return QStringLiteral("%1%2").arg(Fixed(rounded, 0), UnitTexts::DegreeSign());
}

QString UnitFormatter::FormatSpeed(double metresPerSecond)
{
    return FormatSpeedIn(metresPerSecond, m_speedUnit.load());
}

QString UnitFormatter::FormatSpeedIn(double metresPerSecond, int speedSetting)
{
    if (!IsValid(metresPerSecond))
        return MissingText();
    const UnitTexts::UnitTableEntry& entry = FindUnit(UnitTable::Speed, speedSetting);
    return QStringLiteral("%1 %2").arg(Fixed(metresPerSecond * UnitTexts::kSpeedFactors[entry.conversionIndex], 1),
                                       entry.unitText());
}

QString UnitFormatter::FormatPressure(double pascals)
{
    if (!IsValid(pascals))
        return MissingText();
    // Decimals by conversion index: Pa, kPa, mmHg, inHg, mBar.
    static constexpr int kDecimals[] = {0, 3, 1, 2, 1};
    const UnitTexts::UnitTableEntry& entry = FindUnit(UnitTable::Pressure, m_barometerUnit.load());
    return QStringLiteral("%1 %2").arg(
        Fixed(pascals / UnitTexts::kPressureFactors[entry.conversionIndex], kDecimals[entry.conversionIndex]),
        entry.unitText());
}

namespace {

// Area decimals by conversion index, for the absolute value in that unit.
int AreaDecimals(int conversionIndex, double a)
{
    switch (conversionIndex) {
    case 2:  // square kilometres
    case 3:  // square miles
        if (a + 0.000005 < 0.00001) return 0;
        if (a + 0.000005 < 0.01) return 5;
        if (a + 0.00005 < 0.1) return 4;
        if (a + 0.0005 < 1.0) return 3;
        if (a + 0.005 < 10.0) return 2;
        if (a + 0.05 < 100.0) return 1;
        return 0;
    case 4:  // hectares
    case 5:  // acres
        if (a + 0.0005 < 0.001) return 0;
        if (a + 0.0005 < 1.0) return 3;
        if (a + 0.005 < 10.0) return 2;
        if (a + 0.05 < 100.0) return 1;
        return 0;
    case 6: return 3;  // mu
    default: return 0;
    }
}

}  // namespace

QString UnitFormatter::FormatArea(double squareMetres)
{
    if (!IsValid(squareMetres))
        return MissingText();
    const UnitTexts::UnitTableEntry& entry = FindUnit(UnitTable::Area, m_areaUnit.load());
    const double a = std::fabs(squareMetres / UnitTexts::kAreaFactors[entry.conversionIndex]);
    return QStringLiteral("%1 %2").arg(Fixed(a, AreaDecimals(entry.conversionIndex, a)), entry.unitText());
}

void UnitFormatter::FormatAreaCost(double squareMetres, QString& cost, QString& unitPrice)
{
    const UnitTexts::UnitTableEntry& entry = FindUnit(UnitTable::Area, m_areaUnit.load());
    const double a = std::fabs(squareMetres / UnitTexts::kAreaFactors[entry.conversionIndex]);
    QString symbol;
    QString typed;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        symbol = m_currencySymbol;
        typed = m_currencyValue;
    }
    bool number = false;
    double price = typed.toDouble(&number);
    if (!number)
        price = 0.0;
    cost = QStringLiteral("%1%2").arg(symbol, Fixed(price * a, 0));
    unitPrice = QStringLiteral("%1%2 %3").arg(symbol, typed, entry.unitText());
}

namespace {

double TextValue(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : 0.0;
}

}  // namespace

double UnitFormatter::ParseDistance(const QString& text, int factorIndex)
{
    if (factorIndex < 0 || factorIndex >= UnitTexts::kDistanceFactorCount)
        return 0.0;
    return TextValue(text) * UnitTexts::kDistanceFactors[factorIndex];
}

double UnitFormatter::ParseElevation(const QString& text, int factorIndex)
{
    // Any index outside the table means the current elevation unit.
    if (factorIndex < 0 || factorIndex >= UnitTexts::kDistanceFactorCount)
        factorIndex = FindUnit(UnitTable::Elevation, m_elevationUnit.load()).conversionIndex;
    return TextValue(text) * UnitTexts::kDistanceFactors[factorIndex];
}

double UnitFormatter::ParsePressure(const QString& text, int factorIndex)
{
    if (factorIndex < 0 || factorIndex >= UnitTexts::kPressureFactorCount)
        factorIndex = FindUnit(UnitTable::Pressure, m_barometerUnit.load()).conversionIndex;
    return TextValue(text) * UnitTexts::kPressureFactors[factorIndex];
}

void UnitFormatter::GetCurrencyList(QList<QString>& list, bool forSettings)
{
    UnitTexts::AppendCurrencies(list, forSettings, ChineseInterface());
}

QString UnitFormatter::CurrencySymbol() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_currencySymbol;
}
