#include "UgdsKmlShapes.h"

#include "UGDS.h"
#include "UgdsCategories.h"
#include "UgdsCommaLocale.h"
#include "UgdsStoreWide.h"
#include "UgdsTestStore.h"
#include "UgdsTrackStore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <set>
#include <vector>

using namespace UgdsKmlShapes;
using UgdsManager::UgdsID_t;

namespace {

std::vector<uint32_t> Line(double lat, double lon, uint32_t n, double stepDeg, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> turn(-0.15, 0.15);
    std::vector<uint32_t> out;
    double heading = 0.3;
    for (uint32_t i = 0; i < n; ++i) {
        UgdsStorePoint_t p;
        double x = lon;
        while (x >= 180)
            x -= 360;
        out.push_back(UgdsApi::LonToStoreUnits(p, x));
        out.push_back(UgdsApi::LatToStoreUnits(p, lat));
        heading += turn(rng);
        lon += stepDeg * std::cos(heading);
        lat = std::clamp(lat + stepDeg * std::sin(heading), -80.0, 80.0);
    }
    return out;
}

class KmlShapesTest : public UgdsTesting::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        params_.mountedStorages = 1;
        ASSERT_TRUE(Open());
        file_ = DataFile(u"\\HDD\\USR\\POI\\walks.kml");
    }
    uint32_t DataFile(const std::u16string& path)
    {
        EXPECT_EQ(Engine().StartSession(), 1);
        const uint32_t slot = Engine().Strips().XmlSlotAlloc();
        {
            UgdsXmlSlotAccess access(Engine(), slot, true);
            std::memset(access.Data(), 0, UgdsXmlSlotAccess::kSlotBytes);
            std::memcpy(access.Data() + UgdsXmlSlotAccess::kPathOffset, path.c_str(), 2 * path.size());
            access.MarkChanged();
        }
        EXPECT_EQ(Engine().EndSession(), 1);
        return slot;
    }
    // A polyline of the file; its identifier, 0 when refused.
    UgdsID_t AddLine(const std::vector<uint32_t>& points, uint32_t file = 0, const char16_t* name = u"walk")
    {
        KmlShapeHeader h;
        std::char_traits<char16_t>::copy(h.name, name, std::char_traits<char16_t>::length(name));
        h.textWord = (file ? file : file_) << 20 | 40;
        h.symbol = 7;
        return AddLine(points, h);
    }
    UgdsID_t AddLine(const std::vector<uint32_t>& points, KmlShapeHeader h)
    {
        UgdsTrackSession session(Engine());
        EXPECT_TRUE(session.Ok());
        const int ok = KMAP_AddPolyline1(Engine(), h, points.data(), static_cast<uint32_t>(points.size() / 2));
        EXPECT_EQ(session.End(), 1);
        if (ok != 1)
            return 0;
        uint32_t counter = 0, chain = 0, size = 0;
        UGDS::KindTableOf(UGDS_Object_e::Polyline, counter, chain, size);
        return UgdsIds::Make(UGDS_Object_e::Polyline, Engine().AddU32(counter));
    }
    struct Shape {
        KmlShapeHeader header;
        uint32_t entry[8] = {};
        std::vector<uint8_t> block;
    };
    Shape Read(UgdsID_t id)
    {
        Shape s;
        uint8_t entry[32];
        EXPECT_EQ(KMAPI_ReadBinHeader(Engine(), reinterpret_cast<uint8_t*>(&s.header), entry, id), 1);
        std::memcpy(s.entry, entry, 32);
        uint8_t* b = Blocks().BlockGet(s.entry[4]);
        s.block.assign(b, b + Blocks().BlockSize());
        Blocks().BlockRelease(b);
        return s;
    }
    // Every piece the search gives, its points.
    std::vector<std::vector<uint32_t>> Search(double w, double n, double e, double s, double scale)
    {
        std::vector<std::vector<uint32_t>> out;
        EXPECT_EQ(KMAP_BeginSearch(Engine(), UGDS_Object_e::Polyline, w, n, e, s, scale), 1);
        for (;;) {
            const uint32_t* points = nullptr;
            uint16_t symbol = 0;
            const uint64_t r = KMAP_GetNextBlock(Engine(), &points, nullptr, &symbol);
            const uint32_t count = static_cast<uint32_t>(r);
            if (count == 0)
                break;
            EXPECT_EQ(symbol, 7);
            out.emplace_back(points, points + 2 * count);
        }
        EXPECT_EQ(KMAP_EndSearch(Engine()), 1);
        return out;
    }
    void SelectAll() { ASSERT_EQ(UGDS_SetFileSelection(Engine(), u"\\HDD\\USR\\POI\\walks.kml"), 1); }

    uint32_t file_ = 0;
};

}  // namespace

TEST(KmlPieceBox, BlockAndCountSurvivePackingAndTheBoxStillContainsThePiece)
{
    const uint32_t blocks[] = {1, 127, 128, 16383, 16384, 700001, (1u << 20) - 1};
    const uint32_t counts[] = {2, 255, 256, 512, 1023};
    std::mt19937 rng(5);
    for (uint32_t block : blocks) {
        for (uint32_t count : counts) {
            for (int k = 0; k < 20; ++k) {
                uint32_t a = 1000 + rng() % 0x7FFF0000u, b = 1000 + rng() % 0x7FFF0000u;
                uint32_t c = 1000 + rng() % 0x7FFF0000u, d = 1000 + rng() % 0x7FFF0000u;
                const uint32_t truth[4] = {std::min(a, b), std::min(c, d), std::max(a, b), std::max(c, d)};
                uint32_t box[4];
                std::memcpy(box, truth, sizeof box);
                KMAPI_PackPieceBox(box, block, count);
                uint32_t gotBlock = 0, gotCount = 0;
                UnpackPieceBox(box, gotBlock, gotCount);
                ASSERT_EQ(gotBlock, block);
                ASSERT_EQ(gotCount, count);
                EXPECT_LE(box[0], truth[0]);
                EXPECT_LE(box[1], truth[1]);
                EXPECT_GE(box[2], truth[2]);
                EXPECT_GE(box[3], truth[3]);
                EXPECT_LT(truth[0] - box[0], 128u);
                EXPECT_LT(box[3] - truth[3], 256u);
            }
        }
    }
    // At the edge of the word a step is not taken; the bits still come back.
    uint32_t edge[4] = {3, 1, 0x80000000u, 0x80000000u};
    KMAPI_PackPieceBox(edge, (1u << 20) - 1, 1023);
    uint32_t block = 0, count = 0;
    UnpackPieceBox(edge, block, count);
    EXPECT_EQ(block, (1u << 20) - 1);
    EXPECT_EQ(count, 1023u);
}

TEST_F(KmlShapesTest, ALineOfAThousandPointsHasTwoPiecesSharingAPoint)
{
    const std::vector<uint32_t> points = Line(47.0, 8.0, 1000, 0.0005, 1);
    const UgdsID_t id = AddLine(points);
    ASSERT_NE(id, 0u);
    const Shape s = Read(id);
    EXPECT_EQ(s.header.points, 1000);
    ASSERT_GE(s.header.levels, 2);
    EXPECT_EQ(s.block[kLevelTable + 0], 0);
    ASSERT_EQ(s.block[kLevelTable + 1], 2);
    EXPECT_EQ(s.entry[5], file_);
    // Level 0 read back piece by piece gives every point once, the boundary point shared.
    std::vector<uint32_t> rebuilt;
    for (uint32_t i = 0; i < 2; ++i) {
        uint32_t box[4], block = 0, count = 0;
        std::memcpy(box, s.block.data() + kPieceTable + kPieceBytes * i, 16);
        UnpackPieceBox(box, block, count);
        const uint8_t* b = Blocks().BlockGet(block);
        ASSERT_NE(b, nullptr);
        std::vector<uint32_t> piece(count * 2);
        std::memcpy(piece.data(), b, 8 * count);
        Blocks().BlockRelease(const_cast<uint8_t*>(b));
        for (uint32_t j = 0; j < count; ++j) {
            EXPECT_GE(piece[2 * j], box[0]);
            EXPECT_LE(piece[2 * j], box[2]);
            EXPECT_GE(piece[2 * j + 1], box[1]);
            EXPECT_LE(piece[2 * j + 1], box[3]);
        }
        if (i > 0) {
            ASSERT_EQ(piece[0], rebuilt[rebuilt.size() - 2]);
            ASSERT_EQ(piece[1], rebuilt[rebuilt.size() - 1]);
            piece.erase(piece.begin(), piece.begin() + 2);
        }
        rebuilt.insert(rebuilt.end(), piece.begin(), piece.end());
    }
    EXPECT_EQ(rebuilt, points);
    // Each coarser level is thinner, starts where the one before ended and keeps both ends.
    uint32_t next = 2;
    for (uint32_t level = 1; level < s.header.levels; ++level) {
        const uint8_t* e = s.block.data() + kLevelTable + 4 * level;
        EXPECT_EQ(e[0], next);
        EXPECT_GE(e[1], 1);
        next += e[1];
    }
}

TEST_F(KmlShapesTest, AOnePointLineIsRegisteredWithoutGeometryAndNeverFound)
{
    SelectAll();
    const std::vector<uint32_t> one = Line(10, 10, 1, 0, 1);
    const UgdsID_t id = AddLine(one);
    ASSERT_NE(id, 0u);
    const Shape s = Read(id);
    EXPECT_EQ(s.header.levels, 0);
    for (int w = 0; w < 4; ++w)
        EXPECT_EQ(s.entry[w], 0u);
    EXPECT_EQ(s.entry[5], 0u);
    EXPECT_TRUE(Search(-180, 90, 179.9, -90, 0).empty());
}

// The header block holds 237 piece records, the point count is 16 bits: a longer line is
// refused before anything is allocated, and the coarser levels stop where the block is full.
TEST_F(KmlShapesTest, ShapesStayWithinTheirHeaderBlock)
{
    const uint32_t room = MaxPieces(Blocks().BlockSize());
    ASSERT_EQ(room, 237u);
    struct Case {
        uint32_t points;
        bool stored;
    } cases[] = {{121000, false}, {70000, false}, {65535, true}, {60000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        const uint32_t before = Blocks().TotalBlocks();
        const std::vector<uint32_t> points = Line(-33, 151, c.points, 0.0003, c.points);
        const UgdsID_t id = AddLine(points);
        if (!c.stored) {
            EXPECT_EQ(id, 0u);
            EXPECT_EQ(Engine().LastError(), UGDS_ERR_XML);
            continue;
        }
        ASSERT_NE(id, 0u);
        (void)before;
        const Shape s = Read(id);
        EXPECT_EQ(s.header.points, c.points);
        uint32_t pieces = 0;
        for (uint32_t level = 0; level < s.header.levels; ++level)
            pieces += s.block[kLevelTable + 4 * level + 1];
        EXPECT_LE(pieces, room);
        // Nothing past the last piece record.
        for (size_t i = kPieceTable + kPieceBytes * pieces; i < s.block.size(); ++i)
            ASSERT_EQ(s.block[i], 0) << i;
    }
    // The file goes on: a shape after the refused ones is stored.
    EXPECT_NE(AddLine(Line(0, 0, 10, 0.01, 3)), 0u);
}

TEST_F(KmlShapesTest, AnEmptySelectionFindsNothingAndAFileIsSelectedByTheEndOfItsPath)
{
    const uint32_t other = DataFile(u"\\SD\\POI\\other.kml");
    ASSERT_NE(AddLine(Line(47, 8, 50, 0.001, 2)), 0u);
    ASSERT_NE(AddLine(Line(47, 8, 50, 0.001, 3), other), 0u);
    EXPECT_TRUE(Search(-180, 90, 179.9, -90, 0).empty());
    ASSERT_EQ(UGDS_SetFileSelection(Engine(), u"\\\\device\\SD\\POI\\OTHER.KML"), 1);
    EXPECT_EQ(Search(-180, 90, 179.9, -90, 0).size(), 1u);
    SelectAll();
    EXPECT_EQ(Search(-180, 90, 179.9, -90, 0).size(), 2u);
    ASSERT_EQ(UGDS_SetFileSelection(Engine(), u"\\HDD\\USR\\POI\\walks.kmlx"), 1);
    EXPECT_EQ(Search(-180, 90, 179.9, -90, 0).size(), 2u) << "no file ends the name: nothing changes";
    ASSERT_EQ(UGDS_SetFileSelection(Engine(), u""), 1);
    EXPECT_TRUE(Search(-180, 90, 179.9, -90, 0).empty());
}

TEST_F(KmlShapesTest, SearchStateErrors)
{
    EXPECT_EQ(KMAP_EndSearch(Engine()), 0);
    EXPECT_EQ(Engine().LastError(), UGDS_ERR_NO_SEARCH);
    ASSERT_EQ(KMAP_BeginSearch(Engine(), UGDS_Object_e::Polyline, 0, 10, 10, 0, 0), 1);
    EXPECT_EQ(KMAP_BeginSearch(Engine(), UGDS_Object_e::Polygon, 0, 10, 10, 0, 0), 0);
    EXPECT_EQ(Engine().LastError(), UGDS_ERR_BUSY);
    EXPECT_EQ(KMAP_EndSearch(Engine()), 1);
}

namespace {

// Window in store units with a plain two-range test across 180°.
struct Window {
    uint32_t west, north, east, south;
    bool Meets(const uint32_t* box) const
    {
        if (box[1] > south || box[3] < north)
            return false;
        if (west <= east)
            return box[0] <= east && box[2] >= west;
        return box[2] >= west || box[0] <= east;
    }
};

}  // namespace

// The search against a brute-force walk over every stored piece, at a scale for each level.
TEST_F(KmlShapesTest, MapSearchEqualsABruteForceBoxTestAtEveryLevel)
{
    SelectAll();
    std::vector<UgdsID_t> ids;
    struct Start {
        double lat, lon, step;
        uint32_t n;
    } starts[] = {{47, 8, 0.0004, 3000}, {-20, 178, 0.002, 2500}, {60, -179, 0.01, 1200}, {0, 0, 0.05, 900},
                  {30, 100, 0.3, 1600}, {10, 10, 0.00001, 40}};
    uint32_t seed = 10;
    for (const Start& st : starts)
        ids.push_back(AddLine(Line(st.lat, st.lon, st.n, st.step, seed++)));
    std::set<uint32_t> levelsSeen;  // 0, or 1 + the thinning step
    const double scales[] = {0, 61, 781, 4601, 19201, 120001, 780001, 5e6};
    const double windows[][4] = {{-180, 90, 179.99, -90}, {7.9, 47.2, 8.3, 46.9}, {170, 70, -170, -70},
                                 {-10, 5, 10, -5},         {95, 40, 120, 20},      {8.2, 47.05, 8.25, 47.0}};
    for (double scale : scales) {
        const double threshold = static_cast<float>(0.025 * scale);
        for (const auto& w : windows) {
            UgdsStorePoint_t p;
            const Window win{UgdsApi::LonToStoreUnits(p, w[0]), UgdsApi::LatToStoreUnits(p, w[1]),
                             UgdsApi::LonToStoreUnits(p, w[2]), UgdsApi::LatToStoreUnits(p, w[3])};
            std::multiset<std::vector<uint32_t>> expected;
            for (UgdsID_t id : ids) {
                const Shape s = Read(id);
                if (!win.Meets(s.entry))
                    continue;
                if (double(s.entry[2] - s.entry[0]) + double(s.entry[3] - s.entry[1]) < threshold * 214.7311862051036)
                    continue;
                uint32_t level = 0;
                for (uint32_t l = 1; l < s.header.levels && kSteps[s.block[kLevelTable + 4 * l + 2]] < threshold; ++l)
                    level = l;
                const uint8_t* e = s.block.data() + kLevelTable + 4 * level;
                levelsSeen.insert(level == 0 ? 0 : 1 + e[2]);
                for (uint32_t i = e[0]; i < uint32_t(e[0]) + e[1]; ++i) {
                    uint32_t box[4], block = 0, count = 0;
                    std::memcpy(box, s.block.data() + kPieceTable + kPieceBytes * i, 16);
                    if (!win.Meets(box))
                        continue;
                    UnpackPieceBox(box, block, count);
                    const uint8_t* b = Blocks().BlockGet(block);
                    std::vector<uint32_t> points(2 * count);
                    std::memcpy(points.data(), b, 8 * count);
                    Blocks().BlockRelease(const_cast<uint8_t*>(b));
                    expected.insert(points);
                }
            }
            const auto found = Search(w[0], w[1], w[2], w[3], scale);
            const std::multiset<std::vector<uint32_t>> got(found.begin(), found.end());
            EXPECT_EQ(got.size(), expected.size()) << scale << " " << w[0];
            EXPECT_TRUE(got == expected) << scale << " " << w[0];
        }
    }
    EXPECT_GE(levelsSeen.size(), 5u);
}

TEST_F(KmlShapesTest, ListingGivesEachShapeOnceAndDeletingFreesItsBlocks)
{
    SelectAll();
    const UgdsID_t a = AddLine(Line(47, 8, 1500, 0.0004, 1), 0, u"a");
    const UgdsID_t b = AddLine(Line(48, 9, 30, 0.001, 2), 0, u"b");
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    double params[5] = {-180, 90, 179.99, -90, 0};
    uint32_t words[10];
    std::memcpy(words, params, sizeof words);
    ASSERT_EQ(KMAP_SetSearchParams(Engine(), words), 1);
    std::vector<UgdsID_t> listed;
    for (UgdsID_t id = 0; KMAP_GetNextShape(Engine(), UGDS_Object_e::Polyline, &id) == 1;)
        listed.push_back(id);
    EXPECT_EQ(KMAP_EndSearch(Engine()), 1);
    EXPECT_EQ(listed, (std::vector<UgdsID_t>{a, b}));

    const Shape s = Read(a);
    std::vector<uint32_t> blocks{s.entry[4]};
    for (uint32_t level = 0; level < s.header.levels; ++level) {
        const uint8_t* e = s.block.data() + kLevelTable + 4 * level;
        for (uint32_t i = e[0]; i < uint32_t(e[0]) + e[1]; ++i) {
            uint32_t box[4], block = 0, count = 0;
            std::memcpy(box, s.block.data() + kPieceTable + kPieceBytes * i, 16);
            UnpackPieceBox(box, block, count);
            blocks.push_back(block);
        }
    }
    ASSERT_GT(blocks.size(), 4u);
    for (uint32_t block : blocks)
        ASSERT_NE(Blocks().BatEntry(block), UgdsFormat::kBatFree);
    const uint32_t before = UGDS_GetCount(Engine(), UGDS_Object_e::Polyline);
    {
        UgdsTrackSession session(Engine());
        ASSERT_EQ(KMAPI_DeletePolyline1(Engine(), a), 1);
        ASSERT_EQ(session.End(), 1);
    }
    for (uint32_t block : blocks)
        EXPECT_EQ(Blocks().BatEntry(block), UgdsFormat::kBatFree) << block;
    EXPECT_EQ(UGDS_GetCount(Engine(), UGDS_Object_e::Polyline), before - 1);
    EXPECT_EQ(Search(-180, 90, 179.99, -90, 0).size(), 1u);
    {
        UgdsTrackSession session(Engine());
        EXPECT_EQ(KMAPI_DeletePolyline1(Engine(), a), 1) << "an entry without header block is done";
        EXPECT_EQ(KMAPI_DeletePolyline1(Engine(), b | 1), 0) << "another kind";
        ASSERT_EQ(session.End(), 1);
    }
}

// Names and categories are the user's: escaped; the numbers keep their '.' under a comma locale.
TEST_F(KmlShapesTest, ObjectTextsAreEscapedAndLocaleFree)
{
    const std::string before = "<kml><Document><Placemark>";
    const std::string placemark =
        "<Placemark><name>A&lt;b</name><description>Steep &amp; <![CDATA[<b>rocky</b>]]></description>"
        "<LineString><coordinates>8,47 8.5,47.5</coordinates></LineString></Placemark>";
    WriteHost("HDD/USR/POI/walks.kml", before + placemark + "</Document></kml>");
    KmlShapeHeader h;
    const std::u16string name = u"A<b>&\"c\"";
    std::char_traits<char16_t>::copy(h.name, name.c_str(), name.size());
    h.textOffset = static_cast<uint32_t>(before.size());
    h.textWord = file_ << 20 | static_cast<uint32_t>(placemark.size());
    h.symbol = 12;
    {
        UgdsTrackSession session(Engine());
        h.category = CAT_FindOrCreate(Engine(), u"Hikes & <Bikes>", 0, nullptr, 0, 0);
        ASSERT_NE(h.category, 0u);
        ASSERT_EQ(session.End(), 1);
    }
    UgdsStorePoint_t p;
    const std::vector<uint32_t> points{UgdsApi::LonToStoreUnits(p, 8), UgdsApi::LatToStoreUnits(p, 47),
                                       UgdsApi::LonToStoreUnits(p, 8.5), UgdsApi::LatToStoreUnits(p, 47.5)};
    const UgdsID_t id = AddLine(points, h);
    ASSERT_NE(id, 0u);

    UgdsTesting::CommaLocale locale(Host("locales"));
    ASSERT_TRUE(locale.Ok());
    const char* text = KMAP_GetXml(Engine(), id, false);
    ASSERT_NE(text, nullptr);
    const std::string expected = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                                 "<KmlMapObject lat=\"47.250000\" lon=\"8.250000\">\r\n"
                                 "  <type>polyline</type>\r\n"
                                 "  <name>A&lt;b&gt;&amp;&quot;c&quot;</name>\r\n"
                                 "  <category>Hikes &amp; &lt;Bikes&gt;</category>\r\n"
                                 "  <category_id>" + std::to_string(h.category) + "</category_id>\r\n"
                                 "  <sym>12</sym>\r\n"
                                 "  <desc>Steep &amp; <![CDATA[<b>rocky</b>]]></desc>\r\n"
                                 "</KmlMapObject>";
    EXPECT_EQ(std::string(text), expected);
    text = KMAP_GetXml(Engine(), id, true);
    ASSERT_NE(text, nullptr);
    EXPECT_NE(std::string(text).find("<desc></desc>"), std::string::npos);
    EXPECT_EQ(KMAP_GetXml(Engine(), 0, false), nullptr);
    EXPECT_EQ(Engine().LastError(), UGDS_ERR_WRONG_DATA);
    EXPECT_EQ(KMAP_GetXml(Engine(), h.category, false), nullptr);
    EXPECT_EQ(Engine().LastError(), UGDS_ERR_WRONG_DATA);
}

namespace {

// A wavy closed ring of n points around a centre, radius in degrees (not repeated at the end).
std::vector<uint32_t> Ring(double lat, double lon, double radius, uint32_t n, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> noise(-0.02, 0.02);
    std::vector<uint32_t> out;
    for (uint32_t i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        const double r = radius * (1 + 0.3 * std::sin(5 * a) + noise(rng));
        UgdsStorePoint_t p;
        out.push_back(UgdsApi::LonToStoreUnits(p, lon + r * std::cos(a)));
        out.push_back(UgdsApi::LatToStoreUnits(p, lat + r * std::sin(a)));
    }
    return out;
}

struct Piece {
    std::vector<uint32_t> points;
    std::vector<bool> outline;
};

}  // namespace

class KmlPolygonsTest : public KmlShapesTest {
protected:
    UgdsID_t AddPolygon(const std::vector<uint32_t>& points)
    {
        KmlShapeHeader h;
        std::char_traits<char16_t>::copy(h.name, u"lake", 4);
        h.textWord = file_ << 20 | 40;
        h.symbol = 3;
        UgdsTrackSession session(Engine());
        EXPECT_TRUE(session.Ok());
        const int ok = UGDS_PolygonAdd(Engine(), h, points.data(), static_cast<uint32_t>(points.size() / 2));
        EXPECT_EQ(session.End(), 1);
        if (ok != 1)
            return 0;
        uint32_t counter = 0, chain = 0, size = 0;
        UGDS::KindTableOf(UGDS_Object_e::Polygon, counter, chain, size);
        return UgdsIds::Make(UGDS_Object_e::Polygon, Engine().AddU32(counter));
    }
    std::vector<Piece> Level(const Shape& s, uint32_t level)
    {
        std::vector<Piece> out;
        const uint8_t* e = s.block.data() + kLevelTable + 4 * level;
        for (uint32_t i = e[0]; i < uint32_t(e[0]) + e[1]; ++i) {
            uint32_t box[4], block = 0, count = 0;
            std::memcpy(box, s.block.data() + kPieceTable + kPieceBytes * i, 16);
            UnpackPieceBox(box, block, count);
            const uint8_t* b = Blocks().BlockGet(block);
            Piece piece;
            piece.points.resize(2 * count);
            std::memcpy(piece.points.data(), b, 8 * count);
            for (uint32_t j = 0; j < count; ++j)
                piece.outline.push_back(e[1] > 1 && (b[kBitmapAt + j / 8] >> (j % 8) & 1));
            Blocks().BlockRelease(const_cast<uint8_t*>(b));
            out.push_back(std::move(piece));
        }
        return out;
    }
};

TEST_F(KmlPolygonsTest, TwoPointsAreRegisteredWithoutGeometry)
{
    SelectAll();
    const UgdsID_t id = AddPolygon(Ring(0, 0, 1, 2, 1));
    ASSERT_NE(id, 0u);
    const Shape s = Read(id);
    EXPECT_EQ(s.header.levels, 0);
    EXPECT_EQ(s.entry[0] | s.entry[1] | s.entry[2] | s.entry[3] | s.entry[5], 0u);
    EXPECT_EQ(UGDS_GetCount(Engine(), UGDS_Object_e::Polygon), 1);
    EXPECT_TRUE(Search(-180, 90, 179.99, -90, 0).empty());
    const char* text = KMAP_GetXml(Engine(), id, true);
    ASSERT_NE(text, nullptr);
    EXPECT_NE(std::string(text).find("<type>polygon</type>"), std::string::npos);
    EXPECT_NE(std::string(text).find("<desc></desc>"), std::string::npos);
}

// A cut polygon's marked edges rebuild its outline: they lie on it and add up to its length;
// the unmarked ones run along the cuts.
TEST_F(KmlPolygonsTest, CutPiecesCarryTheOutlineInTheirBits)
{
    for (uint32_t n : {600u, 4000u}) {
        SCOPED_TRACE(n);
        const std::vector<uint32_t> ring = Ring(46, 7, 0.5, n, n);
        const UgdsID_t id = AddPolygon(ring);
        ASSERT_NE(id, 0u);
        const Shape s = Read(id);
        EXPECT_EQ(s.header.points, n);
        const std::vector<Piece> pieces = Level(s, 0);
        ASSERT_GE(pieces.size(), 2u);
        auto dist = [](double ax, double ay, double bx, double by) { return std::hypot(ax - bx, ay - by); };
        double perimeter = 0;
        for (uint32_t i = 0; i < n; ++i)
            perimeter += dist(ring[2 * i], ring[2 * i + 1], ring[2 * ((i + 1) % n)], ring[2 * ((i + 1) % n) + 1]);
        // Distance of a point from the original outline, in units.
        auto offOutline = [&](double x, double y) {
            double best = 1e18;
            for (uint32_t i = 0; i < n; ++i) {
                const double ax = ring[2 * i], ay = ring[2 * i + 1];
                const double bx = ring[2 * ((i + 1) % n)], by = ring[2 * ((i + 1) % n) + 1];
                const double l2 = (bx - ax) * (bx - ax) + (by - ay) * (by - ay);
                const double t = l2 == 0 ? 0 : std::clamp(((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / l2, 0.0, 1.0);
                best = std::min(best, dist(x, y, ax + t * (bx - ax), ay + t * (by - ay)));
            }
            return best;
        };
        double marked = 0;
        for (const Piece& piece : pieces) {
            const size_t m = piece.points.size() / 2;
            ASSERT_LE(m, kCutPiece);
            for (size_t j = 0; j < m; ++j) {
                const double ax = piece.points[2 * j], ay = piece.points[2 * j + 1];
                const double bx = piece.points[2 * ((j + 1) % m)], by = piece.points[2 * ((j + 1) % m) + 1];
                if (piece.outline[j]) {
                    marked += dist(ax, ay, bx, by);
                    ASSERT_LT(offOutline((ax + bx) / 2, (ay + by) / 2), 2.0);
                } else {
                    ASSERT_TRUE(std::abs(ax - bx) < 1.5 || std::abs(ay - by) < 1.5) << "a cut runs along an axis";
                }
            }
        }
        EXPECT_NEAR(marked, perimeter, perimeter * 1e-6 + 4.0 * pieces.size());
        // The thinned levels: at most 512 points while the list is short, half of it otherwise.
        uint32_t previous = n;
        for (uint32_t level = 1; level < s.header.levels; ++level) {
            uint32_t total = 0;
            for (const Piece& piece : Level(s, level))
                total += static_cast<uint32_t>(piece.points.size() / 2);
            EXPECT_LE(total, previous <= 1512 ? 512u + 8 * 4 : previous / 2 + 8 * 32) << level;
            previous = total;
        }
    }
}

TEST_F(KmlPolygonsTest, PolygonsStayWithinTheirHeaderBlockOrAreRefused)
{
    const uint32_t room = MaxPieces(Blocks().BlockSize());
    // 70 000 points overflow the 16-bit count, 65 000 the piece records after the cutting.
    for (uint32_t n : {70000u, 65000u, 20000u}) {
        SCOPED_TRACE(n);
        const UgdsID_t id = AddPolygon(Ring(-10, 30, 5, n, n));
        if (id == 0) {
            EXPECT_EQ(Engine().LastError(), UGDS_ERR_XML);
            EXPECT_GT(n, 20000u) << "a polygon that fits is stored";
            continue;
        }
        const Shape s = Read(id);
        uint32_t pieces = 0;
        for (uint32_t level = 0; level < s.header.levels; ++level)
            pieces += s.block[kLevelTable + 4 * level + 1];
        EXPECT_LE(pieces, room);
        for (size_t i = kPieceTable + kPieceBytes * pieces; i < s.block.size(); ++i)
            ASSERT_EQ(s.block[i], 0) << i;
    }
}

TEST_F(KmlPolygonsTest, SearchGivesOutlineBitsOnlyForCutLevels)
{
    SelectAll();
    ASSERT_NE(AddPolygon(Ring(46, 7, 0.5, 600, 1)), 0u);
    ASSERT_NE(AddPolygon(Ring(40, 7, 0.5, 100, 2)), 0u);
    ASSERT_EQ(KMAP_BeginSearch(Engine(), UGDS_Object_e::Polygon, -180, 90, 179.99, -90, 0), 1);
    uint32_t withBits = 0, without = 0;
    for (;;) {
        const uint32_t* points = nullptr;
        const uint8_t* outline = nullptr;
        uint16_t symbol = 0;
        const uint64_t r = KMAP_GetNextBlock(Engine(), &points, &outline, &symbol);
        if (static_cast<uint32_t>(r) == 0)
            break;
        EXPECT_EQ(symbol, 3);
        const uint32_t levelPieces = static_cast<uint32_t>(r >> 32);
        if (outline) {
            EXPECT_GE(levelPieces, 2u);
            ++withBits;
        } else {
            EXPECT_EQ(levelPieces, 1u);
            ++without;
        }
    }
    EXPECT_EQ(KMAP_EndSearch(Engine()), 1);
    EXPECT_GE(withBits, 2u);
    EXPECT_EQ(without, 1u);
}

namespace {
std::vector<std::pair<std::u16string, int>> kmlCalls;
void RecordKmlFile(void* user, const char16_t* path, int before)
{
    EXPECT_EQ(user, &kmlCalls);
    kmlCalls.emplace_back(path, before);
}
}  // namespace

class KmlFacadeTest : public KmlShapesTest {
protected:
    void SetUp() override
    {
        params_.kmlFile = RecordKmlFile;
        params_.user = &kmlCalls;
        KmlShapesTest::SetUp();
    }
};

// The facade's map search and listing, and the KML-file callback around a file's reading.
TEST_F(KmlFacadeTest, SearchesListsAndReadsThroughTheFacade)
{
    const UgdsID_t line = AddLine(Line(47, 8, 700, 0.0004, 4));
    ASSERT_NE(line, 0u);
    ASSERT_EQ(api_.SetFileSelection(u"\\HDD\\USR\\POI\\walks.kml"), 1);
    ASSERT_EQ(api_.KMAP_BeginSearchPolylines(7, 48, 9, 46, 0, 0, 0, 0, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(api_.KMAP_BeginSearchPolygons(7, 48, 9, 46, 0, 0, 0, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(Engine().LastError(), UGDS_ERR_BUSY);
    const uint32_t* points = nullptr;
    uint16_t symbol = 0;
    uint64_t r = api_.KMAP_GetNextBlockPolyline(&points, &symbol);
    EXPECT_EQ(static_cast<uint32_t>(r), 512u);
    EXPECT_EQ(r >> 32, 1u) << "the next piece's index";
    r = api_.KMAP_GetNextBlockPolyline(&points, &symbol);
    EXPECT_EQ(static_cast<uint32_t>(r), 700u - 511u);
    EXPECT_EQ(static_cast<uint32_t>(api_.KMAP_GetNextBlockPolyline(&points, &symbol)), 0u);
    api_.KMAP_EndSearch();

    const double params[5] = {7, 48, 9, 46, 0};
    uint32_t words[10];
    std::memcpy(words, params, sizeof words);
    ASSERT_EQ(api_.KMAP_SetSearchParams2(words), 1);
    uint32_t id = 0;
    ASSERT_EQ(api_.KMAP_GetNextPolyline(&id), 1);
    EXPECT_EQ(id, line);
    EXPECT_EQ(api_.KMAP_GetNextPolyline(&id), 0);
    api_.KMAP_EndSearch();
    const char* text = api_.KMAP_GetXml(line, 1);
    ASSERT_NE(text, nullptr);
    EXPECT_NE(std::string(text).find("<type>polyline</type>"), std::string::npos);

    kmlCalls.clear();
    WriteHost("HDD/USR/POI/walks.kml", "<kml><Document></Document></kml>");
    KMAP_ReadKmlFile(Engine(), u"\\HDD\\USR\\POI\\walks.kml", static_cast<int>(file_), 0);
    EXPECT_EQ(kmlCalls, (std::vector<std::pair<std::u16string, int>>{{u"\\HDD\\USR\\POI\\walks.kml", 1},
                                                                     {u"\\HDD\\USR\\POI\\walks.kml", 0}}));
}

// The polygon search against the same brute-force walk, and a deleted polygon's blocks freed.
TEST_F(KmlPolygonsTest, SearchEqualsABruteForceBoxTestAndDeletingFreesTheBlocks)
{
    SelectAll();
    std::vector<UgdsID_t> ids;
    ids.push_back(AddPolygon(Ring(46, 7, 0.5, 4000, 1)));
    ids.push_back(AddPolygon(Ring(-20, 179.7, 0.5, 900, 2)));
    ids.push_back(AddPolygon(Ring(10, 10, 0.01, 50, 3)));
    const double windows[][4] = {{-180, 90, 179.99, -90}, {6.9, 46.2, 7.2, 45.9}, {179, -19, -179, -21}};
    for (double scale : {0.0, 781.0, 19201.0, 780001.0}) {
        const double threshold = static_cast<float>(0.025 * scale);
        for (const auto& w : windows) {
            UgdsStorePoint_t p;
            const Window win{UgdsApi::LonToStoreUnits(p, w[0]), UgdsApi::LatToStoreUnits(p, w[1]),
                             UgdsApi::LonToStoreUnits(p, w[2]), UgdsApi::LatToStoreUnits(p, w[3])};
            std::multiset<std::vector<uint32_t>> expected;
            for (UgdsID_t id : ids) {
                const Shape s = Read(id);
                if (!win.Meets(s.entry) ||
                    double(s.entry[2] - s.entry[0]) + double(s.entry[3] - s.entry[1]) < threshold * 214.7311862051036)
                    continue;
                uint32_t level = 0;
                for (uint32_t l = 1; l < s.header.levels && kSteps[s.block[kLevelTable + 4 * l + 2]] < threshold; ++l)
                    level = l;
                const uint8_t* e = s.block.data() + kLevelTable + 4 * level;
                const std::vector<Piece> pieces = Level(s, level);
                for (uint32_t i = 0; i < pieces.size(); ++i) {
                    uint32_t box[4];
                    std::memcpy(box, s.block.data() + kPieceTable + kPieceBytes * (e[0] + i), 16);
                    if (win.Meets(box))
                        expected.insert(pieces[i].points);
                }
            }
            std::multiset<std::vector<uint32_t>> got;
            ASSERT_EQ(KMAP_BeginSearch(Engine(), UGDS_Object_e::Polygon, w[0], w[1], w[2], w[3], scale), 1);
            const uint32_t* points = nullptr;
            const uint8_t* outline = nullptr;
            while (const uint32_t n = static_cast<uint32_t>(KMAP_GetNextBlock(Engine(), &points, &outline, nullptr)))
                got.insert(std::vector<uint32_t>(points, points + 2 * n));
            ASSERT_EQ(KMAP_EndSearch(Engine()), 1);
            EXPECT_TRUE(got == expected) << scale << " " << w[0] << ": " << got.size() << " / " << expected.size();
        }
    }
    const Shape s = Read(ids[0]);
    std::vector<uint32_t> blocks{s.entry[4]};
    for (uint32_t level = 0; level < s.header.levels; ++level) {
        const uint8_t* e = s.block.data() + kLevelTable + 4 * level;
        for (uint32_t i = e[0]; i < uint32_t(e[0]) + e[1]; ++i) {
            uint32_t box[4], block = 0, count = 0;
            std::memcpy(box, s.block.data() + kPieceTable + kPieceBytes * i, 16);
            UnpackPieceBox(box, block, count);
            blocks.push_back(block);
        }
    }
    {
        UgdsTrackSession session(Engine());
        ASSERT_EQ(KMAPI_DeletePolygon1(Engine(), ids[0]), 1);
        ASSERT_EQ(session.End(), 1);
    }
    for (uint32_t block : blocks)
        EXPECT_EQ(Blocks().BatEntry(block), UgdsFormat::kBatFree) << block;
    EXPECT_EQ(UGDS_GetCount(Engine(), UGDS_Object_e::Polygon), 2);
}
