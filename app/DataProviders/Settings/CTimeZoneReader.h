// The time-zone reader of the program: the time-zone polygon file through CTimeZoneDatabase.
#pragma once

#include "CTimeZoneDatabase.h"
#include "DateTimeServices.h"

class CTimeZoneReader final : public ITimeZoneReader {
public:
    bool Open(const QString& path) override;
    bool SetPoint(int32_t longitude, int32_t latitude) override;
    bool Query(const SYSTEMTIME* date, float& offsetHours, bool& hasDst, int& dstHours) override;
    void Close() override;

private:
    CTimeZoneDatabase m_database;
};
