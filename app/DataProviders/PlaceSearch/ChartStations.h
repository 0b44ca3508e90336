// The tide and current stations of the open maps' marine charts as the place search's marine
// source: two object groups, the stations as marine chart objects with their predictors, and
// the tide tables' link that reads a station's day events. One set of stations is installed
// for the open maps; each search gets a source of its own over it.
#pragma once

#include "HarmonicStations.h"
#include "MarineQueries.h"
#include "SearchTypeDescriptors.h"
#include "TideStationLink.h"

#include <QMutex>

#include <memory>
#include <vector>

namespace ns_PlaceSearch {

using ChartStationList = std::shared_ptr<const std::vector<tides::HarmonicStation>>;

class CChartStationObject final : public IMarineChartObject {
public:
    explicit CChartStationObject(std::shared_ptr<const tides::HarmonicStation> station);

    int GetKind() override { return m_station->kind; }
    QString GetCategoryName() override;
    QString GetName() override { return m_station->name; }
    double GetLongitude() override { return m_station->longitude; }
    double GetLatitude() override { return m_station->latitude; }
    QPixmap GetIcon() override;
    IMarineObjectDetails_Ptr GetDetails() override { return {}; }
    INavFeatureDetailedInfo_Ptr GetDetailedInfo() override;

    const std::shared_ptr<const tides::HarmonicStation>& Station() const { return m_station; }

private:
    std::shared_ptr<const tides::HarmonicStation> m_station;
};

// The translated group names.
QString TideStationGroupName();
QString CurrentStationGroupName();

class CChartStationSource final : public MarineObjectSource {
public:
    CChartStationSource(ChartStationList stations, int resultLimit);

    void ClearSearch() override;
    // The groups that have stations.
    QStringList GetGroupNames() override;
    QString GetCurrentGroupName() override;
    QString GetTideGroupName() override;
    void GetGroupIcon(QPixmap& out, const QString& groupName) override;
    // The group's stations within the radius, nearest first, up to the result limit; complete
    // once every station of the group is in.
    int Search(QObject* progress, const QString& groupName, const GeoPosition3D& centre, int radiusMetres) override;
    void RequestAbort() override {}
    void GetResults(QList<IMarineChartObject_Ptr>& out) override;
    int GetResultCount() override;

private:
    bool HasKind(int kind) const;

    ChartStationList m_stations;
    int m_limit;
    mutable QMutex m_lock;
    QList<IMarineChartObject_Ptr> m_results;
};

// The map-engine service's marine side and the tide tables' link over the installed stations.
class CChartStationLink final : public IMapEngineServiceLink, public ITideStationLink {
public:
    // Replaces the stations; an empty list makes the service offer no source.
    void SetStations(std::vector<tides::HarmonicStation> stations);
    ChartStationList Stations() const;

    // Null without stations.
    MarineObjectSource_Ptr GetMarineObjectSource(int resultLimit) override;
    // False for an object that is not one of the charts' stations.
    bool GetStationInfo(const ISearchableMapObject_Ptr& station, TideCurrentStationInfo& info) override;

private:
    mutable QMutex m_lock;
    ChartStationList m_stations;
};

}  // namespace ns_PlaceSearch
