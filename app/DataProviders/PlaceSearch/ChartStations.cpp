#include "ChartStations.h"

#include <QCoreApplication>
#include <QDate>
#include <QMutexLocker>
#include <QPixmap>
#include <QTime>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace ns_PlaceSearch {

namespace {

constexpr double kEarthRadius = 6371000.0;
constexpr double kRadians = 3.14159265358979323846 / 180.0;
// Samples a day for a profile's sampling argument of 1; a profile asks for at most a few weeks.
constexpr double kMaxSamples = 20000.0;

double DistanceMetres(double lat1, double lon1, double lat2, double lon2)
{
    const double dLat = (lat2 - lat1) * kRadians;
    const double dLon = (lon2 - lon1) * kRadians;
    const double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(lat1 * kRadians) * std::cos(lat2 * kRadians) * std::sin(dLon / 2) * std::sin(dLon / 2);
    return 2.0 * kEarthRadius * std::asin(std::min(1.0, std::sqrt(a)));
}

double UnixSeconds(const cvnHost::SystemTime& time)
{
    const QDate date(time.year, time.month, time.day);
    if (!date.isValid())
        return std::nan("");
    const QDateTime moment(date, QTime(time.hour, time.minute, time.second, time.milliseconds), Qt::UTC);
    return static_cast<double>(moment.toMSecsSinceEpoch()) / 1000.0;
}

double DayStart(const cvnHost::SystemTime& date)
{
    cvnHost::SystemTime day;
    day.year = date.year;
    day.month = date.month;
    day.day = date.day;
    return UnixSeconds(day);
}

int Minute(double minute)
{
    return std::clamp(static_cast<int>(std::lround(minute)), 0, 1439);
}

class StationPredictor final : public IStationPredictor {
public:
    explicit StationPredictor(std::shared_ptr<const tides::HarmonicStation> station) : m_station(std::move(station)) {}

    // sampling: samples a day.
    void Predict(const cvnHost::SystemTime& start, const cvnHost::SystemTime& end, int sampling,
                 std::vector<StationPrediction>& out) override
    {
        out.clear();
        const double from = UnixSeconds(start);
        const double to = UnixSeconds(end);
        if (!std::isfinite(from) || !std::isfinite(to) || to <= from || sampling <= 0)
            return;
        const double wanted = std::ceil((to - from) / 86400.0 * sampling);
        const size_t count = static_cast<size_t>(std::clamp(wanted, 1.0, kMaxSamples));
        const double step = (to - from) / static_cast<double>(count);
        const bool current = m_station->kind == tides::HarmonicStation::kCurrentKind;
        out.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            StationPrediction sample;
            sample.value = tides::PredictAt(*m_station, from + step * static_cast<double>(i));
            if (current)
                sample.direction = sample.value < 0.0 ? m_station->ebbDirection : m_station->floodDirection;
            out.push_back(sample);
        }
    }

private:
    std::shared_ptr<const tides::HarmonicStation> m_station;
};

class StationFeature final : public INavMapFeature {
public:
    StationFeature(double longitude, double latitude) : m_longitude(longitude), m_latitude(latitude) {}
    double GetLongitude() override { return m_longitude; }
    double GetLatitude() override { return m_latitude; }

private:
    double m_longitude;
    double m_latitude;
};

class StationInfo final : public INavFeatureDetailedInfo {
public:
    explicit StationInfo(std::shared_ptr<const tides::HarmonicStation> station) : m_station(std::move(station)) {}
    std::shared_ptr<IStationPredictor> GetCurrentPredictor() override
    {
        return m_station->kind == tides::HarmonicStation::kCurrentKind ? std::make_shared<StationPredictor>(m_station)
                                                                       : nullptr;
    }
    std::shared_ptr<IStationPredictor> GetTidePredictor() override
    {
        return m_station->kind == tides::HarmonicStation::kTideKind ? std::make_shared<StationPredictor>(m_station)
                                                                    : nullptr;
    }
    void GetMapFeature(std::shared_ptr<INavMapFeature>* out) override
    {
        if (out != nullptr)
            *out = std::make_shared<StationFeature>(m_station->longitude, m_station->latitude);
    }

private:
    std::shared_ptr<const tides::HarmonicStation> m_station;
};

class TideDays final : public ITideStationEvents {
public:
    explicit TideDays(std::shared_ptr<const tides::HarmonicStation> station) : m_station(std::move(station)) {}
    void GetEvents(const cvnHost::SystemTime& date, std::vector<TideEvent>& lows, std::vector<TideEvent>& highs) override
    {
        lows.clear();
        highs.clear();
        const double start = DayStart(date);
        if (!std::isfinite(start))
            return;
        const tides::DayEvents day = tides::PredictDay(*m_station, start);
        for (const tides::StationEvent& e : day.lows)
            lows.push_back({e.value, Minute(e.minute)});
        for (const tides::StationEvent& e : day.highs)
            highs.push_back({e.value, Minute(e.minute)});
    }

private:
    std::shared_ptr<const tides::HarmonicStation> m_station;
};

class CurrentDays final : public ICurrentStationEvents {
public:
    explicit CurrentDays(std::shared_ptr<const tides::HarmonicStation> station) : m_station(std::move(station)) {}
    void GetEvents(const cvnHost::SystemTime& date, std::vector<CurrentEvent>& floods, std::vector<CurrentEvent>& ebbs,
                   std::vector<CurrentEvent>& slacks) override
    {
        floods.clear();
        ebbs.clear();
        slacks.clear();
        const double start = DayStart(date);
        if (!std::isfinite(start))
            return;
        const tides::DayEvents day = tides::PredictDay(*m_station, start);
        for (const tides::StationEvent& e : day.highs)
            floods.push_back({e.value, m_station->floodDirection, Minute(e.minute)});
        for (const tides::StationEvent& e : day.lows)
            ebbs.push_back({-e.value, m_station->ebbDirection, Minute(e.minute)});
        for (const tides::StationEvent& e : day.slacks)
            slacks.push_back({0.0, 0.0, Minute(e.minute)});
    }

private:
    std::shared_ptr<const tides::HarmonicStation> m_station;
};

QPixmap KindIcon(int kind)
{
    return QPixmap(kind == tides::HarmonicStation::kCurrentKind ? QStringLiteral(":/Icons/i_Currents38.mif")
                                                                : QStringLiteral(":/Icons/i_Tides38.mif"));
}

}  // namespace

QString TideStationGroupName()
{
    return QCoreApplication::translate("ChartStations", "Tide Stations");
}

QString CurrentStationGroupName()
{
    return QCoreApplication::translate("ChartStations", "Current Stations");
}

CChartStationObject::CChartStationObject(std::shared_ptr<const tides::HarmonicStation> station)
    : m_station(std::move(station))
{
}

QString CChartStationObject::GetCategoryName()
{
    return m_station->kind == tides::HarmonicStation::kCurrentKind ? CurrentStationGroupName() : TideStationGroupName();
}

QPixmap CChartStationObject::GetIcon()
{
    return KindIcon(m_station->kind);
}

INavFeatureDetailedInfo_Ptr CChartStationObject::GetDetailedInfo()
{
    return std::make_shared<StationInfo>(m_station);
}

CChartStationSource::CChartStationSource(ChartStationList stations, int resultLimit)
    : m_stations(std::move(stations)), m_limit(resultLimit > 0 ? resultLimit : 1)
{
}

bool CChartStationSource::HasKind(int kind) const
{
    return m_stations && std::any_of(m_stations->begin(), m_stations->end(),
                                     [kind](const tides::HarmonicStation& s) { return s.kind == kind; });
}

void CChartStationSource::ClearSearch()
{
    QMutexLocker lock(&m_lock);
    m_results.clear();
}

QStringList CChartStationSource::GetGroupNames()
{
    QStringList names;
    if (HasKind(tides::HarmonicStation::kTideKind))
        names.append(TideStationGroupName());
    if (HasKind(tides::HarmonicStation::kCurrentKind))
        names.append(CurrentStationGroupName());
    return names;
}

QString CChartStationSource::GetCurrentGroupName()
{
    return HasKind(tides::HarmonicStation::kCurrentKind) ? CurrentStationGroupName() : QString();
}

QString CChartStationSource::GetTideGroupName()
{
    return HasKind(tides::HarmonicStation::kTideKind) ? TideStationGroupName() : QString();
}

void CChartStationSource::GetGroupIcon(QPixmap& out, const QString& groupName)
{
    out = KindIcon(groupName == CurrentStationGroupName() ? tides::HarmonicStation::kCurrentKind
                                                          : tides::HarmonicStation::kTideKind);
}

int CChartStationSource::Search(QObject* /*progress*/, const QString& groupName, const GeoPosition3D& centre,
                                int radiusMetres)
{
    if (!m_stations)
        return kSearchFailed;
    struct Found {
        double distance;
        size_t index;
    };
    std::vector<Found> found;
    size_t inGroup = 0;
    for (size_t i = 0; i < m_stations->size(); ++i) {
        const tides::HarmonicStation& station = (*m_stations)[i];
        const QString group =
            station.kind == tides::HarmonicStation::kCurrentKind ? CurrentStationGroupName() : TideStationGroupName();
        if (!groupName.isEmpty() && group != groupName)
            continue;
        ++inGroup;
        const double distance = DistanceMetres(centre.latitude, centre.longitude, station.latitude, station.longitude);
        if (distance <= radiusMetres)
            found.push_back({distance, i});
    }
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.distance < b.distance; });
    if (found.size() > static_cast<size_t>(m_limit))
        found.resize(static_cast<size_t>(m_limit));
    QList<IMarineChartObject_Ptr> results;
    for (const Found& f : found) {
        // Each result keeps the whole list alive through its station.
        std::shared_ptr<const tides::HarmonicStation> station(m_stations, &(*m_stations)[f.index]);
        results.append(IMarineChartObject_Ptr(new CChartStationObject(std::move(station))));
    }
    const bool all = found.size() == inGroup || found.size() == static_cast<size_t>(m_limit);
    QMutexLocker lock(&m_lock);
    m_results = std::move(results);
    return all ? kSearchCompleteAll : 0;
}

void CChartStationSource::GetResults(QList<IMarineChartObject_Ptr>& out)
{
    QMutexLocker lock(&m_lock);
    out = m_results;
}

int CChartStationSource::GetResultCount()
{
    QMutexLocker lock(&m_lock);
    return static_cast<int>(m_results.size());
}

void CChartStationLink::SetStations(std::vector<tides::HarmonicStation> stations)
{
    ChartStationList list =
        stations.empty() ? nullptr : std::make_shared<const std::vector<tides::HarmonicStation>>(std::move(stations));
    QMutexLocker lock(&m_lock);
    m_stations = std::move(list);
}

ChartStationList CChartStationLink::Stations() const
{
    QMutexLocker lock(&m_lock);
    return m_stations;
}

MarineObjectSource_Ptr CChartStationLink::GetMarineObjectSource(int resultLimit)
{
    ChartStationList stations = Stations();
    if (!stations)
        return {};
    return MarineObjectSource_Ptr(new CChartStationSource(std::move(stations), resultLimit));
}

bool CChartStationLink::GetStationInfo(const ISearchableMapObject_Ptr& station, TideCurrentStationInfo& info)
{
    if (!station)
        return false;
    IMarineChartObject_Ptr object;
    station->GetMarineObject(object);
    auto* chart = dynamic_cast<CChartStationObject*>(object.data());
    if (chart == nullptr)
        return false;
    // A station of a list made before a reload keeps its own constants.
    const std::shared_ptr<const tides::HarmonicStation> constants = chart->Station();
    info = TideCurrentStationInfo();
    info.name = constants->name;
    info.latitude = constants->latitude;
    info.longitude = constants->longitude;
    if (constants->kind == tides::HarmonicStation::kCurrentKind)
        info.currents = std::make_shared<CurrentDays>(constants);
    else
        info.tides = std::make_shared<TideDays>(constants);
    return true;
}

}  // namespace ns_PlaceSearch
