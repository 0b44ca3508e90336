// The sky for the sun and moon screens, the fish-and-hunt screen and the compass instruments:
// rise and set times for a chosen day and place, the fishing and hunting periods, the current
// azimuths pushed to registered receivers, and the calendar's first day of the week.
#pragma once

#include "cvnHostDevice.h"

class QDate;
class QDateTime;
class QObject;
class QString;

class ISunMoonProvider {
public:
    using SystemTime = cvnHost::SystemTime;

    virtual void GetDate(SystemTime* out) = 0;
    virtual void GetFishHuntTimes(QString* best, QString* good) = 0;
    // Longitude, latitude (degrees) and altitude (metres).
    virtual void GetPosition(double out[3]) = 0;
    // The kept time in local time.
    virtual void GetDateTime(QDateTime* out) = 0;
    // asIs: the date is UTC as it stands, and a moon event outside it reads "-----" at once.
    virtual void GetSunMoonTimes(QString* sunrise, QString* sunset, QString* moonrise, QString* moonset,
                                 bool asIs) = 0;
    // As Qt numbers the days: 7 (Sunday) or 1 (Monday).
    virtual int GetFirstDayOfWeek() = 0;
    virtual void SetDate(const SystemTime& date) = 0;
    // The date becomes now with the QDate's year, month and day.
    virtual void SetDate(const QDate& date) = 0;
    virtual void SetTime(const SystemTime& time) = 0;
    virtual void SetPosition(const double in[3]) = 0;
    // member in slot notation ("1onSunMoonPos(cvnSunMoonAzEl_t)").
    virtual void ConnectSunMoonPos(QObject* receiver, const char* member) = 0;
    virtual void DisconnectSunMoonPos(QObject* receiver, const char* member) = 0;

    virtual ~ISunMoonProvider() = default;
};
