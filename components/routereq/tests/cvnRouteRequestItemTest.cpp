#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "cvnRCResult.h"
#include "cvnRouteRequest.h"
#include "cvnRouteRequestItem.h"

// Doubles of the route results that the route calculation shares.
class cvnRCManeuverListData_t : public cvnCRefCountedData {
public:
    explicit cvnRCManeuverListData_t(int& alive) : cvnCRefCountedData(0x05000003, 64, true), m_alive(alive)
    {
        ++m_alive;
    }

protected:
    ~cvnRCManeuverListData_t() override { --m_alive; }

private:
    int& m_alive;
};

class cvnRCPathListsData_t : public cvnCRefCountedData {
public:
    explicit cvnRCPathListsData_t(int& alive) : cvnCRefCountedData(0x05000002, 64, true), m_alive(alive) { ++m_alive; }

protected:
    ~cvnRCPathListsData_t() override { --m_alive; }

private:
    int& m_alive;
};

namespace {

struct ItemDeleter {
    void operator()(cvnRouteRequestItem* item) const { item->Release(); }
};
using ItemRef = std::unique_ptr<cvnRouteRequestItem, ItemDeleter>;

ItemRef NewItem()
{
    auto* item = new cvnRouteRequestItem;
    item->AddRef();
    return ItemRef(item);
}

// A request with every owned part filled, and results held only by the request.
void Fill(cvnRouteRequest& request, int& alive)
{
    request.words[0] = 11;
    request.words[2] = 13;
    request.body.count = 2;
    request.body.location.stop.texts[0] = u"start of the route, long enough for the heap";
    request.body.secondStop.texts[3] = u"second stop description, long enough for the heap";
    request.body.value = 750;
    cvnRouteStop_t stops[2];
    stops[0].info.texts[1] = u"first stop text that lives on the heap";
    stops[1].info.texts[2] = u"second stop text that lives on the heap";
    stops[1].value = 9;
    ASSERT_EQ(request.body.stops.Assign(2, stops), 0);
    request.options.values[1] = 42;
    request.options.integers.Append(5);
    request.options.integers.Append(6);
    request.options.firstList = {1, 2, 3};
    request.options.secondList = {4};
    request.result.status[2] = 77;

    cvnRCResult::ManeuverListPtr maneuvers;
    maneuvers.Assign(new cvnRCManeuverListData_t(alive));
    cvnRCResult::PathListsPtr paths;
    paths.Assign(new cvnRCPathListsData_t(alive));
    request.result.SetManeuverList(&maneuvers);
    request.result.SetPathLists(&paths);
}

TEST(RouteRequestItem, HoldsADeepCopyOfTheRequest)
{
    int alive = 0;
    ItemRef item = NewItem();
    {
        cvnRouteRequest source;
        Fill(source, alive);
        ASSERT_EQ(alive, 2);
        item->SetRequest(&source);
        const cvnRouteRequest* copy = item->GetRequest();
        ASSERT_NE(copy, nullptr);
        ASSERT_NE(copy, &source);

        // Nothing owned is shared: arrays, texts and result holders are the copy's own.
        EXPECT_NE(copy->body.stops.GetStops(), source.body.stops.GetStops());
        EXPECT_NE(copy->body.stops.GetStops()[0].info.texts[1].data(),
                  source.body.stops.GetStops()[0].info.texts[1].data());
        EXPECT_NE(copy->body.location.stop.texts[0].data(), source.body.location.stop.texts[0].data());
        EXPECT_NE(copy->options.integers.GetValues(), source.options.integers.GetValues());
        EXPECT_NE(copy->options.firstList.data(), source.options.firstList.data());
        ASSERT_NE(copy->result.maneuverList, nullptr);
        ASSERT_NE(copy->result.pathLists, nullptr);
        EXPECT_NE(copy->result.maneuverList, source.result.maneuverList);
        EXPECT_NE(copy->result.pathLists, source.result.pathLists);
        // ... while the result items themselves are shared.
        EXPECT_EQ(copy->result.maneuverList->Get(), source.result.maneuverList->Get());
        EXPECT_EQ(copy->result.pathLists->Get(), source.result.pathLists->Get());
    }
    // The source is gone; the copy still holds everything, the result items included.
    EXPECT_EQ(alive, 2);
    const cvnRouteRequest* copy = item->GetRequest();
    EXPECT_EQ(copy->words[0], 11u);
    EXPECT_EQ(copy->words[2], 13u);
    EXPECT_EQ(copy->body.count, 2u);
    EXPECT_EQ(copy->body.value, 750);
    EXPECT_EQ(copy->body.location.stop.texts[0], u"start of the route, long enough for the heap");
    EXPECT_EQ(copy->body.secondStop.texts[3], u"second stop description, long enough for the heap");
    ASSERT_EQ(copy->body.stops.GetCount(), 2u);
    EXPECT_EQ(copy->body.stops.GetStops()[1].info.texts[2], u"second stop text that lives on the heap");
    EXPECT_EQ(copy->body.stops.GetStops()[1].value, 9);
    EXPECT_EQ(copy->body.location.match.distanceToEnd, 10);
    EXPECT_EQ(copy->options.values[1], 42);
    ASSERT_EQ(copy->options.integers.GetCount(), 2u);
    EXPECT_EQ(copy->options.integers.GetValues()[1], 6);
    EXPECT_EQ(copy->options.secondList, (std::vector<int32_t>{4}));
    EXPECT_EQ(copy->result.status[1], -1);
    EXPECT_EQ(copy->result.status[2], 77);

    item.reset();
    EXPECT_EQ(alive, 0);
}

TEST(RouteRequestItem, SetRequestReplacesOrEmpties)
{
    int alive = 0;
    ItemRef item = NewItem();
    EXPECT_EQ(item->GetRequest(), nullptr);
    {
        cvnRouteRequest source;
        Fill(source, alive);
        item->SetRequest(&source);
    }
    // Its own request as the source: kept, not lost.
    item->SetRequest(item->GetRequest());
    ASSERT_NE(item->GetRequest(), nullptr);
    EXPECT_EQ(item->GetRequest()->body.stops.GetStops()[0].info.texts[1], u"first stop text that lives on the heap");
    EXPECT_EQ(alive, 2);

    cvnRouteRequest plain;
    item->SetRequest(&plain);
    EXPECT_EQ(alive, 0);
    ASSERT_NE(item->GetRequest(), nullptr);
    EXPECT_EQ(item->GetRequest()->result.maneuverList, nullptr);
    EXPECT_EQ(item->GetRequest()->body.value, 500);

    item->SetRequest(nullptr);
    EXPECT_EQ(item->GetRequest(), nullptr);
}

TEST(RouteRequestItem, IsSharedByReferenceNeverCopied)
{
    ItemRef item = NewItem();
    ItemRef other = NewItem();
    uint8_t* bytes = nullptr;
    uint32_t length = 0;
    uint16_t tag = 0;
    const uint8_t some[4] = {1, 2, 3, 4};
    EXPECT_EQ(item->GetDataID(), 0x05000064u);
    EXPECT_EQ(item->SetData(other.get()), -1);
    EXPECT_EQ(item->ToBytes(bytes, length, tag), -1);
    EXPECT_EQ(item->SetFromBytes(0x05000064, some, sizeof some, 0), -1);
    delete[] bytes;
}

}  // namespace
