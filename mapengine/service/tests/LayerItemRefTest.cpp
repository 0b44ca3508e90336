// One layer's features walked in a box, near a point and along a corridor, compared with a
// plain scan of the layer's records; corridor type pairs on a text layer, outlines crossing a
// polyline on a line layer; the object-layer walker over the same layers.
#include "CDecoderSet.h"
#include "CFeatureCursor.h"
#include "CLayerItemRef.h"
#include "CMapData.h"
#include "DecodedLayersTest.h"
#include "LayerQueryDoubles.h"
#include "LayerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace cvnLayerQueryTesting;

constexpr int kPointIndex = 0;
constexpr int kLineIndex = 1;
constexpr int kTextIndex = 2;
constexpr double kMetresPerDegree = 0.017453292519943278 * 6370000.0;

using Key = std::pair<uint32_t, uint32_t>;   // cell, record

// Text records: label layer 5 for odd record indexes, else 6; label priority the index mod 4.
// The text decoder reads them from the record bytes that the point level hands it.
struct TextKinds final : IRecordDecoderKinds {
    static void PointLevel(CRecordDecoder* d)
    {
        PointKinds::Parse(d);
        static uint8_t bytes[64][6];
        const uint32_t i = d->key.recordIndex % 64;
        // The text names the record by its identifier (the name source's record).
        bytes[i][0] = static_cast<uint8_t>(i % 2 == 1 ? 5 : 6);
        bytes[i][1] = static_cast<uint8_t>(i % 4);
        for (int b = 0; b < 4; ++b) {
            bytes[i][2 + b] = static_cast<uint8_t>(i >> (8 * b));
        }
        d->record = bytes[i];
        d->recordSize = 6;
        d->readOffset = 0;
    }
    // An area's outline is the south-west half of its record's box (below the diagonal from
    // its north-west to its south-east corner), so that it holds less than its box.
    static bool InSouthWestHalf(const CGeoBox& r, GeoPoint p)
    {
        const double w = r.maxX - r.minX, h = r.maxY - r.minY;
        return w > 0 && h > 0 && p.x >= r.minX && p.y >= r.minY && (p.x - r.minX) / w + (p.y - r.minY) / h <= 1.0;
    }
    static int AreaHolds(CRecordDecoder* d, uintptr_t, uintptr_t, void* data, uintptr_t)
    {
        CGeoBox r{};
        CRecordDecoder::GetBoundsGeo(d, &r);
        return data != nullptr && InSouthWestHalf(r, *static_cast<const GeoPoint*>(data)) ? 1 : 0;
    }
    // Lines also answer the box intersection, from their records' boxes; areas too, and
    // whether their outline holds a point.
    CRecordDecoder* Create(int kind) override
    {
        if (kind == 12) {
            auto* d = NewPooledDecoder<PointKinds::Line>();
            if (d == nullptr || !CRecordDecoder::Reset(d, 3)) {
                CRecordDecoder::Destroy(d);
                return nullptr;
            }
            CRecordDecoder::Push<CRecordDecoder::ParseOp>(d, d->parse, &PointKinds::LineParse);
            CRecordDecoder::Push<CRecordDecoder::IntersectOp>(d, d->intersect, &PointKinds::Intersect);
            CRecordDecoder::Push<CRecordDecoder::VisitOp>(d, d->visit, &AreaHolds);
            d->longHeader = 0;
            d->kind = 12;
            return d;
        }
        if (kind != 13) {
            return points.Create(kind);
        }
        auto* d = NewPooledDecoder<PointKinds::Line>();
        if (d == nullptr || !CRecordDecoder::Reset(d, 3)) {
            CRecordDecoder::Destroy(d);
            return nullptr;
        }
        CRecordDecoder::Push<CRecordDecoder::ParseOp>(d, d->parse, &PointKinds::LineParse);
        CRecordDecoder::Push<CRecordDecoder::IntersectOp>(d, d->intersect, &PointKinds::Intersect);
        d->longHeader = 0;
        d->kind = 13;
        return d;
    }
    int Rewind(CPointRecordDecoder* d, uint16_t capacity) override
    {
        if (!points.Rewind(d, capacity)) {
            return 0;
        }
        d->parse.slots[1] = &PointLevel;
        return 1;
    }
    PointKinds points;
};

GeoPoint Centre(const TestRecord& r)
{
    const CGeoBox g = GeoOf(r.box);
    return {(g.minX + g.maxX) / 2, (g.minY + g.maxY) / 2};
}

// Metres from p to the polyline on a locally flat earth.
double MetresToPolyline(GeoPoint p, const std::vector<GeoPoint>& line)
{
    const double kx = std::cos(p.y * 0.017453292519943278) * kMetresPerDegree, ky = kMetresPerDegree;
    double best = 1e300;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const double ax = (line[i].x - p.x) * kx, ay = (line[i].y - p.y) * ky;
        const double bx = (line[i + 1].x - p.x) * kx, by = (line[i + 1].y - p.y) * ky;
        const double dx = bx - ax, dy = by - ay, len = dx * dx + dy * dy;
        double t = len > 0 ? -(ax * dx + ay * dy) / len : 0;
        t = std::fmax(0.0, std::fmin(1.0, t));
        best = std::fmin(best, std::hypot(ax + t * dx, ay + t * dy));
    }
    return best;
}

class LayerItemRefTest : public DecodedLayersTest<Containers, TextKinds> {
protected:
    void SetUp() override
    {
        DecodedLayersTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenLayers({Layer(30, 0, 11), Layer(33, 0, 13), Layer(36, 0, 16)}));
    }

    template <typename Iterator, typename Target>
    static std::set<Key> Walk(Iterator& it, Target& target)
    {
        std::set<Key> out;
        while (it.Next(target) != 0) {
            const CFeaturePos pos = ReaderPos(target);
            out.insert({pos.cellNumber, pos.recordIndex});
        }
        return out;
    }
    static CFeaturePos ReaderPos(CFeatureReader& r) { return r.Position(); }
    static CFeaturePos ReaderPos(CFeatureCursor& c) { return c.GetGeometry()->Reader()->Position(); }
};

TEST_F(LayerItemRefTest, WithoutContextOrLayerEveryAnswerIsNeutral)
{
    CLayerItemRef none(nullptr);
    EXPECT_EQ(none.Select(kPointIndex), 0);
    EXPECT_EQ(none.GetKind(), 255);
    EXPECT_EQ(none.GetLayer(), 0xFFFF);
    EXPECT_EQ(none.GetTransform(), nullptr);
    EXPECT_EQ(none.GetGeoBox(), nullptr);
    EXPECT_EQ(none.GetCellReader(), nullptr);
    const int32_t values[8] = {};
    CFeatureReader reader(&data_, nullptr);
    EXPECT_EQ(none.FindFeature(reader, values, 0, nullptr), 0);

    CLayerItemRef ref(&data_);
    ASSERT_EQ(ref.Select(kPointIndex), 1);
    EXPECT_EQ(ref.GetKind(), 11);
    EXPECT_EQ(ref.GetLayer(), 30);
    // The layer's class is its entry's kind in the engine's layer table, when it has one.
    EXPECT_EQ(ref.GetLayerClass(), 0xFFFF);
    const CLayerTableEntry table[2] = {{{0, 0}, 0, 0, 4}, {{0, 0}, 0, 0, 9}};
    ref.SetLayerTable(table, 2);
    EXPECT_EQ(ref.GetLayerClass(), 4);
    ASSERT_EQ(ref.Select(kTextIndex), 1);
    EXPECT_EQ(ref.GetLayerClass(), 0xFFFF);   // beyond the table
    ASSERT_EQ(ref.Select(kLineIndex), 1);
    EXPECT_EQ(ref.GetLayerClass(), 9);
    ASSERT_EQ(ref.Select(kPointIndex), 1);
    const GeoPoint g = ref.ToGeo(1000, 2000);
    EXPECT_NEAR(g.x, kWest + 0.1, 1e-6);
    EXPECT_NEAR(g.y, kSouth + 0.2, 1e-6);
    // The layers keep no keyed records: the search finds nothing and the reader stays empty.
    EXPECT_EQ(ref.FindFeature(reader, values, 0, nullptr), 0);
    EXPECT_EQ(reader.State(), CFeatureReader::kStateEmpty);
    // A layer that cannot be had leaves none selected.
    ASSERT_EQ(ref.Select(-1), 1);
    EXPECT_EQ(ref.GetKind(), 255);
    EXPECT_EQ(ref.GetLayerClass(), 0xFFFF);
}

TEST_F(LayerItemRefTest, BoxWalksFindTheRecordsWhoseBoxesMeetTheBox)
{
    CLayerItemRef ref(&data_);
    ASSERT_EQ(ref.Select(kPointIndex), 1);
    const CGeoBox boxes[] = {
        {8.12345, 8.31235, 45.40125, 45.55005},   // within the layer
        {7.90005, 8.05005, 44.90005, 45.10005},   // over the layer's corner
        {9.50005, 9.60005, 45.10005, 45.20005},   // beside the layer
    };
    for (const CGeoBox& box : boxes) {
        std::set<Key> expected;
        for (const TestRecord& r : Records()) {
            const CGeoBox g = GeoOf(r.box);
            if (!(g.maxX < box.minX || g.minX > box.maxX || g.maxY < box.minY || g.minY > box.maxY)) {
                expected.insert({r.cell, r.index});
            }
        }
        CReaderFeatureIterator* it = ref.GetCellReader();
        ASSERT_NE(it, nullptr);
        ASSERT_EQ(it->StartBox(box, 3, nullptr), 1);
        EXPECT_EQ(it->HasCurrent(), !expected.empty());
        CFeatureReader reader(&data_, nullptr);
        EXPECT_EQ(Walk(*it, reader), expected) << box.minX;
        EXPECT_EQ(it->GetNearestPoint(), nullptr);

        CCursorFeatureIterator* cursorIt = ref.GetCursorIterator();
        ASSERT_NE(cursorIt, nullptr);
        ASSERT_EQ(cursorIt->StartBox(box, 3, nullptr), 1);
        CFeatureCursor cursor(&data_, nullptr);
        EXPECT_EQ(Walk(*cursorIt, cursor), expected) << box.minX;
    }
}

// Two sessions each read the map through layer data of their own (their own buffers and
// decoders over the shared map): two threads walk the same layer at once and find what one
// walk finds. Under ThreadSanitizer any state they shared would show.
TEST_F(LayerItemRefTest, TwoThreadsWalkTheLayerAtOnceOverTheirOwnLayerData)
{
    const CGeoBox box{8.12345, 8.31235, 45.40125, 45.55005};
    std::set<Key> expected;
    {
        CLayerItemRef ref(&data_);
        ASSERT_EQ(ref.Select(kPointIndex), 1);
        CReaderFeatureIterator* it = ref.GetCellReader();
        ASSERT_NE(it, nullptr);
        ASSERT_EQ(it->StartBox(box, 3, nullptr), 1);
        CFeatureReader reader(&data_, nullptr);
        expected = Walk(*it, reader);
    }
    ASSERT_FALSE(expected.empty());
    CLayerData own[2] = {data_, data_};
    for (CLayerData& d : own) {
        d.buffers = CLayerDataBuffers::Create();
        d.decoders = CDecoderSet::Create();
        ASSERT_NE(d.buffers, nullptr);
        ASSERT_NE(d.decoders, nullptr);
    }
    std::set<Key> found[2];
    auto walk = [&](int i) {
        for (int round = 0; round < 20; ++round) {
            CLayerItemRef ref(&own[i]);
            ref.Select(kPointIndex);
            CReaderFeatureIterator* it = ref.GetCellReader();
            if (it == nullptr || it->StartBox(box, 3, nullptr) != 1)
                return;
            CFeatureReader reader(&own[i], nullptr);
            found[i] = Walk(*it, reader);
        }
    };
    std::thread other(walk, 1);
    walk(0);
    other.join();
    for (CLayerData& d : own) {
        CLayerDataBuffers::Free(d.buffers);
        CDecoderSet::Destroy(d.decoders);
    }
    EXPECT_EQ(found[0], expected);
    EXPECT_EQ(found[1], expected);
}

// The near walk is the layer cursor's: the iterator finds what the cursor finds, which is every
// record within the radius (and whole cells lying within it).
TEST_F(LayerItemRefTest, NearWalksFindWhatTheLayerCursorFindsNearThePoint)
{
    CLayerItemRef ref(&data_);
    ASSERT_EQ(ref.Select(kPointIndex), 1);
    const GeoPoint point{8.43215, 45.61235};
    const GeoMapPoint p{4321, 6123};
    for (int32_t radius : {600, 2500}) {
        std::set<Key> within;
        for (const TestRecord& r : Records()) {
            if (std::hypot(r.box[0] - p.x + 0.5, r.box[1] - p.y + 0.5) < radius - 3) {
                within.insert({r.cell, r.index});
            }
        }
        ASSERT_FALSE(within.empty());
        std::set<Key> cursorFound;
        CLayerQuery cursor;
        ASSERT_EQ(cursor.Open(kPointIndex, &data_), 1);
        ASSERT_EQ(cursor.FindNear(point.x, point.y, radius, 0, 0, 0), 1);
        cursor.SetPending();
        while (cursor.Next() != 0) {
            cursorFound.insert({cursor.GetPosition().cellNumber, cursor.GetPosition().recordIndex});
        }
        cursor.Close();

        CReaderFeatureIterator* it = ref.GetCellReader();
        ASSERT_EQ(it->StartNear(point, radius, 0, 0, 0), 1);
        CFeatureReader reader(&data_, nullptr);
        const std::set<Key> found = Walk(*it, reader);
        EXPECT_EQ(found, cursorFound) << radius;
        EXPECT_TRUE(std::includes(found.begin(), found.end(), within.begin(), within.end())) << radius;
    }
}

TEST_F(LayerItemRefTest, CorridorWalksFindThePointsNearerThanTheWidth)
{
    CLayerItemRef ref(&data_);
    ASSERT_EQ(ref.Select(kPointIndex), 1);
    const std::vector<GeoPoint> line = {{8.05, 45.20}, {8.45, 45.52}, {8.93, 45.48}};
    for (uint16_t width : {uint16_t{0}, uint16_t{900}, uint16_t{2500}}) {
        std::set<Key> expected, nearBorder;
        for (const TestRecord& r : Records()) {
            const double d = MetresToPolyline(Centre(r), line);
            if (std::fabs(d - width) < 0.02 * width + 1) {
                nearBorder.insert({r.cell, r.index});
            } else if (d < width) {
                expected.insert({r.cell, r.index});
            }
        }
        CReaderFeatureIterator* it = ref.GetCellReader();
        LayerCorridor corridor;
        corridor.points = line.data();
        corridor.pointCount = static_cast<uint16_t>(line.size());
        corridor.width = width;
        ASSERT_EQ(it->StartCorridor(corridor, 1), 1);
        CFeatureReader reader(&data_, nullptr);
        std::set<Key> found;
        std::vector<std::pair<double, uint16_t>> keys;
        while (it->Next(reader) != 0) {
            found.insert({reader.Position().cellNumber, reader.Position().recordIndex});
            ASSERT_NE(it->GetNearestPoint(), nullptr);
            EXPECT_GE(it->GetNearestSegment(), 0);
            EXPECT_LT(it->GetNearestSegment(), 2);
            keys.emplace_back(it->Distance(), it->GetDistanceKey());
        }
        if (width == 0) {
            EXPECT_TRUE(found.empty());
        }
        for (const Key& k : nearBorder) {
            found.erase(k);
        }
        EXPECT_EQ(found, expected) << width;
        // Distance keys follow the distances, held at 65,535 past 256 m: a nearer hit never
        // gets the larger key.
        for (const auto& [distance, key] : keys) {
            const double squareMetres = distance * 1e6;
            EXPECT_EQ(key, squareMetres >= 65535.0 ? 65535 : static_cast<uint16_t>(squareMetres));
            for (const auto& [other, otherKey] : keys) {
                if (distance < other) {
                    EXPECT_LE(key, otherKey);
                }
            }
        }
        if (width == 2500) {
            EXPECT_TRUE(std::any_of(keys.begin(), keys.end(), [](const auto& k) { return k.first * 1e6 > 90000; }));
        }
    }
}

TEST_F(LayerItemRefTest, CorridorsTakeOnlyPointLayersAndTextFeaturesOfTheirTypePairs)
{
    const std::vector<GeoPoint> line = {{8.05, 45.20}, {8.95, 45.80}};
    LayerCorridor corridor;
    corridor.points = line.data();
    corridor.pointCount = 2;
    corridor.width = 3000;

    CLayerItemRef lines(&data_);
    ASSERT_EQ(lines.Select(kLineIndex), 1);
    EXPECT_EQ(lines.GetCellReader()->StartCorridor(corridor, 1), 0);
    EXPECT_FALSE(lines.GetCellReader()->HasCurrent());
    LayerCorridor empty;
    EXPECT_EQ(lines.GetCellReader()->StartCorridor(empty, 1), 0);

    CLayerItemRef texts(&data_);
    ASSERT_EQ(texts.Select(kTextIndex), 1);
    const auto walk = [&](const std::vector<uint8_t>& pairs) {
        corridor.typePairs = pairs.empty() ? nullptr : pairs.data();
        corridor.pairCount = static_cast<uint16_t>(pairs.size() / 2);
        CCursorFeatureIterator* it = texts.GetCursorIterator();
        EXPECT_EQ(it->StartCorridor(corridor, 1), 1);
        CFeatureCursor cursor(&data_, nullptr);
        std::set<uint32_t> indexes;
        while (it->Next(cursor) != 0) {
            indexes.insert(cursor.GetGeometry()->Reader()->Position().recordIndex);
        }
        return indexes;
    };
    const std::set<uint32_t> all = walk({});
    ASSERT_GT(all.size(), 4u);
    std::set<uint32_t> odd, three;
    for (uint32_t i : all) {
        if (i % 2 == 1) {
            odd.insert(i);
        }
        if (i % 2 == 1 && i % 4 == 3) {
            three.insert(i);
        }
    }
    EXPECT_EQ(walk({5, 255}), odd);
    EXPECT_EQ(walk({5, 3}), three);
    EXPECT_EQ(walk({5, 3, 6, 255}).size(), three.size() + (all.size() - odd.size()));
}

TEST_F(LayerItemRefTest, OutlinesOfALineLayerCrossAPolyline)
{
    CLayerItemRef ref(&data_);
    ASSERT_EQ(ref.Select(kLineIndex), 1);
    // The doubles' lines run corner to corner of their records' boxes.
    const TestRecord& r = Records()[123];
    const CGeoBox g = GeoOf(r.box);
    const GeoPoint across[] = {{g.minX, g.maxY}, {g.maxX, g.minY}};
    EXPECT_EQ(ref.CrossesPolyline(across, 2), 1);
    EXPECT_EQ(ref.CrossesPolyline(across, 1), 0);
    EXPECT_EQ(ref.CrossesPolyline(nullptr, 0), 0);
    const GeoPoint outside[] = {{9.5, 45.1}, {9.6, 45.2}};
    EXPECT_EQ(ref.CrossesPolyline(outside, 2), 0);

    CLayerItemRef points(&data_);
    ASSERT_EQ(points.Select(kPointIndex), 1);
    EXPECT_EQ(points.CrossesPolyline(across, 2), 0);
}

// The reader's label bytes are a text feature's; other kinds, and a cursor's keyed search and
// match test, answer as layers without them.
TEST_F(LayerItemRefTest, LabelBytesAreTextFeaturesAndKeyedSearchesFindNothing)
{
    CFeatureReader text(&data_, nullptr);
    text.Seek(CFeaturePos{0, 36, 42, 3}, nullptr);
    EXPECT_EQ(text.GetLabelLayer(), 5);
    EXPECT_EQ(text.GetLabelPriority(), 3);
    text.Seek(CFeaturePos{0, 36, 42, 6}, nullptr);
    EXPECT_EQ(text.GetLabelLayer(), 6);
    EXPECT_EQ(text.GetLabelPriority(), 2);
    GeoPoint* outline = nullptr;
    uint16_t count = 0;
    EXPECT_EQ(text.GetAreaOutline(&outline, &count), 0);

    CFeatureReader point(&data_, nullptr);
    point.Seek(CFeaturePos{0, 30, 42, 3}, nullptr);
    EXPECT_EQ(point.GetLabelLayer(), 255);
    EXPECT_EQ(point.GetLabelPriority(), 255);

    CFeatureReader line(&data_, nullptr);
    line.Seek(CFeaturePos{0, 33, 42, 3}, nullptr);
    ASSERT_EQ(line.GetAreaOutline(&outline, &count), 1);
    EXPECT_EQ(count, 2);
    delete[] outline;

    CLayerQuery cursor;
    ASSERT_EQ(cursor.Open(kPointIndex, &data_), 1);
    ASSERT_EQ(cursor.Seek(42), 1);
    ASSERT_TRUE(cursor.HasPosition());
    EXPECT_EQ(cursor.Match(1, 2), 0);
    EXPECT_FALSE(cursor.IsActive());
    const int32_t values[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    CFeaturePos found;
    EXPECT_EQ(cursor.Search(values, 0, &found, nullptr), 0);
    EXPECT_EQ(cursor.SelectSubItem(0, 1), 0);

    CLayerItemRef ref(&data_);
    ASSERT_EQ(ref.Select(kPointIndex), 1);
    CReaderFeatureIterator* it = ref.GetCellReader();
    ASSERT_EQ(it->SeekIndex(42), 1);
    EXPECT_TRUE(it->HasCurrent());
    EXPECT_FALSE(it->IsOnSubItem());
    EXPECT_EQ(it->SelectSubItem(0, 1), 0);
    EXPECT_EQ(it->GetSubItemIndex(), -1);
    CFeatureReader reader(&data_, nullptr);
    std::set<Key> cell = Walk(*it, reader);
    EXPECT_EQ(cell.size(), CellRecords()[42].size());
    ASSERT_EQ(it->SeekIndex(42), 1);
    EXPECT_EQ(it->Match(1, 2), 0);
    EXPECT_FALSE(it->HasCurrent());
}

TEST_F(LayerItemRefTest, ACellSelectsTheLayerOfItsLayerIdAndTheLayerSetReadsItsFeatures)
{
    CLayerItemRef ref(&data_);
    // The cell index knows the layer ids of loaded layers.
    for (int i : {kPointIndex, kLineIndex, kTextIndex}) {
        ASSERT_EQ(ref.Select(i), 1);
    }
    ASSERT_EQ(ref.SelectCell(0, 33), 1);
    EXPECT_EQ(ref.GetKind(), 13);
    ASSERT_EQ(ref.SelectCell(0, 99), 1);
    EXPECT_EQ(ref.GetKind(), 255);

    CLayerSet set(&data_, nullptr);
    const TestRecord& r = *CellRecords()[42][2];
    const CFeaturePos pos{0, 30, 42, r.index};
    GeoPoint a{0, 0}, b{0, 0};
    ASSERT_EQ(set.GetFeatureCenter(&pos, &a, &b), 1);
    const CGeoBox g = GeoOf(r.box);
    EXPECT_NEAR(a.x, (g.minX + g.maxX) / 2, 1e-6);
    EXPECT_NEAR(a.y, (g.minY + g.maxY) / 2, 1e-6);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(set.GetFeatureCenter(nullptr, &a, &b), 0);
    CFeatureReader* reader = set.CreateFeatureReader();
    ASSERT_NE(reader, nullptr);
    delete reader;
}

TEST(PointsBoxTest, OnePointIsADegenerateBoxAndNoPointsLeaveTheBox)
{
    const GeoPoint one{8.5, 45.25};
    CGeoBox box{1, 2, 3, 4};
    GetPointsBox(&one, 1, &box);
    EXPECT_EQ(box.minX, 8.5);
    EXPECT_EQ(box.maxX, 8.5);
    EXPECT_EQ(box.minY, 45.25);
    EXPECT_EQ(box.maxY, 45.25);
    CGeoBox untouched{1, 2, 3, 4};
    GetPointsBox(&one, 0, &untouched);
    EXPECT_EQ(untouched.minX, 1);
    EXPECT_EQ(untouched.maxY, 4);
    const GeoPoint three[] = {{3, 7}, {-1, 9}, {2, -4}};
    GetPointsBox(three, 3, &box);
    EXPECT_EQ(box.minX, -1);
    EXPECT_EQ(box.maxX, 3);
    EXPECT_EQ(box.minY, -4);
    EXPECT_EQ(box.maxY, 9);
}

}  // namespace

// ---- Object-layer walker ----

#include "CLayerState.h"
#include "CObjectLayerWalker.h"
#include "CScaleList.h"
#include "FakeNameSource.h"

namespace {

// Slots are the engine layers 0-2; the map's slot kinds make the point layer (0) and the text
// layer (2) object or point slots. Text record i is named by key 100 + i.
class FakeWalkerSession final : public IObjectWalkerSession {
public:
    FakeWalkerSession(CLayerData* context, uint8_t kind0, uint8_t kind2, uint32_t mapType) : m_context(context)
    {
        m_slots[0] = LayerSlotRecord{"points", 0, kind0, 0, 0, 0xFFFF, 0};
        m_slots[1] = LayerSlotRecord{"lines", 0, 13, 0, 0, 0xFFFF, 0};
        m_slots[2] = LayerSlotRecord{"objects", 0, kind2, 0, 0, 0xFFFF, 0};
        m_map = LayerMapRecord{mapType, 0, 3, 0, {}};
        m_data.slots = m_slots;
        m_data.slotCount = 3;
        m_data.maps = &m_map;
        m_data.mapCount = 1;
        m_data.visibility = m_visibility;   // no list: every scale
        state.Init(3);
        for (int i = 0; i < 3; ++i) {
            state.visible[i] = 1;
        }
        m_names.hasTable = false;
        for (uint32_t i = 1; i <= 10; ++i) {
            m_names.recordOfKey[static_cast<int32_t>(100 + i)] = static_cast<int32_t>(i);
            // Record 3: leading zeros; record 4: two parts (skipped); record 5: no number.
            std::vector<std::string> texts = {std::to_string(1000 + i)};
            if (i == 3) {
                texts = {"0042"};
            } else if (i == 4) {
                texts = {"12", "5"};
            } else if (i == 5) {
                texts = {"north"};
            }
            m_names.parts[static_cast<int32_t>(100 + i)] = cvnNameTesting::FakeNameParts{texts, texts};
        }
        m_sources.sources[2] = &m_names;
    }
    const LayerStateMapData* MapData() const override { return &m_data; }
    const CScaleList* const* Visibility() const { return m_visibility; }
    CLayerState* LayerState() override { return &state; }
    CLayerData* Context() override { return m_context; }
    double CurrentScale() const override { return 5000.0; }
    void SetGeoBoundsAll() override { ++boundsUpdates; }
    CFeatureCursor* CreateFeatureCursor() override { return new CFeatureCursor(m_context, nullptr, nullptr, &m_sources); }
    int ScreenRectToBox(const IntRect&, CGeoBox* box) override
    {
        *box = screenBox;
        return 1;
    }
    const CScaleList* DetailScales(uint16_t, int level) const override { return level == detailLevel ? &m_any : nullptr; }

    CLayerState state;
    int boundsUpdates = 0;
    int detailLevel = 2;
    // The box a walk begins with keeps latitudes; the session answers a screen rectangle with
    // the same box in its plane, where they are negated.
    CGeoBox layerBox{8.40005, 8.50005, 45.40005, 45.50005};
    CGeoBox screenBox{8.40005, 8.50005, -45.50005, -45.40005};

private:
    CLayerData* m_context;
    LayerSlotRecord m_slots[3];
    LayerMapRecord m_map;
    const CScaleList* m_visibility[3] = {};

public:
    LayerStateMapData m_data{};

private:
    CScaleList m_any;   // no rows: every scale
    cvnNameTesting::FakeNameSource m_names;
    cvnNameTesting::FakeNameSources m_sources;
};

std::vector<CObjectRecord> WalkAll(CObjectLayerWalker& walker)
{
    std::vector<CObjectRecord> out;
    CObjectRecord record;
    while (walker.Next(&record) != 0) {
        out.push_back(record);
    }
    return out;
}

TEST_F(LayerItemRefTest, TheWalkerHandsOutTheObjectsOfTheObjectSlotsInTheBox)
{
    FakeWalkerSession session(&data_, 11, 12, LayerMapRecord::kObjectMap);
    CObjectLayerWalker walker(&session);
    EXPECT_EQ(walker.PointLayers(), std::vector<uint16_t>{0});
    EXPECT_EQ(walker.ObjectLayers(), std::vector<uint16_t>{2});
    const CGeoBox box{8.40005, 8.50005, 45.40005, 45.50005};

    // Object mode off: mode 0 has nothing to walk.
    EXPECT_EQ(walker.Begin(box), 0);
    EXPECT_EQ(walker.GetDetailLevel(2), CObjectLayerWalker::kNoDetail);

    ASSERT_EQ(walker.SetObjectMode(1), 1);
    EXPECT_EQ(session.state.visible[2], 0);   // drawn as objects, not as a layer
    EXPECT_EQ(session.state.visible[0], 1);
    EXPECT_TRUE(walker.IsObjectVisible(2));
    EXPECT_FALSE(walker.IsObjectVisible(0));
    // Map data without scale ranges leaves every object out of range.
    session.m_data.visibility = nullptr;
    EXPECT_FALSE(walker.IsObjectVisible(2));
    EXPECT_EQ(walker.Begin(box), 1);
    CObjectRecord none;
    EXPECT_EQ(walker.Next(&none), 0);
    walker.Stop();
    session.m_data.visibility = session.Visibility();
    session.boundsUpdates = 0;
    EXPECT_EQ(walker.GetDetailLevel(2), 2);
    EXPECT_EQ(walker.GetDetailLevel(0), CObjectLayerWalker::kNoDetail);

    ASSERT_EQ(walker.Begin(box), 1);
    EXPECT_EQ(session.boundsUpdates, 1);
    EXPECT_EQ(walker.Begin(box), 0);   // already running
    std::vector<std::pair<uint32_t, int32_t>> expected;
    for (const TestRecord& r : Records()) {
        const CGeoBox g = GeoOf(r.box);
        if (!(g.maxX < box.minX || g.minX > box.maxX || g.maxY < box.minY || g.minY > box.maxY) && r.index != 4) {
            // A text that is no number gives 0.
            expected.emplace_back(r.index, r.index == 3 ? 42 : r.index == 5 ? 0 : static_cast<int32_t>(1000 + r.index));
        }
    }
    ASSERT_FALSE(expected.empty());
    const std::vector<CObjectRecord> found = WalkAll(walker);
    ASSERT_EQ(found.size(), expected.size());
    for (size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].layerSlot, 2);
        EXPECT_EQ(found[i].mapIndex, 0);
        EXPECT_GE(found[i].longitude, box.minX - 0.01);
        EXPECT_LE(found[i].longitude, box.maxX + 0.01);
    }
    std::multiset<int32_t> numbers, wanted;
    for (const CObjectRecord& r : found) {
        numbers.insert(r.objectNumber);
    }
    for (const auto& e : expected) {
        wanted.insert(e.second);
    }
    EXPECT_EQ(numbers, wanted);
    EXPECT_EQ(walker.Next(nullptr), 0);
    EXPECT_EQ(walker.Stop(), 1);

    // Off again: the saved flag comes back, even after a second switch-on.
    session.state.visible[2] = 1;
    ASSERT_EQ(walker.SetObjectMode(1), 1);
    ASSERT_EQ(walker.SetObjectMode(1), 1);
    ASSERT_EQ(walker.SetObjectMode(0), 1);
    EXPECT_EQ(session.state.visible[2], 1);
}

TEST_F(LayerItemRefTest, PointSlotsSkipFeaturesWithoutANumberAndOtherMapsHaveNoSlots)
{
    {
        // The text layer as a point slot, walked in mode 1 from a screen rectangle.
        FakeWalkerSession session(&data_, 13, 11, LayerMapRecord::kObjectMap);
        CObjectLayerWalker walker(&session);
        EXPECT_EQ(walker.PointLayers(), std::vector<uint16_t>{2});
        walker.SetMode(1);
        ASSERT_EQ(walker.BeginScreenRect(IntRect{}), 1);
        const std::vector<CObjectRecord> found = WalkAll(walker);
        EXPECT_FALSE(found.empty());
        for (const CObjectRecord& r : found) {
            EXPECT_NE(r.objectNumber, -1);
            EXPECT_NE(r.objectNumber, 12);   // two parts: skipped
        }
        // A switched-off point slot is not walked.
        walker.Stop();
        session.state.visible[2] = 0;
        ASSERT_EQ(walker.Begin(session.layerBox), 1);
        CObjectRecord record;
        EXPECT_EQ(walker.Next(&record), 0);
    }
    {
        FakeWalkerSession session(&data_, 11, 12, 1);
        CObjectLayerWalker walker(&session);
        EXPECT_TRUE(walker.PointLayers().empty());
        EXPECT_TRUE(walker.ObjectLayers().empty());
        walker.SetObjectMode(1);
        ASSERT_EQ(walker.Begin(session.layerBox), 1);
        CObjectRecord record;
        EXPECT_EQ(walker.Next(&record), 0);
        EXPECT_EQ(record.objectNumber, -1);
    }
    CObjectLayerWalker none(nullptr);
    EXPECT_EQ(none.Begin(CGeoBox{}), 0);
    EXPECT_EQ(none.SetObjectMode(1), 0);
    EXPECT_EQ(none.Stop(), 0);
    EXPECT_EQ(none.GetDetailLevel(2), CObjectLayerWalker::kNoDetail);
}

}  // namespace

// ---- A session's features under a point ----

#include "CAttrFilterTable.h"
#include "CMapContext.h"
#include "CMapSession.h"
#include "SessionSetup.h"

namespace {

// Records the features in the order met; stops after `limit` of them.
class CollectingVisitor final : public IFeatureVisitor {
public:
    int Visit(const CFeaturePos& feature, CFeatureCursor& cursor) override
    {
        met.push_back({feature.cellNumber, feature.recordIndex});
        positions.push_back(feature);
        onFeature &= cursor.GetGeometry() != nullptr ? 1 : 0;
        return static_cast<int>(met.size()) < limit ? 1 : 0;
    }
    int Finish() override { return ++finished * 100 + static_cast<int>(met.size()); }
    void Begin() override { ++begun; }

    std::vector<Key> met;
    std::vector<CFeaturePos> positions;
    int limit = 1 << 30;
    int begun = 0;
    int finished = 0;
    int onFeature = 1;
};

// One session on the fixture's layers, its 200 x 200 pixel view showing the layers' square
// (8..9 E, 45..46 N).
class SessionFeaturesTest : public LayerItemRefTest {
protected:
    void SetUp() override
    {
        LayerItemRefTest::SetUp();
        cvnSessionTesting::PointAtTables(mapData_, slots_, types_, maps_, itemTypes_, defaults_);
        engineState_ = cvnSessionTesting::ReadyLayerState(mapData_, engineView_);
        ASSERT_NE(engineState_, nullptr);
        MapSessionSet set = cvnSessionTesting::SessionSetOn(node_, *engineState_, mapData_, &data_);
        set.poiTable = &poiTable_;
        session_ = CMapSession::Open(set, {}, "Map", false);
        ASSERT_NE(session_, nullptr);
        ASSERT_TRUE(cvnSessionTesting::ShowSquare(*session_, {0, 0, 200, 200}));
    }
    void TearDown() override
    {
        if (node_->Context() != nullptr)
            node_->Context()->layerData = nullptr;   // the fixture's
        delete node_;
        engineState_.reset();   // its arrays are the test pool's
        LayerItemRefTest::TearDown();
    }
    // The fixture's records whose boxes meet the box of rect.
    std::set<Key> InBox(const IntRect& rect)
    {
        CGeoBox plane{};
        session_->ScreenRectToBox(rect, &plane);
        // The session's plane has the latitudes negated; the records keep them.
        const CGeoBox box{plane.minX, plane.maxX, -plane.maxY, -plane.minY};
        std::set<Key> out;
        for (const TestRecord& r : Records()) {
            const CGeoBox g = GeoOf(r.box);
            if (!(g.maxX < box.minX || g.minX > box.maxX || g.maxY < box.minY || g.minY > box.maxY))
                out.insert({r.cell, r.index});
        }
        return out;
    }

    LayerSlotRecord slots_[3] = {{"points", 1, 11, 0, 0, 0xFFFF, 0},
                                 {"lines", 1, 13, 0, 0, 0xFFFF, 0},
                                 {"texts", 1, 16, 0, 0, 0xFFFF, 0}};
    const uint16_t typeSlots_[3] = {0, 1, 2};
    LayerTypeRecord types_[2] = {{"all", 1, 0, 0, typeSlots_, 3}, {"shops", 1, 0, 0, typeSlots_ + 2, 1}};
    LayerMapRecord maps_[1] = {{1, 0, 3, 0, {}}};
    LayerItemTypeTable itemTypes_{nullptr, 0, nullptr, 0, {{0, 0}, {0, 0}}};
    uint8_t defaults_[3] = {1, 1, 1};
    const uint16_t poiLayers_[1] = {kPointIndex};
    const SessionPoiCategory categories_[2] = {{"shops", 1, poiLayers_, 1}, {"all", 1, nullptr, 0}};
    SessionPoiTable poiTable_{categories_, 2};
    LayerStateMapData mapData_{};
    cvnSessionTesting::SquareStateView engineView_;
    std::unique_ptr<CLayerState> engineState_;
    CMapListNode* node_ = new CMapListNode;
    CMapSession* session_ = nullptr;
};

TEST_F(SessionFeaturesTest, TheVisibleLayersAreWalkedInTheBoxAndMarkedFeaturesComeFirst)
{
    const uint16_t layers[2] = {kLineIndex, kPointIndex};
    ASSERT_EQ(session_->SetVisibleLayers(layers, 2), 1);
    const IntRect rect{20, 80, 50, 110};
    const std::set<Key> expected = InBox(rect);
    ASSERT_GT(expected.size(), 2u);

    CollectingVisitor all;
    const int result = session_->EnumerateFeatures({0, 0}, &all, 0, &rect);
    EXPECT_EQ(result, 100 + static_cast<int>(all.met.size()));
    EXPECT_EQ(all.begun, 1);
    EXPECT_EQ(all.onFeature, 1);
    // The line layer's records stand in the same cells: each record once per layer.
    std::multiset<Key> twice(expected.begin(), expected.end());
    twice.insert(expected.begin(), expected.end());
    EXPECT_EQ(std::multiset<Key>(all.met.begin(), all.met.end()), twice);

    // Without a rectangle the point +- 5 pixels is searched.
    ASSERT_EQ(session_->SetVisibleLayers(layers + 1, 1), 1);
    CollectingVisitor near;
    session_->EnumerateFeatures({35, 95}, &near, 0, nullptr);
    EXPECT_EQ(std::set<Key>(near.met.begin(), near.met.end()), InBox({30, 90, 40, 100}));

    // Marked features in the box come first, once; one outside the box is not met.
    CollectingVisitor first;
    session_->EnumerateFeatures({0, 0}, &first, 0, &rect);
    ASSERT_GE(first.positions.size(), 3u);
    CFeaturePos marked[3] = {first.positions[2], first.positions[0], first.positions[0]};
    marked[2].recordIndex = 0;   // not a record of the layer
    CollectingVisitor outside;
    const IntRect far{150, 150, 160, 160};
    session_->EnumerateFeatures({0, 0}, &outside, 0, &far);
    ASSERT_FALSE(outside.positions.empty());
    marked[2] = outside.positions[0];
    ASSERT_EQ(session_->SetMarked(marked, 3), 1);
    EXPECT_EQ(session_->GetMarkedCount(), 3u);
    EXPECT_EQ(session_->IsMarked(first.positions[2]), 1);
    CollectingVisitor withMarked;
    session_->EnumerateFeatures({0, 0}, &withMarked, 0, &rect);
    ASSERT_EQ(withMarked.met.size(), expected.size());
    EXPECT_EQ(withMarked.met[0], first.met[2]);
    EXPECT_EQ(withMarked.met[1], first.met[0]);
    EXPECT_EQ(std::set<Key>(withMarked.met.begin(), withMarked.met.end()), expected);

    // A visit answering 0 stops the whole walk.
    CollectingVisitor stopping;
    stopping.limit = 2;
    EXPECT_EQ(session_->EnumerateFeatures({0, 0}, &stopping, 0, &rect), 102);

    // No visitor, or a session that lost its context: 0, nothing begun.
    EXPECT_EQ(session_->EnumerateFeatures({0, 0}, nullptr, 0, &rect), 0);
    node_->Context()->layerData = nullptr;
    node_->ReleaseContext();
    CollectingVisitor none;
    EXPECT_EQ(session_->EnumerateFeatures({0, 0}, &none, 0, &rect), 0);
    EXPECT_EQ(none.begun, 0);
    EXPECT_EQ(session_->GetMarkedCount(), 0u);
}

// A session over a point layer and an area layer, its view zoomed in on one area record so
// that its box fills the 200 x 200 pixel view.
class SessionAreaPickTest : public DecodedLayersTest<Containers, TextKinds> {
protected:
    void SetUp() override
    {
        DecodedLayersTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenLayers({Layer(30, 0, 11), Layer(39, 0, 12)}));
        cvnSessionTesting::PointAtTables(mapData_, slots_, types_, maps_, itemTypes_, defaults_);
        engineState_ = cvnSessionTesting::ReadyLayerState(mapData_, engineView_);
        ASSERT_NE(engineState_, nullptr);
        MapSessionSet set = cvnSessionTesting::SessionSetOn(node_, *engineState_, mapData_, &data_);
        session_ = CMapSession::Open(set, {}, "Map", false);
        ASSERT_NE(session_, nullptr);
    }
    void TearDown() override
    {
        if (node_->Context() != nullptr)
            node_->Context()->layerData = nullptr;   // the fixture's
        delete node_;
        engineState_.reset();
        DecodedLayersTest::TearDown();
    }
    bool Show(const CGeoBox& g)
    {
        const ScreenPoint screen[3] = {{0, 0}, {200, 0}, {0, 200}};
        // The session's plane has the latitudes negated.
        const MapPoint map[3] = {{g.minX, -g.maxY}, {g.maxX, -g.maxY}, {g.minX, -g.minY}};
        if (session_->Projection().Setup(screen, map) == 0)
            return false;
        session_->ApplyViewRect({0, 0, 200, 200});
        session_->Refresh(0);
        return true;
    }

    LayerSlotRecord slots_[2] = {{"points", 1, 11, 0, 0, 0xFFFF, 0}, {"areas", 1, 12, 0, 0, 0xFFFF, 0}};
    const uint16_t typeSlots_[2] = {0, 1};
    LayerTypeRecord types_[1] = {{"all", 1, 0, 0, typeSlots_, 2}};
    LayerMapRecord maps_[1] = {{1, 0, 2, 0, {}}};
    LayerItemTypeTable itemTypes_{nullptr, 0, nullptr, 0, {{0, 0}, {0, 0}}};
    uint8_t defaults_[2] = {1, 1};
    LayerStateMapData mapData_{};
    cvnSessionTesting::SquareStateView engineView_;
    std::unique_ptr<CLayerState> engineState_;
    CMapListNode* node_ = new CMapListNode;
    CMapSession* session_ = nullptr;
};

// An area is met where its outline holds the centre of the search box, and not in the part of
// its box outside the outline.
TEST_F(SessionAreaPickTest, AnAreaIsMetOnlyWhereItsOutlineHoldsTheSearchCentre)
{
    const uint16_t areas[1] = {1};
    ASSERT_EQ(session_->SetVisibleLayers(areas, 1), 1);
    const TestRecord* shown = nullptr;
    for (const TestRecord& r : Records())
        if (r.box[2] - r.box[0] >= 40 && r.box[3] - r.box[1] >= 40) {
            shown = &r;
            break;
        }
    ASSERT_NE(shown, nullptr);
    const CGeoBox g = GeoOf(shown->box);
    ASSERT_TRUE(Show(g));

    int inside = 0;
    int outsideInBox = 0;
    for (int y = 5; y < 200; y += 10)
        for (int x = 5; x < 200; x += 10) {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            const IntRect rect{x - 1, y - 1, x + 1, y + 1};
            CGeoBox plane{};
            session_->ScreenRectToBox(rect, &plane);
            const GeoPoint centre{(plane.minX + plane.maxX) / 2, -(plane.minY + plane.maxY) / 2};
            std::set<Key> expected;
            for (const TestRecord& r : Records())
                if (TextKinds::InSouthWestHalf(GeoOf(r.box), centre))
                    expected.insert({r.cell, r.index});
            const bool holds = TextKinds::InSouthWestHalf(g, centre);
            inside += holds ? 1 : 0;
            outsideInBox += !holds && centre.x > g.minX && centre.x < g.maxX && centre.y > g.minY && centre.y < g.maxY;
            CollectingVisitor met;
            session_->EnumerateFeatures({x, y}, &met, 0, &rect);
            EXPECT_EQ(std::set<Key>(met.met.begin(), met.met.end()), expected);
            EXPECT_EQ(expected.count({shown->cell, shown->index}), holds ? 1u : 0u);
        }
    EXPECT_GT(inside, 20);
    EXPECT_GT(outsideInBox, 20);
}

// The point layer's records are named through the visitor's cursor: the named ones of the
// categories shown are met.
TEST_F(SessionFeaturesTest, PoisAreTheNamedFeaturesOfTheCategoriesShown)
{
    cvnNameTesting::FakeNameSource names;
    names.hasTable = false;
    for (uint32_t i = 1; i <= 10; ++i) {
        if (i == 7)
            continue;   // no name
        names.recordOfKey[static_cast<int32_t>(100 + i)] = static_cast<int32_t>(i);
        const std::vector<std::string> texts = {"shop " + std::to_string(i)};
        names.parts[static_cast<int32_t>(100 + i)] = cvnNameTesting::FakeNameParts{texts, texts};
    }
    cvnNameTesting::FakeNameSources sources;
    sources.sources[kPointIndex] = &names;
    CFeatureCursor cursor(&data_, nullptr, nullptr, &sources);
    struct NamingVisitor final : IFeatureVisitor {
        explicit NamingVisitor(CFeatureCursor& c) : collect(), cursor(c) {}
        int Visit(const CFeaturePos& f, CFeatureCursor& c) override { return collect.Visit(f, c); }
        int Finish() override { return collect.Finish(); }
        void Begin() override { collect.Begin(); }
        CFeatureCursor* GetCursor() override { return &cursor; }
        CollectingVisitor collect;
        CFeatureCursor& cursor;
    };
    const IntRect rect{20, 80, 50, 110};
    std::set<Key> expected;
    // Record 7 has no name; record 3's identifier is a database reference, not a name key.
    for (const Key& k : InBox(rect))
        if (k.second != 7 && k.second != 3)
            expected.insert(k);
    ASSERT_FALSE(expected.empty());

    for (uint16_t category : {CMapSession::kAllCategories, uint16_t{0}, uint16_t{9}}) {
        SCOPED_TRACE(category);
        NamingVisitor visitor(cursor);
        session_->EnumeratePois({0, 0}, &visitor, category, &rect);
        EXPECT_EQ(std::set<Key>(visitor.collect.met.begin(), visitor.collect.met.end()), expected);
        EXPECT_EQ(visitor.collect.met.size(), expected.size());
    }
    // Only the category asked for, which has no layers.
    NamingVisitor other(cursor);
    EXPECT_EQ(session_->EnumeratePois({0, 0}, &other, 1, &rect), 100);
    EXPECT_TRUE(other.collect.met.empty());
    // A category switched off is not searched.
    ASSERT_EQ(session_->SetGroupVisibleChecked("shops", 0, 1), 1);
    NamingVisitor hidden(cursor);
    EXPECT_EQ(session_->EnumeratePois({0, 0}, &hidden, CMapSession::kAllCategories, &rect), 100);
    ASSERT_EQ(session_->SetGroupVisibleChecked("shops", 1, 1), 1);
    // While the filter does not display POIs nothing is begun.
    session_->GetLayerState()->filter->display = 0;
    NamingVisitor off(cursor);
    EXPECT_EQ(session_->EnumeratePois({0, 0}, &off, CMapSession::kAllCategories, &rect), 0);
    EXPECT_EQ(off.collect.begun, 0);
}

TEST_F(SessionFeaturesTest, TheMarkedListKeepsItsBoxAndClearsWithoutFeatures)
{
    const CFeaturePos one{0, 30, 4, 2};
    ASSERT_EQ(session_->SetMarked(&one, 1), 1);
    const int32_t box[4] = {1, 2, 3, 4};
    session_->SetMarkedBox(box);
    int32_t out[CMarkedFeatureList::kBoxWords] = {};
    EXPECT_EQ(session_->GetMarkedBox(out), 1u);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[3], 4);
    EXPECT_EQ(out[4], 0);
    ASSERT_NE(session_->GetMarkedFeature(0), nullptr);
    EXPECT_EQ(session_->GetMarkedFeature(0)->recordIndex, 2u);
    EXPECT_EQ(session_->GetMarkedFeature(1), nullptr);
    EXPECT_EQ(session_->SetMarked(&one, 0), 1);
    EXPECT_EQ(session_->GetMarkedCount(), 0u);
    EXPECT_EQ(session_->GetMarkedBox(out), 0u);
    EXPECT_EQ(out[0], 1);   // the box stays with its owner's words
}

// The engine-wide hooks: the font hook answers for a node's value, the other slot only holds.
class FontHook final : public IEngFontHook {
public:
    void* GetFont(uint32_t value, uintptr_t argument) override
    {
        asked = value + argument;
        return &asked;
    }
    uintptr_t asked = 0;
};

TEST(EngineHooks, TheFontHookAnswersWhileInstalled)
{
    const EngFontNode node{40};
    EXPECT_EQ(EngCallFontHook(&node, 2), nullptr);
    FontHook hook;
    EXPECT_EQ(EngSetHookA(static_cast<IEngFontHook*>(&hook)), nullptr);
    EXPECT_EQ(EngCallFontHook(&node, 2), &hook.asked);
    EXPECT_EQ(hook.asked, 42u);
    EXPECT_EQ(EngCallFontHook(nullptr, 2), nullptr);
    EXPECT_EQ(EngSetHookA(nullptr), static_cast<IEngFontHook*>(&hook));
    int value = 0;
    EXPECT_EQ(EngSetHookB(&value), nullptr);
    EXPECT_EQ(EngSetHookB(nullptr), &value);
}

}  // namespace
