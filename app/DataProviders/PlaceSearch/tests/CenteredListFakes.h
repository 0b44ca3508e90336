// Test doubles of the centred lists: rows over the shown places, a centred list with a scripted
// step, the scripted engine as the radius searches call it (each request recorded), and the
// two radius lists over it.
#pragma once

#include "FakePlaceEngine.h"
#include "PlaceSearchFakes.h"
#include "RadiusSearch.h"
#include "cvnCGenericOutput.h"
#include "cvnMapObjectPlaces.h"

#include <QList>
#include <QMap>
#include <QSharedPointer>

#include <functional>
#include <vector>

namespace centredtest {

using ns_PlaceSearch::ISearchableObject_Ptr;

// One row per place of the shown list, named after the place; counts the loads of each row.
class PlaceRows : public ns_PlaceSearch::IItemList {
public:
    explicit PlaceRows(QSharedPointer<PlaceOutput> places) : places(std::move(places)) {}
    int GetCount() override { return places ? places->GetCount() : 0; }
    void GetItem(ISearchableObject_Ptr& out, int index) override
    {
        ++loads[index];
        out.reset();
        if (places && index >= 0 && index < places->GetCount())
            out.reset(new placesearchtest::PlainObject(ns_PlaceSearch::fakeengine::FakePlaceName(places->GetAt(index))));
    }
    QSharedPointer<PlaceOutput> places;
    QMap<int, int> loads;
};

// A point of interest with a record identifier, a distance (-1.0 unknown) and a position.
inline cvnPlaceKind16* MakePoint(int32_t record, float distance, double x = 0.0, double y = 0.0)
{
    auto* point = new cvnPlaceKind16();
    point->SetRecordId(record);
    point->SetDistance(distance);
    point->SetPosition(x, y);
    const std::u16string name = u"P" + std::u16string(1, static_cast<char16_t>(u'0' + record % 10));
    point->SetName(name.c_str());
    return point;
}

// Rows and item objects common to the test lists.
template <class TBase>
class RowsOf : public TBase {
public:
    using TBase::TBase;
    ~RowsOf() override { this->WaitForWorker(); }

    ns_PlaceSearch::IItemList_Ptr CreateItemAccessor(bool /*rebuild*/) override
    {
        rows = QSharedPointer<PlaceRows>::create(this->ShownPlaces());
        return rows;
    }
    ns_PlaceSearch::ISearchableMapObject_Ptr CreateItemObject(const cvnBCPlace& place) override
    {
        objectsMadeFor << &place;
        return {};
    }
    bool CanOpenItems(int index) override { return index != closedRow; }

    QSharedPointer<PlaceRows> rows;
    QList<const cvnBCPlace*> objectsMadeFor;
    int closedRow = -100;
};

// A centred list whose step appends the next scripted distances to the engine output.
class ScriptedCentredList : public RowsOf<ns_PlaceSearch::CCenteredPlaceList> {
public:
    using RowsOf::RowsOf;
    ~ScriptedCentredList() override { WaitForWorker(); }

    bool SearchStep() override
    {
        ++steps;
        const QList<float> distances = script.isEmpty() ? QList<float>() : script.takeFirst();
        for (float distance : distances)
            EngineOutput().Add(MakePoint(nextRecord++, distance));
        if (onStep)
            onStep(*this);
        return true;
    }

    QList<QList<float>> script;
    std::function<void(ScriptedCentredList&)> onStep;
    int32_t nextRecord = 0;
    int steps = 0;
};

// What one call of the engine was asked.
struct RecordedSearch {
    bool group;
    ns_PlaceSearch::SRadiusRequest request;
};

// The scripted engine behind the radius lists: each search runs the engine's next step with a
// continue question (no rebuilt output) after every place.
class FakeRadiusEngine : public ns_PlaceSearch::IRadiusSearchEngine {
public:
    explicit FakeRadiusEngine(ns_PlaceSearch::fakeengine::FakePlaceEngine& engine) : engine(engine) {}

    int32_t SearchPOIs(ns_PlaceSearch::SRadiusRequest& request, PlaceOutput& output, int32_t* maximumCount,
                       const Progress& progress) override
    {
        return Run(false, request, output, maximumCount, progress);
    }
    int32_t SearchGroup(ns_PlaceSearch::SRadiusRequest& request, PlaceOutput& output, int32_t* maximumCount,
                        const Progress& progress) override
    {
        return Run(true, request, output, maximumCount, progress);
    }
    int32_t ResolvePlace(ns_PlaceSearch::SRadiusRequest& request, cvnBCPlace& place,
                         const AbortTest& abortTest) override
    {
        resolveModes << request.resolveMode[1];
        return engine.Resolve(&place, abortTest);
    }

    QList<float> Radii() const
    {
        QList<float> radii;
        for (const RecordedSearch& search : searches)
            radii << search.request.radius;
        return radii;
    }

    ns_PlaceSearch::fakeengine::FakePlaceEngine& engine;
    std::vector<RecordedSearch> searches;
    QList<int32_t> maximumCounts;
    QList<uint8_t> resolveModes;
    // Called before each search with its number (from 0).
    std::function<void(int)> beforeSearch;

private:
    int32_t Run(bool group, ns_PlaceSearch::SRadiusRequest& request, PlaceOutput& output, int32_t* maximumCount,
                const Progress& progress)
    {
        if (beforeSearch)
            beforeSearch(static_cast<int>(searches.size()));
        searches.push_back(RecordedSearch{group, request});
        maximumCounts << (maximumCount != nullptr ? *maximumCount : -1);
        return engine.RunStep(output, [&](int found, double radius) {
            return progress ? progress(found, radius, nullptr, false) : true;
        });
    }
};

class TestPOIList : public RowsOf<ns_PlaceSearch::CPOIRadiusList> {
public:
    using RowsOf::RowsOf;
    ~TestPOIList() override { WaitForWorker(); }
};

class TestGroupList : public RowsOf<ns_PlaceSearch::CGroupRadiusList> {
public:
    using RowsOf::RowsOf;
    ~TestGroupList() override { WaitForWorker(); }
    using CGroupRadiusList::ProcessResults;
};

}  // namespace centredtest
