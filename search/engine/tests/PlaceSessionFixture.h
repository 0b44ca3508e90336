// The written place map opened by the map engine, for the searches over the engine's own
// readers: a test fixture holding the map's session with a cursor to read layer items through
// and one to hand hits out through, and the session's search map, whose layer items each test
// opens with its own reader.
#pragma once

#include "CFeatureCursor.h"
#include "CFeatureCursorPlace.h"
#include "CLayerItemRef.h"
#include "CLentMapSessionSet.h"
#include "CMapSession.h"
#include "MapDbSetTest.h"
#include "NearSearchFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace cvnSessionTesting {

using cvnPlaceTesting::CPlaceMapWriter;
using cvnPlaceTesting::FixturePlace;
using cvnPlaceTesting::PlaceMap;

// A written place's position in degrees.
inline MapPoint At(const FixturePlace& p)
{
    return MapPoint{CPlaceMapWriter::kWest + p.point.x * CPlaceMapWriter::kDegreesPerUnit,
                    CPlaceMapWriter::kSouth + p.point.y * CPlaceMapWriter::kDegreesPerUnit};
}

// The session's map: no place table (no names, no browse); layer items selected on the session
// and read through OpenReader over one cursor, hits handed out through another.
class SessionPlaceMap : public IPlaceSearchMap, public IPlaceEngineMap {
public:
    SessionPlaceMap(const PlaceMap& map, CMapSession& session, CFeatureCursor& readCursor, CFeatureCursor& outCursor)
        : m_categories(map), m_session(session), m_readCursor(readCursor), m_out(outCursor)
    {
        m_groups.recordIndex = {0};
        m_records.push_back(PlaceMapRecord{0, "All places", false, {0, 1}});
    }
    IPlaceCategorySource& Categories() override { return m_categories; }
    bool ExternalNames() override { return false; }
    std::unique_ptr<IPlaceCellReader> OpenItem(uint16_t item, PlaceCellGrid* grid, bool* hasGrid) override
    {
        std::unique_ptr<CLayerItemRef> ref(m_session.CreateLayerItemRef());
        if (ref == nullptr || ref->Select(item) != 1 || ref->GetGeoBox() == nullptr) {
            return nullptr;
        }
        return OpenReader(std::move(ref), m_readCursor, grid, hasGrid);
    }
    uint32_t RecordCount() override { return 0; }
    bool KeyBounds(int16_t, int32_t*, int32_t*) override { return false; }
    bool KeyText(int16_t, int32_t, char*, size_t) override { return false; }
    int32_t PlaceIdOfRecord(int32_t) override { return 0; }
    const CDbCollation& KeyCollation(int16_t) override { return DbNoCaseCollation(); }
    const CDbCollation& DefaultCollation() override { return DbNoCaseCollation(); }
    bool ReadPlaceName(int32_t, char*, size_t) override { return false; }
    bool LoadBrowseRecord(int16_t, int32_t, uint8_t*, uint8_t*, int16_t*) override { return false; }

    bool HasPlaceTable() override { return true; }
    const PlaceGroupTable* GroupTable() override { return &m_groups; }
    const std::vector<PlaceMapRecord>& MapRecords() override { return m_records; }
    int CursorCount() override { return 0; }
    IPlaceTableCursor* Cursor(int) override { return nullptr; }
    IOutputPlaceOwner* FeatureOwner() override { return &m_out; }
    IPlaceFeature* CurrentFeature() override { return &m_out; }

protected:
    // The reader of a selected layer item, with its grid when it has one.
    virtual std::unique_ptr<IPlaceCellReader> OpenReader(std::unique_ptr<CLayerItemRef> ref, CFeatureCursor& cursor,
                                                         PlaceCellGrid* grid, bool* hasGrid) = 0;

private:
    cvnNearTesting::FixtureCategories m_categories;
    CMapSession& m_session;
    CFeatureCursor& m_readCursor;
    CFeatureCursorPlace m_out;
    PlaceGroupTable m_groups;
    std::vector<PlaceMapRecord> m_records;
};

// The place map fixture's places (3000 unless a test asks for another count) written to
// containers, opened as map 3 and lent out.
class LentPlaceMapTest : public cvnMapTesting::MapDbSetTest {
protected:
    explicit LentPlaceMapTest(size_t places = 3000) : m_places(places) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MapDbSetTest::SetUp());
        map_ = CPlaceMapWriter::Generate(m_places, 1);
        cvnPlaceTesting::WrittenPlaceMap written;
        ASSERT_TRUE(CPlaceMapWriter::Write(map_, Host(""), &written));
        std::vector<const char*> paths;
        for (const std::string& container : written.mapSet.containers)
            paths.push_back(container.c_str());
        ASSERT_EQ(dbSet_->OpenMaps(paths.data(), static_cast<uint16_t>(paths.size()), &resources_, 0), 0);
        handle_ = dbSet_->AcquireMap(3);
        ASSERT_NE(handle_, nullptr);
        lent_ = std::make_unique<CLentMapSessionSet>(handle_);
        ASSERT_TRUE(lent_->IsReady());
    }
    void TearDown() override
    {
        lent_.reset();
        MapDbSetTest::TearDown();
    }

    PlaceMap map_;
    std::unique_ptr<CLentMapSessionSet> lent_;

private:
    size_t m_places;
};

// The 3000 places lent to a session with its two cursors.
class PlaceSessionTest : public LentPlaceMapTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(LentPlaceMapTest::SetUp());
        session_.reset(CMapSession::Open(lent_->SessionSet(), {}, "PlaceSearch", false));
        ASSERT_NE(session_, nullptr);
        readCursor_.reset(session_->CreateFeatureCursor());
        outCursor_.reset(session_->CreateFeatureCursor());
        ASSERT_NE(readCursor_, nullptr);
        ASSERT_NE(outCursor_, nullptr);
    }
    void TearDown() override
    {
        readCursor_.reset();
        outCursor_.reset();
        session_.reset();
        LentPlaceMapTest::TearDown();
    }

    // The fixture's index of an identifier the reader gives (record numbers from 0 there).
    static int32_t IndexOf(int32_t identifier) { return identifier & 0xFFFFFF; }

    std::unique_ptr<CMapSession> session_;
    std::unique_ptr<CFeatureCursor> readCursor_;
    std::unique_ptr<CFeatureCursor> outCursor_;
};

}  // namespace cvnSessionTesting
