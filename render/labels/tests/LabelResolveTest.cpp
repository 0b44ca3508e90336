#include "LabelLayoutFixture.h"

#include "CDbCollationCodePage.h"
#include "CFeatureAccess.h"
#include "CViewTransform.h"
#include "IPlaceTables.h"
#include "MapServiceLabelView.h"

#include <cstring>
#include <functional>

namespace labeltest {
namespace {

// One label per case, each alone in its frame; texts are 6 pixels a unit.
TEST_F(LabelLayoutTest, ResolveDropsWhatCannotBeDrawn)
{
    view.names[{40, 3}] = "Main Street";
    struct Case {
        const char* what;
        std::function<std::unique_ptr<MapLabel>()> make;
        bool kept;
        std::u16string text;
    } cases[] = {
        {"no symbol", [] { return BoxLabel(1, 1, kMissingLabel, 1, {10, 10, 60, 30}, u"x"); }, false, u""},
        {"placeholder priority", [] { return BoxLabel(1, 1, 20, 1, {10, 10, 60, 30}, u"x"); }, false, u""},
        {"no feature, no text", [] { return BoxLabel(-1, 1, 9, 2, {10, 10, 60, 30}, u""); }, false, u""},
        {"no feature, a text", [] { return BoxLabel(-1, 1, 9, 2, {10, 10, 60, 30}, u"Pub"); }, true, u"Pub"},
        {"the feature's name", [] { return BoxLabel(40, 3, 9, 1, {10, 10, 60, 30}, u""); }, true,
         u"Main Street"},
        {"a feature without a name", [] { return BoxLabel(41, 3, 9, 1, {10, 10, 60, 30}, u""); }, true, u""},
        {"a zero-length chord", [] { return LineLabel(5, 7, 3, {50, 50, 50, 50}, 10, 0, u"Elm"); }, false,
         u""},
        {"a straight label of no width", [] { return BoxLabel(1, 1, 9, 1, {10, 10, 10, 30}, u"x"); }, false,
         u""},
        // "Elm Road": 48 + 1 pixels, so a new label needs a run of 69.
        {"a new label on a short run", [] { return LineLabel(5, 7, 1, {50, 50, 99, 50}, 10, 68, u"Elm Road"); },
         false, u""},
        {"a new label on a long enough run",
         [] { return LineLabel(5, 7, 1, {50, 50, 99, 50}, 10, 69, u"Elm Road"); }, true, u"Elm Road"},
        {"a kept label on a short run", [] { return LineLabel(5, 7, 3, {50, 50, 99, 50}, 10, 68, u"Elm Road"); },
         true, u"Elm Road"},
        {"a re-placed label on a short run",
         [] { return LineLabel(5, 7, 2, {50, 50, 99, 50}, 10, 68, u"Elm Road"); }, true, u"Elm Road"},
        {"a label without run", [] { return LineLabel(5, 7, 1, {50, 50, 99, 50}, 10, 0, u"Elm Road"); }, true,
         u"Elm Road"},
        // A shield along a line needs 30 + 20.
        {"a new shield on a short run", [] { return LineLabel(5, 5, 1, {50, 50, 80, 50}, 30, 49, u"A1"); },
         false, u""},
        {"a new shield on its run", [] { return LineLabel(5, 5, 1, {50, 50, 80, 50}, 30, 50, u"A1"); }, true,
         u"A1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        layout->BeginFrame();
        layout->StoreLabel(c.make());
        layout->ResolveLabels(view);
        ASSERT_EQ(layout->Current().size(), c.kept ? 1u : 0u);
        if (c.kept) {
            EXPECT_EQ(Text(*layout->Current().begin()->second), c.text);
        }
    }
    EXPECT_EQ(view.lastSize, 256u);
}

TEST_F(LabelLayoutTest, ResolveFitsBoxesToTheRealText)
{
    layout->BeginFrame();
    // Chord of 40 along x, text of 61: stretched by 10 at each end, the chord kept.
    layout->StoreLabel(LineLabel(1, 7, 3, {100, 100, 140, 100}, 10, 0, u"Long name!"));
    // Within 2 pixels: left alone.
    layout->StoreLabel(LineLabel(2, 7, 3, {100, 200, 106, 200}, 10, 0, u"x"));
    // A diagonal chord and a shorter text: shrunk at both ends along the chord.
    layout->StoreLabel(LineLabel(3, 7, 3, {20, 240, 48, 268}, 10, 0, u"abcd"));
    // Straight: rebuilt right of the anchor, text height 10 + 3 above it.
    layout->StoreLabel(BoxLabel(4, 1, 9, 1, {150, 10, 200, 30}, u"Pub"));
    // Straight shields keep their box.
    layout->StoreLabel(BoxLabel(5, 1, 5, 1, {160, 150, 205, 195}, u"A1"));
    const MapLabel before1 = *Find(1, 1);
    const MapLabel before2 = *Find(2, 1);
    const MapLabel before3 = *Find(3, 1);
    layout->ResolveLabels(view);
    ASSERT_EQ(layout->Current().size(), 5u);

    const MapLabel* one = Find(1, 1);
    EXPECT_EQ(one->box, before1.box);
    EXPECT_EQ(one->quad[0].x, before1.quad[0].x - 10);
    EXPECT_EQ(one->quad[1].x, before1.quad[1].x - 10);
    EXPECT_EQ(one->quad[2].x, before1.quad[2].x + 10);
    EXPECT_EQ(one->quad[3].x, before1.quad[3].x + 10);
    EXPECT_EQ(one->quad[0].y, before1.quad[0].y);

    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Find(2, 1)->quad[i].x, before2.quad[i].x);
        EXPECT_EQ(Find(2, 1)->quad[i].y, before2.quad[i].y);
    }

    // Chord length 39 (integer root of 1568), text 25: (25 - 39) x -28 / 78 = 5 inward at each end.
    const MapLabel* three = Find(3, 1);
    EXPECT_EQ(three->quad[0].x, before3.quad[0].x + 5);
    EXPECT_EQ(three->quad[0].y, before3.quad[0].y + 5);
    EXPECT_EQ(three->quad[2].x, before3.quad[2].x - 5);
    EXPECT_EQ(three->quad[2].y, before3.quad[2].y - 5);

    EXPECT_EQ(Find(4, 1)->box, (std::array<int32_t, 4>{150, 17, 169, 30}));
    EXPECT_EQ(Find(4, 1)->quad[0].y, 17);
    EXPECT_EQ(Find(5, 1)->box, (std::array<int32_t, 4>{160, 150, 205, 195}));
}

// Two overlapping labels stored in key order; the survivors after the resolve.
TEST_F(LabelLayoutTest, ResolveSettlesOverlapsByPriorityThenState)
{
    struct Side {
        int32_t priority, state;
    };
    struct Case {
        const char* what;
        Side first, second;
        KeyList expected;
    } cases[] = {
        {"the stronger first", {7, 1}, {9, 3}, {{1, 1}}},
        {"the stronger second", {9, 3}, {7, 1}, {{2, 1}}},
        {"equal: the later of equal states wins", {9, 2}, {9, 2}, {{2, 1}}},
        {"equal priority: the higher state first", {9, 3}, {9, 1}, {{1, 1}}},
        {"equal priority: the higher state second", {9, 1}, {9, 3}, {{2, 1}}},
        {"priority 0 blocks", {0, 1}, {7, 3}, {{1, 1}}},
        {"priority 0 displaces, also later in key order", {7, 3}, {0, 1}, {{2, 1}}},
        {"priority 0 beside priority 0", {0, 1}, {0, 1}, {{1, 1}, {2, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        layout->BeginFrame();
        layout->StoreLabel(BoxLabel(1, 1, c.first.priority, c.first.state, {50, 50, 70, 63}, u"abc"));
        layout->StoreLabel(BoxLabel(2, 1, c.second.priority, c.second.state, {60, 50, 80, 63}, u"abc"));
        layout->ResolveLabels(view);
        EXPECT_EQ(StoredKeys(), c.expected);
    }
}

TEST_F(LabelLayoutTest, OneLabelDisplacesSeveralAcceptedOnes)
{
    layout->BeginFrame();
    layout->StoreLabel(BoxLabel(1, 1, 9, 1, {50, 50, 68, 63}, u"abc"));
    layout->StoreLabel(BoxLabel(2, 1, 9, 1, {100, 50, 118, 63}, u"abc"));
    layout->StoreLabel(BoxLabel(3, 1, 9, 1, {200, 50, 218, 63}, u"abc"));
    // A shield on a line across the first two, its text as long as the chord.
    auto shield = LineLabel(4, 5, 3, {45, 57, 125, 57}, 10, 0, u"ABCDEFGHIJKLM");
    layout->StoreLabel(std::move(shield));
    layout->ResolveLabels(view);
    EXPECT_EQ(StoredKeys(), (KeyList{{3, 1}, {4, 1}}));
}

TEST_F(LabelLayoutTest, DrawHandsEveryLabelToItsSymbolsDrawer)
{
    view.names[{40, 3}] = "Main Street";
    layout->BeginFrame();
    layout->StoreLabel(BoxLabel(40, 3, 9, 1, {10, 100, 60, 113}, u""));
    layout->StoreLabel(LineLabel(41, 7, 3, {20, 200, 80, 200}, 10, 0, u"Elm Road"));
    layout->PlacePointLabel(150, 50, u"A1", 5, 3);
    layout->PlacePointLabel(150, 250, u"Pub", 0, 0);
    layout->DrawLabels(view);
    EXPECT_TRUE(layout->Resolved());
    ASSERT_EQ(drawn.size(), 4u);

    // Key order: 40, 41, then the point labels.
    EXPECT_EQ(drawn[0].text, u"Main Street");
    EXPECT_EQ(drawn[0].style, &labelStyles[9]);
    EXPECT_EQ(drawn[0].drawer, labelStyles[9].painterType);
    EXPECT_EQ(drawn[0].x, 10);
    EXPECT_EQ(drawn[0].y, 113);
    EXPECT_EQ(drawn[0].box, (std::array<int32_t, 4>{10, 100, 77, 113}));
    EXPECT_EQ(drawn[0].colour, 0u);

    EXPECT_EQ(drawn[1].text, u"Elm Road");
    EXPECT_EQ(drawn[1].style, &labelStyles[MapLabelLayout::kAlongLineSymbol]);
    EXPECT_EQ(drawn[1].box, (std::array<int32_t, 4>{20, 200, 80, 200}));
    EXPECT_EQ(drawn[1].x, 50);

    EXPECT_EQ(drawn[2].text, u"A1");
    EXPECT_EQ(drawn[2].style, &shieldStyles[3]);
    EXPECT_EQ(drawn[2].drawer, shieldStyles[3].painterType);
    EXPECT_EQ(drawn[3].style, &labelStyles[0]);

    // Resolved once: drawing again reads no name.
    const int reads = view.nameReads;
    drawn.clear();
    layout->DrawLabels(view);
    EXPECT_EQ(view.nameReads, reads);
    EXPECT_EQ(drawn.size(), 4u);
}

TEST_F(LabelLayoutTest, DrawSkipsLabelsWhoseDrawerOrSymbolIsGone)
{
    layout->BeginFrame();
    layout->PlacePointLabel(20, 50, u"Pub", 9, 0);
    layout->PlacePointLabel(20, 150, u"Inn", 8, 0);
    layout->ResolveLabels(view);
    symbols.SetSymbol(MapSymbolSet::kLabel, 8, nullptr);
    labelStyles[9].painterType = 40;  // no such drawer
    layout->DrawLabels(view);
    EXPECT_TRUE(drawn.empty());
}

// The placement of one frame carried into the next through the resolve and the draw.
TEST_F(LabelLayoutTest, KeptLabelsHoldTheirPlaceAcrossFrames)
{
    layout->BeginFrame();
    layout->ReserveSymbol(50, 100, {1, 1, 0}, 7, 0);
    layout->DrawLabels(view);
    layout->BeginFrame();
    layout->ReserveSymbol(60, 100, {2, 1, 0}, 7, 0);  // new, placed first
    layout->ReserveSymbol(50, 100, {1, 1, 0}, 7, 0);  // kept: takes the place back
    EXPECT_EQ(StoredKeys(), (KeyList{{1, 1}}));
    EXPECT_EQ(Find(1, 1)->position.state, 3);
}

// Names through a map service feature access over one place table.
class NamePlaces final : public IPlaceTables, public IPlaceTable {
public:
    IPlaceTable* GetTable(uint16_t index) override { return index == 3 ? this : nullptr; }
    void ConvertName(char*, size_t, int32_t, IDbCollation*) override { ++conversions; }
    int ReadField(uint32_t record, char* out, size_t size) override
    {
        lastSize = size;
        const auto it = texts.find(record);
        if (it == texts.end())
            return 0;
        const size_t n = std::min(it->second.size(), size - 1);
        std::memcpy(out, it->second.data(), n);
        out[n] = 0;
        return 1;
    }
    IDbCollation* Collation() override { return &codePage; }
    uint8_t DescriptorKind() const override { return kNameTableKind; }

    std::map<uint32_t, std::string> texts;
    CDbCollationCodePage codePage{kCollationCompositeKey};  // Windows-1252
    size_t lastSize = 0;
    int conversions = 0;
};

TEST_F(LabelLayoutTest, NamesComeFromTheMapServicesFeatureAccess)
{
    NamePlaces places;
    places.texts[40] = "M\xFChlweg";
    places.texts[41] = "\x0E" "hidden";
    places.texts[42] = std::string(400, 'n');
    CFeatureAccess access(nullptr, &places);
    CViewTransform transform;
    MapServiceLabelView service(transform, access);

    layout->BeginFrame();
    layout->StoreLabel(BoxLabel(40, 3, 9, 1, {10, 10, 60, 23}, u""));
    layout->StoreLabel(BoxLabel(41, 3, 9, 1, {10, 50, 60, 63}, u""));
    layout->StoreLabel(BoxLabel(42, 3, 9, 1, {10, 90, 60, 103}, u""));
    layout->StoreLabel(BoxLabel(40, 4, 9, 1, {10, 130, 60, 143}, u""));  // no such layer
    layout->ResolveLabels(service);
    ASSERT_EQ(layout->Current().size(), 4u);
    EXPECT_EQ(Text(*Find(40, 3)), u"M\u00FChlweg");
    EXPECT_EQ(Text(*Find(41, 3)), u"");
    EXPECT_EQ(Text(*Find(42, 3)), std::u16string(255, u'n'));
    EXPECT_EQ(Text(*Find(40, 4)), u"");
    EXPECT_EQ(places.lastSize, 256u);
    EXPECT_EQ(places.conversions, 0);

    int32_t x = 1, y = 1;
    service.GeoToView(10.0, -50.0, &x, &y);  // a transform not set up answers zeros
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

}  // namespace
}  // namespace labeltest
