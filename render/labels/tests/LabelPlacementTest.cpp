#include "LabelLayoutFixture.h"

#include "MapDrawEngine.h"

namespace labeltest {
namespace {

TEST_F(LabelLayoutTest, OnlyAResolvedFrameBecomesThePreviousOne)
{
    layout->BeginFrame();
    layout->ReserveSymbol(50, 100, {7, 1, 0}, 7, 0);
    EXPECT_EQ(layout->ViewRect(), (std::array<int32_t, 4>{0, 0, kWidth, kHeight}));
    EXPECT_EQ(layout->ClipRect(), layout->ViewRect());

    layout->BeginFrame();  // never resolved: dropped
    EXPECT_TRUE(layout->Current().empty());
    EXPECT_TRUE(layout->Previous().empty());
    EXPECT_EQ(layout->ViewRect(), (std::array<int32_t, 4>{}));

    layout->ReserveSymbol(50, 100, {7, 1, 0}, 7, 0);
    layout->ResolveLabels(view);
    EXPECT_TRUE(layout->Resolved());
    layout->BeginFrame();
    EXPECT_FALSE(layout->Resolved());
    EXPECT_TRUE(layout->Current().empty());
    EXPECT_EQ(layout->Previous().count(MapLabelKey{7, 1, 0}), 1u);

    // An unresolved frame leaves the last resolved one in place.
    layout->ReserveSymbol(150, 200, {8, 1, 0}, 7, 0);
    layout->BeginFrame();
    EXPECT_EQ(layout->Previous().count(MapLabelKey{7, 1, 0}), 1u);
}

TEST_F(LabelLayoutTest, ViewRectFromTheGivenCanvasOrThePainterSets)
{
    std::vector<uint16_t> small(100 * 50);
    SolidCanvas other(small.data(), 100, 50);
    layout->BeginFrame();
    layout->UpdateViewRect(&other);
    EXPECT_EQ(layout->ViewRect(), (std::array<int32_t, 4>{0, 0, 100, 50}));
    EXPECT_EQ(layout->ClipRect(), layout->ViewRect());

    // Without any canvas nothing is computed, and nothing fits.
    painters.canvas = nullptr;
    layout->BeginFrame();
    layout->UpdateViewRect(nullptr);
    EXPECT_EQ(layout->ViewRect(), (std::array<int32_t, 4>{}));
    layout->ReserveSymbol(50, 100, {7, 1, 0}, 7, 0);
    EXPECT_TRUE(layout->Current().empty());
}

TEST_F(LabelLayoutTest, CellSizeFollowsTheZoomLevelAtEveryFrame)
{
    EXPECT_DOUBLE_EQ(layout->CellSize(), MapDrawEngine::kZoomScales[8] * 9.000000009e-06);
    symbols.SetLevel(12);
    EXPECT_DOUBLE_EQ(layout->CellSize(), MapDrawEngine::kZoomScales[8] * 9.000000009e-06);
    layout->BeginFrame();
    EXPECT_DOUBLE_EQ(layout->CellSize(), MapDrawEngine::kZoomScales[12] * 9.000000009e-06);
    symbols.SetLevel(99);  // out of the table: its last level
    layout->BeginFrame();
    EXPECT_DOUBLE_EQ(layout->CellSize(), MapDrawEngine::kZoomScales[27] * 9.000000009e-06);
}

TEST_F(LabelLayoutTest, KeysOrderByUnsignedIdThenSubKeyIgnoringExtra)
{
    MapLabelKeyOrder less;
    EXPECT_TRUE(less({5, 9, 0}, {-1, 0, 0}));  // -1 is the largest id
    EXPECT_TRUE(less({5, 1, 0}, {5, 2, 0}));
    EXPECT_FALSE(less({5, 1, 3}, {5, 1, 4}));
    EXPECT_FALSE(less({5, 1, 4}, {5, 1, 3}));
}

TEST_F(LabelLayoutTest, SymbolBoxesAroundTheirPoint)
{
    struct Case {
        const char* what;
        int32_t x, y, kind, symbolId;
        bool placed;
        std::array<int32_t, 4> box;
        LabelPoint topLeft, bottomRight;
    } cases[] = {
        {"label symbol", 50, 100, 7, 0, true, {50, 80, 100, 100}, {50, 80}, {100, 103}},
        {"shield", 50, 100, 5, 2, true, {35, 70, 80, 115}, {35, 70}, {80, 115}},
        {"box half outside the screen", 230, 100, 7, 0, true, {230, 80, 280, 100}, {230, 80}, {280, 103}},
        {"box wholly right of the screen", 241, 100, 7, 0, false, {}, {}, {}},
        {"box wholly below the screen", 50, 341, 7, 0, false, {}, {}, {}},
        {"point above the view", 50, -1, 7, 0, false, {}, {}, {}},
        {"no label symbol", 50, 100, kMissingLabel, 0, false, {}, {}, {}},
        {"no shield symbol", 50, 100, 5, kMissingShield, false, {}, {}, {}},
        {"label symbol out of range", 50, 100, 40, 0, false, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        layout->BeginFrame();
        layout->ReserveSymbol(c.x, c.y, {3, 4, 0}, c.kind, c.symbolId);
        const MapLabel* label = Find(3, 4);
        ASSERT_EQ(label != nullptr, c.placed);
        if (!c.placed)
            continue;
        EXPECT_EQ(label->box, c.box);
        EXPECT_EQ(label->quad[0].x, c.topLeft.x);
        EXPECT_EQ(label->quad[0].y, c.topLeft.y);
        EXPECT_EQ(label->quad[2].x, c.bottomRight.x);
        EXPECT_EQ(label->quad[2].y, c.bottomRight.y);
        EXPECT_EQ(label->anchor, (std::array<int32_t, 2>{c.x, c.y}));
        EXPECT_EQ(label->priority, c.kind);
        EXPECT_EQ(label->symbolId, c.symbolId);
        EXPECT_EQ(label->position.state, 1);
        EXPECT_EQ(Text(*label), u"");
    }
}

// Frame 1 resolves the labels of `kept`; frame 2 places `order` in turn. All at kind 7 unless
// said, boxes of ReserveSymbol at the given points.
TEST_F(LabelLayoutTest, BlockingByPriorityStateAndFeature)
{
    struct Place {
        int32_t id;
        uint16_t subKey;
        int32_t kind;
        int32_t x, y;
    };
    const Place a{1, 1, 7, 50, 100}, b{2, 1, 7, 60, 100};
    struct Case {
        const char* what;
        std::vector<Place> kept;
        std::vector<Place> order;
        KeyList expected;
    } cases[] = {
        {"a kept label beats a new one placed after it", {a}, {a, b}, {{1, 1}}},
        {"a kept label displaces a new one placed before it", {a}, {b, a}, {{1, 1}}},
        {"of two new labels the first stays", {}, {a, b}, {{1, 1}}},
        {"of two new labels the first stays, either way", {}, {b, a}, {{2, 1}}},
        {"a stronger label displaces a weaker one", {}, {{2, 1, 9, 60, 100}, a}, {{1, 1}}},
        {"a weaker label is blocked", {}, {a, {2, 1, 9, 60, 100}}, {{1, 1}}},
        {"priority 0 blocks", {}, {{1, 1, 0, 50, 100}, b}, {{1, 1}}},
        {"priority 0 displaces", {}, {b, {1, 1, 0, 50, 100}}, {{1, 1}}},
        {"priority 0 labels overlap each other", {}, {{1, 1, 0, 50, 100}, {2, 1, 0, 60, 100}},
         {{1, 1}, {2, 1}}},
        {"one feature collides without overlap", {}, {{7, 1, 7, 20, 100}, {7, 2, 7, 150, 250}},
         {{7, 1}}},
        {"apart, both stay", {}, {{7, 1, 7, 20, 100}, {8, 1, 7, 150, 250}}, {{7, 1}, {8, 1}}},
        {"a label on another part of its feature takes over", {}, {{7, 1, 9, 20, 100}, {7, 2, 7, 150, 250}},
         {{7, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        layout = std::make_unique<MapLabelLayout>(&painters, &symbols);
        layout->BeginFrame();
        for (const Place& p : c.kept)
            layout->ReserveSymbol(p.x, p.y, {p.id, p.subKey, 0}, p.kind, 0);
        layout->ResolveLabels(view);
        layout->BeginFrame();
        for (const Place& p : c.order)
            layout->ReserveSymbol(p.x, p.y, {p.id, p.subKey, 0}, p.kind, 0);
        EXPECT_EQ(StoredKeys(), c.expected);
    }
}

TEST_F(LabelLayoutTest, LabelStateAndPreviousGeometry)
{
    auto place = [&](int32_t id, int32_t centre, int32_t extent) {
        auto label = LineLabel(id, 7, 1, {10 * id, 50, 10 * id + 5, 50}, 10, 0, u"x");
        label->position.centreSegment = centre;
        label->position.extent = {extent, 0, 0};
        layout->StoreLabel(std::move(label));
    };
    layout->BeginFrame();
    place(1, 2, 9);
    place(2, 2, 9);
    place(3, 2, 9);
    layout->ResolveLabels(view);
    layout->BeginFrame();
    place(1, 2, 9);  // same place
    place(2, 3, 9);  // moved along the same geometry
    place(3, 2, 8);  // other geometry
    place(4, 2, 9);  // new
    EXPECT_EQ(layout->LabelState({1, 1, 0}), 3);
    EXPECT_EQ(layout->LabelState({2, 1, 0}), 2);
    EXPECT_EQ(layout->LabelState({3, 1, 0}), 1);
    EXPECT_EQ(layout->LabelState({4, 1, 0}), 1);
    EXPECT_EQ(layout->LabelState({5, 1, 0}), 0);

    const MapLabel* before = nullptr;
    EXPECT_TRUE(layout->PreviousLabelOnGeometry({1, 1, 0}, {9, 0, 0}, &before));
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->key.id, 1);
    // Only the low 16 bits of the last word take part.
    EXPECT_TRUE(layout->PreviousLabelOnGeometry({1, 1, 0}, {9, 0, 0x50000}, &before));
    EXPECT_FALSE(layout->PreviousLabelOnGeometry({1, 1, 0}, {9, 1, 0}, &before));
    EXPECT_NE(before, nullptr);
    EXPECT_FALSE(layout->PreviousLabelOnGeometry({4, 1, 0}, {9, 0, 0}, &before));
    EXPECT_EQ(before, nullptr);
}

TEST_F(LabelLayoutTest, ADisplacedRecordIsReusedZeroed)
{
    layout->BeginFrame();
    layout->PlacePointLabel(50, 100, u"Old name", 9, 3);
    layout->PlacePointLabel(120, 100, u"Other", 9, 3);
    ASSERT_EQ(layout->Current().size(), 2u);
    // Covers both: the first is handed back, the other freed.
    LabelQuad wide = {LabelPoint{40, 70}, LabelPoint{40, 110}, LabelPoint{200, 110}, LabelPoint{200, 70}};
    MapLabelLayout::Reservation r = layout->Reserve(wide, 9, 1, 7, 1);
    EXPECT_FALSE(r.blocked);
    ASSERT_NE(r.reuse, nullptr);
    EXPECT_EQ(Text(*r.reuse), u"Old name");
    EXPECT_TRUE(layout->Current().empty());

    layout->PlacePointLabel(50, 100, u"Old name", 9, 3);
    layout->ReserveSymbol(50, 100, {9, 1, 0}, 7, 4);
    const MapLabel* label = Find(9, 1);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(Text(*label), u"");
    EXPECT_EQ(label->symbolId, 4);
    EXPECT_EQ(layout->Current().size(), 1u);
}

TEST_F(LabelLayoutTest, PointLabelsRightOfTheirPoint)
{
    layout->BeginFrame();
    layout->PlacePointLabel(50, 100, u"Pub", 9, 3);
    layout->PlacePointLabel(50, 200, u"A1", 5, 2);
    layout->PlacePointLabel(150, 100, u"Inn", kMissingLabel, 0);
    layout->PlacePointLabel(150, 200, u"B2", 5, kMissingShield);
    ASSERT_EQ(StoredKeys(), (KeyList{{-1, 1}, {-1, 2}}));
    const MapLabel* pub = Find(-1, 1);
    EXPECT_EQ(pub->box, (std::array<int32_t, 4>{50, 80, 68, 103}));
    EXPECT_EQ(pub->position.state, 2);
    EXPECT_EQ(pub->symbolId, 3);
    EXPECT_EQ(Text(*pub), u"Pub");
    const MapLabel* shield = Find(-1, 2);
    EXPECT_EQ(shield->box, (std::array<int32_t, 4>{35, 170, 80, 215}));
    EXPECT_EQ(shield->priority, 5);

    // Equal priority, no state: any overlap blocks; a blocked label takes no key.
    layout->PlacePointLabel(55, 100, u"Bar", 9, 3);
    layout->PlacePointLabel(150, 150, u"Bar", 9, 3);
    EXPECT_EQ(StoredKeys(), (KeyList{{-1, 1}, {-1, 2}, {-1, 3}}));
}

TEST_F(LabelLayoutTest, LongUserNamesAreCutToWholeCharacters)
{
    std::u16string name(300, u'a');
    name[253] = 0xD83D;  // a pair across the limit of 255 units
    name[254] = 0xDE00;
    std::u16string pairAtEnd(300, u'b');
    pairAtEnd[254] = 0xD83D;
    pairAtEnd[255] = 0xDE00;
    layout->BeginFrame();
    layout->PlacePointLabel(10, 100, name.c_str(), 9, 0);
    layout->PlacePointLabel(10, 200, pairAtEnd.c_str(), 9, 0);
    const MapLabel* first = Find(-1, 1);
    const MapLabel* second = Find(-1, 2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Text(*first), name.substr(0, 255));
    EXPECT_EQ(Text(*second), pairAtEnd.substr(0, 254));
}

TEST_F(LabelLayoutTest, PointLabelKeysEndAt65535AFrame)
{
    // Each point label is displaced at once by a priority-0 box, so the frame stays small.
    layout->BeginFrame();
    for (int32_t i = 0; i < 65535; ++i) {
        const int32_t x = i % 2 == 0 ? 20 : 150;
        layout->PlacePointLabel(x, 100, u"p", 9, 0);
        layout->ReserveSymbol(x, 100, {5, 5, 0}, 0, 0);
    }
    EXPECT_EQ(StoredKeys(), (KeyList{{5, 5}}));
    // The 65535th took the last key.
    layout->PlacePointLabel(20, 250, u"last", 9, 0);
    EXPECT_EQ(layout->Current().size(), 1u);

    layout->BeginFrame();
    for (int32_t i = 0; i < 65535; ++i) {
        const int32_t x = i % 2 == 0 ? 20 : 150;
        layout->PlacePointLabel(x, 100, u"p", 9, 0);
        layout->ReserveSymbol(x, 100, {5, 5, 0}, 0, 0);
    }
    layout->ReserveSymbol(20, 250, {6, 1, 0}, 12, 0);
    // The 65536th is never stored, and so displaces nothing.
    layout->PlacePointLabel(20, 250, u"one too many", 9, 0);
    EXPECT_EQ(StoredKeys(), (KeyList{{5, 5}, {6, 1}}));

    layout->BeginFrame();  // the counter starts again
    layout->PlacePointLabel(20, 250, u"first", 9, 0);
    EXPECT_EQ(StoredKeys(), (KeyList{{-1, 1}}));
}

TEST_F(LabelLayoutTest, AKeyThatIsNeverStoredDisplacesNothing)
{
    layout->BeginFrame();
    layout->ReserveSymbol(50, 100, {4, 1, 0}, 9, 0);
    layout->ReserveSymbol(50, 100, {-1, 0, 0}, 7, 0);
    EXPECT_EQ(StoredKeys(), (KeyList{{4, 1}}));
}

TEST_F(LabelLayoutTest, RepeatedLabelsAtTheFirstSegmentOfEveryTwentyPoints)
{
    std::vector<LabelPoint> points;
    for (int32_t i = 0; i < 42; ++i)
        points.push_back({i * 5, 100});
    struct Case {
        int32_t count;
        std::vector<int32_t> xs;
    } cases[] = {{41, {2, 102}}, {42, {2, 102, 202}}, {1, {}}, {0, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        layout->BeginFrame();
        layout->PlaceRepeatedLabels(points.data(), c.count, u"7", 9);
        std::vector<int32_t> xs;
        for (const auto& [key, label] : layout->Current()) {
            xs.push_back(label->anchor[0]);
            EXPECT_EQ(label->symbolId, 5);
            EXPECT_EQ(label->priority, 9);
        }
        EXPECT_EQ(xs, c.xs);
    }
    layout->BeginFrame();
    layout->PlaceRepeatedLabels(points.data(), 42, u"", 9);
    layout->PlaceRepeatedLabels(nullptr, 42, u"7", 9);
    EXPECT_TRUE(layout->Current().empty());
}

// Contour values at 1000 pixels a degree, their midpoints in the middle of a cell of
// 4 x cellSize degrees (about 9 pixels at level 8).
TEST_F(LabelLayoutTest, ContourLabelsKeepTheirGeographicAnchors)
{
    const double cell = 4 * layout->CellSize();
    const double lon = (std::floor(180.1 / cell) + 0.5) * cell - 180.0;
    const double lat = (std::floor(89.9 / cell) + 0.5) * cell - 90.0;
    layout->BeginFrame();
    layout->PlaceGeoLabel(u"250", 20, 20, lon - 0.02, lat, lon + 0.02, lat, 13, view);
    ASSERT_EQ(layout->Current().size(), 1u);
    const MapLabel first = *layout->Current().begin()->second;
    const MapLabelKey key = first.key;
    EXPECT_EQ(key.subKey, 1);
    EXPECT_EQ(first.priority, 13);
    EXPECT_EQ(first.symbolId, 5);
    EXPECT_EQ(first.alongLine, 1);
    EXPECT_EQ(first.geoAnchored, 1);
    EXPECT_EQ(first.position.extent, (std::array<int32_t, 3>{-1, -1, -1}));
    const int32_t x0 = static_cast<int32_t>(std::lround((lon - 0.02) * 1000));
    const int32_t x1 = static_cast<int32_t>(std::lround((lon + 0.02) * 1000));
    const int32_t y = static_cast<int32_t>(std::lround(-lat * 1000));
    EXPECT_EQ(first.box, (std::array<int32_t, 4>{x0, y, x1, y}));
    EXPECT_EQ(first.anchor, (std::array<int32_t, 2>{(x0 + x1) / 2, y}));
    layout->ResolveLabels(view);

    // Moved a quarter cell: the old anchors hold.
    layout->BeginFrame();
    layout->PlaceGeoLabel(u"250", 20, 20, lon - 0.018, lat, lon + 0.022, lat, 13, view);
    ASSERT_NE(Find(key.id, 1), nullptr);
    EXPECT_EQ(Find(key.id, 1)->box, first.box);
    EXPECT_DOUBLE_EQ(Find(key.id, 1)->geoStart.lon, lon - 0.02);
    layout->ResolveLabels(view);

    // Another text, or another zoom level, is another key with its own anchors.
    symbols.SetLevel(5);
    layout->BeginFrame();
    layout->PlaceGeoLabel(u"250", 20, 20, lon - 0.018, lat, lon + 0.022, lat, 13, view);
    layout->PlaceGeoLabel(u"260", 20, 20, lon - 0.018, lat + 0.1, lon + 0.022, lat + 0.1, 13, view);
    ASSERT_EQ(layout->Current().size(), 2u);
    for (const auto& [k, label] : layout->Current()) {
        EXPECT_NE(k.id, key.id);
        EXPECT_DOUBLE_EQ(label->geoStart.lon, lon - 0.018);
    }
}

TEST_F(LabelLayoutTest, ContourLabelsRunLeftToRightAndNeedTwoPoints)
{
    layout->BeginFrame();
    layout->PlaceGeoLabel(u"100", 20, 20, 0.09, -0.1, 0.05, -0.12, 13, view);
    ASSERT_EQ(layout->Current().size(), 1u);
    const MapLabel& label = *layout->Current().begin()->second;
    EXPECT_EQ(label.box, (std::array<int32_t, 4>{50, 120, 90, 100}));
    EXPECT_DOUBLE_EQ(label.geoStart.lon, 0.09);  // as given

    layout->BeginFrame();
    layout->PlaceGeoLabel(u"100", 20, 20, 0.05, -0.1, 0.0502, -0.1, 13, view);  // one pixel
    layout->PlaceGeoLabel(u"", 20, 20, 0.05, -0.1, 0.09, -0.1, 13, view);
    layout->PlaceGeoLabel(nullptr, 20, 20, 0.05, -0.1, 0.09, -0.1, 13, view);
    EXPECT_TRUE(layout->Current().empty());

    // Far outside the world the cell numbers saturate rather than overflow.
    layout->PlaceGeoLabel(u"100", 20, 20, 1e300, -0.1, -1e300, -0.12, 13, view);
    layout->PlaceGeoLabel(u"100", 20, 20, std::nan(""), -0.1, 0.09, -0.12, 13, view);
}

TEST_F(LabelLayoutTest, NothingAboveThePerspectiveHorizon)
{
    projection.Setup(0, 0, kWidth, kHeight, 0.5f, 0, 0, -1);
    painters.perspective = 1;
    layout->BeginFrame();
    layout->UpdateViewRect(nullptr);
    int32_t left = 0, right = 0, top = 0, bottom = 0;
    projection.GetGroundBounds(&left, &right, &top, &bottom);
    EXPECT_EQ(layout->ViewRect(), (std::array<int32_t, 4>{left, top, right, bottom}));
    int32_t x = 0, y = 0;
    projection.Project(left, top, &x, &y);
    EXPECT_EQ(layout->ClipRect()[0], x);
    EXPECT_EQ(layout->ClipRect()[1], y);

    // A flat point that lands above the horizon row, and one well below it.
    int32_t far = top;
    for (; far < kHeight; ++far) {
        projection.Project(kWidth / 2, far, &x, &y);
        if (y < projection.HorizonRow())
            break;
    }
    ASSERT_LT(far, kHeight);
    layout->ReserveSymbol(kWidth / 2, far, {1, 1, 0}, 7, 0);
    layout->PlacePointLabel(kWidth / 2, far, u"far", 9, 0);
    EXPECT_TRUE(layout->Current().empty());

    layout->ReserveSymbol(kWidth / 2, 300, {2, 1, 0}, 7, 0);
    projection.Project(kWidth / 2, 300, &x, &y);
    ASSERT_NE(Find(2, 1), nullptr);
    EXPECT_EQ(Find(2, 1)->anchor, (std::array<int32_t, 2>{x, y}));
}

}  // namespace
}  // namespace labeltest
