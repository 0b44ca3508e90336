#include "CMapContext.h"

#include "CCoordinateSystem.h"
#include "CMarineTypeTable.h"
#include "CSearchTable.h"
#include "CUnitObject.h"
#include "EngMemory.h"
#include "IExternalDBase.h"
#include "IPhonemeSet.h"
#include "IPlaceSearchConfig.h"
#include "LayerDataServices.h"
#include "MapDatabaseServices.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Objects of the doubles alive right now, of every kind together.
int g_live = 0;

struct FakeDb : IExternalDBase {
    void* handle;
    explicit FakeDb(void* h) : handle(h) { ++g_live; }
    ~FakeDb() override { --g_live; }
    IExternalDBase* Clone(void* h) override { return new FakeDb(h); }
};

struct FakeSearch : CSearchTable {
    void* handle;
    explicit FakeSearch(void* h) : handle(h) { ++g_live; }
    ~FakeSearch() override { --g_live; }
    CSearchTable* Clone(void* h) override { return new FakeSearch(h); }
};

struct FakePlaces : IPlaceSearchConfig {
    void* handle;
    explicit FakePlaces(void* h) : handle(h) { ++g_live; }
    ~FakePlaces() override { --g_live; }
    IPlaceSearchConfig* CloneForSession(void* h) const override { return new FakePlaces(h); }
};

struct FakePhonemes : IPhonemeSet {
    void* handle;
    explicit FakePhonemes(void* h) : handle(h) { ++g_live; }
    ~FakePhonemes() override { --g_live; }
    IPhonemeSet* CloneForTask(void* h) const override { return new FakePhonemes(h); }
};

struct FakeMarine : CMarineTypeTable {
    int mode;
    explicit FakeMarine(int m) : mode(m) { ++g_live; }
    ~FakeMarine() override { --g_live; }
    CMarineTypeTable* Copy(int layerMode) override { return new FakeMarine(layerMode); }
    void Destroy() override { delete this; }
};

struct FakeCoords : CCoordinateSystem {
    FakeCoords() { ++g_live; }
    FakeCoords(const FakeCoords&) : CCoordinateSystem() { ++g_live; }
    ~FakeCoords() override { --g_live; }
    CCoordinateSystem* Clone() const override { return new FakeCoords(*this); }
};

struct FakeUnits : CUnitObject {
    FakeUnits() { ++g_live; }
    ~FakeUnits() override { --g_live; }
    CUnitObject* Copy() const override { return new FakeUnits; }
    uint32_t GetValue() const override { return 77; }
    void Destroy() override { delete this; }
};

struct FakeLayerView : CLayerData {
    int mode;
    void* workBuffer;
};

struct FakeLayerServices : ILayerDataServices {
    bool failOpen = false;
    int closed = 0;

    CLayerData* Open(CLayerData*, int mode, void* workBuffer) override
    {
        if (failOpen) {
            return nullptr;
        }
        auto* view = new FakeLayerView;
        view->mode = mode;
        view->workBuffer = workBuffer;
        ++g_live;
        return view;
    }
    int Close(CLayerData* layerData) override
    {
        ++closed;
        delete static_cast<FakeLayerView*>(layerData);
        --g_live;
        return 1;
    }
};

int g_dbCells = 0;

void* CountingDbMalloc(size_t size)
{
    ++g_dbCells;
    return std::malloc(size);
}

void CountingDbFree(void* block, uintptr_t)
{
    if (block != nullptr) {
        --g_dbCells;
    }
    std::free(block);
}

class MapContextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_live = 0;
        g_dbCells = 0;
        EngSetDbAllocator(&CountingDbMalloc, &CountingDbFree);
        EngSetLayerDataServices(&services);
        // The engine's context as the start-up leaves it; its layer data is a view too, so that
        // the services' Close can take it back.
        engine.layerData = services.Open(nullptr, 0, nullptr);
        engine.coordSystem = new FakeCoords;
        engine.scalePair = static_cast<MapScalePair*>(EngAlloc(sizeof(MapScalePair)));
        *engine.scalePair = {12, 34};
        engine.marineTable = new FakeMarine(0);
        engine.unitObject = new FakeUnits;
        engine.unitValue = engine.unitObject->GetValue();
        void* handle = engine.GetDbHandle();
        engine.addressDb = new FakeDb(handle);
        engine.searchTable = new FakeSearch(handle);
        engine.placeSearch = new FakePlaces(handle);
        engine.phonemeSet = new FakePhonemes(handle);
        engine.values[0] = 2.5;
        engine.values[1] = 0.25;
        engine.values[2] = 4.0;
        baseLive = g_live;
    }
    void TearDown() override
    {
        engine.Release();
        EXPECT_EQ(g_live, 0) << "the engine context's release leaves objects behind";
        EngSetLayerDataServices(nullptr);
    }

    FakeLayerServices services;
    CMapContext engine;
    int baseLive = 0;
};

TEST(MapContextFresh, StartsEmptyWithOwnWorkBufferAndNoHandle)
{
    CMapContext context;
    EXPECT_FALSE(context.IsValid());
    EXPECT_NE(context.GetWorkBuffer(), nullptr);
    EXPECT_EQ(context.DbHandleShares(), 0);
    EXPECT_DOUBLE_EQ(context.values[0], -1.0);
    EXPECT_DOUBLE_EQ(context.values[1], 0.1);
    EXPECT_DOUBLE_EQ(context.values[2], 1.0);
    EXPECT_EQ(context.ownsDatabases, 1);
    EXPECT_EQ(context.session, 1);
}

TEST_F(MapContextTest, DbHandleIsMadeOnceAndHoldsTheWorkBuffer)
{
    void* handle = engine.GetDbHandle();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(engine.GetDbHandle(), handle);
    EXPECT_EQ(*static_cast<void**>(handle), engine.GetWorkBuffer());
    EXPECT_EQ(g_dbCells, 1);
    EXPECT_TRUE(engine.IsValid());
}

TEST_F(MapContextTest, PlainCloneSharesObjectsAndCopiesCoordinates)
{
    CMapContext* clone = CMapContext::Clone(engine);
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->IsValid());
    EXPECT_EQ(clone->layerData, engine.layerData);
    EXPECT_EQ(clone->addressDb, engine.addressDb);
    EXPECT_EQ(clone->searchTable, engine.searchTable);
    EXPECT_EQ(clone->placeSearch, engine.placeSearch);
    EXPECT_EQ(clone->phonemeSet, engine.phonemeSet);
    EXPECT_EQ(clone->scalePair, engine.scalePair);
    EXPECT_EQ(clone->marineTable, engine.marineTable);
    EXPECT_EQ(clone->unitObject, engine.unitObject);
    EXPECT_EQ(clone->unitValue, 77u);
    EXPECT_NE(clone->coordSystem, engine.coordSystem);
    EXPECT_NE(clone->GetWorkBuffer(), engine.GetWorkBuffer());
    EXPECT_EQ(clone->GetDbHandle(), engine.GetDbHandle());
    EXPECT_EQ(engine.DbHandleShares(), 2);
    EXPECT_EQ(clone->session, 0);
    EXPECT_DOUBLE_EQ(clone->values[1], 0.25);

    delete clone;
    // Only the clone's coordinate system went; the engine's context is whole and usable.
    EXPECT_EQ(g_live, baseLive);
    EXPECT_EQ(services.closed, 0);
    EXPECT_TRUE(engine.IsValid());
    EXPECT_EQ(engine.DbHandleShares(), 1);
    EXPECT_EQ(engine.scalePair->second, 34);
    EXPECT_EQ(g_dbCells, 1);
}

TEST_F(MapContextTest, SessionClonesOpenTheirOwnViewAndDatabasesWhenAsked)
{
    struct Case {
        int layerMode;
        int ownDatabases;
        int expectedMode;
    };
    const Case cases[] = {{0, 0, kLayerDataModeShared}, {1, 0, kLayerDataModeLayers},
                          {0, 1, kLayerDataModeShared}, {1, 1, kLayerDataModeLayers}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "layer mode " << c.layerMode << ", own databases " << c.ownDatabases);
        CMapContext* clone = CMapContext::CloneForSession(engine, c.layerMode, c.ownDatabases);
        ASSERT_NE(clone, nullptr);
        EXPECT_TRUE(clone->IsValid());
        EXPECT_EQ(clone->session, 1);
        auto* view = static_cast<FakeLayerView*>(clone->layerData);
        EXPECT_NE(clone->layerData, engine.layerData);
        EXPECT_EQ(view->mode, c.expectedMode);
        EXPECT_EQ(view->workBuffer, clone->GetWorkBuffer());
        EXPECT_EQ(static_cast<FakeMarine*>(clone->marineTable)->mode, c.layerMode);
        EXPECT_NE(clone->marineTable, engine.marineTable);
        EXPECT_NE(clone->unitObject, engine.unitObject);
        EXPECT_EQ(clone->unitValue, 77u);
        EXPECT_NE(clone->scalePair, engine.scalePair);
        EXPECT_EQ(clone->scalePair->first, 12);
        EXPECT_NE(clone->coordSystem, engine.coordSystem);
        EXPECT_DOUBLE_EQ(clone->values[2], 4.0);
        if (c.ownDatabases != 0) {
            EXPECT_EQ(clone->ownsDatabases, 1);
            EXPECT_NE(clone->addressDb, engine.addressDb);
            EXPECT_NE(clone->GetDbHandle(), engine.GetDbHandle());
            EXPECT_EQ(static_cast<FakeDb*>(clone->addressDb)->handle, clone->GetDbHandle());
            EXPECT_EQ(static_cast<FakeSearch*>(clone->searchTable)->handle, clone->GetDbHandle());
            EXPECT_EQ(static_cast<FakePlaces*>(clone->placeSearch)->handle, clone->GetDbHandle());
            EXPECT_EQ(static_cast<FakePhonemes*>(clone->phonemeSet)->handle, clone->GetDbHandle());
            EXPECT_EQ(engine.DbHandleShares(), 1);
        } else {
            EXPECT_EQ(clone->ownsDatabases, 0);
            EXPECT_EQ(clone->addressDb, engine.addressDb);
            EXPECT_EQ(clone->searchTable, engine.searchTable);
            EXPECT_EQ(clone->placeSearch, engine.placeSearch);
            EXPECT_EQ(clone->phonemeSet, engine.phonemeSet);
            EXPECT_EQ(clone->GetDbHandle(), engine.GetDbHandle());
            EXPECT_EQ(engine.DbHandleShares(), 2);
        }
        const int closedBefore = services.closed;
        delete clone;
        // The clone took back everything of its own and nothing of the engine's context.
        EXPECT_EQ(services.closed, closedBefore + 1);
        EXPECT_EQ(g_live, baseLive);
        EXPECT_EQ(g_dbCells, 1);
        EXPECT_EQ(engine.DbHandleShares(), 1);
        EXPECT_TRUE(engine.IsValid());
    }
}

TEST_F(MapContextTest, SharedDbHandleCellIsFreedWithTheLastHolder)
{
    auto* source = new CMapContext;
    source->layerData = engine.layerData;   // borrowed: released as a plain clone would be
    source->session = 0;
    ASSERT_NE(source->GetDbHandle(), nullptr);
    EXPECT_EQ(g_dbCells, 2);

    CMapContext* first = CMapContext::CloneForSession(*source, 0, 0);
    CMapContext* second = CMapContext::CloneForSession(*source, 0, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetDbHandle(), second->GetDbHandle());
    EXPECT_EQ(source->DbHandleShares(), 3);

    delete source;
    EXPECT_EQ(g_dbCells, 2);
    delete first;
    EXPECT_EQ(g_dbCells, 2);
    EXPECT_EQ(second->DbHandleShares(), 1);
    delete second;
    EXPECT_EQ(g_dbCells, 1);
    EXPECT_EQ(g_live, baseLive);
}

TEST_F(MapContextTest, SessionCloneWithoutLayerViewIsNotValid)
{
    services.failOpen = true;
    CMapContext* clone = CMapContext::CloneForSession(engine, 1, 1);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->layerData, nullptr);
    EXPECT_FALSE(clone->IsValid());
    delete clone;
    EXPECT_EQ(g_live, baseLive);
}

TEST_F(MapContextTest, ReleaseEmptiesTheContextAndCanBeRepeated)
{
    engine.Release();
    EXPECT_EQ(g_live, 0);
    EXPECT_EQ(services.closed, 1);
    EXPECT_FALSE(engine.IsValid());
    EXPECT_EQ(engine.addressDb, nullptr);
    EXPECT_EQ(engine.unitValue, 0u);
    engine.Release();
    EXPECT_EQ(services.closed, 1);
    // The handle outlives the contents: it goes with the context.
    EXPECT_EQ(g_dbCells, 1);
}

}   // namespace
