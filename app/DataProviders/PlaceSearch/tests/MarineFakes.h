// Marine chart objects with details as a chart would hand them over, a scripted marine source
// that records what it is asked, the search front's radius list and an installed map-engine
// service.
#pragma once

#include "ListQueryFakes.h"
#include "MarineObjectItems.h"
#include "MarineQueries.h"
#include "SearchTypeDescriptors.h"

#include <QColor>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QPixmap>
#include <QStringList>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

namespace placesearchtest {

class FakeAttributes : public ns_PlaceSearch::IMarineAttributes {
public:
    bool GetFreeText(QString& out) override
    {
        out = freeText.value_or(QString());
        return freeText.has_value();
    }
    bool GetAttribute(const QString& name, QString& out) override
    {
        out = named.value(name);
        return named.contains(name);
    }
    std::optional<QString> freeText;
    QMap<QString, QString> named;
};

class FakePortInfo : public ns_PlaceSearch::IMarinePortInfo {
public:
    QList<ns_PlaceSearch::MarineService> GetServices() override { return services; }
    QList<ns_PlaceSearch::MarineDockageEntry> GetDockage() override { return dockage; }
    QString GetMainPortName() override { return mainPort; }
    QStringList GetSubportNames() override { return subports; }
    QList<ns_PlaceSearch::MarineService> services;
    QList<ns_PlaceSearch::MarineDockageEntry> dockage;
    QString mainPort;
    QStringList subports;
};

class FakeDetails : public ns_PlaceSearch::IMarineObjectDetails {
public:
    QSharedPointer<ns_PlaceSearch::IMarineAttributes> GetAttributes() override { return attributes; }
    QSharedPointer<ns_PlaceSearch::IMarinePortInfo> GetPortInfo() override { return port; }
    QSharedPointer<FakeAttributes> attributes;
    QSharedPointer<FakePortInfo> port;
};

class FakeMarineObject : public ns_PlaceSearch::IMarineChartObject {
public:
    FakeMarineObject(QString name, double latitude, double longitude, QString category = QStringLiteral("Marina"))
        : name(std::move(name)), category(std::move(category)), latitude(latitude), longitude(longitude)
    {
    }
    int GetKind() override { return kind; }
    QString GetCategoryName() override { return category; }
    QString GetName() override { return name; }
    double GetLongitude() override { return longitude; }
    double GetLatitude() override { return latitude; }
    QPixmap GetIcon() override
    {
        QPixmap icon(4, 4);
        icon.fill(Qt::blue);
        return icon;
    }
    ns_PlaceSearch::IMarineObjectDetails_Ptr GetDetails() override { return details; }

    int kind = 1;
    QString name;
    QString category;
    double latitude;
    double longitude;
    QSharedPointer<FakeDetails> details;
};

inline ns_PlaceSearch::IMarineChartObject_Ptr Marine(const QString& name, double latitude, double longitude)
{
    return ns_PlaceSearch::IMarineChartObject_Ptr(new FakeMarineObject(name, latitude, longitude));
}

// What one Search was asked.
struct MarineSearchCall {
    QString group;
    double centreLongitude;
    double centreLatitude;
    int radiusMetres;
};

// Each Search answers the next scripted code (0 "more may be found" once the script ends) and
// adds the next batch of objects to the results.
class FakeMarineSource : public ns_PlaceSearch::MarineObjectSource {
public:
    void ClearSearch() override
    {
        QMutexLocker lock(&mutex);
        ++clears;
        results.clear();
    }
    QStringList GetGroupNames() override { return groups; }
    QString GetCurrentGroupName() override { return currentGroup; }
    QString GetTideGroupName() override { return tideGroup; }
    void GetGroupIcon(QPixmap& out, const QString& groupName) override
    {
        iconsAsked << groupName;
        out = QPixmap(2, 2);
        out.fill(Qt::green);
    }
    int Search(QObject*, const QString& groupName, const ns_PlaceSearch::GeoPosition3D& centre,
               int radiusMetres) override
    {
        int code = 0;
        {
            QMutexLocker lock(&mutex);
            const qsizetype call = calls.size();
            calls.append(MarineSearchCall{groupName, centre.longitude, centre.latitude, radiusMetres});
            if (call < codes.size())
                code = codes[call];
            if (call < batches.size())
                results.append(batches[call]);
        }
        if (holdSearches) {
            std::unique_lock<std::mutex> lock(gateMutex);
            searching = true;
            gateChanged.notify_all();
            gateChanged.wait(lock, [this] { return abortsAsked > 0; });
        }
        return code;
    }
    void RequestAbort() override
    {
        if (whenAborted)
            whenAborted();
        std::lock_guard<std::mutex> lock(gateMutex);
        ++abortsAsked;
        abortedWhileSearching = searching;
        gateChanged.notify_all();
    }
    void GetResults(QList<ns_PlaceSearch::IMarineChartObject_Ptr>& out) override
    {
        QMutexLocker lock(&mutex);
        out = results;
    }
    int GetResultCount() override
    {
        QMutexLocker lock(&mutex);
        return static_cast<int>(results.size());
    }

    // Blocks until a search waits at the gate.
    void WaitUntilSearching()
    {
        std::unique_lock<std::mutex> lock(gateMutex);
        gateChanged.wait(lock, [this] { return searching; });
    }
    QList<MarineSearchCall> Calls()
    {
        QMutexLocker lock(&mutex);
        return calls;
    }

    QStringList groups;
    QString currentGroup;
    QString tideGroup;
    QList<int> codes;
    QList<QList<ns_PlaceSearch::IMarineChartObject_Ptr>> batches;
    QStringList iconsAsked;
    int clears = 0;
    // A search waits at the gate until an abort is asked.
    bool holdSearches = false;
    int abortsAsked = 0;
    bool abortedWhileSearching = false;
    // Called as the abort reaches the source, before the held search is let go.
    std::function<void()> whenAborted;

private:
    QMutex mutex;
    QList<MarineSearchCall> calls;
    QList<ns_PlaceSearch::IMarineChartObject_Ptr> results;
    std::mutex gateMutex;
    std::condition_variable gateChanged;
    bool searching = false;
};

// The search front with a radius list of its own; records what the radii were asked for.
class RadiusFront : public RecordingSearchFront {
public:
    void GetSearchRadii(int radius, int method, const SearchContext&, QList<float>& out) override
    {
        asked << QStringLiteral("radius %1 method %2").arg(radius).arg(method);
        out = radii;
    }
    QList<float> radii{1.0f, 5.0f, 25.0f};
    QStringList asked;
};

// The map-engine service, installed while it lives.
class FakeMapEngineService : public ns_PlaceSearch::IMapEngineServiceLink {
public:
    FakeMapEngineService() { ns_PlaceSearch::SetMapEngineServiceLink(this); }
    ~FakeMapEngineService() override { ns_PlaceSearch::SetMapEngineServiceLink(nullptr); }
    ns_PlaceSearch::MarineObjectSource_Ptr GetMarineObjectSource(int resultLimit) override
    {
        limitsAsked << resultLimit;
        return source;
    }
    QSharedPointer<FakeMarineSource> source = QSharedPointer<FakeMarineSource>::create();
    QList<int> limitsAsked;
};

}  // namespace placesearchtest
