// Every drawer draws nothing when any of what it needs is missing, and the base drawer draws
// nothing at all; checked against the same label drawn whole.
#include "LabelDrawerFixture.h"
#include "cvnCFontEngine.h"
#include "MapImage.h"
#include "cvnSkinStyles.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace {

using labeltest::BlockFont;
using labeltest::LabelScene;

constexpr uint16_t kInk = 0xF800;

// A text renderer that is not the FreeType one: the canvas cannot draw with it.
class OtherEngine : public cvnBCFontEngine {
public:
    int LoadFont(const char*, const int*, int) override { return 1; }
    int SetFontSizes(const int*, const int*, int) override { return 1; }
    bool IsFontReady(int) override { return true; }
    void DrawText(uint16_t*, int, int, int, int, const char16_t*, int, int, int, int, uint32_t, int,
                  uint32_t) override {}
    void DrawTextHorizontal(uint16_t*, int, int, int, int, const char16_t*, int, int, uint32_t, bool,
                            uint32_t) override {}
    uint16_t GetTextWidth(int, const char16_t*) override { return 20; }
    uint16_t GetTextHeight(int) override { return 12; }
};

// A style of a kind that draws, the same style lacking each of the fonts its kind needs, and
// whether the kind reads the label's box.
struct KindCase {
    int32_t kind;
    const cvnSkin::StyleRecord* style;
    std::vector<const cvnSkin::StyleRecord*> lacking;
    bool readsBox;
};

struct Styles {
    explicit Styles(cvnCFontEngine* engine)
    {
        const void* renderer = static_cast<cvnBCFontEngine*>(engine);
        const void* other = static_cast<cvnBCFontEngine*>(&otherEngine);
        one.font = two.font = &font.font;
        one.colour = two.colour = kInk;
        two.p4 = two.p5 = 2;
        nine.font = ten.font = six.font = seven.font = eight.font = renderer;
        nine.colour = ten.colour = six.colour = seven.colour = eight.colour = kInk;
        lack1.colour = lack2.colour = kInk;
        lack9[0] = lack9[1] = nine;
        lack10[0] = lack10[1] = ten;
        lack9[0].font = lack10[0].font = nullptr;
        lack9[1].font = lack10[1].font = other;
        lack6[0] = lack6[1] = six;
        lack7[0] = lack7[1] = seven;
        lack8[0] = lack8[1] = eight;
        lack6[0].font = lack7[0].font = lack8[0].font = nullptr;
        lack6[1].font = lack7[1].font = lack8[1].font = other;
        three.font = &font.font;
        three.colour = kInk;
        three.useStyleColour = 1;
        four.font = four.p1 = four.p2 = &font.font;
        four.colour = kInk;
        five.font = five.p1 = five.p2 = &font.font;
        five.colour = kInk;
        lack3.colour = kInk;
        for (int32_t i = 0; i < 3; ++i) {
            lack4[i] = four;
            lack5[i] = five;
        }
        lack4[0].font = lack5[0].font = nullptr;
        lack4[1].p1 = lack5[1].p1 = nullptr;
        lack4[2].p2 = lack5[2].p2 = nullptr;
    }
    std::vector<KindCase> Cases() const
    {
        return {
            {1, &one, {&lack1}, false},
            {2, &two, {&lack2}, false},
            {3, &three, {&lack3}, true},
            {4, &four, {&lack4[0], &lack4[1], &lack4[2]}, true},
            {5, &five, {&lack5[0], &lack5[1], &lack5[2]}, true},
            {6, &six, {&lack6[0], &lack6[1]}, true},
            {7, &seven, {&lack7[0], &lack7[1]}, false},
            {8, &eight, {&lack8[0], &lack8[1]}, false},
            {9, &nine, {&lack9[0], &lack9[1]}, false},
            {10, &ten, {&lack10[0], &lack10[1]}, false},
        };
    }
    BlockFont font{5};
    cvnSkin::TextStyle3 three, lack3;
    cvnSkin::TextStyle4 four, lack4[3];
    cvnSkin::TextStyle5 five, lack5[3];
    OtherEngine otherEngine;
    cvnSkin::TextStyle1 one, lack1;
    cvnSkin::TextStyle2 two, lack2;
    cvnSkin::TextStyle9 nine, lack9[2];
    cvnSkin::TextStyle10 ten, lack10[2];
    cvnSkin::TextStyle6 six, lack6[2];
    cvnSkin::TextStyle7 seven, lack7[2];
    cvnSkin::TextStyle8 eight, lack8[2];
};

class LabelDrawerFailure : public labeltest::WithFontEngine {};

struct Fault {
    const char* what;
    std::function<void(LabelItem*&, const cvnSkin::StyleRecord*&, PainterSet&)> spoil;
    bool onlyWhereTheBoxIsRead = false;
};

TEST_F(LabelDrawerFailure, NothingIsDrawnWithoutWhatTheKindNeeds)
{
    Styles styles(engine.get());
    cvnSkin::LineStyle3 line;
    const Fault faults[] = {
        {"no canvas", [](LabelItem*&, const cvnSkin::StyleRecord*&, PainterSet& s) { s.canvas = nullptr; }},
        {"no label", [](LabelItem*& l, const cvnSkin::StyleRecord*&, PainterSet&) { l = nullptr; }},
        {"no text", [](LabelItem*& l, const cvnSkin::StyleRecord*&, PainterSet&) { l->text = nullptr; }},
        {"an empty text", [](LabelItem*& l, const cvnSkin::StyleRecord*&, PainterSet&) { l->text[0] = 0; }},
        {"no anchor", [](LabelItem*& l, const cvnSkin::StyleRecord*&, PainterSet&) { l->anchor = nullptr; }},
        {"box", [](LabelItem*& l, const cvnSkin::StyleRecord*&, PainterSet&) { l->box = nullptr; }, true},
        {"no style", [](LabelItem*&, const cvnSkin::StyleRecord*& s, PainterSet&) { s = nullptr; }},
        {"a line style", [&](LabelItem*&, const cvnSkin::StyleRecord*& s, PainterSet&) { s = &line; }},
    };
    const std::vector<KindCase> cases = styles.Cases();
    for (size_t index = 0; index < cases.size(); ++index) {
        const KindCase& k = cases[index];
        auto draw = [&](const Fault* fault, const cvnSkin::StyleRecord* style) {
            LabelScene scene(96, 64);
            std::u16string text = u"Ab 12";
            const int32_t anchor[2] = {48, 32};
            const int32_t box[4] = {30, 28, 66, 36};
            LabelItem item{anchor, text.data(), box, kInk};
            LabelItem* label = &item;
            if (fault)
                fault->spoil(label, style, scene.set);
            scene.Drawer(k.kind).Draw(label, style);
            return scene.Touched();
        };
        ASSERT_GT(draw(nullptr, k.style), 0) << "kind " << k.kind << " draws when whole";
        for (const Fault& f : faults) {
            if (f.onlyWhereTheBoxIsRead && !k.readsBox) {
                EXPECT_GT(draw(&f, k.style), 0) << "kind " << k.kind << " needs no " << f.what;
                continue;
            }
            EXPECT_EQ(draw(&f, k.style), 0) << "kind " << k.kind << ": " << f.what;
        }
        // A whole style of the next kind is still not this drawer's.
        EXPECT_EQ(draw(nullptr, cases[(index + 1) % cases.size()].style), 0)
            << "kind " << k.kind << " with a style of kind " << cases[(index + 1) % cases.size()].kind;
        for (size_t i = 0; i < k.lacking.size(); ++i)
            EXPECT_EQ(draw(nullptr, k.lacking[i]), 0) << "kind " << k.kind << " without font " << i + 1 << " it can draw with";
    }
}

TEST_F(LabelDrawerFailure, FarAnchorsAndBoxesDrawNothingOnTheBitmap)
{
    // Sums of far positions and sizes would overflow 32 bits; they are drawn off the bitmap.
    Styles styles(engine.get());
    constexpr int32_t kMin = INT32_MIN, kMax = INT32_MAX;
    const int32_t anchors[][2] = {{kMax, kMax}, {kMin, kMin}, {kMax, kMin}, {kMin, 20}};
    const int32_t boxes[][4] = {{kMin, kMin, kMax, kMax}, {kMax, kMax, kMin, kMin}};
    for (const KindCase& k : styles.Cases())
        for (const auto& anchor : anchors)
            for (const auto& box : boxes) {
                LabelScene scene(64, 48);
                std::u16string text = u"Ab 12";
                LabelItem item{anchor, text.data(), box, kInk};
                scene.Drawer(k.kind).Draw(&item, k.style);
                EXPECT_EQ(scene.Touched(), 0) << "kind " << k.kind << " at " << anchor[0] << ", " << anchor[1];
            }
}

TEST_F(LabelDrawerFailure, KindZeroAndUnknownKindsDrawNothing)
{
    Styles styles(engine.get());
    LabelScene scene(96, 64);
    for (int32_t kind : {0, 11, -1, 1000}) {
        std::unique_ptr<LabelDrawer> drawer(CreateLabelDrawer(kind, &scene.set));
        ASSERT_NE(drawer, nullptr);
        for (const KindCase& k : styles.Cases()) {
            std::u16string text = u"Ab";
            const int32_t anchor[2] = {48, 32};
            const int32_t box[4] = {30, 28, 66, 36};
            LabelItem item{anchor, text.data(), box, kInk};
            drawer->Draw(&item, k.style);
        }
    }
    EXPECT_EQ(scene.Touched(), 0);
}

}  // namespace

namespace {

TEST(LabelDrawerExtremes, HugeBoxesAndPicturesCoverTheBitmapWithoutOverflow)
{
    BlockFont font(5);
    constexpr uint16_t kFill = 0x07E0;
    constexpr int32_t kMin = INT32_MIN, kMax = INT32_MAX;
    cvnSkin::TextStyle2 box;
    box.font = &font.font;
    box.colour = kInk;
    box.p1 = kFill;
    box.p4 = kMax;
    box.p5 = kMin;  // a box turned inside out is still filled
    LabelScene boxed(64, 48);
    boxed.Draw(2, box, u"AB", 32, 24);
    EXPECT_EQ(boxed.Count(kFill) + boxed.Count(kInk), 64 * 48);
    EXPECT_EQ(boxed.Count(kInk), 30);

    // A text box of one pixel stretches a 300 x 200 picture sixfold, far past the bitmap.
    std::vector<uint16_t> pixels(300 * 200, kFill);
    MapImage picture;
    picture.width = 300;
    picture.height = 200;
    picture.keyColour = 0x1234;
    picture.pixels = pixels.data();
    cvnSkin::TextStyle1 shield;
    shield.font = &font.font;
    shield.colour = kInk;
    shield.p1 = &picture;
    const int32_t onePixel[] = {0, 0, 5, 5, 5, 5, 1};
    std::copy(std::begin(onePixel), std::end(onePixel), shield.p2_8);
    LabelScene stretched(64, 48);
    stretched.Draw(1, shield, u"AB", 32, 24);
    EXPECT_EQ(stretched.Count(kFill), 64 * 48) << "the text lands off the bitmap";

    // Text boxes and offsets at the ends of the range.
    const int32_t far[][7] = {{kMax, kMin, kMin, kMin, kMax, kMax, 1},
                              {kMin, kMax, kMax, kMax, kMin, kMin, 2},
                              {0, 0, kMax, kMax, kMax, kMax, 1}};
    for (const auto& geometry : far) {
        std::copy(std::begin(geometry), std::end(geometry), shield.p2_8);
        LabelScene scene(64, 48);
        scene.Draw(1, shield, u"AB", 32, 24);
        EXPECT_LE(scene.Touched(), 64 * 48);
    }
}

}  // namespace
