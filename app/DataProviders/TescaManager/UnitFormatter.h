// The unit formatter: turns values in base units (metres, metres per second, pascals, square
// metres, degrees, UTC times) into texts in the units, formats and coordinate systems the user
// chose, and typed texts back. It is a bus node that keeps a private copy of the 67 settings it
// subscribes to, so formatting never asks the settings store.
//
// Threads: settings arrive on the publishing thread, formatting runs on the owner's thread. The
// numbers are atomic words; the texts (zones, currency) and the user grid and datum records are
// replaced and read under one lock, so a reader never sees half of a change.
//
// The application manager owns the program's instance and installs it for the providers
// (SetUnitFormatter) once it is initialised.
#pragma once

#include "IUnitFormatter.h"
#include "UnitTexts.h"
#include "cvnBCComponent.h"
#include "cvnDatums.h"
#include "cvnGridTable.h"

#include <QList>
#include <QString>

#include <atomic>
#include <cstdint>
#include <mutex>

class cvnCSettingValue;

// The user grid's projection constants: the grid conversion reads it in place as the zone
// record of grid 25.
using UserGridRecord = GridZoneRecord;

class UnitFormatter : public cvnBCComponent, public IUnitFormatter {
public:
    // Setting identifiers (current settings section).
    static constexpr uint32_t kDistanceUnits = 0x1B001100;
    static constexpr uint32_t kSpeedUnits = 0x1B001101;
    static constexpr uint32_t kElevationUnits = 0x1B001102;
    static constexpr uint32_t kBarometerUnits = 0x1B001103;
    static constexpr uint32_t kAreaUnits = 0x1B001104;
    static constexpr uint32_t kCurrencyUnits = 0x1B001105;
    static constexpr uint32_t kCurrencyValue = 0x1B001106;
    static constexpr uint32_t kDepthUnits = 0x1B001125;
    static constexpr uint32_t kDateFormat = 0x1B001150;
    static constexpr uint32_t kTimeFormat = 0x1B001151;
    static constexpr uint32_t kTimeZoneMode = 0x1B001152;
    static constexpr uint32_t kTimeZoneShiftAuto = 0x1B001155;
    static constexpr uint32_t kTimeZoneShiftManual = 0x1B001156;
    static constexpr uint32_t kDaylightSavingManual = 0x1B001157;
    static constexpr uint32_t kDaylightSavingAuto = 0x1B001158;
    static constexpr uint32_t kPrimarySystem = 0x1B001159;
    static constexpr uint32_t kPrimaryZone = 0x1B00115A;
    static constexpr uint32_t kPrimaryAccuracy = 0x1B00115B;
    static constexpr uint32_t kPrimaryDatum = 0x1B00115C;
    static constexpr uint32_t kSecondarySystem = 0x1B00115D;
    static constexpr uint32_t kSecondaryZone = 0x1B00115E;
    static constexpr uint32_t kSecondaryAccuracy = 0x1B00115F;
    static constexpr uint32_t kSecondaryDatum = 0x1B001160;
    // Keys 0..12 of a user grid, 0..8 of a user datum, added to these.
    static constexpr uint32_t kPrimaryUserGrid = 0x1B001300;
    static constexpr uint32_t kPrimaryUserDatum = 0x1B001400;
    static constexpr uint32_t kSecondaryUserGrid = 0x1B001500;
    static constexpr uint32_t kSecondaryUserDatum = 0x1B001600;
    static constexpr int kUserGridKeys = 13;
    static constexpr int kUserDatumKeys = 9;
    static constexpr int kSettingCount = 67;

    // Below this a double is "not available" (providers publish -2e20).
    static constexpr double kInvalidBelow = -1.0e20;
    // Altitudes below this are missing (stored objects keep -9999).
    static constexpr double kLowestAltitude = -9998.9999;

    UnitFormatter();
    ~UnitFormatter() override;

    // Fills the user datums with WGS 84 and subscribes to the settings, whose current values
    // arrive at once. False without a saved-settings component.
    bool Initialize();

    cvnDataCallback GetCallback(uint32_t dataId) override;
    // What the setting callback does with one value; an identifier it does not keep is ignored.
    void ApplySetting(uint32_t id, const cvnCSettingValue& value);

    // Placeholder of a missing value.
    static QString MissingText() { return QStringLiteral(" ----- "); }
    static bool IsValid(double value) { return !(value < kInvalidBelow); }
    static bool IsValidAltitude(double metres) { return metres >= kLowestAltitude; }

    // Quantities.
    QString FormatDistanceText(double metres, bool compact) override;
    bool FormatDistanceParts(double metres, QString& value, QString& unit, bool compact) override;
    QString FormatElevation(double metres, bool whole) override;
    QString FormatDepth(double metres);
    QString FormatHeading(double degrees) override;
    QString FormatSpeed(double metresPerSecond) override;
    QString FormatSpeedIn(double metresPerSecond, int speedSetting);
    QString FormatPressure(double pascals) override;
    QString FormatArea(double squareMetres) override;
    void FormatAreaCost(double squareMetres, QString& cost, QString& unitPrice);
    double ParseDistance(const QString& text, int factorIndex);
    double ParseElevation(const QString& text, int factorIndex);
    double ParsePressure(const QString& text, int factorIndex);

    // Currencies: the settings list (forSettings) or the symbols' list.
    static void GetCurrencyList(QList<QString>& list, bool forSettings);
    QString CurrencySymbol() const;

    // Coordinates, in the primary or the secondary system.
    void FormatCoordinates(double latitude, double longitude, QString& gridName, QString& datumName,
                           QString& northing, QString& easting, QString& zone, int& zoneIndex, bool primary);
    void FormatCoordinatesParts(double latitude, double longitude, QString& northing, QString& easting,
                                QString& zone, bool primary) override;
    QString FormatCoordinatesLine(double latitude, double longitude, bool primary);
    void FormatCoordinatesLabelled(double latitude, double longitude, QString& gridName, QString& datumName,
                                   QString& label1, QString& label2, QString& label3, QString& value1,
                                   QString& value2, QString& value3, bool primary);
    // Refuses (false) empty texts, malformed degrees, wrong hemispheres, out-of-range values, a
    // zone text over kMaxZoneText characters, failed conversions and positions in no zone.
    bool ParseCoordinates(double& latitude, double& longitude, const QString& first, const QString& second,
                          const QString& zone, int zoneIndex, bool primary);
    static constexpr int kMaxZoneText = 39;
    bool SplitCoordinateText(const QString& text, QString& degrees, QString& minutes, QString& seconds,
                             QString& hemisphere) override;
    QString GetGridAxisMask(int grid, int axis, int accuracy) override;
    QString FormatZeroPadded(int value, int width) override;
    QString FormatZeroPaddedText(const QString& text, int width);
    QString DegreeSign() override { return UnitTexts::DegreeSign(); }
    QString MinuteSign() override { return UnitTexts::MinuteSign(); }
    QString SecondSign() override { return UnitTexts::SecondSign(); }
    QString NotAvailableText() override { return UnitTexts::NotAvailableText(); }

    // Dates and times. Local time is UTC plus the device offset of the active zone mode.
    void UtcToLocal(SystemTime& local, const SystemTime& utc) override;
    void LocalToUtc(const SystemTime& local, SystemTime& utc) override;
    void AddToTime(SystemTime& time, int days, int hours, int minutes) override;
    void FormatDateTime(QString& date, QString& time, const SystemTime& t) override;
    void FormatNow(QString& date, QString& time) override;
    static QString FormatIsoNow();
    bool ParseIsoTime(const QString& text, SystemTime& local);
    // The zone designator ('Z', '+', '-'), 0 when there is none.
    char16_t ParseIsoToLocal(const QString& text, SystemTime& local);
    QString FormatIsoTime(const QString& isoText);
    // The zone's own shift, and the shift the clock runs at (daylight saving included).
    QString FormatTimeZoneOffset();
    QString FormatTimeZoneShift();
    QString FormatDuration(unsigned seconds) override;
    // Minutes added to UTC.
    int DeviceOffsetMinutes() const;

private:
    struct GridChoice;
    static int OnSettingChanged(cvnBCComponent* consumer, cvnBCComponent* producer, uint32_t dataId,
                                cvnData* item);
    bool PrepareGrid(bool primary, bool parsing, GridChoice& choice);
    QString DateText(const SystemTime& t) const;
    QString TimeText(const SystemTime& t) const;

    std::atomic<int32_t> m_depthUnit{0};
    std::atomic<int32_t> m_distanceUnit{0};
    std::atomic<int32_t> m_speedUnit{0};
    std::atomic<int32_t> m_barometerUnit{2};
    std::atomic<int32_t> m_areaUnit{3};
    std::atomic<int32_t> m_elevationUnit{0};
    std::atomic<int32_t> m_dateFormat{0};
    std::atomic<int32_t> m_timeFormat{0};
    std::atomic<int32_t> m_timeZoneMode{0};
    std::atomic<int32_t> m_timeZoneShiftAuto{0};
    std::atomic<int32_t> m_timeZoneShiftManual{0};
    std::atomic<int32_t> m_primarySystem{0};
    std::atomic<int32_t> m_secondarySystem{0};
    std::atomic<int32_t> m_primaryAccuracy{0};
    std::atomic<int32_t> m_secondaryAccuracy{0};
    std::atomic<int32_t> m_primaryDatum{0};
    std::atomic<int32_t> m_secondaryDatum{0};

    mutable std::mutex m_lock;  // the texts and records below
    UserGridRecord m_primaryUserGrid{};
    UserGridRecord m_secondaryUserGrid{};
    DatumRecord m_primaryUserDatum{};
    DatumRecord m_secondaryUserDatum{};
    QString m_primaryZone;
    QString m_secondaryZone;
    QString m_currencySymbol;
    QString m_currencyValue;
};
