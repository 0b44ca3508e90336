#include "CTrackStatistics.h"

#include "UnitFormatter.h"
#include "cvnCoordDataProvider.h"
#include "cvnGpsTime.h"

#include <cmath>

namespace Tracks {

namespace {

const QString& Dashes()
{
    static const QString text = QStringLiteral("---");
    return text;
}

QString SpeedText(UnitFormatter* formatter, double metresPerSecond)
{
    return std::isfinite(metresPerSecond) ? formatter->FormatSpeed(metresPerSecond) : UnitFormatter::MissingText();
}

QString ShortDistanceText(UnitFormatter* formatter, double metres)
{
    return std::isfinite(metres) ? formatter->FormatElevation(metres, true) : UnitFormatter::MissingText();
}

StatisticsPosition PositionOf(const TrackPoint& point, UnitFormatter* formatter)
{
    StatisticsPosition position;
    const double longitude = StorePointLongitude(point);
    const double latitude = StorePointLatitude(point);
    const UserDataObjects::UdoServices& services = UserDataObjects::Services();
    const int system = services.readIntSetting(UnitFormatter::kPrimarySystem).value_or(0);
    const int accuracy = services.readIntSetting(UnitFormatter::kPrimaryAccuracy).value_or(0);
    const QString zoneSetting = services.readTextSetting(UnitFormatter::kPrimaryZone).value_or(QString());
    cvnCoordDataProvider coordinates;
    coordinates.SetUnitFormatter(formatter);
    position.formatIndex = coordinates.GetShownFormatIndex(system, zoneSetting);
    QString first, second, zone;
    formatter->FormatCoordinatesParts(latitude, longitude, first, second, zone, true);
    position.fields = coordinates.GetEntryFields(first, second, zone, position.formatIndex, system, accuracy);
    position.positionText = formatter->FormatCoordinatesLine(latitude, longitude, true);
    return position;
}

}  // namespace

bool CTrackStatisticsImpl::IsMapAltimeter()
{
    return UserDataObjects::Services().readIntSetting(kAltimeterSource) == 1;
}

void CTrackStatisticsImpl::ResetStatisticsTexts()
{
    for (int i = kMovingTime; i <= kMaxSpeed; ++i)
        m_texts[i] = Dashes();
    m_texts[kSegmentCount] = QStringLiteral("1");
    m_texts[kPointCount].clear();
    m_texts[kDistance].clear();
    m_start = StatisticsPosition();
    m_end = StatisticsPosition();
}

void CTrackStatisticsImpl::FormatStatistics(const TrackStatsAccumulator& a, UnitFormatter* formatter)
{
    if (formatter == nullptr) {
        ResetStatisticsTexts();
        return;
    }
    m_texts[kMovingTime] = formatter->FormatDuration(static_cast<unsigned>(std::max(a.movingTime, 0)));
    m_texts[kStoppedTime] = formatter->FormatDuration(static_cast<unsigned>(std::max(a.stoppedTime, 0)));
    m_texts[kDuration] = formatter->FormatDuration(a.maxTime >= a.minTime ? a.maxTime - a.minTime : 0u);
    m_start = PositionOf(a.firstPoint, formatter);
    m_end = PositionOf(a.lastPoint, formatter);
    m_texts[kStraightLine] = formatter->FormatDistanceText(a.straightDistance, false);
    m_texts[kDistance] = formatter->FormatDistanceText(a.distance, false);
    m_texts[kPointCount] = QString::number(a.pointCount);
    m_texts[kAvgSpeed] = SpeedText(formatter, a.GetAverageSpeed());
    m_texts[kAvgMovingSpeed] = SpeedText(formatter, a.GetMovingAverageSpeed());
    m_texts[kMaxSpeed] = SpeedText(formatter, a.maxSpeed);
    m_texts[kSegmentCount] = QString::number(static_cast<unsigned>(a.segmentCount));
    const VerticalStats& v = a.vertical;
    if (v.valid) {
        m_texts[kTotalAscent] = ShortDistanceText(formatter, v.ascent);
        m_texts[kTotalDescent] = ShortDistanceText(formatter, v.descent);
        m_texts[kTotalDescentAndAscent] = ShortDistanceText(formatter, v.descent + v.ascent);
        m_texts[kElevationChange] = ShortDistanceText(formatter, v.finalElevation - v.firstElevation);
        m_texts[kAvgAscentSpeed] = SpeedText(formatter, v.ascentRate);
        m_texts[kAvgDescentSpeed] = SpeedText(formatter, v.descentRate);
    } else {
        for (int i = kTotalAscent; i <= kElevationChange; ++i)
            m_texts[i] = Dashes();
    }
}

void CTrackStatisticsImpl::Accumulate(const TrackPoint* points, size_t count, UnitFormatter* formatter)
{
    TrackStatsAccumulator accumulator(IsMapAltimeter());
    for (size_t i = 0; i < count; ++i)
        accumulator.AddPoint(points[i]);
    accumulator.Finish();
    FormatStatistics(accumulator, formatter);
}

CSavedTrackStatistics::CSavedTrackStatistics(const ITrackInfo_Ptr& track)
{
    std::vector<TrackPoint> points;
    if (track)
        track->GetPoints(points);
    if (points.size() < 2) {
        ResetStatisticsTexts();
        return;
    }
    UnitFormatter formatter;
    formatter.Initialize();
    Accumulate(points.data(), points.size(), &formatter);
    QString text;
    track->GetStartTimeText(text);
    m_start.dateTimeText = formatter.FormatIsoTime(text);
    track->GetEndTimeText(text);
    m_end.dateTimeText = formatter.FormatIsoTime(text);
    track->GetLengthText(m_lengthText);
    track->GetPointCountText(text);
    m_pointCountText = QStringLiteral("%1").arg(text);
}

bool CTrailStatisticsImpl::FindLastTripRun(const std::vector<TrackPoint>& points, size_t& first, size_t& last)
{
    const auto onRun = [&points](size_t i) { return (points[i].flags & TrackFlags::kOnRoute) != 0; };
    size_t i = points.size();
    while (i > 0 && !onRun(i - 1))
        --i;
    if (i == 0)
        return false;
    last = i - 1;
    size_t j = last;
    while (j > 0 && onRun(j - 1))
        --j;
    first = j;
    return true;
}

CTrailStatisticsImpl::CTrailStatisticsImpl(const std::vector<TrackPoint>& points)
{
    size_t first = 0, last = 0;
    if (points.size() < 2 || !FindLastTripRun(points, first, last) || last - first + 1 < 3) {
        ResetStatisticsTexts();
        return;
    }
    UnitFormatter* formatter = UserDataObjects::Services().formatter();
    const unsigned average = ReadAverageSetting(kTripAvgTimeToFind);
    if (average != 0 && formatter != nullptr)
        m_avgTimeToFind = formatter->FormatDuration(average);
    Accumulate(points.data() + first, last - first + 1, formatter);
    if (formatter == nullptr)
        return;
    char iso[32] = {};
    cvnFormatGpsTimeIso(points[first].time, iso);
    m_start.dateTimeText = formatter->FormatIsoTime(QString::fromLatin1(iso));
    cvnFormatGpsTimeIso(points[last].time, iso);
    m_end.dateTimeText = formatter->FormatIsoTime(QString::fromLatin1(iso));
}

ITrailStatistics* CreateTrailStatistics()
{
    std::vector<TrackPoint> points;
    UgdsManager* ugds = UserDataObjects::Services().ugds();
    QVector<TrackPoint> read;
    if (ugds != nullptr && ugds->ReadTrackPoints(kActiveTrackId, read))
        points.assign(read.begin(), read.end());
    return new CTrailStatisticsImpl(points);
}

}  // namespace Tracks
