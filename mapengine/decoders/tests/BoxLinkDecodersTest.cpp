// Box features (kind 15), road links (kind 17) and links with sub-records (kind 18): tables of
// payloads and decoded fields with the layouts' edge cases, the link hooks, and the box's
// geometry against shapely's answers (shapeReference.inc).
#include "BoxLinkDecoders.h"

#include "CRecordDecoderKinds.h"
#include "KindDecoderFixture.h"

#include <array>
#include <cmath>
#include <vector>

namespace {

using cvnMapTesting::MapPoint;
using cvnMapTesting::RecordBox;
using Writer = cvnMapTesting::CRecordPayloadWriter;

using BoxDecoderTest = KindDecoderTest;
using LinkDecoderTest = KindDecoderTest;

TEST_F(BoxDecoderTest, FieldsFromThePayload)
{
    struct Case {
        const char* name;
        std::string payload;
        uint8_t type;
        int32_t id;
        uint16_t value;
        int16_t level;
    };
    auto box = [](int words) {
        Writer::BoxFeature b;
        b.type = 3;
        b.id = 0x12345678;
        b.value = 0xBEEF;
        b.level = -2;
        b.words = words;
        return Writer::BoxPayload(b);
    };
    const Case cases[] = {
        {"no payload", "", 0, -1, 0, 5},
        {"four bytes", box(2).substr(0, 4), 0, -1, 0, 5},
        {"type, id word and value", box(2), 3, 0x5678, 0xBEEF, 5},
        {"a 32-bit id", box(3), 3, 0x12345678, 0xBEEF, 5},
        {"and a level", box(4), 3, 0x12345678, 0xBEEF, -2},
    };
    CBoxRecordDecoder* d = CreateBoxDecoder();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->kind, 15);
    EXPECT_EQ(GetBoxType(d), 10);   // the defaults before any record
    EXPECT_EQ(d->boxId, -1);
    for (const Case& c : cases) {
        Load(d, RecordBox{1500, 2500, 1600, 2700}, c.payload);
        ASSERT_EQ(d->failed, 0u) << c.name;
        EXPECT_EQ(GetBoxType(d), c.type) << c.name;
        EXPECT_EQ(d->boxId, c.id) << c.name;
        EXPECT_EQ(GetBoxValue(d), c.value) << c.name;
        EXPECT_EQ(d->level, c.level) << c.name;
        EXPECT_EQ(d->point.x, 1500) << c.name;
        EXPECT_EQ(d->point.y, 2500) << c.name;
    }
    CRecordDecoder::Destroy(d);
}

struct LinkCase {
    const char* name;
    uint8_t linkDetail;
    std::string afterHeader;   // detail halves, tail, extra and trailing bytes
    uint32_t failed;
    uint8_t valid[2];
    uint32_t value[2];
    uint32_t cell[2];
    uint8_t shortTail;
    int32_t firstTailValue;
    uint8_t tailClass;
    uint8_t extraPresent;
    uint8_t extraByte;
    std::vector<uint8_t> trailing;
};

TEST_F(LinkDecoderTest, FieldsFromThePayload)
{
    Writer::Tail tail;
    tail.values[0] = 200;
    tail.values[1] = 7;
    tail.classCode = 2;
    tail.low = 5;
    tail.high = 3;
    Writer::Tail wide = tail;
    wide.values[0] = -70000;
    const std::string shortTail = Writer::ShortTail(tail);
    const std::string longTail = Writer::LongTail(wide, false);
    const std::string longWordFirst = Writer::LongTail(wide, true);
    Writer::DetailHalf far{0x1111, 0x0ABCDEF, false, 0x00C0FFEE};
    Writer::DetailHalf own{0x2222, 0x0123456, true, 0};
    const LinkCase cases[] = {
        {"plain, short tail", 0, shortTail, 0, {0, 0}, {0, 0}, {0, 0}, 1, 200, 2, 0, 0, {}},
        {"plain, extra byte and trailing bytes", 0, shortTail + "\x09\x01\x02", 0, {0, 0}, {0, 0}, {0, 0}, 1, 200, 2,
         1, 9, {1, 2}},
        {"plain, long tail", 0, longTail + "\x09\x01\x02\x03", 0, {0, 0}, {0, 0}, {0, 0}, 0, -70000, 2, 1, 9,
         {1, 2, 3}},
        {"plain, 17 bytes choose no tail", 0, std::string(17, '\0'), 1, {0, 0}, {0, 0}, {0, 0}, 0, 0, 0, 1, 0, {}},
        {"plain, six trailing bytes", 0, shortTail + std::string(6, '\x04'), 1, {0, 0}, {0, 0}, {0, 0}, 1, 200, 2, 0,
         0, {}},
        // 12 detail bytes, byte 5 bit 7 set: one first half of 10 bytes; the extra and one
        // trailing byte follow the tail.
        {"extended, a first half naming its cell", 1, Writer::DetailOneHalf(far, true) + shortTail + "\x07\x08", 0,
         {1, 0}, {0x0ABCDEF, 0}, {0x00C0FFEE, 0}, 1, 200, 2, 1, 7, {8}},
        {"extended, a second half in the own cell", 1, Writer::DetailOneHalf(own, false) + longTail + "\x07", 0,
         {0, 1}, {0, 0x0123456}, {0, 7}, 0, -70000, 2, 1, 7, {}},
        // Bit 30 of the first value is bit 6 of byte 5: both halves in 16 bytes.
        {"extended, both halves, class word first", 1, Writer::DetailBothHalves(own, far, true) + longWordFirst, 0,
         {1, 1}, {0x80000000u | 0x0123456, 0x0ABCDEF}, {7, 0x00C0FFEE}, 0, -70000, 2, 0, 0, {}},
        {"extended, no detail", 1, shortTail + "\x05\x06", 0, {0, 0}, {0, 0}, {0, 0}, 1, 200, 2, 1, 5,
         {6}},
        {"extended, 27 detail bytes", 1, std::string(27, '\x01') + shortTail, 1, {0, 0}, {0, 0}, {0, 0}, 1, 0, 0, 1, 0,
         {}},
        {"extended, a half past its block", 1, std::string("\x01\x02\x03\x04\x05\x00\x07") + shortTail, 1, {0, 0},
         {0, 0}, {0, 0}, 0, 0, 0, 1, 0, {}},
    };
    Writer::LinkHeader header;
    header.firstNode = 0x1ABC;
    header.secondNode = 0x0123;
    header.linkValue = 2;
    header.classCode = 5;
    header.longValue = 0xDEADBEEF;
    header.shortValue = 0x4321;
    CLinkRecordDecoder* d = CreateLinkDecoder();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->kind, 17);
    const RecordBox box{1500, 2500, 1600, 2700};
    for (const LinkCase& c : cases) {
        Writer::LinkHeader h = header;
        // The extra byte is flagged in the plain form; in the extended form bit 31 picks the
        // long tail.
        h.bit31 = c.linkDetail == 0 ? c.extraPresent != 0 : c.shortTail == 0;
        Load(d, box, Writer::LinkWord(0x2345678, 2) + Writer::LinkHeaderBytes(h) + c.afterHeader, 0, c.linkDetail);
        EXPECT_EQ(d->failed, c.failed) << c.name;
        EXPECT_EQ(d->ends.linkId, 0x2345678u) << c.name;
        EXPECT_EQ(d->ends.first.x, 1500) << c.name;   // corner 2: (min, max) to (max, min)
        EXPECT_EQ(d->ends.first.y, 2700) << c.name;
        EXPECT_EQ(d->ends.last.x, 1600) << c.name;
        EXPECT_EQ(d->firstNode, 0x1ABC) << c.name;
        EXPECT_EQ(d->secondNode, 0x0123) << c.name;
        EXPECT_EQ(d->linkValue, 2) << c.name;
        EXPECT_EQ(d->classCode, 5) << c.name;
        EXPECT_EQ(d->longValue, 0xDEADBEEFu) << c.name;
        EXPECT_EQ(d->shortValue, 0x4321) << c.name;
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(d->halves[i].valid, c.valid[i]) << c.name << " half " << i;
            if (c.valid[i]) {
                EXPECT_EQ(d->halves[i].value, c.value[i]) << c.name << " half " << i;
                EXPECT_EQ(d->halves[i].valueCopy, c.value[i]) << c.name << " half " << i;
                EXPECT_EQ(d->halves[i].otherCell, c.cell[i]) << c.name << " half " << i;
            }
        }
        if (c.failed) {
            continue;
        }
        EXPECT_EQ(d->tail.shortTail, c.shortTail) << c.name;
        EXPECT_EQ(d->tail.values[0], c.firstTailValue) << c.name;
        EXPECT_EQ(d->tail.classCode, c.tailClass) << c.name;
        EXPECT_EQ(d->tail.lowValue, 5) << c.name;
        EXPECT_EQ(d->tail.highValue, 3) << c.name;
        EXPECT_EQ(d->extraPresent, c.extraPresent) << c.name;
        EXPECT_EQ(d->extraByte, c.extraByte) << c.name;
        for (uint32_t i = 0; i < CLinkRecordDecoder::kTrailingBytes; ++i) {
            EXPECT_EQ(d->trailingPresent[i], i < c.trailing.size() ? 1 : 0) << c.name;
            EXPECT_EQ(d->trailing[i], i < c.trailing.size() ? c.trailing[i] : 0) << c.name;
        }
        EXPECT_EQ(d->readOffset, d->recordSize) << c.name;
    }
    // Exactly 10 bytes after the link word: malformed, both halves invalid.
    Load(d, box, Writer::LinkWord(1, 0) + Writer::LinkHeaderBytes(header), 0, 1);
    EXPECT_EQ(d->failed, 1u);
    EXPECT_EQ(d->halves[0].valid + d->halves[1].valid, 0);
    // Fewer than 4 bytes: the link word does not fit and nothing after it is read.
    Load(d, box, "\x01\x02", 0, 1);
    EXPECT_EQ(d->failed, 1u);
    EXPECT_EQ(d->firstNode, 0);
    CRecordDecoder::Destroy(d);
}

struct HookLog {
    int links = 0;
    int validations = 0;
    int seconds = 0;
    int accept = 1;
};

TEST_F(LinkDecoderTest, HooksRunAfterARecordThatParsed)
{
    HookLog log;
    CDecodeContext context;
    context.userValue = 77;
    context.linkArgument = &log;
    context.linkHook = [](CRecordDecoder*, uintptr_t user, void* argument, uintptr_t same) {
        static_cast<HookLog*>(argument)->links += user == 77 && same == 77 ? 1 : 100;
        return 1;
    };
    context.secondLinkHook = [](CRecordDecoder*, uintptr_t, void* argument, uintptr_t) {
        ++static_cast<HookLog*>(argument)->seconds;
        return 1;
    };
    static HookLog* validated = nullptr;
    validated = &log;
    context.validationHook = [](CRecordDecoder*) {
        ++validated->validations;
        return validated->accept;
    };
    CLinkRecordDecoder* link = CreateLinkDecoder();
    CMultiLinkRecordDecoder* multi = CreateMultiLinkDecoder();
    ASSERT_NE(link, nullptr);
    ASSERT_NE(multi, nullptr);
    link->context = &context;
    multi->context = &context;
    const RecordBox box{1500, 2500, 1600, 2700};
    const std::string good = Writer::LinkWord(1, 0) + Writer::LinkHeaderBytes({}) + Writer::ShortTail({});
    Load(link, box, good);
    EXPECT_EQ(link->failed, 0u);
    log.accept = 0;
    Load(link, box, good);
    EXPECT_EQ(link->failed, 1u) << "the validation hook rejects the record";
    Load(link, box, good.substr(0, 12));   // broken: no hook runs
    EXPECT_EQ(log.links, 2);
    EXPECT_EQ(log.validations, 2);
    EXPECT_EQ(log.seconds, 1);
    Load(multi, box, Writer::LinkWord(1, 0) + Writer::SubRecords({{}}, {}) + Writer::ShortTail({}));
    EXPECT_EQ(multi->failed, 0u);
    EXPECT_EQ(log.links, 3);
    context.userValue = 0;   // no user value: no hook
    Load(multi, box, Writer::LinkWord(1, 0) + Writer::SubRecords({{}}, {}) + Writer::ShortTail({}));
    EXPECT_EQ(log.links, 3);
    CRecordDecoder::Destroy(link);
    CRecordDecoder::Destroy(multi);
}

TEST_F(LinkDecoderTest, SubRecordsInnerPointsAndTail)
{
    const std::vector<Writer::SubRecord> three{{0x11111111, {1, 2, 3, 4}}, {0x22222222, {5, 6, 7, 8}},
                                               {0x33333333, {9, 10, 11, 12}}};
    const std::vector<MapPoint> inner{{1520, 2550}, {-5, 99999}};
    Writer::Tail tail;
    tail.values[0] = 9;
    tail.classCode = 1;
    struct Case {
        const char* name;
        std::string afterWord;
        uint32_t failed;
        uint16_t count;
        uint8_t shortTail;
    };
    const Case cases[] = {
        {"17 bytes: one sub-record, short tail", Writer::SubRecords({three[0]}, {}) + Writer::ShortTail(tail), 0, 1, 1},
        {"30 bytes: one sub-record, long tail", Writer::SubRecords({three[0]}, {}) + Writer::LongTail(tail, false), 0, 1,
         0},
        {"three sub-records, two inner points", Writer::SubRecords(three, inner) + Writer::ShortTail(tail), 0, 3, 1},
        {"10 bytes: no sub-record", std::string(10, '\0'), 1, 0, 0},
        {"a length of no form", std::string(18, '\0'), 1, 0, 0},
    };
    CMultiLinkRecordDecoder* d = CreateMultiLinkDecoder();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->kind, 18);
    for (const Case& c : cases) {
        Load(d, RecordBox{1500, 2500, 1600, 2700}, Writer::LinkWord(42, 3) + c.afterWord);
        EXPECT_EQ(d->failed, c.failed) << c.name;
        if (c.failed) {
            continue;
        }
        EXPECT_EQ(d->ends.linkId, 42u) << c.name;
        EXPECT_EQ(d->ends.first.x, 1600) << c.name;
        ASSERT_EQ(d->subRecordCount, c.count) << c.name;
        ASSERT_NE(d->subRecords, nullptr) << c.name;
        for (uint32_t i = 0; i < c.count; ++i) {
            EXPECT_EQ(d->subRecords[i].value, three[i].value) << c.name;
            EXPECT_EQ(d->subRecords[i].words[3], three[i].words[3]) << c.name;
        }
        EXPECT_EQ(d->innerPoints == nullptr, c.count == 1) << c.name;
        for (uint32_t i = 0; i + 1 < c.count; ++i) {
            EXPECT_EQ(d->innerPoints[i].x, inner[i].x) << c.name;
            EXPECT_EQ(d->innerPoints[i].y, inner[i].y) << c.name;
        }
        EXPECT_EQ(d->tail.shortTail, c.shortTail) << c.name;
        EXPECT_EQ(d->tail.values[0], 9) << c.name;
        EXPECT_EQ(d->tail.classCode, 1) << c.name;
        EXPECT_EQ(d->readOffset, d->recordSize) << c.name;
    }
    CRecordDecoder::Destroy(d);
}

// ---- The box's geometry against shapely -------------------------------------------------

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

TEST_F(BoxDecoderTest, GeometryMatchesShapely)
{
    CRecordDecoderKinds kinds;
    int shapes = 0;
    for (const ReferenceShape& s : kShapes) {
        if (s.kind != 15) {
            continue;
        }
        ++shapes;
        CRecordDecoder* d = kinds.Create(15);
        ASSERT_NE(d, nullptr);
        const auto& corners = s.rings[0];
        Load(d, RecordBox{corners[0][0], corners[0][1], corners[1][0], corners[1][1]}, Writer::BoxPayload({}));
        ASSERT_EQ(d->state, CRecordDecoder::kStateParsed);
        d->coords.k = 1.0;
        for (const ReferenceQuery& q : s.queries) {
            GeoPoint p{q.x, q.y};
            EXPECT_NEAR(std::sqrt(d->distance.Top()(d, p)), q.distance, 1e-9) << shapes << " at " << q.x << ", " << q.y;
            EXPECT_EQ(CRecordDecoder::Callback(d, 0, 0, &p, 0), q.contains) << shapes << " at " << q.x << ", " << q.y;
        }
        for (const ReferenceBox& b : s.boxes) {
            int strict = -1;
            EXPECT_EQ(CRecordDecoder::IntersectsBox(d, CGeoBox{b.west, b.east, b.south, b.north}, &strict), b.hit)
                << shapes;
            EXPECT_EQ(strict, b.strict) << shapes;
        }
        CRecordDecoder::Destroy(d);
    }
    EXPECT_EQ(shapes, 2);
}

}  // namespace
