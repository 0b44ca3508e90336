// Test doubles of the search-nearby provider's seams: the data managers over a real user
// geodata store (queries in the store's language, the held result freed at once) and a place
// search that plays a script on its own thread, one step each time the test advances it.
#pragma once

#include "SearchNearbyServices.h"

#include "UGDS.h"
#include "UgdsApi.h"
#include "UgdsCellGrid.h"
#include "UgdsQueryExec.h"
#include "UgdsRouteStore.h"
#include "UgdsTrackStore.h"

#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

namespace searchnearbytest {

class IdList : public SearchNearby::ITrackList {
public:
    std::vector<UgdsManager::UgdsID_t> ids;
    std::vector<bool> excluded;
    std::vector<int> points;

    int Count() const override { return static_cast<int>(ids.size()); }
    UgdsManager::UgdsID_t ObjectId(int position) const override
    {
        return position >= 0 && position < Count() ? ids[static_cast<size_t>(position)] : 0;
    }
    bool IsExcluded(int position) const override { return excluded.at(static_cast<size_t>(position)); }
    QString PointCountText(int position) const override
    {
        return QString::number(points.at(static_cast<size_t>(position)));
    }
};

class StoreManagers : public SearchNearby::IUserDataManagers {
public:
    explicit StoreManagers(UgdsApi& api) : api_(api) {}

    std::shared_ptr<SearchNearby::IObjectList> Query(int kind, const QString& text) override
    {
        texts.push_back(text);
        auto list = Run(text);
        if (afterQuery)
            afterQuery(kind);
        return list;
    }
    QString TrackQueryText(double longitude, double latitude) override
    {
        return QStringLiteral("SEARCH(TRACKS),SORT_BY(NEAREST(%1, %2))")
            .arg(QString::number(latitude, 'f', 6), QString::number(longitude, 'f', 6));
    }
    std::shared_ptr<SearchNearby::ITrackList> QueryTracks(const QString& text) override
    {
        texts.push_back(text);
        auto list = Run(text);
        if (list) {
            for (const UgdsManager::UgdsID_t id : list->ids) {
                list->excluded.push_back(excludedTracks.count(id) != 0);
                TrackHeader header;
                list->points.push_back(TRKI_ReadHeader(*api_.Engine(), id, header, false) == 1 ? header.count : 0);
            }
        }
        return list;
    }
    bool GetObjectShortInfo(UgdsManager::UgdsID_t id, UgdsStorePoint_t& position) override
    {
        ++shortInfoReads;
        UgdsCellPoint point;
        if (CP_GetShortInfo(*api_.Engine(), id, point) != 1)
            return false;
        position.lon = point.lon;
        position.lat = point.lat;
        return true;
    }
    bool GetTrackBox(UgdsManager::UgdsID_t id, SearchNearby::GeoBox& box) override
    {
        TrackHeader header;
        return TRKI_ReadHeader(*api_.Engine(), id, header, false) == 1 && Box(header.minPt, header.maxPt, box);
    }
    bool GetRouteBox(UgdsManager::UgdsID_t id, SearchNearby::GeoBox& box) override
    {
        RouteHeader header;
        return RTEI_ReadHeader(*api_.Engine(), id, header) == 1 && Box(header.minPt, header.maxPt, box);
    }

    std::vector<QString> texts;
    std::set<UgdsManager::UgdsID_t> excludedTracks;
    std::function<void(int kind)> afterQuery;
    int shortInfoReads = 0;

private:
    std::shared_ptr<IdList> Run(const QString& text)
    {
        const std::u16string query = text.toStdU16String();
        const UgdsQueryResult* result = api_.Query(query.c_str());
        if (result == nullptr)
            return nullptr;
        auto list = std::make_shared<IdList>();
        list->ids.assign(result->ids, result->ids + result->count);
        api_.FreeQueryResult();
        return list;
    }
    static bool Box(const uint32_t* min, const uint32_t* max, SearchNearby::GeoBox& box)
    {
        box.longitude1 = UgdsApi::StoreUnitsToLon(min[0]);
        box.latitude1 = UgdsApi::StoreUnitsToLat(min[1]);
        box.longitude2 = UgdsApi::StoreUnitsToLon(max[0]);
        box.latitude2 = UgdsApi::StoreUnitsToLat(max[1]);
        return true;
    }

    UgdsApi& api_;
};

// One step of the script: the places found so far (nearest first) and then either the radius
// searched or the end of the search.
struct PlaceStep {
    SearchNearby::PlaceList places;
    double radius = 0;
    bool last = false;
};

class ScriptedPlaceSearch : public SearchNearby::INearbyPlaceSearch {
public:
    ScriptedPlaceSearch(double longitude, double latitude, std::deque<PlaceStep> script)
        : longitude(longitude), latitude(latitude), script_(std::move(script))
    {
    }
    ~ScriptedPlaceSearch() override
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }
    void Start() override
    {
        started = true;
        thread_ = std::thread([this] { Run(); });
    }
    std::shared_ptr<const SearchNearby::PlaceList> CurrentList() const override
    {
        std::lock_guard lock(mutex_);
        return list_;
    }
    // Lets the thread play the next step.
    void Advance()
    {
        {
            std::lock_guard lock(mutex_);
            ++allowed_;
        }
        wake_.notify_all();
    }
    // True once the thread has played every step it was allowed.
    bool Idle() const
    {
        std::lock_guard lock(mutex_);
        return played_ == allowed_;
    }

    const double longitude, latitude;
    bool started = false;

private:
    void Run()
    {
        emit ThreadStarted();
        for (;;) {
            PlaceStep step;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stop_ || allowed_ > played_; });
                if (stop_ || script_.empty())
                    return;
                step = std::move(script_.front());
                script_.pop_front();
                list_ = std::make_shared<const SearchNearby::PlaceList>(step.places);
            }
            if (step.last) {
                emit QueryDone();
                emit ThreadStopped();
            } else {
                emit ListChanged(step.radius);
            }
            std::lock_guard lock(mutex_);
            ++played_;
        }
    }

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<PlaceStep> script_;
    std::shared_ptr<const SearchNearby::PlaceList> list_ = std::make_shared<const SearchNearby::PlaceList>();
    int allowed_ = 0;
    int played_ = 0;
    bool stop_ = false;
    std::thread thread_;
};

// A screen's receiver of the provider's signals.
class SignalCounter : public QObject {
    Q_OBJECT

public slots:
    void OnReset() { ++resets; }
    void OnStatus(bool running) { statuses.push_back(running); }

public:
    int resets = 0;
    std::vector<bool> statuses;
};

}  // namespace searchnearbytest
