// Line (kind 13) and area (kind 12) records: decoded fields from a table of payloads with the
// layouts' edge cases, damaged counts, the shared point buffer, and the geometry answers
// against shapely's for the same shapes (shapeReference.inc).
#include "LineAreaDecoders.h"

#include "CRecordDecoderKinds.h"
#include "KindDecoderFixture.h"

#include <array>
#include <cmath>
#include <vector>

namespace {

using cvnMapTesting::CRecordPayloadWriter;
using cvnMapTesting::DeltaForm;
using cvnMapTesting::MapPoint;
using cvnMapTesting::RecordBox;
using Writer = CRecordPayloadWriter;

std::vector<MapPoint> Points(const CShapeRecordDecoder* d)
{
    return d->points != nullptr ? std::vector<MapPoint>(reinterpret_cast<const MapPoint*>(d->points),
                                                        reinterpret_cast<const MapPoint*>(d->points) + d->pointCount)
                                : std::vector<MapPoint>{};
}

bool Same(const std::vector<MapPoint>& a, const std::vector<MapPoint>& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].x != b[i].x || a[i].y != b[i].y) {
            return false;
        }
    }
    return true;
}

std::string Text(const CAttributeBlock& b)
{
    return b.textPresent ? std::string(reinterpret_cast<const char*>(b.text), b.textLength) : std::string();
}

const RecordBox kBoxPoint{1500, 2500, 1500, 2500};

using LineDecoderTest = KindDecoderTest;
using AreaDecoderTest = KindDecoderTest;

TEST_F(LineDecoderTest, FieldsFromThePayload)
{
    const std::vector<MapPoint> walk{{1500, 2500}, {1510, 2490}, {1400, 2600}, {1405, 2601}};
    const std::vector<MapPoint> wide{{1500, 2500}, {1700, 2400}, {-30000, 2450}, {1500, 2500}};
    const std::vector<MapPoint> far{{1500, 2500}, {80000, 2500}, {1500, -70000}};
    struct Case {
        const char* name;
        Writer::Line line;
        uint8_t coordFlags;
        std::vector<MapPoint> expected;
        int32_t code;
        std::string text;
        uint32_t pairMode;
    };
    auto line = [](std::vector<MapPoint> points, int mode, DeltaForm form, bool escapes, std::string code) {
        Writer::Line l;
        l.marker = 7;
        l.classByte = 42;
        l.points = std::move(points);
        l.mode = mode;
        l.form = form;
        l.escapes = escapes;
        l.code = std::move(code);
        return l;
    };
    Writer::Line fixed2 = line({{1400, 2490}, {1510, 2601}}, 3, DeltaForm::Byte, false, "");
    fixed2.fixedEnds = true;
    fixed2.points = {{1510, 2601}, {1400, 2490}};   // corner 3: maximum first
    Writer::Line fixed4 = line({{1510, 2490}, {1500, 2500}, {1450, 2550}, {1400, 2601}}, 1, DeltaForm::Byte, false, "");
    fixed4.fixedEnds = true;
    Writer::Line block = line(walk, 0, DeltaForm::Byte, false, "\x04Road");
    block.marker = 253;
    block.code = std::string("\x05\x0A") + "Road";
    const std::vector<MapPoint> still{{1500, 2500}, {1500, 2500}, {1500, 2500}};
    const Case cases[] = {
        {"mode 0, absolute first point", line(walk, 0, DeltaForm::Byte, false, Writer::PlainCode(0x123456, 4)), 0,
         walk, 0x07123456, "", 0},
        {"mode 1, 16-bit offsets", line(walk, 1, DeltaForm::Byte, false, Writer::PlainCode(0x1234, 2)), 0, walk,
         0x07001234, "", 0},
        {"mode 2, 8-bit offsets", line(walk, 2, DeltaForm::Byte, false, ""), 0, walk, -1, "", 0},
        {"16-bit deltas behind the escape", line(wide, 0, DeltaForm::Word, true, ""), 1, wide, -1, "", 0},
        {"absolute points behind the escape", line(far, 0, DeltaForm::Absolute, true, ""), 1, far, -1, "", 0},
        {"one point, no run", line({{1400, 2490}}, 3, DeltaForm::Byte, false, ""), 0, {{1400, 2490}}, -1, "", 0},
        {"two fixed ends, corner 3", fixed2, 0, {{1510, 2601}, {1400, 2490}}, -1, "", 0},
        {"four points, fixed ends, corner 1", fixed4, 0, {{1510, 2490}, {1500, 2500}, {1450, 2550}, {1400, 2601}},
         -1, "", 0},
        // With escapes but a box that is one point, zero bytes are 8-bit deltas.
        {"a point box reads zero deltas", line(still, 0, DeltaForm::Byte, false, ""), 1, still, -1, "", 0},
        // Without escapes two zero bytes are one zero delta.
        {"no escapes, a zero step", line({{1500, 2500}, {1500, 2500}, {1501, 2499}}, 0, DeltaForm::Byte, false, ""),
         0, {{1500, 2500}, {1500, 2500}, {1501, 2499}}, -1, "", 0},
        {"a pair and text block", block, 0, walk, -1, "Road", CAttributeBlock::kPairOrdinary},
        {"a marked block", block, 2, walk, -1, "Road", CAttributeBlock::kPairOrdinary | 4},
    };
    CLineRecordDecoder* d = CreateLineDecoder();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->kind, 13);
    EXPECT_EQ(dynamic_cast<CRoadFeatureRecordDecoder*>(static_cast<CRecordDecoder*>(d)), d);
    for (const Case& c : cases) {
        const RecordBox box = Writer::BoundingBox(c.expected);
        Load(d, box, Writer::LinePayload(c.line, box), c.coordFlags);
        ASSERT_EQ(d->failed, 0u) << c.name;
        EXPECT_EQ(d->state, CRecordDecoder::kStateParsed) << c.name;
        EXPECT_TRUE(Same(Points(d), c.expected)) << c.name;
        EXPECT_EQ(d->GetPointCount(), c.expected.size()) << c.name;
        EXPECT_EQ(d->identifier, c.code) << c.name;
        EXPECT_EQ(d->GetClass(), 42) << c.name;
        EXPECT_EQ(Text(d->attributeBlock), c.text) << c.name;
        EXPECT_EQ(d->attributeBlock.pairMode, c.pairMode) << c.name;
        EXPECT_EQ(d->readOffset, d->recordSize) << c.name;
    }
    std::vector<GeoMapPoint> reversed(d->GetPointCount());
    EXPECT_EQ(d->CopyPoints(reversed.data(), 0), 1);
    EXPECT_EQ(reversed.front().x, 1405);
    EXPECT_EQ(reversed.back().x, 1500);
    CRecordDecoder::Destroy(d);
}

TEST_F(LineDecoderTest, CountsThatCannotDescribeTheLineFailUnread)
{
    struct Case {
        const char* name;
        std::string payload;
    };
    const std::vector<MapPoint> walk{{1500, 2500}, {1510, 2490}, {1400, 2600}};
    Writer::Line ok;
    ok.points = walk;
    const RecordBox box = Writer::BoundingBox(walk);
    const std::string whole = Writer::LinePayload(ok, box);
    std::string noPoints = whole;
    noPoints[2] = 0;
    noPoints[3] = 0;
    std::string fixedOne = whole;
    fixedOne[2] = 1;
    fixedOne[3] = static_cast<char>(0x80);
    std::string manyPoints = whole;
    manyPoints[2] = static_cast<char>(0xFF);
    manyPoints[3] = 0x1F;   // 8191 points in a few bytes
    const Case cases[] = {
        {"three payload bytes", whole.substr(0, 3)},
        {"no points", noPoints},
        {"fixed ends with one point", fixedOne},
        {"a run past the record", whole.substr(0, whole.size() - 1)},
        {"a count far past the record", manyPoints},
    };
    CLineRecordDecoder* d = CreateLineDecoder();
    ASSERT_NE(d, nullptr);
    const int live = cvnMapTesting::CCountingEnginePool::live;
    for (const Case& c : cases) {
        Load(d, box, c.payload);
        EXPECT_EQ(d->failed, 1u) << c.name;
        EXPECT_NE(d->state, CRecordDecoder::kStateParsed) << c.name;
        EXPECT_EQ(d->GetPointCount(), 0) << c.name;
        EXPECT_EQ(CRecordDecoder::Distance(d, GeoPoint{-69.9, 0.52}), 0.0) << c.name;
        // Nothing decoded is kept past the failure.
        EXPECT_EQ(cvnMapTesting::CCountingEnginePool::live, live) << c.name;
    }
    CRecordDecoder::Destroy(d);
}

TEST_F(AreaDecoderTest, LayoutFromThePayload)
{
    using Ring = Writer::Ring;
    const Ring a{{{1000, 1000}, {1100, 1000}, {1050, 1090}}, 0, {1, 0, 1}};
    const Ring b{{{1030, 1020}, {1060, 1020}, {1045, 1040}}, 1, {0, 0, 1}};
    const Ring c{{{2000, 1000}, {2100, 1010}, {2050, 1100}, {2000, 1090}}, 1, {1, 1, 0, 0}};
    const Ring dot{{{3000, 3000}}, 0, {1}};
    const Ring corner{{{1000, 1000}, {1010, 1020}, {1020, 1000}}, 3, {1, 1, 1}};   // box minimum first
    struct Case {
        const char* name;
        std::vector<Ring> rings;
        uint8_t edgeFlagByte;
        uint16_t stored;
        std::string code;
        int32_t identifier;
    };
    const Case cases[] = {
        {"one ring of three points", {a}, 1, 3, Writer::PlainCode(0x0102, 2), 0x09000102},
        {"an outer ring and a hole, flags per point", {a, b}, 0, 3 + 3 + 2, "", -1},
        {"three rings: one return point", {a, b, c}, 1, 10 + 4, Writer::PlainCode(0xABCDEF, 4), 0x09ABCDEF},
        {"a ring of one point beside others", {c, dot, a}, 0, 8 + 4, "", -1},
        {"mode 3 and 2 rings", {corner, {{{1030, 1020}, {1060, 1020}, {1045, 1040}}, 2, {}}}, 1, 8, "", -1},
    };
    CAreaRecordDecoder* d = CreateAreaDecoder();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->kind, 12);
    for (const Case& k : cases) {
        Writer::Area area;
        area.marker = 9;
        area.classByte = 3;
        area.rings = k.rings;
        area.edgeFlagByte = k.edgeFlagByte;
        area.code = k.code;
        std::vector<MapPoint> all;
        for (const Ring& r : k.rings) {
            all.insert(all.end(), r.points.begin(), r.points.end());
        }
        const RecordBox box = Writer::BoundingBox(all);
        Load(d, box, Writer::AreaPayload(area, box));
        ASSERT_EQ(d->failed, 0u) << k.name;
        EXPECT_EQ(d->GetStoredPointCount(), k.stored) << k.name;
        EXPECT_TRUE(Same(Points(d), Writer::StoredOutline(area))) << k.name;
        EXPECT_EQ(d->identifier, k.identifier) << k.name;
        EXPECT_EQ(d->GetClass(), 3) << k.name;
        ASSERT_EQ(d->GetRingCount(), k.rings.size()) << k.name;
        EXPECT_EQ(d->GetRingPointCount(static_cast<uint32_t>(k.rings.size())), 0) << k.name;
        for (uint32_t i = 0; i < k.rings.size(); ++i) {
            const Ring& r = k.rings[i];
            ASSERT_EQ(d->GetRingPointCount(i), r.points.size()) << k.name << " ring " << i;
            std::vector<GeoMapPoint> points(r.points.size());
            std::vector<uint8_t> flags(r.points.size());
            EXPECT_EQ(d->CopyRing(i, points.data(), flags.data()), 1);
            for (size_t j = 0; j < r.points.size(); ++j) {
                EXPECT_EQ(points[j].x, r.points[j].x) << k.name << " ring " << i;
                EXPECT_EQ(flags[j], k.edgeFlagByte != 0 ? 1 : r.flags[j]) << k.name << " ring " << i;
            }
            // The closing copy carries no flag.
            EXPECT_EQ(d->edgeFlags[d->ringStarts[i + 1] - 1], 0) << k.name << " ring " << i;
            EXPECT_EQ(d->points[d->ringStarts[i + 1] - 1].x, r.points[0].x) << k.name << " ring " << i;
        }
        EXPECT_EQ(d->readOffset, d->recordSize) << k.name;
    }
    // A box that is one point in a layer with escapes: the zero bytes are 8-bit deltas.
    Writer::Area still;
    still.rings = {{{{1500, 2500}, {1500, 2500}, {1500, 2500}}, 3, {}}};
    still.form = DeltaForm::Byte;
    Load(d, kBoxPoint, Writer::AreaPayload(still, kBoxPoint), 1);
    ASSERT_EQ(d->failed, 0u);
    EXPECT_TRUE(Same(Points(d), Writer::StoredOutline(still)));
    EXPECT_EQ(d->readOffset, d->recordSize);
    CRecordDecoder::Destroy(d);
}

TEST_F(AreaDecoderTest, CountsThatCannotDescribeTheAreaFailUnread)
{
    Writer::Area area;
    area.rings = {{{{1000, 1000}, {1100, 1000}, {1050, 1090}}, 0, {}}, {{{1030, 1020}, {1060, 1020}, {1045, 1040}}, 0, {}}};
    area.edgeFlagByte = 0;
    const RecordBox box{1000, 1000, 1100, 1090};
    const std::string whole = Writer::AreaPayload(area, box);
    auto with = [&](size_t at, std::initializer_list<int> bytes) {
        std::string s = whole;
        for (int v : bytes) {
            s[at++] = static_cast<char>(v);
        }
        return s;
    };
    const std::string cases[] = {
        whole.substr(0, 5),                 // no ring word
        with(4, {0, 0}),                    // no rings
        with(6, {0, 0}),                    // ring 1 starts where ring 0 does
        with(6, {1, 0}),                    // ring 0 of no points
        with(6, {7, 0}),                    // ring 1 of no points: the start passes the total
        with(6, {0xFF, 0x3F}),              // a start far past the total
        with(2, {0xFF, 0xFF}),              // a total past 65535 stored points
        whole.substr(0, whole.size() - 4),  // flags past the record
    };
    CAreaRecordDecoder* d = CreateAreaDecoder();
    ASSERT_NE(d, nullptr);
    for (const std::string& payload : cases) {
        Load(d, box, payload);
        EXPECT_EQ(d->failed, 1u) << testing::PrintToString(payload);
        EXPECT_EQ(d->GetRingCount(), 0);
        GeoPoint inside{1050 * 1e-5 - 70.0, 1030 * 1e-5 + 0.5};
        EXPECT_EQ(CRecordDecoder::Callback(d, 0, 0, &inside, 0), 1);   // not parsed: the base answer
        EXPECT_EQ(d->visit.Top()(d, 0, 0, &inside, 0), 0);
        EXPECT_EQ(d->distance.Top()(d, inside), 0.0);
    }
    CRecordDecoder::Destroy(d);
}

// Lines and areas borrow the context's buffer while it is free and large enough, give it back
// at the next record, and run the record hook after a line parsed.
TEST_F(LineDecoderTest, SharedPointBufferAndRecordHook)
{
    alignas(8) static uint8_t buffer[64];
    CDecodeContext context;
    context.buffer = buffer;
    context.capacity = sizeof buffer;
    int hooked = 0;
    context.recordArgument = &hooked;
    context.recordHook = [](CRecordDecoder* d, void* argument, CDecodeContext*) {
        *static_cast<int*>(argument) += static_cast<CLineRecordDecoder*>(d)->pointCount;
    };
    const int live = cvnMapTesting::CCountingEnginePool::live;
    CLineRecordDecoder* first = CreateLineDecoder();
    CLineRecordDecoder* second = CreateLineDecoder();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    first->context = &context;
    second->context = &context;
    Writer::Line shortLine;
    shortLine.points = {{1500, 2500}, {1510, 2490}, {1400, 2600}};
    Writer::Line longLine;
    for (int i = 0; i < 9; ++i) {
        longLine.points.push_back({1500 + i, 2500 - i});
    }
    const RecordBox shortBox = Writer::BoundingBox(shortLine.points);
    const RecordBox longBox = Writer::BoundingBox(longLine.points);
    const int decoders = cvnMapTesting::CCountingEnginePool::live;

    Load(first, shortBox, Writer::LinePayload(shortLine, shortBox));
    EXPECT_EQ(first->points, reinterpret_cast<GeoMapPoint*>(buffer));
    EXPECT_TRUE(context.inUse);
    Load(second, shortBox, Writer::LinePayload(shortLine, shortBox));
    EXPECT_NE(second->points, reinterpret_cast<GeoMapPoint*>(buffer));   // taken: its own block
    EXPECT_EQ(cvnMapTesting::CCountingEnginePool::live, decoders + 1);
    Load(first, longBox, Writer::LinePayload(longLine, longBox));         // 72 bytes: too large
    EXPECT_FALSE(context.inUse);
    EXPECT_NE(first->points, reinterpret_cast<GeoMapPoint*>(buffer));
    EXPECT_EQ(hooked, 3 + 3 + 9);
    Load(first, longBox, Writer::LinePayload(longLine, longBox).substr(0, 6));   // fails: no hook
    EXPECT_EQ(hooked, 3 + 3 + 9);

    CAreaRecordDecoder* area = CreateAreaDecoder();
    ASSERT_NE(area, nullptr);
    area->context = &context;
    Writer::Area triangle;
    triangle.rings = {{shortLine.points, 0, {}}};
    Load(area, shortBox, Writer::AreaPayload(triangle, shortBox));   // 9 * 3 + 2 + 11 bytes
    EXPECT_EQ(area->points, reinterpret_cast<GeoMapPoint*>(buffer));
    CRecordDecoder::Destroy(area);
    EXPECT_FALSE(context.inUse);
    CRecordDecoder::Destroy(first);
    CRecordDecoder::Destroy(second);
    EXPECT_EQ(cvnMapTesting::CCountingEnginePool::live, live);
}

// ---- Geometry against shapely --------------------------------------------------------------

struct ReferenceQuery {
    double x, y, distance;
    int contains;
};
struct ReferenceBox {
    double west, east, south, north;
    int hit, strict;
};
struct ReferenceShape {
    int kind;
    std::vector<std::vector<std::array<int32_t, 2>>> rings;
    std::vector<ReferenceQuery> queries;
    std::vector<ReferenceBox> boxes;
};

const ReferenceShape kShapes[] = {
#include "shapeReference.inc"
};

// A record of the reference shape in the kind's layout.
std::string Payload(const ReferenceShape& s, RecordBox* box)
{
    std::vector<MapPoint> all;
    for (const auto& ring : s.rings) {
        for (const auto& p : ring) {
            all.push_back({p[0], p[1]});
        }
    }
    *box = Writer::BoundingBox(all);
    if (s.kind == 13) {
        Writer::Line line;
        line.points = all;
        line.escapes = true;
        return Writer::LinePayload(line, *box);
    }
    Writer::Area area;
    area.escapes = true;
    for (const auto& ring : s.rings) {
        Writer::Ring r;
        r.mode = static_cast<int>(area.rings.size() % 2);
        for (const auto& p : ring) {
            r.points.push_back({p[0], p[1]});
        }
        area.rings.push_back(r);
    }
    return Writer::AreaPayload(area, *box);
}

TEST_F(KindDecoderTest, LineAndAreaGeometryMatchesShapely)
{
    CRecordDecoderKinds kinds;
    int shapes = 0;
    for (const ReferenceShape& s : kShapes) {
        if (s.kind != 12 && s.kind != 13) {
            continue;
        }
        ++shapes;
        CRecordDecoder* d = kinds.Create(s.kind);
        ASSERT_NE(d, nullptr);
        RecordBox box{};
        Load(d, box, Payload(s, &box), 1);
        ASSERT_EQ(d->state, CRecordDecoder::kStateParsed) << shapes;
        d->coords.k = 1.0;   // the x weight of the reference
        for (const ReferenceQuery& q : s.queries) {
            const GeoPoint p{q.x, q.y};
            const double squared = d->distance.Top()(d, p);
            EXPECT_NEAR(std::sqrt(squared), q.distance, 1e-9) << shapes << " at " << q.x << ", " << q.y;
            if (s.kind == 12) {
                EXPECT_EQ(d->visit.Top()(d, 0, 0, const_cast<GeoPoint*>(&p), 0), q.contains) << shapes;
            }
            // The nearest point lies on the feature at the distance; inside an area it is the
            // point itself unless containment is skipped.
            for (double skip : {0.0, 1.0}) {
                GeoPoint nearest{};
                uint16_t part = 0xFFFF;
                d->nearest.Top()(d, p, skip, &nearest, &part);
                const double expected = s.kind == 12 && q.contains && skip == 0.0 ? 0.0 : q.distance;
                EXPECT_NEAR(std::hypot(nearest.x - p.x, nearest.y - p.y), expected, 1e-9) << shapes;
                EXPECT_LT(part, static_cast<const CShapeRecordDecoder*>(d)->pointCount) << shapes;
            }
        }
        // In map units an area is hit when the box's centre lies inside; a line when it meets
        // the box. Queries near the boundary are left out (the centre is rounded to units).
        for (const ReferenceQuery& q : s.queries) {
            const auto cx = static_cast<int32_t>(std::lround((q.x + 70.0) / 1e-5));
            const auto cy = static_cast<int32_t>(std::lround((q.y - 0.5) / 1e-5));
            if (s.kind == 12 && q.distance > 2e-5) {
                EXPECT_EQ(CRecordDecoder::OverlapsBox(d, cx - 3, cy - 3, cx + 3, cy + 3), q.contains) << shapes;
            } else if (s.kind == 13 && q.distance > 1e-4) {
                const auto reach = static_cast<int32_t>(q.distance / 1e-5);
                EXPECT_EQ(CRecordDecoder::OverlapsBox(d, cx - reach / 2, cy - reach / 2, cx + reach / 2, cy + reach / 2), 0)
                    << shapes;
                EXPECT_EQ(CRecordDecoder::OverlapsBox(d, cx - reach - 2, cy - reach - 2, cx + reach + 2, cy + reach + 2), 1)
                    << shapes;
            }
        }
        for (const ReferenceBox& b : s.boxes) {
            int strict = -1;
            EXPECT_EQ(CRecordDecoder::IntersectsBox(d, CGeoBox{b.west, b.east, b.south, b.north}, &strict), b.hit)
                << shapes << " box " << b.west << " " << b.south;
            EXPECT_EQ(strict, b.strict) << shapes << " box " << b.west << " " << b.south;
        }
        CRecordDecoder::Destroy(d);
    }
    EXPECT_EQ(shapes, 7);
}

}  // namespace
