// What the providers ask of the application's unit formatter: its time conversions and texts,
// the daylight-saving shift it keeps twice, and the coordinate helpers of the entry fields. The
// names are the formatter's own. The providers reach the application core's UnitFormatter
// through this interface, installed by the application manager's start-up (or a test's double);
// without one, providers that need it answer with empty texts.
#pragma once

#include <atomic>

#include "cvnHostDevice.h"

#include <QString>

#include <cstdint>

class IUnitFormatter {
public:
    using SystemTime = cvnHost::SystemTime;

    virtual ~IUnitFormatter() = default;

    // Local time is UTC plus the zone offset and the daylight-saving shift of the active mode.
    virtual void UtcToLocal(SystemTime& local, const SystemTime& utc) = 0;
    virtual void LocalToUtc(const SystemTime& local, SystemTime& utc) = 0;
    // The date and time texts in the current formats; no zone conversion.
    virtual void FormatDateTime(QString& date, QString& time, const SystemTime& t) = 0;

    // Splits "47°15.000' N" into its parts; false (parts cleared) when the text does not end
    // in a blank and one letter.
    virtual bool SplitCoordinateText(const QString& text, QString& degrees, QString& minutes, QString& seconds,
                                     QString& hemisphere) = 0;
    // The input mask of one axis of a grid (0 easting, 1 northing); empty outside 0..26.
    virtual QString GetGridAxisMask(int grid, int axis, int accuracy) = 0;
    // The value with zeros in front to at least width digits (width clamped to 0..10).
    virtual QString FormatZeroPadded(int value, int width) = 0;
    // The unit texts as translated: degree, minute and second signs, and "N/A".
    virtual QString DegreeSign() = 0;
    virtual QString MinuteSign() = 0;
    virtual QString SecondSign() = 0;
    virtual QString NotAvailableText() = 0;

    // Quantities in the current units ("%1 %2"); an invalid value (below -1e20) gives " ----- ".
    // compact: the small unit below a tenth of one large unit rather than below one.
    virtual QString FormatDistanceText(double metres, bool compact) = 0;
    // The same distance as its value text and unit text; " ----- " and an empty unit (false)
    // for an invalid one.
    virtual bool FormatDistanceParts(double metres, QString& value, QString& unit, bool compact) = 0;
    // whole: no decimals, and the unit even for an invalid value.
    virtual QString FormatElevation(double metres, bool whole) = 0;
    virtual QString FormatHeading(double degrees) = 0;
    virtual QString FormatSpeed(double metresPerSecond) = 0;
    virtual QString FormatArea(double squareMetres) = 0;
    virtual QString FormatPressure(double pascals) = 0;
    virtual QString FormatDuration(unsigned seconds) = 0;
    // A WGS-84 position in the primary or secondary system: latitude or northing, longitude or
    // easting, and the zone (empty for systems without zones).
    virtual void FormatCoordinatesParts(double latitude, double longitude, QString& northing, QString& easting,
                                        QString& zone, bool primary) = 0;
    // The system clock now, in local time.
    virtual void FormatNow(QString& date, QString& time) = 0;
    // Adds days x 1440 + hours x 60 + minutes minutes (any may be negative).
    virtual void AddToTime(SystemTime& time, int days, int hours, int minutes) = 0;

    // The daylight-saving shift: in hours for the manual zone, in minutes for the automatic
    // one. Public fields, as callers save, overwrite and restore them around one call; the
    // settings store's thread writes them while the interface reads.
    std::atomic<int32_t> daylightSavingManual = 0;
    std::atomic<int32_t> daylightSavingAuto = 0;
};

// Not owned; null removes it.
void SetUnitFormatter(IUnitFormatter* formatter);
IUnitFormatter* GetUnitFormatter();
