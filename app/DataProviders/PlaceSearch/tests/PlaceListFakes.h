// A scripted place list over named sources: each search step appends the next scripted places
// to the engine output; places count how many of them live, so that a place freed twice or
// leaked shows.
#pragma once

#include "CQuery_EventsMngrImpl.h"
#include "ItemLists.h"
#include "PlaceLists.h"
#include "cvnMapObjectPlaces.h"

#include <QList>
#include <QMap>
#include <QSharedPointer>

#include <atomic>
#include <functional>

namespace placesearchtest {

inline std::atomic<int> g_livePlaces{0};

// A point of interest (kind 16) or a map object (kind 11) at a distance, that counts itself.
template <class TBase>
class CountedPlaceOf : public TBase {
public:
    CountedPlaceOf(float distance, int32_t tag)
    {
        this->SetDistance(distance);
        this->SetValue(tag);
        ++g_livePlaces;
    }
    ~CountedPlaceOf() override { --g_livePlaces; }
};
using CountedMember = CountedPlaceOf<cvnPlaceKind16>;
using CountedObject = CountedPlaceOf<cvnPlaceKind11>;

// The tag a counted place was made with.
inline int32_t TagOf(const cvnBCPlace* place)
{
    if (place->GetKind() == cvnPlaceKind16::kKind)
        return static_cast<const cvnPlaceKind16*>(place)->GetValue();
    return static_cast<const cvnPlaceKind11*>(place)->GetValue();
}

inline QList<int32_t> TagsOf(const PlaceOutput& output)
{
    QList<int32_t> tags;
    for (int i = 0; i < output.GetCount(); ++i)
        tags << TagOf(output.GetAt(i));
    return tags;
}

// A database known by its path alone, without regions.
class FakeDatabase : public ns_PlaceSearch::IPlaceDatabase {
public:
    explicit FakeDatabase(QByteArray path) : path(std::move(path)) {}
    QByteArray GetPath() const override { return path; }
    int GetKind() const override { return 0; }
    int GetRegionCount() const override { return 0; }
    const ns_PlaceSearch::IPlaceRegion* GetRegion(int) const override { return nullptr; }
    QByteArray path;
};

class FakeRegion : public ns_PlaceSearch::IPlaceRegion {
public:
    explicit FakeRegion(QByteArray name) : name(std::move(name)) {}
    QByteArray GetName() const override { return name; }
    void GetBoundingBox(double out[4]) const override { out[0] = out[1] = out[2] = out[3] = 0.0; }
    QByteArray name;
};

// The search centre of a list: location mode and reached radius.
class FakeCentre : public ns_PlaceSearch::ISearchMethod {
public:
    ns_PlaceSearch::IQuery* GetQuery() override { return nullptr; }
    int IsLimitReached() override { return 0; }
    void SetMethod(int value) override { mode = value; }
    int GetMethod() override { return mode; }
    void SetRadius(int km) override { radius = km; }
    int GetRadius() override { return radius; }
    void SetReferenceDistance(double value, bool force) override
    {
        reached = value;
        forced = force;
    }
    double GetReferenceDistance() override { return reached; }
    int IsAreaWithinMap() override { return 1; }

    int mode = 2;
    int radius = 0;
    double reached = 0.0;
    bool forced = false;
};

// One engine step: the places it appends (distance and kind), whether it succeeds.
struct ScriptedPlace {
    float distance;
    bool member = true;   // kind 16, else kind 11
};
struct ScriptedStep {
    QList<ScriptedPlace> places;
    bool succeeds = true;
};

class ScriptedPlaceList : public ns_PlaceSearch::CPlaceList {
public:
    explicit ScriptedPlaceList(const ns_PlaceSearch::SSourceQueryParams& params) : CPlaceList(params) {}
    ~ScriptedPlaceList() override { WaitForWorker(); }

    bool SearchStep() override
    {
        ++steps;
        if (script.isEmpty())
            return true;
        const ScriptedStep step = script.takeFirst();
        for (const ScriptedPlace& place : step.places) {
            cvnBCPlace* made = place.member ? static_cast<cvnBCPlace*>(new CountedMember(place.distance, nextTag))
                                            : static_cast<cvnBCPlace*>(new CountedObject(place.distance, nextTag));
            ++nextTag;
            EngineOutput().Add(made);
        }
        if (onStep)
            onStep(*this);
        return step.succeeds;
    }
    // Appends places with these distances straight to the engine output, tags from nextTag.
    void Output(const QList<float>& distances)
    {
        for (float distance : distances)
            EngineOutput().Add(new CountedMember(distance, nextTag++));
    }

    void GetCountText(QString& out) override { out = QString::number(GetCount()); }
    void GetInfoText(QString& out) override { out.clear(); }
    ns_PlaceSearch::IItemList_Ptr GetItemView(bool /*refresh*/) override
    {
        ++views;
        auto list = QSharedPointer<ns_PlaceSearch::CObjectList>::create();
        for (const auto& item : items)
            list->Append(item);
        return list;
    }
    ns_PlaceSearch::IItemList_Ptr BuildItems(bool rebuild) override { return GetItemView(rebuild); }
    QList<ns_PlaceSearch::IQuery_Ptr> CreateChildQueries(int) override { return {}; }

    void RequestAbort() override { aborted.store(true); }
    int IsAbortRequested() override { return aborted.load() ? 1 : 0; }
    void ClearAbortRequest() override { aborted.store(false); }
    int HasSearchMethod() override { return withCentre ? 1 : 0; }
    ns_PlaceSearch::ISearchMethod* GetSearchMethodInterface() override { return withCentre ? &centre : nullptr; }

    ns_PlaceSearch::CPlaceList* ProcessResults(PlaceOutput& places, bool isMain) override
    {
        processed << qMakePair(isMain, places.GetCount());
        return this;
    }
    uint32_t ResolvePlace(cvnBCPlace& place) override
    {
        ++resolves;
        return resolveCodes.value(TagOf(&place), 0u);
    }

    using CPlaceList::SetRequest;

    QList<ScriptedStep> script;
    std::function<void(ScriptedPlaceList&)> onStep;
    int32_t nextTag = 0;
    int steps = 0;
    int views = 0;
    int resolves = 0;
    QMap<int32_t, uint32_t> resolveCodes;
    QList<QPair<bool, int>> processed;
    QList<ns_PlaceSearch::ISearchableObject_Ptr> items;
    std::atomic<bool> aborted{false};
    bool withCentre = false;
    FakeCentre centre;
};

}  // namespace placesearchtest
