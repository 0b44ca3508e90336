#include "CTimeZoneReader.h"

bool CTimeZoneReader::Open(const QString& path)
{
    return m_database.Open(path.toStdU16String()) == 0;
}

bool CTimeZoneReader::SetPoint(int32_t longitude, int32_t latitude)
{
    return m_database.SetPosition(longitude, latitude) == 1;
}

bool CTimeZoneReader::Query(const SYSTEMTIME* date, float& offsetHours, bool& hasDst, int& dstHours)
{
    int8_t shift = 0;
    const bool answered = m_database.GetOffsetAndDst(offsetHours, hasDst, shift, date) == 1;
    dstHours = shift;
    return answered;
}

void CTimeZoneReader::Close()
{
    m_database.Close();
}
