// A unit formatter for the providers' tests: local time is UTC plus a zone offset and the
// automatic daylight-saving shift (minutes), times read "HH:MM"; the coordinate helpers follow
// the formatter's own rules on the grid table. Installed while it lives. Each conversion to
// local time records the shift it used, so a test can see what a caller set for one call.
#pragma once

#include "IUnitFormatter.h"
#include "SunMoonServices.h"
#include "cvnGridTable.h"

#include <QString>

#include <algorithm>
#include <cstdlib>
#include <vector>

class FakeUnitFormatter : public IUnitFormatter {
public:
    FakeUnitFormatter() { SetUnitFormatter(this); }
    ~FakeUnitFormatter() override { SetUnitFormatter(nullptr); }

    void UtcToLocal(SystemTime& local, const SystemTime& utc) override
    {
        shiftsSeen.push_back(daylightSavingAuto);
        hourShiftsSeen.push_back(daylightSavingManual);
        local = utc;
        AddDaysToSystemTime(local, (zoneMinutes + daylightSavingAuto) / 1440.0);
    }
    void LocalToUtc(const SystemTime& local, SystemTime& utc) override
    {
        utc = local;
        AddDaysToSystemTime(utc, -(zoneMinutes + daylightSavingAuto) / 1440.0);
    }
    void FormatDateTime(QString& date, QString& time, const SystemTime& t) override
    {
        date = QString::asprintf("%02d/%02d/%02d", t.month, t.day, t.year % 100);
        time = QString::asprintf("%02d:%02d", t.hour, t.minute);
    }

    bool SplitCoordinateText(const QString& text, QString& degrees, QString& minutes, QString& seconds,
                             QString& hemisphere) override
    {
        degrees.clear();
        minutes.clear();
        seconds.clear();
        hemisphere.clear();
        const int n = static_cast<int>(text.size());
        if (n < 2 || text.at(n - 2) != QLatin1Char(' '))
            return false;
        const int degree = static_cast<int>(text.indexOf(DegreeSign()));
        if (degree > 0) {
            degrees = text.left(degree);
            const int minute = static_cast<int>(text.indexOf(MinuteSign(), degree + 1));
            if (minute > degree) {
                minutes = text.mid(degree + 1, minute - degree - 1);
                const int second = static_cast<int>(text.indexOf(SecondSign(), minute + 1));
                if (second > minute)
                    seconds = text.mid(minute + 1, second - minute - 1);
            }
        } else {
            degrees = text.left(n - 2);
        }
        hemisphere = text.right(1);
        return true;
    }
    QString GetGridAxisMask(int grid, int axis, int accuracy) override
    {
        const GridDefinitionRecord* definition = GridGetDefinition(grid);
        if (definition == nullptr)
            return QString();
        const long long extent = std::max({static_cast<long long>(definition->northingMax),
                                           -static_cast<long long>(definition->northingMin),
                                           static_cast<long long>(definition->eastingMax),
                                           -static_cast<long long>(definition->eastingMin)});
        int digits = static_cast<int>(QString::number(extent).size());
        const int a = std::clamp(accuracy, 0, 4);
        if (a < digits)
            digits -= a;
        const bool negative = axis == 0 ? definition->eastingMin < 0 : definition->northingMin < 0;
        return (negative ? QStringLiteral("#") : QString()) + QString(digits, QLatin1Char('9'));
    }
    QString FormatZeroPadded(int value, int width) override
    {
        width = std::clamp(width, 0, 10);
        const QString digits = QString::number(std::abs(static_cast<long long>(value)));
        return (value < 0 ? QStringLiteral("-") : QString()) + digits.rightJustified(width, QLatin1Char('0'));
    }
    QString DegreeSign() override { return QString(QChar(0x00B0)); }
    QString MinuteSign() override { return QStringLiteral("'"); }
    QString SecondSign() override { return QStringLiteral("\""); }
    QString NotAvailableText() override { return QStringLiteral("N/A"); }

    // Quantities as plain tagged numbers, so that a test sees which operation formed a text.
    QString FormatDistanceText(double metres, bool compact) override
    {
        return Invalid(metres) ? QStringLiteral(" -----  ") : QStringLiteral("%1 m%2").arg(metres).arg(compact ? "c" : "");
    }
    // Value and unit; the unit tagged "c" for the compact form.
    bool FormatDistanceParts(double metres, QString& value, QString& unit, bool compact) override
    {
        if (Invalid(metres)) {
            value = QStringLiteral(" ----- ");
            unit.clear();
            return false;
        }
        value = QString::number(metres);
        unit = compact ? QStringLiteral("mc") : QStringLiteral("m");
        return true;
    }
    QString FormatElevation(double metres, bool whole) override
    {
        return Invalid(metres) ? QStringLiteral(" ----- ") : QStringLiteral("%1 m%2").arg(metres).arg(whole ? "w" : "e");
    }
    QString FormatHeading(double degrees) override
    {
        return Invalid(degrees) ? QStringLiteral(" ----- ")
                                : QString::number(static_cast<long long>(degrees + 0.5)) + DegreeSign();
    }
    QString FormatSpeed(double metresPerSecond) override
    {
        return Invalid(metresPerSecond) ? QStringLiteral(" ----- ") : QStringLiteral("%1 m/s").arg(metresPerSecond);
    }
    QString FormatArea(double squareMetres) override
    {
        return Invalid(squareMetres) ? QStringLiteral(" ----- ") : QStringLiteral("%1 sq m").arg(squareMetres);
    }
    QString FormatPressure(double pascals) override
    {
        return Invalid(pascals) ? QStringLiteral(" ----- ") : QStringLiteral("%1 Pa").arg(pascals);
    }
    QString FormatDuration(unsigned seconds) override { return QStringLiteral("%1s").arg(seconds); }
    void FormatCoordinatesParts(double latitude, double longitude, QString& northing, QString& easting, QString& zone,
                                bool primary) override
    {
        const Coordinates& c = primary ? primaryCoordinates : secondaryCoordinates;
        if (c.northing.isEmpty() && c.easting.isEmpty()) {
            northing = QString::number(latitude);
            easting = QString::number(longitude);
            zone.clear();
            return;
        }
        northing = c.northing;
        easting = c.easting;
        zone = c.zone;
    }
    void FormatNow(QString& date, QString& time) override
    {
        SystemTime local;
        UtcToLocal(local, now);
        FormatDateTime(date, time, local);
    }
    void AddToTime(SystemTime& time, int days, int hours, int minutes) override
    {
        AddDaysToSystemTime(time, (days * 1440.0 + hours * 60.0 + minutes) / 1440.0);
    }

    static bool Invalid(double value) { return value < -1e20; }

    // The parts FormatCoordinatesParts gives; empty parts: the position's degrees.
    struct Coordinates {
        QString northing;
        QString easting;
        QString zone;
    };
    Coordinates primaryCoordinates;
    Coordinates secondaryCoordinates;
    // The system clock, in UTC, as FormatNow reads it.
    SystemTime now;
    int zoneMinutes = 0;
    std::vector<int32_t> shiftsSeen;
    std::vector<int32_t> hourShiftsSeen;
};
