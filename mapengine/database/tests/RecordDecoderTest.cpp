// The record decoder core over doubles of the point levels, the text point decoder, the
// decoder set, the engine pool's record kinds, and the cell reference's walks over a cell's
// record table.
#include "CCellRef.h"
#include "CDecoderSet.h"
#include "CLayerCell.h"
#include "CLayerCellTable.h"
#include "CLayerShared.h"
#include "CRecordDecoder.h"
#include "CRecordIdentity.h"
#include "CTextRecordDecoder.h"
#include "EngMemory.h"
#include "EngPoolKinds.h"
#include "MapContainerServices.h"

#include "CCountingEnginePool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using cvnMapTesting::CCountingEnginePool;

// Point levels as the decoders of the kinds make them: slot 1 sets the point, slot 2 is the
// kind's parse, which fails records whose first body byte is 0xEE.
struct FakeKinds final : IRecordDecoderKinds {
    static inline int kindParses = 0;
    static inline int topCalls = 0;

    static void PointParse(CRecordDecoder* d)
    {
        auto* p = static_cast<CPointRecordDecoder*>(d);
        p->point = {d->box[0], d->box[1]};
    }
    static void KindParse(CRecordDecoder* d)
    {
        ++kindParses;
        d->parse.slots[1](d);
        if (d->Remaining() > 0 && d->record[d->readOffset] == 0xEE) {
            d->failed = 1;
        }
    }
    static int CountIntersect(CRecordDecoder*, const CGeoBox&, int* flag)
    {
        ++topCalls;
        *flag = 7;
        return 5;
    }
    static int CountOverlap(CRecordDecoder*, int32_t, int32_t, int32_t, int32_t)
    {
        ++topCalls;
        return 5;
    }
    static int CountVisit(CRecordDecoder*, uintptr_t, uintptr_t, void*, uintptr_t)
    {
        ++topCalls;
        return 5;
    }
    static double CountDistance(CRecordDecoder* d, GeoPoint)
    {
        ++topCalls;
        return 4.0 * d->coords.k;
    }
    static void CountNearest(CRecordDecoder*, GeoPoint, double, GeoPoint* out, uint16_t* part)
    {
        ++topCalls;
        *out = {1.0, 2.0};
        *part = 3;
    }

    int Rewind(CPointRecordDecoder* d, uint16_t capacity) override
    {
        if (!CRecordDecoder::Reset(d, capacity)) {
            return 0;
        }
        CRecordDecoder::Push<CRecordDecoder::ParseOp>(d, d->parse, &PointParse);
        CRecordDecoder::Push<CRecordDecoder::ParseOp>(d, d->parse, &KindParse);
        d->longHeader = 0;
        d->kind = 11;
        d->identifier = -1;
        d->typeBytes[0] = 255;
        return 1;
    }
    CRecordDecoder* Create(int kind) override
    {
        ++created;
        auto* d = NewPooledDecoder<CPointRecordDecoder>();
        if (d == nullptr || !Rewind(d, 3)) {
            return nullptr;
        }
        d->kind = static_cast<uint8_t>(kind);
        if (counting) {
            CRecordDecoder::Push<CRecordDecoder::IntersectOp>(d, d->intersect, &CountIntersect);
            CRecordDecoder::Push<CRecordDecoder::OverlapOp>(d, d->overlap, &CountOverlap);
            CRecordDecoder::Push<CRecordDecoder::VisitOp>(d, d->visit, &CountVisit);
            CRecordDecoder::Push<CRecordDecoder::DistanceOp>(d, d->distance, &CountDistance);
            CRecordDecoder::Push<CRecordDecoder::NearestOp>(d, d->nearest, &CountNearest);
        }
        return d;
    }
    int created = 0;
    bool counting = false;
};

// A record: size, 16 unread bits, the box relative to the cell, the body.
std::vector<uint8_t> Record(const std::vector<uint8_t>& body, std::array<int32_t, 4> box = {1, 2, 3, 4})
{
    constexpr size_t kHead = 20;
    // Sized whole at once: appending the body to the head made GCC 12 at -O3 see a copy past it.
    std::vector<uint8_t> r(kHead + body.size(), 0);
    const size_t size = r.size();
    r[0] = static_cast<uint8_t>(size);
    r[1] = static_cast<uint8_t>(size >> 8);
    for (int i = 0; i < 4; ++i) {
        for (int b = 0; b < 4; ++b) {
            r[4 + 4 * i + b] = static_cast<uint8_t>(static_cast<uint32_t>(box[i]) >> (8 * b));
        }
    }
    std::copy(body.begin(), body.end(), r.begin() + kHead);
    return r;
}

std::vector<uint8_t> Text(const std::string& s)
{
    return std::vector<uint8_t>(s.begin(), s.end());
}

std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class RecordDecoderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CCountingEnginePool::Install();
        EngSetRecordDecoderKinds(&kinds_);
        FakeKinds::kindParses = 0;
        FakeKinds::topCalls = 0;
        layer_.xScale = 0.5;
        layer_.yScale = 0.25;
        layer_.xOffset = 10.0;
        layer_.yOffset = 20.0;
        table_.record = &layer_;
        cell_ = CLayerCell::Make(7);
        ASSERT_NE(cell_, nullptr);
        cell_->table = &table_;
        cell_->header[0] = 1000;
        cell_->header[1] = 2000;
        baseline_ = CCountingEnginePool::live;
    }
    void TearDown() override
    {
        CLayerCell::Destroy(cell_);
        EngSetRecordDecoderKinds(nullptr);
        EXPECT_EQ(CCountingEnginePool::live, 0);
        EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr);
    }
    void Load(CRecordDecoder* d, const std::vector<uint8_t>& record)
    {
        CRecordDecoder::LoadRecord(d, record.data(), static_cast<uint32_t>(record.size()), CFeaturePos{1, 2, 7, 3},
                                   cell_);
    }

    FakeKinds kinds_;
    CLayerShared layer_;
    CLayerCellTable table_;
    CLayerCell* cell_ = nullptr;
    int baseline_ = 0;
};

TEST_F(RecordDecoderTest, LoadPositionsParsesAndAbsoluteBoxesInDegrees)
{
    CRecordDecoder* d = CreateRecordDecoder(11);
    ASSERT_NE(d, nullptr);
    const std::vector<uint8_t> record = Record({9, 9}, {-10, 20, 30, 40});
    Load(d, record);
    EXPECT_EQ(d->state, CRecordDecoder::kStateParsed);
    EXPECT_EQ(d->failed, 0u);
    EXPECT_EQ(d->recordSize, record.size());
    EXPECT_EQ(d->readOffset, 20);
    EXPECT_EQ(d->key.cellNumber, 7u);
    EXPECT_EQ(d->key.recordIndex, 3u);
    EXPECT_EQ((std::array<int32_t, 4>{d->box[0], d->box[1], d->box[2], d->box[3]}),
              (std::array<int32_t, 4>{990, 2020, 1030, 2040}));
    EXPECT_EQ(static_cast<CPointRecordDecoder*>(d)->point.x, 990);
    CGeoBox geo{};
    CRecordDecoder::GetBoundsGeo(d, &geo);
    EXPECT_DOUBLE_EQ(geo.minX, 990 * 0.5 + 10.0);
    EXPECT_DOUBLE_EQ(geo.maxX, 1030 * 0.5 + 10.0);
    EXPECT_DOUBLE_EQ(geo.minY, 2020 * 0.25 + 20.0);
    EXPECT_DOUBLE_EQ(geo.maxY, 2040 * 0.25 + 20.0);

    // Base defaults below the kind: box overlap (closed), nearest point at the box centre.
    struct Overlap {
        std::array<int32_t, 4> query;
        int expected;
    };
    for (const Overlap& o : {Overlap{{0, 0, 989, 5000}, 0}, Overlap{{0, 0, 990, 2020}, 1}, Overlap{{1031, 0, 2000, 5000}, 0},
                             Overlap{{0, 2041, 5000, 6000}, 0}, Overlap{{1000, 2030, 1001, 2031}, 1},
                             Overlap{{0, 0, 5000, 2019}, 0}}) {
        EXPECT_EQ(CRecordDecoder::OverlapsBox(d, o.query[0], o.query[1], o.query[2], o.query[3]), o.expected)
            << o.query[0] << "," << o.query[1] << "," << o.query[2] << "," << o.query[3];
    }
    GeoPoint nearest{};
    uint16_t part = 9;
    CRecordDecoder::GetNearestPoint(d, {500.0, 500.0}, 0.0, &nearest, &part);
    EXPECT_DOUBLE_EQ(nearest.x, 1010 * 0.5 + 10.0);
    EXPECT_DOUBLE_EQ(nearest.y, 2030 * 0.25 + 20.0);
    EXPECT_EQ(part, 0);
    int flag = 5;
    EXPECT_EQ(CRecordDecoder::IntersectsBox(d, CGeoBox{0, 1000, 0, 1000}, &flag), 0);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(CRecordDecoder::Callback(d, 0, 0, nullptr, 0), 1);
    EXPECT_EQ(CRecordDecoder::Distance(d, {0.0, 60.0}), 0.0);
    EXPECT_EQ(CRecordDecoder::Destroy(d), 1);
    EXPECT_EQ(CRecordDecoder::Destroy(nullptr), 0);
}

TEST_F(RecordDecoderTest, RecordsWithoutRoomFailBeforeTheParse)
{
    CRecordDecoder* d = CreateRecordDecoder(12);
    ASSERT_NE(d, nullptr);
    std::vector<uint8_t> record = Record({1, 2, 3, 4});
    struct Case {
        const char* name;
        const uint8_t* data;
        uint32_t available;
        uint16_t size;
    };
    const Case cases[] = {
        {"no record", nullptr, 100, 24},
        {"size beyond the cell", record.data(), 23, 24},
        {"size below the header", record.data(), 24, 19},
        {"cell shorter than a header", record.data(), 12, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record[0] = static_cast<uint8_t>(c.size);
        FakeKinds::kindParses = 0;
        CRecordDecoder::LoadRecord(d, c.data, c.available, CFeaturePos{1, 2, 7, 1}, cell_);
        EXPECT_EQ(d->failed, 1u);
        EXPECT_EQ(d->state, CRecordDecoder::kStateEmpty);
        EXPECT_EQ(FakeKinds::kindParses, 0);
        d->failed = 0;
    }
    CRecordDecoder::Destroy(d);
}

TEST_F(RecordDecoderTest, AFailedParseLeavesStateOneAndEveryDispatchGuarded)
{
    kinds_.counting = true;
    CRecordDecoder* d = CreateRecordDecoder(13);
    ASSERT_NE(d, nullptr);
    Load(d, Record({0xEE}));
    ASSERT_EQ(d->state, CRecordDecoder::kStatePositioned);
    int flag = -3;
    EXPECT_EQ(CRecordDecoder::IntersectsBox(d, CGeoBox{0, 1, 0, 1}, &flag), 0);
    EXPECT_EQ(flag, -3);
    EXPECT_EQ(CRecordDecoder::OverlapsBox(d, -100000, -100000, 100000, 100000), 0);
    EXPECT_EQ(CRecordDecoder::Callback(d, 1, 2, nullptr, 3), 1);
    EXPECT_EQ(CRecordDecoder::Distance(d, {0.0, 60.0}), 0.0);
    GeoPoint out{-1.0, -1.0};
    uint16_t part = 0;
    CRecordDecoder::GetNearestPoint(d, {0.0, 0.0}, 1.0, &out, &part);
    EXPECT_EQ(part, 0xFFFF);
    EXPECT_EQ(out.x, -1.0);
    EXPECT_EQ(FakeKinds::topCalls, 0);
    // The squared distance is not guarded, and sets the latitude factor first.
    EXPECT_NEAR(CRecordDecoder::DistanceSquared(d, {0.0, 60.0}), 4.0 * 0.25, 1e-9);
    EXPECT_EQ(FakeKinds::topCalls, 1);

    // The next record is read afresh: one broken record does not fail the decoder for good.
    Load(d, Record({1}));
    ASSERT_EQ(d->state, CRecordDecoder::kStateParsed);
    EXPECT_EQ(CRecordDecoder::IntersectsBox(d, CGeoBox{0, 1, 0, 1}, &flag), 5);
    EXPECT_EQ(flag, 7);
    EXPECT_EQ(CRecordDecoder::OverlapsBox(d, 0, 0, 0, 0), 5);
    EXPECT_EQ(CRecordDecoder::Callback(d, 1, 2, nullptr, 3), 5);
    EXPECT_NEAR(CRecordDecoder::Distance(d, {0.0, 60.0}), 1.0, 1e-9);
    CRecordDecoder::GetNearestPoint(d, {0.0, 0.0}, 1.0, &out, &part);
    EXPECT_EQ(part, 3);
    EXPECT_EQ(FakeKinds::topCalls, 6);
    // The reset chain clears the position.
    CRecordDecoder::ResetState(d);
    EXPECT_EQ(d->state, CRecordDecoder::kStateEmpty);
    EXPECT_EQ(d->record, nullptr);
    EXPECT_EQ(d->key.mapIndex, 0xFFFF);
    CRecordDecoder::Destroy(d);
}

struct TextCase {
    const char* name;
    std::vector<uint8_t> body;
    uint8_t layerFlags;
    int32_t identifier;
    uint8_t types[2];
    uint16_t nameIndex;
    uint32_t trailing;
    std::vector<std::string> parts;
};

TEST_F(RecordDecoderTest, TextRecordsParseIdsTrailingValuesNameIndexAndParts)
{
    const std::vector<TextCase> cases = {
        {"type bytes, four-byte id, two parts", std::vector<uint8_t>{5, 2, 1, 2, 0, 0} + Text("A\tB"), 0, 513, {5, 2}, 0, 0, {"A", "B"}},
        {"trailing value", std::vector<uint8_t>{7, 8, 4, 0, 0, 0} + Text("XY") + std::vector<uint8_t>{1, 0x78, 0x56, 0x34, 0x12},
         0, 4, {7, 8}, 0, 0x12345678u, {"XY"}},
        {"name index", std::vector<uint8_t>{1, 1, 9, 0, 0, 0} + Text("T") + std::vector<uint8_t>{0, 0x34, 0x12}, 0, 9,
         {1, 1}, 0x4123, 0, {"T"}},
        {"both, text of tabs only",
         std::vector<uint8_t>{1, 1, 9, 0, 0, 0} + Text("\t\t") + std::vector<uint8_t>{0, 0x10, 0x00, 1, 1, 0, 0, 0}, 0, 9,
         {1, 1}, 0x0001, 1, {"", "", ""}},
        {"three-byte identifier", {3, 4, 0x12, 0x34, 0x56}, 0, 0x12003456, {3, 4}, 0, 0, {}},
        {"two-byte identifier", {3, 4, 0x12, 0x34}, 0, 0x12000034, {3, 4}, 0, 0, {}},
        {"layer without identifiers", std::vector<uint8_t>{3, 4} + Text("Name"), CRecordDecoder::kNoIdentifierFlag, 0,
         {3, 4}, 0, 0, {"Name"}},
        {"shorter than type bytes and identifier", {3, 4, 5}, 0, -1, {255, 255}, 0, 0, {}},
    };
    CRecordDecoder* d = CreateRecordDecoder(16);
    ASSERT_NE(d, nullptr);
    auto* t = static_cast<CTextRecordDecoder*>(d);
    EXPECT_EQ(t->kind, 16);
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        layer_.common[7] = c.layerFlags;
        const std::vector<uint8_t> record = Record(c.body);
        Load(d, record);
        EXPECT_EQ(d->state, CRecordDecoder::kStateParsed);
        EXPECT_EQ(t->identifier, c.identifier);
        EXPECT_EQ(t->typeBytes[0], c.types[0]);
        EXPECT_EQ(t->typeBytes[1], c.types[1]);
        EXPECT_EQ(t->nameIndex, c.nameIndex);
        EXPECT_EQ(t->trailingValue, c.trailing);
        ASSERT_EQ(t->PartCount(), c.parts.size());
        for (uint32_t i = 0; i < c.parts.size(); ++i) {
            EXPECT_STREQ(t->Part(i), c.parts[i].c_str());
        }
        EXPECT_EQ(t->Part(static_cast<uint32_t>(c.parts.size()) + 1), nullptr);
        // The point level ran below the text level.
        EXPECT_EQ(t->point.x, 1001);
        if (c.identifier != -1) {
            EXPECT_EQ(d->readOffset, record.size());
        }
    }
    CRecordDecoder::Destroy(d);
}

TEST_F(RecordDecoderTest, TextsOfManyTabsKeepEveryPartAndReloadsFreeTheLast)
{
    std::string text = "first";
    for (int i = 0; i < 40; ++i) {
        text += "\tp" + std::to_string(i);
    }
    CRecordDecoder* d = CreateRecordDecoder(16);
    ASSERT_NE(d, nullptr);
    auto* t = static_cast<CTextRecordDecoder*>(d);
    Load(d, Record(std::vector<uint8_t>{1, 2, 3, 0, 0, 0} + Text(text)));
    ASSERT_EQ(t->PartCount(), 41u);
    EXPECT_STREQ(t->Part(0), "first");
    EXPECT_STREQ(t->Part(31), "p30");
    EXPECT_STREQ(t->Part(40), "p39");
    const int withText = CCountingEnginePool::live;

    // The next record has no text: the reset chain freed the previous one.
    Load(d, Record({1, 2, 3, 0, 0, 0}));
    EXPECT_EQ(t->PartCount(), 0u);
    EXPECT_EQ(t->text, nullptr);
    EXPECT_EQ(CCountingEnginePool::live, withText - 2);

    // Without memory for the text the record has none, and is still read.
    Load(d, Record(std::vector<uint8_t>{1, 2, 3, 0, 0, 0} + Text("a\tb")));
    CCountingEnginePool::allowance = 0;
    Load(d, Record(std::vector<uint8_t>{1, 2, 3, 0, 0, 0} + Text("c\td")));
    CCountingEnginePool::allowance = -1;
    EXPECT_EQ(d->state, CRecordDecoder::kStateParsed);
    EXPECT_EQ(t->text, nullptr);
    EXPECT_EQ(t->identifier, 3);

    Load(d, Record(std::vector<uint8_t>{1, 2, 3, 0, 0, 0} + Text("a\tb")));
    // Destroy frees text, parts, slot arrays and the object.
    CRecordDecoder::Destroy(d);
    EXPECT_EQ(CCountingEnginePool::live, baseline_);
}

TEST_F(RecordDecoderTest, FactoryKindsAndMissingPointLevels)
{
    for (int kind : {0, 10, 14, 25, 255, -1}) {
        EXPECT_EQ(CreateRecordDecoder(kind), nullptr) << kind;
    }
    EXPECT_EQ(kinds_.created, 0);
    for (int kind : {11, 12, 13, 15, 17, 24}) {
        CRecordDecoder* d = CreateRecordDecoder(kind);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->kind, kind);
        CRecordDecoder::Destroy(d);
    }
    EngSetRecordDecoderKinds(nullptr);
    EXPECT_EQ(CreateRecordDecoder(16), nullptr);
    EXPECT_EQ(CreateRecordDecoder(11), nullptr);

    EXPECT_EQ(RecordKindCount(), 13u);
    uint8_t kinds[13] = {};
    GetRecordKinds(kinds);
    EXPECT_EQ(std::vector<uint8_t>(kinds, kinds + 13),
              (std::vector<uint8_t>{11, 12, 13, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}));
    EXPECT_EQ(MaxRecordKindValue(), 3u);
}

TEST_F(RecordDecoderTest, DecoderSetLendsEachKindOnce)
{
    CDecoderSet* set = CDecoderSet::Create();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(kinds_.created, 4);   // 11, 12, 13, 15; 16 is the text decoder
    CRecordDecoder* first = CDecoderSet::Acquire(set, 12);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CDecoderSet::IsLent(set, 12), 1);
    EXPECT_EQ(CDecoderSet::Acquire(set, 12), nullptr);
    EXPECT_EQ(CDecoderSet::Acquire(set, 25), nullptr);
    EXPECT_EQ(CDecoderSet::Acquire(set, 14), nullptr);   // no decoder of that kind

    // A decoder of the caller's own is reset but stays the caller's.
    CRecordDecoder* own = CreateRecordDecoder(12);
    ASSERT_NE(own, nullptr);
    Load(own, Record({1}));
    EXPECT_EQ(CDecoderSet::Release(set, own, 12), 0);
    EXPECT_EQ(own->state, CRecordDecoder::kStateEmpty);
    CRecordDecoder::Destroy(own);

    Load(first, Record({1}));
    EXPECT_EQ(CDecoderSet::Release(set, first, 12), 1);
    EXPECT_EQ(first->state, CRecordDecoder::kStateEmpty);
    EXPECT_EQ(CDecoderSet::IsLent(set, 12), 0);
    EXPECT_EQ(CDecoderSet::Acquire(set, 12), first);
    // Made on first request, then kept.
    const int before = kinds_.created;
    CRecordDecoder* lanes = CDecoderSet::Acquire(set, 23);
    ASSERT_NE(lanes, nullptr);
    EXPECT_EQ(kinds_.created, before + 1);
    CDecoderSet::Release(set, lanes, 23);
    EXPECT_EQ(CDecoderSet::Acquire(set, 23), lanes);
    EXPECT_EQ(kinds_.created, before + 1);
    CDecoderSet::Destroy(set);

    CDecoderWorkArea* area = CDecoderWorkArea::Create();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->blockSize, 4096u);
    EXPECT_EQ(area->bufferCapacity, 8192u);
    EXPECT_EQ(area->block[4095], 0);
    EXPECT_EQ(area->buffer[8191], 0);
    CDecoderWorkArea::Destroy(area);
    EXPECT_EQ(CCountingEnginePool::live, baseline_);
}

TEST_F(RecordDecoderTest, PoolKindsRefuseBlocksAbove16Bits)
{
    struct Case {
        int kind;
        size_t count;
        bool served;
    };
    const size_t decoders = kEngPoolKindLimit / sizeof(CRecordDecoderStorage);
    for (const Case& c : {Case{0, 481, true}, Case{0, 482, false}, Case{1, 5461, true}, Case{1, 5462, false},
                          Case{2, 4096, false}, Case{2, 4095, true}, Case{3, decoders, true}, Case{3, decoders + 1, false},
                          Case{4, 65536, false}, Case{0, size_t{1} << 40, false}, Case{9, 1000, true}}) {
        SCOPED_TRACE(testing::Message() << c.kind << " x " << c.count);
        void* block = EngPoolAllocKind(c.kind, c.count);
        EXPECT_EQ(block != nullptr, c.served);
        if (block != nullptr && EngPoolKindSize(c.kind) > 0) {
            // Zeroed through its whole length.
            const auto* bytes = static_cast<const unsigned char*>(block);
            EXPECT_EQ(bytes[EngPoolKindSize(c.kind) * c.count - 1], 0);
        }
        EngPoolFreeKind(c.kind, block);
    }
    EXPECT_EQ(EngPoolKindSize(0), 136u);
    EXPECT_EQ(EngPoolKindSize(3), sizeof(CRecordDecoderStorage));
    EXPECT_EQ(EngPoolKindSize(4), sizeof(void (*)()));
    EXPECT_EQ(EngPoolKindSize(5), 0u);
}

// A cell's unpacked data: the records back to back, and their table.
class FakeRecordBlock final : public CCompressedBlock {
public:
    FakeRecordBlock(const std::vector<std::vector<uint8_t>>& records, const std::vector<int>& nullEntries,
                    uint8_t flags)
    {
        for (const auto& r : records) {
            m_offsets.push_back(m_data.size());
            m_data.insert(m_data.end(), r.begin(), r.end());
        }
        for (size_t i = 0; i < records.size(); ++i) {
            m_entries.push_back(m_data.data() + m_offsets[i]);
        }
        for (int i : nullEntries) {
            m_entries[static_cast<size_t>(i)] = nullptr;
        }
        m_table.entries = m_entries.data();
        m_table.count = static_cast<uint16_t>(m_entries.size());
        m_table.flags = flags;
        m_table.data = m_data.data();
        m_table.dataSize = static_cast<uint32_t>(m_data.size());
    }
    void Release() override { delete this; }
    const CCellRecordTable* RecordTable() const override { return &m_table; }

private:
    std::vector<uint8_t> m_data;
    std::vector<size_t> m_offsets;
    std::vector<const uint8_t*> m_entries;
    CCellRecordTable m_table;
};

// A record whose orientation word is the word at offset (0: the record's first 32 bits, its
// size in the low 16 bits; 20: the payload's first word, a road link's link word).
std::vector<uint8_t> Oriented(std::array<int32_t, 4> box, uint32_t word, size_t offset)
{
    std::vector<uint8_t> r = Record({0, 0, 0, 0, 0}, box);
    const uint32_t value = offset == 0 ? (word & 0xFFFF0000u) | r[0] | r[1] << 8 : word;
    for (int b = 0; b < 4; ++b)
        r[offset + b] = static_cast<uint8_t>(value >> (8 * b));
    return r;
}

std::vector<uint32_t> Walk(CCellRef& ref)
{
    std::vector<uint32_t> seen;
    for (int more = ref.First(); more; more = ref.Next()) {
        seen.push_back(ref.Index());
    }
    return seen;
}

TEST_F(RecordDecoderTest, CellWalksVisitDenseTablesWholeAndSkipSparseGaps)
{
    const std::vector<std::vector<uint8_t>> records(6, Record({1}));
    struct Case {
        const char* name;
        std::vector<int> nulls;
        uint8_t flags;
        std::vector<uint32_t> visited;
    };
    const std::vector<Case> cases = {
        // The last entry is never a record.
        {"dense", {}, CCellRecordTable::kDense, {1, 2, 3, 4, 5}},
        {"sparse", {0, 2, 3}, 0, {2, 5}},
        {"sparse, nothing after the first", {1, 2, 3, 4}, 0, {1}},
        {"sparse, all empty", {0, 1, 2, 3, 4}, 0, {}},
        {"unusable", {}, CCellRecordTable::kUnusable, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cell_->block = new FakeRecordBlock(records, c.nulls, c.flags);
        CCellRef ref;
        ref.SetCell(cell_, nullptr);
        EXPECT_EQ(cell_->RefCount(), 1);
        EXPECT_EQ(Walk(ref), c.visited);
        EXPECT_EQ(ref.Index(), 0);
        EXPECT_EQ(ref.Record(), nullptr);
        ref.Close();
        EXPECT_EQ(cell_->RefCount(), 0);
        cell_->block->Release();
        cell_->block = nullptr;
    }

    cell_->block = new FakeRecordBlock(records, {2}, 0);
    CCellRef ref;
    EXPECT_EQ(ref.First(), 0);   // no cell
    ref.SetCell(cell_, nullptr);
    EXPECT_EQ(ref.Select(2), 1);
    EXPECT_EQ(ref.Record(), cell_->block->RecordTable()->entries[1]);
    EXPECT_EQ(ref.Select(3), 0);   // an empty slot
    EXPECT_EQ(ref.Select(0), 0);
    EXPECT_EQ(ref.Select(6), 0);   // the last entry
    EXPECT_EQ(ref.Select(5), 1);
    CFeaturePos pos;
    layer_.mapIndex = 3;
    layer_.cellNumber = 17;
    ASSERT_EQ(ref.GetPosition(&pos), 1);
    EXPECT_EQ(pos.mapIndex, 3);
    EXPECT_EQ(pos.layerId, 17);
    EXPECT_EQ(pos.cellNumber, 7u);
    EXPECT_EQ(pos.recordIndex, 5u);
    // A second reference shares the cell; closing one leaves the other's.
    {
        CCellRef other;
        CCellRef::Assign(&other, &ref);
        EXPECT_EQ(cell_->RefCount(), 2);
        EXPECT_EQ(other.Index(), 5);
    }
    EXPECT_EQ(cell_->RefCount(), 1);
}

TEST_F(RecordDecoderTest, PointSeeksFollowTheOrientationWord)
{
    // A word above 2^30 - 1 or below -2^30 is a line along the other diagonal. An item block's
    // records carry a zero high half in their first word, so a road link tells its diagonal by
    // its link word's corner code (bits 30-31), the first word of its payload.
    struct Kind {
        uint8_t recordKind;
        size_t offset;
    };
    for (const Kind kind : {Kind{13, 0}, Kind{17, 20}, Kind{18, 20}}) {
        SCOPED_TRACE(testing::Message() << "kind " << int(kind.recordKind));
        layer_.recordKind = kind.recordKind;
        const std::vector<std::vector<uint8_t>> records = {
            Oriented({10, 20, 30, 40}, 0x40000000u, kind.offset),   // corner 1: (30, 20) - (10, 40)
            Oriented({10, 20, 30, 40}, 0x00000000u, kind.offset),   // corner 0: (10, 20) - (30, 40)
            Oriented({30, 20, 50, 60}, 0xC0000000u, kind.offset),   // corner 3, -2^30: still straight
            Oriented({0, 0, 30, 20}, 0x80000000u, kind.offset),     // corner 2: (0, 20) - (30, 0)
            Record({1}),
        };
        cell_->block = new FakeRecordBlock(records, {}, CCellRecordTable::kDense);
        CCellRef ref;
        ref.SetCell(cell_, nullptr);
        struct Case {
            int32_t x, y;
            std::vector<uint32_t> found;
        };
        for (const Case& c : {Case{30, 20, {1, 3}}, Case{10, 20, {2}}, Case{10, 40, {1}}, Case{0, 20, {4}},
                              Case{0, 0, {}}, Case{30, 40, {2}}}) {
            SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
            std::vector<uint32_t> found;
            for (int more = ref.SeekPoint(c.x, c.y); more; more = ref.NextAtPoint()) {
                found.push_back(ref.Index());
            }
            EXPECT_EQ(found, c.found);
        }
        ref.Close();
        cell_->block->Release();
        cell_->block = nullptr;
    }
}

// A link whose payload ends before a whole link word has no corner code to read: it is taken
// along the box's first diagonal, and nothing is read past the record.
TEST_F(RecordDecoderTest, APointSeekReadsNoLinkWordPastAShortRecord)
{
    layer_.recordKind = 17;
    std::vector<uint8_t> shortLink = Record({0xFF, 0xFF}, {10, 20, 30, 40});
    const std::vector<std::vector<uint8_t>> records = {shortLink, Record({1})};
    cell_->block = new FakeRecordBlock(records, {}, CCellRecordTable::kDense);
    CCellRef ref;
    ref.SetCell(cell_, nullptr);
    EXPECT_EQ(ref.SeekPoint(10, 20), 1);
    EXPECT_EQ(ref.SeekPoint(30, 20), 0);
    ref.Close();
    cell_->block->Release();
    cell_->block = nullptr;
}

TEST_F(RecordDecoderTest, TheCellReferenceLendsADecoderOfItsLayersKind)
{
    layer_.recordKind = 16;
    layer_.mapIndex = 2;
    layer_.cellNumber = 9;
    const std::vector<std::vector<uint8_t>> records = {
        Record(std::vector<uint8_t>{5, 2, 1, 2, 0, 0} + Text("A\tB")),
        Record(std::vector<uint8_t>{5, 2, 9, 0, 0, 0} + Text("C")),
        Record({1}),
    };
    cell_->block = new FakeRecordBlock(records, {}, CCellRecordTable::kDense);
    CLayerData data;
    CCellRef ref;
    ref.SetCell(cell_, &data);
    EXPECT_EQ(ref.GetDecoder(), nullptr);   // nothing selected
    ASSERT_EQ(ref.First(), 1);
    auto* text = static_cast<CTextRecordDecoder*>(ref.GetDecoder());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(ref.GetDecoder(), text);
    EXPECT_EQ(text->kind, 16);
    EXPECT_EQ(text->owner, &data);
    EXPECT_EQ(text->state, CRecordDecoder::kStateParsed);
    EXPECT_EQ(text->identifier, 513);
    EXPECT_EQ(text->key.layerId, 9);
    EXPECT_EQ(text->key.recordIndex, 1u);
    ASSERT_EQ(ref.Next(), 1);
    text = static_cast<CTextRecordDecoder*>(ref.GetDecoder());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->identifier, 9);
    EXPECT_STREQ(text->Part(0), "C");
    ref.Close();
    EXPECT_EQ(CCountingEnginePool::live, baseline_);
}

struct FakeNames final : IRecordNameServices {
    int ReadName(void*, int32_t id, bool external, bool, char* text, size_t size) override
    {
        lastId = id;
        lastExternal = external;
        std::snprintf(text, size, "db%d", id);
        return 1;
    }
    void Expand(char* text, size_t size) override { std::snprintf(text + std::strlen(text), size - std::strlen(text), "+"); }
    int32_t lastId = 0;
    bool lastExternal = false;
};

TEST_F(RecordDecoderTest, IdentitiesTellReferencesFromPlainIdsAndNamesComeFromTheRightPlace)
{
    CRecordDecoder* point = CreateRecordDecoder(11);
    ASSERT_NE(point, nullptr);
    struct Case {
        int32_t id;
        int32_t result;
        int plain;
        int32_t external;
    };
    for (const Case& c : {Case{static_cast<int32_t>(0xF8000005u), static_cast<int32_t>(0xF8000006u), 0, 6},
                          Case{5, 5, 1, 5}, Case{-1, -1, 1, -1}, Case{static_cast<int32_t>(0xF8FFFFFFu), static_cast<int32_t>(0xF9000000u), 0, 0x01000000},
                          Case{static_cast<int32_t>(0xF9000000u), static_cast<int32_t>(0xF9000000u), 1, static_cast<int32_t>(0xF9000000u)}}) {
        static_cast<CPointRecordDecoder*>(point)->identifier = c.id;
        int hasId = -1, plain = -1;
        int32_t external = 0;
        EXPECT_EQ(CRecordIdentity::GetTypeInfo(point, &hasId, &plain, &external), c.result) << std::hex << c.id;
        EXPECT_EQ(hasId, 1);
        EXPECT_EQ(plain, c.plain);
        EXPECT_EQ(external, c.external);
    }
    CRecordDecoder* arcs = CreateRecordDecoder(17);
    int hasId = -1;
    EXPECT_EQ(CRecordIdentity::GetTypeInfo(arcs, &hasId, nullptr, nullptr), -1);
    EXPECT_EQ(hasId, 0);
    CRecordDecoder::Destroy(arcs);

    FakeNames names;
    EngSetRecordNameServices(&names);
    int reader = 0;
    char text[8] = "xxxxxxx";
    // A plain id and a reference, from the address database.
    static_cast<CPointRecordDecoder*>(point)->identifier = 42;
    EXPECT_EQ(CRecordIdentity::GetName(point, &reader, text, sizeof text, false, false), 1);
    EXPECT_STREQ(text, "db42");
    EXPECT_FALSE(names.lastExternal);
    static_cast<CPointRecordDecoder*>(point)->identifier = static_cast<int32_t>(0xF8000009u);
    EXPECT_EQ(CRecordIdentity::GetName(point, &reader, text, sizeof text, false, false), 1);
    EXPECT_EQ(names.lastId, 10);
    EXPECT_TRUE(names.lastExternal);
    EXPECT_EQ(CRecordIdentity::GetName(point, &reader, text, sizeof text, false, true), 0);   // no database
    EXPECT_EQ(CRecordIdentity::GetName(point, nullptr, text, sizeof text, false, false), 0);  // no reader
    // A labelled record's name is empty.
    point->attributes.mask = 0x02;
    point->attributes.flags = 0x40;
    EXPECT_EQ(CRecordIdentity::GetName(point, &reader, text, sizeof text, false, false), 1);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(CRecordIdentity::GetName(point, &reader, text, 0, false, false), 0);
    CRecordDecoder::Destroy(point);

    // A text record's own text, cut to the room and expanded on request.
    CRecordDecoder* d = CreateRecordDecoder(16);
    ASSERT_NE(d, nullptr);
    Load(d, Record(std::vector<uint8_t>{1, 2, 3, 0, 0, 0} + Text("Hauptstrasse\tB")));
    EXPECT_EQ(CRecordIdentity::GetName(d, nullptr, text, sizeof text, false, false), 1);
    EXPECT_STREQ(text, "Hauptst");
    char wide[32];
    EXPECT_EQ(CRecordIdentity::GetName(d, nullptr, wide, sizeof wide, true, true), 1);
    EXPECT_STREQ(wide, "Hauptstrasse+");
    EXPECT_EQ(CRecordIdentity::GetName(d, nullptr, wide, 0, false, false), 0);
    CRecordDecoder::Destroy(d);
    EngSetRecordNameServices(nullptr);
}

}  // namespace
