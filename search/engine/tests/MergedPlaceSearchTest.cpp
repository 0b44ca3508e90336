#include "CMergedPlaceSearch.h"

#include "CAddressSearcher.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// One map whose places lie at given distances (metres) from the centre; a search within a
// radius keeps those inside, sorted.
class FakeMap : public IPlaceMapSearch {
public:
    explicit FakeMap(std::vector<uint32_t> metres, bool usable = true, bool fails = false)
        : m_metres(std::move(metres)), m_usable(usable), m_fails(fails)
    {
    }
    bool IsUsable() override { return m_usable; }
    int StartNearSearch(const MapPoint&, int capacity, double radiusKm, uint32_t, const char*) override
    {
        radii.push_back(radiusKm);
        if (m_fails)
            return kPlaceBadState;
        m_list.Reset(capacity);
        int id = 1;
        for (uint32_t m : m_metres) {
            CPlaceRecord r;
            r.placeId = id;
            r.position[0] = id++;
            if (m <= radiusKm * 1000.0)
                m_list.Offer(m, r, false, nullptr);
        }
        return kPlaceOk;
    }
    const CPlaceResultList* Results() override { return m_fails ? nullptr : &m_list; }
    std::vector<double> radii;

private:
    std::vector<uint32_t> m_metres;
    bool m_usable;
    bool m_fails;
    CPlaceResultList m_list;
};

TEST(MergedPlaceSearch, RadiusSteps)
{
    struct Case {
        const char* what;
        double radius;
        uint32_t flags;
        double lastRadius;
        int merged;
    };
    // Two maps: 1 + 1 hits within 2 km, 2 + 1 within 3, 3 + 2 within 6, 5 + 6 within 15.
    const Case cases[] = {
        {"half the capacity", 0.0, 0, 6.0, 5},
        {"the whole capacity", 0.0, kPlaceSearchFillList, 15.0, 10},
        {"one radius", 3.0, 0, 3.0, 3},
    };
    for (const Case& c : cases) {
        FakeMap a({500, 2500, 5000, 7000, 14000, 50000});
        FakeMap b({1500, 5500, 9000, 10000, 11000, 12000});
        std::vector<IPlaceMapSearch*> maps = {&a, &b};
        CMergedPlaceSearch search;
        EXPECT_EQ(search.SearchNear(maps, {0, 0}, 10, c.radius, c.flags, ""), c.merged) << c.what;
        EXPECT_EQ(search.LastRadius(), c.lastRadius) << c.what;
        EXPECT_EQ(a.radii.back(), c.lastRadius) << c.what;
        for (int i = 1; i < search.MergedCount(); ++i)
            EXPECT_LE(search.Merged().At(i - 1).key, search.Merged().At(i).key) << c.what;
    }
    // The first radius step with at least 5 merged hits: 6 km, in key order with map indexes.
    FakeMap a({500, 2500, 5000, 7000});
    FakeMap b({1500, 5500});
    std::vector<IPlaceMapSearch*> maps = {&a, &b};
    CMergedPlaceSearch search;
    ASSERT_EQ(search.SearchNear(maps, {0, 0}, 10, 0.0, 0, ""), 5);
    std::vector<int16_t> mapsOf;
    const CPlaceResultEntry* entry = nullptr;
    while (search.Step(kPlaceStepNext, &entry) == kPlaceOk)
        mapsOf.push_back(entry->mapIndex);
    EXPECT_EQ(mapsOf, (std::vector<int16_t>{0, 1, 0, 0, 1}));
    EXPECT_EQ(search.Step(kPlaceStepPrevious, &entry), kPlaceOk);
    EXPECT_EQ(entry->key, 5500u);
}

TEST(MergedPlaceSearch, FailingAndUnusableMapsAddNothing)
{
    FakeMap broken({100}, true, true);
    FakeMap unusable({100, 200}, false);
    FakeMap good({300, 400});
    std::vector<IPlaceMapSearch*> maps = {&broken, nullptr, &unusable, &good};
    CMergedPlaceSearch search;
    EXPECT_EQ(search.SearchNear(maps, {0, 0}, 4, 1.0, 0, ""), 2);
    EXPECT_TRUE(unusable.radii.empty());
    EXPECT_EQ(search.Merged().At(0).mapIndex, 3);
    // Nothing anywhere: every step gives up.
    std::vector<IPlaceMapSearch*> none = {&broken};
    EXPECT_EQ(search.SearchNear(none, {0, 0}, 4, 0.0, 0, ""), 0);
    EXPECT_EQ(broken.radii.size(), 5u);   // one radius before, then the four steps
    const CPlaceResultEntry* entry = nullptr;
    EXPECT_EQ(search.Step(kPlaceStepNext, &entry), kPlaceNoFurtherEntry);
    EXPECT_EQ(search.Step(kPlaceStepLast, &entry), kPlaceIndexOutOfRange);
}

TEST(PlaceReference, PositionAndRecord)
{
    PlaceReference none;
    EXPECT_FALSE(none.PointsAtSomething());
    struct Case {
        int32_t w0, w1, w2;
        bool set;
    };
    const Case cases[] = {
        {0x00010002, 5, 0x00000003, true},
        {0x0001FFFF, 5, 3, false},   // low half 0xFFFF
        {0x00000002, 5, 3, false},   // high half 0
        {0x00010002, 0, 3, false},
        {0x00010002, 5, 0x00030000, false},   // third word's low half 0
    };
    for (const Case& c : cases) {
        PlaceReference r;
        r.position[0] = c.w0;
        r.position[1] = c.w1;
        r.position[2] = c.w2;
        EXPECT_EQ(r.HasPosition(), c.set) << std::hex << c.w0 << " " << c.w1 << " " << c.w2;
    }
    CPlaceResultEntry e;
    e.record.recordNumber = 12;
    e.record.position[0] = 0x00010002;
    e.record.position[1] = 7;
    e.record.position[2] = 9;
    PlaceReference byRecord = PlaceReferenceOf(e, false);
    EXPECT_EQ(byRecord.recordNumber, 12);
    EXPECT_FALSE(byRecord.HasPosition());
    EXPECT_TRUE(byRecord.PointsAtSomething());
    PlaceReference byPosition = PlaceReferenceOf(e, true);
    EXPECT_EQ(byPosition.recordNumber, -1);
    EXPECT_TRUE(byPosition.HasPosition());
    e.record.recordNumber = 0;
    EXPECT_EQ(PlaceReferenceOf(e, false).recordNumber, -1);
}

class NoAddressMap : public IAddressSearchMap {
public:
    bool GetLayerDescriptor(uint16_t*, uint16_t*) override { return false; }
    bool GetLayerRecord(uint16_t, LayerRecord*) override { return false; }
    CDbSearchCursor* GetTable(uint16_t) override { return nullptr; }
    CDbTextTableHandle* GetCodeTable() override { return nullptr; }
};

TEST(SharedSearcherRef, LastReleaseDestroys)
{
    // Run under the sanitizers: a searcher destroyed early or never shows as a fault or a leak.
    NoAddressMap map;
    CAddressSearcher* searcher = nullptr;
    CAddressSearcher::Create(&searcher, map);
    ASSERT_NE(searcher, nullptr);
    SharedAddressSearcher* pair = CSharedSearcherRef::MakePair(searcher);
    ASSERT_NE(pair, nullptr);
    {
        CSharedSearcherRef first;
        first.Assign(pair);
        EXPECT_EQ(pair->references, 1u);
        {
            CSharedSearcherRef second = first;
            EXPECT_EQ(pair->references, 2u);
            second = second;   // taking the new reference first keeps the pair alive
            EXPECT_EQ(pair->references, 2u);
        }
        EXPECT_EQ(pair->references, 1u);
        EXPECT_EQ(first.Get()->searcher, searcher);
    }
    // A pair no one referenced yet goes on its first release too.
    CSharedSearcherRef lone;
    lone.Assign(CSharedSearcherRef::MakePair(nullptr));
    lone.Assign(nullptr);
    EXPECT_EQ(lone.Get(), nullptr);
}

}  // namespace
