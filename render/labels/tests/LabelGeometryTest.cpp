#include "MapLabelLayout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct QuadPair {
    int32_t c[16];
    int hit;
};

#include "reference/QuadOverlapReference.inc"

LabelQuad QuadAt(const int32_t* c)
{
    return {LabelPoint{c[0], c[1]}, LabelPoint{c[2], c[3]}, LabelPoint{c[4], c[5]},
            LabelPoint{c[6], c[7]}};
}

TEST(QuadsOverlap, AgreesWithShapelyIntersects)
{
    ASSERT_GT(kTouchingPairs, 50);  // the table must exercise touching pairs
    int wrong = 0;
    for (const QuadPair& p : kQuadPairs) {
        const LabelQuad a = QuadAt(p.c);
        const LabelQuad b = QuadAt(p.c + 8);
        const bool hit = p.hit != 0;
        if (MapLabelLayout::QuadsOverlap(a, b) != hit || MapLabelLayout::QuadsOverlap(b, a) != hit) {
            ADD_FAILURE() << "pair " << (&p - kQuadPairs) << " expected " << p.hit;
            if (++wrong > 10)
                break;
        }
    }
}

TEST(QuadsOverlap, ContainmentAndSeparation)
{
    const LabelQuad outer = {LabelPoint{0, 0}, LabelPoint{20, 0}, LabelPoint{20, 20}, LabelPoint{0, 20}};
    const LabelQuad inner = {LabelPoint{5, 5}, LabelPoint{8, 5}, LabelPoint{8, 8}, LabelPoint{5, 8}};
    const LabelQuad apart = {LabelPoint{21, 0}, LabelPoint{30, 0}, LabelPoint{30, 20}, LabelPoint{21, 20}};
    const LabelQuad corner = {LabelPoint{20, 20}, LabelPoint{30, 20}, LabelPoint{30, 30}, LabelPoint{20, 30}};
    EXPECT_TRUE(MapLabelLayout::QuadsOverlap(outer, inner));
    EXPECT_TRUE(MapLabelLayout::QuadsOverlap(inner, outer));
    EXPECT_FALSE(MapLabelLayout::QuadsOverlap(outer, apart));
    EXPECT_TRUE(MapLabelLayout::QuadsOverlap(outer, corner));
}

TEST(MakeLabelBox, StraightAndAlongChord)
{
    LabelQuad q;
    std::array<int32_t, 4> box;
    MapLabelLayout::MakeLabelBox(10, 40, 30, 60, 50, 12, true, q, box);
    EXPECT_EQ(box, (std::array<int32_t, 4>{20, 35, 70, 50}));
    EXPECT_EQ(q[0].x, 20);
    EXPECT_EQ(q[0].y, 35);
    EXPECT_EQ(q[2].x, 70);
    EXPECT_EQ(q[2].y, 50);

    // A horizontal chord of length w widens by h/2 above and below.
    MapLabelLayout::MakeLabelBox(0, 100, 40, 100, 40, 20, false, q, box);
    EXPECT_EQ(box, (std::array<int32_t, 4>{0, 100, 40, 100}));
    const int32_t expect[8] = {0, 90, 0, 110, 40, 110, 40, 90};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(q[i].x, expect[2 * i]) << i;
        EXPECT_EQ(q[i].y, expect[2 * i + 1]) << i;
    }

    // A zero-width text must not divide by zero: the quad stays on the chord.
    MapLabelLayout::MakeLabelBox(5, 5, 15, 5, 0, 20, false, q, box);
    EXPECT_EQ(q[0].y, 5);
    EXPECT_EQ(q[1].y, 5);
}

TEST(CopyLabelText, BoundedWithoutSplittingSurrogatePairs)
{
    struct Case {
        std::u16string text;
        size_t kept;
        char16_t last;
    };
    const std::u16string longName(300, u'a');
    std::u16string pairAtLimit(254, u'b');
    pairAtLimit += u"\U0001F600";  // units 254 and 255: the pair would be cut
    pairAtLimit += u"tail";
    std::u16string pairBeforeLimit(253, u'c');
    pairBeforeLimit += u"\U0001F600xyz";  // units 253 and 254: fits whole
    const Case cases[] = {
        {u"", 0, 0},
        {u"Main Street", 11, u't'},
        {std::u16string(255, u'd'), 255, u'd'},
        {longName, 255, u'a'},
        {pairAtLimit, 254, u'b'},
        {pairBeforeLimit, 255, 0xDE00},
    };
    for (const Case& c : cases) {
        char16_t out[MapLabelLayout::kTextUnits];
        std::fill(std::begin(out), std::end(out), u'?');
        EXPECT_EQ(MapLabelLayout::CopyLabelText(c.text.c_str(), out), c.kept) << c.text.size();
        EXPECT_EQ(out[c.kept], 0);
        if (c.kept > 0) {
            EXPECT_EQ(out[c.kept - 1], c.last) << c.text.size();
        }
    }
    char16_t out[MapLabelLayout::kTextUnits];
    EXPECT_EQ(MapLabelLayout::CopyLabelText(nullptr, out), 0u);
    EXPECT_EQ(out[0], 0);
}

}  // namespace
