// What the time-zone lookup asks of its surroundings: the time-zone data reader, the data
// file's name from the application ini file, and the current position. The defaults are the
// program's: the ini file's name, the polygon file's reader (CTimeZoneReader) and the bus's
// position item; tests put their own in place.
#pragma once

#include "cvnHostDevice.h"
#include "cvnPositionData.h"

#include <QString>

#include <cstdint>
#include <memory>

// A calendar date and time of day, as the time-zone reader takes it.
using SYSTEMTIME = cvnHost::SystemTime;

class ITimeZoneReader {
public:
    virtual ~ITimeZoneReader() = default;
    virtual bool Open(const QString& path) = 0;
    // Units of 1e-5 degree, longitude first; false outside +-180 / +-90 degrees.
    virtual bool SetPoint(int32_t longitude, int32_t latitude) = 0;
    // The standard offset in hours and, when the zone keeps daylight saving on the date (now when
    // null), its shift in whole hours; false when no zone answers.
    virtual bool Query(const SYSTEMTIME* date, float& offsetHours, bool& hasDst, int& dstHours) = 0;
    virtual void Close() = 0;
};

class IDateTimeServices {
public:
    virtual ~IDateTimeServices() = default;
    // The key GeoDatTZ of section TIME_ZONE_DATA; empty when there is none.
    virtual QString GetTimeZoneFileName() = 0;
    // Null when there is no reader.
    virtual std::unique_ptr<ITimeZoneReader> CreateTimeZoneReader() = 0;
    // The current position record (item 0x02000003); false when it cannot be read.
    virtual bool ReadCurrentPosition(cvnPositionData_t& position) = 0;
};

// Not owned; null brings back the defaults.
void SetDateTimeServices(IDateTimeServices* services);
IDateTimeServices& GetDateTimeServices();
